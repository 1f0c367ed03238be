// What every object information dialog shares: the numbering of the style
// lists, the transparency percent, the number fields, the colour swatches,
// the lists copied from the main window, the begin and end of every OK, and
// the routine that opens the dialog of the object's kind.
#include "editing/objectinfo.h"

#include "annotation/dimstyledialog.h"
#include "editing/arcinfo.h"
#include "editing/bezierinfo.h"
#include "editing/bitmapinfo.h"
#include "editing/groupdialogs.h"
#include "editing/groupinfo.h"
#include "editing/lineinfo.h"
#include "editing/pentable.h"
#include "editing/polygoninfo.h"
#include "editing/textproperties.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <cmath>

#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "kernel/editing.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "resources/stringtable.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/editing.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"

// Holds the common ground of the object information dialogs. Dispatch looks at the kind of
// gCurrentObject and calls the matching show routine; ReadInfoAttributes loads the working values,
// which the list helpers turn into selections. An OK runs BeginInformationEdit, then the Apply
// routines, then EndInformationEdit: the first selects the object and copies it for undo, the
// Apply routines act on that selection through the current drawing attributes, and the last
// restores those attributes. FinishInformationDialog clears the selection and the variant flag
// afterwards. The working values are globals, so they describe one dialog at a time.
void ResetObjectInfoState() {
  gInfoGuideVariant = 0;
  gInfoPen = 0;
  gInfoLineStyle = 0;
  gInfoSubLayer = 1;
  gInfoLineStart = gInfoLineEnd = 0;
  gObjLineZ1 = gObjLineZ2 = 0.0;
  gInfoTexture = 0;
  gInfoTextureSize = 100;
  gObjTextureRotation = 0;
  gInfoTextureRotation = 0;
  gInfoHatchAngle = 0.0f;
  gInfoAspectRatio = 1.0;
}

// ---------------------------------------------------------------------------
// Numbering and conversions

int StyleToListItem(int style) {
  // The sign is ignored. Styles 1 to 31 become items 0 to 30, 71 to 119 become 31 to 79, 41 and 42
  // become 80 and 81, and from 120 on the items continue at 82. A style in the gaps, such as 50,
  // gives -1, which selects nothing in a combo box.
  const int s = std::abs(style);
  if (s >= 1 && s <= 31) return s - 1;
  if (s == 41 || s == 42) return s + 39;
  if (s >= 71 && s <= 119) return s - 40;
  if (s >= 120) return s - 38;
  return -1;
}

// The inverse of StyleToListItem for items from 0 up. Callers sort out -1 beforehand, because it
// would fall through to the last line and come out as 39.
int16_t ListItemToStyle(int item) {
  if (item >= 0 && item <= 30) return static_cast<int16_t>(item + 1);
  if (item == 80) return 41;
  if (item == 81) return 42;
  if (item >= 82) return static_cast<int16_t>(item + 38);
  // Items 31 to 79 are left here: 31 gives 71 and 79 gives 119.
  return static_cast<int16_t>(item + 40);
}

int GuideStyleToListItem(int style, bool& infinite) {
  // Styles 60 to 69 are the endless ones. Both 53 and 63 give item 2, told apart by the flag; 50
  // and 60 give -1, so the caller has to check the range.
  infinite = style >= 60 && style <= 69;
  return infinite ? style - 61 : style - 51;
}

// Item 2 gives 53 for a segment and 63 for an endless line.
int16_t GuideListItemToStyle(int item, bool infinite) {
  return static_cast<int16_t>(item + 51 + (infinite ? 10 : 0));
}

int TransparencyToPercent(uint8_t alpha) {
  // A stored 0 means opaque and needs its own case, since the formula would make it 100 percent.
  // Otherwise a larger byte means less transparency: 154 gives 40 percent and 1 gives 100.
  if (alpha == 0) return 0;
  return static_cast<int>(platform::Round((256.0 - alpha) / 2.55));
}

uint8_t PercentToTransparency(int percent) {
  if (percent <= 0) return 0;
  // The cap keeps the result at 1 or above. Without it 101 percent would give about -2, which the
  // byte mask turns into 254, a nearly opaque value.
  if (percent > 100) percent = 100;
  // 0 % would be 256, which one byte keeps as 0: opaque.
  return static_cast<uint8_t>(platform::Round(256.0 - 2.55 * percent) & 0xFF);
}

