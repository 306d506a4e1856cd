// The real window on a display (run under xvfb-run): start-up with the
// example beside the "executable", the picture, the controls and the
// settings file written at close. Dialogs go through the window's seams.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QFileDialog>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QScreen>
#include <QMouseEvent>
#include <QTest>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "app/PanelControls.h"
#include "app/PanelLayout.h"
#include "app/Paths.h"
#include "qt/DesignPixels.h"
#include "qt/MainWindow.h"
#include "qt/QtLanguage.h"
#include "qt/QtText.h"
#include "support/TestSupport.h"
#include "util/MyFunc.h"
#include "util/TextFile.h"

namespace vilk {
namespace {

QApplication* the_app = nullptr;

// The application object goes when the tests end, before the program's
// exit, as the viewer's goes at the end of main(): Qt's own statics made
// while it ran (the file dialog's) are gone by the time a function-local
// static would be destroyed.
class AppTearDown : public ::testing::Environment {
 public:
  void TearDown() override {
    delete the_app;
    the_app = nullptr;
  }
};
[[maybe_unused]] ::testing::Environment* const app_tear_down =
    ::testing::AddGlobalTestEnvironment(new AppTearDown);

QApplication& App() {
  static int argc = 1;
  static char name[] = "qt_tests";
  static char* argv[] = {name, nullptr};
  if (!the_app) {
    // As the viewer's main() does before its application object.
    UseDesignPixels();
    the_app = new QApplication(argc, argv);
  }
  return *the_app;
}

bool IsGrey(QRgb p) { return qRed(p) >= 127 && qRed(p) <= 128 && qGreen(p) == qRed(p) && qBlue(p) == qRed(p); }

void SendDrag(QWidget* w, QPoint from, QPoint to) {
  QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// What the screen shows of the view below the panel (not a fresh render:
// grabbing the GL widget's own frame buffer would paint it once more).
QImage ShownView(TMainWindow& w) {
  QTest::qWait(200);  // let the last frame reach the X server
  return w.screen()->grabWindow(w.winId(), 0, kPanelHeight, w.width(), w.height() - kPanelHeight)
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  }
  return n;
}

// The lights stand where a steady camera puts them from the very first
// picture on, and after a unit change, a resize or a camera move: a repaint
// that changes nothing then changes no pixel.
TEST(MainWindow, FirstPictureIsTheSettledOne) {
  App();
  test::TempDir dir;
  std::filesystem::copy_file(test::SourcePath("examples/house/JWC_TEMP.TXT"),
                             dir.path() / "JWC_TEMP.TXT");
  test::WriteFileBytes(dir.path() / "vilk25d.dat", "30\r\n40\r\n711\r\n400\r\n0\r\n1\r\n\r\n6\r\n");
  TMainWindow w(dir.path() / "vilk25d");
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"start-up", [&] { w.show(); }},
      {"unit change", [&] { QTest::mouseClick(w.RadioButtons[0], Qt::LeftButton); }},
      {"resize", [&] { w.resize(640, 420); }},
      {"camera move", [&] { w.TrackBars[2]->setValue(30); }},
  };
  for (const auto& [what, step] : steps) {
    const int before = w.View()->PaintCount();
    step();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.View()->PaintCount() > before; }, 10000)) << what;
    const QImage first = ShownView(w);
    const int painted = w.View()->PaintCount();
    QTest::mouseClick(w.Label1, Qt::LeftButton);  // TrackBar1 already at 20
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.View()->PaintCount() > painted; }, 5000)) << what;
    EXPECT_EQ(DifferingPixels(first, ShownView(w)), 0) << what;
  }
  w.close();
}

