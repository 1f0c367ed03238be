// The numeric transform panels of the selection tool: rotate ("Drehen"),
// move ("Verschieben"), scale ("Skalieren") and mirror ("Spiegeln"). Each
// shows a live XOR preview of its result, lets the user pick the pivot,
// fixed point or axis on a small picture of the selection's box, and applies
// the transformation as one undo step. While a panel is open the rest of the
// window is locked.
#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>
#include <cmath>
#include <functional>
#include <numbers>

#include "editing/selectiontool.h"
#include "editing/transformpreview.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/optionpanels.h"
#include "platform/numbers.h"
#include "settings/spinfield.h"
#include "state/display.h"
#include "state/editing.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/toolcontrols.h"

namespace {

// A small picture of the selection's box on which a point or an axis is
// picked; it marks the current choice.
class TChoicePicture : public QWidget {
 public:
  // The object name is the key under which the handlers fetch the picture again through Picture().
  // A width above 28 makes room for the strip with "0" and "R".
  TChoicePicture(QWidget* parent, const char* name, int width, bool axes)
      : QWidget(parent), axes_(axes) {
    setObjectName(name);
    setFixedSize(width, 28);
    // Without tracking, Qt reports moves only while a button is held, and the rotate picture could
    // not change its hint under a hovering pointer.
    setMouseTracking(true);
  }
  // Both callbacks receive widget pixels, not codes; the receiver maps them to a choice. An unset
  // callback is skipped.
  std::function<void(int, int)> OnPress;
  std::function<void(int, int)> OnMove;
  // The chosen code (-1: none): a point code 0..10 or an axis code 1..6.
  int Choice = -1;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (OnPress) OnPress(e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (OnMove) OnMove(e->position().toPoint().x(), e->position().toPoint().y());
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::darkGray);
    // The outline runs from pixel 4 to pixel 23, so 4, 14 and 23 are the left, middle and right
    // positions that all the markers below use.
    p.drawRect(4, 4, 19, 19);
    if (width() > 28) {  // the strip of the user origin and the reference point
      p.drawText(QRect(28, 0, width() - 28, 14), Qt::AlignCenter, "0");
      p.drawText(QRect(28, 14, width() - 28, 14), Qt::AlignCenter, "R");
    }
    p.setPen(QPen(Qt::red, 2));
    if (axes_) {
      // The axis codes match those PickMirrorAxis assigns: 1 and 2 pass through the middle
      // (vertical, horizontal), 3 and 4 are the left and right edges, 5 and 6 the bottom and top
      // edges. Changing one place means changing the other.
      switch (Choice) {
        case 1: p.drawLine(14, 1, 14, 26); break;
        case 2: p.drawLine(1, 14, 26, 14); break;
        case 3: p.drawLine(4, 1, 4, 26); break;
        case 4: p.drawLine(23, 1, 23, 26); break;
        case 5: p.drawLine(1, 23, 26, 23); break;
        case 6: p.drawLine(1, 4, 26, 4); break;
        default: break;
      }
      return;
    }
    // Indexed by the same point codes as BoxPoint: code 5 gives (23, 23), the lower right corner,
    // just as BoxPoint(5) gives the maximum x and y.
    static const int kX[9] = {14, 4, 23, 14, 4, 23, 14, 4, 23};
    static const int kY[9] = {14, 4, 4, 4, 23, 23, 23, 14, 14};
    if (Choice >= 0 && Choice <= 8) p.drawEllipse(QPoint(kX[Choice], kY[Choice]), 3, 3);
    // The codes beyond the box are framed on the strip instead: 9 around the upper "0", 10 around
    // the lower "R".
    if (Choice == 9) p.drawRect(29, 2, width() - 31, 10);
    if (Choice == 10) p.drawRect(29, 16, width() - 31, 10);
  }

 private:
  bool axes_;
};

// The cast yields null when the control is of another type, so callers test the result before
// using it.
template <typename T>
T* Find(TFenster& w, const char* name) {
  return qobject_cast<T*>(w.Control(name));
}

TFSpinEdit* TransformField(TFenster& w, const char* name) { return Find<TFSpinEdit>(w, name); }

// A missing button counts as not checked.
bool TransformChecked(TFenster& w, const char* name) {
  auto* b = Find<QAbstractButton>(w, name);
  return b && b->isChecked();
}

// TChoicePicture has no Q_OBJECT macro, so qobject_cast cannot be used for it; dynamic_cast does
// the job.
TChoicePicture* Picture(TFenster& w, const char* name) {
  return dynamic_cast<TChoicePicture*>(w.Control(name));
}

// The world length of a length typed in the user's unit, and back.
double ToWorld(double userLength) { return userLength / gUnitFactor / CurrentLayerScale(); }
// With a unit factor of 0.1 and a layer scale of 2, a world length of 50 becomes 10, and
// ToWorld(10) gives 50 again. The two must stay exact inverses.
double ToUser(double worldLength) { return worldLength * gUnitFactor * CurrentLayerScale(); }

// A point on the selection's box by the codes 0..8 (top = smallest y).
bool BoxPoint(int code, double& x, double& y) {
  const double cx = (gSelectionMinX + gSelectionMaxX) / 2, cy = (gSelectionMinY + gSelectionMaxY) / 2;
  // An unknown code returns false and leaves x and y as the caller set them.
  switch (code) {
    case 0: x = cx, y = cy; return true;
    case 1: x = gSelectionMinX, y = gSelectionMinY; return true;
    case 2: x = gSelectionMaxX, y = gSelectionMinY; return true;
    case 3: x = cx, y = gSelectionMinY; return true;
    case 4: x = gSelectionMinX, y = gSelectionMaxY; return true;
    case 5: x = gSelectionMaxX, y = gSelectionMaxY; return true;
    case 6: x = cx, y = gSelectionMaxY; return true;
    case 7: x = gSelectionMinX, y = cy; return true;
    case 8: x = gSelectionMaxX, y = cy; return true;
    default: return false;
  }
}

// The 3 x 3 grid of the pictures: columns x 0..8, 9..18, from 19; rows alike.
int GridCode(int x, int y) {
  // Indexed by row first. A press at (20, 5) falls in column 2, row 0 and gives code 2, the upper
  // right corner of the box.
  static const int kCodes[3][3] = {{1, 3, 2}, {7, 0, 8}, {4, 6, 5}};
  const int column = x <= 8 ? 0 : x <= 18 ? 1 : 2;
  const int row = y <= 8 ? 0 : y <= 18 ? 1 : 2;
  return kCodes[row][column];
}

