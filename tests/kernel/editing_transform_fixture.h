// A clean drawing for the editing operations: the query fixture (zoom 1,
// origin 0, undo step 1, a recording host) with the switches of moving,
// scaling, copying and cutting out at their start values, and a host that
// also records the wait cursor, the progress gauge and the text reflow.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "state/walls.h"
#include "state/commands.h"
#include "commands/sheets.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/texts_store.h"
#include "query_fixture.h"

// Provides the recording host and the common ground for the editing tests. A test adds objects
// through helpers that return the object number, passes that number to the selection and the
// record accessors, and runs an operation. While it runs, the kernel calls back into the host,
// which notes each call in order for later checks. Set-up has to run the base class first and
// install this host afterwards. The kernel's state is global, so each switch a test may change is
// put back before the next one.
class TransformHost : public RecordingHost {
 public:
  std::vector<bool> waitCursor;
  std::vector<int> progress;
  int progressHidden = 0;
  std::vector<std::string> statusTexts;
  std::vector<int> reflowHeights;
  // Sets gRasterAbort when the gauge reaches this value (0: never).
  int abortAt = 0;

  void ShowWaitCursor(bool wait) override { waitCursor.push_back(wait); }
  void ShowFileProgress(int percent, int) override {
    progress.push_back(percent);
    // At or above, not equal: the gauge may jump past the exact value.
    if (abortAt > 0 && percent >= abortAt) gRasterAbort = 1;
  }
  void HideFileProgress() override { ++progressHidden; }
  void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
  // The reflow puts every word of the text on a line of its own.
  void ReflowTypedText(int16_t textHeight, const std::string&) override {
    reflowHeights.push_back(textHeight);
    std::string all;
    // Joins the present lines with blanks first, so earlier line breaks have no effect on the new
    // ones.
    for (int k = 1; k <= gFlowTextLineCount; ++k) all += (k > 1 ? " " : "") + gFlowTextLines[k];
    gFlowTextLineCount = 0;
    std::size_t at = 0;
    // The "<=" lets an empty text still produce one empty line. After the last word the position
    // is size + 1, which ends the loop.
    while (at <= all.size()) {
      std::size_t space = all.find(' ', at);
      if (space == std::string::npos) space = all.size();
      ++gFlowTextLineCount;
      gFlowTextLines[gFlowTextLineCount] = all.substr(at, space - at);
      // The style string must be as long as its word, one digit per character; the former styles
      // are replaced by zeros.
      gFlowTextStyles[gFlowTextLineCount] = std::string(space - at, '0');
      at = space + 1;
    }
  }
};

class TransformTest : public QueryTest {
 protected:
  TransformHost host_;

  void SetUp() override {
    QueryTest::SetUp();
    // After the base set-up, so that this host is the one the kernel calls.
    SetKernelHost(&host_);
    ResetTransformState();
    gGuideMovable = 0;
    gMoveLayerMode = 0;
    gMoveSubLayerOnly = 0;
    gRescalingForScaleChange = 0;
    gDimTextScaleDependent = 0;
    gCoordinateRotation = 0.0f;
    gInputPointGripsShown = 0;
    gRasterAbort = 0;
    gSheetLeft = 0;
    gSheetTop = 0;
    gDrawingScale = 1.0;
    // By reference, so that the array itself is cleared and not a copy.
    for (double& s : gLayerScale) s = 0.0;
    gWorkspaceWidth = 10000;
    gWorkspaceHeight = 10000;
    gIgnoreProtection = 0;
  }

  // An object number leads through gRecordIndex to a place in the pool of its kind. The caller
  // must know the kind, as nothing here checks it. The result is a reference, so tests can also
  // change the record through it.
  static TLineRecord& LineRec(int32_t i) { return gLinePool[gRecordIndex[i]]; }
  static tbogendaten& ArcRec(int32_t i) { return gArcPool[gRecordIndex[i]]; }
  static Tpolygondaten& PolyRec(int32_t i) { return gPolygonPool[gRecordIndex[i]]; }
  static tmessdaten& DimRec(int32_t i) { return gDimensionPool[gRecordIndex[i]]; }
  static Ttextdaten& TextRec(int32_t i) { return gTextPool[gRecordIndex[i]]; }
  static Tfliestextdaten& FlowRec(int32_t i) { return gFlowTextPool[gRecordIndex[i]]; }
  static tgruppendaten& GroupRec(int32_t i) { return gGroupPool[gRecordIndex[i]]; }

  // Adds to the selection without clearing it, and returns the number so that it can wrap an Add
  // call.
  static int32_t Select(int32_t i) {
    gSelected[i] = 1;
    gSelectionPresent = 1;
    return i;
  }
  // An ellipse or arc in world units, stamped.
  static int32_t AddEllipseW(double cx, double cy, double r1, double r2, float start, float end,
                             float rotation, int16_t style = 1) {
    // The style reaches the new arc through this global, which goes back to 1 so that later
    // objects do not inherit it.
    gCurrentLineStyle = style;
    EXPECT_TRUE(AddArc(gCurrentColour, cx, cy, r1, r2, start, end, rotation));
    gCurrentLineStyle = 1;
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  // A dimension of the given DimKind with the four definition points.
  static int32_t AddDimensionW(uint8_t kind, double x1, double y1, double x2, double y2,
                               double x3, double y3, double x4, double y4) {
    // Adds one fixed dimension and then overwrites its record, so a test can have any kind with
    // any points.
    EXPECT_TRUE(AddDimension(0, 0, 0, 0, 10, 0, 10, 10, 20, 10, 0, 0));
    StampNewObject(gObjectCount);
    tmessdaten& r = DimRec(gObjectCount);
    r.DimKind = kind;
    r.X1 = x1, r.Y1 = y1, r.X2 = x2, r.Y2 = y2, r.X3 = x3, r.Y3 = y3, r.X4 = x4, r.Y4 = y4;
    // (0, 0) means automatic label placement; tests of manual labels set their own position
    // afterwards.
    r.TextX = r.TextY = 0.0;
    return gObjectCount;
  }
  static int32_t AddTextW(double x, double y, float height, float angle) {
    EXPECT_TRUE(AddText("Kelvora", "Arial", x, y, height, 0, angle, 0, 0, 0, 0, 0, 0, 0));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t AddFlowTextW(double x, double y, float width, float angle,
                              const std::string& line = "eins zwei drei") {
    // The text is handed over in the global line buffer, which counts from 1, with a style string
    // of equal length.
    gFlowTextLines[1] = line;
    gFlowTextStyles[1] = std::string(line.size(), '0');
    EXPECT_TRUE(AddFlowText("Arial", 1, x, y, width, 5, angle, 0, 0, 0, 0, 0, 0, 100));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static void ExpectLine(int32_t i, double x1, double y1, double x2, double y2) {
    // Only valid for line objects. A mismatch is reported with the object number and does not stop
    // the test.
    const TLineRecord& r = LineRec(i);
    EXPECT_NEAR(r.X1, x1, 1e-9) << "object " << i;
    EXPECT_NEAR(r.Y1, y1, 1e-9) << "object " << i;
    EXPECT_NEAR(r.X2, x2, 1e-9) << "object " << i;
    EXPECT_NEAR(r.Y2, y2, 1e-9) << "object " << i;
  }
};
