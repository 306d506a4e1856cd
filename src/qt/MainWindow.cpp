/*
 * Builds the main window from the table of panel rows and carries calls both ways between its
 * widgets and the form. User actions reach the form through signals and event handlers; the form
 * answers through the window port, whose setters are arranged so that a value it sets does not
 * come back to it as a user's action. The OpenGL view fills the whole client area, with the panel,
 * the tool strip and the text lines as siblings stacked above it. Dialogs can be replaced by
 * hooks, which are asked before any dialog is built.
 */
#include "qt/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <span>
#include <vector>

#include "app/PanelControls.h"
#include "view/OffscreenPicture.h"
#include "app/PanelLayout.h"
#include "app/Paths.h"
#include "app/WindowPlace.h"
#include "qt/QtText.h"

namespace vilk {

namespace {

const QColor kMoneyGreen(kPanelColour.r, kPanelColour.g, kPanelColour.b);

void Place(QWidget* w, const TControlRect& r) {
  w->setGeometry(r.left, r.top, r.width, r.height);
  // Labels size themselves to their text, whatever font stands in for Tahoma.
  auto* label = qobject_cast<QLabel*>(w);
  if (!label) return;
  label->adjustSize();
  // A stand-in wider than Tahoma would push the last label's text past the
  // window's edge: such a label takes a smaller font until it fits.
  QFont font = label->font();
  // QRect::right() is left + width - 1, so a label at 700 that is 100 wide ends at 799 and still
  // fits a width of 800. The lower bound of half the panel's font size ends the loop even if the
  // text never fits.
  while (label->geometry().right() >= kDesignClientWidth && font.pixelSize() > kPanelFontPixels / 2) {
    font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->adjustSize();
  }
}

// A save dialog's file types from output rows: "Collada File (*.dae)", a
// row's label and extension; a bare name gets the chosen type's extension
// without its dot. Returns the filters, in the rows' order.
QStringList OfferRows(QFileDialog& dialog, std::span<const OutputFormatRow> rows) {
  QStringList filters, suffixes;
  for (const OutputFormatRow& row : rows) {
    const QString ext = QString::fromUtf8(row.extension.data(), std::ssize(row.extension));
    filters << ToQString(row.label) + QStringLiteral(" (*") + ext + QStringLiteral(")");
    // The default suffix is given without the dot: ".dae" becomes "dae".
    suffixes << ext.mid(1);
  }
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(suffixes.front());
  // The lists are captured by value because the lambda outlives this call. A filter that is not
  // found has index -1, for which value() gives the first suffix. The rows must not be empty,
  // since front() is taken here and above.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, filters, suffixes](const QString& f) {
                     dialog.setDefaultSuffix(suffixes.value(filters.indexOf(f), suffixes.front()));
                   });
  return filters;
}


}  // namespace

// A click counts only if the left button is let go inside the label, so dragging off it before the
// release cancels the click. A label without onClick does nothing.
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

// The order matters. The font and palette are set first, so that the controls inherit them and
// Place measures labels in the right font. The view is made before the panels, which puts it
// beneath them, and all the widgets exist before the first resizeEvent lays them out.
TMainWindow::TMainWindow(const std::filesystem::path& exePath) : form_(*this, exePath) {
  setWindowTitle(ToQString(kAppTitle));
  QFont font(ToQString(kPanelFontFace));
  font.setPixelSize(kPanelFontPixels);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kMoneyGreen);
  setPalette(pal);
  setAutoFillBackground(true);

  view_ = new TGLView(form_, this);
  BuildPanel();
  resize(kDesignClientWidth, kDesignClientHeight);
  view_->setGeometry(rect());
}

// form_ is a member and is gone before QWidget's destructor deletes the remaining children, so the
// widgets that hold a reference to it cannot be left to Qt. The pointers are cleared because
// RequestRedraw, Progress and LayersChanged test them.
TMainWindow::~TMainWindow() {
  // The view and the layers window read the form: they go first.
  delete view_;
  view_ = nullptr;
  delete LayersWindow;
  LayersWindow = nullptr;
}

