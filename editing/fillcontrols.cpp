// The fill controls of the closed-shape information dialogs.
#include "editing/fillcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

#include "editing/objectinfo.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "platform/numbers.h"
#include "render/schraffur_dlg.h"
#include "render/texturendialog.h"
#include "state/drawing.h"
#include "state/drawingmodes.h"
#include "state/view.h"
#include "tools/toolwindow.h"

namespace {

// Shows and edits how a closed shape is filled and outlined, for a dialog that hosts these
// controls. Load reads the shape into the widgets and remembers what it showed; ComboBox1Change
// then shows the rows that suit the chosen mode. On OK, WriteFill and WriteOutline store the
// result, and values the user left alone go back exactly as loaded. The texture choice and the
// line style travel through shared gInfo variables, so gInfoLineStyle must be set before Load. Its
// sign carries the fill: negative means filled, and the absolute value is the line style.
QLabel* NewLabel(QWidget* parent, const char* name, const char* text, int x, int y, int w = 110) {
  return NewInfoLabel(parent, name, QString::fromUtf8(text), x, y, w);
}

QSpinBox* NewSpin(QWidget* parent, const char* name, int min, int max, int step, int x, int y) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(min, max);
  spin->setSingleStep(step);
  spin->setGeometry(x, y, 70, 22);
  return spin;
}

}  // namespace

// The widgets belong to the dialog passed as parent, as does this object, so they are all deleted
// together. The label names come from the caller because they differ between dialogs.
TFillControls::TFillControls(QWidget* parent, int top, const LabelNames& names) : QObject(parent) {
  ModeLabel = NewLabel(parent, names.mode, "Modus:", 10, top);
  ComboBox1 = new QComboBox(parent);
  ComboBox1->setObjectName("ComboBox1");
  // The order must match the kFill constants, because Mode returns the list index and Load selects
  // the entry by the mode's value.
  for (const char* item : {"ungefüllt", "einfarbig gefüllt", "mit Schraffur", "mit Textur", "transparent"})
    ComboBox1->addItem(QString::fromUtf8(item));
  ComboBox1->setGeometry(120, top, 150, 22);
  Shape1 = NewColourShape(parent, "Shape1", 0);
  Shape1->setGeometry(280, top, 40, 22);
  Shape1->setToolTip("Zeichenfarbe");
  RandInfo = new QCheckBox("Mit Rand ", parent);
  RandInfo->setObjectName("RandInfo");
  RandInfo->setGeometry(10, top + 30, 100, 22);
  Shape2 = NewColourShape(parent, "Shape2", 0);
  Shape2->setGeometry(120, top + 30, 40, 22);
  Shape2->setToolTip("Randfarbe");
  auswahlbutton = new QPushButton("Schraffur...", parent);
  auswahlbutton->setObjectName("auswahlbutton");
  auswahlbutton->setGeometry(170, top + 30, 100, 24);
  // The rows for transparency, hatch rotation and texture rotation share one place;
  // ComboBox1Change shows at most one of them.
  TransparencyLabel = NewLabel(parent, names.transparency, "Transparenz:", 10, top + 60);
  SpinEdit1 = NewSpin(parent, "SpinEdit1", 0, 100, 1, 120, top + 60);
  PercentLabel = NewLabel(parent, names.percent, "%", 195, top + 60, 20);
  HatchLabel = NewLabel(parent, names.hatchRotation, "Schraffurdrehung:", 10, top + 60);
  SpinEdit2 = NewSpin(parent, "SpinEdit2", 0, 359, 1, 120, top + 60);
  DegreeLabel = NewLabel(parent, names.degree, "°", 195, top + 60, 20);
  TextureLabel = NewLabel(parent, names.textureRotation, "Textturdrehung:", 10, top + 60);
  Spinedit3 = NewSpin(parent, "Spinedit3", -270, 270, 90, 120, top + 60);
  PenLabel = NewLabel(parent, names.pen, "Stift:", 10, top + 90);
  StiftBox = NewInfoList(parent, "StiftBox", 120, top + 90, 150);
  StyleLabel = NewLabel(parent, names.style, "Linienstil:", 10, top + 120);
  LinienStilBox = NewInfoList(parent, "LinienStilBox", 120, top + 120, 150);

  // Connected last: adding the first list entry already changes the index, and the handler uses
  // widgets that would not exist yet.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int) { ComboBox1Change(); });
  connect(RandInfo, &QCheckBox::clicked, this, [this](bool) { RandInfoClick(); });
  connect(auswahlbutton, &QPushButton::clicked, this, [this] { auswahlbuttonClick(); });
  connect(Spinedit3, &QSpinBox::valueChanged, this, [this](int) { Spinedit3Change(); });
  connect(Spinedit3, &QSpinBox::editingFinished, this, [this] { Spinedit3Exit(); });
}

