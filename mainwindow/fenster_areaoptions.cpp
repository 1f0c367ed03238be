// The option bars of the line, area and gradient tools: the corner-count
// fields of the regular shapes, "Erzeugen als" of the line bar, the border
// check box and the transparency slider beside the fill box, and the colour
// space, direction and transparency of new gradients. The controls write the option values the tools read when
// they make a shape.
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/optionpanels.h"
#include "settings/spinfield.h"
#include "state/display.h"
#include "state/tools.h"
#include "tools/areatool.h"
#include "tools/gradienttool.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "render/hls.h"
#include "state/attributes.h"

#include <QAction>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

// A slider of the option bars: 0..20 between the labels "0%" and "100%".
QSlider* AddPercentSlider(QWidget* parent, QHBoxLayout* layout, const char* name, int value) {
  layout->addWidget(new QLabel("0%", parent));
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  // Twenty-one positions over 0 to 100 percent make one step 5 percent, which is why the tool tips
  // multiply the position by 5: position 7 reads 35%. A new range needs a new factor there.
  slider->setRange(0, 20);
  slider->setValue(value);
  slider->setFixedWidth(90);
  layout->addWidget(slider);
  layout->addWidget(new QLabel("100%", parent));
  return slider;
}

// A corner-count field "Ecken:" (3..99, default 6) on its own small panel.
TFSpinEdit* AddCornerField(QWidget* parent, QHBoxLayout* bar, const char* panelName,
                           const char* fieldName, QWidget*& panel) {
  // The panel goes back through the reference parameter, so the caller can enter both the panel
  // and its field in controls_; label and field then show and hide together.
  panel = new QWidget(parent);
  panel->setObjectName(panelName);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel("Ecken:", panel));
  auto* field = new TFSpinEdit(panel);
  field->setObjectName(fieldName);
  field->MinValue = 3;
  field->MaxValue = 99;
  field->Precision = 0;
  // The 6 is set before the caller connects textChanged, so building the field does not write the
  // corner-count variable behind it.
  field->SetValue(6);
  field->setFixedWidth(50);
  layout->addWidget(field);
  bar->addWidget(panel);
  panel->hide();
  return field;
}

// The preview strip of the gradient bar: the current drawing colour running
// into the current fill colour, one column per pixel.
class TGradientPreview : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The colours and both gradient switches are read at paint time. Nothing here notices a
    // change, so whoever changes one of them has to call update() on the strip.
    PaintGradientStrip(p, gCurrentColour, gFillColour, gNewGradientHls != 0, gNewGradientCounterClockwise != 0,
                       width(), height());
  }
};

}  // namespace