// The codes are multiples of 32, so a symbol number from 0 to 31 can be added without reaching the
// next code. They do not rise with the slider position: 0 has the lowest code, followed by -2, -1,
// 1 and 2.
uint8_t LineEndSizeCode(int position) {
  switch (position) {
    case -2: return 32;
    case -1: return 64;
    case 1: return 96;
    case 2: return 128;
    default: return 0;
  }
}

// Tested from the largest code down, so a byte with its symbol added still finds its size: 99 is
// at least 96 and gives position 1.
int LineEndSizePosition(uint8_t markerByte) {
  if (markerByte >= 128) return 2;
  if (markerByte >= 96) return 1;
  if (markerByte >= 64) return -1;
  if (markerByte >= 32) return -2;
  return 0;
}

double ActiveLayerScale() { return EffectiveScale(0); }
// Twice the workspace width in user units at the active scale; the line dialog uses it as a limit
// on both sides of zero.
double PositionRangeX() { return 2.0 * gWorkspaceWidth * gUnitFactor * ActiveLayerScale(); }
double PositionRangeY() { return 2.0 * gWorkspaceHeight * gUnitFactor * ActiveLayerScale(); }

// ---------------------------------------------------------------------------
// Number fields

namespace {

// A field's text as a number in user units; empty reads as 0.
bool TextNumber(const QString& fieldText, double& value) {
  const std::string text = fieldText.trimmed().toStdString();
  if (text.empty()) {
    value = 0.0;
    return true;
  }
  double v = 0.0;
  // Infinities and not-a-number are refused even if the conversion accepts them. On failure value
  // is left untouched.
  if (!platform::TryStrToFloatAnySeparator(text, v) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace

// A null field counts as holding no number.
bool FieldNumber(const QLineEdit* field, double& value) {
  return field && TextNumber(field->text(), value);
}

// Setting the text fires textChanged, so a dialog whose handlers listen to that signal has to
// block them around this call.
void SetFieldNumber(QLineEdit* field, double value, int decimals) {
  if (!field) return;
  field->setText(QString::fromStdString(platform::FloatToTextFixed(value, decimals)));
}

namespace {

// True when the field's text reads as the same number as the text shown.
}  // namespace

// Compares numbers, not characters: a shown 12.50 retyped as 12.5 still counts as unchanged. A
// field that holds no number does not.
bool ReadsAsShown(const QLineEdit* field, const TShownValue& shown) {
  double now = 0.0, then = 0.0;
  return FieldNumber(field, now) && TextNumber(shown.text, then) && now == then;
}

TShownValue ShowValue(QLineEdit* field, const QString& text, double exact) {
  if (field) field->setText(text);
  return {text, exact};
}

// If 26.565 is shown as 27 and the field still reads 27, the result is 26.565; once it reads 28,
// the typed value is returned.
double KeptValue(const QLineEdit* field, const TShownValue& shown, double typed) {
  return ReadsAsShown(field, shown) ? shown.exact : typed;
}

// Both coordinates are formatted in one call from the world point, and each text is stored with
// the world value it stands for.
TShownPoint ShowPoint(QLineEdit* fieldX, QLineEdit* fieldY, double worldX, double worldY) {
  std::string tx, ty;
  FormatPointForInput(tx, ty, worldX, worldY);
  return {ShowValue(fieldX, QString::fromStdString(tx), worldX),
          ShowValue(fieldY, QString::fromStdString(ty), worldY)};
}

void ReadPoint(const QLineEdit* fieldX, const QLineEdit* fieldY, const TShownPoint& shown, double& worldX,
               double& worldY) {
  // The exact point is returned if both fields read as shown. As soon as one differs, both texts
  // go through ParsePointInput, which converts a point as a whole.
  if (ReadsAsShown(fieldX, shown.x) && ReadsAsShown(fieldY, shown.y)) {
    worldX = shown.x.exact;
    worldY = shown.y.exact;
    return;
  }
  // The fields are dereferenced without a null test, and the line dialog checks their numbers with
  // CheckNumberFields beforehand.
  ParsePointInput(fieldX->text().toStdString(), fieldY->text().toStdString(), worldX, worldY);
}

void NormaliseField(QLineEdit* field, double minimum, double maximum) {
  double v = 0.0;
  // Text that is not a number stays as typed, so that CheckNumberFields can still report it on OK.
  if (!field || !FieldNumber(field, v)) return;
  const std::string text = field->text().toStdString();
  field->setText(QString::fromStdString(NormaliseNumberText(text, minimum, maximum)));
}

bool CheckNumberFields(std::initializer_list<QLineEdit*> fields) {
  for (QLineEdit* field : fields) {
    double v = 0.0;
    // Missing and disabled fields are passed over, and an empty field is accepted because it reads
    // as 0.
    if (!field || !field->isEnabled() || FieldNumber(field, v)) continue;
    const std::string text = field->text().toStdString();
    // The exception object is built for its message text alone and is not thrown.
    platform::ShowMessage(platform::MsgType::Error, platform::NumberFormatError(text).what());
    // The first bad field gets the focus with its text selected, so that typing replaces it; later
    // fields are not looked at.
    field->setFocus();
    field->selectAll();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Shared pieces

QLineEdit* NewNumberField(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setAlignment(Qt::AlignRight);
  return field;
}

QLineEdit* NewNumberField(QWidget* parent, const char* name, int x, int y, int w) {
  QLineEdit* field = NewNumberField(parent, name);
  field->setGeometry(x, y, w, 22);
  return field;
}

QComboBox* NewInfoList(QWidget* parent, const char* name, int x, int y, int w) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setGeometry(x, y, w, 22);
  return box;
}

QLabel* NewInfoLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(x, y, w, 22);
  return label;
}

namespace {

// Colours are stored with red in the lowest byte, then green, then blue: 0x0080FF is red 255,
// green 128, blue 0. Bits above these three bytes are dropped.
QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t FromQColor(const QColor& q) {
  return q.red() | (q.green() << 8) | (q.blue() << 16);
}

// A colour swatch: a framed rectangle in its colour; a press opens the
// colour dialog preset to it.
class TColourSwatch : public QFrame {
 public:
  TColourSwatch(QWidget* parent, int32_t colour) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without this the Window colour set in SetColour would not be painted.
    setAutoFillBackground(true);
    SetColour(colour);
  }
  void SetColour(int32_t colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    setPalette(p);
  }
  int32_t Colour() const { return colour_; }
  // Runs after the user has picked a colour, not when the program calls SetColour, so a handler
  // may set the swatch without calling itself.
  std::function<void()> changed;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const QColor chosen = QColorDialog::getColor(ToQColor(colour_), window(), "Farbauswahl");
    // Cancelling the colour dialog yields an invalid colour; the swatch then stays as it is.
    if (!chosen.isValid()) return;
    SetColour(FromQColor(chosen));
    if (changed) changed();
  }

 private:
  int32_t colour_ = 0;
};

}  // namespace

QFrame* NewColourShape(QWidget* parent, const char* name, int32_t colour) {
  auto* shape = new TColourSwatch(parent, colour);
  shape->setObjectName(name);
  return shape;
}

// The swatch class is local to this file and handed out as a QFrame, so the cast finds it again.
// Null or another kind of frame gives 0.
int32_t ShapeColour(const QFrame* shape) {
  auto* swatch = dynamic_cast<const TColourSwatch*>(shape);
  return swatch ? swatch->Colour() : 0;
}

void SetShapeColour(QFrame* shape, int32_t colour) {
  if (auto* swatch = dynamic_cast<TColourSwatch*>(shape)) swatch->SetColour(colour);
}

void SetColourShapeChanged(QFrame* shape, std::function<void()> changed) {
  if (auto* swatch = dynamic_cast<TColourSwatch*>(shape)) swatch->changed = std::move(changed);
}

// Copies icons, texts and data from the main window's combo box. If that window or box is missing
// or the box is empty, numbered items for the given kind are used instead; an unknown kind leaves
// the list empty.
void CopyMainWindowList(QComboBox* target, const char* mainName, const char* standIn) {
  target->clear();
  QComboBox* source = nullptr;
  if (TToolWindow* w = ToolWindow()) source = qobject_cast<QComboBox*>(w->Control(mainName));
  if (source && source->count() > 0) {
    target->setIconSize(source->iconSize());
    for (int k = 0; k < source->count(); ++k)
      target->addItem(source->itemIcon(k), source->itemText(k), source->itemData(k));
    return;
  }
  const std::string kind = standIn;
  if (kind == "pens") {
    // The hairline is item 0, so the index of an item equals its pen number, which is what
    // ApplyInfoPen stores.
    target->addItem("Haarlinie");
    for (int k = 1; k <= 24; ++k) target->addItem(QString::number(k));
  } else if (kind == "styles") {
    // The stored style of each item, as the main window's list shows it.
    for (int k = 0; k <= 86; ++k) target->addItem(QString::number(ListItemToStyle(k)));
  } else if (kind == "guides") {
    for (int k = 1; k <= 5; ++k) target->addItem(QString::number(k));
  } else if (kind == "sublayers") {
    for (int k = 1; k <= 64; ++k) target->addItem(QString::number(k));
  } else if (kind == "markers") {
    // 32 symbols, numbered 0 to 31 like their indices, which fit below the smallest size code.
    for (int k = 0; k < 32; ++k) target->addItem(QString::number(k));
  }
}

void FillInfoLists(QComboBox* styles, QComboBox* pens, QComboBox* subLayers, bool guide) {
  if (guide)
    CopyMainWindowList(styles, "ComboBox2", "guides");
  else
    CopyMainWindowList(styles, "ComboBox13", "styles");
  CopyMainWindowList(pens, "ComboBox9", "pens");
  CopyMainWindowList(subLayers, "ComboBox8", "sublayers");
  // With a single sub-layer there is nothing to choose.
  subLayers->setEnabled(subLayers->count() > 1);
}

void SelectInfoPenAndSubLayer(QComboBox* pens, QComboBox* subLayers) {
  // Pens count from 0 and sub-layers from 1, hence the shift by one in the second call. A value
  // outside the list selects nothing, and the Apply routines then leave that attribute alone.
  pens->setCurrentIndex(gInfoPen < pens->count() ? gInfoPen : -1);
  subLayers->setCurrentIndex(
      gInfoSubLayer >= 1 && gInfoSubLayer <= subLayers->count() ? gInfoSubLayer - 1 : -1);
}

namespace {

// Runs a callback when the user leaves a field by Tab, Shift+Tab or the mouse. Focus lost for
// other reasons, such as another window becoming active or a popup opening, does not count as
// leaving the field.
class TExitFilter : public QObject {
 public:
  TExitFilter(QObject* parent, std::function<void()> exit) : QObject(parent), exit_(std::move(exit)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
          reason == Qt::MouseFocusReason)
        exit_();
    }
    // The event is passed on, so the field still does its own work on losing the focus.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> exit_;
};

}  // namespace

