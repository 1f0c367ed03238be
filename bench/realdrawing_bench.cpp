// The real drawing (bench::BuildRealDrawing: texts of many heights, some
// turned, 2,000 flow texts, 5 % dimensions with leader dimensions and level
// marks among them, hatched areas, arcs and lines)
// at 100,000 and 1,000,000 objects (the argument), as a user meets it:
//   - saving it (with its preview, and as the emergency save writes it
//     without one) beside a safe write of the same bytes (a temporary file,
//     flushed, renamed, the folder flushed): goal within 3x;
//   - opening it beside a warm read of the same bytes into a buffer read
//     into before: goal within 4x;
//   - the first open of a session, in a process started fresh for it, beside
//     a second open of the same file in that process: goal within 2x; and
//     beside it the time to touch as much fresh memory as the first open
//     took, which no reader can go below;
//   - importing it as DXF (the program's own export of the drawing, all
//     four layers of it, though only the first is shown);
//   - the full view of the whole drawing on 1920 x 1080 pixels and the view
//     of 1 % of it on 1000 x 1000 pixels;
//   - picking and snapping with the whole drawing in view: goal under 1 ms;
//   - the window selection of 1 % of the objects through the spatial index
//     beside the same selection by the walk over every object (second
//     argument 0): goal within 5 % of the walk;
//   - the extents of the whole drawing selected (what Ctrl+A computes
//     before it draws);
//   - the main window's whole view: Ctrl+Home ("Alles zeigen"), Ctrl+A
//     ("Alles" selected, with its selection drawn) and Ctrl+E ("Auswahl
//     aufheben") as key presses on the window: goal within 1 s.
// The drawing lies on a sheet that holds it whole, so that the preview
// shows every object. Slow cases run one iteration: take min and median
// with --benchmark_repetitions.
//
//   kelvora_bench --benchmark_filter=RealDrawing --benchmark_repetitions=3
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_drawing.h"
#include "bench/bench_support.h"
#include "commands/opendrawing.h"
#include "exchange/cadimport.h"
#include "exchange/converter.h"
#include "files/IO_Funktionen.h"
#include "files/drawingfile.h"
#include "files/newdrawing.h"
#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/spatialindex.h"
#include "kernel/undo.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/dialogs.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/safefile.h"
#include "platform/system.h"
#include "render/renderer.h"
#include "state/display.h"
#include "state/drawingmodes.h"
#include "state/sheets.h"
#include "state/snap.h"
#include "state/tools.h"
#include "state/view.h"
#include "tools/snap.h"

