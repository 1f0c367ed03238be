// The text tool: flow texts placed with one click (mode 500), turned to the
// direction of a second click (502, and 90 degrees further for 503), and
// notes with a leader and a shelf (504). The text is written in the
// rich-text editor, which the tool runs modally and reads back through the
// flow-text buffers.
#include "annotation/texttool.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <exception>

#include "annotation/flowtextstyles.h"
#include "annotation/modal.h"
#include "annotation/richtexteditor.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/textmeasure.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "platform/numbers.h"
#include "state/attributes.h"
#include "state/settings.h"
#include "state/view.h"
#include "tools/snap.h"
#include "tools/toolsurface.h"
#include "tools/toolwindow.h"
#include "platform/canvas.h"
#include "platform/fonts.h"

namespace {

// A phase from 1 to 3 sets one flag and clears the other two; any other number clears all three,
// which TextPhase reports as 0.
void SetTextPhase(int phase) {
  gExpectPoint1 = phase == 1;
  gExpectPoint2 = phase == 2;
  gExpectPoint3 = phase == 3;
}

int TextPhase() {
  if (gExpectPoint1) return 1;
  if (gExpectPoint2) return 2;
  if (gExpectPoint3) return 3;
  return 0;
}

// A negative coordinate means that no crosshair is on the screen. ForgetCrosshair only resets this
// memory and draws nothing, so a visible crosshair has to be erased before it is forgotten.
bool CrosshairShown() { return gCrosshairX >= 0.0 && gCrosshairY >= 0.0; }
void ForgetCrosshair() { gCrosshairX = gCrosshairY = -1.0; }

// Null when there is no tool window, no control of that name, or a control of another type;
// callers test the result.
QComboBox* Combo(const char* name) {
  return ToolWindow() ? qobject_cast<QComboBox*>(ToolWindow()->Control(name)) : nullptr;
}

// The figures that follow the cursor, drawn inverting; drawing them again
// with the same inputs removes them.
void DrawSecondPointFigure(double toX, double toY) {
  PaintToolFigure([&](platform::Canvas& canvas) {
    FigureLine(canvas, gPoint1X, gPoint1Y, toX, toY);
  });
}

// Leader from point 1 to point 2, then a shelf at the height of point 2. Only the shelf's end
// follows the cursor, so its y is never needed.
void DrawThirdPointFigure(double toX) {
  PaintToolFigure([&](platform::Canvas& canvas) {
    FigurePolyline(canvas, {gPoint1X, gPoint2X, toX}, {gPoint1Y, gPoint2Y, gPoint2Y});
  });
}

// The sample text of the previews, written plainly; the erasing copies the
// drawing's off-screen image over it.
constexpr const char* kSampleText = "Beispieltext";

// Copy mode makes this text differ from the inverting figures: writing it a second time does not
// remove it. Whoever erases a preview containing it must restore the off-screen image.
void WriteSampleText(double x, double y, float angle, bool rightAligned) {
  TToolWindow* w = ToolWindow();
  if (!w) return;
  platform::Canvas& canvas = w->PaintBoxCanvas();
  if (!canvas.IsActive()) return;
  canvas.Save();
  platform::FontSpec font;
  font.face = "Verdana";
  font.height = -12;
  // The font takes its slope in tenths of a degree, so 45.0 becomes 450.
  font.escapement = static_cast<int>(platform::Round(angle * 10.0));
  canvas.SetFont(font);
  canvas.SetPenMode(platform::PenMode::Copy);
  // The width depends on the selected font, so this has to follow SetFont.
  if (rightAligned) x -= canvas.TextExtent(kSampleText).cx;
  canvas.TextOut(static_cast<int>(platform::Round(x)), static_cast<int>(platform::Round(y)),
                 kSampleText);
  canvas.Restore();
}

bool TurnedTextMode() {
  return gDrawingMode == kModeFlowTextTop || gDrawingMode == kModeFlowTextLeft;
}

// The direction from point 1 to point 2 (drawing coordinates), 0..360;
// mode 503 turns it by 90 degrees more.
float TextAngle() {
  float angle = 0.0f;
  // Both points carry the same zoom factor, which leaves the direction unchanged.
  SegmentAngleUnrotated(angle, gPoint1X * gZoom, gPoint1Y * gZoom, gPoint2X * gZoom,
                        gPoint2Y * gZoom);
  if (gDrawingMode == kModeFlowTextLeft) {
    // A direction of 300 gives 390 and is brought back to 30; a sum of exactly 360 stays 360.
    angle += 90.0f;
    if (angle > 360.0f) angle -= 360.0f;
  }
  return angle;
}

// Height of the text panel's height box, rounded to two decimals.
float PanelTextHeight() {
  // 3.5 stands in for an empty or unreadable entry. It is assigned again after a failed
  // conversion, so the result does not depend on what the conversion left in h. An entry of 2.456
  // comes out as 2.46.
  double h = 3.5;
  if (QComboBox* box = Combo("TexthoeheCL")) {
    const std::string text = box->currentText().toStdString();
    if (!text.empty() && !platform::TryStrToFloatAnySeparator(text, h)) h = 3.5;
  } else if (!platform::TryStrToFloatAnySeparator(DefaultTextHeightText, h)) {
    h = 3.5;
  }
  return static_cast<float>(platform::Round(h * 100.0) / 100.0);
}

// What one editor run yields. While hasText is false the run was cancelled or left only empty
// lines, and the other fields mean nothing.
struct TEditorResult {
  bool hasText = false;
  float height = 3.5f;
  float angle = 0.0f;
  bool wordWrap = false;
};

// Runs the editor for a new text and fills the flow-text buffers from it.
TEditorResult RunEditor(float angle, bool storeFormat) {
  TEditorResult result;
  TfTextEditor& editor = TextEditorForm();
  editor.SetTextSizeFaktor(2.76);
  editor.textwinkel->setValue(angle);
  const std::string fontName =
      Combo("FontlistCL") && !Combo("FontlistCL")->currentText().isEmpty()
          ? Combo("FontlistCL")->currentText().toStdString()
          : DefaultTextFontName;
  editor.SetTextName(fontName);
  editor.SetTextHoehe(PanelTextHeight());
  // A default that does not parse leaves the editor's control at its present value. The paragraph
  // format is limited to 0..4 before it is narrowed to a byte.
  int64_t number = 0;
  if (platform::TryStrToInt(DefaultLineWidthText, number))
    editor.SpinEdit3->setValue(static_cast<int>(number));
  if (platform::TryStrToInt(DefaultLineSpacingText, number))
    editor.SpinEdit1->setValue(static_cast<int>(number));
  if (platform::TryStrToInt(DefaultParagraphFormatText, number))
    gFlowTextFormat = static_cast<uint8_t>(std::clamp<int64_t>(number, 0, 4));
  editor.SetTextFormat(gFlowTextFormat);
  editor.clear();
  // Set before the modal run, so the text is accepted only if the flag has been cleared by the
  // time the editor closes.
  gTextEditorCancelled = 1;
  editor.PrepareShow();
  RunModal(editor);
  gRedrawPending = 1;
  if (gTextEditorCancelled || editor.LineCount() == 0) return result;
  bool any = false;
  // Lines that are all empty count as no text. The line buffers and the stored defaults are still
  // untouched at this point.
  for (int i = 0; i < editor.LineCount(); ++i) any = any || !editor.Line(i).empty();
  if (!any) return result;

  gFlowTextFontName = editor.TextName();
  result.height = editor.TextHoehe();
  // Font height in tenths, enlarged by 1.38: a text height of 3.5 gives 48.3, stored as 48.
  gTextFontHeight = static_cast<uint16_t>(platform::Round(result.height * 1.38 * 10.0));
  gFlowTextFormat = static_cast<uint8_t>(editor.TextFormat());
  if (QComboBox* box = Combo("TexthoeheCL")) box->setEditText(QString::fromStdString(platform::FloatToText(result.height)));
  if (QComboBox* box = Combo("FontlistCL"))
    box->setCurrentIndex(box->findText(QString::fromStdString(gFlowTextFontName)));
  DefaultLineWidthText = std::to_string(editor.SpinEdit3->value());
  DefaultLineSpacingText = std::to_string(editor.SpinEdit1->value());
  // The line count is kept in a byte, so lines after the 255th are dropped. The editor counts
  // lines from 0, the buffers from 1.
  const int count = std::min(editor.LineCount(), 255);
  gFlowTextLineCount = static_cast<uint8_t>(count);
  for (int i = 0; i < count; ++i) {
    gFlowTextLines[i + 1] = editor.Line(i);
    gFlowTextStyles[i + 1] = editor.Style(i);
  }
  result.wordWrap = editor.spbWordWrap->isChecked();
  // Needs the buffers filled above, because WidestLine measures them. Widths are in tenths: a wrap
  // width of 80 is stored as 800, and CreateFlowText divides it by 10 again. Without wrapping, the
  // widest line sets the width and the format becomes 4. Notes pass false, since they measure
  // their own width and leave the default paragraph format alone.
  if (storeFormat) {
    if (result.wordWrap) {
      gFlowTextWidth = editor.SpinEdit3->value() * 10;
    } else {
      gFlowTextWidth = WidestLine();
      gFlowTextFormat = 4;
    }
    DefaultParagraphFormatText = std::to_string(gFlowTextFormat);
  }
  result.angle = static_cast<float>(editor.textwinkel->value());
  result.hasText = true;
  return result;
}

// Creates the flow text of the buffers at point 1 in one undo step.
void CreateFlowText(const TEditorResult& r) {
  // The step is opened before the object is added, so that undo covers it. The new object is the
  // last one in the store, which is why gObjectCount addresses it afterwards.
  BeginUndoStep();
  if (!AddFlowText(gFlowTextFontName, gFlowTextLineCount, gPoint1X, gPoint1Y,
                   static_cast<float>(gFlowTextWidth) / 10.0f, r.height, r.angle, gFlowTextFormat,
                   gTextPrimaryColour, gTextSecondaryColour, gTextGradient, gText3DDirection,
                   gText3DDepth, gTextLineSpacing))
    return;
  StampNewObject(gObjectCount);
  Host().Figurzeichnen();
}

void RunAndCreate(float angle) {
  try {
    const TEditorResult r = RunEditor(angle, true);
    if (r.hasText) CreateFlowText(r);
  } catch (const std::exception&) {
    // Nothing is created; the tool stays ready.
  }
}

// Called on every tracked mouse move; the comparison avoids setting the box again when it already
// reads 0.
void SetAngleBoxToZero() {
  if (QComboBox* box = Combo("TextwinkelCL"))
    if (box->currentText() != "0") box->setCurrentText("0");
}

}  // namespace

