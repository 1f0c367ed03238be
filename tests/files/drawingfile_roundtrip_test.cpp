// A drawing with one object of every kind and every drawing section, saved
// and opened again, has the same objects, attributes, layers, sub-layers,
// sheets, views and dimension settings. The tables are compared, not the bytes.
#include <QBuffer>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <iomanip>
#include <random>
#include <sstream>

#include "commands/pictureimport.h"
#include "drawingfile_fixture.h"
#include "kernel/images_store.h"
#include "kernel/selection.h"

namespace {

// Exact text of a double (hex float), so that any change of a bit shows.
std::string Exact(double v) {
  // For example, 0.5 becomes 0x1p-1. A decimal text with six digits would print two doubles that
  // differ in their last bits alike.
  std::ostringstream s;
  s << std::hexfloat << v;
  return s.str();
}

std::string Fill(const TFillBlock& f, bool filled) {
  std::ostringstream s;
  // A texture size of 0 prints as 100, so that an object holding 0 and its copy holding 100
  // compare equal.
  s << " hatch=" << f.HatchName << " outline=" << int(f.Outline) << " fill=" << f.FillColour
    << " tex=" << f.TextureNumber << "/" << int(f.TextureSize == 0 ? 100 : f.TextureSize) << "/"
    << f.TextureRotation << " alpha=" << int(f.Alpha);
  // The file carries a hatch angle only with a hatch, outline or texture.
  if (filled) s << " angle=" << Exact(f.HatchAngle);
  return s.str();
}

// This mirrors the condition under which the file carries a hatch angle. A fill colour or
// transparency alone does not count, so for such an object Describe leaves the angle out of the
// comparison.
bool Filled(const TFillBlock& f) { return !f.HatchName.empty() || f.Outline != 0 || f.TextureNumber != 0; }

std::string MaskPixels(int32_t i) {
  // Converting to RGB32 first makes the text independent of how the mask is stored: an 8-bit grey
  // mask and a 24-bit one with the same greys print alike. The top byte is cut off below because
  // it holds no colour.
  const QImage mask = GetRasterMask(i);
  if (mask.isNull()) return "none";
  const QImage rgb = mask.convertToFormat(QImage::Format_RGB32);
  std::ostringstream s;
  s << rgb.width() << "x" << rgb.height() << ":";
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) s << std::hex << (rgb.pixel(x, y) & 0xFFFFFF) << ",";
  return s.str();
}

// Every stored field of object i.
std::string Describe(int32_t i) {
  // The kind selects the pool, and gRecordIndex gives the slot in it. The round-trip tests compare
  // nothing but these rows for the objects, so a field added to a record has to be added here too,
  // or its loss in the file goes unnoticed. A kind without a branch, such as the end of a group,
  // yields just its kind and its fixed flag.
  std::ostringstream s;
  const TObjectKind kind = GetObjectKind(i);
  const int32_t slot = gRecordIndex[i];
  s << "kind=" << int(kind) << " fixed=" << int(GetFixed(i));
  if (IsLineKind(kind)) {
    const TLineRecord& r = gLinePool[slot];
    s << " " << Exact(r.X1) << "," << Exact(r.Y1) << "," << Exact(r.Z1) << " " << Exact(r.X2) << ","
      << Exact(r.Y2) << "," << Exact(r.Z2) << " c=" << r.Colour << " st=" << r.LineStyle
      << " pen=" << int(r.Pen) << " ends=" << int(r.LineStart) << "/" << int(r.LineEnd)
      << " L=" << int(r.Layer) << "/" << int(r.SubLayer);
  } else if (kind == kKindArc) {
    const tbogendaten& r = gArcPool[slot];
    s << " " << Exact(r.CentreX) << "," << Exact(r.CentreY) << " " << Exact(r.Radius1) << ","
      << Exact(r.Radius2) << " " << r.StartAngle << "," << r.EndAngle << "," << r.Rotation
      << " c=" << r.Colour << " st=" << r.LineStyle << " pen=" << int(r.Pen) << " L=" << int(r.Layer)
      << "/" << int(r.SubLayer) << Fill(r.Fill, Filled(r.Fill));
  } else if (kind == kKindBezier) {
    const Tbezierdaten& r = gBezierPool[slot];
    for (double v : {r.X1, r.Y1, r.X2, r.Y2, r.X3, r.Y3, r.X4, r.Y4}) s << " " << Exact(v);
    s << " c=" << r.Colour << " st=" << r.LineStyle << " pen=" << int(r.Pen) << " L=" << int(r.Layer)
      << "/" << int(r.SubLayer) << Fill(r.Fill, Filled(r.Fill));
  } else if (IsPolygonKind(kind)) {
    const Tpolygondaten& r = gPolygonPool[slot];
    s << " n=" << r.PointCount << "/" << r.OutlineCount;
    // The points of a stored polygon count from 0, unlike the input buffers gPointX and gPointY,
    // which are filled from index 1.
    for (int k = 0; k < r.PointCount; ++k) s << " " << Exact(r.X[k]) << "," << Exact(r.Y[k]);
    s << " c=" << r.Colour << "/" << r.SecondColour << " type=" << int(r.GradientType)
      << " st=" << r.LineStyle << " pen=" << int(r.Pen) << " L=" << int(r.Layer) << "/"
      << int(r.SubLayer) << " mode=" << int(r.SplineMode) << " bg=" << r.BackgroundColour << "/"
      << int(r.Background);
    // For a gradient just the transparency of the fill block is compared; other polygon kinds
    // print the whole block.
    if (kind == kKindGradient) s << " alpha=" << int(r.Fill.Alpha);
    else s << Fill(r.Fill, Filled(r.Fill));
  } else if (kind == kKindDimension) {
    const tmessdaten& r = gDimensionPool[slot];
    const TDimensionStyle& st = r.Style;
    for (double v : {r.X1, r.Y1, r.X2, r.Y2, r.X3, r.Y3, r.X4, r.Y4, r.TextX, r.TextY}) s << " " << Exact(v);
    s << " k=" << int(r.DimKind) << " c=" << r.Colour << " L=" << int(r.Layer) << "/" << int(r.SubLayer)
      << " v=" << r.ValueText << " tol=" << st.UpperTolerance << "/" << st.LowerTolerance
      << " term=" << int(st.Terminator) << " pos=" << int(st.TextPosition) << " font=" << st.FontName
      << " h=" << st.TextHeight << "/" << st.ToleranceTextHeight << " dec=" << int(st.Decimals)
      << " pens=" << int(st.DimLinePen) << "/" << int(st.ExtLinePen) << "/" << int(st.TerminatorPen)
      << " sizes=" << st.TerminatorSize << "/" << st.DimLineOverhang << "/" << st.ExtLineOverhang << "/"
      << st.ExtLineLength << " texts=" << st.TextBefore << "|" << st.TextAfter
      << " level=" << st.LevelReference << "/" << int(st.TextFlags) << "/" << st.LevelSymbolSize
      << " bytes=";
    // The flags run together without separators, so the position of a digit tells which flag it
    // is. When one differs, count along this list.
    for (uint8_t b : {st.TextRightWhenCramped, st.NoTrailingZeros, st.NoDimLine, st.LevelMarkStyle,
                      st.FilledTerminators, st.RadiusPrefixR, st.DiameterPrefixD, st.PrefixM,
                      st.DiameterSymbol, st.ShowUnit, st.DegreeSign, st.PlusMinusSign,
                      st.ToleranceNotRaised, st.ApproxSign, st.ImperialDecimal})
      s << int(b);
  } else if (kind == kKindText) {
    const Ttextdaten& r = gTextPool[slot];
    s << " " << Exact(r.X) << "," << Exact(r.Y) << " " << r.Text << " font=" << r.FontName
      << " h=" << r.Height << "/" << r.SecondSize << " a=" << r.Angle << " styles=" << int(r.Bold)
      << int(r.Italic) << int(r.Underline) << int(r.Style4) << int(r.Style5) << int(r.Style6)
      << " c=" << r.Colour << " L=" << int(r.Layer) << "/" << int(r.SubLayer);
  } else if (kind == kKindFlowText) {
    const Tfliestextdaten& r = gFlowTextPool[slot];
    s << " " << Exact(r.X) << "," << Exact(r.Y) << " n=" << int(r.LineCount);
    for (int k = 1; k <= r.LineCount; ++k) s << " [" << r.Lines.Line(k) << "|" << r.Lines.Style(k) << "]";
    s << " w=" << r.BoxWidth << " al=" << int(r.Alignment) << " font=" << r.FontName
      << " h=" << r.FontHeight << " a=" << r.Angle << " c=" << r.TextColour << "/" << r.SecondColour
      << " fmt=" << int(r.Gradient) << int(r.Direction3D) << int(r.Depth3D)
      << " sp=" << int(r.LineSpacing) << " L=" << int(r.Layer) << "/" << int(r.SubLayer);
  } else if (kind == kKindGroupBegin) {
    const tgruppendaten& r = gGroupPool[slot];
    s << " " << Exact(r.X1) << "," << Exact(r.Y1) << "," << Exact(r.X2) << "," << Exact(r.Y2)
      << " " << r.Name << " L=" << int(r.Layer) << "/" << int(r.SubLayer);
  } else if (kind == kKindRaster || kind == kKindFill) {
    // Images and fills share one pool and one layout; the kind at the start of the row keeps them
    // apart.
    const TRasterRecord& r = gRasterPool[slot];
    for (double v : {r.P1X, r.P1Y, r.P2X, r.P2Y, r.P3X, r.P3Y}) s << " " << Exact(v);
    // The image data is hashed to keep the row short. A std::hash value is comparable within one
    // run of the program, which is enough here, but it must not be stored as an expected value.
    s << " png=" << std::hash<std::string>{}(r.Image) << " mask=" << MaskPixels(i)
      << " tr=" << int(r.Transparency) << " L=" << int(r.Layer) << "/" << int(r.SubLayer);
  } else if (kind == kKindMetafile) {
    const TMetafileRecord& r = gMetafilePool[slot];
    for (double v : {r.P1X, r.P1Y, r.P2X, r.P2Y, r.P3X, r.P3Y}) s << " " << Exact(v);
    s << " wmf=" << r.Picture << " L=" << int(r.Layer) << "/" << int(r.SubLayer);
  }
  return s.str();
}

