// The render fixture with pattern folders of its own (a temporary
// "Schraffuren/Standard/" and "Schraffuren/Zeichnung/"), the hatch code
// 12345678 and helpers that write pattern files and polygons.
#pragma once
#include <QDir>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "kernel/objectstore.h"
#include "state/folders.h"
#include "platform/numbers.h"
#include "render/hatchpattern.h"
#include "settings/settingsfile.h"
#include "render_fixture.h"

class HatchFixture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    saved_[0] = gHatchStandardFolder;
    saved_[1] = gHatchDrawingFolder;
    saved_[2] = gHatchCode;
    gHatchStandardFolder = gProgramFolder + "Schraffuren/Standard/";
    gHatchDrawingFolder = gProgramFolder + "Schraffuren/Zeichnung/";
    gHatchCode = "12345678";
    // The older definition file lies in the settings folder.
    ResetSettingsStore();
    gSettingsConfigFolderOverride = gProgramFolder;
    std::filesystem::create_directories(gHatchStandardFolder);
    std::filesystem::create_directories(gHatchDrawingFolder);
  }
  void TearDown() override {
    gHatchStandardFolder = saved_[0];
    gHatchDrawingFolder = saved_[1];
    gHatchCode = saved_[2];
    ResetSettingsStore();
    platform::SetDecimalSeparator(0);
    RenderFixture::TearDown();
  }

  // A pattern named name()12345678 with one family: the angle and the
  // (distance, pen) of its active lines.
  static TQZSchraffur Pattern(const std::string& name, int angle,
                              std::initializer_list<std::pair<double, int>> lines, int group = 1) {
    TQZSchraffur p;
    p.ResetPattern(name);
    p.SubPatterns[group - 1].Angle = angle;
    int j = 0;
    for (auto [distance, pen] : lines) {
      p.SubPatterns[group - 1].Lines[j].Active = 1;
      p.SubPatterns[group - 1].Lines[j].Distance = distance;
      p.SubPatterns[group - 1].Lines[j].Pen = static_cast<uint8_t>(pen);
      ++j;
    }
    return p;
  }
  static void Save(TQZSchraffur p) { p.SaveToTsc(); }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Points 1..n + 1 of the point buffer: the closed polygon of the points (pixels).
  static int Polygon(std::initializer_list<std::pair<double, double>> points) {
    int n = 0;
    for (auto [x, y] : points) {
      ++n;
      gPointX[n] = x;
      gPointY[n] = y;
    }
    gPointX[n + 1] = gPointX[1];
    gPointY[n + 1] = gPointY[1];
    return n + 1;
  }

  std::string saved_[3];
};
