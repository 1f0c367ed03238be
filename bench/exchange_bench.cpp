// DXF import and export, each beside dxflib on its own in the same run:
//   - a DXF of 1,000,000 lines, and one of 100,000 mixed entities with 1,000
//     inserts of a block of 100 entities (which inserts a block of its own);
//   - imported through the converter (DXF → QZV → drawing) and through the CAD
//     import, against dxflib's parse of the same file into a counting adapter;
//   - exported from a drawing of the same entities, against writing them with
//     dxflib directly.
// Goals: the converter import and the export within 2x of dxflib, the CAD
// import within 1.5x. Memory of an import, from its second iteration, so
// that what the program sets up once and keeps (the font system that texts
// are measured with, code-page tables) is not counted as the drawing's: the
// first drawing is freed whole before it. DrawingMB is what the drawing holds
// afterwards (resident size after minus before, freed memory given back
// first), PeakMB the highest resident size during the import above the size
// before, PeakRatio the two divided (goals: converter under 2, CAD import
// under 3). Run one import per process for clean memory figures.
//
//   kelvora_bench --benchmark_filter=Exchange
#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_dxf.h"
#include "exchange/cadimport.h"
#include "exchange/converter.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "state/attributes.h"
#include "state/layers.h"
#include "state/view.h"