// Turns the stored choice into coordinates. The choice outlives the panel while the box changes,
// so this has to run again at each opening as well as after each pick.
void SetRotatePivot() {
  // The user origin is set first as the default; choice 9 matches neither branch below and so
  // keeps it.
  gTransformPivotX = gUserOriginX;
  gTransformPivotY = gUserOriginY;
  if (gRotatePivotChoice <= 8) {
    BoxPoint(gRotatePivotChoice, gTransformPivotX, gTransformPivotY);
  } else if (gRotatePivotChoice == 10) {
    // The reference point is scaled by the zoom here, unlike the origin and the box points, which
    // are taken as they are.
    gTransformPivotX = gZoom * gReferencePointX;
    gTransformPivotY = gZoom * gReferencePointY;
  }
}

// The move vector in world axes: the stored vector is in the user's axes.
void WorldMoveVector(double& x, double& y) {
  const double r = gCoordinateRotation * std::numbers::pi / 180.0;
  x = gMoveVectorX;
  y = gMoveVectorY;
  // Leaving early keeps an unrotated vector exact; the cosine of a rounded right angle is not
  // quite zero and would add a tiny error.
  if (gCoordinateRotation == 0.0f) return;
  // The cosine of r90 is minus the sine of r, so this is a plain rotation. At 90 degrees the
  // stored vector (10, 0) becomes (0, -10), which points up because y grows downwards.
  const double r90 = r + std::numbers::pi / 2;
  x = std::cos(r) * gMoveVectorX - std::cos(r90) * gMoveVectorY;
  y = -std::sin(r) * gMoveVectorX + std::sin(r90) * gMoveVectorY;
}

// Whether the open panel's preview is on the screen.
bool PreviewShown() {
  // Each mode has a neutral state in which nothing is drawn. For the angle this is 360, not 0: a
  // typed 0 does have a preview on the screen, which must be removed again.
  switch (gDrawingMode) {
    case kModeRotatePanel: return gTransformAngle != 360.0f;
    case kModeMovePanel: return gMoveVectorX != 0.0 || gMoveVectorY != 0.0;
    case kModeScalePanel: return gScaleFactorX != 1.0 || gScaleFactorY != 1.0;
    case kModeMirrorPanel: return gMirrorAxisSet != 0;
    default: return false;
  }
}

// Draws the preview of the open panel (XOR: drawing it again removes it).
void DrawPreview() {
  // Draws from the current globals, so a preview can only be erased while mode, vector, factors,
  // pivot and axis are those it was drawn with.
  if (gDrawingMode == kModeMovePanel) {
    double x = 0, y = 0;
    WorldMoveVector(x, y);
    if (gSimplePreviewMove) {
      // DrawTransformPreviewFrame takes no arguments, so the world vector is lent to it through
      // the globals. Putting the user vector back matters: the next draw and ExecuteMove would
      // otherwise rotate an already rotated vector.
      const double ux = gMoveVectorX, uy = gMoveVectorY;
      gMoveVectorX = x, gMoveVectorY = y;
      DrawTransformPreviewFrame();
      gMoveVectorX = ux, gMoveVectorY = uy;
    } else {
      DrawTransformPreview(x / gZoom, y / gZoom);
    }
    return;
  }
  // The last branch serves the scale panel, which goes by the same flag as the move panel.
  const bool simple = gDrawingMode == kModeRotatePanel   ? gSimplePreviewRotate != 0
                      : gDrawingMode == kModeMirrorPanel ? gSimplePreviewMirror != 0
                                                         : gSimplePreviewMove != 0;
  if (simple)
    DrawTransformPreviewFrame();
  else
    DrawTransformPreview(0, 0);
}

// Has the same body as ShowPreview, since XOR makes drawing and erasing one operation. The rule
// for every handler is to call this first, then change the state, then call ShowPreview; changing
// the state earlier would erase the wrong shape and leave the old one standing.
void RemovePreview() {
  if (PreviewShown()) DrawPreview();
}
void ShowPreview() {
  if (PreviewShown()) DrawPreview();
}

const char* PanelOf(TTransformPanel panel) {
  switch (panel) {
    case TTransformPanel::Rotate: return "Drehpanel";
    case TTransformPanel::Move: return "Verschiebenpanel";
    case TTransformPanel::Scale: return "Skalierenpanel";
    default: return "Spiegelnpanel";
  }
}

// The end of every execute and cancel: the panel goes, the window unlocks.
void ClosePanel(TFenster& w, const char* panel, bool backToSelection) {
  if (QWidget* p = w.Control(panel)) p->hide();
  // False only when another transform panel is about to open, which sets its own drawing mode
  // straight afterwards.
  if (backToSelection) {
    gDrawingMode = kModeSelect;
    if (TToolButton* b = w.Button("Toolbutton9")) b->setChecked(true);
    // This button must be checked before PanelModeOff runs: when the macro panel is visible,
    // PanelModeOff shows again only the panels whose group button is checked.
    if (TToolButton* b = w.Button("Toolbutton158")) b->setChecked(true);
  }
  PanelModeOff(w);
}

// Recomputes the extents after an edit and redraws the drawing.
void FinishEdit(TFenster& w) {
  // In single-object mode the grips and extents belong to the one current object; otherwise the
  // box of the whole selection is recomputed, which later picks and openings rely on.
  if (gSingleObjectMode) {
    ShowSingleObjectGrips();
    ComputeCurrentObjectExtents();
  } else {
    ComputeSelectionExtents();
  }
  gPartialRedraw = 0;
  w.pause(1);
  w.Figurzeichnen();
  w.pause(1);
  w.clr();
  gCrosshairX = gCrosshairY = -1;
}

// ---- Handlers

