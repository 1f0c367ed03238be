// Texts of many heights against as many texts of one height: a plan's texts
// come in many heights, and measuring or drawing a text should cost about
// the same whatever its height and angle.
//   - TextHeights_FullView: full redraws of a drawing of 10,000 objects onto
//     a 1920 x 1080 bitmap (4,000 one-line texts, a fifth of them turned,
//     1,000 two-line flow texts, left, centred and right aligned, a fifth
//     turned, and 5,000 lines): text heights 30-120 units and flow-text
//     heights 40-120 (argument 1) against 75 and 80 (argument 0), on one
//     thread and on eight. At this zoom the texts are 4-16 pixels tall, the
//     lowest too small to read.
//   - TextHeights_ZoomedView: one thread, an eighth of the width in view.
//   - TextHeights_FirstView: one thread, the full view with every text's
//     box measured first, as after opening the drawing.
//   - TextHeights_Boxes: the boxes of that drawing's one-line texts measured
//     anew, as opening a drawing measures them for its spatial index.
//   - TextHeights_CadImport: the CAD import of 20,000 DXF texts of heights
//     0.5-2.5 (argument 1) against 1.0 (argument 0); each text is measured
//     for its box.
//   - TextHeights_Print: printed into a PDF file at 300 dpi, the printer
//     drawing (second argument 1) or in bands of the program (2): a sheet
//     over the whole drawing fitted onto an A0 page (third argument 1; the
//     texts are 1.8-7 mm tall on the paper, 21-84 pixels), or an A0 sheet
//     of the drawing at its real size (0; a poster's texts, 350-1420
//     pixels).
//   - TextHeights_Metafile: the sheet exported as a metafile (32,000 units
//     across, the texts 48-190 units tall).
//   - TextHeights_Picture: the sheet exported as a picture 4,000 pixels wide.
//   - TextHeights_DxfExport: the drawing exported as DXF.
//   - TextHeights_Clipboard: every object copied to the clipboard in the
//     program's own format (argument 2: 0; a symbol file with its preview),
//     as SVG (1) or as a picture (2) at 10 units per pixel.
//   - TextHeights_Select: a window (argument 2: 0), crossing window (1) or
//     fence (2) over the middle quarter of the drawing; the boxes known.
//   - TextHeights_Edit: every object moved (argument 2: 0), turned (1) or
//     scaled (2) with its undo copy, and the step undone.
//   - TextHeights_AddDrawing: the saved drawing added to an empty one
//     ("Zuladen").
//   - TextHeights_Macro: a macro writing 2,000 texts and measuring 2,000
//     more; heights 2-8 (argument 1) against 5 (0).
// The drawings replace the object store: run these on their own
// (--benchmark_filter=TextHeights).
#include <QImage>
#include <benchmark/benchmark.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_drawing.h"
#include "bench/bench_dxf.h"
#include "bench/bench_support.h"
#include "exchange/cadimport.h"
#include "exchange/converter.h"
#include "files/drawingfile.h"
#include "files/imageexport.h"
#include "kernel/editing.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/undostate.h"
#include "kernel/texts_store.h"
#include "kernel/textmeasure.h"
#include "macro/interpreter.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "render/printing.h"
#include "render/renderer.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/files.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"

