// What the two DXF imports (the CAD import and the converter) share: the
// texts of a file as the program holds them, and circles under a block's
// uneven scaling.
#pragma once
#include <QByteArray>
#include <QStringDecoder>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/cadimage.h"

// The texts of a DXF file as UTF-8. Files of DXF 2007 (AC1021) and later are
// UTF-8; older ones are in the code page their header names ($DWGCODEPAGE,
// Windows-1252 when it names none or one unknown here), though a text that is
// valid UTF-8 is taken as UTF-8, as some programs write it whatever the
// header says. The escapes "\U+XXXX" of characters the code page cannot hold
// are decoded.
class DxfTextDecoder {
 public:
  // Takes the header variables $ACADVER and $DWGCODEPAGE; others are ignored.
  void SetVariable(const std::string& key, const std::string& value);
  std::string Decode(std::string_view raw) const;

 private:
  bool utf8_ = false;
  QByteArray codePage_;  // ICU name; empty: Windows-1252
  mutable std::optional<QStringDecoder> decoder_;
};

// A text (UTF-8) as Windows-1252 bytes, a character the code page cannot
// hold as the escape "\U+XXXX" (characters beyond U+FFFF as "?").
std::string DxfEscapedCp1252(std::string_view utf8);

// A line of a text as a flow text holds it: its characters (UTF-8) and one
// style character per character, the flow-text style bits written "0".."9",
// "A"... A paragraph text's line also has the height its height codes give
// most of its letters (0 where the text's own height is not known), and the
// colour its colour codes give all of its letters: a Windows colour,
// kDxfOwnColour where they leave the text's own or kDxfMixedColour where
// they give several. A line without letters has those of the line before
// it (of the first line with letters when none is before it; of the codes
// in force at the text's end when no line has letters). Beside the style
// characters, each character's own height and colour as its codes set them
// (empty for a line not read from a paragraph text).
inline constexpr int32_t kDxfOwnColour = -1, kDxfMixedColour = -2;
struct DxfTextLine {
  std::string text, styles;
  double height = 0;
  int32_t colour = kDxfOwnColour;
  std::vector<double> heights = {};
  std::vector<int32_t> colours = {};
};

// The lines of a DXF text (already decoded) with its codes turned into
// characters and styles: "%%d" °, "%%c" Ø, "%%p" ±, "%%%" %, "%%nnn" the
// character of that number; "%%u" and "%%k" turn underline and
// strike-through on and off, "%%o" (overline, which flow texts do not have)
// is dropped; the caret codes "^J" (a new line), "^I" (a tab, as a blank)
// and "^ " (a caret). A paragraph text (MTEXT) also has its formatting codes
// taken out: "\P" and "\X" (which parts a dimension's text above its line
// from the text below) break the line; bold and italic of a font code
// ("\f...|b1|i1;"), underline and strike-through become styles, kept within
// their braces; the codes of font, width, spacing and alignment ("\A1;")
// are dropped. A stack ("\S...;") is written on one line: a fraction
// ("\S1/2;", "\S1#2;") as "1/2"; one without a line ("\Sa^b;", AutoCAD
// writes "^ ") as a superscript a and a subscript b, so "m\S2^ ;" is m with
// a superscript 2; a text that holds no styles takes its letters, "m2". The
// height codes ("\H2.5;" a height, "\H0.5x;" a factor of the height in
// force) and colour codes ("\C1;" a colour index, "\c255;" a true colour,
// 0x00BBGGRR) hold within their braces or to the text's end, across lines:
// height is the text's own, from which the lines' heights are reckoned.
std::vector<DxfTextLine> DxfTextLines(const std::string& text, bool paragraph, double height = 0);

// A line of a paragraph text (DxfTextLines) in parts of one height each, in
// their order: a new part begins at a letter of another height than the
// letters before it, blanks go with the letters before them (at the line's
// start with those after them). Each part has its letters' height and the
// colour they share (kDxfMixedColour where they have several). A line of
// one height is one part.
std::vector<DxfTextLine> DxfLineParts(const DxfTextLine& line);

// The width of a line drawn as a flow text of height 1 in the face (UTF-8;
// "" for Arial), measured as the program measures a flow text's lines: the
// runs of one style each in its font, superscripts and subscripts at full
// size.
double DxfLineWidth(const DxfTextLine& line, const std::string& face);