std::vector<std::string> ObjectTable() {
  // Objects that do not exist are left out, so a row's position equals its object number minus one
  // just as long as nothing has been deleted.
  std::vector<std::string> rows;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i)) rows.push_back(Describe(i));
  return rows;
}

// The drawing's tables beside the objects.
std::vector<std::string> DrawingTables() {
  std::vector<std::string> rows;
  for (int l = 1; l <= 64; ++l) {
    std::ostringstream s;
    s << "layer " << l << " " << gLayerNames[l] << " shown=" << int(gLayerShown[l])
      << " scale=" << Exact(gLayerScale[l]) << " mode=" << int(gSubLayerDisplayMode[l])
      << " active=" << int(gActiveSubLayer[l]) << " prot=" << int(gLayerProtected[l]);
    // A sub-layer shows up if it has a name or is protected. The shown flag of an unnamed,
    // unprotected one is not compared.
    for (int k = 1; k <= 64; ++k)
      if (!gSubLayerNames[l][k].empty() || gSubLayerProtected[l][k])
        s << " [" << k << " " << gSubLayerNames[l][k] << " " << int(gSubLayerShown[l][k]) << " "
          << int(gSubLayerProtected[l][k]) << "]";
    // The same holds for layers: one with neither name nor protection gives no row at all, even if
    // its scale or display mode is set.
    if (!gLayerNames[l].empty() || gLayerProtected[l]) rows.push_back(s.str());
  }
  rows.push_back("current " + std::to_string(gCurrentLayer) + "/" + std::to_string(gCurrentSubLayer) +
                 " mode " + std::to_string(gLayerDisplayMode));
  for (int k = 1; k <= gSheetCount; ++k)
    rows.push_back("sheet " + gSheetNames[k] + " " + std::to_string(gSheets[k].Left) + "," +
                   std::to_string(gSheets[k].Top) + "," + std::to_string(gSheets[k].Width) + "," +
                   std::to_string(gSheets[k].Height));
  rows.push_back("sheets " + std::to_string(gSheetCount) + " current " + std::to_string(gCurrentSheet));
  // Views come back in slots 1, 2, 3 ... in the order of their slots.
  for (int v = 1; v <= kViewSlots; ++v) {
    if (gViewNames[v].empty()) continue;
    // The record is compared as raw bytes, padding included, so a difference in any byte changes
    // the row. The slot number stays out of the row, since slots 2 and 5 of the test drawing come
    // back as 1 and 2.
    const auto* b = reinterpret_cast<const uint8_t*>(&gViews[v]);
    rows.push_back("view " + gViewNames[v] + " " +
                   std::to_string(std::hash<std::string>{}(std::string(b, b + sizeof(TViewRecord)))));
  }
  for (int row = 0; row < 47; ++row) rows.push_back("title " + gTitleBlockTable[row][1]);
  for (int c = 1; c <= 45; ++c) rows.push_back("palette " + std::to_string(gPaletteColours[c]));
  // Of a texture picture just the width is compared, which is why the test drawing uses pictures
  // of different widths.
  for (size_t t = 0; t < bildtexturnamen.size(); ++t)
    rows.push_back("texture " + bildtexturnamen[t] + " " + std::to_string(gTexturePictures[t].width()));
  for (const std::string& h : bildschraffurnamen) rows.push_back("hatch " + h);
  rows.push_back("coords " + Exact(gUserOriginX) + Exact(gUserOriginY) + Exact(gGridOriginX) +
                 Exact(gGridOriginY) + Exact(gGridAngle) + Exact(gCoordinateRotation));
  rows.push_back("units " + std::to_string(gUnitIndex) + " " + Exact(gUnitFactor) + " " + gUnitName +
                 " scale " + Exact(gDrawingScale));
  // One pass covers two tables of 20 patterns each, with different offsets. SectionCodes counts
  // from 0, so pattern k has row k - 1. The dash patterns have their names at 20 + k and their
  // entries at 11 + k: for k = 5 that is name 25 and entry 16, the pair BuildDrawing changes.
  for (int k = 1; k <= 20; ++k) {
    std::ostringstream s;
    s << "pattern " << LinePatternNames[k] << " " << int(gComplexPatterns[k].FixedSectionLength) << " "
      << gComplexPatterns[k].SectionLength;
    for (int m = 0; m < 12; ++m) s << " " << int(SectionCodes[k - 1][m]);
    s << " | " << LinePatternNames[20 + k] << " " << gDashTable[11 + k].TotalLength << " "
      << gDashTable[11 + k].DashCount;
    for (double d : gDashTable[11 + k].Dashes) s << " " << d;
    rows.push_back(s.str());
  }
  // These are the settings for new dimensions. The style held by a dimension already drawn is
  // compared in Describe.
  const TDimensionStyle& d = CurrentDimensionSettings;
  std::ostringstream s;
  s << "dims " << int(d.PlusMinusSign) << int(d.ToleranceNotRaised) << int(d.ApproxSign)
    << int(d.ShowUnit) << int(d.ImperialDecimal) << int(d.RadiusPrefixR) << int(d.DiameterPrefixD)
    << int(d.DiameterSymbol) << int(d.DegreeSign) << " pens " << int(d.TerminatorPen) << "/"
    << int(d.DimLinePen) << " " << d.DimLineOverhang << "/" << d.ExtLineLength << "/"
    << d.ExtLineOverhang << "/" << d.TerminatorSize << " angle " << gDimAngleSymbolSize << " h "
    << d.TextHeight << " " << d.FontName << " horiz " << int(gHorizontalAngleText) << " edited "
    << gDimEditedColour << " margin " << int(gFilingMarginLeft) << " level " << d.LevelSymbolSize;
  rows.push_back(s.str());
  rows.push_back("freehand " + std::to_string(gFreehandOptions.relative) + " " +
                 Exact(GetFreehandOverhang()) + " " + Exact(gFreehandOptions.deflections) + " " +
                 Exact(gFreehandOptions.factor) + " " + std::to_string(gFreehandFastDisplay));
  std::string pens = "pens";
  for (int p = 1; p <= 24; ++p) pens += " " + std::to_string(gPenWidths[p]);
  rows.push_back(pens + " sheet " + std::to_string(gSheetWidth) + "x" + std::to_string(gSheetHeight) +
                 " shown " + std::to_string(gSheetFrameShown));
  return rows;
}

