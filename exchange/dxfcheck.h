// A look over a DXF text before dxflib reads it: dxflib trusts the counts a
// file announces (vertices, knots, control and fit points) and allocates for
// them, so a damaged count must never reach it.
#pragma once
#include <dxflib/dl_creationadapter.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/dxfshared.h"
#include "exchange/importreport.h"

class DL_Dxf;

// What the look over the text keeps of an attribute (ATTRIB) for the
// readers: dxflib reads neither its flags nor its embedded paragraph text.
struct DxfAttributeExtra {
  std::size_t at = 0;  // the byte its group 0 begins at
  std::string tag;     // group 2, as the file gives it
  int flags = 0;       // group 70 of the attribute data
  // A multi-line attribute: its text (groups 3 and 1 of the embedded object,
  // in their order) and where the object places it, as a paragraph text.
  bool multiLine = false;
  std::string text;
  double x = 0, y = 0, z = 0, height = 0, width = 0, dirX = 0, dirY = 0, angle = 0;
  int attachment = 1;
};

// Where a text DXF stops being readable: the first group code that is no
// whole number. A few bytes lost or added shift every later pair of code
// and value, so nothing after it can be trusted. Or the text ends without
// the end marker EOF: cut off, or written without it.
struct DxfDamage {
  long line = 0;         // line of the bad group code, 1 for the first; 0: none
  bool noEnd = false;    // no bad group code, but no end marker either
  std::size_t keep = 0;  // bytes before the group 0 that opened the entry it (or the end) falls in
  // The entities of the drawing and of the blocks it inserts (directly or
  // through other blocks) before the damage, by kind (the one it breaks off
  // in too), and the kind of that one ("" when the damage falls between
  // entities). A block nothing inserts, as the arrowheads a dimension style
  // defines for dimensions the drawing does not have, draws nothing.
  std::map<std::string, long> kinds;
  std::string cut;
  // Attribute definitions outside every block: a block's ones are the
  // patterns of its inserts' attributes, these stand for nothing drawn.
  long looseAttdefs = 0;
  bool blank = false;  // nothing but blanks (after a byte order mark): an empty file
  // Entities with a count no entity can have (below 0, more than the file
  // could hold, or other than the items the entity gives): dxflib would
  // read them wrong, so they are left out. Their bytes, from their group 0
  // to the next, and their kind.
  struct Entity {
    std::size_t from = 0, to = 0;
    std::string kind;
  };
  std::vector<Entity> badEntities;
  // Entities with a coordinate or measure no drawing can hold (no number of
  // a size, as nan and inf, or beyond kDxfFarthest): dxflib would take them
  // as 0, so they are left out.
  std::vector<Entity> farEntities;
  // Bytes dxflib is not given of a sound file, from a group to the next
  // group 0 or extended data. Entities the file marks invisible (group 60
  // not 0), a polyline or insert with the vertices or attributes that
  // follow it: CAD programs keep the other states of a dynamic block so.
  // And an entity's embedded object (from group 101 "Embedded Object"),
  // in which a paragraph text of DXF 2018 and later gives its columns with
  // the entity's own codes in other meanings; dxflib keeps the last value
  // of each code.
  // An arc-length or jogged-radius dimension (ARC_DIMENSION,
  // LARGE_RADIAL_DIMENSION) and a table (ACAD_TABLE), which dxflib does not
  // read, reach it as the insert of their block that draws them (shifted
  // like a dimension's, or at the table's point): the span of such an
  // entity holds the text of the insert that stands for it.
  struct Span {
    std::size_t from = 0, to = 0;
    std::string replacement;
  };
  std::vector<Span> passedOver;
  // Every attribute (ATTRIB) dxflib is given, in the order it is given:
  // its tag, its flags (group 70 of its attribute data; 1 invisible) and,
  // for a multi-line attribute of DXF 2018 and later, the paragraph text of
  // its embedded object, which the look passes over with the object.
  std::vector<DxfAttributeExtra> attributes;
  // The blocks the dimensions are drawn by (in capitals), each with the
  // dimension style its dimension names ("" for none).
  std::map<std::string, std::string> dimensionBlocks;
  // Every paragraph text (MTEXT) dxflib is given, in order: its columns as
  // the embedded object of DXF 2018 and later gives them (none for a text
  // without).
  std::vector<DxfColumns> paragraphs;
  // Lines of kDxfLongLine bytes or more, which dxflib does not read whole:
  // where each begins and how long it is. They reach dxflib cut short.
  std::vector<std::pair<std::size_t, std::size_t>> longLines;
  long firstLongLine = 0;  // the line number of the first whose value was cut
  long cutValues = 0;      // how many values (not comments) were cut
  // Groups that cannot stand where they do, though their codes are in
  // step: a value no number where a number belongs, a group given twice in
  // an entity that has it once (bytes lost joined two entities), an entry
  // between the sections. dxflib reads past them; the user is told.
  long garbled = 0;
  long firstGarbledLine = 0;
  std::size_t firstGarbledAt = 0;  // the byte its line begins at
};


