// Queries over the drawing: the visibility rule that every pick, selection and
// search applies after the existence rule, and the fixing of objects. The
// picking, extents, label-geometry and area-selection routines follow in
// their own sections below.
#pragma once
#include <cstdint>
#include <string>

// ===========================================================================
// Visibility rule and fixing

// Protection of layers and sub-layers, set by the layer commands (non-zero =
// protected; layers and sub-layers 1..64, index 0 unused).
inline uint8_t gLayerProtected[65] = {};
inline uint8_t gSubLayerProtected[65][65] = {};  // [layer][sub-layer]

// 1: fixed objects and protected layers and sub-layers count as reachable
// (set by some pickers around their walk).
inline uint8_t gIgnoreProtection = 0;
// 1 while the pick works for the selection tool: other layers and sub-layers
// are open to it.
inline uint8_t gPickForSelectTool = 0;

// Selection scope of the "Auswahl" dialog (group "Auswahl möglich auf").
inline uint8_t gSelectScopeActiveSubLayer = 1;   // "der aktiven Unterebene "
inline uint8_t gSelectScopeActiveLayer = 1;      // "sichtbaren Unterebenen der aktiven Ebene"
inline uint8_t gSelectScopeAllLayers = 0;        // "allen sichtbaren Ebenen"
// "bei "Auswahl aller sichtbaren" oder "nach Eigenschaft" nicht anwenden":
// in drawing mode 143 the scope does not restrict.
inline uint8_t gSelectScopeExemptSelectAll = 0;

// The name of the last group begin the rule examined at depth 0 or 1. It is
// meaningful within one walk that passes depths.
inline std::string gVisibilityGroupName;

// Whether object i can be reached by the user now (picked, caught by a
// window, selected, found). depth: 0 for a plain query; a walk that tracks
// group nesting passes the nesting depth of object i, which makes the
// members of symbol groups hidden while "Symbole" is off (a depth counted
// downward, below 0, counts by its size).
bool IsObjectVisible(int32_t i, int32_t depth);

// What IsObjectVisible(i, 0) says of an existing, unfixed plain line (kind 1,
// its style as GetLineStyle gives it below 50) on this layer and sub-layer
// (their stored 0 read as 1), so that a walk over many lines can ask it once
// per layer and sub-layer.
bool PlainLineVisibleOn(uint8_t layer, uint8_t subLayer);

// True when a group name contains "SYM", "KRS", "SY2" or "DET" in any case:
// the names of groups placed from symbol files, hidden while symbols are off.
bool IsSymbolGroupName(const std::string& name);
// The rule reduced to undo state, fixed flag, layer and sub-layer (for the
// list of groups by name): no group name, no symbol rule, no display switch.
bool IsObjectLayerVisible(int32_t i);
// Fixes every selected entry (the selection flags stay).
void FixSelection();
// Releases the fixing of every entry.
void ReleaseAllFixings();
// Puts the state of the visibility rule back to its start values.
void ResetVisibilityState();

// ===========================================================================
// Dimension label geometry (queries_labels.cpp)
//
// Where the value text of a dimension lies and how large it is, measured
// with a font made from the dimension's own style. Each routine reads the
// working set, gDimValueText and the manual text position that
// GetDimensionData has just loaded for the dimension, and takes its DimKind
// and its four definition points (world) as GetDimensionData returned them.

// Corner B of the value-text box of the last linear label (world).
inline double gDimLabelX = 0.0;
inline double gDimLabelY = 0.0;

// Linear, diameter and radius dimensions (and every kind the callers do not
// treat themselves): adds the label box, the dimension-line ends and the
// extension lines to the selection extents; sets gDimLabelX/Y.
void LinearLabelBox(uint8_t dimKind, double x1, double y1, double x2, double y2, double x3,
                    double y3, double x4, double y4);
// Level marks (12, 13): adds point 3, the symbol and the value text's edge.
// A typed value that is no number raises platform::NumberFormatError.
void LevelMarkLabelBox(uint8_t dimKind, double x1, double y1, double x2, double y2, double x3,
                       double y3, double x4, double y4);
// Angle dimensions with symbol (10): adds the symbol centre, the leg ends on
// the arc, arc samples and the value-text box.
void AngleLabelBox(uint8_t dimKind, double x1, double y1, double x2, double y2, double x3,
                   double y3, double x4, double y4);
// The closed outline of the value-text box in gPointX/gPointY 1..5 (world,
// point 5 repeats point 1) and gPointCount = 5: linear rules for DimKind up
// to 11, level-mark rules above.
void ComputeDimensionLabelBox(uint8_t dimKind, double x1, double y1, double x2, double y2,
                              double x3, double y3, double x4, double y4);