// No selection is index -1 and counts as the first entry.
int TFillControls::Mode() const { return std::max(0, ComboBox1->currentIndex()); }

void TFillControls::Load(int32_t i) {
  int32_t colour = 0;
  GetObjectColour(i, colour);
  SetShapeColour(Shape1, colour);
  SetShapeColour(Shape2, GetFillColour(i));
  const int16_t style = gInfoLineStyle;
  GetTexture(i, gInfoTexture, gInfoTextureSize, gObjTextureRotation);
  // The values as stored, before the default size below is filled in. WriteFill gives them back to
  // a shape that stays transparent.
  loadedTexture_ = gInfoTexture;
  loadedTextureSize_ = gInfoTextureSize;
  loadedTextureRotation_ = gObjTextureRotation;
  if (gInfoTextureSize == 0) gInfoTextureSize = 100;
  GetHatchName(i, hatchName_);
  GetHatchAngle(i, gInfoHatchAngle);
  hatchChosen_ = false;
  // The hatch dialog starts from the shape's own pattern.
  if (TQZSchraffur* pattern = GetCurrentHatchPattern(); pattern && !hatchName_.empty())
    pattern->LoadFromTsc(hatchName_);
  const uint8_t alpha = GetTransparency(i);
  alpha_ = alpha;
  int mode = kFillNone;
  // A shape can hold several fill values at once, so the order decides: texture before hatch
  // before plain colour, and a transparency other than 0 overrides them all.
  if (style < 0) {
    if (gInfoTexture != 0) {
      mode = kFillTexture;
      Spinedit3->setValue(gObjTextureRotation);
    } else if (!hatchName_.empty()) {
      mode = kFillHatch;
      SpinEdit2->setValue(static_cast<int>(platform::Round(gInfoHatchAngle)));
    } else {
      mode = kFillSolid;
    }
    if (alpha != 0) {
      mode = kFillTransparent;
      SpinEdit1->setValue(TransparencyToPercent(alpha));
    }
  }
  loadedMode_ = mode;
  // Read back from the boxes after they are set, since whole numbers may differ from the stored
  // values: an angle of 45.3 shows as 45. WriteFill compares with these to tell whether the user
  // changed them.
  shownHatchAngle_ = SpinEdit2->value();
  shownPercent_ = SpinEdit1->value();
  // Setting Spinedit3 above may have run its handler, which rounds to quarter turns. This puts the
  // shape's own rotation back: 30 would otherwise have become 0.
  gInfoTextureRotation = gObjTextureRotation;
  // The main window's transparency field shows the shape's transparency.
  if (TToolWindow* w = ToolWindow())
    if (auto* t = qobject_cast<QSpinBox*>(w->Control("SpinEdit3"))) t->setValue(TransparencyToPercent(alpha));
  // ComboBox1Change swaps the two colours only while this box is checked. It must be off here, or
  // loading could exchange the colours just read.
  RandInfo->setChecked(false);
  {
    // The signal would not come at all if the index stayed the same, so it is blocked and the
    // handler is called once by hand.
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->setCurrentIndex(mode);
  }
  ComboBox1Change();
  const bool filled = style < 0;
  RandInfo->setChecked(filled && GetOutlineFlag(i) != 0);
  if (filled) {
    // ComboBox1Change ran with the box still off and hid these rows, so they are set again from
    // the real outline flag.
    Shape2->setVisible(RandInfo->isChecked());
    ShowPenAndStyleRows(RandInfo->isChecked());
  } else {
    Shape2->setVisible(false);
    ShowPenAndStyleRows(true);
  }
  const int item = StyleToListItem(style);
  if (item >= 0 && item < LinienStilBox->count()) LinienStilBox->setCurrentIndex(item);
  RandInfo->setEnabled(true);
  auswahlbutton->setEnabled(true);
}

