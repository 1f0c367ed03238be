// The coordinate entry panel "Numerische Eingabe": the points of the current
// tool typed instead of clicked. The panel shows one group per input point,
// laid out by drawing mode and click phase; while the cursor moves it
// proposes the cursor position; OK turns the typed values into a point and
// hands it to the tool's click routine of the phase, as a click would.
#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QToolBar>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "kernel/geometry.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/coordentry.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/tooldispatch.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/expression.h"
#include "settings/numberinput.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/drawingmodes.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/snap.h"
#include "state/view.h"
#include "tools/constructiontool_internal.h"

namespace {

// Left edges of the three group boxes in panel pixels, indexed by group number, so index 0 is only
// a filler. The step is 164 for boxes 159 wide, which leaves a gap of 5. LayoutCoordinateInput
// uses the same step for OK and Abbrechen: they stand at 496, 332 or 168, the place after the last
// group shown.
constexpr int kGroupLeft[4] = {0, 4, 168, 332};

double CurrentScale() {
  // The layer number is checked before it indexes the scale array. A layer scale of 0 means that
  // the layer has none of its own, so the drawing's scale counts. For the same reason the result
  // can serve as a divisor as long as the drawing's scale is not 0.
  const double s = gCurrentLayer < 65 ? gLayerScale[gCurrentLayer] : 0.0;
  return s == 0 ? gDrawingScale : s;
}

double DegToRad(double d) { return d * 3.14159265358979323846 / 180.0; }

bool In(int mode, std::initializer_list<int> modes) {
  for (int m : modes)
    if (m == mode) return true;
  return false;
}

// Modes whose second input is a single radius. Modes 5, 11 and 19 are in IsArcMode too: they take
// the radius in phase 2 and the two angles in phases 3 and 4.
bool IsCircleMode(int m) { return In(m, {2, 5, 11, 17, 19, 206, 404, 810}); }
// Modes whose second input is a pair of radii. Modes 6, 12 and 21 are in IsArcMode too and go on
// with two angles.
bool IsEllipseMode(int m) { return In(m, {4, 6, 12, 18, 21}); }

// The point at the world distance d from the construction's reference point
// towards the point the pointer last showed (modes 200, 201, 805). The
// reference point of the parallels is the foot of that point on their
// reference line; the perpendicular keeps its base. False without a
// direction (the pointer on the reference point itself).
bool TypedConstructionPoint(int mode, double d, double& x, double& y) {
  // All points here are world coordinates, not pixels. With the reference point at (100, 100), the
  // pointer at (103, 104) and d = 10 the length is 5 and the result (106, 108). A negative d gives
  // the point on the side away from the pointer.
  const construction::TState& st = construction::gState;
  const double cx = st.click2.x, cy = st.click2.y;
  double fx = 0, fy = 0;
  ConstructionReferencePoint(mode, cx, cy, fx, fy);
  // The reference point and the direction are stored for the tool before the length is tested, so
  // they change even when the function returns false.
  gIntersectionX = fx;
  gIntersectionY = fy;
  float a = 0;
  SegmentAngle(a, fx, fy, cx, cy);
  gEntryArcStartAngle = a;
  const double len = std::hypot(cx - fx, cy - fy);
  // With both points equal the division below would be by zero; the callers then send no press or
  // move to the tool.
  if (len <= 0) return false;
  x = fx + d * (cx - fx) / len;
  y = fy + d * (cy - fy) / len;
  return true;
}
bool IsArcMode(int m) { return In(m, {5, 6, 11, 12, 19, 21}); }

// The point at the given angle (degrees, user system) on the ellipse about
// point 1 with the tool's radii, in screen pixels: where a typed start or
// end angle puts the arc's end.
void ArcPointAtAngle(double angle, double& px, double& py) {
  // The ellipse point is found in the unturned system first, with y negated because screen y grows
  // downwards, and then turned by the coordinate rotation. Radii 100 and 50, angle 90 and rotation
  // 0 give a point 50 pixels above point 1; with rotation 90 the same angle gives 50 pixels to its
  // left.
  const double ex = gRadius1 * std::cos(DegToRad(angle));
  const double ey = -gRadius2 * std::sin(DegToRad(angle));
  const double r = DegToRad(gCoordinateRotation);
  px = gPoint1X + ex * std::cos(r) + ey * std::sin(r);
  py = gPoint1Y + ey * std::cos(r) - ex * std::sin(r);
}

// The corner across from point 1 of a box w wide along the user's x axis and
// h high towards the sheet's bottom in the turned system, in screen pixels
// (a turned rectangle's far corner, an ellipse's radii); (p3x, p3y) is the
// corner after the width.
void TurnedCorner(double w, double h, double& px, double& py, double* p3x = nullptr,
                  double* p3y = nullptr) {
  // Rotation 0 gives simply point 1 plus (w, h). With rotation 90, w = 30 and h = 20 the corner
  // after the width lies 30 above point 1 and the far corner 20 to the right of that.
  // RefreshCoordinateInput does the reverse to propose width and height, so the signs in both must
  // agree.
  const double r = DegToRad(gCoordinateRotation);
  const double ax = gPoint1X + w * std::cos(r), ay = gPoint1Y - w * std::sin(r);
  if (p3x) *p3x = ax;
  if (p3y) *p3y = ay;
  px = ax + h * std::sin(r);
  py = ay + h * std::cos(r);
}

// Gives write access to the global point of a phase by its number. Outside 1 to 4 the result is
// null, and ApplyCoordinateInput dereferences it unchecked, so slots must stay in that range.
double* SlotX(int k) {
  static double* table[] = {nullptr, &gPoint1X, &gPoint2X, &gPoint3X, &gPoint4X};
  return k >= 1 && k <= 4 ? table[k] : nullptr;
}
double* SlotY(int k) {
  static double* table[] = {nullptr, &gPoint1Y, &gPoint2Y, &gPoint3Y, &gPoint4Y};
  return k >= 1 && k <= 4 ? table[k] : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Typed point

void ConstructionReferencePoint(int mode, double x, double y, double& rx, double& ry) {
  const construction::TState& st = construction::gState;
  // The construction's base is the starting value. Modes 200, 211 and 808 keep it, while the
  // branches below replace it for the others.
  rx = st.base.x;
  ry = st.base.y;
  // Without a valid tangent point the reference falls on (x, y) itself, so a distance measured
  // from it is 0.
  if (mode == 202) {
    rx = st.tangentValid ? st.tangent.x : x;
    ry = st.tangentValid ? st.tangent.y : y;
  } else if (!In(mode, {200, 211, 808})) {
    // The line runs through ref1 and ref2, so the reference point slides along it as (x, y) moves.
    PerpendicularFoot(rx, ry, st.ref1.x, st.ref1.y, st.ref2.x, st.ref2.y, x, y);
  }
}

void ParseTypedPoint(const std::string& xText, const std::string& yText, bool relative, bool polar,
                     double& x, double& y) {
  // Turns two typed texts into a world point. Lengths are divided by the unit factor and the
  // scale: 10 typed at factor 1 and scale 2 is 5 in the world. It does no checking of the texts
  // itself: ApplyCoordinateInput runs TypedFieldsReadable first, and x1eingabeChange passes
  // numbers it has already read.
  const double s = CurrentScale();
  const double r = gCoordinateRotation;
  // The reference point is stored divided by the zoom, so it is multiplied back here; the user
  // origin is used as it stands. RefreshCoordinateInput must measure from the same base, or
  // confirming a proposal would move the point.
  const double bx = relative ? gReferencePointX * gZoom : gUserOriginX;
  const double by = relative ? gReferencePointY * gZoom : gUserOriginY;
  const double first = platform::StrToFloatAnySeparator(xText);
  const double second = platform::StrToFloatAnySeparator(yText);
  if (!polar) {
    const double a = first / gUnitFactor / s, b = second / gUnitFactor / s;
    x = bx + a;
    // Typed y grows upwards and world y downwards, hence the minus.
    y = by - b;
    if (r != 0) {
      // Turns the offset about the base. With rotation 90 a typed (10, 0) ends 10 above the base,
      // which is where the user's x axis then points.
      const double dx = x - bx, dy = y - by;
      const double c = std::cos(DegToRad(r)), n = std::sin(DegToRad(r));
      x = bx + dx * c + dy * n;
      y = by + dy * c - dx * n;
    }
  } else {
    const double d = first / gUnitFactor / s;
    // The typed angle counts from the user's x axis, so the rotation is simply added and no
    // separate turning is needed.
    const double w = DegToRad(second + r);
    x = bx + d * std::cos(w);
    y = by - d * std::sin(w);
  }
}

bool TypedNumberValid(const std::string& text) {
  std::string t = text;
  // An empty field counts as valid, so a blank text raises no message in TypedFieldsReadable.
  if (t.empty()) return true;
  for (char& c : t)
    if (c == ',') c = '.';
  // A lone minus is refused before the parser sees it. Otherwise the parser decides, after small
  // repairs: "12,5" is tested as "12.5" and ",5" as "0.5". The repaired copy serves only the test;
  // the field's own text does not change.
  if (t == "-") return false;
  if (t[0] == '.') t = "0" + t;
  TMathParser parser;
  parser.ParseString = t;
  parser.Parse();
  return !parser.ParseError;
}

// ---------------------------------------------------------------------------
// Controls

namespace {

// The widgets of one input point, borrowed from the window and not owned. A pointer is null when
// the name is not found or belongs to another widget class.
struct TGroupControls {
  QGroupBox* box = nullptr;
  QLineEdit* x = nullptr;
  QLineEdit* y = nullptr;
  QLabel* xLabel = nullptr;
  QLabel* yLabel = nullptr;
  QLabel* mouseOnly = nullptr;
  QCheckBox* relative = nullptr;
  QCheckBox* polar = nullptr;
};

// Looks up the controls of group g by name. g must be 1 to 3, since row 0 holds only null names.
// The names repeat kNames in BuildCoordinateEntry in the same column order, so a control renamed
// in one table must be renamed in the other as well.
TGroupControls Group(const TFenster& w, int g) {
  static const char* const names[4][8] = {
      {},
      {"GroupBox1", "x1eingabe", "y1eingabe", "Label17", "Label18", "Label3", "CheckBox1", "CheckBox3"},
      {"GroupBox2", "x2eingabe", "y2eingabe", "Label19", "Label20", "Label4", "CheckBox4", "CheckBox5"},
      {"GroupBox3", "x3eingabe", "y3eingabe", "Label21", "Label22", "Label23", "CheckBox6", "CheckBox7"}};
  TGroupControls c;
  c.box = qobject_cast<QGroupBox*>(w.Control(names[g][0]));
  c.x = qobject_cast<QLineEdit*>(w.Control(names[g][1]));
  c.y = qobject_cast<QLineEdit*>(w.Control(names[g][2]));
  c.xLabel = qobject_cast<QLabel*>(w.Control(names[g][3]));
  c.yLabel = qobject_cast<QLabel*>(w.Control(names[g][4]));
  c.mouseOnly = qobject_cast<QLabel*>(w.Control(names[g][5]));
  c.relative = qobject_cast<QCheckBox*>(w.Control(names[g][6]));
  c.polar = qobject_cast<QCheckBox*>(w.Control(names[g][7]));
  return c;
}

// A group that takes no typed input: its fields go, the note shows.
void MouseOnly(const TGroupControls& c) {
  // The hiding lasts only until the next LayoutCoordinateInput, which first shows these widgets
  // again. The shown note is also a signal: that method tests it to decide whether OK can be
  // offered.
  for (QWidget* wdg : std::initializer_list<QWidget*>{c.x, c.y, c.xLabel, c.yLabel, c.relative, c.polar})
    wdg->hide();
  c.mouseOnly->show();
}

// Only the first field is offered (a radius or a length).
void SingleField(const TGroupControls& c, const char* label) {
  c.xLabel->setText(QString::fromUtf8(label));
  // The hidden y field is what tells ApplyCoordinateInput and x1eingabeChange that there is no
  // second value; they ask isHidden, not the drawing mode.
  for (QWidget* wdg : std::initializer_list<QWidget*>{c.y, c.yLabel, c.relative, c.polar}) wdg->hide();
}

bool Usable(const TGroupControls& c, QLineEdit* field) {
  // In Qt, isHidden reports only a widget's own state. A field inside a hidden box does not count
  // as hidden itself, so the box has to be asked separately.
  return field && field->isEnabled() && !field->isHidden() && c.box && !c.box->isHidden();
}

}  // namespace

// Creates the panel's content and connects it. The groups start with all fields shown;
// LayoutCoordinateInput later fits them to the tool. Parent widgets own the new controls, while
// controls_ and buttons_ only hold pointers to them.
void TFenster::BuildCoordinateEntry() {
  QWidget* panel = Control("Koordinateneingabe");
  // Registers the widget under its name. It returns the plain QWidget pointer, so each call casts
  // back to the type it has just created.
  auto make = [this](QWidget* wdg, const char* name) {
    wdg->setObjectName(name);
    controls_[name] = wdg;
    return wdg;
  };
  static const char* const kCaptions[4] = {"", "1.) Erster Punkt", "2.) Zweiter Punkt", "3.) Dritter Punkt"};
  static const char* const kChecks[4][2] = {
      {}, {"&relativ", "&polar"}, {"r&elativ", "p&olar"}, {"re&lativ", "pol&ar"}};
  static const char* const kNames[4][8] = {
      {},
      {"GroupBox1", "x1eingabe", "y1eingabe", "Label17", "Label18", "Label3", "CheckBox1", "CheckBox3"},
      {"GroupBox2", "x2eingabe", "y2eingabe", "Label19", "Label20", "Label4", "CheckBox4", "CheckBox5"},
      {"GroupBox3", "x3eingabe", "y3eingabe", "Label21", "Label22", "Label23", "CheckBox6", "CheckBox7"}};
  for (int g = 1; g <= 3; ++g) {
    auto* box = static_cast<QGroupBox*>(make(new QGroupBox(kCaptions[g], panel), kNames[g][0]));
    box->setGeometry(kGroupLeft[g], 4, 159, 65);
    auto* xl = static_cast<QLabel*>(make(new QLabel(QString("x%1:").arg(g), box), kNames[g][3]));
    xl->setGeometry(6, 18, 28, 18);
    auto* x = static_cast<QLineEdit*>(make(new QLineEdit("0", box), kNames[g][1]));
    x->setGeometry(34, 18, 54, 20);
    auto* yl = static_cast<QLabel*>(make(new QLabel(QString("y%1:").arg(g), box), kNames[g][4]));
    yl->setGeometry(6, 40, 28, 18);
    auto* y = static_cast<QLineEdit*>(make(new QLineEdit("0", box), kNames[g][2]));
    y->setGeometry(34, 40, 54, 20);
    auto* note = static_cast<QLabel*>(make(new QLabel("Eingabe nur mit der Maus", box), kNames[g][5]));
    // The note wraps inside the group rather than lose its end.
    note->setGeometry(4, 18, 153, 40);
    note->setWordWrap(true);
    note->hide();
    auto* rel = static_cast<QCheckBox*>(make(new QCheckBox(kChecks[g][0], box), kNames[g][6]));
    // The switches as large as their captions need in the desktop's font.
    rel->setGeometry(92, 18, std::max(66, rel->sizeHint().width()), std::max(18, rel->sizeHint().height()));
    // The first point starts absolute, measured from the origin marker the
    // user sees; the later points are relative to the point before them.
    rel->setChecked(g != 1);
    // Without focus of their own the switches leave the keyboard in the edit field when clicked,
    // so a click on one does not count as leaving the field.
    rel->setFocusPolicy(Qt::NoFocus);
    auto* pol = static_cast<QCheckBox*>(make(new QCheckBox(kChecks[g][1], box), kNames[g][7]));
    pol->setGeometry(92, 40, std::max(66, pol->sizeHint().width()), std::max(18, pol->sizeHint().height()));
    pol->setFocusPolicy(Qt::NoFocus);
    for (QLineEdit* field : {x, y}) {
      field->installEventFilter(this);
      // In Qt, textEdited fires for the user's typing but not for setText. The proposals
      // RefreshCoordinateInput writes therefore start no preview.
      connect(field, &QLineEdit::textEdited, this, [this, field] { x1eingabeChange(field); });
      connect(field, &QLineEdit::editingFinished, this, [] {});
    }
    for (QCheckBox* check : {rel, pol})
      connect(check, &QCheckBox::clicked, this, [this, check] { CheckBox1Click(check); });
  }
  auto* ok = static_cast<QPushButton*>(make(new QPushButton("OK", panel), "Button2"));
  ok->setToolTip("OK");
  // The two buttons as wide as the wider caption needs in the desktop's font.
  const int buttonWidth = std::max({60, ok->sizeHint().width(), QPushButton("Abbrechen").sizeHint().width()});
  ok->setGeometry(496, 8, buttonWidth, 26);
  // The button takes focus by Tab but not by a mouse click, so a click on OK leaves the keyboard
  // in the field being typed.
  ok->setFocusPolicy(Qt::TabFocus);
  connect(ok, &QPushButton::clicked, this, [this, ok] { Button2Click(ok); });
  auto* cancel = static_cast<QPushButton*>(make(new QPushButton("Abbrechen", panel), "BitBtn2"));
  cancel->setToolTip("Abbrechen");
  cancel->setGeometry(496, 40, buttonWidth, 26);
  cancel->setFocusPolicy(Qt::TabFocus);
  connect(cancel, &QPushButton::clicked, this, [this, cancel] { BitBtn2Click(cancel); });

  // The button that shows the panel, and the hidden F2 item.
  if (auto* bar = qobject_cast<QToolBar*>(Control("ToolBar1"))) {
    auto* button = new TToolButton(bar);
    button->setObjectName("ToolButton83");
    button->setToolTip("Numerische Eingabe ");
    button->setText("123");
    button->setCheckable(true);
    button->Tag = 3;
    buttons_["ToolButton83"] = button;
    bar->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, button] {
      // The handler sets the button's state from the panel's; in context-help
      // mode the click did not toggle it and it stays as the panel is.
      if (!IsContextHelpMode()) button->setChecked(!button->isChecked());
      ToolButton83Click(button);
    });
  }
  QAction* toggle = AddAction("Tastatureingabeanaus1", "Tastatureingabe an/aus");
  toggle->setShortcut(QKeySequence(Qt::Key_F2));
  addAction(toggle);
  connect(toggle, &QAction::triggered, this, [this] {
    ToolButton83Click(this);
    gCrosshairX = gCrosshairY = -1;
  });
  // The program-wide Enter command.
  if (Tastatur1) connect(Tastatur1, &QAction::triggered, this, [this] { Tastatur1Click(this); });
}

