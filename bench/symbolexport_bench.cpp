// Inserting a symbol into a large drawing, and exporting the sheet as a
// picture, each beside its baseline in the same run.
//
//   kelvora_bench --benchmark_filter='SymbolInsert|ImageExport' --benchmark_repetitions=5
//
// SymbolInsert/N: the N-th insertion of a symbol of 10,000 objects into a
// drawing of 100,000 objects (the N - 1 before it are made untimed). Goal:
// insertion linear in the symbol's size, the 100th no slower than 1.2x the
// first. SymbolInsertAfterSelection: the first insertion, started like every
// later one with the 10,000 objects of a selection to take away.
// SymbolInsertGroup/N and SymbolInsertGroupAfterSelection: the same with
// the symbol's objects in one group, as the program's own symbol files hold
// them.
// ImageExport/F: the export of an A4 sheet at 300 dpi (2480 x 3508) with
// 20,000 objects as PNG (0), JPEG (1) or GIF (2); ImageExportBaseline/F
// renders the same picture and encodes it with libpng or libjpeg alone.
// Goal: the export within 1.5x of its baseline.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <QImage>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "bench/bench_drawing.h"
#include "bench/bench_support.h"
#include "files/imageexport.h"
#include "files/symbolfile.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "platform/system.h"
#include "state/attributes.h"
#include "state/sheets.h"
#include "state/view.h"

namespace {

constexpr int kSymbolObjects = 10000;
constexpr int kDrawingObjects = 100000;

// Short lines in a grid over width x height millimetres from (left, top).
void AddLines(int count, double left, double top, double width, double height) {
  const int perRow = 200;
  for (int i = 0; i < count; ++i) {
    const double x = left + (i % perRow) * width / perRow;
    const double y = top + (i / perRow % perRow) * height / perRow;
    gCurrentColour = (i % 5) * 0x302010;
    gCurrentPen = static_cast<uint8_t>(1 + i % 3);
    AddLine(gCurrentColour, x, y, x + 0.8, y + 0.5);
    bench::StampLast();
  }
}

std::vector<uint8_t> BuildBenchSymbol(bool grouped) {
  bench::StartDrawing();
  AddLines(kSymbolObjects, 0, 0, 100, 100);
  for (int32_t i = 1; i <= gObjectCount; ++i) SetSelected(i, 1);
  gSelectionPresent = 1;
  if (grouped) {
    // As the program saves a symbol: its objects as one group.
    gNewGroupName = "BENCH.KRS";
    GroupSelection();
    UpdateGroupExtents(gObjectCount);
  }
  return BuildSymbolBytes();
}

// The objects alone, or (grouped) as one group, as the program's own symbol
// files hold them.
const std::vector<uint8_t>& SymbolBytes(bool grouped = false) {
  static const std::vector<uint8_t> plain = BuildBenchSymbol(false);
  static const std::vector<uint8_t> group = BuildBenchSymbol(true);
  return grouped ? group : plain;
}

// Reads every per-object array once over its whole capacity, so that the
// timed insertion does not pay for the first touch of table memory that the
// table's growth while building the drawing has just moved.
void TouchObjectTable() {
  int64_t sum = 0;
  const auto touch = [&sum](auto& a) {
    const auto* bytes = reinterpret_cast<const volatile uint8_t*>(a.data());
    const std::size_t n = a.size() * sizeof(a[0]);
    for (std::size_t k = 0; k < n; k += 64) sum += bytes[k];
  };
  touch(gObjectKind);
  touch(gRecordIndex);
  touch(gCreatedStep);
  touch(gDeletedStep);
  touch(gSelected);
  touch(gSavedSelection);
  touch(gFixed);
  touch(gMarked);
  touch(gDrawnOnScreen);
  touch(gSnapCandidate);
  touch(gSnapPassMark);
  touch(gGroupScratch);
  benchmark::DoNotOptimize(sum);
}

// Times the insertion of the symbol into the drawing of kDrawingObjects
// lines after what `prepare` did to it.
template <typename Prepare>
void TimeInsertion(benchmark::State& state, Prepare prepare, bool grouped = false) {
  const std::vector<uint8_t>& bytes = SymbolBytes(grouped);
  const std::span<const uint8_t> symbol(bytes.data(), bytes.size());
  int32_t made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::StartDrawing();
    AddLines(kDrawingObjects, 0, 0, 400, 400);
    prepare(symbol);
    TouchObjectTable();
    state.ResumeTiming();
    made = LoadSymbolBytes(symbol, ".KRS");
    benchmark::DoNotOptimize(made);
  }
  state.counters["inserted"] = made;
  state.counters["objects"] = gObjectCount;
}