void TFillControls::ShowPenAndStyleRows(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(PenLabel), static_cast<QWidget*>(StiftBox),
                     static_cast<QWidget*>(StyleLabel), static_cast<QWidget*>(LinienStilBox)})
    w->setVisible(on);
}

// Shape1 is the line colour of an unfilled shape but the fill colour of a filled one, whose
// outline colour is in Shape2. The exchange lets the line keep its colour when the mode changes
// between the two.
void TFillControls::SwapColours() {
  const int32_t a = ShapeColour(Shape1), b = ShapeColour(Shape2);
  SetShapeColour(Shape1, b);
  SetShapeColour(Shape2, a);
}

void TFillControls::ComboBox1Change() {
  const int mode = Mode();
  auto showRow = [](std::initializer_list<QWidget*> row, bool on) {
    for (QWidget* w : row) w->setVisible(on);
  };
  if (mode == kFillNone) {
    // RandInfo still shows the previous mode: not hidden means the shape was filled. So the test
    // must come before the box is hidden below. isHidden is used because isVisible is also false
    // while the dialog itself is not yet shown.
    if (!RandInfo->isHidden() && RandInfo->isChecked()) SwapColours();
    Shape1->setVisible(true);
    Shape1->setToolTip("Zeichenfarbe");
    for (QWidget* w : {static_cast<QWidget*>(auswahlbutton), static_cast<QWidget*>(RandInfo),
                       static_cast<QWidget*>(Shape2)})
      w->setVisible(false);
    showRow({TransparencyLabel, SpinEdit1, PercentLabel, HatchLabel, SpinEdit2, DegreeLabel,
             TextureLabel, Spinedit3},
            false);
    ShowPenAndStyleRows(true);
    // An unfilled shape consists of its line alone, so some line style has to be selected.
    if (LinienStilBox->currentIndex() < 0 && LinienStilBox->count() > 0)
      LinienStilBox->setCurrentIndex(0);
  } else {
    // Swaps only when coming from the unfilled mode; a change from solid to hatch leaves the
    // colours alone. With fill red and outline blue, going to unfilled and back gives red and blue
    // again.
    if (RandInfo->isHidden() && RandInfo->isChecked()) SwapColours();
    RandInfo->setVisible(true);
    Shape2->setVisible(RandInfo->isChecked());
    ShowPenAndStyleRows(RandInfo->isChecked());
    Shape1->setVisible(mode != kFillTexture);
    Shape1->setToolTip(mode == kFillHatch ? "Schraffurfarbe" : QString::fromUtf8("Füllfarbe"));
    auswahlbutton->setVisible(mode == kFillHatch || mode == kFillTexture);
    auswahlbutton->setText(mode == kFillHatch ? "Schraffur..." : "Textur...");
    showRow({TransparencyLabel, SpinEdit1, PercentLabel}, mode == kFillTransparent);
    showRow({HatchLabel, SpinEdit2, DegreeLabel}, mode == kFillHatch);
    showRow({TextureLabel, Spinedit3}, mode == kFillTexture);
    // Texture number 0 stands for no texture, so the first one at size 100 is preset.
    if (mode == kFillTexture && gInfoTexture == 0) {
      gInfoTexture = 1;
      gInfoTextureSize = 100;
    }
  }
  // A texture fill cannot be confirmed while the drawing has no textures.
  if (OkButton) OkButton->setEnabled(!(mode == kFillTexture && gTextureCount == 0));
  if (modeChanged) modeChanged();
}

void TFillControls::RandInfoClick() {
  const bool on = RandInfo->isChecked();
  Shape2->setVisible(on);
  ShowPenAndStyleRows(on);
}

void TFillControls::auswahlbuttonClick() {
  if (Mode() == kFillHatch) {
    // The hatch dialog starts from the shape's own hatch; the pattern it
    // leaves current is the one OK gives the shape.
    if (TQZSchraffur* pattern = GetCurrentHatchPattern(); pattern && !hatchName_.empty())
      pattern->LoadFromTsc(hatchName_);
    if (RunHatchDialog()) hatchChosen_ = true;
    return;
  }
  if (Mode() != kFillTexture) return;
  // The texture dialog works on this shape alone: it starts from the shape's
  // texture (the drawing's first one for a shape without) and hands its
  // choice back, which OK writes.
  if (gInfoTexture == 0) {
    gInfoTexture = 1;
    gInfoTextureSize = 100;
  }
  // The dialog works on copies, so the shared values change only when it returns true.
  uint16_t number = static_cast<uint16_t>(gInfoTexture);
  uint8_t size = gInfoTextureSize;
  if (RunTextureDialogForObject(number, size)) {
    gInfoTexture = static_cast<int16_t>(number);
    gInfoTextureSize = size;
  }
  if (OkButton) OkButton->setEnabled(gTextureCount != 0);
}

