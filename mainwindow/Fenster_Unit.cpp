// The main window and its drawing area: the controls and their arrangement,
// the two images of the drawing area and the host services the kernel calls.
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/settingsdialogs.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSessionManager>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "commands/layercommands.h"
#include "commands/sheets.h"
#include "editing/selectiontool.h"
#include "kernel/texts.h"
#include "macro/interpreter.h"
#include "macro/macrostate.h"
#include "macro/makroeditor.h"
#include "mainwindow/attributecontrols.h"
#include "mainwindow/commandicons.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/fenster_objectinfo.h"
#include "mainwindow/fenster_annotation.h"
#include "mainwindow/optionpanels.h"
#include "mainwindow/tooldispatch.h"
#include "platform/canvas.h"
#include "platform/system.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/window.h"

// ---------------------------------------------------------------------------
// Drawing area

TZeichenflaeche::TZeichenflaeche(TFenster* owner) : QWidget(owner), owner_(owner) {
  setObjectName("Zeichenflaeche");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TZeichenflaeche::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), owner_->ScreenImage(), event->rect());
}

void TZeichenflaeche::resizeEvent(QResizeEvent*) { owner_->ResizeBitmaps(); }

namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return mbRight;
  if (button == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

}  // namespace

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

void TZeichenflaeche::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  owner_->ZeichenflaecheMouseDown(this, ButtonOf(event->button()),
                                  ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

// The second press of a double click ends a polyline at the point its first
// press set. Anywhere else it is a press like the first; the selection tool
// tells double clicks apart by its own timing.
void TZeichenflaeche::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && gDrawingMode == kModePolyline && gExpectPoint1 == 0 &&
      gExpectPoint2 == 1 && gAppReady == 1 && !gPointTyped) {
    if (gToolRoutines.EndLineTool) gToolRoutines.EndLineTool();
    return;
  }
  mousePressEvent(event);
}

void TZeichenflaeche::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  owner_->ZeichenflaecheMouseMove(this, ShiftStateOf(event->modifiers(), event->buttons()), p.x(),
                                  p.y());
}

void TZeichenflaeche::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  owner_->ZeichenflaecheMouseUp(this, ButtonOf(event->button()),
                                ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
  owner_->ZeichenflaecheClick();
}

// ---------------------------------------------------------------------------
// Tool buttons

void TToolButton::nextCheckState() {
  // In context-help mode a click only shows the help topic; the button
  // "Kontextsensitive Hilfe" itself still toggles to leave the mode.
  if (objectName() != "ToolButton50" && IsContextHelpMode()) return;
  QToolButton::nextCheckState();
}

// ---------------------------------------------------------------------------
// Main window

TFenster::TFenster(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Fenster");
  Fenster = this;
  SetToolWindow(this);
  InstallObjectInformation();
  InstallSettingsDialogs();
  InstallAnnotationCommands();
  gShowPipetteLoaded = [](bool loaded) {
    if (Fenster && Fenster->HasControl("SpeedButton45"))
      Fenster->Button("SpeedButton45")
          ->setIcon(IconImage(loaded ? "transfer-properties-loaded" : "transfer-properties"));
  };
  setWindowTitle(QString::fromStdString(gTitleUntitled.empty() ? gTitleProgram : gTitleUntitled));
  BuildControls();
  setMinimumSize(640, 453);
  resize(1024, 768);
  FormCreate();
  platform::OnTerminationSignal([this] { EndBySignal(); });
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { KeepUnsavedDrawing(); });
}

TFenster::~TFenster() {
  FreeTransientDialog();
  ReleasePaintBoxCanvas();
  SetKernelHost(nullptr);
  if (Fenster == this) {
    Fenster = nullptr;
    platform::OnTerminationSignal(nullptr);
  }
  if (ToolWindow() == this) SetToolWindow(nullptr);
  if (&CommandWindow() == this) SetCommandWindow(nullptr);
}

