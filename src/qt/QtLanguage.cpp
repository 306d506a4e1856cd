/*
 * Loads the qtbase catalogue for a locale and installs it in the application object, which must
 * exist first; a failed load or install gives null.
 */
#include "qt/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace vilk {

std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator.get())) {
    return nullptr;
  }
  return translator;
}

}  // namespace vilk
