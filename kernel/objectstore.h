// The drawing in memory: the object table (parallel per-object arrays indexed
// by the 1-based object number, in drawing order), the per-kind record pools,
// the point buffers through which point lists reach the store, the creators of
// the geometric kinds, and the byte, geometry and attribute accessors.
//
// There are no object classes: every routine takes an object number, reads
// the kind byte and dispatches on it. A record lives in the pool of its kind
// at the slot named by gRecordIndex.
#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/dimensionstyle.h"

class QImage;

// ---------------------------------------------------------------------------
// Object kinds

using TObjectKind = uint8_t;
inline constexpr TObjectKind kKindLine = 1;
inline constexpr TObjectKind kKindArc = 2;           // arc, circle or ellipse
inline constexpr TObjectKind kKindPolygon = 3;
inline constexpr TObjectKind kKindBezier = 4;
inline constexpr TObjectKind kKindSpline = 5;
inline constexpr TObjectKind kKindGradient = 6;      // gradient area
inline constexpr TObjectKind kKindDimension = 7;
inline constexpr TObjectKind kKindGroupBegin = 8;
inline constexpr TObjectKind kKindGroupEnd = 9;      // has no record
inline constexpr TObjectKind kKindText = 10;
inline constexpr TObjectKind kKindWallOutline = 11;  // wall outline line (not painted)
inline constexpr TObjectKind kKindWallLine = 12;
inline constexpr TObjectKind kKindHatchLine = 14;    // drawn only while hatches are shown
inline constexpr TObjectKind kKindLine15 = 15;       // line variant, treated as a plain line
inline constexpr TObjectKind kKindRaster = 16;
inline constexpr TObjectKind kKindFlowText = 17;
inline constexpr TObjectKind kKindMetafile = 38;
inline constexpr TObjectKind kKindFill = 39;         // raster fill

// The begin and end markers of a group.
constexpr bool IsGroupMarker(TObjectKind k) { return k == kKindGroupBegin || k == kKindGroupEnd; }

// Lines and their variants share TLineRecord.
constexpr bool IsLineKind(TObjectKind k) {
  return k == kKindLine || k == kKindWallOutline || k == kKindWallLine || k == kKindHatchLine ||
         k == kKindLine15;
}
// Polygons, splines and gradient areas share Tpolygondaten.
constexpr bool IsPolygonKind(TObjectKind k) {
  return k == kKindPolygon || k == kKindSpline || k == kKindGradient;
}

// ---------------------------------------------------------------------------
// Records

// Fill block of arcs, polygons, splines and Bézier curves.
struct TFillBlock {
  std::string HatchName;        // file name of the hatch pattern; empty = no hatch
  float HatchAngle = 0.0f;      // degrees
  uint8_t Outline = 0;          // 1 = draw the border of the filled shape ("Mit Rand")
  int32_t FillColour = 0;       // Windows colour value 0x00BBGGRR
  int16_t TextureNumber = 0;    // 1-based index into the drawing's textures, 0 = none
  uint8_t TextureSize = 0;      // percent; a stored 0 reads as 100
  int16_t TextureRotation = 0;  // degrees
  uint8_t Alpha = 0;            // 0 = opaque, 1..255 = blended with this opacity
};

// Kinds 1, 11, 12, 14, 15. Kept small: the drawings hold lines by the million.
struct TLineRecord {
  double X1 = 0.0, Y1 = 0.0, Z1 = 0.0, X2 = 0.0, Y2 = 0.0, Z2 = 0.0;
  int32_t Colour = 0;
  int16_t LineStyle = 0;
  uint8_t Pen = 0;
  uint8_t LineStart = 0;  // marker at the first end point, 0 = none
  uint8_t LineEnd = 0;    // marker at the second end point
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
};

// Kind 2: arc, circle or ellipse.
struct tbogendaten {
  double CentreX = 0.0, CentreY = 0.0;
  double Radius1 = 0.0, Radius2 = 0.0;  // never negative
  float StartAngle = 0.0f, EndAngle = 0.0f;  // degrees; 0 and 360 = full circle or ellipse
  float Rotation = 0.0f;                     // degrees, of the ellipse's axes
  int16_t LineStyle = 0;
  uint8_t Pen = 0;
  int32_t Colour = 0;
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
  TFillBlock Fill;
};

