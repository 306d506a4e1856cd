#include "qt/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QWindow>

#include "app/Paths.h"
#include "qt/QtText.h"

namespace vilk {

namespace {

constexpr int kPanelHeight = 73;
const QColor kMoneyGreen(192, 220, 192);

// Captions as designed (full-width letters and ideographic spaces).
constexpr char16_t kLabel4[] = u"\u3010\u8996\u70B9\u3011";              // 【視点】
constexpr char16_t kLabel1[] = u"\u8DDD\u96E2";                          // 距離
constexpr char16_t kLabel2[] = u"\u4E0A\u4E0B";                          // 上下
constexpr char16_t kLabel3[] = u"\u6C34\u5E73\u56DE\u8EE2";              // 水平回転
constexpr char16_t kLabel6[] = u"\u8D64\uFF1A\uFF38\u8EF8\u3000\u7DD1\uFF1A\uFF39\u8EF8"
                               u"\u3000\u9752\uFF1A\uFF3A\u8EF8";        // 赤：Ｘ軸　緑：Ｙ軸　青：Ｚ軸
constexpr char16_t kLabel8[] = u"\u7CBE\u5EA6\uFF08\u5C0F\u6570\u70B9\u4EE5\u4E0B\uFF09";  // 精度（小数点以下）
constexpr char16_t kRadio1[] = u"\uFF4D";                                // ｍ
constexpr char16_t kButton3[] = u"\u4FDD\u5B58 (&S)";                    // 保存 (&S)

}  // namespace

void TClickLabel::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) {
    onClick();
  }
  QLabel::mouseReleaseEvent(e);
}

TUnitRadio::TUnitRadio(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  // The form keeps the group rule; Qt's own would refuse to clear both.
  setAutoExclusive(false);
}

TMainWindow::TMainWindow(const std::filesystem::path& exePath) : form_(*this, exePath) {
  setWindowTitle(ToQString(kAppTitle));
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kMoneyGreen);
  setPalette(pal);
  setAutoFillBackground(true);

  view_ = new TGLView(form_, this);
  BuildPanel();
  resize(711, 308);
  view_->setGeometry(rect());
}

TMainWindow::~TMainWindow() {
  // The view draws from the form: it goes first.
  delete view_;
  view_ = nullptr;
}

void TMainWindow::BuildPanel() {
  Panel1 = new QWidget(this);
  Panel1->setAutoFillBackground(true);
  Panel1->setGeometry(0, 0, width(), kPanelHeight);

  auto place = [](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(left, top, width, height);
    // Labels size themselves to their text, whatever font stands in for Tahoma.
    if (auto* label = qobject_cast<QLabel*>(w)) label->adjustSize();
  };
  place(new QLabel(ToQString(kLabel4), Panel1), 8, 8, 46, 16);
  Label1 = new TClickLabel(ToQString(kLabel1), Panel1);
  place(Label1, 60, 8, 30, 16);
  Label2 = new TClickLabel(ToQString(kLabel2), Panel1);
  place(Label2, 208, 8, 30, 16);
  Label3 = new TClickLabel(ToQString(kLabel3), Panel1);
  place(Label3, 360, 8, 60, 16);
  Label1->onClick = [this] { form_.Label1Click(); };
  Label2->onClick = [this] { form_.Label2Click(); };
  Label3->onClick = [this] { form_.Label3Click(); };

  const int trackLeft[3] = {88, 240, 424};
  for (int i = 0; i < 3; ++i) {
    auto* s = new QSlider(Qt::Horizontal, Panel1);
    s->setRange(kTrackBarRanges[i].min, kTrackBarRanges[i].max);
    s->setValue(kTrackBarRanges[i].initial);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval((kTrackBarRanges[i].max - kTrackBarRanges[i].min) / 20);
    place(s, trackLeft[i], 4, 114, 29);
    // The view reads the positions when it draws: a move only asks for that.
    connect(s, &QSlider::valueChanged, view_, [this] { view_->update(); });
    TrackBars[static_cast<size_t>(i)] = s;
  }
  place(new QLabel(ToQString(kLabel6), Panel1), 544, 8, 164, 16);

  RadioButtons[0] = new TUnitRadio(ToQString(kRadio1), Panel1);
  RadioButtons[1] = new TUnitRadio(QStringLiteral("mm"), Panel1);
  place(RadioButtons[0], 11, 42, 49, 17);
  place(RadioButtons[1], 60, 42, 49, 17);
  RadioButtons[0]->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    connect(RadioButtons[static_cast<size_t>(i)], &QRadioButton::clicked, this,
            [this, i] { form_.RadioClicked(i + 1); });
  }

  Label5 = new QLabel(QStringLiteral("1/1"), Panel1);
  place(Label5, 115, 42, 19, 16);
  Button3 = new QPushButton(ToQString(kButton3), Panel1);
  place(Button3, 248, 32, 97, 36);
  connect(Button3, &QPushButton::clicked, this, [this] { form_.Button3Click(); });
  place(new QLabel(ToQString(kLabel8), Panel1), 360, 39, 121, 16);

  Edit1 = new QLineEdit(QStringLiteral("5"), Panel1);
  place(Edit1, 487, 35, 51, 24);
  // At most two typed characters; a longer text from the settings file is
  // shown and kept as it is.
  Edit1->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^.{0,2}$")), Edit1));
  Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
  Panel1->raise();
}

