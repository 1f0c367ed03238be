// Keyboard input of the main window: the window sees every key before the
// focused control does (the key still reaches that control). It keeps the
// modifier flags, confirms the coordinate entry with Enter, switches the line
// tool's two variants with Space, cancels with Esc in a fixed order, and
// scrolls, zooms and changes layers with the cursor and numeric-pad keys
// while the hidden focus holder has the focus.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

#include "commands/filecommands.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/optionpanels.h"
#include "mainwindow/tooldispatch.h"
#include "platform/numbers.h"
#include "settings/spinfield.h"
#include "state/drawingmodes.h"
#include "state/tools.h"
#include "state/view.h"

namespace {

// The option spin fields whose value Esc restores, with their slot in
// gOptionFieldSavedValues.
constexpr std::pair<const char*, int> kOptionFields[] = {
    {"FSpinEdit1", 0},  {"FSpinEdit2", 1},  {"FSpinEdit3", 2},   {"FSpinEdit5", 4},
    {"FSpinEdit6", 5},  {"FSpinEdit7", 6},  {"FSpinEdit8", 7},   {"FSpinEdit9", 8},
    {"FSpinEdit10", 9}, {"FSpinEdit11", 10}, {"FSpinEdit16", 15}, {"FSpinEdit17", 16},
    {"FSpinEdit19", 18}};

// The transform panels and the captions of their cancel buttons, in the order Esc tests them.
constexpr std::pair<const char*, const char*> kTransformPanels[] = {
    {"Drehpanel", "Drehung abbrechen"},
    {"Verschiebenpanel", "Verschieben abbrechen"},
    {"Skalierenpanel", "Skalieren abbrechen"},
    {"Spiegelnpanel", "Spiegeln abbrechen"}};

bool Shown(const TFenster& w, const char* name) {
  QWidget* c = w.Control(name);
  return c && !c->isHidden();
}

void CallEnd(const TEndRoutine& routine) {
  if (routine) routine();
}

}  // namespace

int VirtualKeyOf(int qtKey, bool keypad) {
  if (keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
      case Qt::Key_Asterisk: return 106;
      case Qt::Key_Plus: return 107;
      case Qt::Key_Minus: return 109;
      case Qt::Key_Slash: return 111;
      // Without NumLock the numeric pad sends the cursor keys.
      case Qt::Key_Insert: return 96;
      case Qt::Key_End: return 97;
      case Qt::Key_Down: return 98;
      case Qt::Key_PageDown: return 99;
      case Qt::Key_Left: return 100;
      case Qt::Key_Right: return 102;
      case Qt::Key_Home: return 103;
      case Qt::Key_Up: return 104;
      case Qt::Key_PageUp: return 105;
      case Qt::Key_Enter: return 13;
      default: break;
    }
  }
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_F8: return 119;
    default: break;
  }
  // The letters have the codes of their capitals.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
  return 0;
}

// Sees the keys of every widget of the main window before the widget does.
class TKeyPreview : public QObject {
 public:
  explicit TKeyPreview(TFenster* w) : QObject(w), window_(w) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key that no widget takes travels up to the parents: the window sees it
    // once. Only the same event at a parent of the widget it was last seen at
    // is that journey: key events are made on the stack, so the next key can
    // come at the same address with the same time stamp (a synthesized one
    // has none), and it is a key of its own.
    if (key == last_ && key->timestamp() == lastTime_ && type == lastType_ && lastWidget_ &&
        widget->isAncestorOf(lastWidget_)) {
      lastWidget_ = widget;
      return false;
    }
    last_ = key;
    lastTime_ = key->timestamp();
    lastType_ = type;
    lastWidget_ = widget;
    const int vk = VirtualKeyOf(key->key(), key->modifiers() & Qt::KeypadModifier);
    const TShiftState shift = ShiftStateOf(key->modifiers(), Qt::NoButton);
    if (type == QEvent::KeyPress)
      window_->FormKeyDown(widget, vk, shift);
    else if (!key->isAutoRepeat())
      window_->FormKeyUp(widget, vk, shift);
    return false;
  }

 private:
  TFenster* window_;
  const QKeyEvent* last_ = nullptr;
  quint64 lastTime_ = 0;
  QEvent::Type lastType_ = QEvent::None;
  QPointer<QWidget> lastWidget_;  // where the last key was seen
};

void TFenster::BuildKeyPreview() { qApp->installEventFilter(new TKeyPreview(this)); }