void RotateAngleChanged(TFenster& w, bool fromTrackBar) {
  if (!WindowAlive(w)) return;
  gDrawingMode = kModeRotatePanel;
  TFSpinEdit* field = TransformField(w, "FSpinEdit11");
  if (!field) return;
  double v = 0;
  // Text that is no number, unless the field is blank, returns before the track bar or the preview
  // is touched.
  const bool ok = platform::TryStrToFloatPointOrComma(field->text().toStdString(), v);
  if (!ok && !field->text().trimmed().isEmpty()) return;  // the angle stays as it was
  if (!fromTrackBar) {
    if (auto* bar = Find<QSlider>(w, "TrackBar4")) {
      // The flag makes the bar's valueChanged handler return at once. Without it a typed 12.5
      // would be rounded for the bar and the whole number written back over the user's text.
      gAngleSyncing = 1;
      // The bar covers only -180 to 180 while the field accepts -360 to 360, so a typed 270 puts
      // the bar at 180 and still rotates by 270.
      bar->setValue(static_cast<int>(platform::Round(std::clamp(v, -180.0, 180.0))));
      gAngleSyncing = 0;
    }
  }
  RemovePreview();
  // The angle is stored with its sign reversed, and ExecuteRotate reverses it once more: a typed
  // 30 is held as -30 and reaches RotateSelection as 30.
  gTransformAngle = static_cast<float>(-v);
  ShowPreview();
}

void MoveFieldChanged(TFenster& w) {
  if (!WindowAlive(w)) return;
  // Comes before the vector is overwritten, because the old preview can only be erased with the
  // old vector.
  RemovePreview();
  TFSpinEdit* fx = TransformField(w, "FSpinEdit12");
  TFSpinEdit* fy = TransformField(w, "FSpinEdit13");
  gMoveVectorX = fx ? ToWorld(fx->Value()) : 0.0;
  // World y grows downwards, so the typed value is negated to make a positive entry move the
  // selection up.
  gMoveVectorY = fy ? -ToWorld(fy->Value()) : 0.0;
  // ToWorld divides by the unit factor and the layer scale; if either were zero the result would
  // be infinite or not a number, and such a component counts as no movement.
  if (!std::isfinite(gMoveVectorX)) gMoveVectorX = 0;
  if (!std::isfinite(gMoveVectorY)) gMoveVectorY = 0;
  ShowPreview();
}

// A scale field as a factor: relative in percent, absolute against the base.
double FactorOf(TFenster& w, TFSpinEdit* field, double base) {
  // A missing field or a value that is not finite gives 1, meaning no change in that direction.
  if (!field) return 1.0;
  const double v = field->Value();
  if (!std::isfinite(v)) return 1.0;
  // A selection without extent in this direction, such as a horizontal line with height 0, has no
  // base to divide by and keeps factor 1. Otherwise 50 typed against a base of 200 gives 0.25, and
  // in relative mode 150 gives 1.5.
  if (TransformChecked(w, "RadioButton4")) return base == 0.0 ? 1.0 : v / base;
  return v / 100.0;
}

// Reads the edited field, derives the other side from it or from its own field, and stores both
// factors between removing and showing the preview.
void ScaleFieldEdited(TFenster& w, bool height) {
  if (!WindowAlive(w)) return;
  // Remembered for ProportionalToggled, which needs to know whose factor is to win.
  gScaleLastEdited = height ? 1 : 0;
  RemovePreview();
  TFSpinEdit* edited = TransformField(w, height ? "FSpinEdit15" : "FSpinEdit14");
  TFSpinEdit* other = TransformField(w, height ? "FSpinEdit14" : "FSpinEdit15");
  const double editedBase = height ? gScaleBaseHeight : gScaleBaseWidth;
  const double otherBase = height ? gScaleBaseWidth : gScaleBaseHeight;
  const bool absolute = TransformChecked(w, "RadioButton4");
  const double f = FactorOf(w, edited, editedBase);
  double g = 1.0;
  // With proportions kept, the other side takes the same factor and its field is rewritten to
  // match. For bases of 40 by 20 in absolute mode, typing a width of 60 gives factor 1.5 and
  // writes 30 as the height; in relative mode the percentage is simply copied.
  if (TransformChecked(w, "SpeedButton31")) {
    g = f;
    if (other) other->SetValue(static_cast<float>(absolute ? otherBase * f : edited->Value()));
  } else {
    g = FactorOf(w, other, otherBase);
  }
  (height ? gScaleFactorY : gScaleFactorX) = f;
  (height ? gScaleFactorX : gScaleFactorY) = g;
  ShowPreview();
}

void ProportionalToggled(TFenster& w) {
  RemovePreview();
  // Only switching the button on changes anything; switching it off leaves both factors as they
  // are, free to be edited separately.
  if (TransformChecked(w, "SpeedButton31")) {
    const bool height = gScaleLastEdited == 1;
    const double f = height ? gScaleFactorY : gScaleFactorX;
    TFSpinEdit* edited = TransformField(w, height ? "FSpinEdit15" : "FSpinEdit14");
    TFSpinEdit* other = TransformField(w, height ? "FSpinEdit14" : "FSpinEdit15");
    const double otherBase = height ? gScaleBaseWidth : gScaleBaseHeight;
    if (other && edited)
      other->SetValue(static_cast<float>(TransformChecked(w, "RadioButton4") ? otherBase * f
                                                                             : edited->Value()));
    // Both factors take the value of the side edited last, so widths of 150 % and heights of 80 %
    // become 150 % twice if the width was edited last.
    gScaleFactorX = gScaleFactorY = f;
  }
  ShowPreview();
}

// Changes only how the fields express the scaling. The factors stay the source, so switching back
// and forth leaves the result and its preview alone.
void SetScaleUnits(TFenster& w, bool absolute) {
  TFSpinEdit* fw = TransformField(w, "FSpinEdit14");
  TFSpinEdit* fh = TransformField(w, "FSpinEdit15");
  if (!fw || !fh) return;
  const QString unit = absolute ? QString::fromStdString(gUnitName) : QString("%");
  // The limits are replaced before the new values are written, so that an absolute size is not
  // entered under the percent range of 1 to 1000. The pair 0 and 0 is also what the move fields
  // are built with.
  for (TFSpinEdit* f : {fw, fh}) {
    f->MinValue = absolute ? 0 : 1;
    f->MaxValue = absolute ? 0 : 1000;
  }
  // With a base width of 40 and a factor of 1.5 the field shows 60 in absolute mode and 150 in
  // relative mode.
  fw->SetValue(static_cast<float>(absolute ? gScaleBaseWidth * gScaleFactorX : gScaleFactorX * 100));
  fh->SetValue(static_cast<float>(absolute ? gScaleBaseHeight * gScaleFactorY : gScaleFactorY * 100));
  for (const char* label : {"Label46", "Label48"})
    if (auto* l = Find<QLabel>(w, label)) l->setText(unit);
}