int32_t WidestLine() {
  int32_t widest = 0;
  for (int k = 1; k <= gFlowTextLineCount; ++k)
    widest = std::max(widest, MeasureStyledLineWidth(gFlowTextLines[k], gFlowTextStyles[k]));
  return widest;
}

// Erases by drawing the crosshair again where it was last drawn. The caller must then forget or
// replace the position, or the next call would make it visible again.
void EraseTextToolCrosshair() {
  if (CrosshairShown()) DrawCrosshairAt(gCrosshairX, gCrosshairY);
}

// Relies on gPoint1X and gPoint1Y being unchanged since the preview was drawn, as the line is
// repeated from there. Only the turned modes write sample text in this phase, so only they need
// the image copied back.
void EraseSecondPointPreview() {
  if (!CrosshairShown()) return;
  DrawCrosshairAt(gCrosshairX, gCrosshairY);
  DrawSecondPointFigure(gCrosshairX, gCrosshairY);
  if (TurnedTextMode()) Host().CopyOffscreenToPaintBox();
}

// Copies the image back in every case, because the third phase always shows sample text. Point 2
// must not have moved since the drawing.
void EraseThirdPointPreview() {
  if (!CrosshairShown()) return;
  DrawCrosshairAt(gCrosshairX, gCrosshairY);
  DrawThirdPointFigure(gCrosshairX);
  Host().CopyOffscreenToPaintBox();
}