// The 画層 tool window: the house's layers under their groups; a box
// clicked or toggled from the keyboard redraws at once without moving the camera, and
// showing everything again gives back the first picture; Esc closes it.
TEST(MainWindow, LayersWindowHidesAndShowsLayers) {
  App();
  test::TempDir dir;
  std::filesystem::copy_file(test::SourcePath("examples/house/JWC_TEMP.TXT"),
                             dir.path() / "JWC_TEMP.TXT");
  test::WriteFileBytes(dir.path() / "vilk25d.dat", "30\r\n40\r\n711\r\n400\r\n0\r\n1\r\n\r\n6\r\n");
  TMainWindow w(dir.path() / "vilk25d");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.TrackBars[1]->setValue(25);  // from above, onto the roofs
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.View()->PaintCount() >= 1; }, 10000));
  const QImage whole = ShownView(w);

  QTest::mouseClick(w.LayersButton, Qt::LeftButton);
  TLayersWindow* lw = w.LayersWindow;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(lw));
  EXPECT_EQ(lw->windowTitle(), QString::fromUtf8("画層"));
  QTreeWidget* tree = lw->Tree;
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf8("1階"));
  EXPECT_EQ(tree->topLevelItem(1)->text(0), QString::fromUtf8("2階"));  // "#lv2700," left out
  const auto roofOf = [&](int group) -> QTreeWidgetItem* {
    for (int i = 0; i < tree->topLevelItem(group)->childCount(); ++i) {
      if (tree->topLevelItem(group)->child(i)->text(0) == QString::fromUtf8("屋根")) {
        return tree->topLevelItem(group)->child(i);
      }
    }
    return nullptr;
  };
  QTreeWidgetItem* lowerRoof = roofOf(0);
  QTreeWidgetItem* roof = roofOf(1);
  ASSERT_NE(lowerRoof, nullptr);
  ASSERT_NE(roof, nullptr);
  EXPECT_EQ(roof->checkState(0), Qt::Checked);

  // The lower roof's box clicked with the mouse.
  int before = w.View()->PaintCount();
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualItemRect(lowerRoof);
  option.features = QStyleOptionViewItem::HasCheckIndicator;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  EXPECT_EQ(lowerRoof->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(w.Form().LayerShown(0x09));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.View()->PaintCount() > before; }, 5000));
  const QImage lowerHidden = ShownView(w);
  EXPECT_GT(DifferingPixels(whole, lowerHidden), 100) << "the lower roof no longer drawn";

  // The upper roof's from the keyboard.
  before = w.View()->PaintCount();
  tree->setFocus();
  tree->setCurrentItem(roof);
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(roof->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(w.Form().LayerShown(0x12));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.View()->PaintCount() > before; }, 5000));
  EXPECT_GT(DifferingPixels(lowerHidden, ShownView(w)), 500) << "the upper roof no longer drawn";
  EXPECT_EQ(w.TrackBars[1]->value(), 25);

  QTest::mouseClick(lw->HideAll, Qt::LeftButton);
  EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Unchecked);
  QTest::mouseClick(lw->ShowAll, Qt::LeftButton);
  EXPECT_EQ(roof->checkState(0), Qt::Checked);
  EXPECT_TRUE(w.Form().LayerShown(0x12));
  EXPECT_EQ(DifferingPixels(whole, ShownView(w)), 0);

  QTest::keyClick(tree, Qt::Key_Escape);
  EXPECT_FALSE(lw->isVisible());
  w.close();
}

// openbox on the test's X server for the life of the object, as a user's
// desktop has a window manager that frames and places windows.
class WindowManager {
 public:
  WindowManager() {
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) return;
    // openbox runs the start-up command once it manages the screen.
    const QString ready = QString::fromStdString((dir_.path() / "ready").string());
    process_.start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                             QStringLiteral("touch ") + ready});
    running_ = QTest::qWaitFor([&] { return QFile::exists(ready); }, 10000);
  }
  ~WindowManager() {
    process_.terminate();
    process_.waitForFinished(5000);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool Running() const { return running_; }

 private:
  test::TempDir dir_;
  QProcess process_;
  bool running_ = false;
};

// Starts the window beside `settings`, waits until the window manager has
// framed it, and closes it.
void StartAndClose(const std::filesystem::path& exe, const std::function<void(TMainWindow&)>& check = {}) {
  TMainWindow w(exe);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.windowHandle()->frameMargins().top() > 0; }, 3000))
      << "framed by the window manager";
  QTest::qWait(300);  // the window manager's last moves
  if (check) check(w);
  w.close();
}

