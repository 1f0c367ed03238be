// The main window's creation and its show handler. The creation is a chain of
// small steps, each guarded on its own: a failing step shows "Startfehler"
// and its number, and start-up goes on with the next step, so the window
// comes up even when a folder, the registry or the settings file is missing
// or broken.
#include <QAction>
#include <QComboBox>
#include <QSlider>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QScreen>
#include <functional>
#include <stdexcept>

#include "annotation/texttool.h"
#include "state/commands.h"
#include "commands/editcommands.h"
#include "commands/scanning.h"
#include "commands/startupcommands.h"
#include "state/export.h"
#include "files/newdrawing.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "kernel/undostate.h"
#include "mainwindow/commandicons.h"
#include "mainwindow/Fenster_Unit.h"

#include "mainwindow/fenster_macro.h"
#include "mainwindow/info_Unit.h"
#include "mainwindow/attributecontrols.h"
#include "files/drawingfile.h"
#include "state/attributes.h"
#include "mainwindow/dialogs.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "mainwindow/programfolders.h"
#include "mainwindow/redraw.h"
#include "mainwindow/settingspass.h"
#include "state/tools.h"
#include "state/view.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "settings/settingsfile.h"
#include "state/drawingmodes.h"
#include "tools/areatool.h"
#include "tools/linetool.h"

bool RunGuardedStep(const std::string& word, int number, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (...) {
    platform::ShowMessage(platform::MsgType::Error, word + " " + std::to_string(number),
                          platform::MsgButtons::Ok);
    return false;
  }
}

bool IsWindowsNT() { return true; }

std::string GetWindowsUserName() {
  try {
    return platform::UserName();
  } catch (...) {
    return "";
  }
}

namespace {

// Reads the hatch code of this installation, replacing the placeholder code
// by a new random one that is written back.
void ReadHatchCode() {
  using platform::RegistryRoot;
  gHatchCode = platform::RegistryReadString(RegistryRoot::CurrentUser, kHatchCodeKey,
                                            kHatchCodeValue, "999999");
  bool changed = false;
  gHatchCode = CheckedHatchCode(gHatchCode, changed);
  if (changed && !platform::RegistryWriteString(RegistryRoot::CurrentUser, kHatchCodeKey,
                                                kHatchCodeValue, gHatchCode))
    throw std::runtime_error("the hatch code cannot be stored");
}

}  // namespace

void UseWritableConfigFolder() {
  // Without a home folder the configuration folder would lie in the root of
  // the file system ("/.config").
  const QString home = qEnvironmentVariable("HOME");
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const std::string folder =
      (base.isEmpty() ? std::string("/.config") : QDir::cleanPath(base).toStdString()) + "/kelvora/";
  const bool homeUsable = !home.isEmpty() && QDir(home).absolutePath() != "/" && !base.isEmpty();
  if (homeUsable && QDir().mkpath(QString::fromStdString(folder)) &&
      QFileInfo(QString::fromStdString(folder)).isWritable())
    return;
  const std::string temp = platform::TempFolder() + "kelvora/";
  QDir().mkpath(QString::fromStdString(temp));
  platform::ShowMessage(platform::MsgType::Warning,
                        "Der Ordner " + folder + " kann nicht beschrieben werden.\n"
                        "Die Einstellungen werden im temporären Ordner " + temp + " gespeichert.");
  // A registry or settings folder chosen on purpose (the "-i" folder) stays.
  const auto same = [](const std::string& a, const std::string& b) {
    return QDir::cleanPath(QString::fromStdString(a)) == QDir::cleanPath(QString::fromStdString(b));
  };
  if (same(platform::RegistryFile(), folder + "registry.ini")) platform::SetRegistryFile(temp + "registry.ini");
  if (gSettingsConfigFolderOverride.empty()) gSettingsConfigFolderOverride = temp;
}

