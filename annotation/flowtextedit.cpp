// Editing a flow text: the object's lines, styles and attributes go through
// the flow-text buffers into the editor and back.
#include "annotation/flowtextedit.h"

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "annotation/flowtextstyles.h"
#include "annotation/modal.h"
#include "annotation/richtexteditor.h"
#include "annotation/texttool.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/drawingmodes.h"
#include "tools/toolsurface.h"

namespace {

// The settings of new flow texts, which editing one text leaves as they were.
struct TKeptTextSettings {
  int32_t primary = gTextPrimaryColour;
  int32_t secondary = gTextSecondaryColour;
  uint8_t depth = gText3DDepth;
  uint8_t direction = gText3DDirection;
  uint8_t gradient = gTextGradient;
  uint8_t spacing = gTextLineSpacing;
  void Restore() const {
    gTextPrimaryColour = primary;
    gTextSecondaryColour = secondary;
    gText3DDepth = depth;
    gText3DDirection = direction;
    gTextGradient = gradient;
    gTextLineSpacing = spacing;
  }
};

// Writes the editor's result into the object; the buffers still hold the
// object's old lines.
void WriteBack(TfTextEditor& editor, int32_t object, double left, double top, float height) {
  // The flow text alone is selected for the undo copy, so that the copy
  // leaves gEditedFlowText on it and no other object is written.
  DeselectAll();
  SetSelected(object, 1);
  CopySelectionForUndo();
  gRedrawPending = 1;
  const int32_t edited = gEditedFlowText;

  gFlowTextFontName = editor.TextName();
  gTextFontHeight = static_cast<uint16_t>(
      std::clamp<double>(platform::Round(editor.TextHoehe() * 1.38 * 10.0), 0.0, 65535.0));
  gFlowTextFormat = static_cast<uint8_t>(editor.TextFormat());
  const float angle = static_cast<float>(editor.textwinkel->value());
  bool any = false;
  for (int i = 0; i < editor.LineCount(); ++i) any = any || !editor.Line(i).empty();
  if (any) {
    const int count = std::min(editor.LineCount(), 255);
    gFlowTextLineCount = static_cast<uint8_t>(count);
    for (int i = 0; i < count; ++i) {
      gFlowTextLines[i + 1] = editor.Line(i);
      gFlowTextStyles[i + 1] = editor.Style(i);
    }
  }
  gFlowTextWidth = editor.spbWordWrap->isChecked() ? editor.SpinEdit3->value() * 10 : WidestLine();
  SetFlowText(edited, gFlowTextFontName, left + gViewOriginX / gZoom, top + gViewOriginY / gZoom,
              static_cast<float>(gFlowTextWidth) / 10.0f, height, angle, gFlowTextLineCount,
              gFlowTextFormat, gTextPrimaryColour, gTextSecondaryColour, gTextGradient,
              gText3DDirection, gText3DDepth, gTextLineSpacing);
  SetSelected(edited, 0);
}

}  // namespace

void EditFlowText() {
  const TKeptTextSettings kept;
  const int32_t object = gEditedFlowText;
  if (object > 0 && object <= gObjectCount && GetObjectKind(object) == kKindFlowText) {
    // Load the object.
    for (int k = 1; k <= 255; ++k) {
      gFlowTextLines[k].clear();
      gFlowTextStyles[k].clear();
    }
    std::string font;
    float height = 0.0f, boxWidth = 0.0f, angle = 0.0f;
    uint8_t format = 0, gradient = 0, direction = 0, depth = 0, spacing = 100;
    GetFlowTextAttributes(object, font, height, boxWidth, angle, format, gradient, direction, depth,
                          spacing);
    gFlowTextFormat = format;
    gTextGradient = gradient;
    gText3DDirection = direction;
    gText3DDepth = depth;
    gTextLineSpacing = spacing;
    double x = 0.0, y = 0.0;
    uint8_t count = 0;
    GetFlowTextLines(object, x, y, count);
    gFlowTextLineCount = count;
    GetGradientColours(object, gTextPrimaryColour, gTextSecondaryColour);
    // The position as it stands on the screen.
    const double left = (x - gViewOriginX) / gZoom;
    const double top = (y - gViewOriginY) / gZoom;
    gTextEscapement = static_cast<uint16_t>(static_cast<int>(platform::Round(angle * 10.0)));

    // The edit runs: the object is left out of the drawing meanwhile.
    gDrawingMode = kModeTextTyping;
    gExpectPoint1 = 1;
    gExpectPoint2 = gExpectPoint3 = gExpectPoint4 = gExpectPoint5 = 0;
    gTypingText = 1;
    EraseTextToolCrosshair();
    gCrosshairX = gCrosshairY = -1.0;

    TfTextEditor& editor = TextEditorForm();
    editor.SetTextSizeFaktor(2.76);
    editor.SetTextName(font);
    editor.SetTextHoehe(height);
    editor.SetTextFormat(gFlowTextFormat);
    editor.SetTextFarbe(gTextPrimaryColour);
    editor.textwinkel->setValue(angle);
    editor.clear();
    for (int k = 1; k <= gFlowTextLineCount; ++k) {
      editor.SetLine(k - 1, gFlowTextLines[k]);
      editor.SetStyle(k - 1, gFlowTextStyles[k]);
    }
    int64_t defaultWidth = 0;
    if (gFlowTextFormat >= 4)
      editor.SpinEdit3->setValue(platform::TryStrToInt(DefaultLineWidthText, defaultWidth)
                                     ? static_cast<int>(defaultWidth)
                                     : editor.SpinEdit3->value());
    else
      editor.SpinEdit3->setValue(static_cast<int>(platform::Round(boxWidth)));
    gTextEditorCancelled = 1;
    editor.PrepareShow();
    RunModal(editor);

    gRedrawPending = 1;
    gDrawingMode = kModeSelect;
    gExpectPoint1 = 1;
    gExpectPoint2 = 1;
    gTypingText = 0;
    if (!gTextEditorCancelled) WriteBack(editor, object, left, top, editor.TextHoehe());
    Host().Figurzeichnen();
    gEditedFlowText = 0;
  }
  Host().ShowWaitCursor(false);
  kept.Restore();
  // The colour panels show the text colours of new texts again.
  Host().ColourPanelsChanged();
}
