// The settings and style dialogs as the main window opens them (see
// settingsdialogs.h).
#include "mainwindow/settingsdialogs.h"

#include <QLabel>
#include <QPointer>

#include "commands/layercommands.h"
#include "commands/sheets.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/optionpanels.h"
#include "render/printerpage.h"
#include "render/schraffur_dlg.h"
#include "state/editing.h"
#include "render/texturendialog.h"
#include "settings/copydialogs.h"
#include "render/linien_form.h"
#include "settings/parallelinfos.h"
#include "settings/projektoptionen_unit.h"
#include "state/attributes.h"
#include "state/window.h"
#include "tools/constructiontool.h"
#include "settings/aidsdialogs.h"
#include "settings/dialogkit.h"
#include "settings/smalldialogs.h"
#include "settings/spinfield.h"
#include "settings/statistics.h"
#include "state/settings.h"
#include "state/snap.h"
#include "state/tools.h"

namespace {

// The nine snap buttons of the tool bar.
const char* const kSnapButtonNames[] = {"ToolButton24", "ToolButton25",  "ToolButton26",
                                        "ToolButton44", "ToolButton45",  "ToolButton46",
                                        "ToolButton47", "ToolButton194", "ToolButton195"};

// The form variables of the dialogs created by name.
QPointer<QWidget>& FormVariable(const std::string& name) {
  // The first call for a name inserts an empty QPointer. References into a std::map stay valid
  // when further names are added, so the returned one may be kept. When Qt destroys the widget the
  // entry turns null by itself.
  static std::map<std::string, QPointer<QWidget>> forms;
  return forms[name];
}

// Bundles the creation function with accessors to the form variable of that name. The lambdas hold
// the name by value because they outlive this call. No permanent instance is ever reported for
// these dialogs.
void Register(const std::string& name, std::function<QWidget*()> create) {
  TDialogClass cls;
  cls.Create = std::move(create);
  cls.SetFormVariable = [name](QWidget* w) { FormVariable(name) = w; };
  cls.FormVariable = [name]() -> QWidget* { return FormVariable(name).data(); };
  cls.PermanentInstance = []() -> QWidget* { return nullptr; };
  RegisterDialogClass(name, std::move(cls));
}

// Wires a dialog to the main program. The callbacks look at Fenster when they run, not when they
// are set, so the wiring itself needs no main window.
void ConnectDrawingOptions(TProjektoptionen& d) {
  d.OnStoreSheet = [] { setblatt(); };
  d.OnScaleChanged = RescaleLayersForScaleChange;
  // "Drucker einrichten..." runs the set-up of "Drucker &einrichten...".
  d.OnPrinterSetup = [] {
    if (Fenster) Fenster->DruckerInstallation1Click();
  };
  d.OnConfirmed = [] {
    // These two steps run even without a main window; what follows the check needs one.
    ReadPrinterPageGeometry();
    RefreshLayerCombo();
    if (!Fenster) return;
    // The length fields of the tool panels show the new unit and scale.
    InitLengthPanels(*Fenster);
    archi_init(*Fenster);
    Fenster->ZoomToSheet();
  };
}

QWidget* NewDrawingOptionsDialog() {
  auto* d = new TProjektoptionen;
  // The mode is copied at creation, so gSheetDialogMode has to be set before the dialog is
  // created.
  d->SheetMode = gSheetDialogMode != 0;
  d->RestrictionMode = 0;
  ConnectDrawingOptions(*d);
  return d;
}

}  // namespace

void ConnectSettingsDialogHelp() { SetDialogHelp(ShowHelpTopic); }

void InstallSettingsDialogs() {
  ConnectSettingsDialogHelp();
  // Hands out the wiring function, which is otherwise hidden in the unnamed namespace.
  gConnectDrawingOptions = ConnectDrawingOptions;
  Register("projektoptionen", NewDrawingOptionsDialog);
  Register("lineardialog", [] { return static_cast<QWidget*>(new TLineardialog); });
  Register("matrixdialog", [] { return static_cast<QWidget*>(new Tmatrixdialog); });
  Register("zirkulardialog", [] { return static_cast<QWidget*>(new Tzirkulardialog); });
  Register("parallelinfos", [] { return static_cast<QWidget*>(new TParallelInfos); });
}

// Adapts the drawing to a new scale by the factor old / new: going from 100 to 50 gives 2, so
// lengths double. Only layers whose gLayerScale is 0 take part; the others keep their sizes.
void RescaleLayersForScaleChange(double oldScale, double newScale) {
  // A zero would mean a division by zero or a factor that collapses everything to a point.
  if (oldScale == 0 || newScale == 0) return;
  const double f = oldScale / newScale;
  // The tool lengths follow only if the current layer is itself one of those rescaled.
  if (gLayerScale[gCurrentLayer] == 0) {
    gFilletRadius *= f;
    gChamferLength *= f;
    gParallelDistance *= f;
    gParallelPanelDistance *= f;
  }
  // An existing selection would otherwise be moved and scaled along with the first layer. It is
  // not restored afterwards.
  DeselectAll();
  gRescalingForScaleChange = 1;
  for (int l = 1; l <= 64; ++l) {
    if (gLayerScale[l] != 0) continue;
    SelectLayerObjects(static_cast<uint8_t>(l), 0);
    if (gSelectionPresent) {
      ComputeSelectionExtents();
      // The shift and its reverse make the user origin the fixed point of a scaling about zero:
      // with origin 10 and factor 2, x = 15 becomes 5, then 10, then 20.
      MoveSelection(-gUserOriginX, -gUserOriginY);
      try {
        // Only the scaling is guarded, so after a failure the move back still runs and the layer
        // does not stay displaced.
        ScaleSelection(f, f);
      } catch (...) {
        // A scaling that fails leaves the layer as it is.
      }
      ComputeSelectionExtents();
      MoveSelection(gUserOriginX, gUserOriginY);
    }
    // Without this the objects of this layer could be scaled again with the next one.
    DeselectAll();
  }
  gRescalingForScaleChange = 0;
}