void TFenster::FormCreate() {
  const std::string word = "Startfehler";
  SetKernelHost(this);
  InstallDrawingFileWriter();
  // The registry (step 3) and the settings file (step 9) need a folder that
  // can be written.
  try {
    UseWritableConfigFolder();
  } catch (...) {
  }

  RunGuardedStep(word, 1, [] {
    gTwainSource = -1;
    gIsWindowsNT = IsWindowsNT() ? 1 : 0;
    if (!gIsWindowsNT)
      platform::ShowMessage(
          platform::MsgType::Warning,
          "Kelvora ist vorgesehen für den Betrieb unter Windows NT, 2000, XP oder neuer.\n\r"
          "Bei Anwendung von Kelvora unter Windows 95,98 oder ME kann es zu Einschränkungen "
          "kommen.");
  });
  // The working values of the multiple-copy dialogs start cleared with those dialogs.

  RunGuardedStep(word, 2, [] {
    gShowTransparency = 1;
    gHelpFile = ProgramFolderPath() + "kelvora70.chm";
    // Help requests open the help pages of the program folder (ShowHelpTopic).
  });

  RunGuardedStep(word, 3, [] {
    gProgramFolder = ProgramFolderPath();
    gProgramFile = ProgramFilePath();
    gSymbolInfoFolder = gProgramFolder + "Symbolinformationen/";
    gMultiLineFolder = gProgramFolder + "Mehrfachlinien/";
    // The user's own files live in the settings folder: the program folder
    // may not be writable and belongs to every user of the machine.
    CopyProgramDataToSettingsFolder(gProgramFolder);
    const std::string settings = SettingsFolderPath();
    const std::string own = settings.empty() ? gProgramFolder : settings;
    gHatchStandardFolder = own + "Schraffuren/Standard/";
    gHatchDrawingFolder = own + "Schraffuren/Zeichnung/";
    ReadHatchCode();
  });

  RunGuardedStep(word, 4, [] {
    gTextureFolder = gProgramFolder + "Texturen/";
    gSymbolCatalogueFolder = gProgramFolder + "Symbole/Architektur/Bad/";
    gSymbolFolder = gProgramFolder + "Symbole/";
    // The user's macro menus are written at every close: they are the
    // user's own file (the program folder's is what a new user starts with).
    const std::string settings = SettingsFolderPath();
    gMenuStructureFile = (settings.empty() ? gProgramFolder : settings) + "standard.krm";
    gMenuSupplementFile = gProgramFolder + "standard.tme";
    gDimensionProfileFile = gProgramFolder + "standard.krb";
    gLinePatternFile = gProgramFolder + "standard.tlm";
  });

  gAreaToolAbort = 0;
  gDoubleBuffered = 1;

  RunGuardedStep(word, 6, [this] {
    gKrcClipboardFormat = "KRC-Format";
    gVizClipboardFormat = "VIZ-Format";
    FreeTransientDialog();
    // The off-screen bitmap is made once, as large as the desktop, so that
    // the window's sizes while its layout settles need no new one. Its first
    // full redraw paints it; filling it here would touch its memory twice.
    QSize desktop(1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen()) desktop = screen->virtualSize();
    offscreen_ = QImage(desktop, QImage::Format_RGB32);
    helper_ = QImage(1, 1, QImage::Format_RGB888);
  });

  gPointCount = 0;
  gZoom = 1.0;
  gViewOriginX = 0;
  gViewOriginY = 0;

  RunGuardedStep(word, 7, [this] {
    gLastStoreCheckTime = platform::TickCount();
    gUndoLimit = 50;
    ResetRememberedTools();
    if (TToolButton* line = Button("ToolButton119")) line->setProperty("ImageIndex", 0);
    gLastAutosaveTime = platform::TickCount();
  });

  gGuideLineKind = 1;
  gFillMode = 1;
  gDxfExportMode = 0;

  RunGuardedStep(word, 8, [this] {
    gTempFolder = platform::TempFolder();
    gClipboardTempFile = gTempFolder + "krclip.tmp";
    gClipboardVizTempFile = gTempFolder + "VXclip.TMP";
    gTempPngFile = gTempFolder + "temp.png";
    gTempBmpFile = gTempFolder + "temp.bmp";
    gTempTifFile = gTempFolder + "temp.tif";
    gAppReady = 1;
    // The window takes the whole work area, 5 pixels less high.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      setGeometry(area.left(), area.top(), area.width(), std::max(area.height() - 5, 453));
    }
    gCurrentLayer = 0;
  });

  RunGuardedStep(word, 9, [] { LoadStartupSettings(); });
  gAppReady = 1;

  RunGuardedStep(word, 10, [] { InitialiseMainWindow(); });
  gPartialRedraw = 0;
  gImportRunning = 0;

  RunGuardedStep(word, 11, [this] {
    gSelectionMinX = gSelectionMinY = gSelectionMaxX = gSelectionMaxY = 0;
    gRedrawRect = {};
    gCrosshairX = -1.0;
    gCrosshairY = -1.0;
    versionslayout();
  });
  checkupdate();
}