namespace {

constexpr int kExchangeLines = 1000000;
constexpr int kMixed = 100000;
constexpr int kTexts = 100000;

std::string LinesFile() { return platform::TempFolder() + "/kelvora_bench_lines.dxf"; }
std::string MixedFile() { return platform::TempFolder() + "/kelvora_bench_mixed.dxf"; }
std::string TextsFile() { return platform::TempFolder() + "/kelvora_bench_texts.dxf"; }
std::string FewLinesFile() { return platform::TempFolder() + "/kelvora_bench_lines100k.dxf"; }
std::string OutFile() { return platform::TempFolder() + "/kelvora_bench_out.dxf"; }

long StatusKb(const std::string& key) {
  std::ifstream f("/proc/self/status");
  for (std::string s; std::getline(f, s);)
    if (s.rfind(key, 0) == 0) return std::stol(s.substr(key.size()));
  return 0;
}
long PeakKb() { return StatusKb("VmHWM:"); }

// Resident sizes around one import.
struct ImportMemory {
  long before = 0, peak = 0, after = 0;
  void Begin() {
    malloc_trim(0);
    before = StatusKb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts again here
  }
  void End() {
    peak = PeakKb();
    malloc_trim(0);
    after = StatusKb("VmRSS:");
  }
  void Report(benchmark::State& state) const {
    const double drawing = (after - before) / 1024.0, high = (peak - before) / 1024.0;
    state.counters["DrawingMB"] = drawing;
    state.counters["PeakMB"] = high;
    state.counters["PeakRatio"] = drawing > 0 ? high / drawing : 0.0;
  }
};

// The entities of the mixed file's model space and blocks.
void WriteMixedEntity(DL_Dxf& dxf, DL_WriterA& dw, int i, const DL_Attributes& a) {
  const double x = (i % 300) * 3.0, y = (i / 300) * 3.0;
  switch (i % 5) {
    case 0:
    case 1:
      dxf.writeLine(dw, DL_LineData(x, y, 0, x + 2, y + 1, 0), a);
      break;
    case 2:
      dxf.writeArc(dw, DL_ArcData(x, y, 0, 1.0, 10, 200), a);
      break;
    case 3:
      dxf.writeCircle(dw, DL_CircleData(x, y, 0, 1.2), a);
      break;
    default:
      dxf.writePolyline(dw, DL_PolylineData(4, 0, 0, 1), a);
      dxf.writeVertex(dw, DL_VertexData(x, y, 0, 0));
      dxf.writeVertex(dw, DL_VertexData(x + 2, y, 0, 0.5));
      dxf.writeVertex(dw, DL_VertexData(x + 2, y + 2, 0, 0));
      dxf.writeVertex(dw, DL_VertexData(x, y + 2, 0, 0));
      dxf.writePolylineEnd(dw);
      break;
  }
}

// A file of count entities in model space, each written by entity at its place in a grid.
template <typename Entity>
void WriteModelSpaceFile(const std::string& path, int count, Entity entity) {
  bench::WriteModelSpaceDxf(path, count, [&](DL_Dxf& dxf, DL_WriterA& dw, const DL_Attributes& a, int i) {
    entity(dxf, dw, a, (i % 1000) * 0.4, (i / 1000) * 0.2);
  });
}

void WriteLine(DL_Dxf& dxf, DL_WriterA& dw, const DL_Attributes& a, double x, double y) {
  dxf.writeLine(dw, DL_LineData(x, y, 0, x + 0.3, y + 0.1, 0), a);
}

void WriteText(DL_Dxf& dxf, DL_WriterA& dw, const DL_Attributes& a, double x, double y) {
  dxf.writeText(dw, DL_TextData(x, y, 0, x, y, 0, 0.15, 1, 0, 0, 0, "Raum 12", "standard", 0), a);
}

void WriteFiles() {
  static bool written = false;
  if (written) return;
  written = true;
  WriteModelSpaceFile(LinesFile(), kExchangeLines, WriteLine);
  // One-line texts as room labels and title blocks have them, and as many lines.
  WriteModelSpaceFile(TextsFile(), kTexts, WriteText);
  WriteModelSpaceFile(FewLinesFile(), kTexts, WriteLine);
  {
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(MixedFile().c_str(), DL_Codes::AC1015));
    bench::BeginDxf(dxf, *dw);
    const DL_Attributes a("A", 256, -1, -1, "BYLAYER");
    dw->sectionBlocks();
    dxf.writeBlock(*dw, DL_BlockData("*Model_Space", 0, 0, 0, 0));
    dxf.writeEndBlock(*dw, "*Model_Space");
    // OUTER: 99 entities and an insert of INNER (one line): 100 entities.
    dxf.writeBlock(*dw, DL_BlockData("INNER", 0, 0, 0, 0));
    dxf.writeLine(*dw, DL_LineData(0, 0, 0, 1, 1, 0), a);
    dxf.writeEndBlock(*dw, "INNER");
    dxf.writeBlock(*dw, DL_BlockData("OUTER", 0, 0, 0, 0));
    for (int k = 0; k < 99; ++k) WriteMixedEntity(dxf, *dw, k, a);
    dxf.writeInsert(*dw, DL_InsertData("INNER", 5, 5, 0, 1, 1, 1, 0, 1, 1, 0, 0), a);
    dxf.writeEndBlock(*dw, "OUTER");
    dw->sectionEnd();
    dw->sectionEntities();
    // 1,000 inserts of 100 entities and 99,000 entities of their own.
    for (int i = 0; i < kMixed - 1000; ++i) WriteMixedEntity(dxf, *dw, i, a);
    for (int i = 0; i < 1000; ++i)
      dxf.writeInsert(*dw, DL_InsertData("OUTER", (i % 40) * 1000.0, (i / 40) * 1000.0, 0, 1, 1, 1, i % 4 * 90.0, 1, 1,
                                         0, 0),
                      a);
    bench::EndDxf(dxf, *dw);
  }
}

void Quiet() {
  platform::SetMessageResponder([](const platform::MessageRecord&) { return platform::MsgResult::Ok; });
}

void FreshDrawing() {
  InitObjectStore();
  ResetUndoState();
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  for (int l = 1; l <= 64; ++l) {
    gLayerNames[l].clear();
    for (int s = 1; s <= 64; ++s) gSubLayerNames[l][s].clear();
  }
  gLayerNames[1] = "Ebene 1";
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
}