TEST(MainWindow, PlaceComesBackUnderAWindowManager) {
  App();
  WindowManager wm;
  ASSERT_TRUE(wm.Running()) << "openbox did not start (./build.sh test installs it)";
  test::TempDir dir;
  const auto exe = dir.path() / "vilk25d";
  const std::string stored = "\xEF\xBB\xBF" "200\r\n150\r\n711\r\n400\r\n1\r\n0\r\n\r\n8\r\n0\r\n";
  test::WriteFileBytes(dir.path() / "vilk25d.dat", stored);
  for (int run = 1; run <= 5; ++run) {
    StartAndClose(exe);
    ASSERT_EQ(test::ReadFileBytes(dir.path() / "vilk25d.dat"), stored) << "run " << run;
  }

  // A place whose title bar lies on no screen comes back on the screen.
  test::WriteFileBytes(dir.path() / "vilk25d.dat", "-5000\r\n-5000\r\n711\r\n400\r\n");
  StartAndClose(exe, [](TMainWindow& w) {
    // The title bar (between the frame's top and the client's) on the screen.
    const QRect screen = w.screen()->availableGeometry();
    const QRect frame = w.windowHandle()->frameGeometry();
    const QRect bar(frame.topLeft(), QPoint(frame.right(), w.windowHandle()->geometry().top() - 1));
    EXPECT_TRUE(screen.intersected(bar).height() == bar.height() && screen.intersected(bar).width() > 600)
        << bar.x() << "," << bar.y() << " " << bar.width() << "x" << bar.height();
  });
}

// A stored size no screen holds (it once took gigabytes of drawing buffers
// and crashed every start) opens no larger than the screen's work area, and
// the next settings file says so.
TEST(MainWindow, HugeStoredSizeOpensOnTheScreen) {
  App();
  WindowManager wm;
  ASSERT_TRUE(wm.Running()) << "openbox did not start (./build.sh test installs it)";
  test::TempDir dir;
  const auto exe = dir.path() / "vilk25d";
  for (const std::string size : {"32767", "2147483647", "100000"}) {
    test::WriteFileBytes(dir.path() / "vilk25d.dat",
                         "10\r\n20\r\n" + size + "\r\n" + size + "\r\n1\r\n0\r\n\r\n8\r\n");
    int32_t screenWidth = 0;
    StartAndClose(exe, [&size, &screenWidth](TMainWindow& w) {
      const QRect screen = w.screen()->availableGeometry();
      screenWidth = screen.width();
      EXPECT_LE(w.width(), screen.width()) << size;
      EXPECT_LE(w.height(), screen.height()) << size;
    });
    const auto lines = LoadTextFile(dir.path() / "vilk25d.dat");
    ASSERT_TRUE(lines.has_value());
    ASSERT_GE(lines->lines.size(), 4u);
    EXPECT_GT(screenWidth, 0);
    EXPECT_LE(TextToInt(lines->lines[2]), screenWidth) << size;
  }
}

// No settings file: the window opens large enough for the whole panel,
// centred on the screen, and the example (millimetres, read as the default
// metres) gets the hint over the view until mm is chosen.
TEST(MainWindow, FirstStartShowsTheWholePanelCentred) {
  App();
  WindowManager wm;
  ASSERT_TRUE(wm.Running()) << "openbox did not start (./build.sh test installs it)";
  test::TempDir dir;
  std::filesystem::copy_file(test::SourcePath("examples/house/JWC_TEMP.TXT"),
                             dir.path() / "JWC_TEMP.TXT");
  StartAndClose(dir.path() / "vilk25d", [](TMainWindow& w) {
    const QRect screen = w.screen()->availableGeometry();
    const TPixelSize client = FirstStartClientSize();
    EXPECT_EQ(w.width(), std::min(client.width, screen.width()));
    EXPECT_EQ(w.height(), std::min(client.height, screen.height()));
    for (QWidget* control : w.Panel1->findChildren<QWidget*>()) {
      EXPECT_LE(control->geometry().right(), w.width()) << control->metaObject()->className();
    }
    const QPoint centre = w.geometry().center();
    EXPECT_LE(std::abs(centre.x() - screen.center().x()), 2);
    // The title bar makes the frame a little taller above the client area.
    EXPECT_LE(std::abs(centre.y() - screen.center().y()), 40);

    ASSERT_TRUE(w.ViewHint->isVisible());
    EXPECT_TRUE(w.ViewHint->text().contains(QStringLiteral("mm")));
    EXPECT_GE(w.ViewHint->geometry().top(), kPanelHeight);
    EXPECT_LE(w.ViewHint->geometry().right(), w.width());
    QTest::mouseClick(w.RadioButtons[1], Qt::LeftButton);
    EXPECT_FALSE(w.ViewHint->isVisible());
  });
}

