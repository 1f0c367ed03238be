// A look over a DXF text before dxflib reads it: dxflib trusts the counts a
// file announces (vertices, knots, control and fit points) and allocates for
// them, so a damaged count must never reach it.
#pragma once
#include <dxflib/dl_creationadapter.h>

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "exchange/importreport.h"

class DL_Dxf;

// Where a text DXF stops being readable: the first group code that is no
// whole number. A few bytes lost or added shift every later pair of code
// and value, so nothing after it can be trusted.
struct DxfDamage {
  long line = 0;         // line of the bad group code, 1 for the first; 0: none
  std::size_t keep = 0;  // bytes before the group 0 that opened the entry it falls in
  // The entities of the blocks and the drawing before the damage, by kind.
  std::map<std::string, long> kinds;
};

// True for a complete text DXF: no NUL bytes, an "EOF" at the end, and every
// count in the entities and blocks no larger than the file could hold.
// Otherwise false with a short reason in why. A file whose group codes break
// off is sound up to there: with damage given it is true and damage tells
// where; without, it is false.
bool DxfTextIsSound(const std::string& data, std::string& why, DxfDamage* damage = nullptr);
// The same look over a file, read a piece at a time. readable is false (and
// the answer false) when the file cannot be opened or read.
bool DxfFileIsSound(const std::string& path, std::string& why, bool& readable,
                    DxfDamage* damage = nullptr);
// The base of the DXF readers on dxflib: the report of what was left out,
// and the name of the block a dimension is drawn with.
class DxfEntityReader : public DL_CreationAdapter {
 public:
  // The entity kinds the reader takes; the others are reported left out.
  explicit DxfEntityReader(std::set<std::string> handled) : handled_(std::move(handled)) {}
  ImportReport report;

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
  // The block (group 2) of the entity being handed over: a dimension's
  // anonymous block.
  std::string BlockName() const;

 private:
  friend bool ReadDxf(const std::string&, DxfEntityReader&, std::string&, std::string&);
  std::set<std::string> handled_;
  DL_Dxf* dxf_ = nullptr;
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