class Counter : public DL_CreationAdapter {
 public:
  long n = 0;
  void addLine(const DL_LineData&) override { ++n; }
  void addArc(const DL_ArcData&) override { ++n; }
  void addCircle(const DL_CircleData&) override { ++n; }
  void addVertex(const DL_VertexData&) override { ++n; }
  void addInsert(const DL_InsertData&) override { ++n; }
};

void Parse(benchmark::State& state, const std::string& file) {
  WriteFiles();
  for (auto _ : state) {
    Counter c;
    DL_Dxf dxf;
    dxf.in(file, &c);
    benchmark::DoNotOptimize(c.n);
  }
  state.counters["PeakMB"] = PeakKb() / 1024.0;
}

template <typename Import>
void MeasuredImport(benchmark::State& state, Import import) {
  WriteFiles();
  Quiet();
  ImportMemory memory;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshDrawing();
    const bool measured = ++round == 2;
    if (measured) memory.Begin();
    state.ResumeTiming();
    import();
    benchmark::DoNotOptimize(gObjectCount);
    state.PauseTiming();
    if (measured) memory.End();
    state.ResumeTiming();
  }
  state.counters["Objects"] = gObjectCount;
  memory.Report(state);
}

void ConverterImport(benchmark::State& state, const std::string& file) {
  MeasuredImport(state, [&] { ImportDxf(file, true); });
}

void CadImport(benchmark::State& state, const std::string& file) {
  MeasuredImport(state, [&] {
    ImportCadFile(file);
    gImportRunning = 0;
  });
}

void BM_ExchangeDxflibParseLines(benchmark::State& s) { Parse(s, LinesFile()); }
void BM_ExchangeConverterImportLines(benchmark::State& s) { ConverterImport(s, LinesFile()); }
void BM_ExchangeCadImportLines(benchmark::State& s) { CadImport(s, LinesFile()); }
void BM_ExchangeDxflibParseMixed(benchmark::State& s) { Parse(s, MixedFile()); }
void BM_ExchangeConverterImportMixed(benchmark::State& s) { ConverterImport(s, MixedFile()); }
void BM_ExchangeCadImportMixed(benchmark::State& s) { CadImport(s, MixedFile()); }
// 100,000 one-line texts beside as many lines: goal a DrawingMB under twice
// that of the lines.
void BM_ExchangeCadImportTexts(benchmark::State& s) { CadImport(s, TextsFile()); }
void BM_ExchangeCadImportLinesAsManyAsTexts(benchmark::State& s) { CadImport(s, FewLinesFile()); }

// The export of the imported lines against dxflib writing them itself.
void BM_ExchangeExportLines(benchmark::State& state) {
  WriteFiles();
  Quiet();
  FreshDrawing();
  ImportCadFile(LinesFile());
  gImportRunning = 0;
  for (auto _ : state) ExportDxf(OutFile());
  state.counters["Objects"] = gObjectCount;
  state.counters["PeakMB"] = PeakKb() / 1024.0;
}

void BM_ExchangeDxflibWriteLines(benchmark::State& state) {
  for (auto _ : state) {
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(OutFile().c_str(), DL_Codes::AC1015));
    bench::BeginDxf(dxf, *dw);
    dw->sectionBlocks();
    dw->sectionEnd();
    dw->sectionEntities();
    const DL_Attributes a("A", 256, -1, -1, "BYLAYER");
    for (int i = 0; i < kExchangeLines; ++i) {
      const double x = (i % 1000) * 0.4, y = (i / 1000) * 0.2;
      dxf.writeLine(*dw, DL_LineData(x, y, 0, x + 0.3, y + 0.1, 0), a);
    }
    bench::EndDxf(dxf, *dw);
  }
}

}  // namespace

BENCHMARK(BM_ExchangeDxflibParseLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeConverterImportLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeCadImportLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeDxflibParseMixed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeConverterImportMixed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeCadImportMixed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeCadImportTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeCadImportLinesAsManyAsTexts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeExportLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeDxflibWriteLines)->Unit(benchmark::kMillisecond)->Iterations(3);
