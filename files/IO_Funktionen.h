// The native drawing file, inside: the byte layout shared by the writer and
// the reader, the writer's memory of the attributes it wrote last, and the
// reader's state for one load. SaveDrawingFile and LoadDrawingFile
// (files/drawingfile.h) are the entry points; this header joins their parts:
//   IO_Funktionen.cpp          the writer and its drawing sections
//   IO_Funktionen_objects.cpp  object records, both ways
//   IO_Funktionen_read.cpp     the reader, its sections and drawing records
//   IO_Funktionen_dims.cpp     dimension settings, dimension and text records
//   IO_Funktionen_images.cpp   raster-image and metafile records
//
// A file: a 9-byte header tag and a format number, five header sections,
// then a stream of records that each begin with a tag byte. Newer files
// ("ZEI.01", "VX1.00") close every section and record with the separator
// "{|}"; it is the only landmark by which a reader finds its way back after
// damage.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binstream.h"

class QObject;

// ---------------------------------------------------------------------------
// Layout

inline constexpr uint8_t kSeparator[3] = {0x7B, 0x7C, 0x7D};  // "{|}"

// The six header generations, oldest first.
enum class TFileTag : uint8_t { None, Dorvik, dOrvik, dO101, dO102, VX100, ZEI01 };

// Format numbers the writer produces: 9 when an object uses a line style
// 91..124, 8 otherwise.
inline constexpr uint16_t kFormatCurrent = 8;
inline constexpr uint16_t kFormatHighStyles = 9;

// Size of a stored view and the largest sizes the reader takes.
inline constexpr uint32_t kViewRecordSize = 4320;
inline constexpr uint32_t kHatchDefinitionLimit = 32000;
// Positions after a preview image lie beyond this offset (the preview of a
// 168 x 168 picture fills 84726 bytes behind section 1).
inline constexpr size_t kPreviewEnd = 84930;

// Texts of the file's messages.
inline constexpr const char* kMsgNoDrawing = "Datei enthält keine gültige Zeichnung oder ist defekt!";
inline constexpr const char* kMsgSaveError = "Fehler beim Speichern aufgetreten!";
inline constexpr const char* kMsgDefectiveGroups = "Es sind defekte Gruppen enthalten!";
inline constexpr const char* kMsgCount = "Anzahl: ";
inline constexpr const char* kMsgRepairing = "Es wird versucht, die Zeichnung zu reparieren!";
// After a load that lost records, header sections or masks, or read
// pictures that cannot be decoded: "Die Zeichnung "<file>" ist beschädigt:
// N Objekte konnten nicht gelesen werden." (one: "1 Objekt konnte";
// pictures: "1 Bild konnte nicht gelesen werden", masks: "1
// Transparenzmaske konnte nicht gelesen werden", after the objects with
// "; "), then "Nicht vollständig gelesen: " and the sections' names, if any.
std::string DamagedDrawingMessage(const std::string& file, int32_t records,
                                  const std::vector<std::string>& sections = {}, int32_t pictures = 0,
                                  int32_t masks = 0);
// After a load whose file ended before its end record: how many objects were
// read; what followed them is gone, and nobody can count it. Without a file
// name the sentence follows one that named it ("Sie ist unvollständig").
std::string TruncatedDrawingMessage(const std::string& file, int32_t read);

// The name of the stored tag: 6 characters behind a length byte, then two
// padding bytes.
std::string FileTagName(TFileTag tag);
// The name a layer or sub-layer is stored under: its own, or the default
// name the layer commands give, for a slot without a name that must keep
// its number.
std::string StoredLayerName(const std::string& name, const std::string& prefix,
                            const char* fallbackPrefix, int number);

// ---------------------------------------------------------------------------
// Writer

