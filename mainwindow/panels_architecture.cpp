// The option panel of the architecture tools: wall thickness, door and window
// width in the user's length unit, the pens and line styles of walls,
// niches, doors and windows, filled or hatched walls with their background,
// the reference side and the nominal size of walls. The tools read these
// values when they place an element; the panel shows the controls of the
// tool chosen.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "architecture/architecturetool.h"
#include "kernel/geometry.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/attributecontrols.h"
#include "mainwindow/optionpanels.h"
#include "platform/numbers.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/walls.h"

namespace {

QComboBox* Combo(TFenster& w, const char* name) { return qobject_cast<QComboBox*>(w.Control(name)); }

void SetShown(TFenster& w, const char* name, bool shown) {
  if (QWidget* c = w.Control(name)) c->setVisible(shown);
}

bool Checked(TFenster& w, const char* name) {
  auto* b = qobject_cast<QAbstractButton*>(w.Control(name));
  return b && b->isChecked();
}

void SelectPen(TFenster& w, const char* box, int pen, const char* hint = nullptr) {
  if (QComboBox* c = Combo(w, box)) {
    c->setCurrentIndex(pen <= 24 ? pen : -1);
    if (hint) c->setToolTip(QString::fromUtf8(hint));
  }
}

// The size box's value as a size in millimetres; a text that is no number gives the default.
void SizeChanged(QComboBox* box, double& setting, double fallback) {
  const std::string text = box->currentText().toStdString();
  if (text.empty()) return;
  double v = 0;
  setting = platform::TryStrToFloatAnySeparator(text, v) && gUnitFactor != 0 ? v / gUnitFactor : fallback;
}

// The style box value goes to the element of the current mode.
void WriteStyle(int16_t style) {
  switch (gDrawingMode) {
    case kModeWall:
    case kModeWallChain: gWallStyle = style; break;
    case kModeWallSlot: gNicheStyle = style; break;
    case kModeDoor: gDoorStyle = style; break;
    case kModeWindow: gWindowStyle = style; break;
    default: break;
  }
}

void ShowBackgroundControls(TFenster& w, bool walls) {
  SetShown(w, "CheckBox23", walls);
  SetShown(w, "HFpanel", walls);
  if (!walls) return;
  if (auto* c = qobject_cast<QCheckBox*>(w.Control("CheckBox23"))) {
    c->setChecked(gWallBackground != 0);
    c->setEnabled(Checked(w, "RadioButton6"));
  }
  if (auto* f = dynamic_cast<TColourField*>(w.Control("HFpanel"))) f->SetColour(gWallBackgroundColour);
}

// The style of the element of the current mode; 0 in the other modes.
int16_t ElementStyle() {
  switch (gDrawingMode) {
    case kModeWall:
    case kModeWallChain: return gWallStyle;
    case kModeWallSlot: return gNicheStyle;
    case kModeDoor: return gDoorStyle;
    case kModeWindow: return gWindowStyle;
    default: return 0;
  }
}

}  // namespace

void archi_init(TFenster& w) {
  struct TBox {
    const char* name;
    const char* hint;
    std::vector<int> sizes;
    double* setting;
  };
  const TBox boxes[] = {
      {"ComboBox14", "Wandstärke in ", {365, 300, 240, 175, 115, 100}, &gWallWidthSetting},
      {"ComboBox16", "Türbreite in ", {1135, 1010, 885, 760, 635}, &gDoorWidthSetting},
      {"ComboBox17", "Femnsterbreite in ",
       {2010, 1885, 1760, 1635, 1510, 1385, 1260, 1135, 1010, 885, 760, 635, 510, 385},
       &gWindowWidthSetting}};
  if (gWallWidthSetting == 0.0) gWallWidthSetting = 365;
  for (const TBox& b : boxes) {
    QComboBox* box = Combo(w, b.name);
    if (!box) continue;
    QSignalBlocker block(box);
    box->clear();
    for (int mm : b.sizes) box->addItem(QString::fromStdString(platform::FloatToText(mm * gUnitFactor)));
    box->setToolTip(QString::fromUtf8(b.hint) + QString::fromStdString(gUnitName));
    box->setCurrentText(QString::fromStdString(platform::FloatToText(*b.setting * gUnitFactor)));
  }
}