// Kinds 3 (polygon), 5 (spline), 6 (gradient area).
struct Tpolygondaten {
  // PointCount + 1 elements each (or more); point k (1-based) is element k - 1.
  std::vector<double> X, Y;
  uint16_t PointCount = 0;
  uint16_t OutlineCount = 0;  // gradients of type 7: the leading points that form the outline
  int32_t Colour = 0;         // line colour; first gradient colour of kind 6
  int32_t SecondColour = 0;   // second gradient colour of kind 6
  uint8_t GradientType = 0;   // type, + 50 for HLS, + 150 for HLS counter-clockwise
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
  uint8_t Pen = 0;
  int16_t LineStyle = 0;
  TFillBlock Fill;
  uint8_t SplineMode = 0;        // kind 5: 0 control points, 1 through the points
  int32_t BackgroundColour = 0;  // painted behind the hatch while Background is 1
  uint8_t Background = 0;        // "Mit Hintergrund" (wall polygons)
};

// Kind 4: Bézier curve with the end points P1, P4 and the control points P2, P3.
struct Tbezierdaten {
  double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0, X3 = 0.0, Y3 = 0.0, X4 = 0.0, Y4 = 0.0;
  int16_t LineStyle = 0;
  uint8_t Pen = 0;
  int32_t Colour = 0;
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
  TFillBlock Fill;
};

// Kind 8: group begin. The group is the run of entries up to its matching end.
struct tgruppendaten {
  double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0;  // world rectangle of the members
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
  std::string Name;  // symbol groups, wall groups "Mauerlinien" and others
};

// Kind 7: a dimension with a complete copy of the dimension style it was made with.
struct tmessdaten {
  double X1 = 0.0, Y1 = 0.0, X2 = 0.0, Y2 = 0.0, X3 = 0.0, Y3 = 0.0, X4 = 0.0, Y4 = 0.0;
  double PendingOffset = 0.0;
  double TextX = 0.0, TextY = 0.0;  // manual text position; (0, 0) = automatic
  uint8_t DimKind = 0;
  int32_t Colour = 0;
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
  std::string ValueText;
  // Its DimLinePen is the object's pen.
  TDimensionStyle Style;
};

// Kind 10: a single-line text.
struct Ttextdaten {
  double X = 0.0, Y = 0.0;
  std::string Text;
  std::string FontName;
  float Height = 0.0f;
  float SecondSize = 0.0f;  // kept and copied unchanged
  float Angle = 0.0f;
  uint8_t Bold = 0, Italic = 0, Underline = 0;
  uint8_t Style4 = 0, Style5 = 0, Style6 = 0;  // kept and copied unchanged
  int32_t Colour = 0;
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
};

// The lines of a flow text with their style strings (one style character per
// character, "0" plain), numbered from 1. Drawings hold flow texts by the
// hundred thousand, most of them one short line, so the lines are packed into
// one string, which holds such a text in the record itself without a heap
// block: per line its length in bytes, its bytes, its style's length times
// two plus one when the style is plain "0" characters only (whose bytes are
// then left out), and else the style's bytes; lengths take 7 bits a byte,
// lowest first, the top bit set where another byte follows. A line beyond
// those held reads as empty.
class TFlowTextLines {
 public:
  // The lines held: those last given, or more (writing back fewer lines than
  // held keeps the lines above).
  int Held() const;
  std::string Line(int k) const;
  std::string Style(int k) const;
  // Calls f(line, style) with string views for lines 1..count.
  template <typename F>
  void Visit(int count, F f) const {
    std::size_t at = 0;
    std::string_view line, style;
    for (int k = 1; k <= count; ++k) {
      if (!Next(at, line, style)) line = style = std::string_view();
      f(line, style);
    }
  }
  // Holds exactly lines[1..count] with styles[1..count] (as the line buffers).
  void Assign(int count, const std::string* lines, const std::string* styles);
  // Lines 1..count become lines[k] (nullptr keeps them) with styles[k]
  // (nullptr keeps them); lines above count stay, and lines up to count
  // that were not held are made, empty where nothing is given.
  void Replace(int count, const std::string* lines, const std::string* styles);

 private:
  // The line that starts at byte at, moving at past it; false at the end.
  bool Next(std::size_t& at, std::string_view& line, std::string_view& style) const;
  std::string packed_;
};