// What is typed in 精度 turns into the decimals a save writes once the box
// loses the focus.
TEST(MainWindow, DecimalsBoxShowsItsNumberOnLeaving) {
  App();
  test::TempDir dir;
  TMainWindow w(dir.path() / "vilk25d");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (const auto& [typed, shown] : {std::pair{"ab", "0"}, {"99", "12"}, {"", "0"}, {"4", "4"}}) {
    w.Edit1->setFocus();
    w.Edit1->selectAll();
    QTest::keyClick(w.Edit1, Qt::Key_Delete);
    QTest::keyClicks(w.Edit1, QString::fromLatin1(typed));
    w.Button3->setFocus();
    EXPECT_EQ(w.Edit1->text().toStdString(), shown) << typed;
  }
  w.close();
}

// The 画層 window opens whole on the screen: left of a main window at the
// screen's right edge, and over a maximised one.
TEST(MainWindow, LayersWindowOpensWholeOnTheScreen) {
  App();
  WindowManager wm;
  ASSERT_TRUE(wm.Running()) << "openbox did not start (./build.sh test installs it)";
  test::TempDir dir;
  std::filesystem::copy_file(test::SourcePath("examples/house/JWC_TEMP.TXT"),
                             dir.path() / "JWC_TEMP.TXT");
  test::WriteFileBytes(dir.path() / "vilk25d.dat", "560\r\n40\r\n711\r\n400\r\n0\r\n1\r\n\r\n6\r\n");
  StartAndClose(dir.path() / "vilk25d", [](TMainWindow& w) {
    const QRect screen = w.screen()->availableGeometry();
    auto open = [&](const char* what) {
      w.LayersWindow->hide();
      QTest::mouseClick(w.LayersButton, Qt::LeftButton);
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.LayersWindow->isVisible(); }, 3000)) << what;
      // The window manager frames and places it in its own time (long on a
      // loaded machine).
      (void)QTest::qWaitFor([&] { return screen.contains(w.LayersWindow->frameGeometry()); }, 3000);
      const QRect tool = w.LayersWindow->frameGeometry();
      EXPECT_TRUE(screen.contains(tool)) << what << ": " << tool.x() << "," << tool.y() << " "
                                         << tool.width() << "x" << tool.height();
    };
    // The settings' place, once the window manager has framed the window.
    (void)QTest::qWaitFor(
        [&] { return w.frameGeometry().right() + 8 + w.LayersWindow->width() > screen.right(); }, 3000);
    ASSERT_GT(w.frameGeometry().right() + 8 + w.LayersWindow->width(), screen.right())
        << "no room on the right";
    open("at the right edge");
    EXPECT_LE(w.LayersWindow->frameGeometry().right(), w.frameGeometry().left()) << "on the left";
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.width() > screen.width() - 50; }, 3000));
    open("maximised");
  });
}

TEST(MainWindow, QtDialogsSpeakTheSystemsLanguage) {
  App();
  const QString english = QStringLiteral("Save As");
  {
    const auto japanese = InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    ASSERT_NE(japanese, nullptr) << "Qt's Japanese translations (qt6-translations-l10n)";
    const QString saveAs = QCoreApplication::translate("QFileDialog", "Save As");
    EXPECT_NE(saveAs, english);
    EXPECT_TRUE(std::any_of(saveAs.begin(), saveAs.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
        << saveAs.toStdString();
  }
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), english);
  EXPECT_EQ(InstallQtTranslations(QLocale(QLocale::C)), nullptr);
}