// The attribute values written last; an attribute record is written only
// when an object's value differs.
struct TWriterState {
  uint16_t format = kFormatCurrent;
  uint8_t fixed = 0;
  int32_t colour = -1;
  // The reader starts from the program's current colour and style, not from
  // the start values above: the first object with a colour or a style of its
  // own always writes them.
  bool colourWritten = false;
  bool lineStyleWritten = false;
  uint8_t layer = 0;
  uint8_t subLayer = 0;
  uint8_t pen = 127;
  int16_t lineStyle = 127;
  uint8_t lineStart = 0;
  uint8_t lineEnd = 0;
  float hatchAngle = 0.0f;
  int16_t textureValue = 0;
  int32_t backgroundColour = 0;
  uint8_t background = 0;
  // The last "6" record of dimensions.
  double levelReference = 0.0;
  uint8_t textFlags = 0;
  double levelSymbolSize = 0.0;
};

// What the attribute records of an object carry (see GatherAttributes).
struct TObjectAttributes {
  bool hasColour = false;
  int32_t colour = 0;
  uint8_t layer = 1;
  uint8_t subLayer = 1;
  uint8_t pen = 1;
  bool hasLineStyle = false;
  int16_t lineStyle = 1;
};
// The attributes of object i from one look at its record; false when it has
// no record (group ends, a lost record).
bool GatherAttributes(int32_t i, TObjectAttributes& a);
// True when object i has a stored line style whose absolute value lies in
// 91..124 (those need format 9).
bool UsesHighLineStyle(int32_t i);

// Appends the records of object i (attribute records, the object record and
// its closing separator). Throws when the object cannot be written; the
// caller then takes the stream back to the object's start and restores the
// state.
void WriteObjectRecord(platform::BinaryWriter& w, TWriterState& state, int32_t i);

// Dimension settings of the header (section 5 from the dimension switches on)
// and the "&" record's values.
void WriteSection5DimensionHead(platform::BinaryWriter& w);
void WriteSection5DimensionTail(platform::BinaryWriter& w);
void WriteDimensionSettingsRecord(platform::BinaryWriter& w);
// The dimension, text and flow-text records.
void WriteDimensionObject(platform::BinaryWriter& w, TWriterState& state, int32_t i);
void WriteTextObject(platform::BinaryWriter& w, int32_t i);
void WriteFlowTextObject(platform::BinaryWriter& w, int32_t i);

inline void WriteSeparator(platform::BinaryWriter& w) { w.WriteBytes(kSeparator, 3); }
// A short string of at most 255 bytes of Windows-1252.
inline void WriteShortText(platform::BinaryWriter& w, std::string_view utf8) {
  w.WriteShortString(utf8);
}

// ---------------------------------------------------------------------------
// Reader

// The drawing file as the reader sees it: all its bytes by position, read
// piece by piece into one buffer. The record loop lets go of the bytes
// behind the record it starts (NextRecord), so that a large file passes
// through about a megabyte of memory that stays in use and in the cache,
// instead of being copied whole into fresh pages first. Within a record
// (and in the header sections) nothing held is let go or moved: spans read
// stay valid, and seeking back to the record's start works. The buffer can
// hold the whole file, for a record or a search that reaches that far.
class TFileWindow : public platform::BinaryReader {
 public:
  TFileWindow() = default;
  TFileWindow(const TFileWindow&) = delete;
  TFileWindow& operator=(const TFileWindow&) = delete;
  ~TFileWindow() override { Close(); }

  // False when the file cannot be opened or its first piece cannot be read.
  bool Open(const std::string& path);
  // At the start of a record: when little is held ahead, the bytes behind
  // the position are let go and the next piece is read.
  void NextRecord() {
    if (start_ + held_ - Position() < kSlack && start_ + held_ < Size()) Slide();
  }
  // True when a read of the file failed after it was opened (or the file
  // ended sooner than it said): the data then ends where reading stopped.
  bool ReadFailed() const { return failed_; }
  void Close();

 protected:
  bool Extend(size_t end) override;

 private:
  static constexpr size_t kPiece = size_t{1} << 20;
  static constexpr size_t kSlack = size_t{64} << 10;
  void Slide();