namespace {

constexpr int kTexts = 4000, kFlowTexts = 1000, kLines = 5000;
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kUpp = 20000.0 / kWidth;  // the drawing is 20,000 units wide
constexpr int kDxfTexts = 20000;

void StampText() {
  SetCreatedStep(gObjectCount, 1);
  SetDeletedStep(gObjectCount, 0);
}

// The drawing with texts of many heights or of one; the same places, words
// and angles either way.
void BuildTextDrawing(bool manyHeights) {
  bench::StartDrawing();
  std::mt19937 rng(4242);
  std::uniform_real_distribution<double> px(0, kWidth * kUpp), py(0, kHeight * kUpp), unit(0, 1);
  const char* const words[] = {"Wand", "Fenster 1,26", "Tür", "Raum 12", "Bad", "Flur 4,80 m²", "Küche", "OK FFB"};
  for (int i = 0; i < kTexts; ++i) {
    const double x = px(rng), y = py(rng), h = 30 + 90 * unit(rng), turn = 360 * unit(rng);
    AddText(words[i % 8], i % 3 ? "Arial" : "Times New Roman", x, y, static_cast<float>(manyHeights ? h : 75.0), 0,
            i % 5 == 0 ? static_cast<float>(turn) : 0.0f, static_cast<uint8_t>(i % 7 == 0), 0, 0, 0, 0, 0, 0x000080);
    StampText();
  }
  for (int k = 0; k < kFlowTexts; ++k) {
    const double x = px(rng), y = py(rng), h = 40 + 80 * unit(rng), turn = 360 * unit(rng);
    gFlowTextLines[1] = words[k % 8];
    gFlowTextStyles[1] = std::string(8, k % 4 == 0 ? '1' : '0');
    gFlowTextLines[2] = "24,5 m²";
    gFlowTextStyles[2] = "0000000";
    AddFlowText(k % 2 ? "Arial" : "Times New Roman", 2, x, y, 1500.0f, static_cast<float>(manyHeights ? h : 80.0),
                k % 5 == 0 ? static_cast<float>(turn) : 0.0f, static_cast<uint8_t>(k % 3), 0x004000, 0x00C0FF, 0, 0, 0,
                100);
    StampText();
  }
  for (int i = 0; i < kLines; ++i) {
    const double x = px(rng), y = py(rng), a = 2 * M_PI * unit(rng), l = 50 + 500 * unit(rng);
    AddLine(0, x, y, x + l * std::cos(a), y + l * std::sin(a));
    StampText();
  }
}

void BM_TextHeights_FullView(benchmark::State& state) {
  BuildTextDrawing(state.range(0) != 0);
  const int32_t savedThreads = gRenderThreads;
  gRenderThreads = static_cast<int32_t>(state.range(1));
  QImage bitmap(kWidth, kHeight, QImage::Format_RGB32);
  auto draw = [&] { DrawView(bitmap, 0, 0, kUpp); };
  draw();  // before timing: the spatial index built, memory touched
  TimeFullRedraws(state, bitmap, draw);
  state.SetItemsProcessed(state.iterations() * (kTexts + kFlowTexts));
  state.counters["ink_permille"] = InkPerMille(bitmap);
  gRenderThreads = savedThreads;
}

// A redraw of an eighth of the drawing's width: the texts are 30-170
// pixels tall, in many more sizes than the full view has.
void BM_TextHeights_ZoomedView(benchmark::State& state) {
  BuildTextDrawing(state.range(0) != 0);
  const int32_t savedThreads = gRenderThreads;
  gRenderThreads = 1;
  QImage bitmap(kWidth, kHeight, QImage::Format_RGB32);
  const double upp = kUpp / 8;
  const auto originX = static_cast<int32_t>(kWidth * kUpp * 3 / 8), originY = static_cast<int32_t>(kHeight * kUpp * 3 / 8);
  auto draw = [&] { DrawView(bitmap, originX, originY, upp); };
  draw();
  TimeFullRedraws(state, bitmap, draw);
  state.counters["ink_permille"] = InkPerMille(bitmap);
  gRenderThreads = savedThreads;
}

// The first full view after opening: every text's box measured for the
// spatial index, then drawn.
void BM_TextHeights_FirstView(benchmark::State& state) {
  BuildTextDrawing(state.range(0) != 0);
  const int32_t savedThreads = gRenderThreads;
  gRenderThreads = 1;
  QImage bitmap(kWidth, kHeight, QImage::Format_RGB32);
  auto draw = [&] {
    ResetTextMeasurer();  // the index measures every box again
    DrawView(bitmap, 0, 0, kUpp);
  };
  draw();
  TimeFullRedraws(state, bitmap, draw);
  gRenderThreads = savedThreads;
}

void BM_TextHeights_Boxes(benchmark::State& state) {
  BuildTextDrawing(state.range(0) != 0);
  double sum = 0;
  for (auto _ : state) {
    ResetTextMeasurer();  // every box measured anew, as after opening a drawing
    for (int32_t i = 1; i <= kTexts; ++i) {
      double x[4], y[4];
      ComputeTextBox(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
      sum += x[2];
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kTexts);
}

std::string DxfTextsFile(bool manyHeights) {
  return platform::TempFolder() + (manyHeights ? "/kelvora_bench_textheights.dxf" : "/kelvora_bench_textheight.dxf");
}

void WriteDxfTexts(bool manyHeights) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> unit(0, 1);
  const char* const words[] = {"Raum 12", "Wand", "Fenster 1,26", "Flur 4,80"};
  bench::WriteModelSpaceDxf(DxfTextsFile(manyHeights), kDxfTexts,
                            [&](DL_Dxf& dxf, DL_WriterA& dw, const DL_Attributes& a, int i) {
                              const double x = (i % 200) * 5.0, y = (i / 200) * 3.0, h = 0.5 + 2.0 * unit(rng);
                              dxf.writeText(dw,
                                            DL_TextData(x, y, 0, x, y, 0, manyHeights ? h : 1.0, 1, 0, 0, 0,
                                                        words[i % 4], "standard", i % 5 == 0 ? 30.0 : 0.0),
                                            a);
                            });
}

void BM_TextHeights_CadImport(benchmark::State& state) {
  const bool manyHeights = state.range(0) != 0;
  WriteDxfTexts(manyHeights);
  platform::SetMessageResponder([](const platform::MessageRecord&) { return platform::MsgResult::Ok; });
  for (auto _ : state) {
    state.PauseTiming();
    bench::StartDrawing();
    state.ResumeTiming();
    ImportCadFile(DxfTextsFile(manyHeights));
    gImportRunning = 0;
    benchmark::DoNotOptimize(gObjectCount);
  }
  state.counters["Objects"] = gObjectCount;
}

// The text drawing with a sheet over all of it, or with an A0 sheet at its
// top left.
void BuildTextSheet(bool manyHeights, bool whole = true) {
  BuildTextDrawing(manyHeights);
  gSheetLeft = gSheetTop = 0;
  gSheetWidth = whole ? static_cast<int32_t>(kWidth * kUpp) : 1189;
  gSheetHeight = whole ? static_cast<int32_t>(kHeight * kUpp) : 841;
}

void BM_TextHeights_Print(benchmark::State& state) {
  const bool fit = state.range(2) != 0;
  BuildTextSheet(state.range(0) != 0, fit);
  auto printer = std::make_unique<platform::Printer>();
  printer->SetPdfFile(platform::TempFolder() + "/kelvora_bench_textheights.pdf");
  printer->SetPaperSize(841, 1189);
  printer->SetMargins(0);
  printer->SetResolution(300);
  platform::SetProgramPrinter(std::move(printer));
  platform::ScriptedResponder answers;  // every question answered Yes
  gPrintFitToPage = fit ? 1 : 0;
  gPrintMethod = static_cast<int32_t>(state.range(1));
  gPrintBandSize = 2;
  for (auto _ : state) PrintDrawing(1, 1);
  gPrintFitToPage = 0;
  platform::SetProgramPrinter(nullptr);
}

void BM_TextHeights_Metafile(benchmark::State& state) {
  BuildTextSheet(state.range(0) != 0);
  for (auto _ : state) ExportDrawingAsWmf(platform::TempFolder() + "/kelvora_bench_textheights.wmf");
}

void BM_TextHeights_Picture(benchmark::State& state) {
  BuildTextSheet(state.range(0) != 0);
  QImage picture(4000, 2250, QImage::Format_RGB32);
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0;
  const double upp = kWidth * kUpp / picture.width();
  auto draw = [&] { DrawView(picture, 0, 0, upp); };
  draw();
  TimeFullRedraws(state, picture, draw);
}

void BM_TextHeights_DxfExport(benchmark::State& state) {
  BuildTextSheet(state.range(0) != 0);
  platform::ScriptedResponder answers;
  const std::string path = platform::TempFolder() + "/kelvora_bench_textheights_out.dxf";
  ExportDxf(path);  // before timing: the boxes measured, memory touched
  for (auto _ : state) ExportDxf(path);
  std::remove(path.c_str());
}

// Every object of the text drawing selected, its extents known.
void SelectEverything() {
  gSelectionPresent = 0;
  SelectAllObjects();
  ComputeSelectionExtents();
}

void BM_TextHeights_Clipboard(benchmark::State& state) {
  BuildTextSheet(state.range(0) != 0);
  platform::ScriptedResponder answers;
  gZoom = 10.0;  // a picture of 2,000 x 1,125 pixels
  SelectEverything();
  const auto format = static_cast<int>(state.range(1));
  CopySelectionToClipboard(format);
  for (auto _ : state) benchmark::DoNotOptimize(CopySelectionToClipboard(format));
  DeselectAll();
  gZoom = 1.0;
}

void ClearSelectionFlags() {
  std::fill(gSelected.data() + 1, gSelected.data() + 1 + gObjectCount, uint8_t{0});
  std::fill(gMarked.data() + 1, gMarked.data() + 1 + gObjectCount, uint8_t{0});
  gSelectionPresent = 0;
}

void BM_TextHeights_Select(benchmark::State& state) {
  BuildTextDrawing(state.range(0) != 0);
  const double l = kWidth * kUpp / 4, t = kHeight * kUpp / 4, r = 3 * l, b = 3 * t;
  const auto kind = state.range(1);
  auto select = [&] {
    if (kind == 0) {
      WindowSelect(l, t, r, b);
    } else if (kind == 1) {
      CrossingSelect(r, t, l, b);
    } else {
      // An eight-cornered fence within the window.
      const double cx = (l + r) / 2, cy = (t + b) / 2;
      gPointCount = 9;
      for (int k = 1; k <= 9; ++k) {
        gPointX[k] = cx + (r - l) / 2 * std::cos(2 * M_PI * (k - 1) / 8);
        gPointY[k] = cy + (b - t) / 2 * std::sin(2 * M_PI * (k - 1) / 8);
      }
      FenceSelect(gPointX[1], gPointY[1], gPointX[2], gPointY[2]);
    }
  };
  select();  // before timing: the spatial index built and the boxes measured
  int64_t selected = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearSelectionFlags();
    state.ResumeTiming();
    select();
  }
  for (int32_t i = 1; i <= gObjectCount; ++i) selected += gSelected[i] == 1;
  state.counters["selected"] = static_cast<double>(selected);
  ClearSelectionFlags();
}

void BM_TextHeights_Edit(benchmark::State& state) {
  BuildTextDrawing(state.range(0) != 0);
  const double cx = kWidth * kUpp / 2, cy = kHeight * kUpp / 2;
  const auto kind = state.range(1);
  auto edit = [&] {
    SelectEverything();
    gUndoCopyMode = -1;
    CopySelectionForUndo();
    if (kind == 0)
      MoveSelection(70, 30);
    else if (kind == 1)
      RotateSelection(false, cx, cy, 30);
    else
      ScaleSelection(1.5, 1.5);
    ComputeSelectionExtents();
    UndoStep();
    DeselectAll();
  };
  edit();  // before timing: the table grown to hold the undo copies
  for (auto _ : state) edit();
  state.counters["table"] = gObjectTotal;
}

void BM_TextHeights_AddDrawing(benchmark::State& state) {
  BuildTextSheet(state.range(0) != 0);
  const std::string path = platform::TempFolder() + "/kelvora_bench_textheights.krz";
  platform::ScriptedResponder answers;  // every question answered Yes
  gSaveDialogFileName = path;
  SaveDrawingFile();
  auto add = [&] {
    gAddingDrawing = 1;
    LoadDrawingFile(nullptr, path);
    gAddingDrawing = 0;
  };
  bench::StartDrawing();
  add();  // before timing: the file read once, memory touched
  for (auto _ : state) {
    state.PauseTiming();
    bench::StartDrawing();
    state.ResumeTiming();
    add();
  }
  state.counters["objects"] = gObjectCount;
  state.counters["failed"] = gLoadFailed;
  std::remove(path.c_str());
}

void BM_TextHeights_Macro(benchmark::State& state) {
  const bool manyHeights = state.range(0) != 0;
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::string> source;
  const char* const words[] = {"Wand", "(Fenster 1,26)", "Tür", "(Raum 12)"};
  for (int i = 0; i < 2000; ++i) {
    const double h = manyHeights ? 2 + 6 * unit(rng) : 5.0;
    const std::string height = std::to_string(h);
    source.push_back(height + " SCALEFONT " + std::to_string(i % 40 * 10) + " " + std::to_string(i / 40 * 10) +
                     " MOVETO " + words[i % 4] + " SHOW " + words[(i + 1) % 4] + " TEXTWIDTH POP");
  }
  platform::ScriptedResponder answers;
  auto run = [&] {
    bench::StartDrawing();
    RunMacroSource(source);
  };
  run();
  for (auto _ : state) run();
  state.counters["objects"] = gObjectCount;
}

}  // namespace

// Many heights (1) and one height (0), each in the three ways (0, 1, 2) a
// case compares.
static void ManyAndOneHeightInThreeWays(benchmark::internal::Benchmark* b) {
  for (int way = 0; way < 3; ++way) b->Args({1, way})->Args({0, way});
}
BENCHMARK(BM_TextHeights_FullView)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 8})
    ->Args({0, 8})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHeights_ZoomedView)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHeights_FirstView)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHeights_Boxes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHeights_CadImport)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextHeights_Print)
    ->Args({1, 1, 1})
    ->Args({0, 1, 1})
    ->Args({1, 2, 1})
    ->Args({0, 2, 1})
    ->Args({1, 1, 0})
    ->Args({0, 1, 0})
    ->Args({1, 2, 0})
    ->Args({0, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_TextHeights_Metafile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextHeights_Picture)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHeights_DxfExport)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TextHeights_Clipboard)->Apply(ManyAndOneHeightInThreeWays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHeights_Select)->Apply(ManyAndOneHeightInThreeWays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHeights_Edit)->Apply(ManyAndOneHeightInThreeWays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextHeights_AddDrawing)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_TextHeights_Macro)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