void TMainWindow::BuildPanel() {
  Panel1 = new QWidget(this);
  Panel1->setAutoFillBackground(true);
  Panel1->setGeometry(0, 0, width(), kPanelHeight);
  ToolStrip = new QWidget(this);
  ToolStrip->setAutoFillBackground(true);
  ToolStrip->setGeometry(0, kPanelHeight, width(), kToolStripHeight);
  // Each row gives one control, placed in its strip's own coordinates and entered in controls_
  // under its id. Place comes after AddControl, as a label's size depends on its caption.
  for (const PanelControlRow& row : PanelControls()) {
    QWidget* w = AddControl(row, row.strip == PanelStrip::kPanel1 ? Panel1 : ToolStrip);
    Place(w, row.place);
    controls_[row.id] = w;
  }
  LayersWindow = new TLayersWindow(form_, this);
  // The view's line of text: read-only but selectable, so a measure can be
  // copied.
  ViewText = new QLineEdit(this);
  ViewText->setReadOnly(true);
  ViewText->hide();
  // Raised above the view and the view's text line, which were made as siblings of the panel; the
  // tool strip follows below.
  Panel1->raise();
  ViewHint = new QLabel(this);
  ViewHint->setAutoFillBackground(true);
  QPalette hint = ViewHint->palette();
  hint.setColor(QPalette::Window, QColor(255, 255, 225));  // a tool tip's
  hint.setColor(QPalette::WindowText, Qt::black);
  ViewHint->setPalette(hint);
  ViewHint->setContentsMargins(4, 2, 4, 2);
  ViewHint->hide();
  ToolStrip->raise();
}

// Along the bottom edge, 8 pixels in from each side: a window 800 wide gives a line of 784. Below
// a window width of 66 the line stays 50 wide.
void TMainWindow::PlaceViewText() {
  ViewText->setGeometry(8, height() - 30, std::max(width() - 16, 50), 24);
}

// Makes the widget for one row, connects it to the form and keeps a pointer to those that the
// port's methods use by name. The signals chosen here, clicked and textEdited, come from the
// user's actions and not from setChecked or setText, so the form can set these controls without
// hearing itself. A slider has no such signal among those used and needs settingTrackBar_ instead.
QWidget* TMainWindow::AddControl(const PanelControlRow& row, QWidget* strip) {
  const PanelControl id = row.id;
  const QString caption = ToQString(row.caption);
  const auto index = static_cast<size_t>(row.index);
  switch (row.kind) {
    case ControlKind::kLabel: {
      auto* label = new QLabel(caption, strip);
      if (id == PanelControl::kLabel5) Label5 = label;
      return label;
    }
    case ControlKind::kClickLabel: {
      auto* label = new TClickLabel(caption, strip);
      label->onClick = [this, id] { form_.PanelClick(id); };
      if (id == PanelControl::kLabel1) Label1 = label;
      if (id == PanelControl::kLabel2) Label2 = label;
      if (id == PanelControl::kLabel3) Label3 = label;
      return label;
    }
    case ControlKind::kTrackBar: {
      auto* s = new QSlider(Qt::Horizontal, strip);
      // A row's index counts from 1, the arrays from 0.
      const TTrackBarRange& r = kTrackBarRanges[index - 1];
      s->setRange(r.min, r.max);
      // Set before the signal is connected, so the initial value does not reach the form.
      s->setValue(r.initial);
      s->setTickPosition(QSlider::TicksBelow);
      s->setTickInterval(TrackBarTickInterval(r));
      // The form hears the user's moves, not its own settings.
      connect(s, &QSlider::valueChanged, this, [this, which = row.index] {
        if (!settingTrackBar_) form_.TrackBarChanged(which);
      });
      TrackBars.at(index - 1) = s;
      return s;
    }
    case ControlKind::kRadio: {
      auto* radio = new TUnitRadio(caption, strip);
      // The first radio button starts out checked. As the buttons are not exclusive, a click on
      // another one leaves it checked until the form clears it.
      if (index == 1) radio->setChecked(true);
      connect(radio, &QRadioButton::clicked, this, [this, id] { form_.PanelClick(id); });
      RadioButtons.at(index - 1) = radio;
      return radio;
    }
    case ControlKind::kButton: {
      auto* button = new QPushButton(caption, strip);
      connect(button, &QPushButton::clicked, this, [this, id] { form_.PanelClick(id); });
      if (id == PanelControl::kButton3) Button3 = button;
      if (id == PanelControl::kLayersButton) LayersButton = button;
      return button;
    }
    case ControlKind::kCheckBox: {
      // Ticks itself on a click; the form then acts on it.
      auto* box = new QCheckBox(caption, strip);
      connect(box, &QCheckBox::clicked, this, [this, id] { form_.PanelClick(id); });
      if (id == PanelControl::kSurfaces) Surfaces = box;
      return box;
    }
    case ControlKind::kLevelButtons:
      // Filled by SectionLevelsChanged.
      return new QWidget(strip);
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(caption, strip);
      connect(edit, &QLineEdit::textEdited, this,
              [this, id](const QString& text) { form_.PanelTextChanged(id, FromQString(text)); });
      // Focus lost or Return pressed.
      connect(edit, &QLineEdit::editingFinished, this, [this, id] { form_.PanelEditExit(id); });
      if (id == PanelControl::kEdit1) {
        Edit1 = edit;
        // At most two typed characters; a longer text from the settings file
        // is shown and kept as it is.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^.{0,%1}$").arg(kEdit1MaxLength)), edit));
        // Without an input method the field takes plain key presses, with no text being composed
        // in it.
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
      }
      return edit;
    }
  }
  return nullptr;
}