void OnFieldExit(QWidget* field, std::function<void()> exit) {
  if (!field) return;
  // The filter is a child of the field and is deleted along with it.
  field->installEventFilter(new TExitFilter(field, std::move(exit)));
}

// The buttons are placed from the right edge, so the dialog must have its final width by now: at
// 420 they start at 150, 240 and 330. Cancel and help are connected here, while OK is left to the
// dialog, which finds it as BitBtn1.
void AddDialogButtons(QDialog* dialog, int y, int helpTopic) {
  auto* ok = new QPushButton("&OK", dialog);
  ok->setObjectName("BitBtn1");
  ok->setDefault(true);
  ok->setGeometry(dialog->width() - 270, y, 80, 26);
  auto* cancel = new QPushButton("A&bbrechen", dialog);
  cancel->setObjectName("BitBtn2");
  cancel->setGeometry(dialog->width() - 180, y, 80, 26);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* help = new QPushButton("&Hilfe", dialog);
  help->setObjectName("BitBtn3");
  help->setGeometry(dialog->width() - 90, y, 80, 26);
  dialog->setProperty("helpTopic", helpTopic);
  QObject::connect(help, &QPushButton::clicked, dialog, [dialog] {
    // The topic is read at the time of the click, so a dialog may change the property after the
    // button was made.
    if (gShowInfoHelp) gShowInfoHelp(dialog->property("helpTopic").toInt());
  });
}

