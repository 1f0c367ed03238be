// The property dialog of one dimension: the dimension style dialog in object
// mode, filled with the dimension's values, its caption naming the kind of
// dimension. Its "&OK" writes the changes into the dimension as one undo step
// and leaves the settings for new dimensions as they were.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "annotation/dimstyledialog.h"
#include "editing/objectinfo.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "platform/numbers.h"
#include "state/editing.h"
#include "state/settings.h"
#include "state/tools.h"

namespace {

bool IsAngleDimension(uint8_t kind) { return kind == 10 || kind == 14; }
bool IsLevelMarkKind(uint8_t kind) { return kind == 12 || kind == 13; }

// Fills what only the opener knows: the value typed over the measured one,
// the manual text position, the angle symbol's size, the level-mark group,
// the colour and the sub-layer.
void FillDimensionFields(TVermassung& d, int32_t object) {
  double x1, y1, x2, y2, x3, y3, x4, y4;
  uint8_t kind = 0;
  // The stored value text comes back as stored, so that it shows in user
  // units rather than formatted.
  gDimRawMode = 1;
  std::string value;
  try {
    GetDimensionData(object, 0, 0, x1, y1, x2, y2, x3, y3, x4, y4, kind);
    value = gDimTypedValue;
  } catch (const platform::NumberFormatError&) {
    value = gDimValueTextRaw;  // a value text that is no number, as typed
  }
  gDimRawMode = 0;
  kind = GetDimensionKind(object);
  d.Edit("Edit6")->setText(QString::fromStdString(value));

  QLineEdit* offsets[2] = {d.Edit("HorVerschiebung_edit"), d.Edit("VertVerschiebung_edit")};
  const bool manual = gDimPendingTextX != 0.0 || gDimPendingTextY != 0.0;
  std::string tx, ty;
  if (manual) FormatPointForInput(tx, ty, gDimPendingTextX, gDimPendingTextY);
  offsets[0]->setText(QString::fromStdString(tx));
  offsets[1]->setText(QString::fromStdString(ty));
  for (QLineEdit* e : offsets) {
    e->setEnabled(manual);
    e->setBackgroundRole(manual ? QPalette::Base : QPalette::Button);
  }

  // Point 4 of an angle dimension holds the size of its symbol.
  if (kind == 10)
    d.Edit("edit5")->setText(QString::fromStdString(platform::FloatToText(x4)));
  else
    d.Edit("edit5")->setText(QString::fromStdString(platform::FloatToText(gDimAngleSymbolSize)));
  d.findChild<QWidget*>("Kotengroupbox")->setVisible(IsLevelMarkKind(kind));

  int32_t colour = 0;
  GetObjectColour(object, colour);
  d.SetShapeColour("Shape1", colour);
  QComboBox* subLayers = d.Combo("EbenenBox");
  CopyMainWindowList(subLayers, "ComboBox8", "sublayers");
  const int subLayer = GetSubLayer(object);
  subLayers->setCurrentIndex(subLayer >= 1 && subLayer <= subLayers->count() ? subLayer - 1 : -1);

  d.SetObjectMode(true, IsAngleDimension(kind));
  d.setWindowTitle(QString::fromStdString(DimensionInformationCaption(kind)));
}

}  // namespace

void ShowDimensionInformation() {
  const int32_t object = gCurrentObject;
  if (object <= 0 || object > gObjectCount || GetObjectKind(object) != kKindDimension) return;
  auto* dialog = CreateInformationDialog<TVermassung>("vermassung");
  if (!dialog) return;
  gUndoCopyMade = 1;
  FillDimensionFields(*dialog, object);
  dialog->PrepareShow();
  RunInformationDialog(dialog);
  gRedrawPending = 1;
  FinishInformationDialog();
}
