// DXF files as other programs write them, made with dxflib for the exchange
// benchmarks: the header, the tables (layers "0" and "A", the block records
// INNER and OUTER) and the closing objects section.
#pragma once

#include <dxflib/dl_dxf.h>

#include <memory>
#include <string>

namespace bench {

// Everything before the blocks section.
inline void BeginDxf(DL_Dxf& dxf, DL_WriterA& dw) {
  dxf.writeHeader(dw);
  dw.sectionEnd();
  dw.sectionTables();
  dxf.writeVPort(dw);
  dw.tableLinetypes(1);
  dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
  dw.tableEnd();
  dw.tableLayers(2);
  dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, 100, "CONTINUOUS"));
  dxf.writeLayer(dw, DL_LayerData("A", 0), DL_Attributes("", 1, -1, 100, "CONTINUOUS"));
  dw.tableEnd();
  dw.tableStyle(1);
  dxf.writeStyle(dw, DL_StyleData("standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", ""));
  dw.tableEnd();
  dxf.writeView(dw);
  dxf.writeUcs(dw);
  dw.tableAppid(1);
  dxf.writeAppid(dw, "ACAD");
  dw.tableEnd();
  dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
  dxf.writeBlockRecord(dw);
  dxf.writeBlockRecord(dw, "INNER");
  dxf.writeBlockRecord(dw, "OUTER");
  dw.tableEnd();
  dw.sectionEnd();
}

// Ends the entities section and the file.
inline void EndDxf(DL_Dxf& dxf, DL_WriterA& dw) {
  dw.sectionEnd();
  dxf.writeObjects(dw);
  dxf.writeObjectsEnd(dw);
  dw.dxfEOF();
  dw.close();
}

// A file of count entities in model space on layer "A": entity(dxf, dw,
// attributes, i) writes the i-th.
template <typename Entity>
void WriteModelSpaceDxf(const std::string& path, int count, Entity entity) {
  DL_Dxf dxf;
  std::unique_ptr<DL_WriterA> dw(dxf.out(path.c_str(), DL_Codes::AC1015));
  BeginDxf(dxf, *dw);
  dw->sectionBlocks();
  dxf.writeBlock(*dw, DL_BlockData("*Model_Space", 0, 0, 0, 0));
  dxf.writeEndBlock(*dw, "*Model_Space");
  dw->sectionEnd();
  dw->sectionEntities();
  const DL_Attributes a("A", 256, -1, -1, "BYLAYER");
  for (int i = 0; i < count; ++i) entity(dxf, *dw, a, i);
  EndDxf(dxf, *dw);
}

}  // namespace bench
