// Attribute changes on the selection: undo steps, the redraw request, the
// sign rules of line styles, the pen exceptions, the colour rules of the
// palette, hatch names, text formats and textures.
#include <QImage>

#include "attribute_edit_fixture.h"
#include "kernel/images_store.h"

namespace {

// Checks how edits of pens, line styles, colours, hatches, textures and text formats treat each
// kind of selected object. A test builds objects, gives them distinctive starting values, selects
// them and calls the edit, which takes its new value from the current settings, the host or its
// arguments. Most tests set gUndoCopyMade first, so that no undo copy is made and the object
// numbers stay valid. Where the copy is wanted, the objects have to be looked up again afterwards.
class AttributesTest : public AttributeEditTest {};

TEST_F(AttributesTest, UndoStepOnlyInNonEmptyDrawingAndRedrawRequestAlways) {
  // The crosshair is passed on in whole pixels, rounded to the nearest: 12.4 becomes 12 and 7.6
  // becomes 8.
  gCrosshairX = 12.4;
  gCrosshairY = 7.6;
  ApplyPenToSelection();
  EXPECT_EQ(gCurrentUndoStep, 1) << "an empty drawing opens no step";
  ASSERT_EQ(host.crosshairs.size(), 1u);
  EXPECT_EQ(host.crosshairs[0], std::make_pair(12.0, 8.0));
  EXPECT_EQ(gCrosshairX, -1.0);
  EXPECT_EQ(gPartialRedraw, 1);

  const int32_t line = NewLine(0, 0, 10, 0);
  LineRec(line).Pen = 3;
  gPartialRedraw = 0;
  gCurrentPen = 7;
  gSelectionMinX = 100, gSelectionMinY = 200, gSelectionMaxX = 300, gSelectionMaxY = 400;
  gZoom = 2.0;
  ApplyPenToSelection();
  EXPECT_EQ(gCurrentUndoStep, 2) << "nothing selected still opens a step";
  EXPECT_EQ(LineRec(line).Pen, 3);
  // The selection bounds are world units and the rectangle is pixels, with 10 pixels added on
  // every side. At zoom 2 the left edge is 100 / 2 - 10 = 40 and the right edge 300 / 2 + 10 =
  // 160; top and bottom give 90 and 210 in the same way.
  EXPECT_EQ(gRedrawRect.Left, 40);
  EXPECT_EQ(gRedrawRect.Top, 90);
  EXPECT_EQ(gRedrawRect.Right, 160);
  EXPECT_EQ(gRedrawRect.Bottom, 210);
  EXPECT_EQ(gPartialRedraw, 1);

  // A caller that made the copy already: no second step.
  gUndoCopyMade = 1;
  Select({line});
  ApplyPenToSelection();
  EXPECT_EQ(gCurrentUndoStep, 2);
  EXPECT_EQ(LineRec(line).Pen, 7);
}

TEST_F(AttributesTest, LineStyleKeepsFilledShapesFilledAndConstructionStyles) {
  // The sign of a style tells filled from unfilled. With 7 as the new style, the square at -5 must
  // become -7 and the one at 5 must become 7, while style 55 marks construction objects that keep
  // their value.
  const int32_t filled = NewSquare(0, 0, 10, -5);
  const int32_t plain = NewSquare(20, 0, 10, 5);
  const int32_t construction = NewLine(0, 0, 5, 5, 55);
  const int32_t constructionArc = NewArc(50, 50, 5, 5, 0, 360, 55);
  const int32_t filledArc = NewArc(80, 50, 5, 5, 0, 360, -3);
  const int32_t line = NewLine(0, 0, 9, 9, 2);
  SelectAll();
  gCurrentLineStyle = 7;
  ApplyLineStyleToSelection();
  // The copy moved the objects: find them again by their order among the selected.
  std::vector<int32_t> sel;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (gSelected[i]) sel.push_back(i);
  // The checks below index sel up to 5, so a wrong count has to stop the test here. They also rely
  // on the copies keeping the order in which the objects were created.
  ASSERT_EQ(sel.size(), 6u);
  EXPECT_EQ(PolyRec(sel[0]).LineStyle, -7);
  EXPECT_EQ(PolyRec(sel[1]).LineStyle, 7);
  EXPECT_EQ(LineRec(sel[2]).LineStyle, 55);
  EXPECT_EQ(ArcRec(sel[3]).LineStyle, 55) << "a construction arc must not become a filled disc";
  EXPECT_EQ(ArcRec(sel[4]).LineStyle, -7);
  EXPECT_EQ(LineRec(sel[5]).LineStyle, 7);

  // Drawing mode 120 (a hatch dropped from the side panel) writes the value as given.
  gDrawingMode = 120;
  gCurrentLineStyle = -101;
  ApplyLineStyleToSelection();
  // The second square stood at 7 and still receives the minus sign, so in this mode the sign of
  // the old style no longer decides.
  for (int32_t i : {sel[0], sel[1]}) EXPECT_EQ(PolyRec(i).LineStyle, -101);
  (void)filled, (void)plain, (void)construction, (void)constructionArc, (void)filledArc, (void)line;
}

TEST_F(AttributesTest, PenSparesConstructionObjectsAndNegativeShapePensAndRefusesBadPens) {
  const int32_t line = NewLine(0, 0, 1, 1);
  const int32_t construction = NewLine(0, 0, 1, 1, 62);
  const int32_t arc = NewArc(5, 5, 2, 2);
  const int32_t constructionArc = NewArc(5, 5, 3, 3, 0, 360, 51);
  // Line and arc both start at 200, which a signed byte reads as -56. The line is overwritten with
  // 4, but the arc keeps its 200: the exception holds for shapes, not for lines.
  LineRec(line).Pen = 200;
  ArcRec(arc).Pen = 200;
  gUndoCopyMade = 1;  // no copy: the numbers stay
  SelectAll();
  gCurrentPen = 4;
  ApplyPenToSelection();
  EXPECT_EQ(LineRec(line).Pen, 4);
  // Styles 62 and 51 are both treated as construction, so these objects stay at pen 1, which they
  // had from their creation.
  EXPECT_EQ(LineRec(construction).Pen, 1);
  EXPECT_EQ(ArcRec(arc).Pen, 200);
  EXPECT_EQ(ArcRec(constructionArc).Pen, 1);

  // 25 is the first value past the limit. The line keeps the 4 from the call before, so a refused
  // pen is neither clamped nor stored.
  gCurrentPen = 25;
  ApplyPenToSelection();
  EXPECT_EQ(LineRec(line).Pen, 4) << "pens beyond 24 are refused";
  gCurrentSubLayer = 65;
  ApplySubLayerToSelection();
  EXPECT_EQ(LineRec(line).SubLayer, 1) << "sub-layers beyond 64 are refused";
  gCurrentSubLayer = 3;
  ApplySubLayerToSelection();
  EXPECT_EQ(LineRec(line).SubLayer, 3);
}

TEST_F(AttributesTest, PaletteColoursFilledShapesAndEveryNonWhiteFillPixel) {
  QImage picture(3, 1, QImage::Format_RGB888);
  picture.setPixel(0, 0, qRgb(255, 255, 255));
  // One step away from white in the blue channel. It shows that only exact white counts as
  // background, with no tolerance for nearly white pixels.
  picture.setPixel(1, 0, qRgb(255, 255, 254));
  picture.setPixel(2, 0, qRgb(0, 0, 0));
  // This flag turns the next raster image into a fill object, so it must be set before
  // AddRasterImage. The kind is asserted below because the pixel checks make sense only for a
  // fill.
  gNextRasterIsFill = 1;
  ASSERT_TRUE(AddRasterImage(picture, 0, 0, 0, 3, 0, 0, 1));
  StampNewObject(gObjectCount);
  const int32_t fill = gObjectCount;
  ASSERT_EQ(GetObjectKind(fill), kKindFill);
  const int32_t filled = NewSquare(0, 0, 10, -1);
  const int32_t unfilled = NewSquare(20, 0, 10, 1);
  // A starting colour that neither command uses, so an untouched field can be told from a written
  // one.
  PolyRec(filled).Colour = PolyRec(unfilled).Colour = 0x111111;
  gUndoCopyMade = 1;
  SelectAll();

  // The palette commands: primary colour in mode 901, then the secondary colour.
  gDrawingMode = 901;
  gCurrentColour = 0x0000FF;
  ApplyColourToSelection();
  // For a filled shape the primary colour goes to the fill and leaves the outline alone; an
  // unfilled shape has only its line colour to take it. The palette call below then reaches the
  // outline of the filled square and passes over the unfilled one.
  EXPECT_EQ(PolyRec(filled).Fill.FillColour, 0x0000FF);
  EXPECT_EQ(PolyRec(filled).Colour, 0x111111);
  EXPECT_EQ(PolyRec(unfilled).Colour, 0x0000FF);
  ApplyPaletteColourToSelection(0x336699);  // red 0x99, green 0x66, blue 0x33
  EXPECT_EQ(PolyRec(filled).Colour, 0x336699);
  EXPECT_EQ(PolyRec(unfilled).Colour, 0x0000FF);

  uint8_t transparency = 0;
  QImage result;
  GetRasterImageBitmap(fill, transparency, result);
  EXPECT_EQ(result.pixel(0, 0), qRgb(255, 255, 255));
  // Colour values hold red in the lowest byte, whereas qRgb takes red first, so 0x336699 reads
  // back as 0x99, 0x66, 0x33. The nearly white and the black pixel end up equal: the colour
  // replaces a pixel and does not tint it.
  EXPECT_EQ(result.pixel(1, 0), qRgb(0x99, 0x66, 0x33));
  EXPECT_EQ(result.pixel(2, 0), qRgb(0x99, 0x66, 0x33));
}

TEST_F(AttributesTest, SwapTransparencyGradientColoursAndTextures) {
  const int32_t noOutline = NewSquare(0, 0, 10, -1);
  const int32_t outlined = NewSquare(20, 0, 10, -1);
  const int32_t gradient = NewGradient();
  PolyRec(noOutline).Colour = 1, PolyRec(noOutline).Fill.FillColour = 2;
  PolyRec(outlined).Colour = 1, PolyRec(outlined).Fill.FillColour = 2;
  // The outline flag decides the swap: only this square exchanges line and fill colour. Its
  // texture number likewise makes it the only square that the texture call without the extra
  // permission changes.
  PolyRec(outlined).Fill.Outline = 1;
  PolyRec(outlined).Fill.TextureNumber = 3;
  gUndoCopyMade = 1;
  SelectAll();
  SwapColoursOfSelection();
  EXPECT_EQ(PolyRec(noOutline).Colour, 1);
  EXPECT_EQ(PolyRec(outlined).Colour, 2);
  EXPECT_EQ(PolyRec(outlined).Fill.FillColour, 1);
  // A gradient needs no outline flag; its two colours always change places here, from 0x0000FF and
  // 0x00FF00.
  EXPECT_EQ(PolyRec(gradient).Colour, 0x00FF00);
  EXPECT_EQ(PolyRec(gradient).SecondColour, 0x0000FF);

  // Minus one leaves that colour as it is, so a single end of the gradient can be changed.
  SetGradientColoursOfSelection(-1, 0x123456);
  EXPECT_EQ(PolyRec(gradient).Colour, 0x00FF00);
  EXPECT_EQ(PolyRec(gradient).SecondColour, 0x123456);

  SetTextureOfSelection(7, 50, false);
  EXPECT_EQ(PolyRec(outlined).Fill.TextureNumber, 7);
  EXPECT_EQ(PolyRec(outlined).Fill.TextureSize, 50);
  EXPECT_EQ(PolyRec(noOutline).Fill.TextureNumber, 0) << "untextured shapes only when asked";
  // 32768 is one more than a signed 16-bit number can hold. The call is refused as a whole: the
  // untextured square stays at 0 although untextured shapes were asked for, and the size 0 does
  // not replace the 50.
  SetTextureOfSelection(32768, 0, true);
  EXPECT_EQ(PolyRec(noOutline).Fill.TextureNumber, 0);
  EXPECT_EQ(PolyRec(outlined).Fill.TextureSize, 50);
}

TEST_F(AttributesTest, HatchNameGoesOnlyToHatchedShapesAndNeedsAPattern) {
  const int32_t hatched = NewSquare(0, 0, 10, -101);
  const int32_t plain = NewSquare(20, 0, 10, -1);
  PolyRec(hatched).Fill.HatchName = "Alt";
  // gUndoCopyMade is not yet set, so this call would be free to open a step. That makes the
  // unchanged step number below a real check that the missing pattern is noticed before the undo
  // copy.
  SelectAll();
  ApplyHatchNameToSelection();
  EXPECT_EQ(gCurrentUndoStep, 1) << "without a current pattern nothing happens";
  EXPECT_EQ(host.fullRedraws, 0);

  host.hasPattern = true;
  host.pattern = "Neu";
  gUndoCopyMade = 1;
  ApplyHatchNameToSelection();
  // Style -101 is hatched and takes the new name, while -1 is merely filled and keeps its empty
  // one. The successful call asks the host for one full redraw.
  EXPECT_EQ(PolyRec(hatched).Fill.HatchName, "Neu");
  EXPECT_EQ(PolyRec(plain).Fill.HatchName, "");
  EXPECT_EQ(host.fullRedraws, 1);
}

// Each control of the text panel writes its own setting only: a text keeps
// its style, font and height when another setting is applied, an empty font
// box names no font, and flow texts are re-wrapped with the font and height
// they have afterwards.
TEST_F(AttributesTest, TextFormatWritesOnlyTheChangedSetting) {
  struct Case {
    const char* what;
    // Points to the global switch that a row turns on. For gApplyTextStyle the value names the
    // setting: 1 writes bold and 2 writes italic.
    uint8_t* flag;
    uint8_t value;
    std::string panelFont;
    // Expected of the text: font, height, bold, italic, underline.
    std::string font;
    float height;
    uint8_t bold, italic, underline;
    // Expected of the flow text: font, height, angle, and the reflow's pixel height.
    std::string flowFont;
    float flowHeight, flowAngle;
    int16_t reflowHeight;
  } cases[] = {
      {"font", &gApplyFontName, 1, "Courier", "Courier", 7, 1, 0, 1, "Courier", 2.5f, 0, 3},
      {"empty font box", &gApplyFontName, 1, "", "Times New Roman", 7, 1, 0, 1, "Arial", 2.5f, 0, 3},
      {"height", &gApplyTextHeight, 1, "Courier", "Times New Roman", 5, 1, 0, 1, "Arial", 5, 0, 7},
      {"angle", &gApplyTextAngle, 1, "Courier", "Times New Roman", 7, 1, 0, 1, "Arial", 2.5f, 90, 3},
      {"italic", &gApplyTextStyle, 2, "Courier", "Times New Roman", 7, 1, 1, 1, "Arial", 2.5f, 0, 3},
      {"bold", &gApplyTextStyle, 1, "Courier", "Times New Roman", 7, 0, 0, 1, "Arial", 2.5f, 0, 3},
  };
  gUndoCopyMade = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Objects of earlier rows are still in the drawing. If they stayed selected, their flow texts
    // would be re-wrapped too and the count of one reflow would fail.
    DeselectAll();
    const int32_t text = NewText("Hallo");
    Ttextdaten& own = gTextPool[gRecordIndex[text]];
    // The text starts bold, underlined and not italic, the exact opposite of the panel set below,
    // and with another font and height. A setting written by mistake therefore shows in every row.
    own.FontName = "Times New Roman";
    own.Height = 7;
    own.Bold = own.Underline = 1;
    const int32_t flow = NewFlowText("eins zwei drei", 2.5f, 40.0f);
    Select({text, flow});
    host.panel = {false, true, false, c.panelFont, "5", "90"};
    host.reflows.clear();
    *c.flag = c.value;
    ApplyTextFormatToSelection();
    *c.flag = 0;

    const Ttextdaten& t = gTextPool[gRecordIndex[text]];
    EXPECT_EQ(t.FontName, c.font);
    EXPECT_FLOAT_EQ(t.Height, c.height);
    EXPECT_EQ(t.Bold, c.bold);
    EXPECT_EQ(t.Italic, c.italic);
    EXPECT_EQ(t.Underline, c.underline);
    EXPECT_FLOAT_EQ(t.Angle, 0.0f) << "a text takes no angle";

    const Tfliestextdaten& f = FlowRec(flow);
    EXPECT_EQ(f.FontName, c.flowFont);
    EXPECT_FLOAT_EQ(f.FontHeight, c.flowHeight);
    EXPECT_FLOAT_EQ(f.Angle, c.flowAngle);
    // One reflow is expected in each row, even when only the angle or a style changes. Its pixel
    // height follows the height after the edit: 2.5 gives 3, and 5 gives 7.
    ASSERT_EQ(host.reflows.size(), 1u);
    EXPECT_EQ(host.reflows[0], std::make_pair(c.reflowHeight, c.flowFont));
    EXPECT_EQ(gFlowTextWidth, 40);
    // The host puts each word on its own line, so three lines prove that the wrapped text was
    // written back to the record. The style digits stay "0000" in the bold and italic rows as
    // well.
    ASSERT_EQ(f.LineCount, 3);
    EXPECT_EQ(f.Lines.Line(3), "drei");
    EXPECT_EQ(f.Lines.Style(3), "0000");
  }
}

}  // namespace