void TFenster::FormKeyDown(QObject* /*Sender*/, int Key, TShiftState Shift) {
  const TShiftState keys = Shift & (ssShift | ssCtrl | ssAlt);
  gShiftDown = keys == ssShift ? 1 : 0;
  gCtrlDown = keys == ssCtrl ? 1 : 0;
  gAltDown = keys == ssAlt ? 1 : 0;
  if (gTypingText) return;

  // Ctrl+S is the shortcut of "Zeichnung &speichern", which a drawing without
  // a name has disabled: the key then asks for the name. A locked window
  // (an open transform panel) saves nothing.
  if (Key == 'S' && keys == ssCtrl) {
    if (QAction* save = Action("Sichern1"); save && !save->isEnabled() && !CommandLocked(save)) SaveCommand();
    return;
  }
  if (Key == 13) {
    // Enter is the window's command "Tastatur" (OK of the entry panel, the
    // shown transform panel, a focused option field) while text input has
    // not taken its shortcut.
    if (gDrawingMode != kModeTextTyping && Tastatur1 && !Tastatur1->shortcut().isEmpty())
      Tastatur1Click(this);
    return;
  }
  if (Key == 32) {
    // The line tool's two variants; the tool runs on without being armed again.
    if (gDrawingMode == kModeLine || gDrawingMode == kModeLineOrthogonal) {
      const bool toOrthogonal = gDrawingMode == kModeLine;
      gDrawingMode = toOrthogonal ? kModeLineOrthogonal : kModeLine;
      gLastDrawingTool = gDrawingMode;
      if (TToolButton* b = Button("ToolButton119")) b->setProperty("ImageIndex", toOrthogonal ? 21 : 0);
    }
    return;
  }
  if (Key == 27) {
    EscapeKey();
    return;
  }

  if (!dummy || !dummy->hasFocus()) return;
  int W = 0, H = 0;
  DrawingAreaSize(W, H);
  const int hStep = std::max(1, static_cast<int>(platform::Round(W * gZoom / 8)));
  const int vStep = std::max(1, static_cast<int>(platform::Round(H * gZoom / 8)));
  auto scroll = [this](int dx, int dy) {
    if (dx != 0) hscrollbar->setValue(hscrollbar->value() + dx);
    if (dy != 0) vscrollbar->setValue(vscrollbar->value() + dy);
    gRedrawPending = 1;
  };
  switch (Key) {
    case 37: case 100: scroll(-hStep, 0); break;
    case 39: case 102: scroll(hStep, 0); break;
    case 38: case 104: scroll(0, -vStep); break;
    case 40: case 98: scroll(0, vStep); break;
    case 103: scroll(-hStep, -vStep); break;
    case 105: scroll(hStep, -vStep); break;
    case 97: scroll(-hStep, vStep); break;
    case 99: scroll(hStep, vStep); break;
    case 96:
      gRedrawPending = 1;
      AllesZeigen1Click();
      break;
    case 107:
      gRedrawPending = 1;
      Vergrern1Click();
      cursorclip(true);
      break;
    case 109:
      gRedrawPending = 1;
      Verkleinern1Click();
      break;
    case 106:
      gRedrawPending = 1;
      ZoomInAtCursor(1.414);
      break;
    case 111:
      gRedrawPending = 1;
      ZoomOutAtCursor(1.414);
      break;
    // F8 is the shortcut of the move drag's base-point command.
    case 33:
      if (QAction* next = Action("NchsteEbene1")) next->trigger();
      break;
    case 34:
      if (QAction* previous = Action("VorherigeEbene1")) previous->trigger();
      break;
    default: break;
  }
}

void TFenster::EscapeKey() {
  if (gOptionFieldEditing) {
    for (const auto& [name, slot] : kOptionFields) {
      auto* field = qobject_cast<TFSpinEdit*>(Control(name));
      if (field && field->hasFocus()) {
        field->SetValue(static_cast<float>(gOptionFieldSavedValues[slot]));
        break;
      }
    }
    gOptionFieldEditing = 0;
    setdummyfocus();
    return;
  }
  for (const auto& [panel, cancel] : kTransformPanels) {
    if (!Shown(*this, panel)) continue;
    for (QAbstractButton* b : Control(panel)->findChildren<QAbstractButton*>())
      if (b->text() == QString::fromUtf8(cancel) || b->toolTip() == QString::fromUtf8(cancel)) {
        b->click();
        break;
      }
    gCrosshairX = gCrosshairY = -1;
    return;
  }
  if (gSkipNextClick) {
    gSkipNextClick = 0;
    return;
  }
  if (ExpectedPoint() == 1 &&
      (gDrawingMode == kModeGuideHorizontal || gDrawingMode == kModeGuideVertical))
    CallEnd(gToolRoutines.EndLineTool);
  if (gDrawingMode != kModeMacroPoint && ExpectedPoint() == 1 && gModifyObjectCount == 0)
    pfeilaktiv();
  switch (gDrawingMode) {
    // Esc ends a polyline or spline with the points set so far.
    case kModePolyline:
    case kModeSpline:
    case kModeMacroPoint: CallEnd(gToolRoutines.EndLineTool); break;
    case kModeDimChain: CallEnd(gToolRoutines.EndMeasureTool); break;
    case kModeAreaPolygon:
    case kModeAreaSpline: CallEnd(gToolRoutines.AbortAreaTool); break;
    case kModeWallChain: CallEnd(gToolRoutines.EndArchitectureTool); break;
    case kModeZoom: CallEnd(gToolRoutines.EndSelectionTool); break;
    default:
      clr();
      gExpectPoint1 = 1;
      gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = gExpectPoint5 = 0;
      if (gModifyObjectCount > 0) {
        Figurzeichnen();
        gModifyObjectCount = 0;
      }
      break;
  }
  // The status line asks for what the tool now waits for, or for nothing.
  ShowClickPrompt();
}

void TFenster::FormKeyUp(QObject* /*Sender*/, int /*Key*/, TShiftState Shift) {
  const TShiftState keys = Shift & (ssShift | ssCtrl | ssAlt);
  if (keys != ssShift) gShiftDown = 0;
  if (keys != ssAlt) gAltDown = 0;
  if (keys != ssCtrl) gCtrlDown = 0;
}