void TextToolMouseDown(QObject*, int X, int Y) {
  EraseTextToolCrosshair();
  SnapPoint(X, Y, gPoint1X, gPoint1Y);
  ForgetCrosshair();
  // A plain flow text needs no further point, so the editor opens at once and the phase stays as
  // it is; the other modes wait for a second click.
  if (gDrawingMode == kModeFlowText)
    RunAndCreate(0.0f);
  else
    SetTextPhase(2);
}

void TextToolSecondClick(QObject*, int X, int Y) {
  EraseSecondPointPreview();
  // For a note, point 2 remains the one last set by TextToolTrackSecondPoint; the text is not
  // written until the third click.
  if (gDrawingMode == kModeNoteText) {
    SetTextPhase(3);
    return;
  }
  // Back to phase 1 before the editor opens, so a cancelled or failed run also leaves the tool
  // waiting for a first point.
  SetTextPhase(1);
  SnapPoint(X, Y, gPoint2X, gPoint2Y);
  ForgetCrosshair();
  RunAndCreate(TextAngle());
}

void TextToolThirdClick(QObject*, int X, int Y) {
  EraseThirdPointPreview();
  SetTextPhase(1);
  SnapPoint(X, Y, gPoint3X, gPoint3Y);
  ForgetCrosshair();
  try {
    const TEditorResult r = RunEditor(0.0f, false);
    if (!r.hasText) return;
    const int32_t width = WidestLine();
    const double h = r.height, z = gZoom;
    const int n = gFlowTextLineCount;
    // With point 3 to the right of point 2 the text ends at point 3, otherwise it starts there. A
    // width of 300 tenths at zoom 2 takes 15 off: from 100 to 85.
    const double x = gPoint3X > gPoint2X ? gPoint3X - width / 10.0 / z : gPoint3X;
    // Room for the first line, plus one spaced line for each further one. Height 3.5, two lines,
    // spacing 100 and zoom 1 take off 5.796 + 4.83 = 10.626.
    const double y = gPoint2Y - h * 1.2 * 1.38 / z - h * (n - 1) * 1.38 * gTextLineSpacing / 100.0 / z;
    // One step holds text, leader and shelf, so a single undo removes the whole note.
    BeginUndoStep();
    if (!AddFlowText(gFlowTextFontName, gFlowTextLineCount, x, y, static_cast<float>(width) / 10.0f,
                     r.height, 0.0f, 4, gTextPrimaryColour, gTextSecondaryColour, gTextGradient,
                     gText3DDirection, gText3DDepth, gTextLineSpacing))
      return;
    StampNewObject(gObjectCount);
    // Kept now, because each added line raises gObjectCount.
    const int32_t text = gObjectCount;
    // AddLine has no parameters for pen and line style; it is given the note's through these
    // globals, and the previous values are put back after both lines.
    const uint8_t pen = gCurrentPen;
    const int16_t style = gCurrentLineStyle;
    gCurrentPen = gNotePen;
    gCurrentLineStyle = gNoteStyle;
    // 0 means that the line was not created; the drawing calls below skip it.
    int32_t leader = 0, shelf = 0;
    if (AddLine(gTextPrimaryColour, gPoint1X, gPoint1Y, gPoint2X, gPoint2Y)) {
      leader = gObjectCount;
      SetLineEnds(leader, gNoteArrow, 0);
      StampNewObject(leader);
    }
    if (AddLine(gTextPrimaryColour, gPoint2X, gPoint2Y, gPoint3X, gPoint2Y)) {
      shelf = gObjectCount;
      StampNewObject(shelf);
    }
    gCurrentPen = pen;
    gCurrentLineStyle = style;
    // Only the last object drawn gets 1, whichever of the lines exist: the text alone, the leader
    // without a shelf, or the shelf.
    DrawNewObject(text, leader || shelf ? 0 : 1);
    if (leader) DrawNewObject(leader, shelf ? 0 : 1);
    if (shelf) DrawNewObject(shelf, 1);
  } catch (const std::exception&) {
  }
}