QImage Picture(int width, int height, QRgb colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  // One pixel of another colour keeps the picture from being uniform. Both sides must be at least
  // 2, or pixel (1,1) lies outside.
  picture.setPixel(1, 1, qRgb(9, 8, 7));
  return picture;
}

// The picture as a file of the format would hold it.
std::string Stream(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format);
  return bytes.toStdString();
}

std::string PngStream(const QImage& picture) { return Stream(picture, "PNG"); }

class RoundTripTest : public DrawingFileTest {
 protected:
  void Stamp() { StampNewObject(gObjectCount); }

  void Points(std::initializer_list<std::pair<double, double>> points) {
    // The count is raised before the point is stored, so the points lie at 1 to n, where the Add
    // functions expect them. Each call replaces the previous list, so it has to stand directly
    // before the Add call that uses it.
    gPointCount = 0;
    for (auto [x, y] : points) {
      ++gPointCount;
      gPointX[gPointCount] = x;
      gPointY[gPointCount] = y;
    }
  }

  void SetFillOf(int32_t i, const std::string& hatch, uint8_t outline, int16_t texture, float angle,
                 uint8_t alpha) {
    // An empty name leaves the hatch of the object untouched.
    if (!hatch.empty()) SetHatchName(i, hatch);
    SetOutlineFlag(i, outline);
    SetFillColour(i, 0x123456);
    // Size 50 and rotation 30 are given with a texture number; without a texture both are 0.
    SetTexture(i, texture, texture ? 50 : 0, texture ? 30 : 0);
    SetHatchAngle(i, angle);
    SetTransparency(i, alpha);
  }