// Shows or hides the panel for both the tool button and F2. The panel's own state decides, not the
// button's, so the two ways stay in step; the button is set to match.
void TFenster::ToolButton83Click(QObject*) {
  if (IsContextHelpMode()) {
    ShowHelpTopic(3);
    return;
  }
  QWidget* panel = Control("Koordinateneingabe");
  TToolButton* button = Button("ToolButton83");
  if (!panel->isHidden()) {
    if (button) button->setChecked(false);
    panel->hide();
    gPointTyped = 0;
    FormResize();
  } else {
    if (button) button->setChecked(true);
    // The panel has to be shown before the layout call, because LayoutCoordinateInput returns at
    // once for a hidden panel.
    Tastatureingabeeinblenden();
    LayoutCoordinateInput();
  }
  // The pair (-1, -1) stands for no crosshair remembered: KoordinateneingabeExit calls clr() only
  // when it finds another value.
  gCrosshairX = gCrosshairY = -1;
  gRedrawPending = 1;
  shortcutsein();
}

void TFenster::Tastatureingabeeinblenden() {
  QWidget* panel = Control("Koordinateneingabe");
  panel->show();
  if (gCursorClipped) cursorclip(false);
  FormResize();
}

// ---------------------------------------------------------------------------
// Layout by mode and phase

