// The main window's small services: dialogs created by name, the permanent
// dialogs, the context-help mode and the help menu, the menu shortcuts that
// text input takes away, the wait cursor and the pause.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <map>

#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/helpwindow.h"
#include "mainwindow/fenster_raster.h"
#include "exchange/dwg2007.h"
#include "files/projektdaten_unit.h"
#include "render/druckeinstellungen_unit.h"
#include "settings/freehand.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "mainwindow/programfolders.h"
#include "mainwindow/settingsdialogs.h"
#include "state/display.h"
#include "state/tools.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "tools/eingabefenster.h"

namespace {

// The name table of CreateDialogByName.
const std::vector<std::string> kDialogNames = {
    "info",          "linien_form",     "linieninformation", "bogeninfo",
    "polygoninfo",   "bezierinfo",      "bitmapinfo",        "parallelinfos",
    "gruppeninfo",   "gruppenauswahl",  "lineardialog",      "matrixdialog",
    "zirkulardialog", "speicherung",    "bilddialog",        "fangendialog",
    "rasterdialog",  "projektoptionen", "stifte",            "vermassung",
    "folieneu",      "folieneu1",       "planteilneu",       "planteilneu1",
    "planteile",     "folien",          "ebenendialog",      "gruppendialog",
    "ftexteditor",   "texteigenschaften"};

std::map<std::string, TDialogClass>& DialogClasses() {
  static std::map<std::string, TDialogClass> classes;
  return classes;
}

// The name of the class the transient dialog was created as.
std::string gTransientDialogName;

std::vector<QWidget*>& PermanentInstances() {
  static std::vector<QWidget*> instances;
  return instances;
}

std::string LowerCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

const std::vector<std::string>& DialogNames() { return kDialogNames; }

bool RegisterDialogClass(const std::string& name, TDialogClass dialogClass) {
  const std::string lower = LowerCase(name);
  if (std::find(kDialogNames.begin(), kDialogNames.end(), lower) == kDialogNames.end())
    return false;
  DialogClasses()[lower] = std::move(dialogClass);
  return true;
}

void ResetDialogClasses() { DialogClasses().clear(); }

bool FreeTransientDialog() {
  if (!Fenster) return true;
  QPointer<QWidget> dialog = Fenster->TransientDialog;
  Fenster->TransientDialog = nullptr;
  const std::string name = gTransientDialogName;
  gTransientDialogName.clear();
  if (!dialog) return true;
  auto it = DialogClasses().find(name);
  QWidget* permanent = nullptr;
  if (it != DialogClasses().end()) {
    const TDialogClass& cls = it->second;
    permanent = cls.PermanentInstance ? cls.PermanentInstance() : nullptr;
    // The form variable must not keep pointing at the freed dialog: it goes
    // back to the permanent instance, or to none.
    if (cls.FormVariable && cls.SetFormVariable && cls.FormVariable() == dialog.data())
      cls.SetFormVariable(permanent);
  }
  if (dialog.data() == permanent) return true;  // never free a permanent instance
  // The dialog may be the one whose handler asked for the next dialog; it is
  // hidden now and deleted once control is back in the event loop.
  dialog->hide();
  dialog->deleteLater();
  return true;
}

bool CreateDialogByName(const std::string& name) {
  const std::string lower = LowerCase(name);
  try {
    FreeTransientDialog();
    if (!Fenster) return false;
    auto it = DialogClasses().find(lower);
    if (it == DialogClasses().end() || !it->second.Create) return false;
    QWidget* dialog = it->second.Create();
    if (!dialog) return false;
    Fenster->TransientDialog = dialog;
    gTransientDialogName = lower;
    if (it->second.SetFormVariable) it->second.SetFormVariable(dialog);
    return true;
  } catch (...) {
    platform::ShowMessage(platform::MsgType::Information,
                          "FATAL ERROR: Can not create Form " + lower);
    EmergencySave();
    return false;
  }
}

std::vector<TPermanentDialog>& PermanentDialogs() {
  // The order in which the program's main block creates them; the entries get
  // their create function when their dialog class is built.
  static std::vector<TPermanentDialog> dialogs = {
      {"TLadenabbruch", {}},       {"TUebersicht", {}},          {"TProjektmanager", {}},
      {"TProjektdaten", [] {
         Projektdaten = new TProjektdaten;
         Projektdaten->OnHelp = ShowHelpTopic;
         return static_cast<QWidget*>(Projektdaten);
       }},       {"TPlanteilaktivieren", {}},  {"Tplanteil_name", {}},
      {"TFolienimport", {}},       {"Tlinien_form", [] { return NewLineStyleDialog(); }},         {"TEingabefenster", [] {
         Eingabefenster = new TEingabefenster;
         return static_cast<QWidget*>(Eingabefenster);
       }},
      {"Tfreihand_form", [] {
         freihand_form = new Tfreihand_form;
         freihand_form->OnHelp = ShowHelpTopic;
         AcceptStoredFreehandOptions();
         return static_cast<QWidget*>(freihand_form);
       }},      {"Tinfo", {}},                {"TMakroeditor", {}},
      {"TDateneingabe", {}},       {"TDruckeinstellungen", [] {
         Druckeinstellungen = new TDruckeinstellungen;
         Druckeinstellungen->OnHelp = ShowHelpTopic;
         return static_cast<QWidget*>(Druckeinstellungen);
       }},  {"Tschraffur_dlg", [] { return NewHatchDialog(); }},
      {"TVerlaufinformation", {}}, {"TDWG2007Dialog", [] {
         DWG2007Dialog = new TDWG2007Dialog;
         return static_cast<QWidget*>(DWG2007Dialog);
       }},       {"TDuplikate", {}},
      {"Tzwischenablage", {}},     {"TDarstellung", {}},         {"TEigenschaftendialog", {}},
      {"TSymbolkonverterdialog", {}}, {"TAuswahldialog", {}},    {"TSymbolinfo", {}},
      {"TBitmapstatus", [] { return CreateBitmapstatusWindow(); }},       {"TfTextEditor", {}},         {"TTexturendialog", {}},
      {"Tschraffur_name", {}},     {"TStueckliste", {}},         {"TFormatliste", {}},
      {"Tsysdebugger", {}},        {"Timportformat", {}},        {"TTextEigenschaften", {}},
      {"Tschraffurfehler", {}},    {"TZeichnungsstatistik", {}}, {"TformRodidozovureze", {}},
      {"TEbenensortieren", {}},    {"TUnterebenensortieren", {}}};
  return dialogs;
}

void CreatePermanentDialogs() {
  for (TPermanentDialog& d : PermanentDialogs()) {
    if (!d.Create) continue;
    if (QWidget* w = d.Create()) PermanentInstances().push_back(w);
  }
}

void FreePermanentDialogs() {
  for (QWidget* w : PermanentInstances()) delete w;
  PermanentInstances().clear();
}

// ---------------------------------------------------------------------------
// Context help

bool IsContextHelpMode() {
  if (!Fenster) return false;
  TToolButton* b = Fenster->Button("ToolButton50");
  return b && b->isChecked();
}

void EndContextHelpMode() {
  if (!Fenster) return;
  if (TToolButton* b = Fenster->Button("ToolButton50")) b->setChecked(false);
  Fenster->setCursor(Qt::ArrowCursor);
}

void ShowHelpTopic(int topic) {
  gLastHelpTopic = topic;
  // The pages are part of the program (mainwindow/helpwindow.h).
  OpenHelpWindow(topic);
}

bool ButtonHelpShown(TToolButton* button) {
  if (!IsContextHelpMode()) return false;
  gHelpContext = button ? button->Tag : 0;
  ShowHelpTopic(gHelpContext);
  return true;
}

void TFenster::ToolButton50Click() {
  // The button has already toggled: it is down exactly when the mode was off before.
  setCursor(IsContextHelpMode() ? Qt::WhatsThisCursor : Qt::ArrowCursor);
}

void TFenster::Helprefresh(QToolButton* button) {
  if (button) button->setChecked(false);
}

// ---------------------------------------------------------------------------
// Help menu

void TFenster::Hilfethemen1Click() { ShowHelpTopic(1); }
void TFenster::Tastenbelegung1Click() { ShowHelpTopic(2); }
void TFenster::NeuesindieserVersion1Click() { ShowHelpTopic(8); }

void TFenster::Zeichnungsstatistik1Click() {
  if (IsContextHelpMode()) {
    ShowHelpTopic(546);
    EndContextHelpMode();
    return;
  }
  DrawingStatisticsCommand(*this);
}

void TFenster::Info1Click() {
  if (IsContextHelpMode()) {
    ShowHelpTopic(10904);
    EndContextHelpMode();
    return;
  }
  if (CreateDialogByName("info") && TransientDialog) {
    TransientDialog->setWindowModality(Qt::ApplicationModal);
    TransientDialog->show();
  }
}

void TFenster::Kontexthilfe1Click() { ShowHelpTopic(gHelpContext); }

// ---------------------------------------------------------------------------
// Menu shortcuts

void TFenster::menuaus() {
  for (QAction* a : {MarkiertenBereich1, Tastatur1, GesamtesBlatt1, GesamteZeichnung2})
    if (a) a->setShortcut(QKeySequence());
}

void TFenster::menuein() {
  for (QAction* a : {MarkiertenBereich1, Tastatur1}) {
    if (!a) continue;
    auto it = storedShortcuts_.find(a->objectName().toStdString());
    if (it != storedShortcuts_.end()) a->setShortcut(QKeySequence(it->second));
  }
  // Home goes back to "Gesamtes Blatt" in the sheet view and to "Gesamte
  // Zeichnung" outside it; the text of the first show would leave the key on
  // a disabled item outside the sheet view.
  SheetViewHomeKey(gSheetFrameShown == 1);
}

void TFenster::shortcutsaus() {
  if (MarkiertenBereich1) MarkiertenBereich1->setShortcut(QKeySequence());
}

void TFenster::shortcutsein() {
  if (MarkiertenBereich1) MarkiertenBereich1->setShortcut(QKeySequence(Qt::Key_Delete));
  // No option field is being edited any more: Esc and the scroll keys act on
  // the drawing again.
  gOptionFieldEditing = 0;
}

// ---------------------------------------------------------------------------
// Wait cursor and pause

void TFenster::wartecursor(uint8_t on) {
  setCursor(on == 1 ? Qt::WaitCursor : Qt::ArrowCursor);
  // Setting the position again makes the new shape show at once.
  QCursor::setPos(QCursor::pos());
}

void TFenster::pause(int32_t ms) {
  if (ms <= 0) return;
  // Pending messages run (timers and paint requests included) until the time
  // has passed; the event loop sleeps between them instead of spinning.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}