  // One object of every kind on named and unnamed layers, and every table.
  void BuildDrawing() {
    gLayerNames[1] = "Grundriss";
    gSubLayerNames[1][1] = "Wände";
    gSubLayerNames[1][2] = "Möbel";
    gLayerShown[1] = 1;
    gLayerScale[1] = 50;
    gSubLayerDisplayMode[1] = 2;
    gActiveSubLayer[1] = 2;
    gSubLayerShown[1][2] = 1;
    gLayerNames[4] = "Schnitt";  // layers 2 and 3 have no name; 3 holds objects
    gSubLayerNames[4][1] = "Alles";
    gLayerProtected[4] = 1;
    gSubLayerProtected[1][2] = 1;
    gLayerDisplayMode = 2;

    // Colour, pen, style, layer and sub-layer of the following objects come from these globals or
    // from the call. They stay in force until changed, so moving a block below changes the
    // attributes of what comes after it.
    gCurrentColour = 0x0000FF;
    gCurrentPen = 2;
    gCurrentLineStyle = 3;
    AddLine(gCurrentColour, 10.25, 20.5, 30.125, 40.0625), Stamp();
    gCurrentLineStart = 3, gCurrentLineEnd = 37;
    AddLine3D(gCurrentColour, 1, 2, 3, 4, 5, 6), Stamp();
    // The line ends go back to 0 at once, so that the 3D line alone carries 3 and 37.
    gCurrentLineStart = gCurrentLineEnd = 0;
    AddHatchLine(0x00FF00, 5, 5, 6, 6), Stamp();
    AddWallLine(0x00FF00, 7, 7, 8, 8), Stamp();
    AddWallOutlineLine(0x00FF00, 9, 9, 10, 10), Stamp();
    gCurrentLineStyle = 127;
    AddLine(0, 0, 1, 1, 2), Stamp();
    SetFixed(gObjectCount, 1);

    gCurrentSubLayer = 2;
    gCurrentLineStyle = 1;
    Points({{0, 0}, {10, 0}, {10, 10}});
    AddPolygon(0x111111), Stamp();
    SetTransparency(gObjectCount, 20);
    // A negative style makes a filled shape. Its outline here ends on its first point.
    gCurrentLineStyle = -3;
    gWallBackground = 1;
    gWallBackgroundColour = 0x00AA00;
    gFileTransferActive = 1;  // the polygon takes the background
    Points({{20, 20}, {30, 20}, {30, 30}, {20, 20}});
    AddPolygon(0x222222), Stamp();
    // Left at 1, the flag would give the wall background to the next polygon as well.
    gFileTransferActive = 0;
    SetFillOf(gObjectCount, "Beton()12345678", 1, 1, 45.0f, 100);
    // Beyond -127 the style no longer fits the 8-bit record and travels in the 16-bit one, so this
    // shape exercises the other path.
    gCurrentLineStyle = -200;
    Points({{40, 40}, {50, 40}, {50, 50}, {40, 40}});
    AddPolygon(0x333333), Stamp();
    // Neither hatch nor texture: the outline flag alone makes the fill count as present.
    SetFillOf(gObjectCount, "", 1, 0, 0, 0);

    gCurrentLayer = 3;
    gCurrentSubLayer = 1;
    gCurrentLineStyle = 2;
    Points({{0, 0}, {5, 5}, {10, 0}, {15, 5}});
    AddSpline(0x444444), Stamp();
    SetSplineMode(gObjectCount, 1);
    gCurrentLineStyle = -2;
    Points({{0, 10}, {5, 15}, {10, 10}, {15, 15}});
    AddSpline(0x555555), Stamp();
    SetFillOf(gObjectCount, "Holz()87654321", 0, 2, 15.0f, 5);
    gCurrentLineStyle = 1;
    AddArc(0x666666, 100, 100, 20, 10, 30, 120, 15), Stamp();
    gCurrentLineStyle = -1;
    AddArc(0x777777, 200, 100, 5, 5, 0, 0, 0), Stamp();
    SetFillOf(gObjectCount, "", 1, 0, 0, 0);
    gCurrentLineStyle = 4;
    AddBezier(0x888888, 0, 0, 1, 2, 3, 4, 5, 6), Stamp();
    gCurrentLineStyle = -4;
    AddBezier(0x999999, 10, 0, 11, 2, 13, 4, 15, 6), Stamp();
    SetFillOf(gObjectCount, "Beton()12345678", 0, 0, 90.0f, 0);

    gCurrentLayer = 4;
    Points({{0, 0}, {100, 0}, {100, 100}});
    AddGradient(3, 0xFF0000, 0x0000FF, 1, 0), Stamp();
    SetTransparency(gObjectCount, 60);
    // A gradient of type 7: an outline of three points and a path behind it.
    Points({{0, 0}, {10, 0}, {10, 10}, {1, 1}, {2, 2}});
    gGradientPathCount = 5;
    // This has to come after Points, which has just set the count to 5. With 3 here and 5 as the
    // path count, points 1 to 3 form the outline and points 4 and 5 the path.
    gPointCount = 3;
    AddGradient(7, 1, 2, 0, 0), Stamp();

    // AddDimension copies the current settings into the new object, so they are set first. They
    // are also compared as a table of their own.
    CurrentDimensionSettings.ShowUnit = 1;
    CurrentDimensionSettings.PlusMinusSign = 1;
    CurrentDimensionSettings.TerminatorSize = 2.75f;
    CurrentDimensionSettings.DimLinePen = 5;
    CurrentDimensionSettings.FontName = "Courier";
    CurrentDimensionSettings.LevelSymbolSize = 6.5;
    gDimValueText = "123,5";
    AddDimension(2, 0x0A0B0C, 0, 0, 100, 0, 0, -10, 100, -10, 50, -15), Stamp();
    // Cleared before the next dimension is added, which would otherwise take the text "123,5" as
    // well.
    gDimValueText.clear();
    SetDimensionTexts(gObjectCount, "ca.", "m", true, true);
    SetDimensionTextFlags(gObjectCount, 3);
    AddDimension(12, 0x0A0B0C, 0, 0, 0, 0, 0, 0, 5, 5, 0, 0), Stamp();
    SetLevelMarkReference(gObjectCount, 2.5);

    AddText("Grundriß EG", "Arial", 300, 310, 3.5f, 1.25f, 30.0f, 1, 0, 1, 4, 5, 6, 0x00FFFF), Stamp();
    gFlowTextLines[1] = "Erste Zeile";
    gFlowTextStyles[1] = "00000000000";
    gFlowTextLines[2] = "Zweite";
    gFlowTextStyles[2] = "111111";
    AddFlowText("Times", 2, 400, 410, 80.0f, 5.0f, 10.0f, 2, 0x010203, 0x040506, 1, 2, 3, 120), Stamp();

    // Nested groups around a line.
    gSelectionMinX = 1, gSelectionMinY = 2, gSelectionMaxX = 3, gSelectionMaxY = 4;
    gNewGroupName = "Tisch";
    AddGroupBegin(), Stamp();
    // The inner group has no name, so an empty name is tested too. The two ends below close the
    // inner group first, then the outer one.
    gNewGroupName = "";
    AddGroupBegin(), Stamp();
    gCurrentLineStyle = 1;
    AddLine(0, 1, 2, 3, 4), Stamp();
    AddGroupEnd(), Stamp();
    AddGroupEnd(), Stamp();

    // An upright raster image with a mask, a turned fill, a metafile.
    AddRasterImageFromStream(PngStream(Picture(4, 3, qRgb(200, 100, 50))), 1, 500, 500, 540, 500, 500, 530), Stamp();
    // The mask has the size of its picture, 4 x 3. A single black pixel in the corner makes it
    // differ from a plain white mask.
    QImage mask(4, 3, QImage::Format_RGB32);
    mask.fill(qRgb(255, 255, 255));
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    SetRasterMask(gObjectCount, &mask);
    // Turns the picture added next into a fill. Its corners are turned, so it cannot take the
    // compact placement that drops two coordinates.
    gNextRasterIsFill = 1;
    AddRasterImageFromStream(PngStream(Picture(2, 2, qRgb(1, 2, 3))), 0, 600, 600, 640, 620, 580, 640), Stamp();
    // The text has 19 bytes. The length 20 takes in the terminating zero, so the data also holds a
    // zero byte that must survive the trip.
    AddMetafile(std::string("\xD7\xCD\xC6\x9A metafile bytes", 20), 700, 700, 750, 700, 700, 760), Stamp();

    // The current layer and sub-layer are themselves stored values, so they end on 1 and 2, apart
    // from the 1 and 1 that Scramble sets.
    gCurrentLayer = 1;
    gCurrentSubLayer = 2;

    gSheetCount = 2;
    gSheets[2] = {100, 200, 420, 297};
    gSheetNames[2] = "Ansicht Süd";
    gCurrentSheet = 2;
    // Slots 2 and 5 are used with a gap between them, because opening closes such gaps.
    gViewNames[2] = "Küche";
    gViews[2].Zoom = 0.25;
    gViews[2].OriginX = 4000;
    gViews[2].Sheet = 2;
    gViews[2].LayerShown[3] = 1;
    gViewNames[5] = "Bad";
    gViews[5].CurrentLayer = 4;
    gTitleBlockTable[0][1] = "Projekt Müller";
    // 300 letters are more than a length byte can count, which ends at 255.
    gTitleBlockTable[46][1] = std::string(300, 'x');
    for (int c = 1; c <= 45; ++c) gPaletteColours[c] = c * 1000;
    bildtexturnamen = {"Holz.PNG", "Stein.jpg"};
    gTexturePictures = {Picture(16, 16, qRgb(10, 20, 30)), Picture(8, 8, qRgb(200, 200, 200))};
    gTextureCount = 2;
    // One definition lies in the standard folder and one in the folder of the drawing, so both
    // places are covered. The names match the hatches set on the shapes above. Each stream is a
    // temporary that closes at the end of its statement, so the content is on disk before Save
    // runs.
    std::ofstream(gHatchStandardFolder + "Beton()12345678.TSC") << "Beton definition";
    std::ofstream(gHatchDrawingFolder + "Holz()87654321.TSC") << "Holz definition";
    gUserOriginX = 12.5, gUserOriginY = 13.5, gGridOriginX = 14.5, gGridOriginY = 15.5;
    gGridAngle = 7.5f, gCoordinateRotation = 2.5f;
    LinePatternNames[3] = "Zaun";
    gComplexPatterns[3] = {1, 2.5f};
    // Row 2 belongs to pattern 3, since this table counts from 0.
    SectionCodes[2][0] = 33;
    LinePatternNames[25] = "Strichpunkt";
    // Entry 16 belongs to the pattern named at index 25.
    gDashTable[16].DashCount = 4;
    gDashTable[16].Dashes[0] = 1.5;
    gDashTable[16].TotalLength = 6;
    gPenWidths[7] = 7777;
    gSheetWidth = 420;
    gSheetHeight = 297;
    gSheetFrameShown = 0;
    gUnitIndex = 2, gUnitFactor = 0.1, gUnitName = "cm";
    gDrawingScale = 50;
    gDimAngleSymbolSize = 12.5;
    gHorizontalAngleText = 1;
    gDimEditedColour = 0x00FF00;
    gFilingMarginLeft = 1;
    gFreehandOptions.relative = false;
    gFreehandOptions.absoluteOverhang = 3.25;
    gFreehandOptions.deflections = 6;
    gFreehandOptions.factor = 3;
    gFreehandFastDisplay = 1;
  }

