// Editing operations on the selection: moving and stretching, scaling,
// rotating and mirroring, duplicating and multiple copies, cutting out a
// frame, aligning and the small shape edits; and (in their own sections
// below) the attribute changes, layer moves, property replacement, duplicate
// finders and attribute transfer.
//
// The operations change the records in place. Unless a routine says so, none
// opens an undo step, recomputes the selection extents or redraws: the command
// calls CopySelectionForUndo (or BeginUndoStep) first and recomputes the
// extents and redraws afterwards.
#pragma once
#include <cstdint>

#include "state/editing.h"
#include "state/tools.h"

// ===========================================================================
// Moving, stretching, scaling, rotating, mirroring, copying, cutting out and
// aligning (editing_move, editing_scale, editing_rotate, editing_copy,
// editing_cutout, editing_align)

// The check box "verschiebbare Hilfslinien": construction lines move with the
// selection. The switch is the guide-line option the line tool keeps.
// The layer-move switches live with the commands (gMoveLayerMode,
// gMoveSubLayerOnly); the marking rectangle gMarkRectX1 .. gMarkRectY2 (world
// units) with the selection state.

// --- Move and stretch

// Moves every selected object, and in the layer-move mode every existing
// object of the current layer (or sub-layer), by (dx, dy) world units; then
// moves the marking rectangle by the same vector. Construction lines and arcs
// (styles 50..69) stay unless gGuideMovable is 1.
void MoveSelection(double dx, double dy);
// Moves the points of lines and polygon-like objects that lie strictly inside
// the marking rectangle; every other visible selected or marked object moves
// whole. The marking rectangle moves with the vector.
void StretchSelection(double dx, double dy);
// True when (x, y) lies strictly inside the marking rectangle.
bool IsPointInStretchFrame(double x, double y);

// --- Scaling

// Multiplies the coordinates of the selected objects by (sx, sy), a scaling
// about the world origin. A rotated ellipse or elliptic arc under unequal
// factors becomes a spline through its sampled outline.
void ScaleSelection(double sx, double sy);
// Scales every selected object about the sheet's top-left corner by the ratio
// of its layer's scale to newScale, so that its real size stays the same.
void RescaleSelectionToLayerScale(double newScale);

// --- Rotation and mirroring

// Turns the selected objects about (cx, cy) by angle degrees (counter-
// clockwise on the screen); with rotateHatches their hatch angles turn too.
void RotateSelection(bool rotateHatches, double cx, double cy, double angle);
// Reflects the selected objects across the line through (x1, y1) and (x2, y2).
void MirrorSelection(double x1, double y1, double x2, double y2);
// Replaces (x, y) by its mirror image across the line through (x1, y1) and
// (x2, y2); two equal points give the vertical line through them.
void MirrorPoint(double& x, double& y, double x1, double y1, double x2, double y2);

// --- Duplication and multiple copies

// The saved value of gSelectionPresent (the flags themselves are saved in
// gSavedSelection of the object table).
inline uint8_t gSavedSelectionPresent = 0;

// Appends a copy of every selected object (groups with their markers) on top
// of the drawing, stamped with the current undo step; the copies become the
// selection, the sources are deselected.
void DuplicateSelection();
// Keep and restore the selection flags and gSelectionPresent (one save area).
void SaveSelection();
void RestoreSelection();
// "&Linear...": count copies, copy k at k * (dx, dy) from the sources.
void CopySelectionLinear(int32_t count, double dx, double dy);
// "&Matrix...": a grid of (rows + 1) x (columns + 1) positions along the
// rotated user axes, the sources at (0, 0).
void CopySelectionMatrix(int32_t columns, int32_t rows, double columnDistance,
                         double rowDistance);

// --- Frame cut-out