void TFenster::LayoutCoordinateInput() {
  QWidget* panel = Control("Koordinateneingabe");
  // The tools call this after every click; a hidden panel stays as it is.
  if (!panel || panel->isHidden() || !Control("GroupBox1")) return;
  // The empty first element lets the index equal the group number. The method works in four steps:
  // reset all groups, let the mode's branch hide and rename, move the buttons up to the last
  // group, and enable the fields of the awaited phase.
  TGroupControls g[4] = {{}, Group(*this, 1), Group(*this, 2), Group(*this, 3)};
  auto* ok = qobject_cast<QPushButton*>(Control("Button2"));
  auto* cancel = qobject_cast<QPushButton*>(Control("BitBtn2"));
  // The reset undoes what the branch of an earlier mode hid or renamed. Each branch below
  // therefore states only how its mode differs from three full groups.
  for (int k = 1; k <= 3; ++k) {
    const TGroupControls& c = g[k];
    for (QWidget* wdg : std::initializer_list<QWidget*>{c.box, c.x, c.y, c.xLabel, c.yLabel, c.relative, c.polar})
      wdg->show();
    c.mouseOnly->hide();
    // Capital letters mark absolute polar values and small ones relative: "D:" and "Phi:" against
    // "d:" and "phi:". For x and y the relative form is "dx:" and "dy:".
    const bool rel = c.relative->isChecked(), pol = c.polar->isChecked();
    c.xLabel->setText(pol ? (rel ? "d:" : "D:") : (rel ? "dx: " : "x:"));
    c.yLabel->setText(pol ? (rel ? "phi:" : "Phi:") : (rel ? "dy: " : "y:"));
  }
  ok->show();
  cancel->show();
  ok->move(496, ok->y());
  cancel->move(496, cancel->y());
  // Undoes the disabling that a mouse-only third group causes below.
  ok->setEnabled(true);

  const int m = gDrawingMode;
  // Sets the titles of the groups; a null title for the second or third hides that box, which also
  // lets the buttons move left.
  auto captions = [&g](const char* g1, const char* g2, const char* g3) {
    g[1].box->setTitle(QString::fromUtf8(g1));
    if (g2) g[2].box->setTitle(QString::fromUtf8(g2));
    else g[2].box->hide();
    if (g3) g[3].box->setTitle(QString::fromUtf8(g3));
    else g[3].box->hide();
  };
  if (In(m, {1, 8, 9, 701, 702})) {
    captions("1.) Startpunkt", "2.) Endpunkt", nullptr);
  } else if (In(m, {3, 16, 28})) {
    captions("1.) Erster Eckpunkt", "2.) Zweiter Eckpunkt", nullptr);
  } else if (In(m, {2, 17, 404, 810})) {
    captions("1.) Mittelpunkt", "2.) Radius", nullptr);
    SingleField(g[2], "r:");
  } else if (m == 206) {
    captions("1.) Kreis wählen", "2.) Radius", nullptr);
    MouseOnly(g[1]);
    SingleField(g[2], "r:");
  } else if (m == 202 || m == 204) {
    captions(m == 202 ? "1.) Kreis wählen" : "1.) Linie wählen", "2.) Punkt setzen", nullptr);
    MouseOnly(g[1]);
  } else if (In(m, {200, 201, 209, 805})) {
    // The parallels (201, 805) take their typed distance as the
    // perpendicular takes its length.
    captions("1.) Linie wählen", "Länge bestimmen", nullptr);
    MouseOnly(g[1]);
    SingleField(g[2], "L: ");
  } else if (In(m, {5, 11, 19})) {
    captions("1.) Mittelpunkt", "2.) Radius", "3.) Winkel");
    SingleField(g[2], "r:");
    // The third group holds two angles here, start and end, and they belong to two phases.
    // Relative and polar mean nothing for them, so the switches go.
    g[3].xLabel->setText("w1:");
    g[3].yLabel->setText("w2:");
    g[3].relative->hide();
    g[3].polar->hide();
  } else if (In(m, {14, 15, 26, 30, 31, 36, 37, 38, 400, 406})) {
    // A mode can be in both lists: 36, 37 and 406 start from a centre and have no third point,
    // while 26 starts from a first point and has none either.
    const bool centre = In(m, {36, 37, 406});
    const bool noThird = In(m, {26, 36, 37, 406});
    captions(centre ? "1.) Mittelpunkt" : "1.) Erster Punkt", "2.) Zweiter Punkt",
             noThird ? nullptr : "3.) Dritter Punkt");
  } else if (m == 4 || m == 18) {
    captions("1.) Mittelpunkt", "2.) Radius", nullptr);
    g[2].xLabel->setText("xr:");
    g[2].yLabel->setText("yr:");
    g[2].relative->hide();
    g[2].polar->hide();
  } else if (In(m, {6, 12, 21})) {
    captions("1.) Mittelpunkt", "2.) Radien", "3.) Winkel");
    g[2].xLabel->setText("xr:");
    g[2].yLabel->setText("yr:");
    g[3].xLabel->setText("w1:");
    g[3].yLabel->setText("w2:");
    for (int k : {2, 3}) {
      g[k].relative->hide();
      g[k].polar->hide();
    }
  } else if (In(m, {101, 102, 103})) {
    captions("1.) Erste Linie wählen", "2.) Zweite Linie wählen", nullptr);
    MouseOnly(g[1]);
    MouseOnly(g[2]);
  } else if (m == 104) {
    captions("1.) Linie wählen", "2.) Kreis wählen", nullptr);
    MouseOnly(g[1]);
    MouseOnly(g[2]);
  } else if (In(m, {105, 203, 205})) {
    captions("1.) Ersten Kreis wählen", "2.) Zweiten Kreis wählen", nullptr);
    MouseOnly(g[1]);
    MouseOnly(g[2]);
  } else if (m == 106) {
    captions("1.) Kreis wählen", "2.) Linie wählen", nullptr);
    MouseOnly(g[1]);
    MouseOnly(g[2]);
  } else if (m == 10 || m == 34) {
    captions("1.) Startpunkt", "2.) Endpunkt", "3. Stützpunkte setzen");
    // Start and end can be typed, but the points after them come from the mouse. In that phase OK
    // is disabled below while Abbrechen stays usable.
    MouseOnly(g[3]);
  } else if (m == 25 || m == 35) {
    captions("1.) Startpunkt", "2.) Stützpunkt", nullptr);
  } else if (m == 100) {
    captions("Selektieren", nullptr, nullptr);
    MouseOnly(g[1]);
    // The second box is hidden, so this note is not seen. Its own state still counts as shown, and
    // the test for phase 2 below relies on that to take the buttons away.
    g[2].mouseOnly->show();
  } else if (m == 119 || m == 606) {
    captions("1.) Selektieren", m == 606 ? "2.) Punkt Verschieben" : "2.) Verschieben", nullptr);
    MouseOnly(g[1]);
  } else if (m == 132 || m == 134) {
    // One input serves four purposes, told apart by two flags: both set is the common origin, one
    // alone the origin of the grid or of the coordinates, and none the reference point.
    const char* caption = gSetGridOrigin ? (gSetCoordinateOrigin ? "Nullpunkt" : "Rasternullpunkt")
                                         : (gSetCoordinateOrigin ? "Koordinatennullpunkt" : "Referenzpunkt");
    captions(caption, nullptr, nullptr);
  } else {
    captions("Funktion ausführen", nullptr, nullptr);
    MouseOnly(g[1]);
    // As for mode 100, the note inside the hidden box only makes the phase 2 test hide the
    // buttons.
    g[2].mouseOnly->show();
    g[2].x->hide();
    g[2].y->hide();
  }

  if (g[3].box->isHidden()) {
    ok->move(332, ok->y());
    cancel->move(332, cancel->y());
  }
  // This test must come after the one for the third group. When both boxes are hidden, the buttons
  // are first put at 332 and then end at 168, beside the only group left.
  if (g[2].box->isHidden()) {
    ok->move(168, ok->y());
    cancel->move(168, cancel->y());
  }

  auto enable = [](QLineEdit* field, bool on) {
    field->setEnabled(on);
    QPalette p = field->palette();
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : field->palette().color(QPalette::Button));
    field->setPalette(p);
  };
  // Only the group of the awaited point accepts typing; phases 3 to 5 share the third group. For
  // other phase numbers the fields keep the state they had. gPointTyped takes over the in-progress
  // flag of the phase.
  switch (ExpectedPoint()) {
    case 1:
      enable(g[1].x, true);
      enable(g[1].y, true);
      for (int k : {2, 3}) {
        enable(g[k].x, false);
        enable(g[k].y, false);
      }
      gPointTyped = gClickInProgress1;
      if (!g[1].mouseOnly->isHidden()) {
        ok->hide();
        cancel->hide();
      }
      break;
    case 2:
      enable(g[2].x, true);
      enable(g[2].y, true);
      for (int k : {1, 3}) {
        enable(g[k].x, false);
        enable(g[k].y, false);
      }
      gPointTyped = gClickInProgress2;
      if (!g[2].mouseOnly->isHidden()) {
        ok->hide();
        cancel->hide();
      }
      break;
    case 3:
    case 4:
    case 5:
      for (int k : {1, 2}) {
        enable(g[k].x, false);
        enable(g[k].y, false);
      }
      gPointTyped = gClickInProgress3;
      // Here OK is only disabled, unlike phases 1 and 2 where both buttons go, so the user can
      // still end the tool with Abbrechen.
      if (!g[3].mouseOnly->isHidden()) ok->setEnabled(false);
      // An arc takes its start angle in phase 3 and its end angle after that, so just one of the
      // two fields is open at a time. The in-progress flag changes with the field.
      if (IsArcMode(m)) {
        const bool start = ExpectedPoint() == 3;
        enable(g[3].x, start);
        enable(g[3].y, !start);
        if (!start) gPointTyped = gClickInProgress4;
      } else {
        enable(g[3].x, true);
        enable(g[3].y, true);
      }
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Live proposals

void TFenster::RefreshCoordinateInput() {
  QWidget* panel = Control("Koordinateneingabe");
  if (!panel || panel->isHidden()) return;
  const int decimals = gUnitName == "mm" ? 1 : (gUnitName == "cm" || gUnitName == "in") ? 2 : 3;
  const int phase = ExpectedPoint();
  const int m = gDrawingMode;
  const double s = CurrentScale();
  // The reverse of the division in ParseTypedPoint: a world length of 5 at scale 2 and unit factor
  // 1 shows as 10.
  auto length = [decimals](double worldLength) {
    return platform::FloatToTextFixed(worldLength * CurrentScale() * gUnitFactor, decimals, '.');
  };
  std::string t1, t2;
  bool haveT2 = true;
  if (phase == 2 && IsCircleMode(m)) {
    // Mode 206 keeps its circle radius in world units, while the other modes keep theirs in pixels
    // and need the zoom. ApplyCoordinateInput stores the radius with the same difference.
    t1 = length(m == 206 ? gCircleRadius : gCircleRadius * gZoom);
    haveT2 = false;
  } else if (phase >= 3 && phase <= 4 && IsArcMode(m)) {
    float start = 0, end = 0;
    ShownArcAngles(start, end);
    t1 = platform::FloatToTextFixed(start, decimals, '.');
    // Brings the end angle back into one turn: 400 shows as 40 and -30 as 330.
    if (end > 360) end -= 360;
    if (end < 0) end += 360;
    t2 = phase == 4 ? platform::FloatToTextFixed(end, decimals, '.') : std::string();
  } else if (phase == 2 && IsEllipseMode(m)) {
    t1 = length(gRadius1 * gZoom);
    t2 = length(gRadius2 * gZoom);
  } else if (phase == 2 && In(m, {3, 16, 28}) && Group(*this, 2).relative->isChecked() &&
             !Group(*this, 2).polar->isChecked() && gCoordinateRotation != 0) {
    // The turned rectangle's sides along the user's axes, signed as OK takes
    // them, so that confirming the proposal gives the corner shown.
    const double r = gCoordinateRotation;
    // Projects the diagonal on the user's two axes, the reverse of TurnedCorner. With rotation 90
    // and a diagonal of (20, -30) the width is 30 and the height 20.
    const double dx = gPoint2X - gPoint1X, dy = gPoint2Y - gPoint1Y;
    t1 = length((dx * std::cos(DegToRad(-r)) + dy * std::sin(DegToRad(-r))) * gZoom);
    t2 = length((dx * std::cos(DegToRad(90 - r)) + dy * std::sin(DegToRad(90 - r))) * gZoom);
  } else if (phase == 2 && In(m, {200, 201, 805})) {
    // The distance from the construction's reference point, as OK takes it.
    const double px = gPoint2X * gZoom + gViewOriginX, py = gPoint2Y * gZoom + gViewOriginY;
    double fx = 0, fy = 0;
    ConstructionReferencePoint(m, px, py, fx, fy);
    t1 = length(std::hypot(px - fx, py - fy));
    haveT2 = false;
  } else if (phase >= 1 && phase <= 4) {
    const int group = phase >= 3 ? 3 : phase;
    const TGroupControls c = Group(*this, group);
    // The group's own boxes in every phase: OK reads the proposal with them.
    const bool rel = c.relative->isChecked();
    const bool pol = c.polar->isChecked();
    double px = 0, py = 0;
    // The point comes in pixels and is turned into world coordinates first, because the two
    // possible bases are in world units.
    CoordinatePointOfPhase(px, py);
    px = px * gZoom + gViewOriginX;
    py = py * gZoom + gViewOriginY;
    const double bx = rel ? gReferencePointX * gZoom : gUserOriginX;
    const double by = rel ? gReferencePointY * gZoom : gUserOriginY;
    if (pol) {
      const double d = std::hypot(px - bx, py - by);
      t1 = length(d);
      // Screen y is negated so that angles grow counterclockwise, and the rotation is taken off
      // because the field counts from the user's x axis. A point as far right of the base as below
      // it gives -45, shown as 315; with rotation 90 it is shown as 225.
      double a = std::atan2(-(py - by), px - bx) * 180.0 / 3.14159265358979323846 - gCoordinateRotation;
      while (a < 0) a += 360;
      while (a >= 360) a -= 360;
      t2 = platform::FloatToTextFixed(a, decimals, '.');
    } else {
      const double r = DegToRad(gCoordinateRotation);
      const double dx = px - bx, dy = py - by;
      // Turns the offset back into the user's system, undoing the rotation in ParseTypedPoint.
      // With rotation 90 a point 10 above the base gives ux = 10 and uy = 0. The second value is
      // negated because typed y grows upwards.
      const double ux = dx * std::cos(r) - dy * std::sin(r);
      const double uy = dy * std::cos(r) + dx * std::sin(r);
      t1 = platform::FloatToTextFixed(ux * s * gUnitFactor, decimals, '.');
      t2 = platform::FloatToTextFixed(-uy * s * gUnitFactor, decimals, '.');
    }
  } else {
    return;
  }
  const int group = phase >= 3 ? 3 : phase;
  const TGroupControls c = Group(*this, group);
  if (group == 3 && IsArcMode(m)) {
    // The two angles are treated separately: each phase writes only its own field, so the
    // confirmed start angle stays while the end angle follows the pointer.
    if (phase == 3 && !c.x->hasFocus()) c.x->setText(QString::fromStdString(t1));
    if (phase == 4 && !c.y->hasFocus()) c.y->setText(QString::fromStdString(t2));
    return;
  }
  // Focus in either field stops both proposals. Otherwise a pointer move could replace the half of
  // a point the user has already typed.
  if (c.x->hasFocus() || c.y->hasFocus()) return;
  c.x->setText(QString::fromStdString(t1));
  if (haveT2) c.y->setText(QString::fromStdString(t2));
}

// ---------------------------------------------------------------------------
// OK

bool TFenster::TypedFieldsReadable(std::initializer_list<QLineEdit*> fields) {
  // Checks the fields in order and stops at the first bad one, which gets the focus with its text
  // selected so that typing replaces it. Null and hidden fields are skipped, since their values
  // are not used.
  for (QLineEdit* field : fields) {
    if (!field || field->isHidden()) continue;
    const std::string text = field->text().trimmed().toStdString();
    if (TypedNumberValid(text)) continue;
    // A text that is no number moves nothing: the point would land on 0.
    platform::ShowMessage(platform::MsgType::Warning, "\"" + text + "\" ist keine gültige Zahl.");
    field->setFocus();
    field->selectAll();
    return false;
  }
  return true;
}

// Turns the fields of the awaited phase into a point and passes it to the tool as a press. The
// exact value goes into the global points first, because the press itself carries only whole
// pixels. The phase is read once at the start, since the press can move the tool on.
void TFenster::ApplyCoordinateInput(QObject* Sender) {
  const int phase = ExpectedPoint();
  const int m = gDrawingMode;
  const double s = CurrentScale();
  // The limit is 10000 world units, expressed in the typed unit: at unit factor 1 and scale 2 the
  // fields accept -20000 to 20000.
  const double range = 10000 * gUnitFactor * s;
  const TGroupControls c = Group(*this, phase >= 3 ? 3 : std::max(phase, 1));
  if (phase >= 1 && phase <= 4 && !TypedFieldsReadable({c.x, c.y})) return;

  // The common steps: the phase's fields as a point, the reference point
  // moved there, and the click routine of the phase.
  auto typedPoint = [&](int slot) {
    NormaliseEditNumber(c.x, -range, range);
    if (!c.y->isHidden()) NormaliseEditNumber(c.y, -range, range);
    double wx = 0, wy = 0;
    ParseTypedPoint(c.x->text().toStdString(), c.y->text().toStdString(), c.relative->isChecked(),
                    c.polar->isChecked(), wx, wy);
    *SlotX(slot) = (wx - gViewOriginX) / gZoom;
    *SlotY(slot) = (wy - gViewOriginY) / gZoom;
    // The marker is toggled once with the old reference point and once with the new one. The two
    // assignments must stay between the calls, or the pair would not act on both places.
    ToggleReferencePointMarker();
    gReferencePointX = wx / gZoom;
    gReferencePointY = wy / gZoom;
    ToggleReferencePointMarker();
  };
  auto click = [&](int state, double x, double y) {
    // The flag is up only while the press is dispatched, so the tool can tell a typed point from a
    // click of the mouse.
    gTypedPointApplying = 1;
    DispatchPress(state, m, Sender, static_cast<int>(platform::Round(x)),
                  static_cast<int>(platform::Round(y)));
    gTypedPointApplying = 0;
  };

  switch (phase) {
    case 1:
      typedPoint(1);
      click(1, gPoint1X, gPoint1Y);
      break;
    case 2:
      // In this mode the flag is set early, so clr() already runs with it; in the others click()
      // sets it.
      if (gMoveLayerMode) gTypedPointApplying = 1;
      clr();
      gCrosshairX = gCrosshairY = -1;
      if (IsCircleMode(m)) {
        NormaliseEditNumber(c.x, -range, range);
        // A world length; the division by the zoom on the next line makes it pixels. A typed 50 at
        // unit factor 1, scale 2 and zoom 5 is 25 in the world and 5 on the screen.
        const double radius = platform::StrToFloatAnySeparator(c.x->text().toStdString()) / gUnitFactor / s;
        gRadius1 = gRadius2 = radius / gZoom;
        if (m == 206) gCircleRadius = radius;
        // The tools take the radius from point 2: exactly the typed one.
        gPoint2X = gPoint1X + gRadius1;
        gPoint2Y = gPoint1Y;
      } else if (IsEllipseMode(m)) {
        NormaliseEditNumber(c.x, -range, range);
        NormaliseEditNumber(c.y, -range, range);
        gRadius1 = platform::StrToFloatAnySeparator(c.x->text().toStdString()) / gUnitFactor / s / gZoom;
        gRadius2 = platform::StrToFloatAnySeparator(c.y->text().toStdString()) / gUnitFactor / s / gZoom;
        // Point 2 becomes the corner of the box spanned by the two radii from the centre, turned
        // with the coordinate system.
        TurnedCorner(gRadius1, gRadius2, gPoint2X, gPoint2Y);
      } else if (In(m, {3, 16, 28}) && c.relative->isChecked() && !c.polar->isChecked() &&
                 gCoordinateRotation != 0) {
        // A rectangle in a turned system: width and height run along the
        // user's axes, so the far corner is found side by side.
        NormaliseEditNumber(c.x, -range, range);
        NormaliseEditNumber(c.y, -range, range);
        const double w = platform::StrToFloatAnySeparator(c.x->text().toStdString()) / gUnitFactor / s / gZoom;
        const double h = platform::StrToFloatAnySeparator(c.y->text().toStdString()) / gUnitFactor / s / gZoom;
        double p3x = 0, p3y = 0;
        TurnedCorner(w, h, gPoint2X, gPoint2Y, &p3x, &p3y);
        ToggleReferencePointMarker();
        // Equal to the world position divided by the zoom, the form in which typedPoint stores the
        // reference point too. The next relative entry is then measured from this corner.
        gReferencePointX = gPoint2X + gViewOriginX / gZoom;
        gReferencePointY = gPoint2Y + gViewOriginY / gZoom;
        ToggleReferencePointMarker();
        // Draws two sides of the rectangle, from point 1 along the width to the corner after it
        // and then along the height to the far corner.
        platform::Canvas& canvas = PaintBoxCanvas();
        canvas.MoveTo(static_cast<int>(platform::Round(gPoint1X)), static_cast<int>(platform::Round(gPoint1Y)));
        canvas.LineTo(static_cast<int>(platform::Round(p3x)), static_cast<int>(platform::Round(p3y)));
        canvas.LineTo(static_cast<int>(platform::Round(gPoint2X)), static_cast<int>(platform::Round(gPoint2Y)));
      } else if (In(m, {200, 201, 805})) {
        // The typed distance from the construction's reference point, in
        // the direction the pointer last showed.
        NormaliseEditNumber(c.x, -range, range);
        const double d = platform::StrToFloatAnySeparator(c.x->text().toStdString()) / gUnitFactor / s;
        double px = 0, py = 0;
        // Without a direction there is no point to set: no press is sent and the tool goes on
        // waiting for the same one.
        if (!TypedConstructionPoint(m, d, px, py)) break;
        gPoint2X = (px - gViewOriginX) / gZoom;
        gPoint2Y = (py - gViewOriginY) / gZoom;
      } else {
        typedPoint(2);
      }
      click(2, gPoint2X, gPoint2Y);
      break;
    case 3:
    case 4:
      clr();
      gCrosshairX = gCrosshairY = -1;
      if (IsArcMode(m)) {
        for (QLineEdit* f : {c.x, c.y}) {
          NormaliseEditNumber(f, -range, range);
          NormaliseEditNumber(f, 0, 360);
        }
        float sAngle = static_cast<float>(platform::StrToFloatAnySeparator(c.x->text().toStdString()));
        float eAngle = static_cast<float>(platform::StrToFloatAnySeparator(c.y->text().toStdString()));
        // The globals keep the angles within one turn, while the local end angle may run past 360:
        // start 300 and end 60 give 420. The point on the ellipse is the same for 60 and 420.
        gEntryArcStartAngle = sAngle;
        gEntryArcEndAngle = eAngle;
        if (eAngle < sAngle) eAngle += 360;
        ArcPointAtAngle(phase == 3 ? sAngle : eAngle, *SlotX(phase), *SlotY(phase));
        click(phase, *SlotX(phase), *SlotY(phase));
      } else {
        typedPoint(phase);
        // These modes define a circle by three points, so it is computed from the exact points
        // before the press, which is rounded to pixels. Mode 38 hands over its third point as the
        // middle one, between points 1 and 2.
        if (phase == 3 && In(m, {14, 15, 30, 31, 400, 38})) {
          if (m == 38)
            CircleThroughThreePoints(gPoint1X, gPoint1Y, gPoint3X, gPoint3Y, gPoint2X, gPoint2Y);
          else
            CircleThroughThreePoints(gPoint1X, gPoint1Y, gPoint2X, gPoint2Y, gPoint3X, gPoint3Y);
        }
        click(phase, *SlotX(phase), *SlotY(phase));
      }
      break;
    default: break;
  }
  // The press may have moved the tool to its next phase, so the panel is laid out again to open
  // the fields of that phase.
  LayoutCoordinateInput();
}

void TFenster::Button2Click(QObject* Sender) {
  if (IsContextHelpMode()) {
    ShowHelpTopic(1001);
    return;
  }
  ApplyCoordinateInput(Sender);
  // Asked again after the point was applied, so that the focus goes to the field of the next point
  // and not to the one just confirmed.
  const int phase = ExpectedPoint();
  const int group = phase >= 3 ? 3 : std::max(phase, 1);
  const TGroupControls c = Group(*this, group);
  QLineEdit* next = nullptr;
  if (phase >= 1 && phase <= 3) next = c.x;
  // In phase 4 of an arc the start angle is done and its field closed, so the end angle's field is
  // next.
  if (phase == 4 && IsArcMode(gDrawingMode)) next = c.y;
  if (next && Usable(c, next))
    next->setFocus();
  else if (phase <= 3 || IsArcMode(gDrawingMode))
    setdummyfocus();
  shortcutsein();
  // No pointer move follows a typed point: the status line asks at once for
  // the point the tool now waits for.
  ShowClickPrompt();
}

// ---------------------------------------------------------------------------
// Preview while typing

void TFenster::x1eingabeChange(QObject* Sender) {
  auto* field = qobject_cast<QLineEdit*>(Sender);
  // Only typing in the field that holds the focus moves the preview.
  if (!field || !field->hasFocus()) return;
  const int phase = ExpectedPoint();
  if (phase < 1 || phase > 4) return;
  const int m = gDrawingMode;
  const bool arc = phase >= 3 && IsArcMode(m);
  const TGroupControls c = Group(*this, std::min(phase, 3));
  // Nothing moves while a field of the point is empty; a hidden field, and
  // the end angle while the start angle is typed, do not count.
  if (c.x->text().isEmpty() || (!c.y->isHidden() && !(arc && phase == 3) && c.y->text().isEmpty())) return;
  const double s = CurrentScale();
  const double range = 10000 * gUnitFactor * s;
  // The same limit as in ApplyCoordinateInput. A hidden second field counts as 0.
  const double a = ReadEditNumber(c.x, -range, range);
  const double b = c.y->isHidden() ? 0 : ReadEditNumber(c.y, -range, range);
  double px = 0, py = 0;
  if (arc) {
    // The start angle, and in the fourth phase the end angle, on the arc's
    // ellipse; the end runs on to a full turn while only the start is known.
    gEntryArcStartAngle = static_cast<float>(ReadEditNumber(c.x, -360, 360));
    gEntryArcEndAngle = phase == 3 ? 360.0f : static_cast<float>(ReadEditNumber(c.y, -360, 360));
    ArcPointAtAngle(phase == 3 ? gEntryArcStartAngle : gEntryArcEndAngle, px, py);
  } else if (phase == 2 && IsCircleMode(m)) {
    gRadius1 = a / gUnitFactor / s / gZoom;
    gRadius2 = 0;
    // The preview point lies to the right of the centre at the typed radius, the same place OK
    // uses for point 2.
    px = gPoint1X + gRadius1;
    py = gPoint1Y;
  } else if (phase == 2 && IsEllipseMode(m)) {
    gRadius1 = a / gUnitFactor / s / gZoom;
    gRadius2 = b / gUnitFactor / s / gZoom;
    TurnedCorner(gRadius1, gRadius2, px, py);
  } else if (phase == 2 && In(m, {3, 16, 28}) && c.relative->isChecked() && !c.polar->isChecked() &&
             gCoordinateRotation != 0) {
    // The far corner of the turned rectangle, as OK finds it.
    TurnedCorner(a / gUnitFactor / s / gZoom, b / gUnitFactor / s / gZoom, px, py);
  } else if (phase == 2 && In(m, {200, 201, 805})) {
    double wx = 0, wy = 0;
    // Without a direction the preview stays where it is.
    if (!TypedConstructionPoint(m, a / gUnitFactor / s, wx, wy)) return;
    px = (wx - gViewOriginX) / gZoom;
    py = (wy - gViewOriginY) / gZoom;
  } else {
    double wx = 0, wy = 0;
    // ParseTypedPoint takes texts, so the numbers already read are written out again with a point
    // as separator. Using it here gives the preview the same base, rotation and polar rule as OK.
    ParseTypedPoint(platform::FloatToText(a, '.'), platform::FloatToText(b, '.'),
                    c.relative->isChecked(), c.polar->isChecked(), wx, wy);
    px = (wx - gViewOriginX) / gZoom;
    py = (wy - gViewOriginY) / gZoom;
  }
  // The typed point reaches the tool as a pointer move, so the tool draws its usual preview. The
  // position is rounded to whole pixels; the exact one is set only when OK is pressed.
  DispatchMove(phase, m, this, static_cast<int>(platform::Round(px)),
               static_cast<int>(platform::Round(py)));
  field->update();
}

// ---------------------------------------------------------------------------
// Keyboard work in the panel

void TFenster::x1eingabeEnter(QObject* Sender) {
  // Shortcuts are switched off so that typed keys go to the field and trigger no commands. Leaving
  // the field does not switch them on again: OK, Abbrechen and the panel's button do that through
  // shortcutsein.
  shortcutsaus();
  if (auto* field = qobject_cast<QLineEdit*>(Sender)) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, QColor(0, 255, 255));
    field->setPalette(p);
  }
}