  // Puts every drawing value to something else, as a different drawing would.
  void Scramble() {
    // Without this step a value the loader failed to set would still hold what BuildDrawing gave
    // it, and the comparison would pass. A value added to the file needs a line here as well as
    // one in DrawingTables.
    for (int l = 1; l <= 64; ++l) {
      // All 64 layers get a name, including those the drawing leaves unnamed. If opening did not
      // clear layers 5 to 64, their rows would appear in the table and the sizes would differ.
      gLayerNames[l] = "x";
      gLayerShown[l] = 7;
      gLayerScale[l] = 9;
      gLayerProtected[l] = 0;
      for (int k = 1; k <= 64; ++k) gSubLayerProtected[l][k] = 0;
    }
    gSheetCount = 1;
    gCurrentSheet = 1;
    gSheetNames[1].clear();
    for (auto& row : gTitleBlockTable) row[1].clear();
    for (int c = 1; c <= 45; ++c) gPaletteColours[c] = 0;
    gUserOriginX = gUserOriginY = gGridOriginX = gGridOriginY = 0;
    // The values here differ from those in BuildDrawing; the same value in both places would test
    // nothing.
    gGridAngle = gCoordinateRotation = 0;
    LinePatternNames[3] = "alt";
    gComplexPatterns[3] = {};
    SectionCodes[2][0] = 0;
    gDashTable[16] = {};
    ResetDimensionState();
    gDimAngleSymbolSize = 1;
    gHorizontalAngleText = 0;
    gDimEditedColour = 0;
    gFilingMarginLeft = 0;
    gFreehandOptions.relative = true;
    // Both overhangs are cleared, so whichever one is in force after opening cannot be left over
    // from before.
    gFreehandOptions.relativeOverhang = gFreehandOptions.absoluteOverhang = 0;
    gFreehandOptions.deflections = gFreehandOptions.factor = 0;
    gFreehandFastDisplay = 0;
    gPenWidths[7] = 1;
    gSheetWidth = 1, gSheetHeight = 1;
    gSheetFrameShown = 1;
    gUnitIndex = 1, gUnitFactor = 1, gUnitName = "mm";
    gDrawingScale = 1;
    gCurrentLayer = gCurrentSubLayer = 1;
  }
};

TEST_F(RoundTripTest, EveryKindAndEveryTableComesBack) {
  BuildDrawing();
  const auto objects = ObjectTable();
  // One row for each stamped object, group ends included. Adding an object to BuildDrawing changes
  // this number, and also the bytes compared with the kept file further down.
  ASSERT_EQ(objects.size(), 29u);
  Save();
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().front();
  // Layers 2 and 3 have no name; 3 holds objects. Both are stored under the
  // names the layer commands give, so that layers 3 and 4 keep their numbers.
  gLayerNames[2] = "Ebene 2";
  gSubLayerNames[2][1] = "Unterebene 1";
  gLayerNames[3] = "Ebene 3";
  gSubLayerNames[3][1] = "Unterebene 1";
  // The expected tables are taken after Save and after the names above are set. Save thus sees the
  // layers unnamed, while the comparison expects the names it gives them.
  const auto tables = DrawingTables();

  Scramble();
  Load(Path("z.krz"));
  EXPECT_EQ(gLoadFailed, 0);
  EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().front();
  // Opening centres the sheet in the drawing space.
  EXPECT_EQ(gSheetLeft, 5000 - 210);
  // Half of 297 is 148.5, cut to 148; above, half of 420 is 210.
  EXPECT_EQ(gSheetTop, 5000 - 148);
  const auto objectsAgain = ObjectTable();
  // The size must be checked with ASSERT, because the loop below indexes both lists by the same
  // number.
  ASSERT_EQ(objectsAgain.size(), objects.size());
  for (size_t k = 0; k < objects.size(); ++k) EXPECT_EQ(objectsAgain[k], objects[k]) << "object " << k + 1;
  const auto tablesAgain = DrawingTables();
  ASSERT_EQ(tablesAgain.size(), tables.size());
  for (size_t k = 0; k < tables.size(); ++k) EXPECT_EQ(tablesAgain[k], tables[k]);
  EXPECT_EQ(host.loadedCalls, 1);
  // The metafile opened a step of its own.
  EXPECT_EQ(gCurrentUndoStep, 2);
}

