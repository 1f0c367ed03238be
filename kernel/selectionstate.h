// Selection state shared by the kernel modules: whether a selection exists,
// its extents, and the flag of a grouping under way.
#pragma once
#include <cstdint>
#include <string>

#include "state/files.h"

// 1 while at least one object is selected.
inline uint8_t gSelectionPresent = 0;
// Extents of the selection in world units (also borrowed as a scratch box).
inline double gSelectionMinX = 1000000.0;
inline double gSelectionMinY = 1000000.0;
inline double gSelectionMaxX = -1000000.0;
inline double gSelectionMaxY = -1000000.0;
// 1 while the selection is being grouped and reordered.
inline uint8_t gGroupingInProgress = 0;

// Object numbers that the pickers and the selection extents leave for the
// tools and commands (0 = none). The undo copy of the selection renumbers them
// because it moves the entries behind each selected run.
inline int32_t gCurrentObject = 0;       // the picked object, or the first selected one
inline int32_t gSecondObject = 0;        // the second picked object
inline int32_t gCurrentRasterImage = 0;  // the raster image, fill or metafile last met in the selection

// ===========================================================================
// Selection commands, groups, picking and selection extents (selection.h and
// the picking, extents and area-selection sections of queries.h).

// --- What the selection holds, written by ComputeSelectionExtents

// Extents of the objects that are marked (partly inside the last selection
// window) but not selected.
inline double gMarkedMinX = 1e9;
inline double gMarkedMinY = 1e9;
inline double gMarkedMaxX = -1e9;
inline double gMarkedMaxY = -1e9;
// 1 once a marked object that is not selected was met; only SelectionChanged
// and DeselectAll clear it.
inline uint8_t gMarkedObjectsPresent = 0;
// Selected top-level units (a selected group counts once) and selected groups at depth 0.
inline int32_t gSelectedTopLevelCount = 0;
inline uint16_t gSelectedGroupCount = 0;
// Kinds present in the selection (1 = present).
inline uint8_t gFilledShapeSelected = 0;
inline uint8_t gGradientSelected = 0;
inline uint8_t gHatchedPolygonSelected = 0;
inline uint8_t gFlowTextSelected = 0;
inline uint8_t gMetafileSelected = 0;
// An infinite construction line was stretched to the drawing area.
inline uint8_t gInfiniteLineInSelection = 0;
// 1: the previews of moving and scaling, rotating, mirroring show only the
// transformed frame of the selection.
inline uint8_t gSimplePreviewMove = 0;
inline uint8_t gSimplePreviewRotate = 0;
inline uint8_t gSimplePreviewMirror = 0;
// 1 while ComputeSelectionExtents times a dry pass of the transform preview.
inline uint8_t gPreviewTrial = 0;

// --- Groups

// The name AddGroupBegin gives the next group, and the name GetGroupExtents read last.
inline std::string gNewGroupName;
inline std::string gCurrentGroupName;
// Set by the tools that group what they have just drawn: the new group begin
// is marked as drawn on screen instead of selected.
inline uint8_t gGroupingToolObjects = 0;
// 1: dissolving groups takes the nested groups apart as well.
inline uint8_t gDissolveSubgroups = 0;
// 1 while UpdateGroupExtents runs (no redraw, no command enabling).
inline uint8_t gUpdatingGroupExtents = 0;
// 1 while a file reader closes a group it has read: UpdateGroupExtents then
// leaves the group's entries selected and stores no extents.
inline uint8_t gReaderClosingGroup = 0;

// --- State the selection commands read

// 1 while the commands that move the current layer or sub-layer select its objects.
inline uint8_t gSelectForLayerMove = 0;
// gObjectCount when the running import began.
inline int32_t gObjectCountBeforeImport = 0;
// A drawing file is being read into the drawing (selecting all stays quiet).
// Number of vertex grips of the single selected object (gInputPointX/Y).
inline uint16_t gInputPointCount = 0;
// The main window keeps its colour panels Primaerfarbe and Sekundaerfarbe shown.
inline uint8_t gKeepPrimaryColourPanel = 0;
inline uint8_t gKeepSecondaryColourPanel = 0;
// The selection tool's marking rectangle (world units divided by gZoom).
inline double gMarkRectX1 = 0.0;
inline double gMarkRectY1 = 0.0;
inline double gMarkRectX2 = 0.0;
inline double gMarkRectY2 = 0.0;
// "&Verschieben teilmarkierter Objekte": the selection tool moves partly
// marked objects with the selection.
inline uint8_t gMovePartlyMarked = 0;
// 1 while a texture or hatch dropped onto the drawing is handled: picks
// ignore groups and do not redraw.
inline uint8_t gDropInProgress = 0;
// "Ebene / Unterebene aktivieren beim Anklicken eines Objektes".
inline uint8_t gActivateLayerOnPick = 0;
// 1 while a layer's objects are rescaled for a changed scale: selecting the
// layer then keeps its construction lines.
inline uint8_t gRescalingForScaleChange = 0;

// --- Picking

// The distance (pixels) the last successful SegmentHit measured.
inline double gHitDistance = 0.0;
// Every object met near the point during the last pick, topmost first
// (entries 1..gPickHitNext - 1, at most 100).
inline constexpr int kPickHitListSize = 100;
inline int32_t gPickHitList[kPickHitListSize + 1] = {};
inline uint16_t gPickHitNext = 1;
// The screen point of the last PickObjectAt.
inline int32_t gLastPickX = 0;
inline int32_t gLastPickY = 0;
// The closed label box (world, points 1..5) of the dimension whose label was grabbed.
inline double gPickedLabelBoxX[6] = {};
inline double gPickedLabelBoxY[6] = {};
// 1 while PickObjectAt activates a layer through the layer menu items.
inline uint8_t gSuppressLayerRedraw = 0;
// While gPickByWidth is 1, PickSegmentAt measures distances in units of
// gPickWidth (world millimetres).
inline uint8_t gPickByWidth = 0;
inline double gPickWidth = 0.0;