// Kind 17: a flow text of up to 255 lines.
struct Tfliestextdaten {
  double X = 0.0, Y = 0.0;
  TFlowTextLines Lines;  // holds lines 1..LineCount at least
  std::string FontName;
  float BoxWidth = 0.0f;
  float FontHeight = 0.0f;
  float SignedWidth = 0.0f;
  float Angle = 0.0f;
  int32_t TextColour = 0;
  int32_t SecondColour = 0;
  uint8_t LineCount = 0;
  uint8_t Alignment = 0;
  uint8_t Gradient = 0;
  uint8_t Direction3D = 0;
  uint8_t Depth3D = 0;
  uint8_t LineSpacing = 0;  // percent; a stored 0 reads as 100
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
};

// What TRasterRecord::DecodedValid says of the decoded picture (0: not read yet).
inline constexpr uint8_t kPictureDecoded = 1;
inline constexpr uint8_t kPictureUndecodable = 2;

// Kinds 16 (raster image) and 39 (fill): the picture in the parallelogram P1
// (upper left), P2 (upper right), P3 (lower left).
struct TRasterRecord {
  double P1X = 0.0, P1Y = 0.0, P2X = 0.0, P2Y = 0.0, P3X = 0.0, P3Y = 0.0;
  std::string Image;          // the picture as PNG data
  // The picture decoded from Image, kept after the first read (24 bits per
  // pixel); DecodedValid says whether it belongs to the current Image.
  std::shared_ptr<const QImage> Decoded;
  // kPictureDecoded: the decoded picture is valid; kPictureUndecodable:
  // Image could not be decoded, which is not tried again until it changes.
  uint8_t DecodedValid = 0;
  std::string Mask;           // the transparency mask as a bitmap stream; empty = none
  // The mask's weights (QImage::Format_Grayscale8) as Mask holds them, kept
  // beside it so that drawing does not read the bitmap stream each time.
  std::shared_ptr<const QImage> DecodedMask;
  uint8_t MaskFlag = 0;
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
  uint8_t Transparency = 0;   // 1 = drawn transparently
};

// Kind 38: a metafile in the parallelogram P1, P2, P3.
struct TMetafileRecord {
  double P1X = 0.0, P1Y = 0.0, P2X = 0.0, P2Y = 0.0, P3X = 0.0, P3Y = 0.0;
  std::string Picture;  // the metafile data
  uint8_t SubLayer = 0;
  uint8_t Layer = 0;
};

// ---------------------------------------------------------------------------
// Storage helpers

// Memory of the per-object arrays: large anonymous mappings that grow by
// remapping, so that growing the table copies nothing (in sanitizer builds
// plain realloc, so that overruns are caught). GrowPodMemory returns the block
// of newBytes with the first oldBytes kept and the rest zero, or throws
// std::bad_alloc; FreePodMemory gives a block of the given size back.
void* GrowPodMemory(void* data, std::size_t oldBytes, std::size_t newBytes);
void FreePodMemory(void* data, std::size_t bytes);

// A growable array of plain values for the per-object arrays. New entries
// start as zero. Entry 0 exists but is never used by the table.
template <typename T>
class PodArray {
 public:
  constexpr PodArray() = default;
  PodArray(const PodArray&) = delete;
  PodArray& operator=(const PodArray&) = delete;
  ~PodArray() { Release(); }

  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  std::size_t size() const { return size_; }
  T* data() { return data_; }

  // Grows to n entries keeping the contents (a smaller n changes nothing).
  // Throws std::bad_alloc when the memory cannot be had.
  void Resize(std::size_t n) {
    if (n <= size_) return;
    data_ = static_cast<T*>(GrowPodMemory(data_, size_ * sizeof(T), n * sizeof(T)));
    size_ = n;
  }
  void Release() {
    if (data_) FreePodMemory(data_, size_ * sizeof(T));
    data_ = nullptr;
    size_ = 0;
  }
  // Copies count entries from position from to position to; the ranges may overlap.
  void Move(std::size_t to, std::size_t from, std::size_t count) {
    if (count) std::memmove(static_cast<void*>(data_ + to), data_ + from, count * sizeof(T));
  }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

// Memory of the record pools' chunks, uninitialised. A block of a few
// megabytes or more is a mapping of its own, which costs nothing until its
// pages are touched and asks for transparent huge pages: a large drawing's
// records then fill memory in 2 MiB pages instead of 4 KiB ones, which
// costs a fraction to fault in, and a walk over the records of objects near
// each other in the drawing (which lie far apart in the pools) misses the
// address cache far less. Smaller blocks come from the heap (so do all in
// sanitizer builds, so that overruns are caught). AllocateChunkMemory
// throws std::bad_alloc; FreeChunkMemory gives a block back.
void* AllocateChunkMemory(std::size_t bytes);
void FreeChunkMemory(void* data, std::size_t bytes);

// A pool of records of one kind with stable slot numbers 1..Capacity() (slot 0
// is never used). The capacity grows by a fixed step; records are held in
// chunks that never move, so growth copies nothing. Freed slots are kept in a
// heap and reused lowest first; slots above the high-water mark have never been
// used since the pool was emptied. Finding a free slot is thus O(log n) at
// worst and O(1) while the pool only fills. The chunks are allocated ahead of
// the capacity, as many more as the pool has at a time, or for a whole
// drawing about to be read (Reserve); the records in them are made only as
// the capacity grows over them.
template <typename Rec>
class RecordPool {
 public:
  explicit RecordPool(int32_t step)
      : step_(step), chunkBits_(std::bit_width(static_cast<uint32_t>(step))) {}
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;
  ~RecordPool() { Reset(); }