void setarchstil(TFenster& w, int16_t style) {
  QComboBox* own = Combo(w, "ComboBox18");
  QComboBox* orlek = Combo(w, "ComboBox33");
  const bool orlekSet = style == 41 || style == 42 || style >= 91;
  if (own) own->setVisible(!orlekSet);
  if (orlek) orlek->setVisible(orlekSet);
  if (auto* b = qobject_cast<QToolButton*>(w.Control(orlekSet ? "SpeedButton73" : "SpeedButton72")))
    b->setChecked(true);
  if (!orlekSet) {
    if (own) own->setCurrentIndex(style < 32 ? style - 1 : style - 40);
  } else if (orlek) {
    orlek->setCurrentIndex(style == 41 ? 34 : style == 42 ? 35 : style <= 119 ? style - 86 : style - 84);
  }
}

// A tool button of the panel chose its tool: the controls of that tool show.
void ArchitectureToolChosen(TFenster& w, const std::string& button) {
  const int mode = gDrawingMode;
  if (button == "ToolButton148") gWallNiche = 0;
  if (button == "ToolButton147") gWallNiche = 1;
  if (button == "ToolButton157") gDoorHingeLeft = 1;
  if (button == "ToolButton153") gDoorHingeLeft = 0;
  gMultiLine = 0;
  gLastArchitectureTool = mode;
  const bool walls = mode == kModeWall || mode == kModeWallChain;
  const bool slot = mode == kModeWallSlot && gWallNiche == 0;
  SetShown(w, "ComboBox14", walls);
  SetShown(w, "ComboBox16", mode == kModeDoor);
  SetShown(w, "ComboBox17", mode == kModeWindow);
  SetShown(w, "ComboBox15", !slot);
  SetShown(w, "ComboBox19", mode == kModeDoor || mode == kModeWindow);
  SetShown(w, "RadioButton5", walls);
  SetShown(w, "RadioButton6", walls);
  SetShown(w, "RadioGroup1", walls);
  SetShown(w, "Richtmas", mode == kModeWall);
  ShowBackgroundControls(w, walls);
  switch (mode) {
    case kModeWall:
    case kModeWallChain:
      SelectPen(w, "ComboBox15", gWallPen, "Zeichenstift für Mauerlinien");
      setarchstil(w, gWallStyle);
      break;
    case kModeWallSlot:
      if (gWallNiche) SelectPen(w, "ComboBox15", gNichePen, "Zeichenstift für Nischenlinien");
      setarchstil(w, gNicheStyle);
      break;
    case kModeDoor:
      SelectPen(w, "ComboBox15", gDoorPen, "Zeichenstift für Türlinien");
      SelectPen(w, "ComboBox19", gDoorSwingPen, "Zeichenstift für Öffnungsbogen");
      setarchstil(w, gDoorStyle);
      break;
    case kModeWindow:
      SelectPen(w, "ComboBox15", gWindowPen, "Zeichenstift für Fensterlinien");
      SelectPen(w, "ComboBox19", gSillPen, "Zeichenstift für Brüstungslinien");
      setarchstil(w, gWindowStyle);
      break;
    default:
      break;
  }
}

// The group button armed the last tool: the sizes for the current unit and that tool's controls.
void ArchitectureGroupOpened(TFenster& w) {
  archi_init(w);
  const std::string button = gLastArchitectureTool == kModeWallSlot ? (gWallNiche ? "ToolButton147" : "ToolButton148")
                             : gLastArchitectureTool == kModeDoor   ? (gDoorHingeLeft ? "ToolButton157" : "ToolButton153")
                                                                    : "";
  ArchitectureToolChosen(w, button);
  // The hatch catalogue beside the drawing area, unless it was switched off.
  if (Checked(w, "CheckBox11")) SetShown(w, "Schraffurpanel", true);
}

// "Mauerseite wechseln": the reference side cycles centre, left, right.
void Mauerseitewechsell1Click(TFenster& w) {
  if (gDrawingMode != kModeWall && gDrawingMode != kModeWallChain) return;
  ChangeWallReferenceSide(static_cast<uint8_t>((gWallReferenceSide + 1) % 3));
  static const char* const kButtons[] = {"RadioButton17", "RadioButton16", "RadioButton18"};
  if (auto* b = qobject_cast<QRadioButton*>(w.Control(kButtons[gWallReferenceSide]))) b->setChecked(true);
}

// "Wände berechnen": the walls of every layer are merged again.
void Wndeberechnen1Click(TFenster& w) {
  for (int layer = 1; layer <= 64; ++layer) gWallsChanged[layer] = 1;
  RecalculateWalls();
  // The walls just rebuilt are shown at once.
  gPartialRedraw = 0;
  w.Figurzeichnen();
}