void ExecuteRotate(TFenster& w) {
  // Stands outside the test below because an angle of 0 has a preview to remove although there is
  // nothing to execute.
  RemovePreview();
  if (gTransformAngle != 360.0f && gTransformAngle != 0.0f) {
    // The undo copy has to be taken before duplicating and rotating, so that one undo step covers
    // both.
    CopySelectionForUndo();
    if (TransformChecked(w, "CheckBox12")) DuplicateSelection();
    // The second checkbox says whether hatchings turn with the selection.
    RotateSelection(TransformChecked(w, "CheckBox19"), gTransformPivotX, gTransformPivotY,
                    -gTransformAngle);
    FinishEdit(w);
  }
  // Back to the neutral value, so that no later call takes a preview to be on the screen.
  gTransformAngle = 360.0f;
  if (QWidget* image = w.Control("Image15")) image->hide();
  ClosePanel(w, "Drehpanel", true);
}

void ExecuteMove(TFenster& w) {
  // The test is the same as the one in PreviewShown for this mode; when it fails there is no
  // preview to remove either.
  if (gMoveVectorX != 0.0 || gMoveVectorY != 0.0) {
    double x = 0, y = 0;
    // MoveSelection works in world axes, so the stored vector is converted just as it was for the
    // preview.
    WorldMoveVector(x, y);
    RemovePreview();
    CopySelectionForUndo();
    if (TransformChecked(w, "CheckBox13")) DuplicateSelection();
    MoveSelection(x, y);
    FinishEdit(w);
  }
  // Cleared only after the preview was removed and the move made, as both read the vector.
  gMoveVectorX = gMoveVectorY = 0.0;
  ClosePanel(w, "Verschiebenpanel", true);
}

void ExecuteScale(TFenster& w) {
  if (gScaleFactorX != 1.0 || gScaleFactorY != 1.0) {
    RemovePreview();
    CopySelectionForUndo();
    if (TransformChecked(w, "CheckBox14")) DuplicateSelection();
    // ScaleSelection takes no centre, so the fixed point is moved to the origin, the selection
    // scaled and moved back. With the fixed point at x = 10 and factor 2, a point at 30 goes to
    // 20, then 40, and ends at 50, while the fixed point ends at 10 again.
    const double ax = gScaleBaseX, ay = gScaleBaseY;
    MoveSelection(-ax, -ay);
    ScaleSelection(gScaleFactorX, gScaleFactorY);
    MoveSelection(ax, ay);
    FinishEdit(w);
  }
  gScaleFactorX = gScaleFactorY = 1.0;
  ClosePanel(w, "Skalierenpanel", true);
}

void ExecuteMirror(TFenster& w) {
  // Without a picked axis the button only closes the panel.
  if (gMirrorAxisSet) {
    RemovePreview();
    // With a copy, the undo step is opened explicitly and the duplicate made inside it; without
    // one, the selection itself is changed and so is copied for undo first.
    if (TransformChecked(w, "CheckBox8")) {
      BeginUndoStep();
      DuplicateSelection();
    } else {
      CopySelectionForUndo();
    }
    MirrorSelection(gMirrorLineX1, gMirrorLineY1, gMirrorLineX2, gMirrorLineY2);
    ComputeSelectionExtents();
    gPartialRedraw = 0;
    w.Figurzeichnen();
    // When a copy was made, rahmenzeichnen runs after the redraw, provided a selection is still
    // present.
    if (TransformChecked(w, "CheckBox8") && gSelectionPresent) w.rahmenzeichnen();
  }
  gMirrorAxisSet = 0;
  ClosePanel(w, "Spiegelnpanel", true);
}

// ---- Building

TFSpinEdit* AddField(TFenster& w, QWidget* panel, QHBoxLayout* layout, const char* label,
                     const char* name, float minimum, float maximum, float value) {
  // A null label adds none; the rotate field is built that way. All widgets created here are
  // children of the panel, which deletes them with itself.
  if (label) layout->addWidget(new QLabel(QString::fromUtf8(label), panel));
  auto* field = new TFSpinEdit(panel);
  // The name is given before AddControl registers the field; the handlers later find it by this
  // name only.
  field->setObjectName(name);
  field->MinValue = minimum;
  field->MaxValue = maximum;
  field->Precision = 2;
  field->SetValue(value);
  field->setFixedWidth(70);
  layout->addWidget(field);
  w.AddControl(field);
  return field;
}

QToolButton* AddButton(TFenster& w, QWidget* panel, QHBoxLayout* layout, const char* name,
                       const char* caption, const char* hint = nullptr) {
  auto* b = new QToolButton(panel);
  b->setObjectName(name);
  b->setText(QString::fromUtf8(caption));
  // Without a hint of its own the button shows its caption as the tooltip.
  b->setToolTip(QString::fromUtf8(hint ? hint : caption));
  b->setAutoRaise(true);
  layout->addWidget(b);
  w.AddControl(b);
  return b;
}

QCheckBox* AddCheck(TFenster& w, QWidget* panel, QHBoxLayout* layout, const char* name,
                    const char* caption) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), panel);
  c->setObjectName(name);
  layout->addWidget(c);
  w.AddControl(c);
  return c;
}

// Returns the panel and, through the reference, its row layout, which the caller then fills from
// left to right.
QWidget* AddPanel(TFenster& w, const char* name, QHBoxLayout*& layout) {
  QWidget* bar = w.Control("pfeilpanel");
  // The cast is unchecked: "pfeilpanel" must already exist with a horizontal layout whose last
  // item is the stretch.
  auto* barLayout = static_cast<QHBoxLayout*>(bar->layout());
  auto* panel = new QFrame(bar);
  panel->setObjectName(name);
  layout = new QHBoxLayout(panel);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->setSpacing(3);
  barLayout->insertWidget(barLayout->count() - 1, panel);  // before the closing stretch
  // The panel stays out of sight until OpenTransformPanel shows it.
  panel->hide();
  w.AddControl(panel);
  return panel;
}

}  // namespace

std::string RotatePivotHint(int x, int y) {
  if (x <= 24) return "Drehpunkt festlegen";
  return y > 13 ? "Drehen um den Referenzpunkt" : "Drehen um den Nullpunkt";
}