// A paragraph text as flow texts: a flow text has one height and one
// colour, so the text's lines (DxfTextLines, of its own height) go in runs
// of one height, each run a piece wrapped into the column as
// DxfWrappedLines wraps it (width 0: none) and standing where its lines
// would stand in one flow text: down from the text's top by the lines
// before it, each line 1.1 times the letters' height of 1.38 times its text
// height. A line whose letters have several heights (DxfLineParts) is
// wrapped into the column by its parts' widths, and each part of each of
// its lines becomes a piece of its own: it starts where the part before it
// ends (along, from the point the note's column places its lines by, its
// lines centred (1) or ending (2) there; column 0: starting there), all
// the parts standing on one baseline, each line as high as its highest
// part. A piece takes the colour that the colour codes give all its lines,
// else kDxfOwnColour. tall is what the piece adds to the note's height,
// five thirds of the height per line (the parts after the first of a line
// add none). Height, width, down, along and tall in the text's unit.
struct DxfNotePiece {
  std::vector<DxfTextLine> lines;
  double height = 0, down = 0;
  int32_t colour = kDxfOwnColour;
  // A part of a line: it starts at along rather than standing by the
  // note's column.
  bool fromStart = false;
  double along = 0, tall = 0;
};
std::vector<DxfNotePiece> DxfNotePieces(const std::string& text, double height, double width,
                                        const std::string& face, int column = 0);

// The lines of a paragraph text (DxfTextLines) wrapped into its column
// (group 41) as the program breaks a flow text of that box width: each
// line given (a break in the text) starts a paragraph, filled word by word
// into lines narrower than the column, a word alone on its line however
// wide. Height and width in one unit; the face as the flow text draws it.
// Without a column (width 0) the lines stay as they are.
std::vector<DxfTextLine> DxfWrappedLines(const std::vector<DxfTextLine>& lines,
                                         const std::string& face, double height, double width);

// A circle or circular arc of radius r from angle a1 to a2 (degrees,
// counter-clockwise) under the linear map (x, y) -> x·(ux, uy) + y·(vx, vy):
// an ellipse or elliptic arc with radius r1 along the direction rotation
// (degrees) and r2 across it, from parameter start to end (degrees,
// counter-clockwise, end above start). An ellipse is such a circle (r 1)
// under the map of its two axes.
struct DxfEllipse {
  double r1, r2, rotation, start, end;
};
DxfEllipse DxfCircleUnderMap(double ux, double uy, double vx, double vy, double r, double a1,
                             double a2);
// The millimetres from the top of a text line's cell down to its baseline
// per millimetre of text height, for the face (UTF-8; "" for Arial): the
// painter draws a text in a font whose character height is 1.38 times the
// text height and sets each line by the top-left corner of its cell, so the
// letters stand one ascent of that font below it. The DXF import and export
// place a text's insertion point, the start of its baseline, by it. Measured
// once per face.
double DxfBaselineDepth(const std::string& face);

// Where a single-line text (TEXT, ATTRIB) stands, in the text's own
// coordinates: a point of its baseline and how its line lies on it, 0
// starting there, 1 centred on it, 2 ending there. The text's alignment
// (group 72: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fitted;
// group 73: 0 baseline, 1 bottom, 2 middle, 3 top) tells which of its
// first point p and its alignment point q places it: a left-aligned text
// on its baseline, an aligned and a fitted one start at p; the others
// stand at q, moved up or down from the letters' bottom, middle or top to
// the baseline. Height in drawing units, angle in degrees.
struct DxfTextAnchor {
  double x, y;
  int column;
};
DxfTextAnchor DxfTextAnchorOf(int halign, int valign, double px, double py, double qx, double qy,
                              double height, double angle);

// A filled SOLID, TRACE or 3DFACE from its four corners as the file gives
// them (a triangle repeats its last one): the corners in their order around
// the outline, for one filled polygon. Solids and traces give their third
// and fourth corner across from each other, 3D faces theirs around, and
// files of either kind are found written the other way: corners that
// would make a bow tie are taken in the other order. False for a 3D face
// whose corners stand at different heights, a surface in space, which the
// drawing shows by its edges (outline then holds its corners around).
bool DxfFillOutline(const TCadPoint (&corners)[4], bool face, TCadPoint (&outline)[4]);

// Whether the map keeps circles circles: its two columns equally long and
// at right angles.
bool DxfMapKeepsCircles(double ux, double uy, double vx, double vy);