// Adds the controls to bars and panels that already exist and skips those Control does not find.
// Every control that other methods look up is entered in controls_ under its object name. Run it
// once per window: only the texture and hatch panels are guarded against being filled twice.
void TFenster::BuildAreaGradientOptions() {
  // Line bar: the corners of "Vieleck mit n Ecken " and how rectangles,
  // regular polygons and polylines are made.
  if (QWidget* lines = Control("Linienpanel")) {
    auto* lineLayout = static_cast<QHBoxLayout*>(lines->layout());
    QWidget* corners = nullptr;
    TFSpinEdit* field = AddCornerField(lines, lineLayout, "Eckenpanel1", "FSpinEdit16", corners);
    controls_["Eckenpanel1"] = corners;
    controls_["FSpinEdit16"] = field;
    connect(field, &QLineEdit::textChanged, this,
            [field](const QString&) { gPolygonCornerInput = field->Value(); });

    // The three radio buttons get a parent of their own because Qt makes radio buttons with the
    // same parent exclude each other; the group is also hidden as one.
    auto* createAs = new QWidget(lines);
    createAs->setObjectName("RadioGroup2");
    auto* cl = new QHBoxLayout(createAs);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->addWidget(new QLabel("Erzeugen als", createAs));
    int item = 0;
    for (const char* caption : {"Liniengruppe", "Polygonzug", "Linien"}) {
      auto* radio = new QRadioButton(caption, createAs);
      radio->setObjectName(QString("RadioGroup2Item%1").arg(item));
      radio->setFocusPolicy(Qt::ClickFocus);
      radio->setChecked(item == gCreateLinesAs);
      cl->addWidget(radio);
      controls_[radio->objectName().toStdString()] = radio;
      // A switch raises toggled on the button going off as well as on the one going on. From item
      // 0 to item 2, the "off" of item 0 is ignored and the "on" of item 2 stores 2.
      connect(radio, &QRadioButton::toggled, this, [item](bool on) {
        if (on) gCreateLinesAs = item;
      });
      ++item;
    }
    lineLayout->addWidget(createAs);
    controls_["RadioGroup2"] = createAs;
    createAs->hide();
  }

  // Area bar.
  QWidget* area = Control("Flaechen1panel");
  auto* areaLayout = area ? qobject_cast<QHBoxLayout*>(area->layout()) : nullptr;
  if (areaLayout) {
    auto* border = new QCheckBox("Rand", area);
    border->setObjectName("Randcheckbox");
    areaLayout->addWidget(border);
    controls_["Randcheckbox"] = border;

    // Labels and slider sit on one widget, so ComboBox1Change can show or hide them together; it
    // shows them for fill item 3 only.
    auto* transparency = new QWidget(area);
    transparency->setObjectName("transparenzpanel");
    auto* tl = new QHBoxLayout(transparency);
    tl->setContentsMargins(0, 0, 0, 0);
    QSlider* slider = AddPercentSlider(transparency, tl, "TrackBar1", 10);
    areaLayout->addWidget(transparency);
    controls_["transparenzpanel"] = transparency;
    controls_["TrackBar1"] = slider;
    auto hint = [slider](int position) {
      gAreaTransparencyPosition = position;
      slider->setToolTip(QString("Transparenz %1%").arg(5 * position));
    };
    // The slider got its value before the signal was connected, so the handler is run once by
    // hand. Position 10 gives the tool tip "Transparenz 50%" and brings the variable in step with
    // the slider.
    hint(slider->value());
    transparency->hide();
    connect(slider, &QSlider::valueChanged, this, hint);

    QWidget* corners = nullptr;
    TFSpinEdit* field = AddCornerField(area, areaLayout, "Eckenpanel2", "FSpinEdit17", corners);
    controls_["Eckenpanel2"] = corners;
    controls_["FSpinEdit17"] = field;
    connect(field, &QLineEdit::textChanged, this,
            [field](const QString&) { gAreaCornerInput = field->Value(); });

    // The clicked signal comes from the user only. Code that sets the box with setChecked has to
    // call RandcheckboxClick itself if the fill mode and outline boxes are to follow.
    connect(border, &QCheckBox::clicked, this, [this] { RandcheckboxClick(); });
    if (ComboBox1)
      connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int) { ComboBox1Change(); });
  }

  // The texture panel: the catalogue and the factor of new textured shapes;
  // the hatch panel: the turn of new hatches.
  if (QWidget* side = Control("Texturpanel"); side && !side->layout()) {
    // A panel that already has a layout counts as filled and is left alone.
    auto* l = new QVBoxLayout(side);
    l->setContentsMargins(2, 2, 2, 2);
    auto* list = new QListWidget(side);
    list->setObjectName("texturListBox");
    l->addWidget(list);
    controls_["texturListBox"] = list;
    // Rows are added in catalogue order and the row number is stored as the catalogue index, so
    // sorting or filtering this list would select the wrong texture.
    for (const TTextureCatalogueEntry& e : gTextureCatalogue) list->addItem(QString::fromStdString(e.file));
    connect(list, &QListWidget::currentRowChanged, this, [](int row) { gTextureCatalogueIndex = row; });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Faktor:", side));
    auto* factor = new QSpinBox(side);
    factor->setObjectName("SpinEdit2");
    // The upper limit of 250 fits into the uint8_t the value is stored in; a limit above 255 would
    // wrap in the cast below.
    factor->setRange(1, 250);
    factor->setValue(gTextureFactor);
    factor->setSuffix("%");
    row->addWidget(factor);
    l->addLayout(row);
    controls_["SpinEdit2"] = factor;
    connect(factor, &QSpinBox::valueChanged, this, [](int v) { gTextureFactor = static_cast<uint8_t>(v); });
  }
  if (QWidget* side = Control("Schraffurpanel"); side && !side->layout()) {
    auto* l = new QVBoxLayout(side);
    l->setContentsMargins(2, 2, 2, 2);
    l->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Drehen:", side));
    auto* turn = new QSpinBox(side);
    turn->setObjectName("SpinEdit4");
    turn->setRange(0, 359);
    // The box holds whole degrees, so a fraction is cut for display. The variable keeps its value
    // until the box changes, because the signal is connected afterwards.
    turn->setValue(static_cast<int>(gAreaHatchAngleInput));
    row->addWidget(turn);
    l->addLayout(row);
    controls_["SpinEdit4"] = turn;
    connect(turn, &QSpinBox::valueChanged, this, [](int v) { gAreaHatchAngleInput = v; });
  }

  // Gradient bar.
  QWidget* bar = Control("Verlaufpanel");
  auto* barLayout = bar ? qobject_cast<QHBoxLayout*>(bar->layout()) : nullptr;
  // Everything below belongs to the gradient bar and is skipped without it; controls for other
  // bars have to be built above this line.
  if (!barLayout) return;
  auto* preview = new TGradientPreview(bar);
  preview->setObjectName("verlaufpaintbox");
  preview->setToolTip("Verlaufsvorschau");
  preview->setFixedSize(127, 24);
  barLayout->addWidget(preview);
  controls_["verlaufpaintbox"] = preview;
  auto* rgb = new QRadioButton("RGB", bar);
  rgb->setObjectName("vRGB");
  rgb->setChecked(true);
  auto* hls = new QRadioButton("HLS", bar);
  hls->setObjectName("vHLS");
  auto* direction = new QCheckBox("Farbkreis im Gegenuhrzeigersinn", bar);
  direction->setObjectName("CheckBox9");
  direction->hide();
  barLayout->addWidget(rgb);
  barLayout->addWidget(hls);
  barLayout->addWidget(direction);
  controls_["vRGB"] = rgb;
  controls_["vHLS"] = hls;
  controls_["CheckBox9"] = direction;
  // Switching raises toggled on both radio buttons. The handler reads the state of the HLS button
  // instead of the signal's argument, so it can serve both. The direction box shows only for HLS.
  auto colourSpace = [hls, direction, preview] {
    gNewGradientHls = hls->isChecked() ? 1 : 0;
    direction->setVisible(gNewGradientHls == 1);
    preview->update();
  };
  connect(rgb, &QRadioButton::toggled, this, colourSpace);
  connect(hls, &QRadioButton::toggled, this, colourSpace);
  connect(direction, &QCheckBox::toggled, this, [preview](bool on) {
    gNewGradientCounterClockwise = on ? 1 : 0;
    preview->update();
  });

  QSlider* slider = AddPercentSlider(bar, barLayout, "TrackBar3", 0);
  controls_["TrackBar3"] = slider;
  auto transparency = [slider](int position) {
    gGradientTransparencyPosition = position;
    slider->setToolTip(QString("Transparenz %1%").arg(5 * position));
  };
  // As with the area slider, the first run by hand sets variable and tool tip for the starting
  // position, here 0%.
  transparency(slider->value());
  connect(slider, &QSlider::valueChanged, this, transparency);

  QWidget* corners = nullptr;
  TFSpinEdit* field = AddCornerField(bar, barLayout, "Eckenpanel3", "FSpinEdit19", corners);
  controls_["Eckenpanel3"] = corners;
  controls_["FSpinEdit19"] = field;
  connect(field, &QLineEdit::textChanged, this,
          [field](const QString&) { gGradientCornerInput = field->Value(); });
}

