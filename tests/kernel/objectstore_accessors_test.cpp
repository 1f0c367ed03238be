// Geometry and attribute accessors with their dispatch on the kind, and the
// display colours: selection colours, pen colours, grey for inactive layers.
#include <cmath>
#include <string>
#include <vector>

#include "kernel/host.h"
#include "objectstore_test_fixture.h"
#include "state/drawing.h"

namespace {

// A record of a later kind, entered directly into its pool.
template <typename Rec>
Rec& Enter(RecordPool<Rec>& pool, TObjectKind kind) {
  // The record sits in a pool slot and the table entry carries that slot number. The entry goes
  // directly after gObjectCount, so the caller finds the object under the new gObjectCount and
  // fills the fields through the returned reference.
  const int32_t slot = pool.Acquire();
  InsertObjectEntry(kind, slot);
  return pool[slot];
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry

TEST_F(ObjectStoreTest, LinePointsOfAPolygonAreItsPickedEdge) {
  Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ASSERT_TRUE(AddPolygon(0));
  // Edge k runs from point k to point k + 1, counted from 1, so edge 2 of this square runs from
  // (10, 0) to (10, 10).
  gPickedPolygonEdge = 2;
  // A polygon has no line ends to report, so this marker value has to survive the call.
  gObjLineStart = 7;
  double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 10);
  EXPECT_EQ(y2, 10);
  EXPECT_EQ(gObjLineStart, 7);
  // An edge past the last point names nothing.
  gPickedPolygonEdge = 4;
  // Edge 4 would need a fifth point and only four are stored. The outputs must then keep what the
  // caller put in them.
  x1 = -1;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_EQ(x1, -1);
}

TEST_F(ObjectStoreTest, DepthNoiseReadsAsZero) {
  // Depths of tiny or huge magnitude and NaN read as 0, while the other end of the same line keeps
  // its value. In the first case 0.000001 becomes 0 and 5 stays 5.
  const struct {
    double z1, z2, want1, want2;
  } cases[] = {
      {0.000001, 5, 0, 5},
      {2e8, -3, 0, -3},
      {std::nan(""), 5, 0, 0},
      {-1e-6, std::nan(""), 0, 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(AddLine3D(0, 1, 2, 0, 3, 4, 0));
    // The depths are written straight into the record, because the cleaning under test belongs to
    // the read. gRecordIndex leads from the object number to the slot in the pool.
    TLineRecord& r = gLinePool[gRecordIndex[gObjectCount]];
    r.Z1 = c.z1;
    r.Z2 = c.z2;
    double x1, y1, z1, x2, y2, z2;
    GetLinePoints3D(gObjectCount, x1, y1, z1, x2, y2, z2);
    EXPECT_EQ(z1, c.want1) << c.z1;
    EXPECT_EQ(z2, c.want2) << c.z2;
    EXPECT_EQ(x2, 3);
  }
}

TEST_F(ObjectStoreTest, LineSettersKeepDepth) {
  ASSERT_TRUE(AddLine3D(0, 1, 1, 7, 2, 2, 8));
  // This setter takes x and y only, so the depths 7 and 8 from the creation must still be there
  // afterwards.
  SetLinePoints(1, 10, 20, 30, 40);
  SetLineEnds(1, 2, 3);
  double x1, y1, z1, x2, y2, z2;
  GetLinePoints3D(1, x1, y1, z1, x2, y2, z2);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y2, 40);
  EXPECT_EQ(z1, 7);
  EXPECT_EQ(z2, 8);
  // Line ends have no output parameter: GetLinePoints3D leaves them in these globals, which hold
  // the values of the line read last.
  EXPECT_EQ(gObjLineStart, 2);
  EXPECT_EQ(gObjLineEnd, 3);
}

TEST_F(ObjectStoreTest, ArcSettersNormaliseOrKeepAngles) {
  ASSERT_TRUE(AddArc(0, 0, 0, 5, 5, 0, 90, 0));
  double cx, cy, r1, r2;
  float s, e, rot;
  // SetArcData normalises: the radius -4 is stored as 4, and equal angles such as 30 and 30 mean a
  // full ellipse, stored as 0 to 360.
  SetArcData(1, 1, 2, -4, 3, 30, 30, 10);
  GetArcData(1, cx, cy, r1, r2, s, e, rot);
  EXPECT_EQ(r1, 4);
  EXPECT_EQ(r2, 3);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 360);
  // SetArcAngles stores what it is given, so 400 is not reduced to 40 and an end below the start
  // stays there. Its last argument is the rotation, read back below on its own.
  SetArcAngles(1, 400, 20, 45);
  GetArcData(1, cx, cy, r1, r2, s, e, rot);
  EXPECT_EQ(s, 400);
  EXPECT_EQ(e, 20);
  float rotation = 0;
  GetArcRotation(1, rotation);
  EXPECT_EQ(rotation, 45);
}