  int32_t Step() const { return step_; }
  int32_t Capacity() const { return capacity_; }
  int32_t UsedCount() const { return usedCount_; }
  // True when the slot is within the pool and holds a record.
  bool Holds(int32_t slot) const {
    return slot >= 1 && slot <= capacity_ && used_[static_cast<std::size_t>(slot)] != 0;
  }
  // The record in a slot 1..Capacity() (a blank record when the slot is empty).
  Rec& operator[](int32_t slot) {
    const auto s = static_cast<uint32_t>(slot);
    return chunks_[s >> chunkBits_][s & ((1u << chunkBits_) - 1)];
  }
  // The record when the slot holds one, else nullptr.
  Rec* Find(int32_t slot) { return Holds(slot) ? &(*this)[slot] : nullptr; }

  // Grows the capacity by one step; the new slots are empty.
  void Grow() {
    const int32_t newCapacity = capacity_ + step_;
    const std::size_t need = (static_cast<std::size_t>(newCapacity) >> chunkBits_) + 1;
    if (chunks_.size() < need) {
      try {
        AddChunks(std::max(need - chunks_.size(), chunks_.size()));
      } catch (const std::bad_alloc&) {
        AddChunks(need - chunks_.size());  // no room ahead: only what this step needs
      }
    }
    used_.Resize(static_cast<std::size_t>(newCapacity) + 1);
    // Slot 0 is made with the first step, like every slot of a chunk in use.
    for (int32_t s = capacity_ == 0 ? 0 : capacity_ + 1; s <= newCapacity; ++s) new (&(*this)[s]) Rec();
    capacity_ = newCapacity;
  }
  // Makes room ahead for `records` more records than the pool has held since
  // it was emptied, in one block. Nothing happens when the room is there or
  // the memory cannot be had (growth then allocates as it goes).
  void Reserve(int32_t records) {
    const std::size_t last = static_cast<std::size_t>(highWater_) + static_cast<std::size_t>(std::max(records, 0));
    const std::size_t need = (last >> chunkBits_) + 1;
    if (chunks_.size() >= need) return;
    try {
      AddChunks(need - chunks_.size());
    } catch (const std::bad_alloc&) {
    }
  }
  // Takes the lowest free slot, growing the pool when every slot is in use.
  // The record in it is blank.
  int32_t Acquire() {
    int32_t slot;
    if (!freed_.empty()) {
      std::pop_heap(freed_.begin(), freed_.end(), std::greater<int32_t>());
      slot = freed_.back();
      freed_.pop_back();
    } else {
      while (highWater_ + 1 > capacity_) Grow();
      slot = ++highWater_;
    }
    used_[static_cast<std::size_t>(slot)] = 1;
    ++usedCount_;
    return slot;
  }
  // Frees the record of a slot (with all it owns) and empties the slot.
  void Release(int32_t slot) {
    if (!Holds(slot)) return;
    (*this)[slot] = Rec{};
    used_[static_cast<std::size_t>(slot)] = 0;
    --usedCount_;
    freed_.push_back(slot);
    std::push_heap(freed_.begin(), freed_.end(), std::greater<int32_t>());
  }
  // Frees every record; the capacity stays, and so does the free list's
  // memory, which the next deletion of many records reuses.
  void Empty() {
    for (int32_t s = 1; s <= highWater_; ++s)
      if (used_[static_cast<std::size_t>(s)]) (*this)[s] = Rec{};
    std::fill_n(used_.data(), used_.size(), uint8_t{0});
    freed_.clear();
    highWater_ = 0;
    usedCount_ = 0;
  }
  // Frees everything and sets the capacity to zero.
  void Reset() {
    if (capacity_ > 0)
      for (int32_t s = 0; s <= capacity_; ++s) (*this)[s].~Rec();
    for (const TBlock& b : blocks_) FreeChunkMemory(b.data, b.bytes);
    blocks_.clear();
    chunks_.clear();
    used_.Release();
    freed_ = {};
    capacity_ = 0;
    highWater_ = 0;
    usedCount_ = 0;
  }