  int fd_ = -1;
  uint8_t* mapping_ = nullptr;  // the memory, of mapped_ bytes
  size_t mapped_ = 0;
  uint8_t* buffer_ = nullptr;   // where the held bytes start in it
  size_t start_ = 0;  // the file position of buffer_[0]
  size_t held_ = 0;   // bytes in the buffer
  bool failed_ = false;
};

// Outcome of a record reader.
// Refused: the record was read whole (the stream stands behind it), but a
// value failed the plausibility limits; it creates nothing.
enum class TRecordResult : uint8_t { Unknown, Ok, Damaged, Refused };

struct TDrawingReader {
  TFileWindow in;
  std::string path;
  std::string folder;  // the file's folder, with a trailing "/" ("" for none)

  TFileTag tag = TFileTag::None;
  uint16_t format = 0;
  bool oldFile = false;         // "VX1.00" with format number 2
  bool separators = false;      // "VX1.00" and "ZEI.01"
  bool adding = false;

  bool error = false;           // the current section or record is damaged
  bool end = false;             // the data ended or a search for a separator failed
  size_t sectionStart = 0;

  // Groups: the record loop's open-group count, and the balance of begins
  // and ends that the group records keep (a damaged begin counts too). The
  // begin records still open, innermost last, each marked 1 when its group
  // begin was added: an end closes the innermost one, and adds a group end
  // only for an added begin; the added begins still open at the end are
  // closed, so that every load leaves a balanced group structure.
  int32_t openGroups = 0;
  int32_t groupBalance = 0;
  std::vector<uint8_t> openBegins;
  // Records that could not be read (damaged, refused, or unknown tags), and
  // whether the data ended before its end record.
  int32_t damagedRecords = 0;
  bool stoppedEarly = false;
  // The header sections that could not be read, by the names the message
  // gives them.
  std::vector<std::string> damagedSections;
  // What the damage message says of sheets of the sheet table whose size
  // lay beyond what a sheet can be and was limited (one sentence each).
  std::vector<std::string> limitedSheets;
  // A value of the current record or section failed the plausibility limits.
  bool refused = false;
  // Objects of this load: the table held objectsBefore objects when the load
  // began; objects above lastStamped still need their stamps.
  int32_t objectsBefore = 0;
  int32_t lastStamped = 0;
  uint8_t fixed = 0;

  // Adding: the named layers of the current drawing, the first sheet slot the
  // file's sheets take, and the current pen nearest to each file pen.
  int32_t namedLayers = 0;
  int32_t sheetBase = 1;
  uint8_t penMap[25] = {};
  int32_t viewSlotCounter = 0;
  // Textures the drawing had before the load: the file's texture k is entry
  // textureBase + k of the drawing's list.
  int32_t textureBase = 0;
  bool hatchRecreated = false;
  // The hatch names the objects of this load use, as the objects keep them.
  std::set<std::string> usedHatches;

  // Older generations measure from the sheet's top-left corner; their
  // objects are placed with this offset (world mm).
  double offsetX = 0.0;
  double offsetY = 0.0;

  // Attribute state of the object records.
  uint8_t lineStart = 0;
  uint8_t lineEnd = 0;
  float hatchAngle = 0.0f;
  int16_t textureValue = 0;

  // Dimension and flow-text records: texts held for the next dimension and
  // the values of the last "d" record.
  std::string heldTextBefore;
  std::string heldTextAfter;
  int32_t flowColour2 = 0;
  uint8_t flowFormat[3] = {};
  uint8_t flowSpacing = 0;

  // Raster images: the fill switch of the last image record and the last
  // raster object of this load.
  uint8_t fillSwitch = 0;
  int32_t lastRaster = 0;
  // Masks lost from records read whole (their pictures were kept).
  int32_t lostMasks = 0;

  // The level-mark symbol size of the "&" record.
  bool haveLevelSymbolSize = false;
  double levelSymbolSize = 0.0;