// Run once more by density_run.sh on a screen that announces 192 dots per
// inch (VILK_TEST_SCREEN_DPI tells which): the panel stays in device pixels.
TEST(MainWindow, PanelPlacesAreTheDesignsPixels) {
  App();
  const QByteArray dpi = qgetenv("VILK_TEST_SCREEN_DPI");
  if (!dpi.isEmpty()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->logicalDotsPerInch() * screen->devicePixelRatio(), dpi.toDouble())
        << "the X server's Xft.dpi did not reach Qt";
  }
  test::TempDir dir;
  TMainWindow w(dir.path() / "vilk25d");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.devicePixelRatioF(), 1.0);
  const auto rect = [](const TControlRect& r) { return QRect(r.left, r.top, r.width, r.height); };
  EXPECT_EQ(w.Button3->geometry(), rect(kButton3Rect));
  EXPECT_EQ(w.Edit1->geometry(), rect(kEdit1Rect));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(w.TrackBars[i]->geometry(), rect(kTrackBarRects[i])) << i;
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(w.RadioButtons[i]->geometry(), rect(kRadioRects[i])) << i;
  EXPECT_EQ(w.Surfaces->geometry(), rect(kSurfacesRect));
  // Labels fit their text; they start where the design puts them.
  EXPECT_EQ(w.Label1->pos(), QPoint(kLabel1Rect.left, kLabel1Rect.top));
  EXPECT_EQ(w.Label5->pos(), QPoint(kLabel5Rect.left, kLabel5Rect.top));
  // ... and end inside the window, whatever font stands in for Tahoma.
  for (const QLabel* label : w.Panel1->findChildren<QLabel*>())
    EXPECT_LT(label->geometry().right(), kDesignClientWidth) << label->text().toStdString();
  EXPECT_EQ(w.Panel1->height(), kPanelHeight);
  EXPECT_EQ(w.font().pixelSize(), kPanelFontPixels);
  w.close();
}

// The tool strip as the table builds it; a named view by its button, 全体表示
// by its key, a measure clicked on the view, and the picture save: at the
// window's size it holds the window's pixels, the larger size is drawn
// off-screen at the chosen width.
TEST(MainWindow, ToolStripViewsMeasureAndPictureSave) {
  App();
  test::TempDir dir;
  std::filesystem::copy_file(test::SourcePath("examples/house/JWC_TEMP.TXT"),
                             dir.path() / "JWC_TEMP.TXT");
  test::WriteFileBytes(dir.path() / "vilk25d.dat", "30\r\n40\r\n711\r\n430\r\n0\r\n1\r\n\r\n6\r\n");
  TMainWindow w(dir.path() / "vilk25d");
  std::vector<Text> messages;
  w.messageHook = [&](TextView t) { messages.emplace_back(t); };
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.View()->PaintCount() >= 1; }, 10000));
  for (const PanelControlRow& row : PanelControls()) {
    if (row.strip != PanelStrip::kToolStrip || row.kind != ControlKind::kButton) continue;
    auto* button = qobject_cast<QPushButton*>(w.Control(row.id));
    ASSERT_NE(button, nullptr) << ToUtf8(row.caption);
    EXPECT_EQ(button->parentWidget(), w.ToolStrip);
    EXPECT_EQ(button->text(), ToQString(row.caption));
    EXPECT_EQ(button->geometry(), QRect(row.place.left, row.place.top, row.place.width, row.place.height));
  }
  EXPECT_EQ(w.ToolStrip->geometry(), QRect(0, kPanelHeight, w.width(), kToolStripHeight));
  const QImage design = ShownView(w);

  int before = w.View()->PaintCount();
  QTest::mouseClick(w.Control(PanelControl::kPlanButton), Qt::LeftButton);
  w.View()->setFocus();
  QTest::keyClick(w.View(), Qt::Key_F);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.View()->PaintCount() > before; }, 5000));
  EXPECT_EQ(w.Form().ViewCamera().kind(), TViewCamera::Kind::Parallel);
  EXPECT_GT(DifferingPixels(design, ShownView(w)), 1000);

  // The ends of the roof's ridge, clicked with the mouse.
  QTest::mouseClick(w.Control(PanelControl::kMeasureButton), Qt::LeftButton);
  for (const T3DPoint& p : {T3DPoint{27.3, 27.3, 62}, T3DPoint{27.3, 45.5, 62}}) {
    const TScreenPoint s = w.Form().ViewCamera().Project(p, w.Form().Viewport());
    QTest::mouseClick(w.View(), Qt::LeftButton, {}, QPoint(static_cast<int>(s.x), static_cast<int>(s.y)));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.ViewText->isVisible(); }, 3000));
  EXPECT_EQ(w.ViewText->text(), QString::fromUtf8("距離 1.820 m　X 0.000　Y 1.820　Z 0.000"));
  EXPECT_TRUE(w.ViewText->isReadOnly());
  QTest::keyClick(w.View(), Qt::Key_Escape);
  EXPECT_FALSE(w.ViewText->isVisible());

  size_t type = 0;
  Text path;
  w.pictureDialogHook = [&](TextView, TextView, size_t& chosen) -> std::optional<Text> {
    chosen = type;
    return path;
  };
  path = TextFromPath(dir.path() / "view.png");
  QTest::mouseClick(w.Control(PanelControl::kPictureButton), Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  QImage saved(ToQString(path), "PNG");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), w.size());
  // Below the panel and the tool strip the window shows the same pixels.
  const int top = kPanelHeight + kToolStripHeight;
  QTest::qWait(200);
  const QImage shown = w.screen()->grabWindow(w.winId(), 0, top, w.width(), w.height() - top - 40)
                           .toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(DifferingPixels(saved.copy(0, top, w.width(), w.height() - top - 40)
                                .convertToFormat(QImage::Format_RGB32),
                            shown),
            0);

  type = 1;
  path = TextFromPath(dir.path() / "large.png");
  QTest::mouseClick(w.Control(PanelControl::kPictureButton), Qt::LeftButton);
  const QImage large(ToQString(path), "PNG");
  EXPECT_EQ(large.width(), 4000);
  EXPECT_EQ(large.height(), std::lround(4000.0 * w.height() / w.width()));
  w.close();
}