TEST_F(ObjectStoreTest, GettersLeaveOutputsForOtherKinds) {
  ASSERT_TRUE(AddLine(0, 1, 1, 2, 2));
  // The getters dispatch on the kind and write nothing when it does not fit. Each output therefore
  // starts with a value that a successful read would replace.
  double cx = -1, cy = -1, r1 = -1, r2 = -1, bx = -1;
  float s = -1, e = -1, rot = -1;
  GetArcData(1, cx, cy, r1, r2, s, e, rot);
  // One variable can stand for all eight outputs, since a write through any of them would change
  // it.
  GetBezierPoints(1, bx, bx, bx, bx, bx, bx, bx, bx);
  uint16_t count = 77;
  PolygonToPointBuffer(1, count);
  EXPECT_EQ(cx, -1);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(bx, -1);
  EXPECT_EQ(count, 77);
  SetArcData(1, 9, 9, 9, 9, 9, 9, 9);  // no effect on the line
  double x1, y1, x2, y2;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_EQ(x1, 1);
}

TEST_F(ObjectStoreTest, BezierPointsRoundTrip) {
  // The creator multiplies pixels by the zoom, so 1 is stored as 2 and 8 as 16.
  gZoom = 2;
  ASSERT_TRUE(AddBezier(5, 1, 2, 3, 4, 5, 6, 7, 8));
  double p[8];
  GetBezierPoints(1, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  EXPECT_EQ(p[0], 2);
  EXPECT_EQ(p[7], 16);
  // The setter takes world coordinates: the zoom is still 2, yet 9 comes back as 9.
  SetBezierPoints(1, 0, 0, 0, 0, 0, 0, 9, 9);
  GetBezierPoints(1, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  EXPECT_EQ(p[6], 9);
}

TEST_F(ObjectStoreTest, PolygonPointsAreReplacedWhole) {
  gPointCount = 10;
  for (int k = 1; k <= 10; ++k) gPointX[k] = gPointY[k] = k;
  // Style 1 leaves the polygon unfilled, so the creator adds no closing point to the ten.
  gCurrentLineStyle = 1;
  ASSERT_TRUE(AddPolygon(0x0000AA));
  gPointX[1] = 100;
  gPointX[2] = 200;
  gPointX[3] = 300;
  // The new list comes from the point buffer and its length from the argument. The point count of
  // the object falls from ten to three, with nothing left of the longer list.
  SetPolygonPoints(1, 3);
  uint16_t count = 0;
  // Cleared first, so that the colour seen below can only come from the read.
  gObjColour = 0;
  PolygonToPointBufferWithColour(1, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(gPointX[3], 300);
  EXPECT_EQ(gObjColour, 0x0000AA);
}

TEST_F(ObjectStoreTest, SplineModeBelongsToSplinesOnly) {
  Points({{0, 0}, {1, 1}, {2, 0}});
  ASSERT_TRUE(AddSpline(0));
  Points({{0, 0}, {1, 1}, {2, 0}});
  ASSERT_TRUE(AddPolygon(0));
  SetSplineMode(1, 1);
  // Object 2 is a polygon. Polygons and splines both hold point lists, but only the spline accepts
  // a mode.
  SetSplineMode(2, 1);
  uint8_t mode = 9;
  GetSplineMode(1, mode);
  EXPECT_EQ(mode, 1);
  // 9 is not the mode that was set, so finding it again shows that the getter wrote nothing for
  // the polygon.
  mode = 9;
  GetSplineMode(2, mode);
  EXPECT_EQ(mode, 9);
}

// ---------------------------------------------------------------------------
// Attributes

TEST_F(ObjectStoreTest, LayerOfKindsWithoutRecordIsTheCurrentOne) {
  gCurrentLayer = 5;
  gCurrentSubLayer = 6;
  // Slot 0 means that no record belongs to this entry. The layer getters have nothing to read and
  // fall back on the current layer and sub-layer.
  InsertObjectEntry(kKindGroupEnd, 0);
  EXPECT_EQ(GetLayer(1), 5);
  EXPECT_EQ(GetSubLayer(1), 6);
  tgruppendaten& group = Enter(gGroupPool, kKindGroupBegin);
  group.Layer = 0;  // reads as layer 1
  group.SubLayer = 4;
  EXPECT_EQ(GetLayer(2), 1);
  EXPECT_EQ(GetSubLayer(2), 4);
  // Every kind with a record takes a new layer and sub-layer.
  Enter(gTextPool, kKindText);
  Enter(gRasterPool, kKindFill);
  Enter(gMetafilePool, kKindMetafile);
  Enter(gFlowTextPool, kKindFlowText);
  Enter(gDimensionPool, kKindDimension);
  // The loop starts at 2 because object 1, the group end, has no record to write to. The new
  // values 9 and 10 differ from the current 5 and 6, so the fallback cannot pass for a stored
  // value.
  for (int32_t i = 2; i <= gObjectCount; ++i) {
    SetLayer(i, 9);
    SetObjectSubLayer(i, 10);
    EXPECT_EQ(GetLayer(i), 9) << i;
    EXPECT_EQ(GetSubLayer(i), 10) << i;
  }
}

TEST_F(ObjectStoreTest, LineStyleAndPenOfKindsWithoutThem) {
  Points({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_TRUE(AddGradient(1, 0, 0, 0, 0));
  Ttextdaten& text = Enter(gTextPool, kKindText);
  text.Colour = 0x333333;
  tmessdaten& dim = Enter(gDimensionPool, kKindDimension);
  // A dimension answers with the pen of its dimension lines, which lies in the nested style. The
  // gradient and the text have no pen of their own and report 1.
  dim.Style.DimLinePen = 7;
  for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(GetLineStyle(i), 1) << i;
  EXPECT_EQ(GetPen(1), 1);
  EXPECT_EQ(GetPen(2), 1);
  EXPECT_EQ(GetPen(3), 7);
  int32_t colour = 0;
  GetObjectColour(2, colour);
  EXPECT_EQ(colour, 0x333333);
}

TEST_F(ObjectStoreTest, PropertyDialogsSeeListNumbersOfStyles) {
  // While a property dialog is open, some styles read 39 nearer to zero with their sign kept: 75
  // gives 36, -80 gives -41 and 175 gives 136. The last two cases, 69 and 120, lie outside the
  // shifted ranges and read as stored.
  const struct {
    int16_t stored, shown;
  } cases[] = {{75, 36}, {-80, -41}, {175, 136}, {-175, -136}, {69, 69}, {120, 120}};
  for (const auto& c : cases) {
    Points({{0, 0}, {1, 0}, {1, 1}});
    gCurrentLineStyle = c.stored;
    ASSERT_TRUE(AddPolygon(0));
    const int32_t i = gObjectCount;
    // The shifted number appears only with gUndoCopyMade set and gRendererDrawing clear. The
    // renderer needs the stored style even while a dialog is open, and the two checks after this
    // one cover each flag alone.
    gUndoCopyMade = 1;
    gRendererDrawing = 0;
    EXPECT_EQ(GetLineStyle(i), c.shown) << c.stored;
    gRendererDrawing = 1;
    EXPECT_EQ(GetLineStyle(i), c.stored);
    gUndoCopyMade = 0;
    gRendererDrawing = 0;
    EXPECT_EQ(GetLineStyle(i), c.stored);
  }
}

TEST_F(ObjectStoreTest, ConstructionLinesAndGradientsKeepTheirColours) {
  gCurrentLineStyle = 55;
  ASSERT_TRUE(AddLine(0x10, 0, 0, 1, 1));
  EXPECT_TRUE(IsConstructionLineStyle(1));
  gCurrentLineStyle = 1;
  ASSERT_TRUE(AddLine(0x10, 0, 0, 1, 1));
  Points({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_TRUE(AddGradient(1, 0x10, 0x20, 0, 0));
  for (int32_t i = 1; i <= 3; ++i) SetObjectColour(i, 0x99);
  int32_t c1 = 0, c2 = 0, c3 = 0, second = 0;
  GetObjectColour(1, c1);
  GetObjectColour(2, c2);
  GetGradientColours(3, c3, second);
  EXPECT_EQ(c1, 0x10);
  EXPECT_EQ(c2, 0x99);
  EXPECT_EQ(c3, 0x10);
}

TEST_F(ObjectStoreTest, PenAndStyleTransfersSpareProtectedShapes) {
  gCurrentLineStyle = 55;
  ASSERT_TRUE(AddLine(0, 0, 0, 1, 1));  // 1: construction line
  gCurrentLineStyle = 2;
  ASSERT_TRUE(AddLine(0, 0, 0, 1, 1));  // 2: plain line
  gCurrentLineStyle = -1;
  ASSERT_TRUE(AddArc(0, 0, 0, 5, 5, 0, 360, 0));  // 3: filled circle
  gCurrentLineStyle = 3;
  // Set only now, so the three shapes before it carry the default pen and this arc alone has pen
  // 200.
  gCurrentPen = 200;
  ASSERT_TRUE(AddArc(0, 0, 0, 5, 5, 0, 360, 0));  // 4: pen 200
  // Pen and style are protected separately. The construction line keeps both, the filled circle
  // takes pen 9 but keeps its style -1, and the arc with pen 200 keeps the pen but takes style 4.
  for (int32_t i = 1; i <= 4; ++i) {
    TransferPen(i, 9);
    TransferLineStyle(i, 4);
  }
  TransferLineStyle(2, -2);  // lines take no filled style
  EXPECT_EQ(GetPen(1), 1);
  EXPECT_EQ(GetLineStyle(1), 55);
  EXPECT_EQ(GetPen(2), 9);
  EXPECT_EQ(GetLineStyle(2), 4);
  EXPECT_EQ(GetPen(3), 9);
  EXPECT_EQ(GetLineStyle(3), -1);
  EXPECT_EQ(GetPen(4), 200);
  EXPECT_EQ(GetLineStyle(4), 4);
  // Drawing mode 120 gives filled shapes the style too.
  gDrawingMode = 120;
  TransferLineStyle(3, 6);
  EXPECT_EQ(GetLineStyle(3), 6);
}

TEST_F(ObjectStoreTest, FillBlockAccessors) {
  ASSERT_TRUE(AddBezier(0, 0, 0, 1, 1, 2, 2, 3, 3));
  SetTexture(1, 4, 50, 180);
  SetTexture(1, -1, 0, 90);  // only the rotation changes
  int16_t number = 0, rotation = 0;
  uint8_t size = 0;
  GetTexture(1, number, size, rotation);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(size, 50);
  EXPECT_EQ(rotation, 90);
  // Size 0 is written past the setter. The getter reads it as 100, so a record without a texture
  // size yields a full-size texture.
  gBezierPool[gRecordIndex[1]].Fill.TextureSize = 0;
  GetTexture(1, number, size, rotation);
  EXPECT_EQ(size, 100);
  SetOutlineFlag(1, 1);
  SetFillColour(1, 0xABCDEF);
  SetHatchAngle(1, 30);
  SetTransparency(1, 128);
  float angle = 0;
  GetHatchAngle(1, angle);
  EXPECT_EQ(GetOutlineFlag(1), 1);
  EXPECT_EQ(GetFillColour(1), 0xABCDEF);
  EXPECT_EQ(angle, 30);
  EXPECT_EQ(GetTransparency(1), 128);
  // Lines have no fill block; gradients only transparency.
  ASSERT_TRUE(AddLine(0, 0, 0, 1, 1));
  // Both directions are harmless for a line: the setter does nothing and the getters return 0.
  SetFillColour(2, 5);
  EXPECT_EQ(GetFillColour(2), 0);
  EXPECT_EQ(GetOutlineFlag(2), 0);
  Points({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_TRUE(AddGradient(1, 0, 0, 0, 0));
  SetTransparency(3, 40);
  // A gradient accepts the transparency above but ignores the hatch angle, and reading the angle
  // leaves the output at -1.
  SetHatchAngle(3, 10);
  angle = -1;
  GetHatchAngle(3, angle);
  EXPECT_EQ(GetTransparency(3), 40);
  EXPECT_EQ(angle, -1);
}

TEST_F(ObjectStoreTest, GradientTypeDecoding) {
  const struct {
    // One byte holds the type and two flags. Above 150 both flags are set and 150 is taken off, so
    // 153 is type 3. From 51 on only hls is set and 50 is taken off, so 57 is type 7. A byte of
    // exactly 50 is still a plain type.
    uint8_t stored, type, hls, ccw;
  } cases[] = {{153, 3, 1, 1}, {57, 7, 1, 0}, {50, 50, 0, 0}, {151, 1, 1, 1}, {4, 4, 0, 0}};
  Points({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_TRUE(AddGradient(1, 0, 0, 0, 0));
  for (const auto& c : cases) {
    gPolygonPool[gRecordIndex[1]].GradientType = c.stored;
    uint8_t type, hls, ccw;
    GetGradientType(1, type, hls, ccw);
    EXPECT_EQ(type, c.type) << int(c.stored);
    EXPECT_EQ(hls, c.hls) << int(c.stored);
    EXPECT_EQ(ccw, c.ccw) << int(c.stored);
  }
  // Both flags add 150 to the type, so type 2 is stored as 152.
  SetGradientType(1, 2, 1, 1);
  EXPECT_EQ(gPolygonPool[gRecordIndex[1]].GradientType, 152);
}

// A hatch name is cleaned for use as a file name and joins the drawing's
// list of hatches in use, once.
TEST_F(ObjectStoreTest, HatchNamesAreCleanedAndListed) {
  ClearDrawingLists();
  Points({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_TRUE(AddPolygon(0));
  ASSERT_TRUE(AddLine(0, 0, 0, 1, 1));
  Points({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_TRUE(AddPolygon(0));
  // Characters are replaced one for one: the slash and the question mark become hyphens, the
  // asterisk an x, and the dot inside the name an underscore. Brackets and the dot of the
  // extension stay.
  SetHatchName(1, "Beton 1/2.5*?(12345678).TSC");
  SetHatchName(2, "Holz.TSC");  // a line has no hatch
  // The same name on a second polygon must not add a second list entry, and the name given to the
  // line must add none.
  SetHatchName(3, "Beton 1/2.5*?(12345678).TSC");
  std::string name;
  GetHatchName(1, name);
  EXPECT_EQ(name, "Beton 1-2_5x-(12345678).TSC");
  EXPECT_EQ(bildschraffurnamen, std::vector<std::string>{"Beton 1-2_5x-(12345678).TSC"});
  ClearDrawingLists();
  // Exports drop the bracketed user code and the extension.
  gExportRunning = 1;
  GetHatchName(1, name);
  // Ten characters are gone from the end: the stored name has 27 and 17 remain.
  EXPECT_EQ(name, "Beton 1-2_5x-(123");
  // This name is exactly ten characters long. Cutting it would leave nothing, so it comes back
  // whole.
  gPolygonPool[gRecordIndex[1]].Fill.HatchName = "(Name).TSC";
  GetHatchName(1, name);
  EXPECT_EQ(name, "(Name).TSC");
}

// ---------------------------------------------------------------------------
// Display colours

TEST_F(ObjectStoreTest, SelectedObjectsTakeTheChosenSelectionColour) {
  // A filled style is needed here, so that the circle shows a fill colour beside its line colour.
  gCurrentLineStyle = -1;
  ASSERT_TRUE(AddArc(0x0A0B0C, 0, 0, 5, 5, 0, 360, 0));
  SetFillColour(1, 0x0D0E0F);
  Points({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_TRUE(AddGradient(1, 0x111111, 0x222222, 0, 0));
  SetSelected(1, 1);
  SetSelected(2, 1);
  const struct {
    uint8_t choice;
    int32_t colour;
  } cases[] = {{0, 0x0000FF}, {1, 0x008000}, {2, 0xFF0000}};
  for (const auto& c : cases) {
    // The choice is read at each query, so nothing has to be selected again between the cases. The
    // selection colour replaces the line colour, the fill colour and both gradient colours.
    gSelectionColourChoice = c.choice;
    int32_t colour = 0, g1 = 0, g2 = 0;
    GetDisplayColour(1, colour);
    GetGradientDisplayColours(2, g1, g2);
    EXPECT_EQ(colour, c.colour);
    // GetDisplayColour also reports through this flag whether its last answer was a selection
    // colour. It goes back to 0 below, when the own colour is returned.
    EXPECT_EQ(gSelectionColourUsed, 1);
    EXPECT_EQ(GetFillDisplayColour(1), c.colour);
    EXPECT_EQ(g1, c.colour);
    EXPECT_EQ(g2, c.colour);
  }
  // "Nicht einfärben": selected objects keep their own colours.
  gSelectionColourChoice = 3;
  int32_t colour = 0, g1 = 0, g2 = 0;
  GetDisplayColour(1, colour);
  GetGradientDisplayColours(2, g1, g2);
  EXPECT_EQ(colour, 0x0A0B0C);
  EXPECT_EQ(gSelectionColourUsed, 0);
  EXPECT_EQ(GetFillDisplayColour(1), 0x0D0E0F);
  EXPECT_EQ(g1, 0x111111);
  EXPECT_EQ(g2, 0x222222);
  // Marked objects count as selected only while partial marking is on.
  gSelectionColourChoice = 0;
  SetSelected(1, 0);
  SetMarked(1, 1);
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x0A0B0C);
  gPartialMarking = 1;
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x0000FF);
  // A symbol being saved shows no selection.
  gSavingSymbol = 1;
  // The object is still marked and partial marking is still on, so only gSavingSymbol can bring
  // back the own colour.
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x0A0B0C);
}

TEST_F(ObjectStoreTest, PenColoursReplaceOwnColoursWhenSwitchedOff) {
  // The table is indexed by pen number. The line created below takes pen 3 from gCurrentPen and so
  // refers to this entry.
  gPenColours[3] = 0x445566;
  gCurrentPen = 3;
  ASSERT_TRUE(AddLine(0x0000FF, 0, 0, 1, 1));
  int32_t colour = 0;
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x0000FF);
  // With the flag at 0 the colour comes from the pen table, and with 1 from the object itself.
  gShowPenWidthsAndColours = 0;
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x445566);
  // Drawing mode 120 shows own colours outside the main window's redraws.
  gDrawingMode = 120;
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x0000FF);
  gMainWindowDrawing = 1;
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x445566);
  // The tool highlight wins over everything.
  gToolHighlightActive = 1;
  gToolHighlightColour = 0x00FFFF;
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x00FFFF);
  gToolHighlightActive = 0;
  // Raster images keep the caller's colour in own-colour mode.
  gShowPenWidthsAndColours = 1;
  Enter(gRasterPool, kKindRaster);
  // The colour parameter is input as well here: for a raster image it passes through unchanged.
  colour = 0x777777;
  GetDisplayColour(2, colour);
  EXPECT_EQ(colour, 0x777777);
}

TEST_F(ObjectStoreTest, InactiveLayersAreGreyOnScreenButNotInPrint) {
  gCurrentLayer = 2;
  gCurrentLineStyle = -1;
  ASSERT_TRUE(AddArc(0x0000FF, 0, 0, 5, 5, 0, 360, 0));
  SetFillColour(1, 0x00FF00);
  // The circle was created on layer 2. Moving the current layer to 1 afterwards is what makes its
  // layer inactive.
  gCurrentLayer = 1;
  gGreyInactiveLayers = 1;
  int32_t colour = 0;
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, kGreyColour);
  EXPECT_EQ(gGreyedColourUsed, 1);
  EXPECT_EQ(GetFillDisplayColour(1), kGreyColour);
  // Grey is a help on the screen only. Printing returns the own colours and also takes back
  // gGreyedColourUsed.
  gPrinting = 1;
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x0000FF);
  EXPECT_EQ(gGreyedColourUsed, 0);
  EXPECT_EQ(GetFillDisplayColour(1), 0x00FF00);
  // The export keeps line colours but not fill colours out of the grey.
  gPrinting = 0;
  gDxfExportMode = 1;
  GetDisplayColour(1, colour);
  EXPECT_EQ(colour, 0x0000FF);
  EXPECT_EQ(GetFillDisplayColour(1), kGreyColour);
}

TEST_F(ObjectStoreTest, InactiveSubLayersAreGreyOnLayersWithSeveral) {
  // Layers 1 and 2 each get two named sub-layers and so count as layers with several. Layer 3 gets
  // none, which is why its sub-layer 5 is not greyed below.
  for (int layer : {1, 2}) {
    gSubLayerNames[layer][1].assign(1, 'A');
    gSubLayerNames[layer][2].assign(1, 'B');
  }
  // For a layer that is not current, this entry decides which sub-layer is active. For the current
  // layer gCurrentSubLayer decides.
  gActiveSubLayer[2] = 2;
  gGreyInactiveSubLayers = 1;
  const struct {
    uint8_t layer, subLayer;
    // Line and fill differ in one case: on layer 2 the active sub-layer keeps its line colour,
    // while the fill goes grey.
    bool lineGrey, fillGrey;
  } cases[] = {
      {1, 1, false, false},  // current layer and sub-layer
      {1, 2, true, true},    // current layer, other sub-layer
      {2, 2, false, true},   // other layer, its active sub-layer
      {2, 1, true, true},    // other layer, inactive sub-layer
      {3, 5, false, false},  // a layer with one sub-layer only
  };
  for (const auto& c : cases) {
    gCurrentLayer = c.layer;
    gCurrentSubLayer = c.subLayer;
    gCurrentLineStyle = -1;
    ASSERT_TRUE(AddArc(0x0000FF, 0, 0, 5, 5, 0, 360, 0));
    const int32_t i = gObjectCount;
    SetFillColour(i, 0x00FF00);
    // The object took its layer from the case. The current layer and sub-layer go back to 1 and 1
    // before the colours are read.
    gCurrentLayer = 1;
    gCurrentSubLayer = 1;
    int32_t colour = 0;
    GetDisplayColour(i, colour);
    EXPECT_EQ(colour == kGreyColour, c.lineGrey) << int(c.layer) << "/" << int(c.subLayer);
    EXPECT_EQ(GetFillDisplayColour(i) == kGreyColour, c.fillGrey)
        << int(c.layer) << "/" << int(c.subLayer);
  }
}

TEST_F(ObjectStoreTest, TransparencyNeedOnlyForDrawnTransparentObjects) {
  Points({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_TRUE(AddPolygon(0));
  TRasterRecord& raster = Enter(gRasterPool, kKindRaster);
  int calls = 0;
  // The callback says that everything is drawn and counts how often it is asked.
  auto all = [&](int32_t) { ++calls; return true; };
  UpdateTransparencyNeeded(all);
  EXPECT_EQ(gTransparencyNeeded, 0);
  EXPECT_EQ(calls, 0) << "only transparent objects are asked whether they are drawn";
  raster.Transparency = 1;
  UpdateTransparencyNeeded(all);
  EXPECT_EQ(gTransparencyNeeded, 1);
  // Object 2, the raster image, is transparent but not drawn, so the flag has to fall back to 0
  // instead of keeping its earlier 1.
  UpdateTransparencyNeeded([](int32_t i) { return i != 2; });
  EXPECT_EQ(gTransparencyNeeded, 0);
  // Now the polygon is transparent and the callback reports it as drawn, so one such object is
  // enough.
  SetTransparency(1, 10);
  UpdateTransparencyNeeded([](int32_t i) { return i != 2; });
  EXPECT_EQ(gTransparencyNeeded, 1);
  // With transparency display off the drawing is not walked.
  gShowTransparency = 0;
  calls = 0;
  UpdateTransparencyNeeded(all);
  EXPECT_EQ(gTransparencyNeeded, 0);
  EXPECT_EQ(calls, 0);
}