// A placed picture of several megapixels, noisy as a photo, comes back with
// the same data and the same pixels.
TEST_F(RoundTripTest, APlacedLargePictureComesBackIdentical) {
  QImage photo(1900, 1300, QImage::Format_RGB888);
  // The fixed seed gives the same noise in each run, so a failure can be repeated.
  std::mt19937 random(5);
  for (int y = 0; y < photo.height(); ++y) {
    uchar* row = photo.scanLine(y);
    // Three bytes a pixel with a slow gradient and noise of 0 to 23. At the far corner the sum can
    // reach 189 + 64 + 23 = 276, which the cast wraps to 20.
    for (int x = 0; x < 3 * photo.width(); ++x) row[x] = static_cast<uchar>(x / 30 + y / 20 + random() % 24);
  }
  ASSERT_TRUE(AddRasterImage(photo, 1, 500, 500, 690, 500, 500, 630));
  StampNewObject(gObjectCount);
  double p[6];
  uint8_t transparency = 0;
  std::string stored, again;
  // The stored data is fetched before Save, to be compared byte for byte with the data after
  // opening. The pixel comparison at the end then shows that it also decodes to the photo that was
  // placed.
  GetRasterImageStream(1, p[0], p[1], p[2], p[3], p[4], p[5], transparency, stored);
  Save();
  Load(Path("z.krz"));
  EXPECT_TRUE(messages.Messages().empty());
  ASSERT_EQ(CountKind(kKindRaster), 1);
  const int32_t i = gObjectCount;
  GetRasterImageStream(i, p[0], p[1], p[2], p[3], p[4], p[5], transparency, again);
  EXPECT_EQ(again, stored);
  EXPECT_EQ(transparency, 1);
  QImage picture;
  GetRasterImageBitmap(i, transparency, picture);
  EXPECT_EQ(picture, photo);
}

// A PNG placed as the user places one and saved: the drawing reads back
// whole, the picture and its mask as they were, by the same steps as the
// largest pictures take. A picture without transparency brings a white mask,
// which keeps its drawing about the size of its picture.
TEST_F(RoundTripTest, APlacedPngComesBackWholeWithItsMask) {
  const QSize size(1500, 1000);
  QImage scan(size, QImage::Format_RGB32), withAlpha(size, QImage::Format_ARGB32);
  std::mt19937 random(9);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) {
      const bool line = x % 150 < 3 || y % 100 < 2;
      scan.setPixel(x, y, line ? qRgb(20, 20, 90) : qRgb(255, 255, 255));
      // The transparency runs diagonally through all 256 values, so a shifted or mirrored mask
      // would not match.
      withAlpha.setPixel(x, y, qRgba(x % 256, static_cast<int>(random() % 256), 80, (x + y) % 256));
    }
  const struct {
    const char* what;
    QImage picture;
  } cases[] = {{"scan", scan}, {"alpha", withAlpha}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the second case from an empty drawing, as the checks rely on the picture being object
    // 1.
    ClearForOpen();
    const std::string file = Path(std::string(c.what) + ".png");
    ASSERT_TRUE(c.picture.save(QString::fromStdString(file), "PNG"));
    ASSERT_TRUE(ImportPictureFile(file));
    ASSERT_EQ(gObjectCount, 1);
    double p[6];
    uint8_t transparency = 0;
    std::string stored;
    GetRasterImageStream(1, p[0], p[1], p[2], p[3], p[4], p[5], transparency, stored);
    const QImage mask = GetRasterMask(1);
    const std::size_t fileSize = Save().size();
    // Whatever the import or Save reported is dropped, so the check below concerns opening alone.
    messages.Clear();
    Load(Path("z.krz"));
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_EQ(CountKind(kKindRaster), 1);
    QImage picture;
    GetRasterImageBitmap(gObjectCount, transparency, picture);
    // The picture itself is kept without transparency, as 24-bit RGB. The transparency is held in
    // the mask.
    EXPECT_EQ(picture, c.picture.convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(transparency, 1);
    EXPECT_EQ(GetRasterMask(gObjectCount), mask);
    // The expected mask is the alpha channel as 8-bit grey. For the scan qAlpha gives 255 at each
    // pixel, hence a white mask.
    QImage alpha(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) alpha.scanLine(y)[x] = static_cast<uchar>(qAlpha(c.picture.pixel(x, y)));
    EXPECT_EQ(mask, alpha);
    // The mask of a picture without transparency adds a few bytes a row
    // (as a 24-bit bitmap it added three a pixel).
    if (c.picture.hasAlphaChannel()) continue;
    // The allowance is 1500 * 1000 / 10 = 150000 bytes over the picture data. A mask of three
    // bytes a pixel would need 4500000.
    EXPECT_LT(fileSize, stored.size() + size.width() * size.height() / 10);
  }
}

