// Option-panel values, the blink timer and the preview colour of the tools.
#include "tools/toolcontrols.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "kernel/geometry.h"
#include "platform/numbers.h"
#include "settings/spinfield.h"
#include "state/attributes.h"
#include "state/tools.h"
#include "tools/toolwindow.h"

// Reads panel controls by name through the installed tool window, giving the caller's fallback
// when the window, the control or a readable number is missing. Starting to blink clears
// gBlinkStop before the timer runs. Stopping only sets that flag and leaves the timer alone.
double OptionFieldValue(const char* name, double fallback) {
  if (!ToolWindow()) return fallback;
  QWidget* w = ToolWindow()->Control(name);
  if (auto* spin = qobject_cast<TFSpinEdit*>(w)) return spin->Value();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    double v = 0;
    return platform::TryStrToFloatPointOrComma(edit->text().toStdString(), v) ? v : fallback;
  }
  return fallback;
}

bool OptionButtonChecked(const char* name, bool fallback) {
  if (!ToolWindow()) return fallback;
  if (auto* b = qobject_cast<QAbstractButton*>(ToolWindow()->Control(name))) return b->isChecked();
  return fallback;
}

namespace {

QTimer* BlinkTimer() {
  // A cross-cast: TToolWindow is no QObject itself, so this gives null unless the installed object
  // also derives from QObject.
  auto* window = dynamic_cast<QObject*>(ToolWindow());
  return window ? window->findChild<QTimer*>("Timer5") : nullptr;
}

}  // namespace

void StartBlinking() {
  gBlinkStop = 0;
  if (QTimer* t = BlinkTimer()) t->start();
}

void StopBlinking() { gBlinkStop = 1; }

uint32_t ObjectPreviewColour(int choice) {
  switch (choice) {
    case 0: return 0xFFFF00;
    case 1: return 0xFF00FF;
    case 2: return 0x00FFFF;
    default: return 0xFFFFFF;
  }
}

double CurrentLayerScale() {
  // Layer numbers start at 1; one outside 1..64 never indexes the array and, like a stored scale
  // of 0, takes the drawing scale.
  double scale = (gCurrentLayer >= 1 && gCurrentLayer <= 64) ? gLayerScale[gCurrentLayer] : 0.0;
  if (scale == 0.0) scale = gDrawingScale;
  return scale;
}