 private:
  // A piece of chunk memory the pool owns, holding one chunk or several.
  struct TBlock {
    void* data;
    std::size_t bytes;
  };
  // Allocates `count` more chunks in one block; the records in them are not made.
  void AddChunks(std::size_t count) {
    const std::size_t chunkSize = std::size_t{1} << chunkBits_;
    const std::size_t bytes = count * chunkSize * sizeof(Rec);
    chunks_.reserve(chunks_.size() + count);
    blocks_.reserve(blocks_.size() + 1);
    auto* block = static_cast<Rec*>(AllocateChunkMemory(bytes));
    blocks_.push_back({block, bytes});
    for (std::size_t k = 0; k < count; ++k) chunks_.push_back(block + k * chunkSize);
  }
  int32_t step_;
  int chunkBits_;
  int32_t capacity_ = 0;
  int32_t highWater_ = 0;
  int32_t usedCount_ = 0;
  // The chunks in slot order; records 0..capacity_ in them are made.
  std::vector<Rec*> chunks_;
  std::vector<TBlock> blocks_;
  // One byte per slot, 1 while it holds a record; grows without copying, as
  // the table's arrays do.
  PodArray<uint8_t> used_;
  // Freed slots as a min-heap (std::push_heap/pop_heap with std::greater).
  std::vector<int32_t> freed_;
};

// ---------------------------------------------------------------------------
// The object table

inline constexpr int32_t kObjectTableStep = 65535;

inline int32_t gObjectCount = 0;     // N: objects 1..N in drawing order
inline int32_t gObjectTotal = 0;     // T >= N: entries in use (N+1..T while a routine lowers N)
inline int32_t gObjectCapacity = 0;  // C: every per-object array holds C + 1 entries

// Bytes that move with their object when entries are inserted or removed.
inline PodArray<TObjectKind> gObjectKind;
inline PodArray<int32_t> gRecordIndex;
inline PodArray<int8_t> gCreatedStep;
inline PodArray<int8_t> gDeletedStep;
inline PodArray<uint8_t> gSelected;
inline PodArray<uint8_t> gSavedSelection;
inline PodArray<uint8_t> gFixed;
// Bytes that stay with the table position.
inline PodArray<uint8_t> gMarked;          // second mark of the selection tool
inline PodArray<uint8_t> gDrawnOnScreen;   // set by the renderer for each object it paints
inline PodArray<uint8_t> gSnapCandidate;   // per-object result of the snap engine
inline PodArray<uint8_t> gSnapPassMark;    // the snap engine's intersection pass
inline PodArray<uint8_t> gGroupScratch;    // scratch flags of the group extents

// The record pools, each with its growth step (also its capacity after InitObjectStore).
inline RecordPool<TLineRecord> gLinePool{32767};
inline RecordPool<tbogendaten> gArcPool{2047};
inline RecordPool<Tbezierdaten> gBezierPool{2047};
inline RecordPool<Tpolygondaten> gPolygonPool{1023};
inline RecordPool<Ttextdaten> gTextPool{1023};
inline RecordPool<tmessdaten> gDimensionPool{1023};
inline RecordPool<tgruppendaten> gGroupPool{4095};
inline RecordPool<TRasterRecord> gRasterPool{1023};
inline RecordPool<Tfliestextdaten> gFlowTextPool{1023};
inline RecordPool<TMetafileRecord> gMetafilePool{1023};

// ---------------------------------------------------------------------------
// Point buffers (1-based: elements 1..kPointBufferSize are points)

// Large enough for every count a 16-bit point count can name, so that no
// point list that the store holds can overrun a buffer when it is copied out.
inline constexpr int32_t kPointBufferSize = 65535;

// The most points one polygon, spline or gradient may hold: the drawing
// file's readers keep point lists in buffers of this size, so a larger object
// could be saved but never read again.
inline constexpr int32_t kObjectPointLimit = 32768;

// The point buffers and the work variables below belong to the thread that
// uses them: the renderer's band threads each fill their own while drawing.
inline thread_local double gPointX[kPointBufferSize + 1];
inline thread_local double gPointY[kPointBufferSize + 1];
inline thread_local uint16_t gPointCount = 0;
// Points in gPointX/gPointY including the path points of a gradient of type 7
// (gPointCount then counts the outline points only).
inline thread_local uint16_t gGradientPathCount = 0;
// Filled by PolygonToSecondPointBuffer, read by the snap engine.
inline thread_local double gSecondPointX[kPointBufferSize + 1];
inline thread_local double gSecondPointY[kPointBufferSize + 1];
// Vertex grips of the single selected object (world / gZoom).
inline double gInputPointX[kPointBufferSize + 1];
inline double gInputPointY[kPointBufferSize + 1];

// ---------------------------------------------------------------------------
// Work variables left by the getters and the colour rules

inline thread_local uint8_t gObjLineStart = 0;         // markers of the line last read by GetLinePoints(3D)
inline thread_local uint8_t gObjLineEnd = 0;
inline thread_local int32_t gObjColour = 0;            // colour of the polygon last copied with its colour
inline thread_local uint8_t gObjBackground = 0;        // background of the polygon last copied by PolygonToPointBuffer
inline thread_local int32_t gObjBackgroundColour = 0;
inline uint16_t gPickedPolygonEdge = 0;   // edge k (point k to k + 1) that GetLinePoints returns for polygons
inline thread_local uint8_t gSelectionColourUsed = 0;  // the last display colour was the selection colour
inline thread_local uint8_t gGreyedColourUsed = 0;     // the last display colour was grey 0xC0C0C0
inline uint8_t gTransparencyNeeded = 0;   // a drawn object carries transparency

inline constexpr int32_t kGreyColour = 0xC0C0C0;

// ---------------------------------------------------------------------------
// Byte accessors (object numbers 1..gObjectTotal, not range-checked)

TObjectKind GetObjectKind(int32_t i);
void SetObjectKind(int32_t i, TObjectKind kind);
int8_t GetCreatedStep(int32_t i);
void SetCreatedStep(int32_t i, int8_t step);
int8_t GetDeletedStep(int32_t i);
void SetDeletedStep(int32_t i, int8_t step);
uint8_t GetSelected(int32_t i);
// Also sets gUndoCopyMode to -1: the next edit of the selection makes a new undo copy.
void SetSelected(int32_t i, uint8_t value);
uint8_t GetFixed(int32_t i);
void SetFixed(int32_t i, uint8_t value);
uint8_t GetMarked(int32_t i);
void SetMarked(int32_t i, uint8_t value);
void SetDrawnOnScreen(int32_t i, uint8_t value);
uint8_t GetSnapCandidate(int32_t i);
void SetSnapCandidate(int32_t i, uint8_t value);

// ---------------------------------------------------------------------------
// Table operations

// True when an existing object has a stored line style whose absolute value
// lies in 91..124 (those need the newer drawing-file format).
bool UsesHighLineStyles();
// Removes every selected object for good (no undo), then clears the selection.
void DeleteSelected();
// The group end that closes the group begun at entry i, counted over every
// entry 1..N (hidden copies of a group are whole runs of their own); 0 when none.
int32_t MatchingGroupEnd(int32_t i);
// The end of DeleteSelected, after its removing pass: nothing is selected
// any more, the selection's extents are reset and the selection has changed.
void EndSelectionRemoval();
// What RemoveLayerObjects removed.
struct TLayerRemoval {
  bool met = false;           // an existing object of the layer outside its groups was met
  int32_t count = 0;          // entries removed
  TObjectKind firstKind = 0;  // the kind of the first of them
};
// Removes for good what deleting the layer removes (its objects as
// SelectLayerObjects(layer, 0) selects them, construction lines and arcs
// staying while they do not belong to layers, and its hidden undo copies)
// and lowers every layer number above it by one, in the records of the
// entries that stay (RenumberLayersAfterDeletion): one pass over the table
// for both. Expects nothing selected; the selection's state is left to the
// caller, who ends with EndSelectionRemoval when anything was removed.
TLayerRemoval RemoveLayerObjects(uint8_t layer);
// Removes object i for good (nothing happens unless 1 <= i <= gObjectCount).
void RemoveObject(int32_t i);
// Frees the record of object i and empties its pool slot; the entry stays.
void FreeObjectRecord(int32_t i);
// Frees every record and empties the table; the capacities stay.
void ClearDrawing();
// Sets every count and capacity to zero and allocates the table and every pool
// with one growth step. A failing step shows "Kernelfehler 1" to "13".
void InitObjectStore();
// Growth by one step; throw std::bad_alloc when the memory cannot be had.
void GrowObjectTable();
// Growth to the given capacity at once (a smaller one changes nothing).
void GrowObjectTableTo(int64_t capacity);
// Makes room ahead for `objects` more entries in one growth, for a drawing
// about to be read; nothing happens when the memory cannot be had.
void ReserveObjectTable(int32_t objects);
void GrowLinePool();
void GrowArcPool();
void GrowBezierPool();
void GrowPolygonPool();
void GrowTextPool();
void GrowDimensionPool();
void GrowGroupPool();
void GrowRasterPool();
void GrowFlowTextPool();
void GrowMetafilePool();

// Inserts a new entry of the given kind with its record slot directly after
// object gObjectCount (the entries above move up) and returns its number.
// Its selection, saved-selection, mark and fixed flags start clear; its step
// bytes are left for the caller to stamp. For the creators of every kind.
int32_t InsertObjectEntry(TObjectKind kind, int32_t recordSlot);

// ---------------------------------------------------------------------------
// Creators. Positions are screen pixels, stored as pixel * gZoom + view origin.
// Each returns true when it created an object, which is then object
// gObjectCount; the caller stamps its step bytes (SetCreatedStep with
// gCurrentUndoStep, SetDeletedStep with 0) only then.

bool AddLine(int32_t colour, double x1, double y1, double x2, double y2);
bool AddLine3D(int32_t colour, double x1, double y1, double z1, double x2, double y2, double z2);
bool AddWallOutlineLine(int32_t colour, double x1, double y1, double x2, double y2);
bool AddWallLine(int32_t colour, double x1, double y1, double x2, double y2);
bool AddHatchLine(int32_t colour, double x1, double y1, double x2, double y2);
bool AddKind15Line(int32_t colour, double x1, double y1, double x2, double y2);
// A kind-1 entry with a blank record for the caller to fill; gDrawingChanged stays.
bool AddEmptyLineEntry();
// Creates nothing (and returns false) when a radius is exactly 0.
bool AddArc(int32_t colour, double centreX, double centreY, double radius1, double radius2,
            float startAngle, float endAngle, float rotation);
bool AddBezier(int32_t colour, double x1, double y1, double x2, double y2, double x3, double y3,
               double x4, double y4);
// From gPointX/gPointY 1..gPointCount; a filled polygon (style < 1) is closed.
bool AddPolygon(int32_t colour);
bool AddSpline(int32_t colour);
bool AddGradient(uint8_t gradientType, int32_t colour1, int32_t colour2, uint8_t hls,
                 uint8_t counterClockwise);

// Normalises arc angles: equal angles give 0 and 360, then the end is brought
// above the start, both below 360, and the span to at most 360.
void NormaliseArcAngles(float& startAngle, float& endAngle);

// ---------------------------------------------------------------------------
// Geometry accessors (world coordinates; a wrong kind leaves the outputs alone)

// Line-like kinds: the two end points, and gObjLineStart/gObjLineEnd take the
// markers. Polygons: the edge gPickedPolygonEdge to gPickedPolygonEdge + 1.
void GetLinePoints(int32_t i, double& x1, double& y1, double& x2, double& y2);
void GetLinePoints3D(int32_t i, double& x1, double& y1, double& z1, double& x2, double& y2,
                     double& z2);
void SetLinePoints(int32_t i, double x1, double y1, double x2, double y2);
void SetLineEnds(int32_t i, uint8_t lineStart, uint8_t lineEnd);
void GetArcData(int32_t i, double& centreX, double& centreY, double& radius1, double& radius2,
                float& startAngle, float& endAngle, float& rotation);
void GetArcRotation(int32_t i, float& rotation);
void SetArcData(int32_t i, double centreX, double centreY, double radius1, double radius2,
                float startAngle, float endAngle, float rotation);
void SetArcAngles(int32_t i, float startAngle, float endAngle, float rotation);
void GetBezierPoints(int32_t i, double& x1, double& y1, double& x2, double& y2, double& x3,
                     double& y3, double& x4, double& y4);
void SetBezierPoints(int32_t i, double x1, double y1, double x2, double y2, double x3, double y3,
                     double x4, double y4);
void PolygonToPointBuffer(int32_t i, uint16_t& count);
void PolygonToPointBufferWithColour(int32_t i, uint16_t& count);
void PolygonToSecondPointBuffer(int32_t i, uint16_t& count);
void GetPolygonSecondCount(int32_t i, uint16_t& count);
// Replaces the points by gPointX/gPointY 1..n (world units).
void SetPolygonPoints(int32_t i, uint16_t n);
void SetSplineMode(int32_t i, uint8_t mode);
void GetSplineMode(int32_t i, uint8_t& mode);

// ---------------------------------------------------------------------------
// Attribute accessors

uint8_t GetLayer(int32_t i);
uint8_t GetSubLayer(int32_t i);
void SetLayer(int32_t i, uint8_t layer);
void SetObjectSubLayer(int32_t i, uint8_t subLayer);
int16_t GetLineStyle(int32_t i);
// While a property dialog is open its style list numbers the styles from its
// 32nd entry on 39 lower than they are stored; the renderer always gets the
// stored number. GetLineStyle gives the style as listed when
// LineStylesRenumbered() is true; LineStyleAsListed does the renumbering on
// a stored value, for walks that read the records themselves.
bool LineStylesRenumbered();
inline int16_t LineStyleAsListed(int16_t style, bool renumbered) {
  if (!renumbered) return style;
  if (style > -100 && style < 100) {
    if (style > 69) return static_cast<int16_t>(style - 39);
    if (style < -69) return static_cast<int16_t>(style + 39);
  } else {
    if (style > 169) return static_cast<int16_t>(style - 39);
    if (style < -169) return static_cast<int16_t>(style + 39);
  }
  return style;
}
bool IsConstructionLineStyle(int32_t i);
uint8_t GetPen(int32_t i);
void GetObjectColour(int32_t i, int32_t& colour);
void SetObjectColour(int32_t i, int32_t colour);
void TransferColour(int32_t i, int32_t colour);
void TransferPen(int32_t i, uint8_t pen);
void TransferLineStyle(int32_t i, int16_t style);
void SetHatchName(int32_t i, const std::string& name);
void GetHatchName(int32_t i, std::string& name);
// A hatch name as the exports write it: without the user-code suffix "()"
// and 8 digits that a name with a bracket after its first character ends in.
std::string HatchNameWithoutCode(const std::string& name);
void SetHatchAngle(int32_t i, float angle);
void GetHatchAngle(int32_t i, float& angle);
void SetOutlineFlag(int32_t i, uint8_t flag);
uint8_t GetOutlineFlag(int32_t i);
void SetFillColour(int32_t i, int32_t colour);
int32_t GetFillColour(int32_t i);
void SetTexture(int32_t i, int16_t number, uint8_t size, int16_t rotation);
void GetTexture(int32_t i, int16_t& number, uint8_t& size, int16_t& rotation);
void SetTransparency(int32_t i, uint8_t alpha);
uint8_t GetTransparency(int32_t i);
void GetGradientColours(int32_t i, int32_t& colour1, int32_t& colour2);
void SetGradientColours(int32_t i, int32_t colour1, int32_t colour2);
void GetGradientType(int32_t i, uint8_t& type, uint8_t& hls, uint8_t& counterClockwise);
void SetGradientType(int32_t i, uint8_t type, uint8_t hls, uint8_t counterClockwise);

// Display colours. GetDisplayColour leaves the caller's colour for kinds
// without a colour of their own (raster images, metafiles, group markers).
void GetDisplayColour(int32_t i, int32_t& colour);
int32_t GetFillDisplayColour(int32_t i);
void GetGradientDisplayColours(int32_t i, int32_t& colour1, int32_t& colour2);
// Sets gTransparencyNeeded: 1 when transparency display is on and an object
// that shouldDraw lets through (the renderer's draw test for its canvas)
// carries transparency.
void UpdateTransparencyNeeded(const std::function<bool(int32_t)>& shouldDraw);

// ---------------------------------------------------------------------------
// Raster images and metafiles, texts and flow texts, dimensions: their
// creators and accessors live in headers of their own.
#include "kernel/dimensions_store.h"
#include "kernel/images_store.h"
#include "kernel/texts_store.h"