// Restores the field's look, normalises its number and steers the focus so that it stays within
// the awaited point or goes to OK.
void TFenster::x1eingabeExit(QObject* Sender, QWidget* nowFocused) {
  auto* field = qobject_cast<QLineEdit*>(Sender);
  if (!field) return;
  QPalette p = field->palette();
  p.setColor(QPalette::Base, Qt::white);
  field->setPalette(p);
  NormaliseEditNumber(field, -10000000, 10000000);
  // When the focus left for nowhere or already went to one of the two buttons, it is not
  // redirected.
  if (!nowFocused || nowFocused == Control("Button2") || nowFocused == Control("BitBtn2")) return;
  auto usable = [](QWidget* wdg) { return wdg && wdg->isEnabled() && !wdg->isHidden(); };
  for (int g = 1; g <= 3; ++g) {
    const TGroupControls c = Group(*this, g);
    // Leaving y leads back to x of the same group, so Tab circles within one point. In phase 4 of
    // an arc x3 is disabled, and y3 leads to OK through the next test instead.
    if (field == c.y && Usable(c, c.x)) {
      c.x->setFocus();
      return;
    }
    if (field == c.y && g == 3) {
      if (QWidget* ok = Control("Button2")) ok->setFocus();
      return;
    }
    // With no second field to go to, x leads straight to OK. This serves the single radius in
    // group 2 and the start angle of an arc, whose y3 is still disabled.
    if (field == c.x && g >= 2 && !usable(c.y)) {
      if (QWidget* ok = Control("Button2")) ok->setFocus();
      return;
    }
  }
}