// ---------------------------------------------------------------------------
// The OK protocol

namespace {

// There is one such slot, so a second BeginInformationEdit before the matching EndInformationEdit
// would overwrite the saved values.
struct SavedAttributes {
  uint8_t pen = 0;
  int16_t style = 0;
  int32_t colour = 0;
  uint8_t subLayer = 0;
} gSavedAttributes;

}  // namespace

void ReadInfoAttributes(int32_t object) {
  GetObjectColour(object, gObjColour);
  gInfoPen = GetPen(object);
  gInfoLineStyle = GetLineStyle(object);
  gInfoSubLayer = GetSubLayer(object);
  gUndoCopyMade = 1;
}

int32_t BeginInformationEdit(int32_t object, bool eraseFirst) {
  // The Apply routines pass their values through these globals, so the user's current settings are
  // put aside first.
  gSavedAttributes = {gCurrentPen, gCurrentLineStyle, gCurrentColour, gCurrentSubLayer};
  (void)eraseFirst;  // the redraw after the dialog paints the changed object anew
  SelectionChanged();
  SetSelected(object, 1);
  gSelectionPresent = 1;
  gCurrentObject = object;
  // The object must already be selected and still unchanged here, because the copy is what undo
  // brings back.
  CopySelectionForUndo();
  return gCurrentObject;
}