void DrawingOptionsCommand(TFenster& w) {
  InstallSettingsDialogs();
  // The reference-size box of the level marks ("Bezugsgröße" on the
  // measuring bar, shown with "Ursprung beibehalten") keeps its length when
  // the dialog changes the length unit: it is noted in millimetres and shown
  // again in the new unit.
  auto* reference =
      w.HasControl("FSpinEdit20") ? qobject_cast<TFSpinEdit*>(w.Control("FSpinEdit20")) : nullptr;
  // The factor is tested because the next line divides by it.
  const bool referenceShown = reference && w.HasControl("CheckBox20") &&
                              !w.Control("CheckBox20")->isHidden() && gUnitFactor != 0.0;
  // Has to be read before the dialog can change the unit: 50 at a factor of 0.1 is 500 mm, shown
  // as 500 once the factor is 1.
  const double referenceMm = referenceShown ? reference->Value() / gUnitFactor : 0.0;

  gSheetDialogMode = 0;
  if (!CreateDialogByName("projektoptionen") || !Fenster) return;
  // A missing or foreign widget casts to null and ends the command.
  auto* dialog = qobject_cast<QDialog*>(Fenster->TransientDialog.data());
  if (!dialog) return;
  // Confirming counts as a change even if no value was altered.
  if (dialog->exec() == QDialog::Accepted) gDrawingChanged = 1;
  // Tests the flag, not the answer, so a drawing that was already changed gets this after a cancel
  // too.
  if (gDrawingChanged == 1) ReadPrinterPageGeometry();

  if (referenceShown) {
    reference->SetValue(static_cast<float>(referenceMm * gUnitFactor));
    if (auto* unit = qobject_cast<QLabel*>(w.Control("Label68")))
      unit->setText(QString::fromStdString(gUnitName));
  }
}

void SnapSettingsCommand(TFenster& w) {
  ConnectSettingsDialogHelp();
  const bool ok = RunSnapDialog();
  // Requested after a cancel as well.
  gRedrawPending = 1;
  if (!ok) return;
  const bool on = SnapButtonsEnabled();
  for (const char* name : kSnapButtonNames)
    if (w.HasControl(name))
      if (TToolButton* b = w.Button(name)) b->setEnabled(on);
}

void GridSettingsCommand(TFenster& w) {
  ConnectSettingsDialogHelp();
  // Kept for comparison, since the dialog works on gGridAngle itself.
  const float angle = gGridAngle;
  const bool ok = RunGridDialog();
  gRedrawPending = 1;
  if (!ok) return;
  if (gGridAngle != angle) gDrawingChanged = 1;  // the grid angle is kept in the drawing file
  if (w.HasControl("ToolButton185"))
    if (TToolButton* b = w.Button("ToolButton185")) b->setChecked(gAngleGridOn != 0);
}

void SelectionScopeCommand(TFenster&) {
  ConnectSettingsDialogHelp();
  RunSelectionScopeDialog();
}

void DisplaySettingsCommand(TFenster&) {
  ConnectSettingsDialogHelp();
  RunDisplayDialog();
}

void ClipboardSettingsCommand(TFenster&) {
  ConnectSettingsDialogHelp();
  RunClipboardDialog();
}

void DrawingStatisticsCommand(TFenster&) { RunStatisticsDialog(); }

void MultiLineSettingsCommand(TFenster&) {
  ConnectSettingsDialogHelp();
  RunMultiLineDialog();
}

QWidget* NewHatchDialog() {
  auto* d = new Tschraffur_dlg;
  d->OnRestart = [] {
    if (Fenster) Fenster->Reset1Click(nullptr);
  };
  // The catalogue lists the dialog's names with its choice; opened from an
  // object's information, the pattern goes to the object by that dialog's OK.
  d->OnCatalogue = [](const std::vector<std::string>& names, int index) {
    if (Fenster) Fenster->ShowHatchCatalogue(names, index);
  };
  // The undo copy flag serves as the sign that an object's information is open.
  d->IsObjectInfoOpen = [] { return gUndoCopyMade == 1; };
  return d;
}

void HatchSettingsCommand(TFenster&) {
  ConnectSettingsDialogHelp();
  // Created only while Schraffur_dlg is null; otherwise the existing dialog is used again.
  if (!Schraffur_dlg) NewHatchDialog();
  RunHatchDialog();
}

// Returns false and leaves name untouched when there is no current pattern.
bool TFenster::CurrentHatchPatternName(std::string& name) {
  const TQZSchraffur* pattern = GetCurrentHatchPattern();
  if (!pattern) return false;
  name = pattern->Name;
  return true;
}

void TextureSettingsCommand(TFenster&) {
  ConnectSettingsDialogHelp();
  // Redraws only when the dialog reports success.
  if (RunTextureDialog()) Host().Figurzeichnen();
}

QWidget* NewLineStyleDialog() { return new Tlinien_form; }

void LineStyleSettingsCommand(TFenster&) {
  ConnectSettingsDialogHelp();
  if (!Linien_form) NewLineStyleDialog();
  ShowLineStyleDialog();
}
