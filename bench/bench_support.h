// Helpers shared by the benchmarks.
#pragma once
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "kernel/objectstore.h"
#include "platform/canvas.h"
#include "platform/inifile.h"
#include "render/bandthreads.h"
#include "render/renderer.h"
#include "settings/settingsfile.h"
#include "state/folders.h"

// Points the program, its settings file and its registry at a temporary
// folder, so that a benchmark that makes the main window leaves the user's
// own settings alone.
inline void UseBenchProgramFolder(const QTemporaryDir& dir) {
  const std::string folder = dir.path().toStdString() + "/";
  gProgramFolder = folder;
  gProgramFile = folder + "kelvora";
  ResetSettingsStore();
  gSettingsUserNameOverridden = true;
  gSettingsUserNameOverride = "bench";
  gSettingsConfigFolderOverride = folder;
  platform::SetRegistryFile(folder + "registry.ini");
}

// Megabytes of the process's resident set: now ("VmRSS:") or at most since
// the high-water mark was last reset ("VmHWM:"); -1 when it cannot be read.
inline double ResidentMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
  return -1;
}

// Share of the bitmap's pixels that carry ink (anything but white), in per
// mille: a check that a run painted what it should.
inline double InkPerMille(const QImage& bitmap) {
  int64_t ink = 0;
  for (int y = 0; y < bitmap.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
    for (int x = 0; x < bitmap.width(); ++x) ink += (row[x] & 0xFFFFFF) != 0xFFFFFF;
  }
  return 1000.0 * static_cast<double>(ink) / (static_cast<double>(bitmap.width()) * bitmap.height());
}

// Points the hatch pattern folders at a temporary folder of their own for
// the rest of the run, with the hatch code the pattern files are saved under.
inline void UseTemporaryPatternFolders() {
  static QTemporaryDir folder;
  gHatchStandardFolder = folder.path().toStdString() + "/";
  gHatchDrawingFolder = gHatchStandardFolder;
  gHatchCode = "12345678";
}

// Draws every object onto the whole bitmap as the off-screen bitmap of a
// view with that origin (world units) and units per pixel is drawn.
inline void DrawView(QImage& bitmap, int32_t originX, int32_t originY, double unitsPerPixel) {
  platform::Canvas canvas(bitmap);
  gOffscreenCanvas = &canvas;
  DrawObjects(canvas, 0, gObjectCount, originX, originY, bitmap.width(), bitmap.height(), 0, 0, bitmap.width(),
              bitmap.height(), unitsPerPixel, 100);
  gOffscreenCanvas = nullptr;
}

// The timed loop of a full redraw: the bitmap is whitened before each draw,
// outside the time. Counts the draw's wall time outside the band jobs
// (finding the view's entries, deciding, starting and ending), the CPU time
// of all band jobs (against one thread's CPU time) and the slowest job
// against the mean. The band job times are reset first.
template <class Draw>
void TimeFullRedraws(benchmark::State& state, QImage& bitmap, const Draw& draw) {
  ResetBandJobTimes();
  double drawMs = 0;
  for (auto _ : state) {
    bitmap.fill(Qt::white);
    const auto start = std::chrono::steady_clock::now();
    draw();
    drawMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  const TBandJobTimes t = BandJobTimes();
  const double n = static_cast<double>(state.iterations());
  state.counters["serial_ms"] = (drawMs - t.wall) / n;
  state.counters["jobs_cpu_ms"] = t.cpu / n;
  state.counters["slowest_per_mean"] = t.meanCpu > 0 ? t.slowestCpu / t.meanCpu : 0;
}