// Must follow each BeginInformationEdit; otherwise the attributes of the edited object would stay
// behind as the current drawing settings.
void EndInformationEdit(int32_t object) {
  // Deselected before it is drawn again, after a check that the number is still within the store.
  if (object > 0 && object <= gObjectTotal) SetSelected(object, 0);
  if (object > 0) Host().objektzeichnen(object, 1);
  gCurrentPen = gSavedAttributes.pen;
  gCurrentLineStyle = gSavedAttributes.style;
  gCurrentColour = gSavedAttributes.colour;
  gCurrentSubLayer = gSavedAttributes.subLayer;
  gPartialRedraw = 0;
}

void ApplyInfoPen(const QComboBox* pens) {
  // Without a chosen item the object keeps its pen.
  if (!pens || pens->currentIndex() < 0) return;
  gCurrentPen = static_cast<uint8_t>(pens->currentIndex());
  ApplyPenToSelection();
}

void ApplyInfoColour(int32_t colour) {
  gCurrentColour = colour;
  ApplyColourToSelection();
}

void ApplyInfoSubLayer(const QComboBox* subLayers) {
  if (!subLayers || subLayers->currentIndex() < 0) return;
  // Items count from 0, sub-layers from 1.
  gCurrentSubLayer = static_cast<uint8_t>(subLayers->currentIndex() + 1);
  ApplySubLayerToSelection();
}

void ApplyInfoLineStyle(int16_t style) {
  // In mode 120 the style is written as given, construction styles included;
  // the caller's mode comes back afterwards.
  const auto savedMode = gDrawingMode;
  gDrawingMode = kModeDoubleClick;
  // ApplyLineStyleToSelection takes no argument, so the style has to be in the global before the
  // call.
  gCurrentLineStyle = style;
  ApplyLineStyleToSelection();
  gDrawingMode = savedMode;
}

// ---------------------------------------------------------------------------
// Running the dialogs

namespace {

// A QPointer turns null when the dialog is destroyed, so CurrentInformationDialog cannot return a
// dangling pointer.
QPointer<QDialog> gInformationDialog;
// The last form made here rather than by the main window, freed by the next.
QPointer<QDialog> gOwnDialog;

}  // namespace

// The dialogs are created without a parent, so the caller has to free them. An unknown name gives
// null.
QDialog* NewInformationDialog(const std::string& name) {
  if (name == "linieninformation") return new TLinieninformation;
  if (name == "bogeninfo") return new TBogeninformation;
  if (name == "polygoninfo") return new TPolygoninformation;
  if (name == "bezierinfo") return new TBezierinformation;
  if (name == "gruppeninfo") return new TGruppeninformation;
  if (name == "bitmapinfo") return new TBitmapinformation;
  if (name == "stifte") return new TStifte;
  if (name == "texteigenschaften") return new TTextEigenschaften;
  if (name == "gruppendialog") return new TGruppendialog;
  if (name == "gruppenauswahl") return new Tgruppenauswahl;
  if (name == "vermassung") return new TVermassung;
  return nullptr;
}

QDialog* CreateInformationDialogByName(const std::string& name) {
  // The previous dialog is hidden at once but deleted later from the event loop, so code of it
  // that is still running can finish.
  if (gOwnDialog) {
    gOwnDialog->hide();
    gOwnDialog->deleteLater();
  }
  // The hook goes first. A dialog it supplies is not recorded in gOwnDialog and is therefore not
  // freed here; one made below is.
  QDialog* dialog = gCreateInformationDialog ? gCreateInformationDialog(name) : nullptr;
  if (!dialog) {
    dialog = NewInformationDialog(name);
    gOwnDialog = dialog;
  }
  return dialog;
}