// dxflib reads a line into 1024 bytes with its end: a line of this many
// bytes or more comes apart, and every later pair of code and value is out
// of step.
inline constexpr std::size_t kDxfLongLine = 1023;

// True for a complete text DXF: no NUL bytes before its end marker "EOF"
// (a DOS end of file, Ctrl-Z, ends the text as well), and every count in
// the entities and blocks no larger than the file could hold. Otherwise
// false with a short reason in why. A file whose group codes break off, or
// that ends without "EOF", is sound up to there: with damage given it is
// true and damage tells where; without, it is false. With damage given, an
// entity with an impossible count is named there (and left out by
// ReadDxf), as are one with a value no drawing can hold and lines too long
// for dxflib.
bool DxfTextIsSound(const std::string& data, std::string& why, DxfDamage* damage = nullptr);
// The same look over a file, read a piece at a time. readable is false (and
// the answer false) when the file cannot be opened or read.
bool DxfFileIsSound(const std::string& path, std::string& why, bool& readable,
                    DxfDamage* damage = nullptr);
// A binary DXF file, which begins with "AutoCAD Binary DXF", as the text
// DXF it stands for: true with the text, false for any other file. A file
// cut short gives the groups before the cut.
bool DxfBinaryAsText(const std::string& path, std::string& text);
// A text DXF file whose lines end in a carriage return alone (as old Mac
// programs write them) as the same text with line feeds: true with the
// text, false for a file with line feeds or none at all.
bool DxfCrLinesAsText(const std::string& path, std::string& text);
// The flag of a block (group 70) that stands for an external reference:
// the block holds nothing of the drawing it names (group 1).
inline constexpr int kDxfExternalBlock = 4;

// The base of the DXF readers on dxflib: the report of what was left out,
// the decoder of the file's texts, and the name of the block a dimension is
// drawn with.
class DxfEntityReader : public DL_CreationAdapter {
 public:
  // The entity kinds the reader takes; the others are reported left out.
  explicit DxfEntityReader(std::set<std::string> handled) : handled_(std::move(handled)) {}
  ImportReport report;
  // Knows the file's code page once the header is read, before any text.
  DxfTextDecoder decoder;

  void setVariableString(const std::string& key, const std::string& value, int) override {
    decoder.SetVariable(key, value);
  }
  // The header's dimension variables and $ATTMODE; a reader that takes
  // other variables passes these on here.
  void setVariableInt(const std::string& key, int value, int code) override;
  void setVariableDouble(const std::string& key, double value, int code) override;
  // Every group of the file: the entries of the dimension styles' and the
  // block records' tables are taken from them.
  void processCodeValuePair(unsigned int code, const std::string& value) override;

  // The dimension settings of the header ($DIMTXT, $DIMASZ, ... times
  // $DIMSCALE where it is above 0); 0 or -1 where the header does not say.
  // A dimension style of the table gives its number format (DIMDEC, DIMZIN,
  // DIMADEC, DIMAZIN), its text's and arrows' size (DIMTXT, DIMASZ,
  // DIMSCALE) and its leaders' arrow (DIMLDRBLK, the handle of a block
  // record) in the same fields.
  struct DimensionHeader {
    double scale = 0, textHeight = 0, arrowSize = 0, extBeyond = 0, dimBeyond = 0, extOffset = 0;
    int decimals = -1, textAbove = -1;
    int zeros = -1, angleDecimals = -1, angleZeros = -1;
    std::string leaderArrow;
  } dimensionHeader;
  // The look of a dimension of these definition points by the header, its
  // number format and text height by the style it names where that gives
  // one.
  DxfDimensionStyle DimensionStyle(const DxfDimensionPoints& d) const;
  // The height of a dimension's text by its style (in capitals; "" for
  // "Standard"): the style's DIMTXT times its DIMSCALE (the header's where
  // the style gives none), else $DIMTXT times $DIMSCALE; 0 where neither
  // gives one.
  double DimensionTextHeight(const std::string& style) const;
  // The height of a text read in the block (as the file names it; "" for
  // none): its own, or, for a text of no height in a block a dimension is
  // drawn by, the text height of the dimension's style. CAD programs that
  // rewrite a dimension's block leave its text so.
  double TextHeight(double height, const std::string& block) const;
  // The arrowhead of the leader being handed over, by the style it names:
  // the block drawn as its arrow ("" for none: a filled arrow) and its size
  // (DIMASZ times DIMSCALE; 2.5 where neither style nor header gives it).
  struct LeaderArrowhead {
    std::string block;
    double size = 0;
  };
  LeaderArrowhead LeaderArrow() const;
  // $ATTMODE: 0 no attribute is shown, 1 those not flagged invisible, 2 all.
  int attMode = 1;

  // A paragraph text comes in pieces of 250 characters and its last part.
  // One set in columns becomes one paragraph text per column, each at its
  // distance along the text's direction.
  void addMTextChunk(const std::string& text) override { mtext_ += text; }
  void addMText(const DL_MTextData& d) override;

