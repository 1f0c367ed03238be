// A clean store for the tests of the attribute changes, layer moves,
// property replacement, duplicate finders, attribute transfer, trimming and
// tangents: the undo history at step 1, the dialogs' values at their start,
// and a host that records what the kernel asks of the main window.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "state/replacelists.h"
#include "state/drawing.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "mainwindow/programfolders.h"
#include "state/tools.h"
#include "objectstore_test_fixture.h"
#include "platform/messages.h"
#include "state/duplicates.h"
#include "state/settings.h"
#include "tools/modifytool.h"

// Replaces the main window and the drawing dialogs for tests of selection-wide edits. EditingHost
// keeps what the kernel asks for in lists and counters, and answers its questions from plain
// fields that a test sets beforehand. AttributeEditTest resets the global drawing state, installs
// the host, and offers helpers that add an object, stamp it into the current undo step and return
// its number. Tests then select objects, call an edit and read the pool records back through the
// accessors. Object numbers hold only until an edit copies the selected objects for undo.
class EditingHost : public KernelHost {
 public:
  std::vector<std::pair<double, double>> crosshairs;
  int fullRedraws = 0;
  std::vector<int> drawnObjects;
  std::vector<int> pauses;
  std::vector<std::string> statusTexts;
  std::vector<std::pair<int16_t, std::string>> reflows;
  bool hasPattern = false;
  std::string pattern;
  TTextPanelState panel;

  void DrawCrosshair(double x, double y) override { crosshairs.emplace_back(x, y); }
  void Figurzeichnen() override { ++fullRedraws; }
  void objektzeichnen(int object, int) override { drawnObjects.push_back(object); }
  void pause(int32_t ms) override { pauses.push_back(ms); }
  void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
  // Without a pattern the answer is false and name stays as the caller passed it, so the return
  // value has to be checked before the name is used.
  bool CurrentHatchPatternName(std::string& name) override {
    if (hasPattern) name = pattern;
    return hasPattern;
  }
  TTextPanelState TextPanel() override { return panel; }
  // Re-wraps by putting every word on a line of its own.
  void ReflowTypedText(int16_t fontHeight, const std::string& fontName) override {
    reflows.emplace_back(fontHeight, fontName);
    std::vector<std::string> words;
    // Lines count from 1, and slot 0 is never touched. All words are collected before anything is
    // written back, because the result goes into the same array that is being read here.
    for (int k = 1; k <= gFlowTextLineCount; ++k) {
      std::string word;
      // The appended blank ends the last word of a line, which would otherwise be lost. Repeated
      // blanks add nothing, since an empty word is not stored.
      for (char c : gFlowTextLines[k] + " ") {
        if (c != ' ') {
          word += c;
        } else if (!word.empty()) {
          words.push_back(word);
          word.clear();
        }
      }
    }
    gFlowTextLineCount = static_cast<uint8_t>(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) {
      gFlowTextLines[k + 1] = words[k];
      // Each character needs its own style digit, so the style string is made as long as the word:
      // "drei" gets "0000". Styles the text had before are dropped.
      gFlowTextStyles[k + 1] = std::string(words[k].size(), '0');
    }
  }
};

class AttributeEditTest : public ObjectStoreTest {
 protected:
  // The base fixture goes first, and the host is installed last, once the state is reset. The
  // settings written here are globals, so a value left by an earlier test would otherwise carry
  // over into the next.
  void SetUp() override {
    ObjectStoreTest::SetUp();
    ResetUndoState();
    ResetVisibilityState();
    ResetSelectionState();
    InitGeometry();
    ResetEditingAttributeState();
    ResetDuplicateSettings();
    ResetReplaceDialogLists();
    ResetTrimState();
    bildschraffurnamen.clear();
    gHatchCode = "12345678";
    gAdoptProperties = false;
    gTrimBoth = gModifyMultiple = gArcTrimBoth = gFilletTrim = gChamferTrim = 0;
    gFilletRadius = 5.0;
    gChamferLength = 5.0;
    // Minus one in both coordinates stands for no crosshair; an edit that has redrawn the
    // crosshair puts this value back.
    gCrosshairX = gCrosshairY = -1.0;
    gSingleObjectMode = 0;
    gCurrentUndoStep = 1;
    gRedoTop = 1;
    gDrawingMode = 100;
    SetKernelHost(&host);
  }
  // The kernel holds only a pointer to the host, which is a member of this fixture. It is taken
  // away here, before the fixture and the host with it are destroyed.
  void TearDown() override {
    SetKernelHost(nullptr);
    ResetUndoState();
    ResetEditingAttributeState();
    ResetTrimState();
    ObjectStoreTest::TearDown();
  }