void TFenster::CheckBox1Click(QObject* Sender) {
  // The layout runs first because the field labels depend on the switches. After that the focus
  // returns to the first field of the same group if it can take input.
  LayoutCoordinateInput();
  ShowCoordinateStatus();
  for (int g = 1; g <= 3; ++g) {
    const TGroupControls c = Group(*this, g);
    if (Sender == c.relative || Sender == c.polar) {
      if (Usable(c, c.x)) c.x->setFocus();
      return;
    }
  }
}

// Ends the running tool by the number range its mode falls in. The ranges are inclusive and do not
// overlap, so at most one routine runs. Modes in none of them, such as 100 or 132, only have their
// click flags cleared.
void TFenster::BitBtn2Click(QObject*) {
  const int m = gDrawingMode;
  // A routine may not have been set, and calling an empty one would fail, so it is tested first.
  auto end = [](const TEndRoutine& r) {
    if (r) r();
  };
  auto inRanges = [m](std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [lo, hi] : ranges)
      if (m >= lo && m <= hi) return true;
    return false;
  };
  if (inRanges({{1, 8}, {10, 12}, {14, 15}, {25, 26}, {28, 29}, {36, 36}, {135, 135}, {800, 802}, {810, 810}}))
    end(gToolRoutines.EndLineTool);
  else if (inRanges({{9, 9}, {16, 24}, {30, 35}, {37, 38}}))
    end(gToolRoutines.AbortAreaTool);
  else if (inRanges({{101, 106}, {121, 129}, {137, 138}}))
    end(gToolRoutines.EndModifyTool);
  else if (inRanges({{107, 108}, {110, 112}, {114, 119}, {142, 142}, {600, 602}, {606, 606}}))
    end(gToolRoutines.EndSelectionTool);
  else if (inRanges({{200, 213}, {803, 809}, {811, 812}}))
    end(gToolRoutines.EndConstructionTool);
  else if (inRanges({{300, 319}}))
    end(gToolRoutines.EndMeasureTool);
  else if (inRanges({{400, 407}}))
    end(gToolRoutines.EndGradientTool);
  else if (inRanges({{450, 456}}))
    end(gToolRoutines.EndImageTool);
  else if (inRanges({{500, 504}}))
    end(gToolRoutines.EndTextTool);
  gClickInProgress1 = gClickInProgress2 = gClickInProgress3 = gClickInProgress4 =
      gClickInProgress5 = 0;
  shortcutsein();
  // The status line asks for what the tool now waits for, as after Esc.
  ShowClickPrompt();
}

