// Window, crossing and fence selection: what lies inside or touches, the
// border, groups as wholes, marks for the stretch, sub-millimetre crossings,
// self-crossing fences and the group pass of the fence.
#include <cmath>

#include "query_fixture.h"

namespace {

class AreaSelectTest : public QueryTest {
 protected:
  static void Fence(std::initializer_list<std::pair<double, double>> corners) {
    Points(corners);
    FenceSelect(gPointX[1], gPointY[1], gPointX[2], gPointY[2]);
  }
};

TEST_F(AreaSelectTest, WindowSelectsWhatLiesInsideAndMarksWhatCrossesIt) {
  const int32_t inside = AddLineW(120, 120, 180, 180);
  const int32_t oneEnd = AddLineW(150, 150, 300, 150);
  const int32_t across = AddLineW(50, 160, 250, 160);
  const int32_t border = AddLineW(100, 130, 150, 130);   // an end on the border
  const int32_t boxOnBorder = AddSquareW(100, 170, 20);  // its box touches the border
  const int32_t poly = AddPolygonW({{110, 110}, {140, 110}, {140, 140}});
  const int32_t away = AddLineW(300, 300, 400, 400);
  WindowSelect(200, 200, 100, 100);  // corners in any order

  struct Expect {
    int32_t object;
    uint8_t selected, marked;
  };
  for (const Expect& e : {Expect{inside, 1, 0}, Expect{oneEnd, 0, 1}, Expect{across, 0, 1},
                          Expect{border, 0, 1}, Expect{boxOnBorder, 0, 1}, Expect{poly, 1, 1},
                          Expect{away, 0, 0}}) {
    EXPECT_EQ(gSelected[e.object], e.selected) << e.object;
    EXPECT_EQ(gMarked[e.object], e.marked) << e.object;
  }
  // The crossing selection takes the line that crosses without an end inside.
  CrossingSelect(200, 200, 100, 100);
  EXPECT_EQ(gSelected[across], 1);
  EXPECT_EQ(gSelected[oneEnd], 1);
  EXPECT_EQ(gSelected[away], 0);
}

TEST_F(AreaSelectTest, AnEmptyBoxIsNeverInsideAWindow) {
  const int32_t poly = AddPolygonW({{10, 10}, {20, 10}, {20, 20}});
  gPointCount = 0;
  SetPolygonPoints(poly, 0);
  WindowSelect(0, 0, 1000, 1000);
  EXPECT_EQ(gSelected[poly], 0);
  CrossingSelect(0, 0, 1000, 1000);
  EXPECT_EQ(gSelected[poly], 0);
}

TEST_F(AreaSelectTest, WindowTakesGroupsOnlyWhole) {
  const int32_t begin = BeginGroup("Gruppe");
  const int32_t fixedMember = AddLineW(110, 110, 120, 120);
  const int32_t member = AddLineW(130, 130, 140, 140);
  const int32_t end = EndGroup();
  SetFixed(fixedMember, 1);
  const int32_t partBegin = BeginGroup("Teil");
  const int32_t partIn = AddLineW(150, 150, 160, 160);
  const int32_t partOut = AddLineW(150, 150, 260, 160);
  const int32_t partEnd = EndGroup();
  DeselectAll();

  WindowSelect(100, 100, 200, 200);
  for (int32_t i : {begin, fixedMember, member, end}) EXPECT_EQ(gSelected[i], 1) << i;
  for (int32_t i : {partBegin, partIn, partOut, partEnd}) {
    EXPECT_EQ(gSelected[i], 0) << i;
    EXPECT_EQ(gMarked[i], 0) << i;
  }

  // A group with no member that can be seen is not taken.
  DeselectAll();
  SetFixed(member, 1);
  WindowSelect(100, 100, 200, 200);
  EXPECT_EQ(gSelected[begin], 0);
  SetFixed(member, 0);

  // While partly marked objects are shown, members count one by one.
  DeselectAll();
  gPartialMarking = 1;
  WindowSelect(100, 100, 200, 200);
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{member, partIn}));
  EXPECT_EQ(gMarked[partOut], 1);
}

TEST_F(AreaSelectTest, SymbolGroupsAreLeftOutByTheWindowWhileSymbolsAreHidden) {
  const int32_t begin = BeginGroup("TÜR_SYM");
  AddLineW(110, 110, 120, 120);
  EndGroup();
  DeselectAll();
  gShowSymbols = 0;
  WindowSelect(100, 100, 200, 200);
  EXPECT_EQ(gSelected[begin], 0);
  gShowSymbols = 1;
  WindowSelect(100, 100, 200, 200);
  EXPECT_EQ(gSelected[begin], 1);
}

TEST_F(AreaSelectTest, CrossingWorksBelowAMillimetreWhenZoomedIn) {
  gZoom = 0.01;  // a pixel is a hundredth of a millimetre
  const int32_t square = AddSquareW(10, 10, 30);  // world 0.1 to 0.4 mm
  // A rectangle of 0.1 mm inside the square: no corner of the square in it.
  CrossingSelect(20, 20, 30, 30);
  EXPECT_EQ(gSelected[square], 1);
  DeselectAll();
  CrossingSelect(50, 20, 60, 30);
  EXPECT_EQ(gSelected[square], 0);
}

