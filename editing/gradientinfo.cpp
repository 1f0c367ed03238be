// The gradient information dialog and its show routine.
#include "editing/gradientinfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "editing/objectinfo.h"
#include "kernel/editing.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "render/hls.h"
#include "render/renderer.h"
#include "state/attributes.h"
#include "state/editing.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/toolwindow.h"

namespace {

// The preview of the colour run, from the tools' gradient settings that the
// dialog holds while it is open, with the colour steps the drawn gradient
// takes, so that it shows what OK gives the area.
class TGradientPreview : public QWidget {
 public:
  explicit TGradientPreview(QWidget* parent) : QWidget(parent) {}

 protected:
  // Takes its whole state from the tools' globals, so a handler that changes a colour or the
  // colour run only has to store the value and call update().
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    PaintGradientStrip(p, gCurrentColour, gFillColour, gGradientHls == 1, gGradientCounterClockwise == 1,
                       width(), height());
  }
};

}  // namespace

// Builds the form and wires its fields to the tools' gradient globals for the preview. OK takes
// its values from the widgets, so the globals can be put back once the dialog has closed.
TVerlaufinformation::TVerlaufinformation() {
  setObjectName("Verlaufinformation");
  setWindowTitle("Verlaufinformation");
  resize(380, 330);
  auto* props = new QGroupBox(" Eigenschaften ", this);
  props->setGeometry(10, 10, 360, 270);
  auto label = [props](const char* text, int x, int y, int w = 100) {
    auto* l = new QLabel(QString::fromUtf8(text), props);
    l->setGeometry(x, y, w, 22);
    return l;
  };
  label("Unterebene:", 10, 22);
  EbenenBox = new QComboBox(props);
  EbenenBox->setObjectName("EbenenBox");
  EbenenBox->setGeometry(120, 22, 150, 22);
  label("Startfarbe:", 10, 52);
  Shape1 = NewColourShape(props, "Shape1", 0);
  Shape1->setGeometry(120, 52, 40, 22);
  label("Endfarbe:", 180, 52, 70);
  Shape2 = NewColourShape(props, "Shape2", 0);
  Shape2->setGeometry(260, 52, 40, 22);
  vRGB = new QRadioButton("RGB", props);
  vRGB->setObjectName("vRGB");
  vRGB->setGeometry(10, 82, 80, 22);
  // vRGB and vHLS share one parent and so exclude each other: checking one unchecks the other
  // without any code here.
  vHLS = new QRadioButton("HLS", props);
  vHLS->setObjectName("vHLS");
  vHLS->setGeometry(100, 82, 80, 22);
  CheckBox9 = new QCheckBox("Farbkreis im Gegenuhrzeigersinn", props);
  CheckBox9->setObjectName("CheckBox9");
  CheckBox9->setGeometry(10, 108, 300, 22);
  label("Transparenz:", 10, 136);
  SpinEdit2 = new QSpinBox(props);
  SpinEdit2->setObjectName("SpinEdit2");
  SpinEdit2->setRange(0, 100);
  SpinEdit2->setGeometry(120, 136, 70, 22);
  label("%", 195, 136, 20);
  SpinEdit1 = new QSpinBox(props);
  SpinEdit1->setObjectName("SpinEdit1");
  // Spans the whole byte, so no gradient type is clamped on its way through the hidden field from
  // ShowGradientInformation to OK.
  SpinEdit1->setRange(0, 255);
  SpinEdit1->setVisible(false);
  Verlaufspanel = new QFrame(props);
  Verlaufspanel->setObjectName("Verlaufspanel");
  Verlaufspanel->setGeometry(10, 166, 340, 90);
  Verlaufspanel->setToolTip("Verlaufsvorschau");
  verlaufpaintbox = new TGradientPreview(Verlaufspanel);
  verlaufpaintbox->setObjectName("verlaufpaintbox");
  verlaufpaintbox->setGeometry(2, 2, 336, 86);
  // Must come before the findChild below, which looks up the OK button "BitBtn1" made here.
  AddDialogButtons(this, 290, 533);

  SetColourShapeChanged(Shape1, [this] {
    gCurrentColour = ShapeColour(Shape1);
    verlaufpaintbox->update();
  });
  SetColourShapeChanged(Shape2, [this] {
    gFillColour = ShapeColour(Shape2);
    verlaufpaintbox->update();
  });
  // clicked is sent for the user's choice only, not for setChecked. ShowGradientInformation
  // therefore sets the visibility of CheckBox9 itself when it picks the first mode.
  connect(vRGB, &QRadioButton::clicked, this, [this] { vRGBClick(); });
  connect(vHLS, &QRadioButton::clicked, this, [this] { vHLSClick(); });
  // toggled, unlike clicked, also answers setChecked, so filling the dialog runs this too; it then
  // stores the value the global already has.
  connect(CheckBox9, &QCheckBox::toggled, this, [this](bool on) {
    gGradientCounterClockwise = on ? 1 : 0;
    verlaufpaintbox->update();
  });
  connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TVerlaufinformation::FormShow() {
  verlaufpaintbox->update();
  // Sub-layers count from 1 and rows from 0: sub-layer 3 selects row 2. A number outside the list,
  // such as 5 with four rows, gives -1, and OK then leaves the sub-layer as it is.
  EbenenBox->setCurrentIndex(gInfoSubLayer >= 1 && gInfoSubLayer <= EbenenBox->count() ? gInfoSubLayer - 1 : -1);
  if (auto* ok = findChild<QPushButton*>("BitBtn1")) ok->setFocus();
}

void TVerlaufinformation::vRGBClick() {
  CheckBox9->setVisible(false);
  gGradientHls = 0;
  verlaufpaintbox->update();
}

void TVerlaufinformation::vHLSClick() {
  CheckBox9->setVisible(true);
  gGradientHls = 1;
  verlaufpaintbox->update();
}

// Makes the gradient the selected object, takes the undo copy and only then writes colours, type,
// transparency and sub-layer. The undo copy has to precede the first write, or undo would bring
// back changed values.
void TVerlaufinformation::BitBtn1Click() {
  SelectionChanged();
  SetSelected(InfoObject, 1);
  gSelectionPresent = 1;
  gCurrentObject = InfoObject;
  CopySelectionForUndo();
  // Read back because the undo copy works through gCurrentObject; the calls below must use the
  // index it leaves there.
  InfoObject = gCurrentObject;
  SetGradientColoursOfSelection(ShapeColour(Shape1), ShapeColour(Shape2));
  const uint8_t hls = vHLS->isChecked() ? 1 : 0;
  // The direction counts for HLS only: a box still checked from an earlier HLS choice is stored as
  // 0 with RGB.
  const uint8_t ccw = hls == 1 && CheckBox9->isChecked() ? 1 : 0;
  SetGradientType(InfoObject, static_cast<uint8_t>(SpinEdit1->value()), hls, ccw);
  const int percent = SpinEdit2->value();
  // The byte has 256 values and the field 101, so several bytes share one percent and converting
  // back could change the byte. Only the final number is compared: a percent moved away and
  // returned also keeps the byte.
  SetTransparency(InfoObject, percent == ShownPercent ? ShownAlpha : PercentToTransparency(percent));
  // ApplySubLayerToSelection has no argument and gets the sub-layer through gCurrentSubLayer, so
  // the tools' own value is lent out and put back. Row 2 becomes sub-layer 3, the reverse of
  // FormShow.
  const uint8_t savedSubLayer = gCurrentSubLayer;
  if (EbenenBox->currentIndex() >= 0) {
    gCurrentSubLayer = static_cast<uint8_t>(EbenenBox->currentIndex() + 1);
    ApplySubLayerToSelection();
  }
  gCurrentSubLayer = savedSubLayer;
  gPartialRedraw = 0;
  SelectionChanged();
  accept();
}

// Does nothing unless the current object is a gradient. Otherwise it fills the dialog from the
// object, runs it and restores the four gradient globals, whether OK or Cancel closed it.
void ShowGradientInformation() {
  const int32_t object = gCurrentObject;
  if (object <= 0 || GetObjectKind(object) != kKindGradient) return;
  // Saved before anything is read from the object, since the getters below write straight into
  // these globals and the dialog's handlers go on changing them.
  const int32_t savedColour = gCurrentColour, savedFill = gFillColour;
  const uint8_t savedHls = gGradientHls, savedCcw = gGradientCounterClockwise;
  auto* dialog = new TVerlaufinformation;
  gUndoCopyMade = 1;
  gInfoSubLayer = GetSubLayer(object);
  CopyMainWindowList(dialog->EbenenBox, "ComboBox8", "sublayers");
  dialog->EbenenBox->setEnabled(dialog->EbenenBox->count() > 1);
  GetGradientColours(object, gCurrentColour, gFillColour);
  SetShapeColour(dialog->Shape1, gCurrentColour);
  SetShapeColour(dialog->Shape2, gFillColour);
  uint8_t type = 1;
  GetGradientType(object, type, gGradientHls, gGradientCounterClockwise);
  dialog->SpinEdit1->setValue(type);
  dialog->ShownAlpha = GetTransparency(object);
  const int percent = TransparencyToPercent(dialog->ShownAlpha);
  dialog->ShownPercent = percent;
  dialog->SpinEdit2->setValue(percent);
  if (TToolWindow* w = ToolWindow())
    if (auto* t = qobject_cast<QSpinBox*>(w->Control("SpinEdit3"))) t->setValue(percent);
  if (gGradientHls == 1) {
    dialog->vHLS->setChecked(true);
    dialog->CheckBox9->setChecked(gGradientCounterClockwise == 1);
    dialog->CheckBox9->setVisible(true);
  } else {
    dialog->vRGB->setChecked(true);
    dialog->CheckBox9->setVisible(false);
  }
  dialog->InfoObject = object;
  // Called by hand once the sub-layer list, gInfoSubLayer and the colours are set: it picks the
  // row by the length of the list and repaints the preview.
  dialog->FormShow();
  RunInformationDialog(dialog);
  FinishInformationDialog();
  dialog->deleteLater();
  gCurrentColour = savedColour;
  gFillColour = savedFill;
  gGradientHls = savedHls;
  gGradientCounterClockwise = savedCcw;
}
