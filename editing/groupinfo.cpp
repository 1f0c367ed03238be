// The group information dialog and its show routine.
#include "editing/groupinfo.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "architecture/wallmodel.h"
#include "editing/objectinfo.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "state/editing.h"
#include "state/settings.h"

namespace {

QLabel* GroupLabel(QWidget* parent, const char* name, const QString& text, int x, int y,
                   int w = 50) {
  return NewInfoLabel(parent, name, text, x, y, w);
}

QLineEdit* GroupField(QWidget* parent, const char* name, int x, int y) {
  return NewNumberField(parent, name, x, y, 110);
}

// The wall groups carry this name; the dialog shows them as "Wand".

double GroupUnitScale() { return gUnitFactor * ActiveLayerScale(); }

// Selects group begin g with every entry up to its matching end.
void SelectWholeGroup(int32_t g) {
  // The depth becomes 1 at g itself and returns to 0 at its own end: begin, begin, end, end gives
  // 1, 2, 1, 0, so an inner group's end does not stop the loop. Without a matching end the
  // selection runs to the last object.
  int depth = 0;
  for (int32_t i = g; i <= gObjectCount; ++i) {
    const TObjectKind kind = GetObjectKind(i);
    // Entries that do not exist are left unselected, but their begin and end marks still count
    // towards the depth below.
    if (ObjectExists(i)) SetSelected(i, 1);
    if (kind == kKindGroupBegin) ++depth;
    if (kind == kKindGroupEnd && --depth == 0) break;
  }
  gSelectionPresent = 1;
}

}  // namespace