// Derives the fill mode from the chosen item and the border box, shows the side panel that belongs
// to the item, and switches on the display of hatches, textures or fills if the new mode needs one
// that is off. Also runs from RandcheckboxClick, since the border is part of the mode.
void TFenster::ComboBox1Change() {
  const int item = ComboBox1 ? ComboBox1->currentIndex() : -1;
  // A box without a chosen item names no fill: the fill mode stays.
  if (item < 0) return;
  auto* border = qobject_cast<QCheckBox*>(Control("Randcheckbox"));
  const bool withBorder = border && border->isChecked();
  QWidget* textures = Control("Texturpanel");
  QWidget* hatches = Control("Schraffurpanel");
  // The visibility before the change is kept so that FormResize runs only when a side panel really
  // appeared or went. Changing between two items without a side panel causes no new layout.
  const bool texturesBefore = textures && textures->isVisible();
  const bool hatchesBefore = hatches && hatches->isVisible();
  gAreaFillItem = item;
  gAreaBorder = withBorder ? 1 : 0;
  gFillMode = AreaFillModeFor(item, withBorder);
  if (textures) textures->setVisible(item == 2);
  if (hatches) hatches->setVisible(item == 1);
  // Item 1 stands for hatches and item 2 for textures, as with the panels above. The view switch
  // is used only while that display is off.
  if (item == 1 && !gShowHatches) ViewSwitchClick("Schraffuren1");
  if (item == 2 && !gShowTextures) ViewSwitchClick("Texturen5");
  if (QWidget* t = Control("transparenzpanel")) t->setVisible(item == 3);
  if ((textures && textures->isVisible() != texturesBefore) ||
      (hatches && hatches->isVisible() != hatchesBefore))
    FormResize();
  if ((gFillMode == 1 || gFillMode == 4 || gFillMode == 5 || gFillMode == 6) && !gShowFills)
    ViewSwitchClick("Flchen1");
  // The switch is read again here, so if the call for item 1 above already turned hatches on, it
  // is not used a second time.
  if ((gFillMode == 2 || gFillMode == 3) && !gShowHatches) ViewSwitchClick("Schraffuren1");
}