// Rounds to quarter turns: 100 gives 90 and 200 gives 180. The box keeps what was typed until
// Spinedit3Exit shows the rounded value, so typing is not disturbed.
void TFillControls::Spinedit3Change() {
  gInfoTextureRotation = static_cast<int16_t>(platform::Round(Spinedit3->value() / 90.0) * 90);
}

void TFillControls::Spinedit3Exit() { Spinedit3->setValue(gInfoTextureRotation); }

// With nothing selected the style's absolute value is kept, and the mode alone sets the sign: -4
// stays -4 for a filled shape and becomes 4 for an unfilled one.
int16_t TFillControls::ChosenStyle() const {
  const int item = LinienStilBox->currentIndex();
  const int16_t style = item >= 0 ? ListItemToStyle(item)
                                  : static_cast<int16_t>(std::abs(gInfoLineStyle));
  return Mode() == kFillNone ? style : static_cast<int16_t>(-style);
}

void TFillControls::WriteFill(int32_t i) const {
  const int mode = Mode();
  ApplyInfoLineStyle(ChosenStyle());
  // Cleared for every mode first; the hatch and transparent cases put a name back. Otherwise a
  // former hatch would survive a change to plain colour.
  SetHatchName(i, "");
  switch (mode) {
    case kFillHatch: {
      // A hatched shape keeps its own pattern unless the user chose one in
      // the hatch dialog; a shape that gets its first hatch here takes the
      // dialog's current pattern.
      std::string pattern = hatchName_;
      if (hatchChosen_ || pattern.empty()) {
        std::string current;
        if (Host().CurrentHatchPatternName(current) && !current.empty()) pattern = current;
      }
      SetHatchName(i, pattern);
      // An untouched box keeps the exact angle: 45.3 shown as 45 is written as 45.3, while a typed
      // 50 is written as 50.
      const bool angleKept = !hatchName_.empty() && SpinEdit2->value() == shownHatchAngle_;
      SetHatchAngle(i, angleKept ? gInfoHatchAngle : static_cast<float>(SpinEdit2->value()));
      // Load prefers a texture to a hatch, so a texture left in place would hide the hatch next
      // time.
      SetTexture(i, 0, 0, 0);
      break;
    }
    case kFillTexture:
      SetTexture(i, gInfoTexture, gInfoTextureSize, gInfoTextureRotation);
      break;
    case kFillTransparent:
      // A shape that was and stays transparent keeps the hatch and texture it also holds. The
      // loaded copies are used because a visit to the texture mode may have changed the gInfo
      // values.
      if (loadedMode_ == kFillTransparent) {
        SetHatchName(i, hatchName_);
        SetHatchAngle(i, gInfoHatchAngle);
        SetTexture(i, loadedTexture_, loadedTextureSize_, loadedTextureRotation_);
      } else {
        SetTexture(i, 0, 0, 0);
      }
      break;
    default:
      SetTexture(i, 0, 0, 0);
      break;
  }
  // An unchanged percent keeps the shape's own alpha, which the whole
  // percent shown may round (255 shows as 0 %).
  uint8_t alpha = 0;
  // The test for 0 matters for a shape that was not transparent before: its percent may be
  // unchanged, but keeping alpha 0 would leave it opaque.
  if (mode == kFillTransparent)
    alpha = alpha_ != 0 && SpinEdit1->value() == shownPercent_ ? alpha_ : PercentToTransparency(SpinEdit1->value());
  // Also runs in the other modes, where the 0 removes an earlier transparency.
  SetTransparency(i, alpha);
}

// The outline colour is stored through SetFillColour, matching Load, which reads Shape2 with
// GetFillColour. The colour in Shape1 is written neither here nor in WriteFill.
void TFillControls::WriteOutline(int32_t i) const {
  SetOutlineFlag(i, RandInfo->isChecked() ? 1 : 0);
  SetFillColour(i, ShapeColour(Shape2));
}
