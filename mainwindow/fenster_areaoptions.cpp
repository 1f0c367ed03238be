// The option bars of the area and gradient tools: the border check box and
// the transparency slider beside the fill box, the corner-count fields of
// the regular shapes, and the colour space, direction and transparency of
// new gradients. The controls write the option values the tools read when
// they make a shape.
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include "mainwindow/Fenster_Unit.h"
#include "settings/spinfield.h"
#include "state/display.h"
#include "state/tools.h"
#include "tools/areatool.h"
#include "tools/gradienttool.h"

namespace {

// A slider of the option bars: 0..20 between the labels "0%" and "100%".
QSlider* AddPercentSlider(QWidget* parent, QHBoxLayout* layout, const char* name, int value) {
  layout->addWidget(new QLabel("0%", parent));
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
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
  field->SetValue(6);
  field->setFixedWidth(50);
  layout->addWidget(field);
  bar->addWidget(panel);
  panel->hide();
  return field;
}

}  // namespace

void TFenster::BuildAreaGradientOptions() {
  // Area bar.
  QWidget* area = Control("Flaechen1panel");
  auto* areaLayout = area ? qobject_cast<QHBoxLayout*>(area->layout()) : nullptr;
  if (areaLayout) {
    auto* border = new QCheckBox("Rand", area);
    border->setObjectName("Randcheckbox");
    areaLayout->addWidget(border);
    controls_["Randcheckbox"] = border;

    auto* transparency = new QWidget(area);
    transparency->setObjectName("transparenzpanel");
    auto* tl = new QHBoxLayout(transparency);
    tl->setContentsMargins(0, 0, 0, 0);
    QSlider* slider = AddPercentSlider(transparency, tl, "TrackBar1", 10);
    areaLayout->addWidget(transparency);
    controls_["transparenzpanel"] = transparency;
    controls_["TrackBar1"] = slider;
    connect(slider, &QSlider::valueChanged, this,
            [](int position) { gAreaTransparencyPosition = position; });

    QWidget* corners = nullptr;
    TFSpinEdit* field = AddCornerField(area, areaLayout, "Eckenpanel2", "FSpinEdit17", corners);
    controls_["Eckenpanel2"] = corners;
    controls_["FSpinEdit17"] = field;
    connect(field, &QLineEdit::textChanged, this,
            [field](const QString&) { gAreaCornerInput = field->Value(); });

    connect(border, &QCheckBox::clicked, this, [this] { RandcheckboxClick(); });
    if (ComboBox1)
      connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int) { ComboBox1Change(); });
  }

  // Gradient bar.
  QWidget* bar = Control("Verlaufpanel");
  auto* barLayout = bar ? qobject_cast<QHBoxLayout*>(bar->layout()) : nullptr;
  if (!barLayout) return;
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
  auto colourSpace = [hls, direction] {
    gNewGradientHls = hls->isChecked() ? 1 : 0;
    direction->setVisible(gNewGradientHls == 1);
  };
  connect(rgb, &QRadioButton::toggled, this, colourSpace);
  connect(hls, &QRadioButton::toggled, this, colourSpace);
  connect(direction, &QCheckBox::toggled, this,
          [](bool on) { gNewGradientCounterClockwise = on ? 1 : 0; });

  QSlider* slider = AddPercentSlider(bar, barLayout, "TrackBar3", 0);
  controls_["TrackBar3"] = slider;
  auto transparency = [slider](int position) {
    gGradientTransparencyPosition = position;
    slider->setToolTip(QString("Transparenz %1%").arg(5 * position));
  };
  transparency(slider->value());
  connect(slider, &QSlider::valueChanged, this, transparency);

  QWidget* corners = nullptr;
  TFSpinEdit* field = AddCornerField(bar, barLayout, "Eckenpanel3", "FSpinEdit19", corners);
  controls_["Eckenpanel3"] = corners;
  controls_["FSpinEdit19"] = field;
  connect(field, &QLineEdit::textChanged, this,
          [field](const QString&) { gGradientCornerInput = field->Value(); });
}

void TFenster::ComboBox1Change() {
  const int item = ComboBox1 ? ComboBox1->currentIndex() : 0;
  auto* border = qobject_cast<QCheckBox*>(Control("Randcheckbox"));
  gAreaFillItem = item < 0 ? 0 : item;
  gFillMode = AreaFillModeFor(gAreaFillItem, border && border->isChecked());
  gAreaBorder = border && border->isChecked() ? 1 : 0;
  // The side panel of the fill: textures or hatch patterns.
  if (QWidget* t = Control("Texturpanel")) t->setVisible(gAreaFillItem == 2);
  if (QWidget* s = Control("Schraffurpanel")) s->setVisible(gAreaFillItem == 1);
}

void TFenster::RandcheckboxClick() { ComboBox1Change(); }