// "&Rahmen heraustrennen" > "&Kopieren": the pieces of the visible lines,
// polygons, arcs, splines and Bézier curves inside the rectangle, and copies
// of the selected texts, flow texts, dimensions and pictures, become the
// selection. The caller has opened the undo step.
void CopyFrameContents(double left, double top, double right, double bottom);
// "&Ausschneiden": as CopyFrameContents, and the objects that reach into the
// rectangle are replaced by their inside and outside pieces (deleted in the
// current undo step).
void CutFrameContents(double left, double top, double right, double bottom);

// --- Alignment and shape edits

// Aligns each selected object or group at the selection extents: 1 left,
// 2 top, 3 right, 4 bottom, 5 horizontal centre, 6 vertical centre.
void AlignSelection(uint8_t mode);
// Gathers the end-to-end run of lines around gCurrentObject into the first
// point buffer (world / gZoom, every joint twice) and selects those lines.
void CollectLineChain();
// Make an arc, Bézier curve or spline filled or unfilled (sign of its line style).
void MakeAreaFilled(int32_t i);
void MakeAreaUnfilled(int32_t i);
// Appends one line per edge of polygon i, stamped with the current undo step.
void ExplodePolygonToLines(int32_t i);

// Puts the state of the operations above back to its start values.
void ResetTransformState();

// ===========================================================================
// Attribute changes, layer moves, property replacement, duplicate finders,
// attribute transfer and wall-line neighbours (editing_attributes,
// editing_layers, editing_replace, editing_duplicates, editing_transfer)

#include <string>

// --- Attribute changes on the selection
//
// Each writes one attribute into every selected object that has it. Unless
// gUndoCopyMade is 1 (or the member copies always), it makes the undo copy of
// the selection first; in an empty drawing it opens no step. The members with
// a redraw request erase the crosshair and set gRedrawRect (the selection
// extents widened by 10 pixels) with gPartialRedraw; the caller redraws.

// Set by the main window's text-panel handlers around their call of
// ApplyTextFormatToSelection: which setting the user changed. The style
// holds the bits of the switches changed: 1 bold, 2 italic, 4 underline.
inline uint8_t gApplyFontName = 0;
inline uint8_t gApplyTextHeight = 0;
inline uint8_t gApplyTextAngle = 0;
inline uint8_t gApplyTextStyle = 0;
// The alignment the main window's alignment commands chose for flow texts:
// 0 left, 1 centred, 2 right.
inline uint8_t gFlowTextAlignment = 0;

// gCurrentPen into lines, arcs, polygons, splines and Bézier curves;
// construction lines and arcs and shapes with a pen byte of 128 or more keep
// theirs. A current pen outside 0..24 changes nothing.
void ApplyPenToSelection();
// gCurrentLineStyle, keeping filled shapes filled (the value as given in
// drawing mode 120); construction lines and arcs keep theirs outside mode 120.
void ApplyLineStyleToSelection();
// The hatch dialog's current pattern into every hatched selected shape, then
// a full redraw. Nothing happens while the dialog has no current pattern.
void ApplyHatchNameToSelection();
// "Mit Hintergrund" and its colour of selected polygons (always a new copy).
void ApplyHatchBackgroundToSelection(uint8_t flag);
void ApplyHatchBackgroundColourToSelection(int32_t colour);
// gCurrentColour into lines, texts, dimensions, flow texts and shapes; in
// drawing mode 901 filled shapes take it as their fill (border) colour.
void ApplyColourToSelection();
// The palette's secondary colour: every non-white pixel of selected fills,
// and the colour of selected filled shapes.
void ApplyPaletteColourToSelection(int32_t colour);
// Exchanges colour and fill colour of outlined shapes and the two colours of gradients.
void SwapColoursOfSelection();
// The settings of the main window's text panel that gApplyFontName,
// gApplyTextHeight, gApplyTextAngle and gApplyTextStyle name into the selected
// texts and flow texts (texts take no angle, flow texts no style); flow texts
// are re-wrapped with their font and height. An empty font name or a height
// or angle that is no number changes nothing.
void ApplyTextFormatToSelection();
// gFlowTextAlignment and a line spacing into selected flow texts (always a new copy).
void ApplyTextAlignmentToSelection();
void ApplyLineSpacingToSelection(uint16_t percent);
// gCurrentSubLayer into every selected object with a record; a current
// sub-layer outside 1..64 changes nothing.
void ApplySubLayerToSelection();
// Alpha of selected shapes and gradients (always a new copy).
void ApplyTransparencyToSelection(uint8_t alpha);
// The two colours of gradients and flow texts; a negative value keeps that colour.
void SetGradientColoursOfSelection(int32_t colour1, int32_t colour2);
// Texture number (32768 and above keep it) and size (0 keeps it) of selected
// shapes; untextured ones only with includeUntextured.
void SetTextureOfSelection(uint16_t texture, uint8_t size, bool includeUntextured);