TEST_F(AreaSelectTest, CrossingWidensToTheOutermostGroup) {
  const int32_t outer = BeginGroup("A");
  const int32_t far = AddLineW(500, 500, 600, 600);
  BeginGroup("B");
  BeginGroup("C");
  AddLineW(110, 110, 120, 120);
  EndGroup();
  EndGroup();
  const int32_t outerEnd = EndGroup();
  const int32_t loose = AddLineW(700, 700, 800, 800);
  DeselectAll();
  CrossingSelect(100, 100, 130, 130);
  for (int32_t i = outer; i <= outerEnd; ++i) EXPECT_EQ(gSelected[i], 1) << i;
  EXPECT_EQ(gSelected[loose], 0);
  EXPECT_GT(far, outer);
}

TEST_F(AreaSelectTest, CirclesAreTouchedThroughTheirSamplesOrTheirFill) {
  const int32_t ring = AddArcW(500, 500, 100, 0, 360);
  // A small rectangle on the outline at 1.4 degrees, between two samples.
  CrossingSelect(599, 497, 601, 498);
  EXPECT_EQ(gSelected[ring], 0);
  CrossingSelect(595, 495, 605, 505);  // holds the sample at 0 degrees
  EXPECT_EQ(gSelected[ring], 1);
  const int32_t disc = AddArcW(900, 500, 100, 0, 360, -1);
  CrossingSelect(890, 490, 910, 510);
  EXPECT_EQ(gSelected[disc], 1);
}

TEST_F(AreaSelectTest, FenceIsClosedAndSelfCrossingPartsEnclosedTwiceLieOutside) {
  const int32_t inside = AddLineW(10, 10, 50, 50);
  const int32_t beyond = AddLineW(150, 150, 160, 160);
  Fence({{0, 0}, {200, 0}, {0, 200}});
  EXPECT_EQ(gSelected[inside], 1);
  EXPECT_EQ(gSelected[beyond], 0);

  // A pentagram encloses its centre twice.
  DeselectAll();
  const int32_t centre = AddLineW(195, 200, 205, 200);
  const int32_t tip = AddLineW(199, 70, 201, 70);
  Points({});
  for (int k = 0; k < 5; ++k) {
    const double a = (90 + 144 * k) * M_PI / 180;
    gPointX[k + 1] = 200 + 150 * std::cos(a);
    gPointY[k + 1] = 200 - 150 * std::sin(a);
  }
  gPointCount = 5;
  FenceSelect(0, 0, 0, 0);
  EXPECT_EQ(gSelected[tip], 1);
  EXPECT_EQ(gSelected[centre], 0);
}

TEST_F(AreaSelectTest, FenceTakesGroupsOnlyWholeAndLeavesGroupsItNeverReached) {
  const int32_t begin = BeginGroup("G");
  const int32_t in = AddLineW(10, 10, 20, 20);
  const int32_t out = AddLineW(10, 10, 500, 20);
  const int32_t end = EndGroup();
  const int32_t fullBegin = BeginGroup("H");
  AddLineW(30, 30, 40, 40);
  const int32_t fullEnd = EndGroup();
  // Far away: one group selected in part, one whole.
  const int32_t farBegin = BeginGroup("F");
  const int32_t farSelected = AddLineW(800, 800, 810, 810);
  const int32_t farOther = AddLineW(820, 800, 830, 810);
  EndGroup();
  const int32_t wholeBegin = BeginGroup("W");
  const int32_t wholeMember = AddLineW(900, 800, 910, 810);
  const int32_t wholeEnd = EndGroup();
  DeselectAll();
  gSelected[farSelected] = 1;
  for (int32_t i = wholeBegin; i <= wholeEnd; ++i) gSelected[i] = 1;
  gShiftDown = 1;

  Fence({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  for (int32_t i : {begin, in, out, end}) EXPECT_EQ(gSelected[i], 0) << i;
  for (int32_t i = fullBegin; i <= fullEnd; ++i) EXPECT_EQ(gSelected[i], 1) << i;
  // The fence never reached the far groups: they keep their selection.
  EXPECT_EQ(gSelected[farSelected], 1);
  EXPECT_EQ(gSelected[farOther], 0);
  EXPECT_EQ(gSelected[farBegin], 0);
  EXPECT_EQ(gSelected[wholeMember], 1);
  EXPECT_EQ(gSelected[wholeBegin], 1);
}

TEST_F(AreaSelectTest, AShortArcIsJudgedWithASampleBeyondItsEnd) {
  // Radius 10 pixels: the step is 18 degrees, past the arc's end at 10.
  const int32_t arc = AddArcW(100, 100, 10, 0, 10);
  Fence({{105, 98}, {115, 98}, {115, 105}, {105, 105}});
  EXPECT_EQ(gSelected[arc], 0);
  Fence({{105, 95}, {115, 95}, {115, 105}, {105, 105}});
  EXPECT_EQ(gSelected[arc], 1);
}

}  // namespace
