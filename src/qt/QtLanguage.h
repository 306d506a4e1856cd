#pragma once
// Qt's own texts (the save dialog, its overwrite question, message-box
// buttons) in the user's language, as the program's own texts are Japanese:
// on Windows the system's dialogs follow the system's locale by themselves.
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace vilk {

// Loads Qt's translations for `locale` from Qt's translation folder and
// installs them in the application. Returns the installed translator (it is
// taken out again when destroyed), or nothing when Qt ships no translation
// for that language (the texts then stay English).
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale);

}  // namespace vilk