void BuildArchitecturePanel(TFenster& w) {
  // The bar is two rows high, as its controls are too many for one row of a
  // common screen's width: the tool bar with the size, pen and style boxes,
  // and below them the options of walls.
  QWidget* bar = w.Control("Architekturpanel");
  auto* rows = static_cast<QBoxLayout*>(bar->layout());
  auto* toolRow = new QWidget(bar);
  auto* layout = new QHBoxLayout(toolRow);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(rows->spacing());
  // The tool bar and the boxes move into the first row, the closing stretch too.
  while (QLayoutItem* item = rows->takeAt(0)) {
    if (item->widget())
      layout->addWidget(item->widget());
    else
      layout->addStretch(1);
    delete item;
  }
  auto* wallRow = new QWidget(bar);
  auto* walls = new QHBoxLayout(wallRow);
  walls->setContentsMargins(0, 0, 0, 0);
  walls->setSpacing(rows->spacing());
  rows->setDirection(QBoxLayout::TopToBottom);
  rows->setSpacing(0);
  for (QWidget* row : {toolRow, wallRow}) {
    row->setFixedHeight(TFenster::kOptionBarHeight);
    rows->addWidget(row);
  }
  auto insertBefore = [layout](QWidget* widget, QWidget* anchor) {
    const int at = anchor ? layout->indexOf(anchor) : -1;
    layout->insertWidget(at < 0 ? layout->count() - 1 : at, widget);
  };
  auto combo = [&](const char* name, int width) {
    auto* c = new QComboBox(bar);
    c->setObjectName(name);
    c->setEditable(true);
    c->setFixedWidth(width);
    c->setFocusPolicy(Qt::ClickFocus);
    insertBefore(c, w.Control("ComboBox15"));
    w.AddControl(c);
    return c;
  };
  QComboBox* wall = combo("ComboBox14", 70);
  QComboBox* door = combo("ComboBox16", 70);
  QComboBox* window = combo("ComboBox17", 70);
  door->hide();
  window->hide();
  QObject::connect(wall, &QComboBox::currentTextChanged, bar, [wall] { SizeChanged(wall, gWallWidthSetting, 365); });
  QObject::connect(door, &QComboBox::currentTextChanged, bar, [door] { SizeChanged(door, gDoorWidthSetting, 1010); });
  QObject::connect(window, &QComboBox::currentTextChanged, bar,
                   [window] { SizeChanged(window, gWindowWidthSetting, 1260); });

  QComboBox* pen = Combo(w, "ComboBox15");
  QComboBox* secondPen = Combo(w, "ComboBox19");
  QComboBox* own = Combo(w, "ComboBox18");
  pen->setToolTip("Zeichenstift für Mauerlinien");
  secondPen->setToolTip("Zeichenstift für Öffnungsbogen");
  secondPen->hide();
  own->setToolTip("Aktueller Linienstil");
  QObject::connect(pen, &QComboBox::activated, bar, [pen] {
    const int item = pen->currentIndex();
    if (item < 0) return;
    const auto p = static_cast<uint8_t>(item);
    switch (gDrawingMode) {
      case kModeWall:
      case kModeWallChain: gWallPen = p; break;
      case kModeWallSlot: gNichePen = p; break;
      case kModeDoor: gDoorPen = p; break;
      case kModeWindow: gWindowPen = p; break;
      default: break;
    }
  });
  QObject::connect(secondPen, &QComboBox::activated, bar, [secondPen] {
    const int item = secondPen->currentIndex();
    if (item < 0) return;
    (gDrawingMode == kModeWindow ? gSillPen : gDoorSwingPen) = static_cast<uint8_t>(item);
  });
  auto* orlek = new QComboBox(bar);
  orlek->setObjectName("ComboBox33");
  orlek->setToolTip("Aktueller Linienstil");
  orlek->setFixedWidth(130);
  orlek->setFocusPolicy(Qt::ClickFocus);
  orlek->hide();
  layout->insertWidget(layout->indexOf(own) + 1, orlek);
  w.AddControl(orlek);
  QObject::connect(own, &QComboBox::activated, bar, [own] {
    if (own->currentIndex() >= 0) WriteStyle(OwnSetStyle(own->currentIndex()));
  });
  QObject::connect(orlek, &QComboBox::activated, bar, [orlek] {
    if (orlek->currentIndex() >= 0) WriteStyle(OrlekSetStyle(orlek->currentIndex()));
  });
  auto styleSwitch = [&](const char* name, const char* hint, const char* text) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(text);
    b->setCheckable(true);
    b->setAutoRaise(true);
    layout->insertWidget(layout->indexOf(orlek) + 1 + (name[12] == '3' ? 1 : 0), b);
    w.AddControl(b);
    return b;
  };
  QToolButton* ownSwitch = styleSwitch("SpeedButton72", "Kelvora-Linienstile verwenden", "K");
  QToolButton* orlekSwitch = styleSwitch("SpeedButton73", "Orlek-Linienstile verwenden", "O");
  ownSwitch->setChecked(true);
  // The pair is a group of its own, apart from the bar's radio buttons.
  auto* switchPair = new QButtonGroup(bar);
  switchPair->setExclusive(true);
  switchPair->addButton(ownSwitch);
  switchPair->addButton(orlekSwitch);
  // A switch shows the box of its set. That box shows the element's style
  // when the style is of its set, else no choice until the user makes one:
  // an item left from before would name a style the element does not have.
  auto showSet = [](QComboBox* shown, QComboBox* hidden, bool orlekSet) {
    hidden->hide();
    shown->show();
    const int16_t style = ElementStyle();
    shown->setCurrentIndex(orlekSet ? OrlekSetItem(style) : OwnSetItem(style));
  };
  QObject::connect(ownSwitch, &QToolButton::clicked, bar, [own, orlek, showSet] { showSet(own, orlek, false); });
  QObject::connect(orlekSwitch, &QToolButton::clicked, bar,
                   [own, orlek, showSet] { showSet(orlek, own, true); });

  auto radio = [&](QWidget* parent, QLayout* l, const char* name, const char* caption) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
    r->setObjectName(name);
    l->addWidget(r);
    w.AddControl(r);
    return r;
  };
  auto* fill = new QWidget(bar);
  auto* fl = new QHBoxLayout(fill);
  fl->setContentsMargins(0, 0, 0, 0);
  QRadioButton* filled = radio(fill, fl, "RadioButton5", "gefüllt");
  QRadioButton* hatched = radio(fill, fl, "RadioButton6", "schraffiert");
  filled->setChecked(true);
  walls->addWidget(fill);
  auto* background = new QCheckBox("Hintergrund", bar);
  background->setObjectName("CheckBox23");
  background->setEnabled(false);
  walls->addWidget(background);
  w.AddControl(background);
  auto* colour = new TColourField(bar, "HFpanel", "Hintergrundfarbe für Mauern");
  colour->SetColour(gWallBackgroundColour);
  walls->addWidget(colour);
  w.AddControl(colour);
  QObject::connect(filled, &QRadioButton::clicked, bar, [background] { background->setEnabled(false); });
  QObject::connect(hatched, &QRadioButton::clicked, bar, [background] { background->setEnabled(true); });
  QObject::connect(background, &QCheckBox::clicked, bar, [](bool on) { gWallBackground = on ? 1 : 0; });
  colour->OnPress = [colour] {
    colour->Choose();
    gWallBackgroundColour = colour->Colour();
  };

  // A radio group as one row: its caption, then its buttons, set apart from
  // the control before it.
  auto group = [&](const char* name, const char* caption) {
    walls->addSpacing(8);
    auto* g = new QWidget(wallRow);
    g->setObjectName(name);
    auto* l = new QHBoxLayout(g);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QString::fromUtf8(caption), g));
    walls->addWidget(g);
    w.AddControl(g);
    return std::pair{g, l};
  };
  auto [side, sl] = group("RadioGroup1", "Bezugspunkt");
  QRadioButton* left = radio(side, sl, "RadioButton16", "Links");
  QRadioButton* centre = radio(side, sl, "RadioButton17", "Mitte");
  QRadioButton* right = radio(side, sl, "RadioButton18", "Rechts");
  centre->setChecked(true);
  const std::pair<QRadioButton*, uint8_t> sides[] = {{left, 1}, {centre, 0}, {right, 2}};
  for (const auto& [button, value] : sides) {
    const uint8_t v = value;
    QObject::connect(button, &QRadioButton::clicked, bar, [v] {
      if (gDrawingMode == kModeWall || gDrawingMode == kModeWallChain) ChangeWallReferenceSide(v);
    });
  }

  auto [nominal, nl] = group("Richtmas", "Mauer-Nennmaß");
  const char* const kNominal[] = {"Außen", "Innen", "Anbau", "ohne"};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Richtmas" + std::to_string(i);
    QRadioButton* r = radio(nominal, nl, name.c_str(), kNominal[i]);
    r->setChecked(i == gRichtmasItemIndex);
    QObject::connect(r, &QRadioButton::clicked, bar, [i] { gRichtmasItemIndex = i; });
  }
  walls->addStretch(1);

  auto* catalogue = new QCheckBox("Schraffurkatalog ", bar);
  catalogue->setObjectName("CheckBox11");
  catalogue->setChecked(true);
  layout->insertWidget(layout->count() - 1, catalogue);
  w.AddControl(catalogue);
  QObject::connect(catalogue, &QCheckBox::clicked, bar, [&w](bool on) {
    if (QWidget* p = w.Control("Schraffurpanel")) p->setVisible(on);
  });
}