// Without an exchange file the view says so in its line, and no message box.
TEST(MainWindow, NoExchangeFileIsOneLineInTheView) {
  App();
  test::TempDir dir;
  TMainWindow w(dir.path() / "vilk25d");
  int messages = 0;
  w.messageHook = [&](TextView) { ++messages; };
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_TRUE(w.ViewText->isVisible());
  EXPECT_EQ(w.ViewText->text(), QString::fromUtf8("JWC_TEMP.TXT がありません"));
  EXPECT_EQ(messages, 0);
  w.close();
}

// The save dialog's file type chooses the output and the suffix a typed
// name without one gets: the user picks the type from the list, types a
// bare name and accepts.
TEST(MainWindow, SaveDialogTypeChoosesTheOutputAndItsSuffix) {
  App();
  test::TempDir dir;
  TMainWindow w(dir.path() / "vilk25d");
  const struct {
    int filter;
    const char* typed;
    const char* file;
    OutputFormat format;
  } cases[] = {{2, "c", "c.glb", OutputFormat::kGlb},
               {1, "b", "b.dae", OutputFormat::kCompactDae},
               {0, "a", "a.dae", OutputFormat::kDae},
               {2, "d.dae", "d.dae", OutputFormat::kGlb}};
  for (const auto& c : cases) {
    bool found = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      auto* types = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
      if (!types) {
        if (dialog) dialog->reject();
        return;
      }
      found = true;
      types->setCurrentIndex(c.filter);
      // As a pick from the list does.
      emit types->activated(c.filter);
      emit types->textActivated(types->itemText(c.filter));
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      name->setText(QString::fromUtf8(c.typed));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<Text> chosen = w.RunSaveDialog(TextFromPath(dir.path()), u"x");
    ASSERT_TRUE(found) << "no save dialog with a file type list";
    ASSERT_TRUE(chosen.has_value()) << c.typed;
    EXPECT_EQ(PathFromText(*chosen), dir.path() / c.file);
    EXPECT_EQ(w.SaveFormat(), c.format) << c.typed;
  }
}