void PickRotatePivot(TFenster& w, int x, int y) {
  // Presses to the right of the grid choose from the strip: (34, 20) gives 10, the reference
  // point, and (34, 5) gives 9, the user origin.
  const int code = x <= 27 ? GridCode(x, y) : (y >= 14 ? 10 : 9);
  RemovePreview();
  gRotatePivotChoice = static_cast<uint8_t>(code);
  // Moves the pivot between removing and showing the preview, as both draw around the current
  // pivot.
  SetRotatePivot();
  if (TChoicePicture* p = Picture(w, "Image15")) {
    p->Choice = code;
    p->update();
  }
  ShowPreview();
}

void PickScaleAnchor(TFenster& w, int x, int y) {
  const int code = GridCode(x, y);
  RemovePreview();
  // The code is kept beyond this panel, and OpenTransformPanel resolves it again against the box
  // of the next selection.
  gScaleAnchorChoice = static_cast<uint8_t>(code);
  // GridCode yields only 0 to 8, so the point is always found.
  BoxPoint(code, gScaleBaseX, gScaleBaseY);
  if (TChoicePicture* p = Picture(w, "Image16")) {
    p->Choice = code;
    p->update();
  }
  ShowPreview();
}

void PickMirrorAxis(TFenster& w, int x, int y) {
  const double cx = (gSelectionMinX + gSelectionMaxX) / 2, cy = (gSelectionMinY + gSelectionMaxY) / 2;
  const double l = gSelectionMinX, r = gSelectionMaxX, t = gSelectionMinY, b = gSelectionMaxY;
  int code = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The regions overlap and the first match wins: (14, 14) gives the vertical middle axis, not the
  // horizontal one. Each line reaches one unit past the box at both ends, so its two points differ
  // even when the box is flat. For a box of 10..30 by 0..20, a press at (22, 12) gives code 4 and
  // the line from (30, -1) to (30, 21).
  if (x >= 12 && x <= 16 && y >= 7 && y <= 20)
    code = 1, x1 = cx, y1 = t - 1, x2 = cx, y2 = b + 1;
  else if (y >= 12 && y <= 16 && x >= 7 && x <= 20)
    code = 2, x1 = l - 1, y1 = cy, x2 = r + 1, y2 = cy;
  else if (x <= 8 && y >= 8 && y <= 19)
    code = 3, x1 = l, y1 = t - 1, x2 = l, y2 = b + 1;
  else if (x >= 19 && y >= 8 && y <= 19)
    code = 4, x1 = r, y1 = t - 1, x2 = r, y2 = b + 1;
  else if (y >= 19 && x >= 8 && x <= 19)
    code = 5, x1 = l - 1, y1 = b, x2 = r + 1, y2 = b;
  else if (y <= 8 && x >= 8 && x <= 19)
    code = 6, x1 = l - 1, y1 = t, x2 = r + 1, y2 = t;
  // Returning before RemovePreview also keeps an existing preview on the screen untouched.
  if (code == 0) return;  // outside every region: nothing changes
  RemovePreview();
  gMirrorLineX1 = x1, gMirrorLineY1 = y1, gMirrorLineX2 = x2, gMirrorLineY2 = y2;
  gMirrorAxisSet = 1;
  if (TChoicePicture* p = Picture(w, "Image17")) {
    p->Choice = code;
    p->update();
  }
  ShowPreview();
}

// Finds the open panel by the drawing mode. In any other mode it does nothing, which lets
// OpenTransformPanel call it without asking first.
void CancelTransformPanel(TFenster& w, bool fromTransformButton) {
  const char* panel = nullptr;
  switch (gDrawingMode) {
    case kModeRotatePanel: panel = "Drehpanel"; break;
    case kModeMovePanel: panel = "Verschiebenpanel"; break;
    case kModeScalePanel: panel = "Skalierenpanel"; break;
    case kModeMirrorPanel: panel = "Spiegelnpanel"; break;
    default: break;
  }
  if (!panel) return;
  // Must run while the mode and the values below still describe the drawn preview.
  RemovePreview();
  if (gDrawingMode == kModeRotatePanel)
    if (QWidget* image = w.Control("Image15")) image->hide();
  // The values of all four panels are made neutral, whichever one was open.
  gTransformAngle = 360.0f;
  gMoveVectorX = gMoveVectorY = 0.0;
  gScaleFactorX = gScaleFactorY = 1.0;
  gMirrorAxisSet = 0;
  ClosePanel(w, panel, !fromTransformButton);
}

void OpenTransformPanel(TFenster& w, TTransformPanel which) {
  // Closes a panel that is still open, including its preview and the lock. Passing true skips the
  // return to selection mode.
  CancelTransformPanel(w, true);
  if (which == TTransformPanel::Rotate) {
    w.clr();
    gCrosshairX = gCrosshairY = -1;
  }
  // Locks after the cancel above, which has just unlocked the window if a panel was open.
  PanelModeOn(w);
  for (const char* name : {"Parameterpanel", "CheckBox18", "Pfeiltransparenzpanel", "CheckBox16", "CheckBox24", "hfpanel2"})
    if (w.HasControl(name)) w.Control(name)->hide();
  switch (which) {
    case TTransformPanel::Rotate: {
      gTransformAngle = 360.0f;
      gDrawingMode = kModeRotatePanel;
      if (TFSpinEdit* f = TransformField(w, "FSpinEdit11")) {
        // Writing 0 would otherwise trigger RotateAngleChanged, which would replace the neutral
        // 360 by 0 and draw a preview before anything was entered.
        QSignalBlocker block(f);
        f->SetValue(0);
      }
      if (auto* bar = Find<QSlider>(w, "TrackBar4")) {
        QSignalBlocker block(bar);
        bar->setValue(0);
      }
      // The box may have changed since the pivot was picked, so the remembered choice is resolved
      // afresh.
      SetRotatePivot();
      if (TChoicePicture* p = Picture(w, "Image15")) {
        p->Choice = gRotatePivotChoice;
        p->show();
      }
      break;
    }
    case TTransformPanel::Move:
      gDrawingMode = kModeMovePanel;
      gMoveVectorX = gMoveVectorY = 0.0;
      for (const char* name : {"FSpinEdit12", "FSpinEdit13"})
        if (TFSpinEdit* f = TransformField(w, name)) {
          // Blocked so that filling the fields does not run MoveFieldChanged for each of them.
          QSignalBlocker block(f);
          f->SetValue(0);
        }
      for (const char* name : {"Label44", "Label45"})
        if (auto* l = Find<QLabel>(w, name)) l->setText(QString::fromStdString(gUnitName));
      break;
    case TTransformPanel::Scale: {
      gScaleFactorX = gScaleFactorY = 1.0;
      // Width and height are taken in the user's unit because absolute entries are divided by them
      // to get the factors.
      gScaleBaseWidth = ToUser(gSelectionMaxX - gSelectionMinX);
      gScaleBaseHeight = ToUser(gSelectionMaxY - gSelectionMinY);
      BoxPoint(gScaleAnchorChoice, gScaleBaseX, gScaleBaseY);
      if (TChoicePicture* p = Picture(w, "Image16")) p->Choice = gScaleAnchorChoice;
      gDrawingMode = kModeScalePanel;
      // The radio buttons keep their state from the last time, so the fields are filled to suit.
      // No signal blocker is needed, as the scale fields react only to user edits and step clicks.
      SetScaleUnits(w, TransformChecked(w, "RadioButton4"));
      break;
    }
    case TTransformPanel::Mirror:
      gMirrorLineX1 = gMirrorLineY1 = gMirrorLineX2 = gMirrorLineY2 = 0.0;
      gMirrorAxisSet = 0;
      gDrawingMode = kModeMirrorPanel;
      if (TChoicePicture* p = Picture(w, "Image17")) {
        // The axis is the one choice not carried over; nothing is previewed or executed until one
        // is picked.
        p->Choice = -1;
        p->update();
      }
      break;
  }
  if (QWidget* p = w.Control(PanelOf(which))) p->show();
  if (which == TTransformPanel::Rotate)
    if (TFSpinEdit* f = TransformField(w, "FSpinEdit11")) f->setFocus();
  // The status line shows what the new panel measures: the move, scale and
  // mirror panels ignore the pointer, so an angle the rotate panel showed
  // before would otherwise stay.
  w.ShowCoordinateStatus();
}