// Updates the fill mode first, then the outline controls. Without a chosen fill item the first
// step changes nothing, but the outline controls still follow the box.
void TFenster::RandcheckboxClick() {
  ComboBox1Change();
  auto* border = qobject_cast<QCheckBox*>(Control("Randcheckbox"));
  const bool withBorder = border && border->isChecked();
  // With an outline the pen and style boxes of the outline show.
  if (QWidget* pen = Control("ComboBox3")) pen->setVisible(withBorder);
  // The own line styles count as chosen when SpeedButton64 does not exist. With a border exactly
  // one style box is meant to show: button down gives ComboBox20, button up gives ComboBox23;
  // without a border both are hidden.
  const bool ownSet = !HasControl("SpeedButton64") || Button("SpeedButton64") == nullptr ||
                      Button("SpeedButton64")->isChecked();
  if (QWidget* own = Control("ComboBox20")) own->setVisible(withBorder && ownSet);
  if (QWidget* orlek = Control("ComboBox23")) orlek->setVisible(withBorder && !ownSet);
  for (const char* name : {"SpeedButton64", "SpeedButton65"})
    if (QWidget* b = Control(name)) {
      // A widget placed in a QToolBar is shown and hidden through its action, because the tool
      // bar's layout follows the action. Buttons without a stored action are switched directly.
      if (auto* action = qobject_cast<QAction*>(b->property("BarAction").value<QObject*>()))
        action->setVisible(withBorder);
      else
        b->setVisible(withBorder);
    }
}

void TFenster::verlaufberechnen() {
  // Only requests a repaint; Qt merges several requests into one, so calling this after each
  // colour change is cheap.
  if (auto* box = Control("verlaufpaintbox")) box->update();
}