void TFenster::ResizeBitmaps() {
  if (!firstShowDrawn_) return;
  if (offscreenCanvas_) {
    // A redraw paints on the bitmap right now: the repaint timer redraws
    // the grown area once it has ended.
    if (repainttimer) repainttimer->start();
    return;
  }
  // The bitmap stays: the full redraw grows it only when the area outgrows
  // it, since a new bitmap for each size is fresh memory to be touched again.
  Figurzeichnen();
}

void TFenster::SetStatusText(const std::string& text) {
  if (auto* label = statusanzeige ? statusanzeige->findChild<QLabel*>("Statustext") : nullptr)
    label->setText(QString::fromStdString(text));
}

// The main window closes at the end of the current event; closing ends the program.
void TFenster::RequestProgramEnd() {
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TFenster::ProcessPendingMessages() { QApplication::processEvents(); }
void TFenster::ShowWaitCursor(bool wait) { wartecursor(wait ? 1 : 0); }

void TFenster::SetDeleteItemShortcut(const std::string& keyName) {
  if (!MarkiertenBereich1) return;
  // "Entf" is the German name of the Delete key.
  if (keyName.empty())
    MarkiertenBereich1->setShortcut(QKeySequence());
  else if (keyName == "Entf")
    MarkiertenBereich1->setShortcut(QKeySequence(Qt::Key_Delete));
  else
    MarkiertenBereich1->setShortcut(QKeySequence(QString::fromStdString(keyName)));
}

// The layer display is the commands subsystem's; the selection-dependent
// commands are enabled in fenster_menus.cpp, the raster ones in fenster_raster.cpp.
void TFenster::ebenenanzeige() { ::ebenenanzeige(); }
void TFenster::RefreshSheetMenu() { RefreshSheetMenuItems(); }

TToolButton* TFenster::Button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

QWidget* TFenster::Control(const std::string& name) const {
  auto it = controls_.find(name);
  if (it != controls_.end()) return it->second;
  return Button(name);
}

QAction* TFenster::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QAction* TFenster::AddAction(const std::string& name, const QString& caption) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromStdString(name));
  actions_[name] = action;
  return action;
}

void TFenster::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt shows the window again when it is restored from the task bar; the
  // show handler itself sees to it that its first-show work runs once.
  if (!event->spontaneous()) FormShow();
}