// ===========================================================================
// Picking, selection extents, window, crossing and fence selection
// (queries_pick.cpp, queries_extents.cpp, queries_area.cpp). Their state is
// in kernel/selectionstate.h. Curves are flattened by the renderer's curve
// engine in compute-only mode, and infinite construction lines count with
// their stretch across the drawing area (ExtendAuxiliaryLineToView).

// --- Picking: screen points in pixels of the drawing area

// The general pick: the topmost reachable object at (x, y) within
// gSnapRadius, a group member yielding its outermost group; toggles the
// selection of what it finds, fills gPickHitList, can grab a dimension label
// and activate a layer. object receives the result (0 for none).
void PickObjectAt(int32_t x, int32_t y, int32_t& object);
// Whether the unshifted pixel (x, y) (Round(world / gZoom)) lies on object.
bool HitTestObject(int32_t x, int32_t y, int32_t object);
// Whether (x, y) lies within gSnapRadius of the segment; sets gHitDistance.
bool SegmentHit(int32_t x, int32_t y, double x1, double y1, double x2, double y2);
// The pickers by kind: none changes the selection or applies the group rule.
void PickSegmentAt(int32_t x, int32_t y, uint8_t unprotected, int32_t& object);
void PickLineAt(int32_t x, int32_t y, int32_t exclude, int32_t& object);
void PickArcAt(int32_t x, int32_t y, uint8_t unprotected, int32_t& object);
void PickCurveAt(int32_t x, int32_t y, uint8_t unprotected, int32_t& object);
void PickPolygonAt(int32_t x, int32_t y, uint8_t unprotected, int32_t& object);
void PickRasterImageAt(int32_t x, int32_t y, int32_t& object);
void PickMetafileAt(int32_t x, int32_t y, int32_t& object);
// A wall line at (x, y) and the parallel face of its wall group.
void PickWallFacesAt(int32_t x, int32_t y, int32_t& wall, int32_t& face);

// --- Selection extents (world units)

// Widen the selection extents (points at or beyond +-1e10 are ignored) and
// the marked extents.
void AddPointToSelectionExtents(double x, double y);
void AddPointToMarkedExtents(double x, double y);
// Extents of the selection and of the marked objects, the counts, the kinds
// present, gCurrentObject, the command enabling and the preview mode.
void ComputeSelectionExtents();
// The same for a caller that knows that no entry outside from..to carries a
// selection or mark flag: only those entries are walked, with every result
// (and the span a following deselection clears) as the whole walk's.
void ComputeSelectionExtentsWithin(int32_t from, int32_t to);
// The part of ComputeSelectionExtents that tells the window about the
// selection (command enabling, the picture commands for one selected picture,
// the delete key), for a routine that knows the count and the kind of the
// first selected entry (a kKind... value) without the walk.
void AnnounceSelection(int32_t selectedCount, uint8_t firstKind);
// The millisecond clock the dry pass of the transform preview in
// ComputeSelectionExtents is timed by: platform::TickCount, or with nullptr
// that again. A test puts in a clock that moves only when it says, so that
// the preview chosen never depends on how busy the machine is.
using TTickSource = int64_t (*)();
void SetPreviewTrialClock(TTickSource clock);
// Only the extents, with finer curves and no effect on the user interface.
void ComputeSelectionExtentsQuiet();
// Stores the extents of the members of group begin g in its record.
void UpdateGroupExtentsFromBegin(int32_t g);
// Stores the extents of every group whose begin lies at or after first, in
// one pass over the table (a reader's stored extents may be stale).
void RecomputeGroupExtents(int32_t first);
// The box of gCurrentObject and its vertex grips.
void ComputeCurrentObjectExtents();

// --- Area selection: two opposite corners in screen pixels, any order

// Selects what lies wholly inside; marks lines and outlines partly inside.
void WindowSelect(double x1, double y1, double x2, double y2);
// Selects what touches the rectangle, widened to the outermost group.
void CrossingSelect(double x1, double y1, double x2, double y2);
// Selects the dimensions that lie wholly inside.
void WindowSelectDimensions(double x1, double y1, double x2, double y2);
// Selects what lies wholly inside the fence in gPointX/gPointY
// 1..gPointCount (screen pixels); groups only whole. The four values are
// the fence's first two corners, which the selection does not depend on.
void FenceSelect(double x1, double y1, double x2, double y2);