// --- Moving objects between layers (no undo step, no redraw)

// Mode 0: the selected objects go to gCurrentLayer and gCurrentSubLayer.
// Mode 1: to gCurrentLayer, each onto the sub-layer of the same name (lines
// compare names without regard to case), created in the first free slot
// where the layer has none. Other modes do nothing.
void MoveSelectionToCurrentLayer(uint8_t mode);
// Every table entry above the deleted layer (hidden ones included) moves
// down by one layer number.
void RenumberLayersAfterDeletion(uint8_t deletedLayer);
// Every object of the current layer above the deleted sub-layer moves down
// by one sub-layer number.
void RenumberSubLayersAfterDeletion(uint8_t deletedSubLayer);

// --- Replace properties ("Eigenschaften ersetzen"); the dialog makes the undo
// copy of the selection. "all" is a group's check box "Alle".

void ReplacePen(uint8_t from, uint8_t to, bool all, bool lines, bool arcs, bool curves,
                bool wallLines);
// fromIndex and toIndex are item indexes of the line-style lists.
void ReplaceObjectLineStyle(uint8_t fromIndex, uint8_t toIndex, bool all, bool lines, bool arcs,
                            bool curves, bool wallLines);
// Construction styles: indexes 0..9 into the banks 50.. and 60.., each kept apart.
void ReplaceConstructionLineStyle(uint8_t fromIndex, uint8_t toIndex, bool all);
// Hatch names as listed (without the user code); kSolidFillHatchText stands
// for solid fill. A hatch listed as missing is replaced in every shape of the
// drawing; the shapes outside the selection get an undo copy of their own.
void ReplaceHatch(const std::string& from, const std::string& to, bool all, bool arcs,
                  bool curves, bool polygons);
// The classes of the colour group ("in"); "allen Füllungen" sets the three
// filled classes, "allen Objekten" every class but wall lines.
struct TReplaceColourClasses {
  bool Lines = false;               // "Linien"
  bool ConstructionLines = false;   // "Hilfslinien"
  bool UnfilledArcs = false;        // "ungefüllten Bögen"
  bool UnfilledCurves = false;      // "ungefüllten Kurven"
  bool FilledPolygons = false;      // "gefüllten Polygonen"
  bool FilledArcs = false;          // "gefüllten Bögen"
  bool FilledCurves = false;        // "gefüllten Kurven"
  bool Hatches = false;             // "allen Schraffuren"
  bool Borders = false;             // "allen Rändern"
  bool Texts = false;               // "Texten"
  bool Dimensions = false;          // "Bemaßungen"
  bool WallLines = false;           // "Wandlinien"
};
void ReplaceColour(int32_t from, int32_t to, bool all, const TReplaceColourClasses& classes);
// Flow-text heights (box width scaled along) and dimension text heights, in mm.
void ReplaceFontSize(double from, double to, bool all, bool flowTexts, bool dimensions);
void ReplaceFontName(const std::string& from, const std::string& to, bool all, bool flowTexts,
                     bool dimensions);