// The hatch pattern of the program's catalogue nearest to a DXF hatch
// pattern (by the name other programs give it), or "" for one the catalogue
// has nothing near to.
std::string DxfCataloguePattern(const std::string& pattern);
// The note after an import about the patterns without a counterpart, drawn
// in "Windows-Standard 1": each name with the number of its hatches; "" for
// none.
std::string DxfUnknownPatternsNote(const std::map<std::string, int>& unknown);

// A DXF dimension given by its definition points alone (QCAD writes no
// block for it) as the program's own dimension: its sub-kind and the four
// definition points of that sub-kind, in the drawing's coordinates (y up).
// The raw values are the dimension's: its type (group 70), the points of
// groups 10, 13, 14, 15 and 16, the angle of a rotated linear dimension
// (group 50, degrees). Linear (rotated, horizontal, vertical) and aligned
// dimensions give the ends of the dimension line and the measured points
// at the distance the file measured, radius and diameter dimensions their
// centre or far point and the point on the circle, angle dimensions (of
// two lines or three points) the vertex, a point on each leg, counter-
// clockwise from the first to the second around the arc's point, and that
// point. False for an ordinate dimension and for points that make none.
struct DxfDimensionPoints {
  uint8_t kind = 0;
  TCadPoint p[4];
};
struct DxfDimensionDefinition {
  int type = 0;
  TCadPoint d10, d13, d14, d15, d16;
  double angle = 0;
};
bool DxfDimensionOfDefinition(const DxfDimensionDefinition& d, DxfDimensionPoints& out);
// The look of an imported dimension, in drawing units: its value's height,
// its terminators, the overhangs of its dimension and extension lines, its
// extension lines' length (from the dimension line to the offset before the
// measured points); its decimals and text position (0 above the line, 1 on
// it); 0 or -1 where the program's own settings stand. Its number format:
// whether trailing zeros are dropped (1) or kept (0), -1 where the
// program's own setting stands, and the degree sign after an angle.
struct DxfDimensionStyle {
  double textHeight = 0, arrow = 0, dimBeyond = 0, extBeyond = 0, extLength = 0;
  int decimals = -1, textPosition = -1;
  int noTrailingZeros = -1;
  bool degreeSign = false;
};
// The value text of an imported dimension from its text (group 1, already
// decoded): empty for the measured value ("" or "<>"); else the text with
// its codes turned into characters, its lines joined by blanks, and "<>"
// replaced by the measurement (in drawing units) as the style writes it:
// rounded to its decimals (2 where it gives none), trailing zeros dropped
// unless it keeps them, an angle followed by "°".
std::string DxfDimensionValueText(const std::string& text, double measurement, const DxfDimensionStyle& style);
// The measurement of such a dimension: the file's own (group 42) where it
// gives one, else its length (linear kinds: between the measured points;
// radius and diameter: along the dimension line) or angle in degrees.
double DxfDimensionMeasured(const DxfDimensionPoints& d, double given);
// A single-line text aligned (group 72 = 3) or fitted (5) between its first
// point p and its second q: its angle along p to q, and its height so that
// its widest line (as the flow text draws it in the face) reaches from p to
// q. An aligned text takes that height, as CAD programs scale it; a fitted
// one, which they stretch along its line alone (a flow text cannot), keeps
// its own height unless that would run past q. False, with nothing
// changed, for other alignments and for p and q in one place.
bool DxfFitText(int halign, double px, double py, double qx, double qy, const std::vector<DxfTextLine>& lines,
                const std::string& face, double& height, double& angle);
// The columns of a paragraph text as the embedded object of DXF 2018 and
// later gives them: their kind (group 71: 0 none, 1 static, 2 dynamic),
// count (72), width (44), gap (45) and heights (46 each, or the text's own
// height, 41, for all).
struct DxfColumns {
  int type = 0, count = 0;
  double width = 0, gutter = 0, height = 0;
  std::vector<double> heights;
};
// A paragraph text (already decoded) set in its columns as ezdxf lays them
// out: one part per column, each with its text (lines broken by "\P") and
// its distance from the text's point along its direction (the column
// widths and gaps before it). Static columns end at a column break ("\N");
// dynamic ones are filled with the text's lines, wrapped into the column
// width, as many as each column's height holds (five thirds of the text
// height from line to line), the last taking the rest. A text without
// columns is one part at distance 0.
struct DxfColumnPart {
  std::string text;
  double offset = 0;
};
std::vector<DxfColumnPart> DxfParagraphColumns(const std::string& text, const DxfColumns& columns,
                                               const std::string& face, double height);