// Builds the form and wires it so that typing in one measure derives the other. Every write the
// code itself makes to a field in these handlers is bracketed by updating_, so only the user's
// typing sets changed_ and sizeChanged_.
TGruppeninformation::TGruppeninformation() {
  setObjectName("Gruppeninformation");
  setWindowTitle("Gruppeninformation");
  resize(400, 300);
  auto* coords = new QGroupBox(" Koordinaten ", this);
  coords->setGeometry(10, 10, 380, 55);
  GroupLabel(coords, "LabelX", "X:", 10, 22, 20);
  x1 = GroupField(coords, "x1", 30, 22);
  Label6 = GroupLabel(coords, "Label6", "", 145, 22, 40);
  GroupLabel(coords, "LabelY", "Y:", 190, 22, 20);
  y1 = GroupField(coords, "y1", 210, 22);
  Label7 = GroupLabel(coords, "Label7", "", 325, 22, 40);
  auto* measures = new QGroupBox(QString::fromUtf8(" Maße "), this);
  measures->setGeometry(10, 70, 380, 85);
  GroupLabel(measures, "LabelBreite", "Breite:", 10, 22);
  breite = GroupField(measures, "breite", 60, 22);
  Label8 = GroupLabel(measures, "Label8", "", 175, 22, 40);
  GroupLabel(measures, "LabelHoehe", QString::fromUtf8("Höhe:"), 200, 22, 40);
  hoehe = GroupField(measures, "hoehe", 240, 22);
  // Narrower than the usual 110, which would reach from 240 to 350 and cover the unit label at
  // 335; with 90 it ends at 330.
  hoehe->setFixedWidth(90);
  Label9 = GroupLabel(measures, "Label9", "", 335, 22, 40);
  CheckBox1 = new QCheckBox("Originalproportionen erhalten", measures);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(10, 52, 250, 22);
  auto* props = new QGroupBox("Eigenschaften", this);
  props->setGeometry(10, 160, 380, 85);
  GroupLabel(props, "LabelName", "Name:", 10, 22);
  Name = new QLineEdit(props);
  Name->setObjectName("Name");
  Name->setGeometry(60, 22, 300, 22);
  Button1 = new QPushButton("Zusatzinformationen anzeigen", props);
  Button1->setObjectName("Button1");
  Button1->setGeometry(60, 52, 220, 24);
  AddDialogButtons(this, 260, 538);

  for (QLineEdit* f : {x1, y1})
    connect(f, &QLineEdit::textChanged, this, [this] {
      if (!updating_) changed_ = true;
    });
  connect(breite, &QLineEdit::textChanged, this, [this] {
    // DeriveWidth writes this field too. Without the test its text change would derive the height
    // in turn, and the two fields would keep overwriting each other while the user types.
    if (updating_) return;
    changed_ = sizeChanged_ = true;
    // Remembers which measure was typed last; OK takes its common scale factor from that one.
    heightLast_ = false;
    DeriveHeight();
  });
  connect(hoehe, &QLineEdit::textChanged, this, [this] {
    if (updating_) return;
    changed_ = sizeChanged_ = true;
    heightLast_ = true;
    DeriveWidth();
  });
  // The corner may lie anywhere on the workspace, in whatever user
  // coordinates: its fields reach as far as the workspace does.
  for (QLineEdit* f : {x1, y1})
    connect(f, &QLineEdit::editingFinished, this, [this, f] {
      const double m = f == x1 ? PositionRangeX() : PositionRangeY();
      // Normalising may rewrite the text, which must not count as a change by the user.
      updating_ = true;
      NormaliseField(f, -m, m);
      updating_ = false;
    });
  connect(breite, &QLineEdit::editingFinished, this, [this] { breiteExit(); });
  connect(hoehe, &QLineEdit::editingFinished, this, [this] { hoeheExit(); });
  connect(Name, &QLineEdit::textChanged, this, [this] { NameChange(); });
  connect(Name, &QLineEdit::editingFinished, this, [this] { Button1->setEnabled(!Name->text().isEmpty()); });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (gShowSymbolInformation) gShowSymbolInformation(Name->text().toStdString());
  });
  connect(findChild<QPushButton*>("BitBtn1"), &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  // Cancel clears the selection as well.
  auto* cancel = findChild<QPushButton*>("BitBtn2");
  // Drops the connections from Cancel to this dialog that already exist, so that BitBtn2Click
  // alone answers the button.
  disconnect(cancel, nullptr, this, nullptr);
  connect(cancel, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Height is width divided by the aspect ratio: 6 at a ratio of 1.5 gives 4. An unreadable width
// leaves the height alone, and a ratio of 0, which a group without width has, must not become a
// divisor.
void TGruppeninformation::DeriveHeight() {
  double w = 0;
  if (!CheckBox1->isChecked() || !FieldNumber(breite, w) || gInfoAspectRatio == 0.0) return;
  updating_ = true;
  SetFieldNumber(hoehe, w / gInfoAspectRatio, 3);
  updating_ = false;
}

// The reverse of DeriveHeight: a height of 4 at a ratio of 1.5 gives 6. It multiplies, so a ratio
// of 0 needs no test.
void TGruppeninformation::DeriveWidth() {
  double h = 0;
  if (!CheckBox1->isChecked() || !FieldNumber(hoehe, h)) return;
  updating_ = true;
  SetFieldNumber(breite, h * gInfoAspectRatio, 3);
  updating_ = false;
}

// Expects the group's corners in gPoint1 and gPoint2 and its name in gCurrentGroupName. The
// shown... members keep the exact values beside the displayed text, for OK to compare with.
void TGruppeninformation::FillFields() {
  updating_ = true;
  const QString unit = QString::fromStdString(gUnitName);
  for (QLabel* l : {Label6, Label7, Label8, Label9}) l->setText(unit);
  Name->setText(QString::fromStdString(gCurrentGroupName));
  shownCorner_ = ShowPoint(x1, y1, gPoint1X, gPoint1Y);
  std::string text;
  const double width = std::abs(gPoint2X - gPoint1X), height = std::abs(gPoint2Y - gPoint1Y);
  FormatLengthForInput(text, width);
  shownWidth_ = ShowValue(breite, QString::fromStdString(text), width);
  FormatLengthForInput(text, height);
  shownHeight_ = ShowValue(hoehe, QString::fromStdString(text), height);
  updating_ = false;
}

// Has to follow FillFields, since it judges the name already in the field, and it ends with the
// dialog counted as unchanged.
void TGruppeninformation::FormShow() {
  changed_ = sizeChanged_ = false;
  Button1->setVisible(true);
  // A flow text cannot be stretched: such a group keeps its proportions.
  if (gFlowTextSelected == 1) {
    CheckBox1->setChecked(true);
    CheckBox1->setEnabled(false);
  } else {
    CheckBox1->setEnabled(true);
  }
  heightLast_ = false;
  updating_ = true;
  // The disabled field also tells OK not to store the name; otherwise "Wand" would replace the
  // name by which wall groups are known.
  if (Name->text() == kWallGroupName) {
    Name->setText("Wand");
    Name->setEnabled(false);
  } else {
    Name->setEnabled(true);
    Button1->setEnabled(!Name->text().isEmpty() && Name->text() != "Wand");
  }
  updating_ = false;
  if (auto* ok = findChild<QPushButton*>("BitBtn1")) ok->setFocus();
  changed_ = false;
}

// Limits the width to 10000 times the unit scale either way, 20000 at a scale of 2, and then
// derives the height from the limited value.
void TGruppeninformation::breiteExit() {
  const double m = 10000.0 * GroupUnitScale();
  updating_ = true;
  NormaliseField(breite, -m, m);
  updating_ = false;
  DeriveHeight();
}

void TGruppeninformation::hoeheExit() {
  const double m = 10000.0 * GroupUnitScale();
  updating_ = true;
  NormaliseField(hoehe, -m, m);
  updating_ = false;
  DeriveWidth();
}

// Also runs while the code fills the field; the button follows the text then too, but the dialog
// stays unchanged.
void TGruppeninformation::NameChange() {
  Button1->setEnabled(!Name->text().isEmpty());
  if (!updating_) changed_ = true;
}

void TGruppeninformation::BitBtn1Click() {
  // Without an edit nothing is written and no undo copy is taken. Text typed and then restored
  // still counts as an edit.
  if (changed_) {
    // Stands before the first change to the drawing, so that a bad number leaves the dialog open
    // with the group untouched.
    if (!CheckNumberFields({x1, y1, breite, hoehe})) return;
    gCurrentObject = InfoObject;
    CopySelectionForUndo();
    InfoObject = gCurrentObject;
    const double s = ActiveLayerScale();
    if (Name->isEnabled()) SetGroupName(InfoObject, Name->text().toStdString());
    double minX, minY, maxX, maxY;
    GetGroupExtents(InfoObject, minX, minY, maxX, maxY);
    double w = 0, h = 0;
    FieldNumber(breite, w);
    FieldNumber(hoehe, h);
    // World units; a measure left as shown is the exact one.
    w = KeptValue(breite, shownWidth_, w / gUnitFactor / s);
    h = KeptValue(hoehe, shownHeight_, h / gUnitFactor / s);
    const double width = maxX - minX, height = maxY - minY;
    // A typed zero or negative measure is ignored, and a group without width or height is not
    // scaled, as its extent is a divisor below.
    if (sizeChanged_ && w > 0 && h > 0 && width > 0 && height > 0) {
      if (!CheckBox1->isChecked()) {
        ScaleSelection(w / width, h / height);
      } else {
        // One factor for both directions keeps the proportions. A group 6 by 4 with the height set
        // to 6 gets 1.5 and becomes 9 by 6; the derived width is not used, as its text may be
        // rounded.
        const double f = heightLast_ ? h / height : w / width;
        ScaleSelection(f, f);
      }
      UpdateGroupExtentsFromBegin(InfoObject);
    }
    // Read again because scaling can shift the lower corner, and the move below is measured from
    // where it lies now: from 10 to a wanted 12 is a move of 2.
    GetGroupExtents(InfoObject, minX, minY, maxX, maxY);
    updating_ = true;
    NormaliseField(x1, -PositionRangeX(), PositionRangeX());
    NormaliseField(y1, -PositionRangeY(), PositionRangeY());
    updating_ = false;
    double X = 0, Y = 0;
    ReadPoint(x1, y1, shownCorner_, X, Y);
    MoveSelection(X - minX, Y - minY);
    // The move changed the group's extents once more, so the stored ones are renewed before the
    // selection is given up.
    UpdateGroupExtentsFromBegin(InfoObject);
    DeselectAll();
    gSelectionPresent = 0;
  }
  Host().Figurzeichnen();
  accept();
}

void TGruppeninformation::BitBtn2Click() {
  SelectionChanged();
  reject();
}

// Selects the whole group, renews its extents and passes them to the dialog through gPoint1 and
// gPoint2. The selection has to stand while the dialog is open, because OK scales and moves the
// selection and not the group by its index.
void ShowGroupInformation() {
  const int32_t object = gCurrentObject;
  if (object <= 0 || GetObjectKind(object) != kKindGroupBegin) return;
  auto* dialog = CreateInformationDialog<TGruppeninformation>("gruppeninfo");
  if (!dialog) return;
  gUndoCopyMade = 1;
  SelectWholeGroup(object);
  // The selection's contents decide whether the proportions may change.
  ComputeSelectionExtents();
  // Set again so that the dialog starts from this group, whatever the selection and extents calls
  // left there.
  gCurrentObject = object;
  UpdateGroupExtentsFromBegin(object);
  GetGroupExtents(object, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y);
  dialog->FillFields();
  const double w = std::abs(gPoint2X - gPoint1X), h = std::abs(gPoint2Y - gPoint1Y);
  // A group 6 by 4 gives 1.5. A height of 0, or a quotient too large for a double, gives 1.0
  // instead of an infinite ratio that would spoil the derived fields.
  gInfoAspectRatio = h > 0.0 && std::isfinite(w / h) ? w / h : 1.0;
  dialog->InfoObject = object;
  dialog->FormShow();
  RunInformationDialog(dialog, false);
  Host().Figurzeichnen();
  gUndoCopyMade = 0;
}