namespace {

// The commands the lock holds disabled, and where a locked one keeps the
// state it is to have when the window is unlocked.
constexpr const char* kLockedButtons[] = {"ToolButton1",   "ToolButton2",   "toolbutton3",  "ToolButton4",
                                          "ToolButton138", "ToolButton139", "ToolButton140"};
constexpr const char* kLockedItems[] = {"Neu1",          "ffnen1",    "Sichern1", "Drucken1",
                                        "Ausschneiden1", "Kopieren1", "Einfgen1"};
// The presence of this dynamic property is itself the mark of a locked command; its value is the
// state to restore.
constexpr const char* kEnabledWhenUnlocked = "enabledWhenUnlocked";

template <typename Command>
void LockCommand(Command* command) {
  // Locking twice (a macro started from a locked window) keeps the first state.
  if (!command || command->property(kEnabledWhenUnlocked).isValid()) return;
  // The state is saved before the command is disabled; the other way round, false would be saved
  // every time.
  command->setProperty(kEnabledWhenUnlocked, command->isEnabled());
  command->setEnabled(false);
}

template <typename Command>
void UnlockCommand(Command* command) {
  // A command that was never locked keeps its state, so unlocking an unlocked window does no harm
  // to these commands.
  if (!command || !command->property(kEnabledWhenUnlocked).isValid()) return;
  const bool enabled = command->property(kEnabledWhenUnlocked).toBool();
  // Setting an invalid QVariant removes a dynamic property, which ends the lock for CommandLocked.
  // The value therefore has to be read beforehand.
  command->setProperty(kEnabledWhenUnlocked, QVariant());
  command->setEnabled(enabled);
}

template <typename Command>
void SetLockableEnabled(Command* command, bool enabled) {
  if (!command) return;
  // For a locked command only the remembered state changes. If a copy command was off when the
  // lock came and is enabled meanwhile, it stays grey until UnlockCommand switches it on.
  if (CommandLocked(command))
    command->setProperty(kEnabledWhenUnlocked, enabled);
  else if (command->isEnabled() != enabled)
    command->setEnabled(enabled);
}

}  // namespace

// QAction and QWidget share no base class with setEnabled, hence two overloads over one template.
void SetCommandEnabled(QAction* command, bool enabled) { SetLockableEnabled(command, enabled); }
void SetCommandEnabled(QWidget* command, bool enabled) { SetLockableEnabled(command, enabled); }

bool CommandEnabled(const QAction* command) {
  if (!command) return false;
  // For a locked command this answers with the state it will have after unlocking, not the grey
  // state on the screen.
  return CommandLocked(command) ? command->property(kEnabledWhenUnlocked).toBool() : command->isEnabled();
}

bool CommandLocked(const QObject* command) {
  return command && command->property(kEnabledWhenUnlocked).isValid();
}

// One command stands for all: PanelModeOn and PanelModeOff treat "Neu1" together with the rest of
// the lists.
bool WindowLocked(TFenster& w) { return w.HasAction("Neu1") && CommandLocked(w.Action("Neu1")); }

// Two kinds of lock are applied. The commands in the lists remember their state, while group
// buttons, combo boxes and menus are simply disabled and later enabled by PanelModeOff.
void PanelModeOn(TFenster& w) {
  for (const char* name : kLockedButtons)
    if (w.HasControl(name)) LockCommand(w.Control(name));
  for (const char* name : kLockedItems)
    if (w.HasAction(name)) LockCommand(w.Action(name));
  static const char* const kGroupButtons[] = {
      "Toolbutton158", "Toolbutton159", "Toolbutton160", "Toolbutton161", "Toolbutton163",
      "Toolbutton164", "Toolbutton165", "Toolbutton166", "Toolbutton162", "Toolbutton167",
      "Toolbutton35",  "Toolbutton23",  "Toolbutton76"};
  for (const char* name : kGroupButtons)
    if (TToolButton* b = w.Button(name)) b->setEnabled(false);
  for (const char* name : {"ComboBox5", "ComboBox8"})
    if (w.HasControl(name)) w.Control(name)->setEnabled(false);
  // The help menu alone stays usable.
  for (QAction* top : w.menuBar()->actions())
    if (top->objectName() != "Hilfe") top->setEnabled(false);
  for (const char* name : {"Parameterpanel", "CheckBox18", "Pfeiltransparenzpanel"})
    if (w.HasControl(name)) w.Control(name)->hide();
  QWidget* macro = w.HasControl("Makropanel") ? w.Control("Makropanel") : nullptr;
  // isHidden asks whether the panel itself was hidden, regardless of its parents; isVisible would
  // also be false under a hidden parent.
  if (macro && !macro->isHidden()) {
    static const char* const kPanels[] = {
        "pfeilpanel", "Lupenpanel", "Nullpunktpanel", "Hilfslinienpanel", "Linienpanel",
        "Flaechen1panel", "Konstruieren1panel", "werkzeug1panel", "Verlaufpanel", "Bitmappanel",
        "Textpanel", "Messen1panel", "Architekturpanel", "Freihandpanel"};
    // While the macro panel is open, the tool panels give way to the macro bar; PanelModeOff
    // reverses this.
    for (const char* name : kPanels)
      if (QWidget* p = w.Control(name)) p->hide();
    if (QWidget* bar = w.Control("Makro1panel")) bar->show();
  }
}

