// The QZV text exchange format: one value per line, a header with the sheet,
// the pens, the layer block and the dimension block, then the drawing's
// objects as tagged records up to "Z". The QZV import and export of the file
// menu and the DXF and WMF converters all pass through this format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "state/export.h"

// "-1" for true, "0" for false.
std::string BoolToQzvText(bool value);
// Any integer other than 0 is true; text that is no integer throws
// std::invalid_argument.
bool QzvTextToBool(const std::string& text);
// A real with either "." or "," as decimal separator (only the first foreign
// separator is taken); an empty text is 0. Other text throws std::invalid_argument.
double StrToFloatAnySeparator(const std::string& text);
// The same for one line of a file held in memory; false (value untouched)
// for text that is no real.
bool ParseQzvReal(std::string_view text, double& value);
// A real in the file's notation: up to 15 significant digits, no trailing zeros.
std::string QzvRealText(double value);
// The same appended to out, for writers that build their text in one buffer.
void AppendQzvReal(std::string& out, double value);

// Which part of the drawing an export writes.
enum class TQzvScope { Drawing, ActiveLayer, ActiveSubLayer };

// Change-only attribute state of the writer, shared with the primitive record
// writers of the DXF export.
inline int32_t gQzvLastColour = -1;
inline int16_t gQzvLastPen = 127;
inline int16_t gQzvLastStyle = 127;
inline float gQzvLastHatchAngle = 0.0f;
inline int32_t gQzvLastLayer = 0;
inline int32_t gQzvLastSubLayer = 0;
// Hatch angle of the next filled objects while a file is read.
inline int32_t gQzvHatchAngle = 0;
// Version line of the file being read.
inline std::string gQzvVersion;
// Bytes the reader takes from a QZV file at a time (tests make it small so
// that lines are cut by the ends of pieces).
inline std::size_t gQzvReadPiece = std::size_t{1} << 20;

// Writes the open drawing (or its active layer or sub-layer) as a QZV file.
// Coordinates are written relative to the sheet; the drawing is not changed.
// In DXF export mode (gDxfExportMode) the file holds only what the DXF
// converter understands. Returns false and shows a message when the file
// cannot be written.
bool WriteQzvTextFile(const std::string& fileName, TQzvScope scope = TQzvScope::Drawing);

// Reads a QZV file into the open drawing: replace mode (gImportRunning clear)
// takes over the file's sheet, layers and dimension block; insert mode puts
// the file into one new layer named gImportFileName. A record with a value
// that cannot be read is left out, and the one message after the import
// counts it with the line of the first; on a file damaged elsewhere the
// import is rolled back, the drawing stays as it was, gLoadFailed is set and
// a message names the last tag read. A file that ends before its end record
// "Z" keeps every record read whole and says up to which line it was read.
// A file whose first line is not "QZ" changes nothing, sets gLoadFailed and
// says that it is no usable exchange file. The messages name shownName when
// given: the user's own file, of which fileName is the converted copy.
void ReadQzvTextFile(const std::string& fileName, const std::string& shownName = "");
// Name (without folder) of the file that insert mode imports.
inline std::string gImportFileName;
// The message of a damaged exchange file.
inline constexpr const char* kQzvDamagedText =
    "Die gewählte Austauschdatei ist fehlerhaft und kann nicht verwendet werden.";

// Import state shared by the importers: the layer an insert-mode import fills
// and the object count before it.
inline uint8_t gImportLayer = 0;
inline int32_t gImportStartCount = 0;
// Set while a DXF or WMF file is imported through the converter: "M" records
// then carry one line for the text position.
inline uint8_t gDxfImportMode = 0;
inline uint8_t gWmfImportMode = 0;

// The file the writer has open; the primitive record writers append to it.
inline std::ostream* gQzvStream = nullptr;
// The pen of the object being written (the dimension and marker explosions use it).
inline uint8_t gQzvObjPen = 1;
inline int16_t gQzvObjLineStyle = 1;

// Primitive records of the DXF export and of the line-end markers.
void WriteQzvLine(double x1, double y1, double x2, double y2);
void WriteQzvDimensionLine(uint8_t pen, double x1, double y1, double x2, double y2);
void WriteQzvHatchLine(uint8_t pen, int8_t style, double x1, double y1, double x2, double y2, int32_t colour);
void WriteQzvDimensionText(const std::string& text, const std::string& fontName, double x, double y,
                           double height, double angle);
void WriteQzvArc(uint8_t pen, uint8_t closed, double cx, double cy, double rx, double ry, double startAngle,
                 double endAngle, float rotation, const std::string& hatchName, uint8_t outline);
// The markers at the ends of a line as separate records (codes 1..16).
void ExportLineEndMarkers(uint8_t startCode, uint8_t endCode, double x1, double y1, double x2, double y2,
                          uint8_t pen);

struct TDimensionStyle;
// The dimensions as plain records: points in sheet coordinates, the value as
// the program shows it and the unit and text after it writes behind the
// value (DimensionTextAsShown), the dimension's style.
// Sub-kind 0..6 (5 diameter, 6 radius, else linear), with the manual text
// position (0, 0 for none).
void ExportDimensionAsPrimitives(uint8_t subKind, double x1, double y1, double x2, double y2, double x3,
                                 double y3, double x4, double y4, const std::string& shownText,
                                 const TDimensionStyle& style, double textX, double textY,
                                 const std::string& closingText = std::string());
// A level mark (sub-kinds 12 and 13) from its points P3 and P4.
void ExportLevelMarkAsPrimitives(double x3, double y3, double x4, double y4, const std::string& shownText,
                                 const TDimensionStyle& style, const std::string& closingText = std::string());
// Angle dimensions: sub-kind 10 (legs and a small arc at the vertex T, size
// s) and sub-kind 14 (the dimension arc around P1 with radius |P1P4|).
void ExportAngleDimensionAsPrimitives(double x1, double y1, double x2, double y2, double x3, double y3, double size,
                                      double vertexX, double vertexY, const std::string& shownText,
                                      const TDimensionStyle& style);
void ExportArcAngleDimensionAsPrimitives(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                         double y4, const std::string& shownText, const TDimensionStyle& style);
// An arc-length dimension (sub-kind 11): legs P1P2 and P3P4 around their crossing.
void ExportArcLengthDimensionAsPrimitives(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                          double y4, const std::string& shownText, const TDimensionStyle& style);
// A leader dimension (sub-kinds 7 length, 8 radius, 9 diameter): the arrow
// at the middle of P1 P2 (7) or at P2, the leader to the knee P3, the
// shoulder to P4 with the text on it.
void ExportLeaderDimensionAsPrimitives(uint8_t subKind, double x1, double y1, double x2, double y2, double x3,
                                       double y3, double x4, double y4, const std::string& shownText,
                                       const TDimensionStyle& style, const std::string& closingText = std::string());
// The texts of dimension i as the painter writes them, measured at the scale
// given (1:n as n): the value, and the unit and text after it writes behind
// the value and its tolerances (empty where none is drawn). Loads the
// dimension into the working set (see GetDimensionData).
struct TDimensionShownText {
  std::string value;
  std::string closing;
};
TDimensionShownText DimensionTextAsShown(int32_t i, double scale);