void TextToolMouseMove(QObject*, int X, int Y) {
  // A typed point is kept; the pointer must not overwrite it.
  if (!gPointTyped) SnapPoint(X, Y, gPoint1X, gPoint1Y);
  // The status shows the point just snapped, not the one of the move before.
  ShowToolCoordinates();
  EraseTextToolCrosshair();
  if (!gCursorClipped) ToolCursorClip(true);
  // Outside the drawing area the old crosshair is already erased, so it is only forgotten and the
  // cursor released.
  if (!PointerInsideDrawingArea(X, Y)) {
    ForgetCrosshair();
    ToolCursorClip(false);
    return;
  }
  // The rounded position is both drawn and remembered, so the later erasing hits the same pixels.
  const double x = platform::Round(gPoint1X), y = platform::Round(gPoint1Y);
  DrawCrosshairAt(x, y);
  gCrosshairX = x;
  gCrosshairY = y;
}

void TextToolTrackSecondPoint(QObject*, int X, int Y) {
  SnapPoint(X, Y, gPoint2X, gPoint2Y);
  // May follow the snapping, since the eraser uses the remembered crosshair position and not point
  // 2.
  EraseSecondPointPreview();
  ShowToolCoordinates();
  const double x = platform::Round(gPoint2X), y = platform::Round(gPoint2Y);
  DrawCrosshairAt(x, y);
  gCrosshairX = x;
  gCrosshairY = y;
  // Written before the line, which then inverts over the text instead of being covered by it.
  if (TurnedTextMode()) {
    WriteSampleText(platform::Round(gPoint1X), platform::Round(gPoint1Y), TextAngle(), false);
  }
  DrawSecondPointFigure(x, y);
  SetAngleBoxToZero();
}