TEST(MainWindow, RunsTheExampleFromStartToClose) {
  App();
  test::TempDir dir;
  std::filesystem::copy_file(test::SourcePath("examples/house/JWC_TEMP.TXT"),
                             dir.path() / "JWC_TEMP.TXT");
  const auto exe = dir.path() / "vilk25d";
  // Millimetres, as the example is coded, and room for the whole panel.
  test::WriteFileBytes(dir.path() / "vilk25d.dat", "30\r\n40\r\n711\r\n400\r\n0\r\n1\r\n\r\n6\r\n");

  auto w = std::make_unique<TMainWindow>(exe);
  std::vector<Text> messages;
  w->messageHook = [&](TextView t) { messages.emplace_back(t); };
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->View()->PaintCount() >= 1; }, 10000));

  EXPECT_TRUE(messages.empty()) << "OpenGL is available under Xvfb";
  // Once the picture has settled, an untouched window draws nothing more.
  QTest::qWait(300);
  const int settled = w->View()->PaintCount();
  QTest::qWait(300);
  EXPECT_EQ(w->View()->PaintCount(), settled);
  EXPECT_EQ(w->width(), 711);
  EXPECT_EQ(w->height(), 400);
  EXPECT_EQ(w->Label5->text(), QStringLiteral("1/100.0"));
  EXPECT_EQ(w->Edit1->text(), QStringLiteral("6"));
  EXPECT_TRUE(w->RadioButtons[1]->isChecked());
  EXPECT_FALSE(w->RadioButtons[0]->isChecked());
  EXPECT_EQ(w->Panel1->geometry(), QRect(0, 0, 711, 73));
  EXPECT_EQ(w->View()->geometry(), QRect(0, 0, 711, 400));

  // The picture: grey sky above the horizon, coloured model in the middle.
  const QImage frame = w->View()->grabFramebuffer();
  ASSERT_EQ(frame.width(), 711);
  EXPECT_TRUE(IsGrey(frame.pixel(5, 80)));
  EXPECT_TRUE(IsGrey(frame.pixel(705, 80)));
  int coloured = 0;
  for (int y = 73; y < frame.height(); y += 2) {
    for (int x = 0; x < frame.width(); x += 2) {
      const QRgb p = frame.pixel(x, y);
      if (std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 40) {
        ++coloured;
      }
    }
  }
  EXPECT_GT(coloured, 300);

  // A label click resets its own track bar only.
  w->TrackBars[0]->setValue(120);
  w->TrackBars[2]->setValue(100);
  QTest::mouseClick(w->Label1, Qt::LeftButton);
  EXPECT_EQ(w->TrackBars[0]->value(), 20);
  // ... and the change shows at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->View()->PaintCount() > settled; }, 5000));
  EXPECT_EQ(w->TrackBars[2]->value(), 100);

  // Dragging in the view turns it through the track bars.
  SendDrag(w->View(), QPoint(300, 200), QPoint(340, 190));
  EXPECT_EQ(w->TrackBars[2]->value(), 60);
  EXPECT_EQ(w->TrackBars[1]->value(), -10);

  // A click on "m" converts again in metres: the model's walls grow.
  const double mmTop = w->Form().vmax;
  QTest::mouseClick(w->RadioButtons[0], Qt::LeftButton);
  EXPECT_TRUE(w->RadioButtons[0]->isChecked());
  EXPECT_FALSE(w->RadioButtons[1]->isChecked());
  EXPECT_EQ(w->Form().vmax, mmTop);  // plan extent unchanged
  QTest::mouseClick(w->RadioButtons[0], Qt::LeftButton);  // still checked
  EXPECT_TRUE(w->RadioButtons[0]->isChecked());

  // A click on 面 converts again with the faces the outlines enclose.
  const int32_t withoutSurfaces = w->Form().Model3D->enN;
  QTest::mouseClick(w->Surfaces, Qt::LeftButton);
  EXPECT_TRUE(w->Surfaces->isChecked());
  EXPECT_GT(w->Form().Model3D->enN, withoutSurfaces);
  QTest::mouseClick(w->Surfaces, Qt::LeftButton);
  EXPECT_EQ(w->Form().Model3D->enN, withoutSurfaces);

  // Saving through the dialog seam.
  const auto dae = dir.path() / "house.dae";
  w->saveDialogHook = [&](TextView, TextView) -> std::optional<Text> {
    return dae.u16string();
  };
  QTest::mouseClick(w->Button3, Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::exists(dae));
  EXPECT_EQ(messages.size(), 1u);

  const QPoint place = w->geometry().topLeft();
  w->close();
  const auto settings = LoadTextFile(dir.path() / "vilk25d.dat");
  ASSERT_TRUE(settings.has_value());
  ASSERT_EQ(settings->lines.size(), 9u);
  EXPECT_TRUE(settings->utf8Bom);
  EXPECT_EQ(ToUtf8(settings->lines[0]), std::to_string(place.x()));
  EXPECT_EQ(ToUtf8(settings->lines[2]), "711");
  EXPECT_EQ(ToUtf8(settings->lines[4]), "1");
  EXPECT_EQ(ToUtf8(settings->lines[5]), "0");
  EXPECT_EQ(settings->lines[6], dae.u16string());
  EXPECT_EQ(ToUtf8(settings->lines[8]), "0");
  EXPECT_EQ(ToUtf8(settings->lines[7]), "6");
}

}  // namespace
}  // namespace vilk