// Named, not anonymous: the unity build puts this file into one unit with
// others, whose file-local names it must not meet.
namespace realdrawing {

std::string DrawingPath() { return platform::TempFolder() + "/kelvora_realdrawing_bench.krz"; }
std::string DxfPath() { return platform::TempFolder() + "/kelvora_realdrawing_bench.dxf"; }

int32_t gBuiltObjects = 0;

// The real drawing of n objects on a sheet that holds it whole.
void EnsureDrawing(int32_t n) {
  if (gBuiltObjects == n && gObjectCount == n) return;
  bench::BuildRealDrawing(n);
  const auto side = static_cast<int32_t>(std::ceil(bench::RealSide(n)));
  gSheetLeft = gSheetTop = 0;
  gSheetWidth = gSheetHeight = side;
  ResetSheets();  // the sheet table holds that sheet, as in a drawing the program made
  gBuiltObjects = n;
}

int32_t Objects(const benchmark::State& state) { return static_cast<int32_t>(state.range(0)); }

size_t FileSize(const std::string& path) {
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  return f ? static_cast<size_t>(f.tellg()) : 0;
}

void SaveTo(const std::string& path) {
  gSaveDialogFileName = path;
  SaveDrawingFile();
}

void Rates(benchmark::State& state, size_t bytes) {
  state.counters["FileMB"] = static_cast<double>(bytes) / 1e6;
  state.counters["objects"] = static_cast<double>(Objects(state));
}

void Save(benchmark::State& state, uint8_t emergency) {
  EnsureDrawing(Objects(state));
  gEmergencySave = emergency;
  SaveTo(DrawingPath());  // fonts, patterns and the spatial index made before timing
  const int64_t builds = SpatialIndexBuilds();
  for (auto _ : state) SaveTo(DrawingPath());
  gEmergencySave = 0;
  Rates(state, FileSize(DrawingPath()));
  // Nothing changed between the saves: the index stays as it was built.
  state.counters["index_builds"] = static_cast<double>(SpatialIndexBuilds() - builds);
}

void BM_RealDrawingSave(benchmark::State& state) { Save(state, 0); }
void BM_RealDrawingSaveWithoutPreview(benchmark::State& state) { Save(state, 1); }

// The save's preview picture alone: what the save with it costs beyond the one without.
void BM_RealDrawingPreview(benchmark::State& state) {
  EnsureDrawing(Objects(state));
  SaveTo(DrawingPath());  // fonts, patterns and the spatial index made before timing
  for (auto _ : state) benchmark::DoNotOptimize(DrawingPreviewBitmap());
  Rates(state, FileSize(DrawingPath()));
}

// Baseline: the bytes of the saved file written safely as a save writes
// them, through the program's safe writer: into a temporary file beside the
// target, flushed to the disk, renamed over the target, and the rename made
// durable by flushing the folder.
void BM_RealDrawingBaselineSafeWrite(benchmark::State& state) {
  EnsureDrawing(Objects(state));
  SaveTo(DrawingPath());
  const std::string bytes(FileSize(DrawingPath()), 'x');
  const std::string target = DrawingPath() + ".baseline";
  platform::WriteFileSafely(target, std::string_view(bytes));  // the target exists, as the save's does
  for (auto _ : state) benchmark::DoNotOptimize(platform::WriteFileSafely(target, std::string_view(bytes)));
  std::remove(target.c_str());
  Rates(state, bytes.size());
}

void BM_RealDrawingOpen(benchmark::State& state) {
  // A message the open shows is answered, so that the benchmark never
  // waits for a click when it runs alone.
  platform::SetMessageResponder([](const platform::MessageRecord&) { return platform::MsgResult::Ok; });
  EnsureDrawing(Objects(state));
  SaveTo(DrawingPath());
  for (auto _ : state) {
    state.PauseTiming();
    ClearDrawing();
    ClearUndoHistory();
    state.ResumeTiming();
    gAddingDrawing = 0;
    LoadDrawingFile(nullptr, DrawingPath());
  }
  Rates(state, FileSize(DrawingPath()));
  state.counters["LoadFailed"] = gLoadFailed;
  state.counters["ObjectsRead"] = gObjectCount;
  state.counters["ObjectsDrawn"] = Objects(state);
  gBuiltObjects = 0;  // the store now holds the opened drawing
}

// The same bytes written as the safe write does but for the folder's flush:
// what the durable rename adds to both.
void BM_RealDrawingBaselineWriteWithoutFolderSync(benchmark::State& state) {
  EnsureDrawing(Objects(state));
  SaveTo(DrawingPath());
  const std::vector<char> bytes(FileSize(DrawingPath()), 'x');
  const std::string target = DrawingPath() + ".baseline", temporary = target + ".tmp";
  for (auto _ : state) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
      const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    if (fd >= 0) {
      ::fdatasync(fd);
      ::close(fd);
    }
    std::rename(temporary.c_str(), target.c_str());
  }
  std::remove(target.c_str());
  Rates(state, bytes.size());
}