void TFenster::FormShow() {
  // A click that waited for its point from the entry panel does not outlast
  // the window's being hidden: shown again, the drawing takes clicks.
  gClickInProgress1 = gClickInProgress2 = gClickInProgress3 = gClickInProgress4 =
      gClickInProgress5 = 0;
  // Qt shows the window again when it comes back from the task bar or after
  // a hide; the new drawing of the first show must not wipe the drawing then.
  if (firstShowCount_ > 0) return;
  ++firstShowCount_;
  // The rulers the stored switch asks for show with the drawing area (the
  // start-up hid them until the window is shown); then the regions are placed
  // with their polished sizes before the new drawing is zoomed to the area.
  ShowRulerPanels();
  FormResize();
  FirstShow();
  // Buttons and items made during the first show get their pictures too.
  ApplyCommandIcons(*this);
  // The new drawing was drawn at the size the layout settled on; should the
  // first show have drawn nothing at this size, it is drawn now.
  firstShowDrawn_ = true;
  if (gLastRedrawWidth != zeichenflaeche_->width() ||
      gLastRedrawHeight != zeichenflaeche_->height())
    Figurzeichnen();
}

void TFenster::FirstShow() {
  // Dimension profiles of the program folder.
  try {
    if (CreateDialogByName("vermassung")) {
      if (auto* profiles = qobject_cast<QComboBox*>(Control("ComboBox21"))) {
        profiles->clear();
        const QStringList files = QDir(QString::fromStdString(gProgramFolder))
                                      .entryList({"*.krb", "*.KRB"}, QDir::Files, QDir::Name);
        for (const QString& f : files) profiles->addItem(f.left(f.size() - 4));
      }
    }
  } catch (...) {
  }
  try {
    schraffuren_init();
  } catch (...) {
    platform::ShowMessage(platform::MsgType::Error, "Fehler beim Initialiseren der Schraffuren");
  }
  InstallMacroHooks(*this);
  try {
    Menstrukturladen1Click();
    menustrukturergaenzen();
  } catch (...) {
    platform::ShowMessage(platform::MsgType::Error,
                          "Fehler beim Laden der benutzerdefinierten Menüs");
  }
  if (QWidget* box = Control("CheckBox18")) box->hide();

  gToolAborting = gKeepToolOnRelease = gArmingZoomTool = gArmingOriginTool =
      gTypedPointApplying = 0;
  for (QAction* a : {MarkiertenBereich1, Tastatur1})
    if (a) storedShortcuts_[a->objectName().toStdString()] = a->shortcut().toString();
  NewDrawing();
  // The first drawing shows the working area as an opened one does, the
  // scale display "M 1:..." included.
  ShowDrawingWorkspace();
  ebenenanzeige();
  // A new drawing shows its sheet.
  ZoomToSheet();

  // The undo depth chosen in the last run, when it is one the slider offers.
  gUndoLimit = 100;
  uint8_t undoSteps = 100;
  try {
    LoadUndoStepCount(undoSteps);
  } catch (const std::exception&) {
    // A damaged value keeps the default depth.
  }
  if (undoSteps == 50 || undoSteps == 10) gUndoLimit = static_cast<int8_t>(undoSteps);
  if (auto* depth = qobject_cast<QSlider*>(Control("TrackBar2"))) depth->setValue(UndoDepthPosition());
  // The first activation (command line included) must not depend on the
  // window manager handing the focus to the new window: when no activation
  // has come by the time the show is done, it runs anyway.
  QTimer::singleShot(0, this, [this] {
    if (activationCount_ == 0) FormActivate();
  });
  for (const char* name : {"ToolButton20", "ToolButton49", "ToolButton123", "ToolButton186",
                           "ToolButton187", "ToolButton188"})
    if (TToolButton* b = Button(name))
      if (auto* action = qobject_cast<QAction*>(b->property("BarAction").value<QObject*>()))
        action->setVisible(true);
}