// ---- events ----

void TMainWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Qt sends a show event each time the window is shown again; FormShow must run for the first one
  // only. The title bar is checked afterwards, against the place the window has once the form is
  // done.
  if (!shown_) {
    shown_ = true;
    form_.FormShow();
    KeepTitleBarOnScreen();
  }
}

// Works out the frame around the client area, asks PlaceOnScreen where that frame should be and
// moves the client area to match. With margins of 8 left and 30 top, a client area at (100, 10)
// has its frame at (92, -20); if the answer is (92, 0), the client area goes to (100, 30). The
// size is kept.
void TMainWindow::KeepTitleBarOnScreen() {
  // The frame is known once the window manager has framed the window; until
  // then the style's title bar stands in for it.
  QMargins m = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  if (m.top() <= 0) m.setTop(style()->pixelMetric(QStyle::PM_TitleBarHeight));
  const QRect client = geometry();
  const TPixelRect frame{client.x() - m.left(), client.y() - m.top(),
                         client.width() + m.left() + m.right(),
                         client.height() + m.top() + m.bottom()};
  const TPixelPoint place = PlaceOnScreen(frame, m.top(), WorkAreas());
  // An unchanged answer leaves the geometry alone and saves a needless move.
  if (place.x != frame.left || place.y != frame.top) {
    setGeometry(place.x + m.left(), place.y + m.top(), client.width(), client.height());
  }
}

void TMainWindow::closeEvent(QCloseEvent* e) {
  // A window can be closed more than once; the form is told the first time only.
  if (!closed_) {
    closed_ = true;
    form_.FormClose();
  }
  e->accept();
}

// The children are placed by hand, as there is no layout. The view takes the whole client area,
// including the part under the panels, and the strips keep their heights and follow the width. The
// form is told last, when the widgets already have their new places.
void TMainWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  view_->setGeometry(rect());
  Panel1->setGeometry(0, 0, width(), kPanelHeight);
  ToolStrip->setGeometry(0, kPanelHeight, width(), kToolStripHeight);
  PlaceViewText();
  form_.FormResize();
}

void TMainWindow::keyPressEvent(QKeyEvent* e) {
  // The keys edits and buttons leave: a tool's letter or digit, or Esc.
  const int key = e->key();
  // Shift is left out on purpose: a letter with Shift held still counts as plain. With Ctrl, Alt
  // or Meta the key goes to Qt's own handling.
  const bool plain = (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
  if (key == Qt::Key_Escape) {
    form_.KeyPressed(kEscapeKey);
  } else if (plain && ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))) {
    // Qt's codes for these keys equal the characters 'A' to 'Z' and '0' to '9', so the form gets a
    // capital letter whether or not Shift is down.
    form_.KeyPressed(static_cast<char16_t>(key));
  } else {
    QWidget::keyPressEvent(e);
  }
}