void TFenster::closeEvent(QCloseEvent* event) {
  // A running macro is stopped first: the window closes as soon as it has
  // ended, back in the event loop (the close may arrive while the macro
  // lets the window handle its input).
  if (gMacroRunning) {
    MacroAbortClick();
    // The editor the run came from does not come back for a closing window.
    DismissMacroEditor();
    event->ignore();
    auto* later = findChild<QTimer*>("CloseAfterMacro");
    if (!later) {
      later = new QTimer(this);
      later->setObjectName("CloseAfterMacro");
      later->setInterval(0);
      connect(later, &QTimer::timeout, this, [this, later] {
        if (gMacroRunning) return;
        later->stop();
        close();
      });
    }
    later->start();
    return;
  }
  // Ending the program from the command line or the restart asks nothing.
  bool canClose = true;
  if (gTerminateRequested == 0) FormCloseQuery(this, canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

// Builds every control of the window. The regions (tool bar row, option bar,
// function column, rulers, drawing area with its scroll bars, side panels,
// snap column, coordinate entry, stored-views bar and status line) are
// children of the central widget without a layout: FormResize places them on
// every size change and whenever an optional region is shown or hidden.
void TFenster::BuildControls() {
  auto* central = new QWidget(this);
  central->setObjectName("Hauptpanel");
  setCentralWidget(central);
  central->installEventFilter(this);

  auto make = [this](QWidget* w, const char* name) {
    w->setObjectName(name);
    controls_[name] = w;
    return w;
  };

  // Tool bar row. It and the other bars that show which switches and tools
  // are on take that look before their buttons are made.
  auto* panel3 = make(new QFrame(central), "Panel3");
  ShowCheckedToolButtons(*panel3);
  static_cast<QFrame*>(panel3)->setFrameShape(QFrame::StyledPanel);
  panel3->resize(panel3->width(), 30);
  auto* panel3Layout = new QHBoxLayout(panel3);
  panel3Layout->setContentsMargins(2, 1, 2, 1);
  panel3Layout->setSpacing(4);

  // Option bar row: one option panel per tool group, at most one shown.
  auto* optionRow = make(new QWidget(central), "Optionsleiste");
  ShowCheckedToolButtons(*optionRow);
  auto* optionLayout = new QHBoxLayout(optionRow);
  optionLayout->setContentsMargins(0, 0, 0, 0);
  optionLayout->setSpacing(0);

  // Function column.
  auto* hauptmenue = make(new QFrame(central), "Hauptmenue");
  static_cast<QFrame*>(hauptmenue)->setFrameShape(QFrame::StyledPanel);
  auto* columnLayout = new QVBoxLayout(hauptmenue);
  columnLayout->setContentsMargins(1, 2, 1, 2);
  columnLayout->setSpacing(4);
  auto* panel21 = make(new QWidget(hauptmenue), "Panel21");
  ShowCheckedToolButtons(*panel21);
  auto* groupGrid = new QGridLayout(panel21);
  groupGrid->setContentsMargins(0, 0, 0, 0);
  groupGrid->setSpacing(1);
  columnLayout->addWidget(panel21);
  auto* colours = new QWidget(hauptmenue);
  auto* coloursLayout = new QHBoxLayout(colours);
  coloursLayout->setContentsMargins(2, 0, 2, 0);
  coloursLayout->setSpacing(2);
  for (const char* name : {"Primaerfarbe", "Sekundaerfarbe"}) {
    auto* field = static_cast<QFrame*>(make(new QFrame(colours), name));
    // The line colour's hint has two blanks in it, as the program always showed it.
    field->setToolTip(QString::fromUtf8(name[0] == 'P' ? "Aktuelle Zeichenfarbe für  Linien"
                                                       : "Aktuelle Zeichenfarbe für Flächen"));
    field->setFrameShape(QFrame::Panel);
    field->setFrameShadow(QFrame::Sunken);
    field->setFixedSize(24, 18);
    field->setAutoFillBackground(true);
    coloursLayout->addWidget(field);
  }
  columnLayout->addWidget(colours);
  auto* farbPanel = make(new QWidget(hauptmenue), "farbPanel");
  auto* paletteGrid = new QGridLayout(farbPanel);
  paletteGrid->setContentsMargins(2, 0, 2, 0);
  paletteGrid->setSpacing(1);
  for (int i = 1; i <= 45; ++i) {
    for (int column = 0; column < 2; ++column) {
      const std::string name = "color" + std::to_string(i) + (column == 0 ? "a" : "b");
      auto* cell = new QFrame(farbPanel);
      cell->setObjectName(QString::fromStdString(name));
      controls_[name] = cell;
      cell->setFixedSize(26, 6);
      cell->setAutoFillBackground(true);
      paletteGrid->addWidget(cell, i - 1, column);
    }
  }
  columnLayout->addWidget(farbPanel);
  columnLayout->addStretch(1);

  // The drawing area, its scroll bars in their panels and the corner panel.
  zeichenflaeche_ = new TZeichenflaeche(this);
  zeichenflaeche_->setParent(central);
  auto* vscrollpanel = make(new QWidget(central), "vscrollpanel");
  auto* vLayout = new QVBoxLayout(vscrollpanel);
  vLayout->setContentsMargins(0, 0, 0, 0);
  vscrollbar = new QScrollBar(Qt::Vertical, vscrollpanel);
  make(vscrollbar, "vscrollbar");
  vLayout->addWidget(vscrollbar);
  auto* hscrollpanel = make(new QWidget(central), "hscrollpanel");
  auto* hLayout = new QHBoxLayout(hscrollpanel);
  hLayout->setContentsMargins(0, 0, 0, 0);
  hscrollbar = new QScrollBar(Qt::Horizontal, hscrollpanel);
  make(hscrollbar, "hscrollbar");
  hLayout->addWidget(hscrollbar);
  auto* eckpanel = make(new QWidget(central), "Eckpanel");
  eckpanel->setAutoFillBackground(true);

  // The rulers, hidden unless the rulers are on. The top ruler reaches over
  // the left one, the drawing area and the vertical scroll bar.
  auto* linealobenpanel = make(new QWidget(central), "linealobenpanel");
  linealobenpanel->resize(linealobenpanel->width(), kRulerSize);
  auto* topRulerLayout = new QHBoxLayout(linealobenpanel);
  topRulerLayout->setContentsMargins(0, 0, 0, 0);
  Linealoben = new TRulerBox(this, "Linealoben", kRulerSize);
  topRulerLayout->addWidget(Linealoben);
  auto* lineallinkspanel = make(new QWidget(central), "lineallinkspanel");
  lineallinkspanel->resize(kRulerSize, lineallinkspanel->height());
  auto* leftRulerLayout = new QVBoxLayout(lineallinkspanel);
  leftRulerLayout->setContentsMargins(0, 0, 0, 0);
  Lineallinks = new TRulerBox(this, "Lineallinks", 0);
  leftRulerLayout->addWidget(Lineallinks);
  linealobenpanel->hide();
  lineallinkspanel->hide();
  BuildZoomControls();
  WMGetMinMaxInfo();

  // Side panels (symbols, textures, hatches): hidden until their catalogues show them.
  for (const char* name : {"Detailpanel", "Texturpanel", "Schraffurpanel"}) {
    auto* panel = make(new QFrame(central), name);
    panel->resize(kSidePanelWidth, panel->height());
    panel->hide();
  }

  // Snap column.
  auto* fangenpanel = make(new QFrame(central), "Fangenpanel");
  ShowCheckedToolButtons(*fangenpanel);
  static_cast<QFrame*>(fangenpanel)->setFrameShape(QFrame::StyledPanel);
  auto* snapLayout = new QVBoxLayout(fangenpanel);
  snapLayout->setContentsMargins(1, 2, 1, 2);
  snapLayout->setSpacing(6);

  // Coordinate entry ("Numerische Eingabe") and the stored-views bar, both
  // hidden at start; their contents come with their commands.
  auto* koordinaten = make(new QFrame(central), "Koordinateneingabe");
  static_cast<QFrame*>(koordinaten)->setFrameShape(QFrame::StyledPanel);
  koordinaten->resize(koordinaten->width(), kCoordinateEntryHeight);
  koordinaten->hide();
  auto* ansichten = make(new QWidget(central), "Ansichtenpanel");
  ansichten->resize(ansichten->width(), kViewsBarHeight);
  auto* ansichtenLayout = new QHBoxLayout(ansichten);
  ansichtenLayout->setContentsMargins(0, 0, 0, 0);
  ansichtencontrol = new QTabBar(ansichten);
  ansichtencontrol->setObjectName("ansichtencontrol");
  ansichtencontrol->setShape(QTabBar::RoundedSouth);
  ansichtencontrol->setExpanding(false);
  ansichtencontrol->addTab(QStringLiteral("Freie Ansicht"));
  ansichtenLayout->addWidget(ansichtencontrol);
  ansichtenLayout->addStretch(1);
  ansichten->hide();

  // Status line, and the focus holder outside the visible area.
  statusanzeige = make(new QFrame(central), "statusanzeige");
  static_cast<QFrame*>(statusanzeige)->setFrameShape(QFrame::StyledPanel);
  statusanzeige->resize(statusanzeige->width(), kStatusHeight);
  auto* statusLayout = new QHBoxLayout(statusanzeige);
  statusLayout->setContentsMargins(4, 0, 4, 0);
  auto* statusText = new QLabel(statusanzeige);
  statusText->setObjectName("Statustext");
  statusLayout->addWidget(statusText, 1);
  dummy = new QLineEdit(central);
  make(dummy, "dummy");
  dummy->resize(41, 22);
  // The focus holder claims no keys for editing, so that the window's
  // shortcuts (Home, Ctrl+Home, Delete) work while it holds the focus.
  dummy->installEventFilter(this);
  QObject::connect(dummy, &QLineEdit::textChanged, dummy, [this](const QString& text) {
    if (!text.isEmpty()) dummy->clear();
  });
  BuildRedrawControls();

  // The regions that come and go lay the window out anew.
  for (QWidget* w : {linealobenpanel, lineallinkspanel, koordinaten, ansichten})
    w->installEventFilter(this);
  for (const char* name : {"Detailpanel", "Texturpanel", "Schraffurpanel"})
    controls_[name]->installEventFilter(this);

  // Timers the drawing area's input reaches.
  Timer6 = new QTimer(this);
  Timer6->setObjectName("Timer6");
  Timer6->setInterval(100);
  pantimer = new QTimer(this);
  pantimer->setObjectName("pantimer");
  pantimer->setInterval(10);
  releaseWait_ = new QTimer(this);
  releaseWait_->setSingleShot(true);
  releaseWait_->setInterval(150);
  repressWait_ = new QTimer(this);
  repressWait_->setSingleShot(true);
  repressWait_->setInterval(250);
  QObject::connect(releaseWait_, &QTimer::timeout, this, [this] {
    // The left button is still down after 150 ms: no double click.
    FlushPendingPress();
  });
  QObject::connect(repressWait_, &QTimer::timeout, this, [this] { FlushPendingPress(); });

  // Context menus of the drawing area (their entries come with their commands).
  Kontextmenu = new QMenu(this);
  Kontextmenu->setObjectName("Kontextmenu");
  Kontextmenu2 = new QMenu(this);
  Kontextmenu2->setObjectName("Kontextmenu2");
  TextPopUp = new QMenu(this);
  TextPopUp->setObjectName("TextPopUp");
  bereichpopup = new QMenu(this);
  bereichpopup->setObjectName("bereichpopup");

  BuildMenus();
  BuildToolButtons();
  BuildMenuBar();
  BuildAttributeControls();
  BuildTimers();
  BuildKeyPreview();
  BuildViewCommands();
  BuildViewSwitchCommands();
  BuildCoordinateEntry();
  BuildContextMenuEntries();
  BuildShutdownCommands();
  BuildLayerCommands();
  BuildCommandButtons();
  BuildOptionPanels(*this);
  BuildOverviewCommands();
  PlaceViewMenu();
  BuildCommandsII();
  ApplyCommandIcons(*this);
  BuildPanelWindows();
  WatchPenBoxKeys(*this);
  // "Gesamtes Blatt" (Home) shows the whole sheet.
  connect(GesamtesBlatt1, &QAction::triggered, this, [this] { GesamtesBlatt1Click(); });
}

// The menu items the window's own services use. The view items keep their
// check marks and shortcuts for the commands that come with their menus; the
// menu bar itself is built from its table (fenster_menus.cpp).
void TFenster::BuildMenus() {
  MarkiertenBereich1 = AddAction("MarkiertenBereich1", "&Löschen");
  MarkiertenBereich1->setShortcut(QKeySequence(Qt::Key_Delete));
  Tastatur1 = AddAction("Tastatur1", "Tastatur");
  Tastatur1->setShortcut(QKeySequence(Qt::Key_Return));
  GesamtesBlatt1 = AddAction("GesamtesBlatt1", "&Gesamtes Blatt");
  GesamtesBlatt1->setShortcut(QKeySequence(Qt::Key_Home));
  GesamteZeichnung2 = AddAction("GesamteZeichnung2", "Gesamte Zeichnung");
  QAction* symbolleiste = AddAction("Symbolleiste1", "Symbolleiste");
  symbolleiste->setCheckable(true);
  symbolleiste->setChecked(true);
  // The handler toggles the check itself (and leaves it in context-help mode).
  connect(symbolleiste, &QAction::triggered, this, [this, symbolleiste] {
    symbolleiste->setChecked(!symbolleiste->isChecked());
    Symbolleiste1Click();
  });
  for (const char* name :
       {"Layoutansicht1", "Normalansicht1", "Lineal1", "SpeichernbeimBeenden1", "Linien1",
        "Flchen1", "Schraffuren1", "Beschriftungen1", "Vermaung1", "Bitmaps1", "Farbverlufe1",
        "Texturen5", "Nullpunkt1", "Blattrand1", "Heftrand", "StiftbreitenFarben1", "Hilfslinien2",
        "EditierteVermaung1", "Details1", "Projektdaten1", "kar1", "polar1", "Keine1",
        "Grenangaben1", "Raster3", "Fadenkreuz1", "Referenzpunkt1"})
    AddAction(name, name)->setCheckable(true);

  // The zoom items of the view menu, and the program's activation.
  BuildZoomCommands();
  BuildActivationHandlers();
}

bool TFenster::eventFilter(QObject* watched, QEvent* event) {
  // A menu of the bar that is disabled locks its items' keys as well, as
  // it locks their clicks.
  if (event->type() == QEvent::Shortcut)
    if (auto* item = qobject_cast<QAction*>(watched); item && InDisabledBarMenu(*item)) return true;
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The right button opens a button's settings, also where the button is
    // off for want of a selection or of a clipboard; while a transform
    // panel or a macro locks the window, a button it locks answers neither
    // mouse button, as the menus with those settings are locked too.
    if (mouse->button() == Qt::RightButton)
      if (auto* button = qobject_cast<TToolButton*>(watched);
          button && (button->isEnabled() || !WindowLocked(*this)))
        ToolButtonRightClick(button->objectName().toStdString());
  }
  // The fields of the coordinate entry panel.
  if (auto* field = qobject_cast<QLineEdit*>(watched); field && field != dummy) {
    const std::string name = field->objectName().toStdString();
    if (name.size() == 9 && name.compare(2, 7, "eingabe") == 0) {
      if (event->type() == QEvent::FocusIn) {
        x1eingabeEnter(field);
        // A field reached from the keyboard (Tab from the drawing, OK of the
        // phase before) holds the proposed value selected, so that what the
        // user types replaces it; a click puts the cursor where it lands.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) field->selectAll();
      }
      if (event->type() == QEvent::FocusOut) {
        QWidget* now = QApplication::focusWidget();
        x1eingabeExit(field, now);
        QWidget* panel = Control("Koordinateneingabe");
        if (panel && (!now || !panel->isAncestorOf(now))) KoordinateneingabeExit(panel);
      }
      if (event->type() == QEvent::KeyPress && name == "x1eingabe") {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == "Q") {
          Button2Click(field);
          return true;
        }
      }
    }
  }
  // Tab leaves the drawing for the entry panel's point fields; a click
  // elsewhere (an option field) keeps the focus where it was clicked.
  if (watched == dummy && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) dummyExit();
  }
  if (watched == dummy && event->type() == QEvent::ShortcutOverride) {
    event->ignore();
    return true;
  }
  // A new client size, or a region shown or hidden: the window is laid out anew.
  if ((event->type() == QEvent::Resize && watched == centralWidget()) ||
      ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
       watched != centralWidget()))
    FormResize();
  return QMainWindow::eventFilter(watched, event);
}