// --- Duplicate finders ("Löschen aller doppelten"). Each clears the
// selection, searches with the settings of TDuplikate (state/duplicates.h),
// selects the earlier of each pair, reports the count and on Yes deletes the
// found objects in one undo step.

void FindDuplicatedLines();
void FindDuplicatedArcs();
void FindDuplicatedPolygons();
// Polygon entries that share one record with a later entry (no dialog).
void FindIdenticalObjects();

// --- Attribute transfer ("Eigenschaften übertragen", drawing mode 140)

// The dimension style fields that travel with the transfer.
struct TDimensionStylePart {
  std::string UpperTolerance, LowerTolerance, FontName;  // FontName empty: nothing held
  uint8_t Terminator = 0, TextPosition = 0, Decimals = 0;
  uint8_t DimLinePen = 0, ExtLinePen = 0, TerminatorPen = 0;
  float TextHeight = 0.0f, ToleranceTextHeight = 0.0f, TerminatorSize = 0.0f;
  float DimLineOverhang = 0.0f, ExtLineOverhang = 0.0f, ExtLineLength = 0.0f;
  uint8_t FilledTerminators = 0, RadiusPrefixR = 0, DiameterPrefixD = 0, PrefixM = 0;
  uint8_t DiameterSymbol = 0, ShowUnit = 0, DegreeSign = 0, PlusMinusSign = 0;
  uint8_t ToleranceNotRaised = 0, ApproxSign = 0, ImperialDecimal = 0;
  uint8_t TextRightWhenCramped = 0;
};
// The buffer of the tool, kept for the life of the program. The Has* flags
// say which groups of fields the last source object had; only those are
// applied.
struct TAttributeTransfer {
  int32_t Colour = 0;
  int16_t LineStyle = 0;
  uint8_t Pen = 0;
  std::string HatchName;
  int16_t TextureNumber = 0;
  uint8_t TextureSize = 0;
  int16_t TextureRotation = 0;
  uint8_t Outline = 0;
  int32_t FillColour = 0;
  uint8_t Alpha = 0;
  int32_t GradientColour1 = 0, GradientColour2 = 0;
  float HatchAngle = 0.0f;
  float FlowFontHeight = 0.0f, FlowBoxWidth = 0.0f, FlowAngle = 0.0f;
  uint8_t FlowAlignment = 0, FlowGradient = 0, Flow3DDirection = 0, Flow3DDepth = 0;
  uint8_t FlowLineSpacing = 0;
  std::string FlowFontName;  // empty: the flow-text part holds nothing
  uint8_t LineStart = 0, LineEnd = 0;
  TDimensionStylePart Dimension;
  bool HasColour = false, HasPen = false, HasLineStyle = false, HasFill = false;
  bool HasAlpha = false, HasGradientColours = false, HasLineEnds = false;
};
inline TAttributeTransfer gAttributeTransfer;

void PickUpAttributes(int32_t i);
// Writes the buffer into object i; run after the undo copy of i.
void ApplyPickedAttributes(int32_t i);
void CopyDimensionStyle(int32_t i);
void PasteDimensionStyle(int32_t i);

// --- Wall-line neighbours for the wall calculation

// The thickness of the wall group being merged (distance of its two faces),
// set by the wall calculation before its tests.
inline double gMergeWallThickness = 0.0;
// For each of three points (world), the wall outline line of the layer that
// ends there or, failing that, passes nearest (closer than 2.0 and within a
// third of gMergeWallThickness); 0 when none. The six numbers are left out.
// An empty drawing leaves r1..r3 as they were.
void FindAdjacentWallLines(uint8_t layer, const int32_t exclude[6], double p1x, double p1y,
                           double p2x, double p2y, double p3x, double p3y, int32_t& r1,
                           int32_t& r2, int32_t& r3);

// Puts the attribute-transfer buffer and the switches above back to their start values.
void ResetEditingAttributeState();
