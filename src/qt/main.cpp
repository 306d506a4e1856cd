// The viewer: one window that shows the drawing handed over in JWC_TEMP.TXT
// beside the executable and saves it as COLLADA.
#include <QApplication>

#include "app/Form1.h"
#include "platform/Platform.h"
#include "qt/DesignPixels.h"
#include "qt/MainWindow.h"
#include "qt/QtLanguage.h"
#include "qt/QtText.h"

int main(int argc, char* argv[]) {
  vilk::UseDesignPixels();
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(vilk::ToQString(vilk::kAppTitle));
  const auto qtTexts = vilk::InstallQtTranslations(QLocale::system());
  std::filesystem::path exe = vilk::platform::ExecutablePath();
  if (exe.empty()) exe = QCoreApplication::applicationFilePath().toStdU16String();
  vilk::TMainWindow window(exe);
  window.show();
  return app.exec();
}