// ---- window port ----

// The client area's place throughout: the frame's offset is known only once
// the window manager has framed the window, which it has not when the place
// is first set, so a frame place read back would creep by that offset.
int32_t TMainWindow::Left() const { return geometry().x(); }
int32_t TMainWindow::Top() const { return geometry().y(); }
int32_t TMainWindow::Width() const { return width(); }
int32_t TMainWindow::Height() const { return height(); }
// Each of the four setters changes one value and passes the other three back as they are, so they
// can be called in any order.
void TMainWindow::SetLeft(int32_t v) { setGeometry(v, geometry().y(), width(), height()); }
void TMainWindow::SetTop(int32_t v) { setGeometry(geometry().x(), v, width(), height()); }
void TMainWindow::SetWidth(int32_t v) { setGeometry(geometry().x(), geometry().y(), v, height()); }
void TMainWindow::SetHeight(int32_t v) { setGeometry(geometry().x(), geometry().y(), width(), v); }
int32_t TMainWindow::ClientWidth() const { return width(); }
int32_t TMainWindow::ClientHeight() const { return height(); }

// The usable area of the window's screen, without task bars and the like, or of the primary screen
// when the window has none. No value means that there is no screen at all.
std::optional<TPixelRect> TMainWindow::WorkArea() const {
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (s == nullptr) return std::nullopt;
  const QRect a = s->availableGeometry();
  return TPixelRect{a.x(), a.y(), a.width(), a.height()};
}

std::vector<TPixelRect> TMainWindow::WorkAreas() const {
  std::vector<TPixelRect> areas;
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect a = s->availableGeometry();
    areas.push_back({a.x(), a.y(), a.width(), a.height()});
  }
  return areas;
}

// An empty text hides the hint. Otherwise it sits 8 pixels below the tool strip and is raised
// above the view; it is resized for each text, since no layout does that.
void TMainWindow::SetViewHint(TextView text) {
  ViewHint->setText(ToQString(text));
  ViewHint->adjustSize();
  ViewHint->move(8, kPanelHeight + kToolStripHeight + 8);
  ViewHint->setVisible(!text.empty());
  ViewHint->raise();
}

void TMainWindow::SetClientHeight(int32_t v) {
  // Asked for while drawing: resize once the paint is over.
  QTimer::singleShot(0, this, [this, v] { resize(width(), v); });
}

// The window handle exists only once Qt has made the native window, so this is false before that.
bool TMainWindow::AcquireDeviceContext() { return windowHandle() != nullptr; }

// The view is not valid until Qt has made its context. The comparison at the end catches a
// makeCurrent that did not take effect, as makeCurrent itself returns nothing.
bool TMainWindow::MakeGLCurrent() {
  if (!view_->isValid()) return false;
  view_->makeCurrent();
  return QOpenGLContext::currentContext() == view_->context();
}

void TMainWindow::ReleaseGL() {
  if (view_->isValid()) view_->doneCurrent();
}

// `which` counts from 1, as the rows' index does; the radio methods below count the same way.
int32_t TMainWindow::TrackBarPosition(int32_t which) const {
  return TrackBars.at(static_cast<size_t>(which - 1))->value();
}

void TMainWindow::SetTrackBarPosition(int32_t which, int32_t position) {
  // setValue emits valueChanged before it returns, so the flag covers exactly the signal caused
  // here. QSlider also clamps the position to the range set in AddControl.
  settingTrackBar_ = true;
  TrackBars.at(static_cast<size_t>(which - 1))->setValue(position);
  settingTrackBar_ = false;
}

bool TMainWindow::RadioChecked(int32_t which) const {
  return RadioButtons.at(static_cast<size_t>(which - 1))->isChecked();
}

// Checking one button does not clear the others, because TUnitRadio turns Qt's exclusive groups
// off; the caller clears them itself.
void TMainWindow::SetRadioChecked(int32_t which, bool checked) {
  RadioButtons.at(static_cast<size_t>(which - 1))->setChecked(checked);
}

bool TMainWindow::SurfacesChecked() const { return Surfaces->isChecked(); }