// The first open of a session: the user starts the program and opens the
// drawing, so nothing of the table, the pools or the heap has been grown or
// touched before. The benchmark starts this program afresh for it (with
// --fresh-open FILE, on the cores it runs on), which opens the file as the
// "Öffnen" command does, then opens it a second time, and prints both times.
// The time reported is the first open's; second_ms and the ratio beside it
// come from the same process. fresh_memory_ms is the time that process then
// takes to write as many bytes of memory it never used before as the first
// open's growth (fresh_memory_MB), in huge pages as the pools hold them: the
// system clears fresh pages on their first write (on a virtual machine its
// host may also have to supply them), which the first open pays and the
// second, reusing the same memory, does not.
void BM_RealDrawingFirstOpen(benchmark::State& state) {
  EnsureDrawing(Objects(state));
  SaveTo(DrawingPath());
  char self[4096] = {};
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    state.SkipWithError("the program's own path is not known");
    return;
  }
  const std::string command = "'" + std::string(self) + "' --fresh-open '" + DrawingPath() + "'";
  double first = 0, second = 0, objects = 0, freshMs = 0, freshMb = 0;
  for (auto _ : state) {
    FILE* child = ::popen(command.c_str(), "r");
    if (!child || std::fscanf(child, "%lf %lf %lf %lf %lf", &first, &second, &objects, &freshMs, &freshMb) != 5) {
      if (child) ::pclose(child);
      state.SkipWithError("the fresh process did not report its opens");
      return;
    }
    ::pclose(child);
    state.SetIterationTime(first / 1000.0);
  }
  state.counters["second_ms"] = second;
  state.counters["first_per_second"] = second > 0 ? first / second : 0;
  state.counters["ObjectsRead"] = objects;
  state.counters["fresh_memory_ms"] = freshMs;
  state.counters["fresh_memory_MB"] = freshMb;
  Rates(state, FileSize(DrawingPath()));
}