// Masks as the program wrote them before (24-bit bitmaps of Qt's writer)
// are read as they are and written back as the weights they hold.
TEST_F(RoundTripTest, AMaskOfAnEarlierVersionIsRead) {
  ASSERT_TRUE(AddRasterImageFromStream(PngStream(Picture(5, 3, qRgb(200, 100, 50))), 1, 500, 500, 540, 500, 500, 530));
  Stamp();
  QImage old(5, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) old.setPixel(x, y, qRgb(50 * x + y, 7, 7));
  TRasterRecord& r = gRasterPool[gRecordIndex[1]];
  r.Mask = Stream(old, "BMP");
  ASSERT_EQ(r.Mask.compare(28, 1, "\x18"), 0);  // 24 bits a pixel
  // The mask data was replaced directly in the record, so the decoded copy belonging to the
  // earlier data has to go.
  r.DecodedMask.reset();
  r.MaskFlag = 1;
  Save();
  Load(Path("z.krz"));
  EXPECT_TRUE(messages.Messages().empty());
  const QImage mask = GetRasterMask(gObjectCount);
  ASSERT_EQ(mask.size(), QSize(5, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(mask.constScanLine(y)[x], 50 * x + y);
}

// Flow texts of every shape (one line, several, styled, empty, long) keep
// their lines and styles through an edit that is undone and through the file.
TEST_F(RoundTripTest, FlowTextsOfEveryShapeSurviveUndoAndTheFile) {
  const auto shapes = FlowTextShapes();
  for (const TFlowTextShape& shape : shapes) {
    // Puts the lines and styles of the shape into the shared text buffers and returns their
    // number. AddFlowText reads those buffers, so nothing that fills them may come in between.
    const uint8_t n = BufferFlowTextShape(shape);
    ASSERT_TRUE(AddFlowText("Arial", n, 100, 100 + 20 * gObjectCount, 80, 5, 0, 0, 0x102030, 0, 0, 0, 0, 100));
    Stamp();
  }
  // The lines and styles the texts hold, in drawing order.
  auto held = [] {
    // GetFlowTextLines hands the lines over through the same shared buffers, so calling this
    // overwrites whatever was prepared in them for an Add or Set call.
    std::vector<TFlowTextShape> texts;
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (!ObjectExists(i)) continue;
      double x = 0, y = 0;
      uint8_t n = 0;
      GetFlowTextLines(i, x, y, n);
      TFlowTextShape& text = texts.emplace_back();
      for (int k = 1; k <= n; ++k) text.emplace_back(gFlowTextLines[k], gFlowTextStyles[k]);
    }
    return texts;
  };
  EXPECT_EQ(held(), shapes);
  const auto made = ObjectTable();
  ASSERT_EQ(made.size(), shapes.size());

  for (int32_t i = 1; i <= gObjectCount; ++i) SetSelected(i, 1);
  // The copy has to be made before the edit; it is what UndoStep brings back.
  CopySelectionForUndo();
  gFlowTextLines[1] = "anders";
  gFlowTextStyles[1] = "000000";
  // The filter limits the edit to objects that exist and are selected, leaving the copies made for
  // the undo alone.
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && GetSelected(i) == 1) SetFlowText(i, "Times", 0, 0, 10, 3, 0, 1, 0, 0, 0, 0, 0, 0, 100);
  // Proves that the edit changed something. Otherwise the comparison after UndoStep would hold
  // without any undo.
  ASSERT_NE(ObjectTable(), made);
  UndoStep();
  EXPECT_EQ(ObjectTable(), made);

  Save();
  Load(Path("z.krz"));
  EXPECT_EQ(gLoadFailed, 0);
  EXPECT_EQ(ObjectTable(), made);
  EXPECT_EQ(held(), shapes);
}

// Dimensions of every sub-kind, each with its own value in every style field,
// written without a preview. The bytes must stay those of the file kept in
// tests/files/data, which was written by the program before the dimension
// record took its style as one embedded record; opening that file gives the
// dimensions that were built.
// The drawing tables the file carries beside the objects as the program
// starts, noted before any test runs: the other tests of this binary leave
// them changed when they run in the same process.
struct TStartTables {
  // The sizes must equal those of the global arrays: Note copies to the end of the global and
  // PutBack to the end of the member, so a difference would run past one of the two.
  std::string linePatternNames[41];
  TComplexLinePattern complexPatterns[21];
  uint8_t sectionCodes[20][12];
  TDashEntry dashTable[32];
  int32_t palette[46];
  TFreehandOptions freehand;
  uint8_t freehandFast = 0;
  int32_t dimEditedColour = 0;
  double dimAngleSymbolSize = 0;
  uint8_t horizontalAngleText = 0;
  void Note() {
    std::copy(std::begin(LinePatternNames), std::end(LinePatternNames), linePatternNames);
    std::copy(std::begin(gComplexPatterns), std::end(gComplexPatterns), complexPatterns);
    std::memcpy(sectionCodes, SectionCodes, sizeof sectionCodes);
    std::copy(std::begin(gDashTable), std::end(gDashTable), dashTable);
    std::copy(std::begin(gPaletteColours), std::end(gPaletteColours), palette);
    freehand = gFreehandOptions;
    freehandFast = gFreehandFastDisplay;
    dimEditedColour = gDimEditedColour;
    dimAngleSymbolSize = gDimAngleSymbolSize;
    horizontalAngleText = gHorizontalAngleText;
  }
  void PutBack() const {
    std::copy(std::begin(linePatternNames), std::end(linePatternNames), LinePatternNames);
    std::copy(std::begin(complexPatterns), std::end(complexPatterns), gComplexPatterns);
    std::memcpy(SectionCodes, sectionCodes, sizeof sectionCodes);
    std::copy(std::begin(dashTable), std::end(dashTable), gDashTable);
    std::copy(std::begin(palette), std::end(palette), gPaletteColours);
    gFreehandOptions = freehand;
    gFreehandFastDisplay = freehandFast;
    gDimEditedColour = dimEditedColour;
    gDimAngleSymbolSize = dimAngleSymbolSize;
    gHorizontalAngleText = horizontalAngleText;
    // The textures are not noted but emptied, so a test that wants some has to set them after
    // PutBack.
    bildtexturnamen.clear();
    gTexturePictures.clear();
    gTextureCount = 0;
  }
};
TStartTables gStartTables;
class NoteStartTables : public ::testing::Environment {
 public:
  // GoogleTest calls this once before the first test, when the static initialisers have already
  // run, so the tables hold their starting values.
  void SetUp() override { gStartTables.Note(); }
};
// Registering during static initialisation puts it ahead of the test run without touching main.
// GoogleTest takes ownership of the object, so it is not deleted here.
[[maybe_unused]] const auto* const kNoteStartTables = ::testing::AddGlobalTestEnvironment(new NoteStartTables);

class DimensionBytesTest : public RoundTripTest {
 protected:
  static void SetEveryStyleField(int k) {
    TDimensionStyle& s = CurrentDimensionSettings;
    // Takes one bit of k as a flag. For k = 6, binary 0110, bits 1 and 2 are set, so
    // NoTrailingZeros and NoDimLine become 1 while TextRightWhenCramped and LevelMarkStyle stay 0.
    const auto b = [k](int bit) { return static_cast<uint8_t>((k >> bit) & 1); };
    s.UpperTolerance = "+0," + std::to_string(k);
    s.LowerTolerance = k % 2 ? "-0,1" : "";
    s.Terminator = static_cast<uint8_t>(k % 4);
    s.TextPosition = static_cast<uint8_t>(k % 3);
    s.FontName = k % 2 ? "Courier" : "Times New Roman";
    // Steps of a quarter, an eighth or a half are exact in a float, so no rounding enters the
    // bytes that are compared.
    s.TextHeight = 2.5f + 0.25f * static_cast<float>(k);
    s.ToleranceTextHeight = 1.5f + 0.125f * static_cast<float>(k);
    s.Decimals = static_cast<uint8_t>(k % 5);
    s.DimLinePen = static_cast<uint8_t>(1 + k % 24);
    // The three pens differ from one another and stay within 1 to 24: for k = 14 they are 15, 20
    // and 2.
    s.ExtLinePen = static_cast<uint8_t>(1 + (k + 5) % 24);
    s.TerminatorPen = static_cast<uint8_t>(1 + (k + 11) % 24);
    s.TerminatorSize = 1.0f + 0.5f * static_cast<float>(k);
    s.DimLineOverhang = 0.75f * static_cast<float>(k);
    s.ExtLineOverhang = 3.0f - 0.125f * static_cast<float>(k);
    s.ExtLineLength = 4.0f + static_cast<float>(k);
    s.TextRightWhenCramped = b(0);
    s.NoTrailingZeros = b(1);
    s.NoDimLine = b(2);
    s.LevelMarkStyle = b(3);
    s.FilledTerminators = b(1);
    s.RadiusPrefixR = b(0);
    s.DiameterPrefixD = b(2);
    s.PrefixM = b(3);
    s.DiameterSymbol = b(0);
    s.ShowUnit = b(1);
    s.DegreeSign = b(2);
    s.PlusMinusSign = b(3);
    s.ToleranceNotRaised = b(0);
    s.ApproxSign = b(2);
    s.ImperialDecimal = b(1);
    s.LevelReference = 100.0 * k;
    s.TextFlags = static_cast<uint8_t>(k % 32);
    s.LevelSymbolSize = 3.0 + 0.5 * k;
  }