void TextToolTrackThirdPoint(QObject*, int X, int Y) {
  SnapPoint(X, Y, gPoint3X, gPoint3Y);
  EraseThirdPointPreview();
  ShowToolCoordinates();
  const double x = platform::Round(gPoint3X), y = platform::Round(gPoint3Y);
  DrawCrosshairAt(x, y);
  gCrosshairX = x;
  gCrosshairY = y;
  // Previews the side the final text will take: right-aligned when the cursor is right of point 2,
  // as in TextToolThirdClick.
  WriteSampleText(x, platform::Round(gPoint2Y - 15.0), 0.0f, x > gPoint2X);
  DrawThirdPointFigure(x);
  SetAngleBoxToZero();
}

void EndTextTool() {
  // Read first, because SetTextPhase(1) below replaces the flags that select the eraser.
  const int phase = TextPhase();
  if (phase == 2) EraseSecondPointPreview();
  if (phase == 3) EraseThirdPointPreview();
  ForgetCrosshair();
  SetTextPhase(1);
  // An abort comes from arming another tool or leaving the drawing area:
  // the tool being armed stays.
  if (gReturnToSelection && !gToolAborting) Host().pfeilaktiv();
}

// Unlike EndTextTool, this leaves the phase as it is and also removes the crosshair of phase 1.
void ResetTextTool() {
  const int phase = TextPhase();
  if (phase == 1) EraseTextToolCrosshair();
  if (phase == 2) EraseSecondPointPreview();
  if (phase == 3) EraseThirdPointPreview();
  ForgetCrosshair();
}

void FinishTypedText() {}
bool HasTextSelection() { return false; }