// The peak of the memory the process holds, in bytes.
size_t PeakMemory() {
  struct rusage usage = {};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

// Milliseconds to write `bytes` of memory the process never used, in huge
// pages where the system gives them.
double TouchFreshMemory(size_t bytes) {
  constexpr size_t kHuge = size_t{2} << 20;
  const size_t size = (bytes + kHuge - 1) / kHuge * kHuge;
  if (size == 0) return 0;
  void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return 0;
  ::madvise(p, size, MADV_HUGEPAGE);
  const auto start = std::chrono::steady_clock::now();
  std::memset(p, 1, size);
  benchmark::ClobberMemory();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ::munmap(p, size);
  return ms;
}

// The child of BM_RealDrawingFirstOpen: opens the file twice as the
// command does and prints both times in milliseconds, the objects read, and
// the time to touch as much fresh memory as the first open took, with its
// megabytes.
int FreshOpen(const char* path) {
  platform::SetMessageResponder([](const platform::MessageRecord&) { return platform::MsgResult::Ok; });
  bench::SaveRealHatchPattern();
  bench::StartDrawing();  // the empty drawing the program starts with
  auto open = [&] {
    const auto start = std::chrono::steady_clock::now();
    OpenDrawingByExtension(path);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  const size_t before = PeakMemory();
  const double first = open();
  const size_t grown = PeakMemory() - before;
  const double second = open();
  const double fresh = TouchFreshMemory(grown);
  std::printf("%.3f %.3f %d %.3f %.1f\n", first, second, gObjectCount, fresh, static_cast<double>(grown) / 1e6);
  return 0;
}

// Baseline: the file's bytes read into a buffer they were read into before.
void BM_RealDrawingBaselineWarmRead(benchmark::State& state) {
  EnsureDrawing(Objects(state));
  SaveTo(DrawingPath());
  const size_t size = FileSize(DrawingPath());
  std::vector<char> bytes(size);
  auto read = [&] {
    FILE* f = std::fopen(DrawingPath().c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, size, f));
    std::fclose(f);
  };
  read();
  for (auto _ : state) read();
  Rates(state, size);
}

// The DXF the program exports from the drawing, imported into a fresh one.
void BM_RealDrawingDxfImport(benchmark::State& state) {
  platform::SetMessageResponder([](const platform::MessageRecord&) { return platform::MsgResult::Ok; });
  EnsureDrawing(Objects(state));
  ExportDxf(DxfPath());
  for (auto _ : state) {
    state.PauseTiming();
    bench::StartDrawing();
    state.ResumeTiming();
    ImportCadFile(DxfPath());
    gImportRunning = 0;
  }
  state.counters["ObjectsRead"] = gObjectCount;
  state.counters["ObjectsDrawn"] = Objects(state);
  state.counters["FileMB"] = static_cast<double>(FileSize(DxfPath())) / 1e6;
  gBuiltObjects = 0;
  std::remove(DxfPath().c_str());
}

// The units per pixel at which the whole drawing fills the 1080 rows of the full view.
constexpr int kWidth = 1920, kHeight = 1080;
double WholeUpp(int32_t n) { return bench::RealSide(n) / kHeight; }

void DrawAndTime(benchmark::State& state, int width, int height, double originX, double originY, double upp) {
  QImage bitmap(width, height, QImage::Format_RGB32);
  auto draw = [&] { DrawView(bitmap, static_cast<int32_t>(originX), static_cast<int32_t>(originY), upp); };
  draw();  // before timing: the spatial index built, patterns and fonts loaded, memory touched
  TimeFullRedraws(state, bitmap, draw);
  state.counters["ink_permille"] = InkPerMille(bitmap);
  state.counters["bands"] = gRenderBandsUsed;
}

void BM_RealDrawingFullView(benchmark::State& state) {
  EnsureDrawing(Objects(state));
  DrawAndTime(state, kWidth, kHeight, 0, 0, WholeUpp(Objects(state)));
}

// 1000 x 1000 pixels over a tenth of the side, in the middle of the drawing.
void BM_RealDrawingViewOfOnePercent(benchmark::State& state) {
  EnsureDrawing(Objects(state));
  const double side = bench::RealSide(Objects(state));
  DrawAndTime(state, 1000, 1000, side * 0.45, side * 0.45, side * 0.1 / 1000);
}

// The extents of a selection of the whole drawing, as Ctrl+A computes them
// before it draws, with the whole drawing in view; the counters give them.
void BM_RealDrawingSelectionExtents(benchmark::State& state) {
  EnsureDrawing(Objects(state));
  gZoom = WholeUpp(Objects(state));
  gViewOriginX = gViewOriginY = 0.0;
  for (int32_t i = 1; i <= gObjectCount; ++i) gSelected[i] = ObjectExists(i) ? 1 : 0;
  ComputeSelectionExtents();  // fonts loaded and memory touched before timing
  for (auto _ : state) ComputeSelectionExtents();
  state.counters["minX"] = gSelectionMinX;
  state.counters["minY"] = gSelectionMinY;
  state.counters["maxX"] = gSelectionMaxX;
  state.counters["maxY"] = gSelectionMaxY;
  std::memset(gSelected.data(), 0, static_cast<std::size_t>(gObjectCount) + 1);
  gSelectionPresent = 0;
  gZoom = 1.0;
}

// The main window of the program's start, shown with a drawing area of
// about 1920 x 1080 pixels, working in a temporary program folder (made once;
// it lives until the program ends), with the real drawing of n objects.
TFenster& WholeViewWindow(int32_t n) {
  static TFenster* window = [] {
    static QTemporaryDir dir;
    static platform::ScriptedResponder messages;
    UseBenchProgramFolder(dir);
    auto* w = new TFenster;
    CreatePermanentDialogs();
    w->show();
    w->resize(1920 + w->width() - w->Zeichenflaeche()->width(), 1080 + w->height() - w->Zeichenflaeche()->height());
    w->activateWindow();
    QApplication::processEvents();
    gBuiltObjects = 0;  // the drawing is made anew under the window's settings, whatever ran before
    return w;
  }();
  EnsureDrawing(n);
  SetKernelHost(window);
  return *window;
}

// Presses the key on the window as the user does and lets the window show
// what it drew.
void PressKey(TFenster& window, Qt::Key key) {
  window.dummy->setFocus();
  QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
  QApplication::sendEvent(window.dummy, &press);
  QApplication::sendEvent(window.dummy, &release);
  QApplication::processEvents();
}

// Times the key on the window; `before` runs before each press, untimed.
template <class Before>
void TimeWindowKey(benchmark::State& state, Qt::Key key, const Before& before) {
  TFenster& window = WholeViewWindow(Objects(state));
  PressKey(window, Qt::Key_Home);  // the whole drawing in view
  before(window);
  PressKey(window, key);  // before timing: the spatial index built, patterns and fonts loaded, memory touched
  for (auto _ : state) {
    state.PauseTiming();
    before(window);
    state.ResumeTiming();
    PressKey(window, key);
  }
  state.counters["ink_permille"] = InkPerMille(window.ScreenImage());
  // With KELVORA_BENCH_PICTURES naming a folder, the picture is kept there,
  // so that two builds can be compared pixel for pixel.
  if (const char* folder = std::getenv("KELVORA_BENCH_PICTURES"))
    window.ScreenImage().save(
        QStringLiteral("%1/key%2_%3.png").arg(QString::fromUtf8(folder)).arg(int{key}).arg(Objects(state)));
  state.counters["selected"] = gSelectionPresent;
  state.counters["area_width"] = window.Zeichenflaeche()->width();
  state.counters["area_height"] = window.Zeichenflaeche()->height();
  SetKernelHost(nullptr);  // the other benchmarks work without the window
}

void BM_RealDrawingWindowShowAll(benchmark::State& state) {
  TimeWindowKey(state, Qt::Key_Home, [](TFenster&) {});
}

void BM_RealDrawingWindowSelectAll(benchmark::State& state) {
  TimeWindowKey(state, Qt::Key_A, [](TFenster& window) { PressKey(window, Qt::Key_E); });
}

void BM_RealDrawingWindowDeselect(benchmark::State& state) {
  TimeWindowKey(state, Qt::Key_E, [](TFenster& window) { PressKey(window, Qt::Key_A); });
}

// The whole drawing in view; the pointer on the first end point of a line
// in the middle of the table.
void WholeDrawingInView(benchmark::State& state, int& x, int& y) {
  EnsureDrawing(Objects(state));
  gZoom = WholeUpp(Objects(state));
  gViewOriginX = gViewOriginY = 0.0;
  gSnapRadius = 5;
  int32_t i = gObjectCount / 2;
  while (gObjectKind[i] != kKindLine) ++i;
  const TLineRecord& r = gLinePool[gRecordIndex[i]];
  x = static_cast<int>(r.X1 / gZoom);
  y = static_cast<int>(r.Y1 / gZoom);
}

void BM_RealDrawingPickWholeView(benchmark::State& state) {
  int x, y;
  WholeDrawingInView(state, x, y);
  gDrawingMode = kModeSelect;
  int32_t object = 0;
  PickObjectAt(x, y, object);  // the spatial index built before timing
  for (auto _ : state) {
    PickObjectAt(x, y, object);
    if (object > 0) gSelected[object] = 0;
    benchmark::DoNotOptimize(object);
  }
  state.counters["found"] = object;
  gZoom = 1.0;
}

// The line tool waiting for its first point, every snap switch on, the
// pointer held still.
void ArmSnapping() {
  gDrawingMode = kModeLine;
  gExpectPoint1 = 1;
  gSnapEnabled = 1;
  gSnapEndPoints = gSnapMidPoints = gSnapQuadrantPoints = gSnapOnEdges = 1;
  gSnapLineLine = gSnapLineCircle = gSnapCircleCircle = 1;
  gSnapLinePolygonEdge = gSnapPolygonEdges = 1;
  gSnapToGrid = gAngleGridOn = 0;
  gSheetFrameShown = 0;
  gReferencePointX = gReferencePointY = 1e9;
  gUserOriginX = gUserOriginY = -1e9;
  SnapWatch().cursor = [](int32_t& cx, int32_t& cy) { cx = cy = 0; };
}

// Times SnapPoint at the pixel (x, y) with snapping armed; the spatial index
// is built and the texts are measured by a first call before timing.
void TimeSnapping(benchmark::State& state, int x, int y) {
  ArmSnapping();
  double X = 0, Y = 0;
  SnapPoint(x, y, X, Y);
  for (auto _ : state) {
    SnapPoint(x, y, X, Y);
    benchmark::DoNotOptimize(X);
  }
  state.counters["snapped"] = gSnapped;
  ResetSnapWatch();
  gZoom = 1.0;
}

void BM_RealDrawingSnapWholeView(benchmark::State& state) {
  int x, y;
  WholeDrawingInView(state, x, y);
  TimeSnapping(state, x, y);
}

// Snapping with the whole drawing in view and the pointer where the user
// meets the costly cases (second argument): 0 on a line's end point, 1 on a
// text's insertion point, 2 on an arc's ring, 3 on a dimension's first
// point; each of the object of that kind in the middle of the table, among
// the lines, arcs, texts and dimensions around it.
void BM_RealDrawingSnapOn(benchmark::State& state) {
  int x, y;
  WholeDrawingInView(state, x, y);
  const TObjectKind kinds[] = {kKindLine, kKindText, kKindArc, kKindDimension};
  const TObjectKind kind = kinds[state.range(1)];
  int32_t i = gObjectCount / 2;
  while (gObjectKind[i] != kind) ++i;
  const int32_t slot = gRecordIndex[i];
  double px = 0, py = 0;
  if (kind == kKindLine) {
    px = gLinePool[slot].X1, py = gLinePool[slot].Y1;
  } else if (kind == kKindText) {
    px = gTextPool[slot].X, py = gTextPool[slot].Y;
  } else if (kind == kKindArc) {
    const tbogendaten& a = gArcPool[slot];
    px = a.CentreX + a.Radius1, py = a.CentreY;
  } else {
    px = gDimensionPool[slot].X1, py = gDimensionPool[slot].Y1;
  }
  x = static_cast<int>(px / gZoom);
  y = static_cast<int>(py / gZoom);
  TimeSnapping(state, x, y);
}

// A window over a tenth of the side in the middle of the drawing, at zoom
// 1: 1 % of the objects. Second argument: through the spatial index (1) or
// by the walk over the whole table (0), which judges every object as the
// index's candidates are judged. The selection and the marks are cleared
// between the runs outside the timing.
void BM_RealDrawingWindowSelect(benchmark::State& state) {
  EnsureDrawing(Objects(state));
  gSpatialIndexMinObjects = state.range(1) != 0 ? 4096 : INT_MAX;
  gZoom = 1.0;
  gViewOriginX = gViewOriginY = 0.0;
  gDrawingMode = kModeSelect;
  const double side = bench::RealSide(Objects(state)), x0 = side * 0.45, x1 = side * 0.55;
  const auto clear = [] {
    std::memset(gSelected.data(), 0, static_cast<std::size_t>(gObjectCount) + 1);
    std::memset(gMarked.data(), 0, static_cast<std::size_t>(gObjectCount) + 1);
  };
  WindowSelect(x0, x0, x1, x1);  // the index built and the memory touched before timing
  int64_t selected = 0, marked = 0;
  for (auto _ : state) {
    state.PauseTiming();
    clear();
    state.ResumeTiming();
    WindowSelect(x0, x0, x1, x1);
  }
  for (int32_t i = 1; i <= gObjectCount; ++i) selected += gSelected[i], marked += gMarked[i];
  clear();
  state.counters["selected"] = static_cast<double>(selected);
  state.counters["marked"] = static_cast<double>(marked);
  gSpatialIndexMinObjects = 4096;
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }


BENCHMARK(BM_RealDrawingPickWholeView)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealDrawingSnapWholeView)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealDrawingSnapOn)
    ->ArgsProduct({{100000, 1000000}, {0, 1, 2, 3}})
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealDrawingWindowSelect)
    ->ArgsProduct({{100000, 1000000}, {1, 0}})
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RealDrawingSave)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", Min)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RealDrawingSaveWithoutPreview)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_RealDrawingPreview)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RealDrawingBaselineSafeWrite)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RealDrawingBaselineWriteWithoutFolderSync)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RealDrawingBaselineWarmRead)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_RealDrawingFullView)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_RealDrawingViewOfOnePercent)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The keys on the window: one press each, by the wall clock; the processor
// time is that of all the program's threads.
void KeyOnWindow(benchmark::internal::Benchmark* b) {
  b->Arg(100000)->Arg(1000000)->ComputeStatistics("min", Min)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}
BENCHMARK(BM_RealDrawingSelectionExtents)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealDrawingWindowShowAll)->Apply(KeyOnWindow);
BENCHMARK(BM_RealDrawingWindowSelectAll)->Apply(KeyOnWindow);
BENCHMARK(BM_RealDrawingWindowDeselect)->Apply(KeyOnWindow);
BENCHMARK(BM_RealDrawingFirstOpen)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// These replace the drawing in the store.
BENCHMARK(BM_RealDrawingOpen)->Arg(100000)->Arg(1000000)->ComputeStatistics("min", Min)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RealDrawingDxfImport)
    ->Arg(100000)
    ->Arg(1000000)
    ->ComputeStatistics("min", Min)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace realdrawing