  // Every kind of dimension comes to DimensionByBlock, which draws it by its
  // block (BlockName gives its name).
  void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override {
    DimensionByBlock();
  }
  void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override {
    DimensionByBlock();
  }
  void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override {
    DimensionByBlock();
  }
  void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override {
    DimensionByBlock();
  }
  void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override {
    DimensionByBlock();
  }
  void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override {
    DimensionByBlock();
  }
  void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override {
    DimensionByBlock();
  }

 protected:
  virtual void DimensionByBlock() = 0;
  // One paragraph text, its text as the file gives it; and the face its
  // lines are measured in.
  virtual void Paragraph(const DL_MTextData& d, const std::string& raw) = 0;
  virtual std::string ParagraphFace(const DL_MTextData& d) const = 0;
  // A multi-line attribute becomes the paragraph text of its embedded
  // object; false, with nothing done, for any other.
  bool MultiLineAttribute(const DL_AttributeData& d, const DxfAttributeExtra* extra);
  // The block (group 2) of the entity being handed over: a dimension's
  // anonymous block.
  std::string BlockName() const;
  // The dimension being handed over: its definition, its text (group 1,
  // decoded) and measurement (group 42), and the shift of its block (group
  // 12, in its plane): AutoCAD keeps a pasted dimension's block where it was
  // made and gives the move here.
  DxfDimensionDefinition DimensionDefinition() const;
  std::string DimensionText() const;
  double DimensionMeasurement() const;
  TCadPoint DimensionShift();
  // The columns of the paragraph text (MTEXT) being handed over; each is
  // asked for once, in order.
  DxfColumns ParagraphColumns();
  // The attribute (ATTRIB) being handed over: what the look kept of it, or
  // null where the look's record does not match it. Each is asked for once,
  // in order.
  const DxfAttributeExtra* AttributeExtra();
  // Whether the attribute being handed over is shown: not when it is
  // flagged invisible (unless $ATTMODE shows all), nor any with $ATTMODE 0.
  bool AttributeShown(const DxfAttributeExtra* extra) const;
  // The angle (degrees) of the paragraph text being handed over: its
  // direction, else its group 50. Files give that in degrees; dxflib hands
  // it over as it stands, unless dxflib wrote the file, and calls it radians.
  double ParagraphAngle(const DL_MTextData& d) const;
  // The colour (Windows colour) of the layer entry being handed over: its
  // true colour (group 420, which dxflib reads for entities only) when it
  // has one, else its colour index.
  int32_t LayerColour() const;
  // Notes the block being handed over when it stands for an external
  // reference, with the file it names (group 1, its last part; the block's
  // name where it names none).
  void NoteExternalReference(const DL_BlockData& d);
  // For an insert of an external reference's block: counts it, by its
  // file, as left out and answers true.
  bool SkipExternalReference(const std::string& block);
  // Whether the layer entry being handed over is off (its colour negative)
  // or frozen.
  bool LayerOff(const DL_LayerData& d) const { return attributes.getColor() < 0 || (d.flags & 1); }
  // The opacity of the entity being handed over, as its transparency (group
  // 440) gives it: 1..254, or 0 for an opaque one and one by layer or block.
  int Opacity() const;

 private:
  friend bool ReadDxf(const std::string&, DxfEntityReader&, std::string&, std::string&);
  std::set<std::string> handled_;
  DL_Dxf* dxf_ = nullptr;
  std::vector<DxfAttributeExtra> attributes_;
  std::size_t nextAttribute_ = 0;
  std::vector<DxfColumns> paragraphs_;
  std::size_t nextParagraph_ = 0;
  std::string mtext_;  // the pieces of the paragraph text being read
  // The tables' entries as the groups come: the table being read (after
  // its group 2), the entry being read, and what it gives.
  enum class TableEntry { kNone, kDimensionStyle, kBlockRecord } entry_ = TableEntry::kNone;
  bool tableName_ = false;
  std::string table_, entryName_, entryHandle_;
  DimensionHeader entryStyle_;
  void EndTableEntry();
  // The dimension styles by their names (in capitals), the block records'
  // names by their handles (in capitals).
  std::map<std::string, DimensionHeader> dimensionStyles_;
  std::map<std::string, std::string> blockRecords_;
  // The style the entity being handed over names (group 3, "Standard"
  // where it names none); null for one the table does not hold.
  const DimensionHeader* NamedDimensionStyle() const;
  const DimensionHeader* DimensionStyleNamed(std::string name) const;
  std::map<std::string, std::string> dimensionBlocks_;  // from DxfDamage
  std::map<std::string, std::string> externalFiles_;     // block name to the file it names
};

// Looks over the file and lets dxflib read it into reader: the whole file,
// or, when its group codes break off, the entries before the damage, with
// the note for the user about it. The entities of kinds the reader does not
// take are counted in its report. False with the user's message in error
// when the file cannot be opened, is damaged beyond that or dxflib fails.
bool ReadDxf(const std::string& path, DxfEntityReader& reader, std::string& error,
             std::string& note);
// Counts an entity of the DXF kind type (for example "HATCH") as left out.
void ReportDxfEntity(ImportReport& report, const std::string& type, int count = 1);