  void BuildDimensions() {
    // The expected bytes include tables that other tests change, so they are put back to their
    // starting values first.
    gStartTables.PutBack();
    for (int kind = 1; kind <= 14; ++kind) {
      SetEveryStyleField(kind);
      // Kinds 3, 6, 9 and 12 get a text of their own, such as "3,5". The others set it to empty,
      // which also removes the text of the kind before.
      gDimValueText = kind % 3 == 0 ? std::to_string(kind) + ",5" : "";
      const double y = 40.0 * kind;
      // A failing ASSERT leaves just this helper, not the test that called it. The test therefore
      // checks for 14 objects afterwards.
      ASSERT_TRUE(AddDimension(static_cast<uint8_t>(kind), 0x010101 * kind, 10, y, 110, y + kind,
                               10, y - 10, kind == 10 ? 12.5 : 110, y - 10, kind % 2 ? 60 : 0,
                               kind % 2 ? y - 20 : 0));
      Stamp();
      SetDimensionTexts(gObjectCount, "ca. " + std::to_string(kind), "m", kind % 2 == 1, kind % 3 != 1);
      // Overrides the flags from the style with another spread over 0 to 31: kind 5 gives 35 % 32
      // = 3.
      SetDimensionTextFlags(gObjectCount, static_cast<uint8_t>((kind * 7) % 32));
    }
  }

  // The macro must expand to a string literal, as it is joined to the path by the preprocessor's
  // neighbouring-literal rule.
  static std::string Fixture() { return KELVORA_SOURCE_DIR "/tests/files/data/dimension-records.krz"; }
};

TEST_F(DimensionBytesTest, TheWrittenBytesAreThoseOfTheEarlierWriter) {
  BuildDimensions();
  const auto objects = ObjectTable();
  ASSERT_EQ(objects.size(), 14u);
  gEmergencySave = 1;  // no preview: its pixels depend on the fonts of the machine
  const auto written = Save("d.krz");
  const auto kept = ReadAll(Fixture());
  // An unreadable file gives empty data; stopping here names the path instead of reporting a
  // difference at byte 0.
  ASSERT_FALSE(kept.empty()) << Fixture();
  EXPECT_EQ(written.size(), kept.size());
  // The mismatch stops at the end of the shorter range. If one file is merely longer, the reported
  // offset is the length of the other.
  EXPECT_TRUE(written == kept) << "first difference at byte "
                               << std::mismatch(written.begin(), written.end(), kept.begin(), kept.end()).first -
                                      written.begin();

  gEmergencySave = 0;
  // The kept file is opened over scrambled tables, so the dimensions compared below come from it
  // and not from the drawing just built.
  Scramble();
  Load(Fixture());
  EXPECT_EQ(gLoadFailed, 0);
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(ObjectTable(), objects);
}

// The whole file of a drawing with every kind and every table, a stretch of
// lines, arcs and hatched areas whose attributes change from one object to
// the next, and texts beyond 255 letters (ASCII, with umlauts and with a
// character Windows-1252 lacks): byte for byte what the earlier writer gave.
TEST_F(RoundTripTest, TheWrittenBytesAreThoseOfTheEarlierWriter) {
  // Has to precede BuildDrawing, which changes some entries of these tables and adds textures that
  // PutBack would remove again.
  gStartTables.PutBack();
  BuildDrawing();
  for (int k = 0; k < 60; ++k) {
    // The cycles of 4 layers, 5 pens and 7 styles have different lengths, so neighbours rarely
    // share their attributes. Every third object is filled with style -1 and matches the polygon
    // case below. For k = 4: layer 1, pen 5, style 5, and an arc with end angle 0.
    gCurrentLayer = static_cast<uint8_t>(1 + k % 4);
    gCurrentPen = static_cast<uint8_t>(1 + k % 5);
    gCurrentLineStyle = static_cast<int16_t>(k % 3 == 0 ? -1 : 1 + k % 7);
    const double x = 10.0 * k;
    switch (k % 3) {
      case 0:
        Points({{x, 0}, {x + 5, 0}, {x + 5, 5}, {x, 0}});
        AddPolygon(0x010101 * k), Stamp();
        SetHatchName(gObjectCount, k % 2 ? "Holz()87654321" : "Kies()11111111");
        break;
      case 1: AddArc(0x020202 * k, x, 50, 3, 3, 0, k % 2 ? 90.0f : 0.0f, 0), Stamp(); break;
      default: AddLine(0x030303 * k, x, 100, x + 7, 104), Stamp(); break;
    }
  }
  // The second text has 301 letters but 302 bytes in UTF-8, so a length counted in the wrong unit
  // would show. In the third, Windows-1252 has the euro sign but not the arrow.
  for (const std::string& text : {std::string(300, 'L'), std::string(150, 'a') + "\xC3\xA4" + std::string(150, 'b'),
                                  std::string("Preis 5 \xE2\x82\xAC, Pfeil \xE2\x86\x92")})
    AddText(text, "Arial", 10, 20, 3.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0x0000FF), Stamp();
  gEmergencySave = 1;  // no preview: its pixels depend on the fonts of the machine
  const auto written = Save("e.krz");
  const std::string fixture = KELVORA_SOURCE_DIR "/tests/files/data/every-kind.krz";
  const auto kept = ReadAll(fixture);
  ASSERT_FALSE(kept.empty()) << fixture;
  EXPECT_EQ(written.size(), kept.size());
  EXPECT_TRUE(written == kept) << "first difference at byte "
                               << std::mismatch(written.begin(), written.end(), kept.begin(), kept.end()).first -
                                      written.begin();
}

}  // namespace