void PanelModeOff(TFenster& w) {
  // Pairs each group button with its panel. The first loop needs only the buttons, the macro
  // branch further down uses both to bring the right panel back.
  static const std::pair<const char*, const char*> kGroups[] = {
      {"Toolbutton158", "pfeilpanel"},        {"Toolbutton159", "Nullpunktpanel"},
      {"Toolbutton160", "Hilfslinienpanel"},  {"Toolbutton161", "Linienpanel"},
      {"Toolbutton163", "Flaechen1panel"},    {"Toolbutton164", "Verlaufpanel"},
      {"Toolbutton165", "Konstruieren1panel"}, {"Toolbutton166", "werkzeug1panel"},
      {"Toolbutton162", "Textpanel"},         {"Toolbutton167", "Messen1panel"},
      {"Toolbutton35", "Bitmappanel"},        {"Toolbutton23", "Lupenpanel"},
      {"Toolbutton76", "Architekturpanel"}};
  for (const auto& [button, panel] : kGroups)
    if (TToolButton* b = w.Button(button)) b->setEnabled(true);
  for (const char* name : {"ComboBox5", "ComboBox8"})
    if (w.HasControl(name)) w.Control(name)->setEnabled(true);
  for (const char* name : kLockedButtons)
    if (w.HasControl(name)) UnlockCommand(w.Control(name));
  for (const char* name : kLockedItems)
    if (w.HasAction(name)) UnlockCommand(w.Action(name));
  for (QAction* top : w.menuBar()->actions()) {
    // This menu does not simply come back: it follows gSheetFrameShown. The name may sit on the
    // action or on its menu, so both are compared.
    if (top->objectName() == "Bltter1" || (top->menu() && top->menu()->objectName() == "Bltter1"))
      top->setEnabled(gSheetFrameShown != 0);
    else
      top->setEnabled(true);
  }
  QWidget* macro = w.HasControl("Makropanel") ? w.Control("Makropanel") : nullptr;
  if (macro && !macro->isHidden()) {
    if (QWidget* bar = w.Control("Makro1panel")) bar->hide();
    for (const auto& [button, panel] : kGroups) {
      TToolButton* b = w.Button(button);
      // Only the panel of the checked group button is shown again, so callers must have set that
      // button before they get here.
      if (b && b->isChecked())
        if (QWidget* p = w.Control(panel)) p->show();
    }
  }
  if (gDoubleBuffered) {
    // Copies the buffered picture back to the window; rahmenzeichnen has to come after it, as the
    // copy would paint over what it draws.
    w.CopyOffscreenToPaintBox();
    const bool macroShown = macro && !macro->isHidden();
    if (gSelectionPresent && !macroShown && gDrawingMode != kModeDoubleClick && !gImportRunning)
      w.rahmenzeichnen();
  }
}