// ---- events ----

void TMainWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!shown_) {
    shown_ = true;
    form_.FormShow();
  }
}

void TMainWindow::closeEvent(QCloseEvent* e) {
  if (!closed_) {
    closed_ = true;
    form_.FormClose();
  }
  e->accept();
}

void TMainWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  view_->setGeometry(rect());
  Panel1->setGeometry(0, 0, width(), kPanelHeight);
  form_.FormResize();
}

// ---- window port ----

int32_t TMainWindow::Left() const { return x(); }
int32_t TMainWindow::Top() const { return y(); }
int32_t TMainWindow::Width() const { return width(); }
int32_t TMainWindow::Height() const { return height(); }
void TMainWindow::SetLeft(int32_t v) { move(v, y()); }
void TMainWindow::SetTop(int32_t v) { move(x(), v); }
void TMainWindow::SetWidth(int32_t v) { resize(v, height()); }
void TMainWindow::SetHeight(int32_t v) { resize(width(), v); }
int32_t TMainWindow::ClientWidth() const { return width(); }
int32_t TMainWindow::ClientHeight() const { return height(); }

void TMainWindow::SetClientHeight(int32_t v) {
  // Asked for while drawing: resize once the paint is over.
  QTimer::singleShot(0, this, [this, v] { resize(width(), v); });
}

bool TMainWindow::AcquireDeviceContext() { return windowHandle() != nullptr; }

bool TMainWindow::MakeGLCurrent() {
  if (!view_->isValid()) return false;
  view_->makeCurrent();
  return QOpenGLContext::currentContext() == view_->context();
}

void TMainWindow::ReleaseGL() {
  if (view_->isValid()) view_->doneCurrent();
}

int32_t TMainWindow::TrackBarPosition(int32_t which) const {
  return TrackBars.at(static_cast<size_t>(which - 1))->value();
}

void TMainWindow::SetTrackBarPosition(int32_t which, int32_t position) {
  TrackBars.at(static_cast<size_t>(which - 1))->setValue(position);
}

bool TMainWindow::RadioChecked(int32_t which) const {
  return RadioButtons.at(static_cast<size_t>(which - 1))->isChecked();
}

void TMainWindow::SetRadioChecked(int32_t which, bool checked) {
  RadioButtons.at(static_cast<size_t>(which - 1))->setChecked(checked);
}

void TMainWindow::SetScaleCaption(TextView caption) {
  Label5->setText(ToQString(caption));
  Label5->adjustSize();
}

Text TMainWindow::EditText() const { return FromQString(Edit1->text()); }
void TMainWindow::SetEditText(TextView text) { Edit1->setText(ToQString(text)); }

std::optional<Text> TMainWindow::RunSaveDialog(TextView folder, TextView fileName) {
  if (saveDialogHook) return saveDialogHook(folder, fileName);
  QFileDialog dialog(this, QString(), ToQString(folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("dae"));
  dialog.setNameFilter(QStringLiteral("Collada File (*.dae)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.selectFile(ToQString(fileName));
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().first();
    // The folder must exist; ask again rather than fail the save later.
    if (std::filesystem::is_directory(PathFromText(FromQString(chosen)).parent_path())) {
      return FromQString(chosen);
    }
    // "フォルダ【...】がありません": the folder does not exist.
    QMessageBox::warning(&dialog, windowTitle(),
                         ToQString(u"\u30D5\u30A9\u30EB\u30C0\u3010") +
                             ToQString(TextFromPath(PathFromText(FromQString(chosen)).parent_path())) +
                             ToQString(u"\u3011\u304C\u3042\u308A\u307E\u305B\u3093"));
  }
}

void TMainWindow::ShowMessage(TextView text) {
  if (messageHook) {
    messageHook(text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), ToQString(text),
                  QMessageBox::Ok, this);
  box.exec();
}

void TMainWindow::RequestRedraw() {
  if (view_ != nullptr) view_->update();
}

}  // namespace vilk
