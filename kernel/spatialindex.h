// The spatial index of the drawing: a grid of levels over the extents of
// the objects, so that picking, snapping, area selection and the renderer
// look only at the objects near the place they work on instead of walking
// the whole table.
//
// Why a grid and not an R-tree: the table holds objects by the million, most
// of them small against the drawing and spread over it, and it changes by
// appending and by moving whole runs of entries. A grid is built in two
// linear passes (a counting sort of the objects into their cells), holds
// four bytes per object and cell besides the box, answers a query by
// reading the few cells it covers, and needs no balancing. Its finest level
// holds about two objects per cell; each level above has cells four times
// as wide and high, up to one cell over everything, and every object goes
// to the finest level on which it covers at most 16 cells, so that a long
// wall or a large polygon costs a query as little as a short line.
//
// Every object has a box but infinite construction lines, splines drawn
// through their points and flow texts that name a title-block field (whose
// width follows the title block, the date or the cursor): those are taken
// by every query. A text's box is the box the queries test, measured once; a
// dimension's holds its points, arcs, terminators and level symbol, and a
// flow text's is a circle about its origin that holds its lines at any
// angle. Both are drawn with positions rounded to pixels, and a dimension's
// label in a font of whole pixels, at least one: they have levels of their
// own, read with a box wider by what they grow by at the zoom of the query,
// a number of pixels, and for a dimension its label counted from its
// characters (the value's digits at the drawing's unit and largest scale)
// in the font's height at that zoom. A linear dimension whose label is too
// small to be drawn at that zoom grows by its pens' pixels only, so that a
// view of the whole drawing does not take thousands of dimensions into
// every pick. The exact tests stay with the callers.
//
// Keeping in step: the index works from the table and never owns an object.
// It knows every object by an index number of its own, which stays with the
// object while the object moves in the table, and maps the table's entries
// to those numbers by runs: entries that move within the table (the undo
// copies, removals, insertion between entries, a change of the drawing
// order) cost the index a change of a few runs, not a pass over the table.
// The routines that move them tell the index (NoteTableEntriesMoved,
// NoteTableEntriesPermuted, NoteTableEntryLeft). Entries it has not met
// (appended, or the copies placed between others) get new numbers and are
// measured at the next query. Only after very many moves, or a new order of
// the whole table, does a query renumber the cell lists in one pass, still
// without measuring anything again. An object changed in place is
// noted by the kernel's setters (NoteObjectGeometryChanged), and every edit
// of the selection announces itself before it changes anything
// (NoteSelectionEdited: the copy-on-write and the transformations call it),
// after which the objects selected then are measured again at the next
// query and filed in the cells of their new box. Opening a drawing and the
// few routines that rearrange everything at once build it anew. Undo and
// redo change no geometry: they only decide which entries exist, which
// every walker tests anyway.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Drawings with fewer objects than this are walked whole: a walk of a few
// thousand objects costs less than the index's upkeep. Tests set it to 0 to
// run every query through the index.
inline int32_t gSpatialIndexMinObjects = 4096;

// The box (world units) that holds everything object i shows, picks and
// snaps to at the current zoom. False when the object has no box known ahead (it is then taken
// by every query) or is a group marker.
bool ObjectReachBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY);
// The same box without what grows by pixels at the zoom (a dimension's
// pens, terminators and label, a flow text's letters): where the object's
// points and its letters at their own size lie.
bool ObjectWorldBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY);

// For a dimension: a box that holds every point the selection's extents
// take of it at the current zoom, its label among them, which they measure
// even where the zoom leaves it out (ObjectReachBox's box then holds the
// lines only), a level mark's in a font of whole millimetres. False for
// other objects and where ObjectReachBox has no box.
bool DimensionExtentsBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY);

// The objects 1..gObjectCount whose box meets the world rectangle, and every
// object without a box, in ascending table order; group markers are not
// listed. Returns false, leaving `out` empty, when the drawing is below
// gSpatialIndexMinObjects: the caller then walks the table itself.
bool ObjectsInWorldBox(double minX, double minY, double maxX, double maxY,
                       std::vector<int32_t>& out);