int RunInformationDialog(QDialog* dialog, bool eraseFrame) {
  // Recorded before exec, which does not return until the dialog closes, so
  // CurrentInformationDialog already works in the meantime.
  gInformationDialog = dialog;
  if (TToolWindow* w = ToolWindow()) w->cursorclip(false);
  if (eraseFrame && gSelectionPresent == 1) Host().rahmenloeschen();
  Host().Figurzeichnen();
  dialog->setModal(true);
  return dialog->exec();
}

// Belongs after the dialog has closed: an OK handler still reads gInfoGuideVariant, which is reset
// here so that the next dialog starts as the ordinary variant.
void FinishInformationDialog() {
  SelectionChanged();
  gSelectionPresent = 0;
  Host().Figurzeichnen();
  gUndoCopyMade = 0;
  gInfoGuideVariant = 0;
}

QDialog* CurrentInformationDialog() { return gInformationDialog.data(); }

// ---------------------------------------------------------------------------
// Dispatch

namespace {

// Covers both ranges of GuideStyleToListItem, segments from 50 and endless lines from 60.
bool IsGuideStyle(int16_t style) { return style >= 50 && style <= 69; }

// The show routines of the line-like and arc kinds choose the construction
// variant by the stored style.
void ShowLineKind() {
  if (IsGuideStyle(GetLineStyle(gCurrentObject)))
    ShowGuideLineInformation();
  else
    ShowLineInformation();
}

void Dispatch(bool doubleClick) {
  const int32_t object = gCurrentObject;
  // Nothing happens without a current object or with a number beyond the store.
  if (object <= 0 || object > gObjectCount) return;
  // The style is read in stored numbering, before a dialog opens.
  gUndoCopyMade = 0;
  switch (GetObjectKind(object)) {
    case kKindLine:
      ShowLineKind();
      break;
    case kKindWallLine:
      // A wall line opens its dialog on a double click; the plain information command passes it
      // over.
      if (doubleClick) ShowLineKind();
      break;
    case kKindArc:
      if (IsGuideStyle(GetLineStyle(object)))
        ShowGuideArcInformation();
      else
        ShowArcInformation();
      break;
    // Polygons and splines share one dialog.
    case kKindPolygon:
    case kKindSpline:
      ShowPolygonInformation();
      break;
    case kKindBezier:
      ShowBezierInformation();
      break;
    case kKindGradient:
      ShowGradientInformation();
      break;
    case kKindDimension:
      ShowDimensionInformation();
      break;
    case kKindGroupBegin:
      ShowGroupInformation();
      break;
    case kKindFlowText:
      // The editor opens on the object asked about, never on a text it
      // edited earlier.
      gEditedFlowText = object;
      EditTextObject();
      break;
    case kKindRaster:
    case kKindFill:
      ShowBitmapInformation();
      break;
    case kKindMetafile:
      ShowMetafileInformation();
      break;
    default:
      break;  // single-line texts have no dialog
  }
}

}  // namespace

void ShowObjectInformation() { Dispatch(false); }

void ShowObjectInformationFromDoubleClick() { Dispatch(true); }

// ---------------------------------------------------------------------------
// Dimensions and flow texts

std::string DimensionInformationCaption(int subKind) {
  switch (subKind) {
    case 1:
    case 2:
      return LoadStringById(30100);
    case 10:
    case 14:
      return LoadStringById(30108);
    case 11:
      return LoadStringById(30109);
    case 12:
    case 13:
      return "Kotenbemaßung";
    default:
      // The seven kinds from 3 to 9 have consecutive strings: 3 gives 30101, 5 gives 30103 and 9
      // gives 30107. Other unlisted numbers get the same caption as kinds 1 and 2.
      if (subKind >= 3 && subKind <= 9) return LoadStringById(30101 + subKind - 3);
      return LoadStringById(30100);
  }
}

// Dispatch stores the object in gEditedFlowText before calling this.
void EditTextObject() {
  SelectionChanged();
  Host().rahmenloeschen();
  if (gEditedFlowText > 0 && gEditedFlowText <= gObjectCount) {
    SetSelected(gEditedFlowText, 1);
    SetSelected(gEditedFlowText, 0);
  }
  if (TToolWindow* w = ToolWindow()) w->cursorclip(false);
  // The mode is set before the editor starts, and also when no text is given; in that case no
  // editor opens.
  gDrawingMode = kModeTextTyping;
  if (gEditedFlowText > 0 && gEditFlowText) gEditFlowText();
}