  // Objects in world units (zoom 1, origin 0), existing in the current step.
  static int32_t NewLine(double x1, double y1, double x2, double y2, int16_t style = 1) {
    gCurrentLineStyle = style;
    EXPECT_TRUE(AddLine(gCurrentColour, x1, y1, x2, y2));
    // The style is also written straight into the record, so the line carries exactly the
    // requested value. The current style goes back to 1 afterwards, so that a later object does
    // not inherit it.
    gLinePool[gRecordIndex[gObjectCount]].LineStyle = style;
    StampNewObject(gObjectCount);
    gCurrentLineStyle = 1;
    return gObjectCount;
  }
  // The default angles give a full circle. A negative style makes the shape a filled one, as with
  // polygons.
  static int32_t NewArc(double cx, double cy, double r1, double r2, float start = 0,
                        float end = 360, int16_t style = 1) {
    gCurrentLineStyle = style;
    EXPECT_TRUE(AddArc(gCurrentColour, cx, cy, r1, r2, start, end, 0));
    StampNewObject(gObjectCount);
    gCurrentLineStyle = 1;
    return gObjectCount;
  }
  // The corners travel through the shared point buffer, which must be filled before the add call.
  // Any kind other than kKindSpline produces a polygon.
  static int32_t NewPolygon(std::initializer_list<std::pair<double, double>> points,
                            int16_t style = 1, TObjectKind kind = kKindPolygon) {
    Points(points);
    gCurrentLineStyle = style;
    EXPECT_TRUE(kind == kKindSpline ? AddSpline(gCurrentColour) : AddPolygon(gCurrentColour));
    StampNewObject(gObjectCount);
    gCurrentLineStyle = 1;
    return gObjectCount;
  }
  static int32_t NewSquare(double x, double y, double size, int16_t style = 1) {
    // The first corner is repeated as a fifth point to close the outline: x 20, y 0, size 10 runs
    // (20,0), (30,0), (30,10), (20,10), (20,0).
    return NewPolygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}}, style);
  }
  static int32_t NewGradient() {
    Points({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    EXPECT_TRUE(AddGradient(1, 0x0000FF, 0x00FF00, 0, 0));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t NewFlowText(const std::string& line, float height = 2.5f, float width = 40.0f) {
    gFlowTextLines[1] = line;
    gFlowTextStyles[1] = std::string(line.size(), '0');
    EXPECT_TRUE(AddFlowText("Arial", 1, 0, 0, width, height, 0, 0, 0x000000, 0xFFFFFF, 0, 0, 0, 100));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t NewText(const std::string& text) {
    EXPECT_TRUE(AddText(text, "Arial", 0, 0, 3.5f, 0, 0, 0, 0, 0, 0, 0, 0, gCurrentColour));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  // A dimension record set up directly, with the fields the tests read.
  static int32_t NewDimension(float textHeight = 2.5f) {
    const int32_t slot = gDimensionPool.Acquire();
    tmessdaten& d = gDimensionPool[slot];
    d.X1 = 0, d.Y1 = 0, d.X2 = 10, d.Y2 = 0;
    d.Style.FontName = "Arial";
    d.Style.TextHeight = textHeight;
    d.Style.Decimals = 0;  // the tests read a changed decimal count against none
    d.Layer = gCurrentLayer;
    d.SubLayer = gCurrentSubLayer;
    const int32_t i = InsertObjectEntry(kKindDimension, slot);
    StampNewObject(i);
    return i;
  }

  // The object number is resolved through gRecordIndex at each call. The object must be of the
  // matching kind, because every kind has its own pool and the index would otherwise pick an
  // unrelated record.
  static TLineRecord& LineRec(int32_t i) { return gLinePool[gRecordIndex[i]]; }
  static tbogendaten& ArcRec(int32_t i) { return gArcPool[gRecordIndex[i]]; }
  static Tpolygondaten& PolyRec(int32_t i) { return gPolygonPool[gRecordIndex[i]]; }
  static Tfliestextdaten& FlowRec(int32_t i) { return gFlowTextPool[gRecordIndex[i]]; }
  static tmessdaten& DimRec(int32_t i) { return gDimensionPool[gRecordIndex[i]]; }

  // Adds to whatever is selected already; call DeselectAll first for a fresh selection.
  static void Select(std::initializer_list<int32_t> objects) {
    for (int32_t i : objects) gSelected[i] = 1;
    gSelectionPresent = 1;
  }
  static void SelectAll() {
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i)) gSelected[i] = 1;
    gSelectionPresent = 1;
  }
  // Counts objects of the current undo step only. gObjectCount can be higher, since entries that
  // do not exist in this step keep their place in the array.
  static int32_t ExistingCount() {
    int32_t n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) ? 1 : 0;
    return n;
  }

  EditingHost host;
  platform::ScriptedResponder responder;
};