// The group begins and ends among 1..gObjectCount, ascending. Valid after
// ObjectsInWorldBox returned true and until the table changes.
const std::vector<int32_t>& GroupMarkersInTable();

// ObjectsInWorldBox with the group markers among 1..gObjectCount merged in,
// ascending: the entries a walk over the table must visit to see those
// objects with their group nesting.
bool EntriesInWorldBox(double minX, double minY, double maxX, double maxY,
                       std::vector<int32_t>& out);

// Whether every box the index holds in world units (every object's but the
// dimensions' and flow texts', which grow by pixels) lies inside the world
// box, so that a query of it lists all those objects. False when the drawing
// is below gSpatialIndexMinObjects.
bool WorldBoxesInside(double minX, double minY, double maxX, double maxY);
// The smallest box that holds every box the index holds in world units (the
// boxes WorldBoxesInside looks at). False when the drawing is below
// gSpatialIndexMinObjects or no object has such a box.
bool WorldBoxesExtent(double& minX, double& minY, double& maxX, double& maxY);

// Whether object i's box, as the index measured it, lies strictly inside the
// world box: then every point of the object does. Known after a query of the
// index, for objects whose box is in world units (not dimensions, not the
// objects taken by every query); false for every other object, and for all
// once the table has changed since the query.
bool IndexedBoxInside(int32_t i, double minX, double minY, double maxX, double maxY);

// Object i's box as the index measured it (world units), for objects whose
// box is in world units; false where IndexedBoxInside is. Lets a whole view
// find the objects that lie within a pixel without measuring them again.
bool IndexedBox(int32_t i, double& minX, double& minY, double& maxX, double& maxY);

// The world box of a square of `reach` pixels on each side of the pixel
// (x, y) of the drawing area, for the queries of the pickers and the snap
// engine. False when the zoom gives no box (the caller walks the table).
bool PixelReachToWorldBox(double x, double y, double reach, double& minX, double& minY,
                          double& maxX, double& maxY);

// Asks the memory for the table entries and the records of the listed
// objects ahead of a walk over them: objects near each other in the drawing
// lie far apart in the table, and fetching them all at once costs a
// fraction of fetching them one after the other.
void PrefetchEntries(const std::vector<int32_t>& entries);
// For a walk that judges entries[0], entries[1], ... in turn: asks for the
// flags, the table slots and the record of the entries a few steps ahead of
// `next`, the one about to be judged, so that they arrive while the walk
// works on the ones before them.
void PrefetchAhead(const std::vector<int32_t>& entries, std::size_t next);
// Asks the memory for the record of entry i (1..gObjectTotal), its start and
// its layer: a walk over the table calls it a few entries ahead of the one
// it reads, whose record lies apart from its neighbours' in the pools.
void PrefetchRecord(int32_t i);

// Object i's geometry or line style changed in place.
void NoteObjectGeometryChanged(int32_t i);
// The entries from .. from+count-1 moved to to .. to+count-1 (the ranges
// may overlap); the places they left and no other took hold new objects
// from now on, or none.
void NoteTableEntriesMoved(int32_t to, int32_t from, int32_t count);
// The entries 1..order.size() were put in a new order: place p holds the
// entry that was at order[p - 1].
void NoteTableEntriesPermuted(const std::vector<int32_t>& order);
// The object of entry i left the table (its record is freed).
void NoteTableEntryLeft(int32_t i);
// The table was rearranged as a whole: the index is built anew.
void NoteObjectTableReordered();
// The selected objects are about to be changed in place.
void NoteSelectionEdited();

// Builds the index now (it is otherwise built at the first query).
void BuildSpatialIndex();
// Drops the index and its memory.
void ResetSpatialIndex();
// Bytes the index holds.
std::size_t SpatialIndexBytes();

// How often the index has been built from scratch since the program started.
int64_t SpatialIndexBuilds();