  // A coordinate or length (f64): refused (and 0) when it is no number or
  // lies beyond +-1e10 mm, where the kernel's extents stop counting points.
  // A refused value leaves the stream where it is, so that only the one
  // record (or the values of one section) is lost.
  double ReadCoordinate() { return Checked(in.ReadDouble(), 1e10); }
  // A size, height, angle or factor: refused (and 0) beyond +-1e6.
  float ReadSize() { return static_cast<float>(Checked(in.ReadFloat(), 1e6)); }
  double ReadSizeDouble() { return Checked(in.ReadDouble(), 1e6); }
  double Checked(double v, double limit) {
    if (std::fabs(v) <= limit) return v;
    refused = true;
    return 0.0;
  }
  // The end of a record: Damaged when the stream failed or the separator is
  // missing, Refused when a value failed the limits, else Ok.
  TRecordResult Finish() {
    if (!in.ok() || !CheckSeparator()) return TRecordResult::Damaged;
    return refused ? TRecordResult::Refused : TRecordResult::Ok;
  }

  bool WithFormat(uint16_t from) const { return format >= from; }
  bool Older() const { return tag == TFileTag::Dorvik || tag == TFileTag::dOrvik ||
                              tag == TFileTag::dO101 || tag == TFileTag::dO102; }
  // Reads the three bytes of a separator; false (and nothing special) when
  // they are something else.
  bool ReadSeparator();
  // In "VX1.00" and "ZEI.01" files: ReadSeparator; in older files: true.
  bool CheckSeparator() { return separators ? ReadSeparator() : true; }
  // Clears the stream's failure flag and keeps the position.
  void ClearFailure();
};

// Reads the body of an object or attribute record whose tag was just read.
// Unknown: the tag is none of these records (nothing is consumed).
TRecordResult ReadObjectRecord(TDrawingReader& r, uint8_t tag);
// The dimension and text records, and the raster-image and metafile records
// (parts of ReadObjectRecord).
TRecordResult ReadDimensionRecord(TDrawingReader& r, uint8_t tag);
TRecordResult ReadImageRecord(TDrawingReader& r, uint8_t tag);
// The attribute records that carry one value and no separator: the size of
// the value behind the tag, 0 for every other tag.
inline size_t AttributeSize(uint8_t tag) {
  switch (tag) {
    case 'C': return 4;
    case 's': return 2;
    case 'H':
    case 'E':
    case 'P':
    case 'S': return 1;
    default: return 0;
  }
}
// A plain line or such an attribute record whose tag was just read, with the
// whole records of these kinds right behind it that start before the
// position limit.
TRecordResult ReadPlainRun(TDrawingReader& r, uint8_t tag, size_t limit);
// A group end; the record loop passes it only while a group is open.
TRecordResult ReadGroupEnd(TDrawingReader& r);

// Section 5 from the dimension switches on: reads them into the current
// dimension settings. The head is present in every file; the tail not in
// "Dorvik" and "dOrvik" files.
void ReadSection5DimensionHead(TDrawingReader& r);
void ReadSection5DimensionTail(TDrawingReader& r);
// The "&" record.
void ReadDimensionSettingsRecord(TDrawingReader& r);

// The dimension settings a load changes and puts back: noted before the
// sections are read and after section 5, restored at the end.
void NoteDimensionSettingsAtStart();
void NoteDimensionSettingsAfterSection5();
void RestoreDimensionSettings(const TDrawingReader& r);

// Layer of an "H" record or of section 4 while adding: the file's layer moved
// behind the current drawing's named layers, at most 64.
int32_t MovedLayer(const TDrawingReader& r, int32_t layer);

// The hatch name of a filled record as the object store keeps it: a name
// without "()" gets "()" and the user's hatch code, then it is cleaned for
// use as a file name.
std::string StoredHatchName(const std::string& name);
// The definition file of a hatch: the user's own folder for own and plain
// names, the folder of other users' hatches for names with another code.
std::string HatchDefinitionPath(const std::string& name);

// The drawing's 168 x 168 preview as a complete Windows bitmap file, as the
// writer stores it; empty when it cannot be made.
std::vector<uint8_t> DrawingPreviewBitmap();