void BM_SymbolInsert(benchmark::State& state) {
  TimeInsertion(state, [&state](std::span<const uint8_t> symbol) {
    for (int64_t k = 1; k < state.range(0); ++k) LoadSymbolBytes(symbol, ".KRS");
  });
}
BENCHMARK(BM_SymbolInsert)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first insertion with the same work before it as every later one: the
// selection of the insertion before (here the drawing's last 10,000 lines)
// is taken away first.
void BM_SymbolInsertAfterSelection(benchmark::State& state) {
  TimeInsertion(state, [](std::span<const uint8_t>) {
    for (int32_t i = gObjectCount - kSymbolObjects + 1; i <= gObjectCount; ++i) SetSelected(i, 1);
    gSelectionPresent = 1;
    gCurrentObject = gObjectCount - kSymbolObjects + 1;
  });
}
BENCHMARK(BM_SymbolInsertAfterSelection)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with the symbol's objects in one group, as the program writes
// its symbol files: closing the group measures its extents.
void BM_SymbolInsertGroup(benchmark::State& state) {
  const std::span<const uint8_t> symbol(SymbolBytes(true).data(), SymbolBytes(true).size());
  TimeInsertion(
      state,
      [&state, symbol](std::span<const uint8_t>) {
        for (int64_t k = 1; k < state.range(0); ++k) LoadSymbolBytes(symbol, ".KRS");
      },
      true);
}
BENCHMARK(BM_SymbolInsertGroup)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SymbolInsertGroupAfterSelection(benchmark::State& state) {
  TimeInsertion(
      state,
      [](std::span<const uint8_t>) {
        for (int32_t i = gObjectCount - kSymbolObjects - 1; i <= gObjectCount; ++i) SetSelected(i, 1);
        gSelectionPresent = 1;
        gCurrentObject = gObjectCount - kSymbolObjects - 1;
      },
      true);
}
BENCHMARK(BM_SymbolInsertGroupAfterSelection)->Unit(benchmark::kMillisecond)->Iterations(3);

// An A4 portrait sheet with 20,000 lines on it, exported at 300 dpi.
TBitmapExportOpt SheetAt300Dpi() {
  static bool built = false;
  if (!built) {
    bench::StartDrawing();
    gSheetWidth = 210;
    gSheetHeight = 297;
    gSheetLeft = 1000;
    gSheetTop = 1000;
    AddLines(20000, 1005, 1005, 200, 287);
    built = true;
  }
  TBitmapExportOpt o;
  o.SaveSheet = true;
  SheetPixelSize(210, 297, 300, o.Width, o.Height);
  o.ColourChoice = 0;
  o.QualityChoice = 0;  // PNG level 1, JPEG quality 100
  return o;
}

const char* const kExtensions[] = {".png", ".jpg", ".gif"};

std::string ExportPath(int64_t format) {
  return platform::TempFolder() + "/kelvora_export_bench" + kExtensions[format];
}

void BM_ImageExport(benchmark::State& state) {
  const TBitmapExportOpt o = SheetAt300Dpi();
  const std::string path = ExportPath(state.range(0));
  ExportImageTo(path, o);  // the picture's memory touched once
  for (auto _ : state) benchmark::DoNotOptimize(ExportImageTo(path, o));
  std::remove(path.c_str());
}
BENCHMARK(BM_ImageExport)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void WritePngAlone(const QImage& picture, const std::string& path, int level) {
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_compression_level(png, level);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // 32-bit pixels are B, G, R, X in memory.
  png_set_bgr(png);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < picture.height(); ++y) png_write_row(png, picture.constScanLine(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

void WriteJpegAlone(const QImage& picture, const std::string& path, int quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct c{};
  jpeg_error_mgr e{};
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(picture.width());
  c.image_height = static_cast<JDIMENSION>(picture.height());
  c.input_components = 4;
  c.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

void BM_ImageExportBaseline(benchmark::State& state) {
  const TBitmapExportOpt o = SheetAt300Dpi();
  const std::string path = ExportPath(state.range(0));
  benchmark::DoNotOptimize(RenderExportImage(o).constBits());  // the picture's memory touched once
  for (auto _ : state) {
    const QImage picture = RenderExportImage(o);
    if (state.range(0) == 0)
      WritePngAlone(picture, path, PngLevel(o.QualityChoice));
    else
      WriteJpegAlone(picture, path, JpegQuality(o.QualityChoice));
  }
  state.counters["ink_permille"] = InkPerMille(RenderExportImage(o));
  std::remove(path.c_str());
}
BENCHMARK(BM_ImageExportBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