void TFenster::KoordinateneingabeExit(QObject*) {
  if (gCrosshairX != -1 || gCrosshairY != -1) {
    clr();
    gCrosshairX = gCrosshairY = -1;
  }
}

// Enter confirms an open coordinate panel and then goes on: open transformation panels are applied
// as well, and last a focused number field.
void TFenster::Tastatur1Click(QObject*) {
  if (QWidget* panel = Control("Koordinateneingabe"); panel && !panel->isHidden()) Button2Click(this);
  static const std::pair<const char*, const char*> kApply[] = {
      {"Drehpanel", "Drehung ausführen"},
      {"Verschiebenpanel", "Verschieben ausführen"},
      {"Skalierenpanel", "Skalieren ausführen"},
      {"Spiegelnpanel", "Spiegeln ausführen"}};
  for (const auto& [panelName, caption] : kApply) {
    QWidget* panel = Control(panelName);
    if (!panel || panel->isHidden()) continue;
    // The button is found by its German caption or tooltip, not by object name. Both sides must
    // therefore match to the letter; a changed caption would leave Enter without effect in that
    // panel.
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>())
      if (b->text() == QString::fromUtf8(caption) || b->toolTip() == QString::fromUtf8(caption)) b->click();
  }
  static const char* const kSpinFields[] = {"FSpinEdit1", "FSpinEdit2", "FSpinEdit3", "FSpinEdit5",
                                            "FSpinEdit6", "FSpinEdit7", "FSpinEdit8", "FSpinEdit9",
                                            "FSpinEdit10", "FSpinEdit11", "FSpinEdit16",
                                            "FSpinEdit17", "FSpinEdit19"};
  for (const char* name : kSpinFields) {
    // Only one widget can hold the focus, so the search ends at the first match.
    QWidget* field = Control(name);
    if (!field || !field->hasFocus()) continue;
    // Leaving the field runs its exit handler, which applies the value.
    setdummyfocus();
    return;
  }
}