void TMainWindow::SetSurfacesChecked(bool checked) { Surfaces->setChecked(checked); }

void TMainWindow::SetScaleCaption(TextView caption) {
  Label5->setText(ToQString(caption));
  // The label was sized for its old text, so a longer caption would be cut off without this.
  Label5->adjustSize();
}

Text TMainWindow::EditText() const { return FromQString(Edit1->text()); }
// setText emits no textEdited, so PanelTextChanged is not called for a text the form sets.
void TMainWindow::SetEditText(TextView text) { Edit1->setText(ToQString(text)); }

// Returns the chosen path, or no value on cancel, and leaves the chosen row's id in saveFormat_.
// The id is set to the first row's before anything else, so it is defined after a cancel and also
// when the hook answers in place of the dialog.
std::optional<Text> TMainWindow::RunSaveDialog(TextView folder, TextView fileName) {
  const std::span<const OutputFormatRow> rows = ModelOutputs();
  saveFormat_ = rows.front().id;
  if (saveDialogHook) return saveDialogHook(folder, fileName);
  QFileDialog dialog(this, QString(), ToQString(folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = OfferRows(dialog, rows);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.selectFile(ToQString(fileName));
  // The same dialog object is run again after the warning, so the user goes on from where they
  // were.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
      return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().first();
    // The folder must exist; ask again rather than fail the save later.
    if (std::filesystem::is_directory(PathFromText(FromQString(chosen)).parent_path())) {
      const qsizetype type = filters.indexOf(dialog.selectedNameFilter());
      // An unknown filter gives index -1, which is raised to 0, the first row.
      saveFormat_ = rows[static_cast<size_t>(std::max<qsizetype>(type, 0))].id;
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

// update() only asks for a paint, and Qt merges several requests into one, so this may be called
// often.
void TMainWindow::RequestRedraw() {
  if (view_ != nullptr) view_->update();
}

void TMainWindow::SetViewText(TextView text) {
  ViewText->setText(ToQString(text));
  PlaceViewText();
  ViewText->setVisible(!text.empty());
  ViewText->raise();
}

// Affects push buttons only; an id with another kind of control, or none, is ignored.
void TMainWindow::SetControlChecked(PanelControl id, bool checked) {
  auto* button = qobject_cast<QPushButton*>(Control(id));
  if (button == nullptr) return;
  // Shown as pressed; a click still goes to the form, which decides.
  button->setCheckable(true);
  button->setChecked(checked);
}

void TMainWindow::SetControlText(PanelControl id, TextView text) {
  if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) edit->setText(ToQString(text));
}

// Replaces the row's buttons with one for each of the form's section levels, left to right. Each
// button keeps only its index into that list, so this has to run whenever the list changes, or a
// click would name the wrong level.
void TMainWindow::SectionLevelsChanged() {
  QWidget* strip = Control(PanelControl::kSectionLevels);
  if (strip == nullptr) return;
  qDeleteAll(strip->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly));
  const TControlRect& place = ControlRow(PanelControl::kSectionLevels).place;
  int left = 0;
  const std::vector<TSectionLevel>& levels = form_.SectionLevels();
  for (size_t i = 0; i < levels.size(); ++i) {
    auto* button = new QPushButton(ToQString(levels[i].caption), strip);
    // As wide as the caption needs, at least the row's width.
    const int w = std::max(place.width, button->fontMetrics().horizontalAdvance(button->text()) + 16);
    button->setGeometry(left, 0, w, place.height);
    connect(button, &QPushButton::clicked, this, [this, i] { form_.SectionLevelClick(i); });
    // A child added to a parent that is already visible stays hidden until it is shown.
    button->show();
    left += w + 4;
  }
  // With no levels `left` is still 0, and the strip keeps a width of 1.
  strip->setGeometry(place.left, place.top, std::max(left, 1), place.height);
}

// All the types share the .png extension, so the suffix is fixed and the type is known only by the
// filter's label. chosenType is an index into `types`, 0 after a cancel.
std::optional<Text> TMainWindow::RunPictureDialog(TextView folder, TextView fileName,
                                                  std::span<const TPictureType> types,
                                                  size_t& chosenType) {
  chosenType = 0;
  if (pictureDialogHook) return pictureDialogHook(folder, fileName, chosenType);
  QFileDialog dialog(this, QString(), ToQString(folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const TPictureType& t : types) filters << ToQString(t.label) + QStringLiteral(" (*.png)");
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QStringLiteral("png"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.selectFile(ToQString(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  chosenType = static_cast<size_t>(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0));
  return FromQString(dialog.selectedFiles().first());
}

// Works as the picture dialog does, but the types have extensions of their own, so OfferRows keeps
// the default suffix in step with the filter. chosenType is an index into DrawingOutputs().
std::optional<Text> TMainWindow::RunDrawingDialog(TextView folder, TextView fileName, size_t& chosenType) {
  chosenType = 0;
  if (drawingDialogHook) return drawingDialogHook(folder, fileName, chosenType);
  QFileDialog dialog(this, QString(), ToQString(folder));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = OfferRows(dialog, DrawingOutputs());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.selectFile(ToQString(fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  chosenType = static_cast<size_t>(std::max<qsizetype>(filters.indexOf(dialog.selectedNameFilter()), 0));
  return FromQString(dialog.selectedFiles().first());
}

// Draws in the view's own context, because DrawFrame uses the renderer that belongs to it. The
// size in `in` is taken as it stands, without the device pixel ratio that paintGL applies. The
// context is released whether or not the drawing succeeded.
bool TMainWindow::RenderPicture(const TViewInput& in, std::vector<uint8_t>& rgb) {
  if (!view_->isValid()) return false;
  view_->makeCurrent();
  QOpenGLContext* context = view_->context();
  const bool drawn = DrawOffscreen(
      [context](const char* name) {
        return reinterpret_cast<void*>(context->getProcAddress(name));
      },
      in.width, in.height, [&] { view_->DrawFrame(in); }, rgb);
  view_->doneCurrent();
  return drawn;
}

void TMainWindow::ShowLayersWindow() {
  // Listed and placed only when it opens: a window that is already up stays where the user has
  // moved it and just comes to the front.
  if (!LayersWindow->isVisible()) {
    LayersWindow->Refill();
    // Beside the main window, whole on its screen.
    const QRect f = frameGeometry();
    const QRect a = screen()->availableGeometry();
    const QSize tool = LayersWindow->frameGeometry().size();
    const TPixelPoint at = PlaceBeside({f.x(), f.y(), f.width(), f.height()}, {tool.width(), tool.height()},
                                       {a.x(), a.y(), a.width(), a.height()});
    LayersWindow->move(at.x, at.y);
  }
  LayersWindow->show();
  LayersWindow->raise();
  LayersWindow->activateWindow();
}

void TMainWindow::LayersChanged() {
  // A hidden window needs no refill, since ShowLayersWindow fills it on opening.
  if (LayersWindow != nullptr && LayersWindow->isVisible()) LayersWindow->Refill();
}

// The work runs on this thread: a modal progress dialog turns up after half
// a second, and each change of its value lets Qt handle pending events, so
// the window repaints (the model built so far) but takes no clicks.
void TMainWindow::BeginProgress(TextView caption) {
  progress_ = std::make_unique<QProgressDialog>(ToQString(caption), QString(), 0, 1000, this);
  progress_->setWindowTitle(windowTitle());
  progress_->setWindowModality(Qt::ApplicationModal);
  progress_->setMinimumDuration(500);
  // Without these two settings the dialog would reset and hide itself on reaching 1000, while the
  // work may still be going on. EndProgress takes it away instead.
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setValue(0);
}

void TMainWindow::Progress(int64_t done, int64_t total) {
  if (!progress_) return;
  // One of three done gives 333. A total of 0 gives 0, and a count past the total stays at 1000.
  const int64_t permille = total > 0 ? std::min<int64_t>(done * 1000 / total, 1000) : 0;
  // An unchanged value is skipped, so frequent calls do not each pay for event handling and a
  // repaint.
  if (permille != progress_->value()) {
    progress_->setValue(static_cast<int>(permille));
    if (view_ != nullptr) view_->update();
  }
}

void TMainWindow::EndProgress() { progress_.reset(); }

}  // namespace vilk