// Builds all four panels hidden in the bar. The handlers capture the window by reference, so it
// must outlive the panels; most connections name a panel as context and end with it.
void BuildTransformPanels(TFenster& w) {
  QHBoxLayout* l = nullptr;

  // Rotate.
  QWidget* rotate = AddPanel(w, "Drehpanel", l);
  TFSpinEdit* angle = AddField(w, rotate, l, nullptr, "FSpinEdit11", -360, 360, 0);
  angle->setToolTip("Drehwinkel");
  auto* bar = new QSlider(Qt::Horizontal, rotate);
  bar->setObjectName("TrackBar4");
  bar->setRange(-180, 180);
  bar->setFixedWidth(90);
  l->addWidget(bar);
  w.AddControl(bar);
  static const std::pair<const char*, int> kAngles[] = {
      {"SpeedButton14", -180}, {"SpeedButton15", -90}, {"SpeedButton16", -45},
      {"SpeedButton17", -30},  {"SpeedButton22", 0},   {"SpeedButton18", 30},
      {"SpeedButton19", 45},   {"SpeedButton20", 90},  {"SpeedButton21", 180}};
  for (const auto& [name, value] : kAngles) {
    const std::string caption = std::to_string(value);
    QToolButton* b = AddButton(w, rotate, l, name, caption.c_str());
    const int v = value;
    // A preset only writes the field; the field's textChanged then updates bar, angle and preview
    // in one place.
    QObject::connect(b, &QToolButton::clicked, angle, [angle, v] { angle->SetValue(static_cast<float>(v)); });
  }
  auto* pivot = new TChoicePicture(rotate, "Image15", 40, false);
  pivot->setToolTip("Drehpunkt festlegen");
  l->addWidget(pivot);
  w.AddControl(pivot);
  pivot->OnPress = [&w](int x, int y) { PickRotatePivot(w, x, y); };
  pivot->OnMove = [pivot](int x, int y) {
    const QString hint = QString::fromUtf8(RotatePivotHint(x, y).c_str());
    // Set only when the text differs, since this runs at every pointer movement.
    if (pivot->toolTip() != hint) pivot->setToolTip(hint);
  };
  AddCheck(w, rotate, l, "CheckBox12", "Kopie erzeugen");
  AddCheck(w, rotate, l, "CheckBox19", "Schraffuren drehen");
  QToolButton* run = AddButton(w, rotate, l, "SpeedButton23", "✔", "Drehung ausführen");
  QToolButton* cancel = AddButton(w, rotate, l, "SpeedButton24", "✘", "Drehung abbrechen");
  // Uses textChanged, unlike the scale fields, because the presets and the track bar change the
  // angle by writing the field and must reach the handler too.
  QObject::connect(angle, &QLineEdit::textChanged, rotate, [&w] { RotateAngleChanged(w, false); });
  QObject::connect(bar, &QSlider::valueChanged, rotate, [&w, angle](int v) {
    // Set while the bar is only following the field; writing back then would replace the typed
    // angle by the bar's rounded and clamped one.
    if (gAngleSyncing) return;
    angle->SetValue(static_cast<float>(v));
  });
  // Leaving the angle field brings the track bar in line; the field keeps
  // the angle typed (beyond +-180 the bar stands at its end).
  angle->OnExit = [&w, bar](TFSpinEdit* f) {
    if (!WindowAlive(w)) return;
    gAngleSyncing = 1;
    bar->setValue(static_cast<int>(platform::Round(std::clamp<double>(f->Value(), -180, 180))));
    gAngleSyncing = 0;
  };
  QObject::connect(run, &QToolButton::clicked, rotate, [&w] { ExecuteRotate(w); });
  QObject::connect(cancel, &QToolButton::clicked, rotate, [&w] { CancelTransformPanel(w, false); });

  // Move.
  QWidget* move = AddPanel(w, "Verschiebenpanel", l);
  TFSpinEdit* mx = AddField(w, move, l, "XV:", "FSpinEdit12", 0, 0, 0);
  auto* ux = new QLabel(QString::fromStdString(gUnitName), move);
  ux->setObjectName("Label44");
  l->addWidget(ux);
  w.AddControl(ux);
  TFSpinEdit* my = AddField(w, move, l, "YV:", "FSpinEdit13", 0, 0, 0);
  auto* uy = new QLabel(QString::fromStdString(gUnitName), move);
  uy->setObjectName("Label45");
  l->addWidget(uy);
  w.AddControl(uy);
  AddCheck(w, move, l, "CheckBox13", "Kopie erzeugen");
  run = AddButton(w, move, l, "SpeedButton25", "✔", "Verschieben ausführen");
  cancel = AddButton(w, move, l, "SpeedButton26", "✘", "Verschieben abbrechen");
  // Either field triggers the handler, which reads both and so always builds the complete vector.
  for (TFSpinEdit* f : {mx, my})
    QObject::connect(f, &QLineEdit::textChanged, move, [&w] { MoveFieldChanged(w); });
  QObject::connect(run, &QToolButton::clicked, move, [&w] { ExecuteMove(w); });
  QObject::connect(cancel, &QToolButton::clicked, move, [&w] { CancelTransformPanel(w, false); });

  // Scale.
  QWidget* scale = AddPanel(w, "Skalierenpanel", l);
  TFSpinEdit* sw = AddField(w, scale, l, "B:", "FSpinEdit14", 1, 1000, 100);
  sw->setToolTip("Neue Breite");
  auto* lw = new QLabel("%", scale);
  lw->setObjectName("Label46");
  l->addWidget(lw);
  w.AddControl(lw);
  TFSpinEdit* sh = AddField(w, scale, l, "H:", "FSpinEdit15", 1, 1000, 100);
  sh->setToolTip("Neue Höhe");
  auto* lh = new QLabel("%", scale);
  lh->setObjectName("Label48");
  l->addWidget(lh);
  w.AddControl(lh);
  // Radio buttons with the same parent exclude each other in Qt, so testing "RadioButton4" alone
  // tells the two modes apart.
  auto* relative = new QRadioButton("relativ", scale);
  relative->setObjectName("RadioButton3");
  relative->setToolTip("Skalierung in Prozent");
  relative->setChecked(true);
  auto* absolute = new QRadioButton("absolut", scale);
  absolute->setObjectName("RadioButton4");
  absolute->setToolTip("Skalierung über absolute Größe");
  l->addWidget(relative);
  l->addWidget(absolute);
  w.AddControl(relative);
  w.AddControl(absolute);
  QToolButton* keep = AddButton(w, scale, l, "SpeedButton31", "Proportionen erhalten");
  keep->setCheckable(true);
  auto* anchor = new TChoicePicture(scale, "Image16", 28, false);
  anchor->setToolTip("Fixpunkt festlegen");
  l->addWidget(anchor);
  w.AddControl(anchor);
  anchor->OnPress = [&w](int x, int y) { PickScaleAnchor(w, x, y); };
  AddCheck(w, scale, l, "CheckBox14", "Kopie erzeugen");
  run = AddButton(w, scale, l, "SpeedButton27", "✔", "Skalieren ausführen");
  cancel = AddButton(w, scale, l, "SpeedButton28", "✘", "Skalieren abbrechen");
  // Only what the user types (or steps) changes the factors; the values the
  // panel writes itself do not come back here.
  QObject::connect(sw, &QLineEdit::textEdited, scale, [&w] { ScaleFieldEdited(w, false); });
  QObject::connect(sh, &QLineEdit::textEdited, scale, [&w] { ScaleFieldEdited(w, true); });
  // Step clicks have a hook of their own because textEdited reports only typing, not values set by
  // the program.
  sw->OnUpDownClick = [&w](TFSpinEdit*) { ScaleFieldEdited(w, false); };
  sh->OnUpDownClick = [&w](TFSpinEdit*) { ScaleFieldEdited(w, true); };
  QObject::connect(keep, &QToolButton::clicked, scale, [&w] { ProportionalToggled(w); });
  // Connected to clicked, so only the user's choice converts the fields; checking a radio button
  // in code does not.
  QObject::connect(relative, &QRadioButton::clicked, scale, [&w] { SetScaleUnits(w, false); });
  QObject::connect(absolute, &QRadioButton::clicked, scale, [&w] { SetScaleUnits(w, true); });
  QObject::connect(run, &QToolButton::clicked, scale, [&w] { ExecuteScale(w); });
  QObject::connect(cancel, &QToolButton::clicked, scale, [&w] { CancelTransformPanel(w, false); });

  // Mirror.
  QWidget* mirror = AddPanel(w, "Spiegelnpanel", l);
  auto* axis = new TChoicePicture(mirror, "Image17", 28, true);
  axis->setToolTip("Spiegelachse festlegen");
  l->addWidget(axis);
  w.AddControl(axis);
  axis->OnPress = [&w](int x, int y) { PickMirrorAxis(w, x, y); };
  AddCheck(w, mirror, l, "CheckBox8", "Kopie erzeugen");
  run = AddButton(w, mirror, l, "SpeedButton29", "✔", "Spiegeln ausführen");
  cancel = AddButton(w, mirror, l, "SpeedButton30", "✘", "Spiegeln abbrechen");
  QObject::connect(run, &QToolButton::clicked, mirror, [&w] { ExecuteMirror(w); });
  QObject::connect(cancel, &QToolButton::clicked, mirror, [&w] { CancelTransformPanel(w, false); });
}
