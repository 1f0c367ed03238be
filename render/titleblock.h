// The title-block variables of the drawing information: their names and
// meanings by row, today's date as the title block writes it, and the
// replacement of a flow text's first line by a variable's value or label.
// The values live in gTitleBlockTable (kernel/texts_store.h).
#pragma once
#include <QDate>
#include <cstdint>
#include <string>

inline constexpr int kTitleBlockRows = 52;
// Rows 0..46 belong to the drawing (stored in its file, emptied by clear).
inline constexpr int kTitleBlockDrawingRows = 47;

// Rows with values of their own.
inline constexpr int kRowProjectDate = 10;      // "$ProjDatum": the day the drawing was started
inline constexpr int kRowProjectFileName = 11;  // "$ProjDateiName": its first save's name, or the file it came from
inline constexpr int kRowFileName = 28;
inline constexpr int kRowLayerName = 29;
inline constexpr int kRowScale = 30;
inline constexpr int kRowFreeText = 31;
inline constexpr int kRowMacroVersion = 32;
inline constexpr int kRowLastChangeDate = 34;
// The numbers of the current layer and sub-layer, which the layer boxes write.
inline constexpr int kRowLayerNumber = 47;
inline constexpr int kRowSubLayerNumber = 48;
inline constexpr int kRowXCoordinate = 49;
inline constexpr int kRowYCoordinate = 50;
inline constexpr int kRowCoordinates = 51;

extern const char* const kTitleBlockNames[kTitleBlockRows];
extern const char* const kTitleBlockMeanings[kTitleBlockRows];

// The date that counts as today; a valid date set here stands in for the
// system clock (tests).
inline QDate gTitleBlockTodayOverride;
QDate TitleBlockToday();
// A date as two-digit day, ".", two-digit month, ".", the year in full.
std::string TitleBlockDateText(const QDate& date);
// The value a variable of the drawing shows: the file name, the active
// layer's name and scale and the date of the last change are the drawing's
// own at this moment, the others as the table holds them.
std::string TitleBlockValue(int row);

// The flow text's position (world) for the coordinate variables, set by the
// caller before a flow text is drawn.
inline thread_local double gFlowTextOriginX = 0.0;
inline thread_local double gFlowTextOriginY = 0.0;

// Replaces line 1 of PainterLines() when it is exactly a variable's name:
// with values, by the variable's value (computed for rows 28, 29, 30, 34 and
// 49..51; "$Koor" becomes two lines and lineCount 2); otherwise by "$",
// the meaning and "$" for rows 0..46. The style string of line 1 is
// lengthened with its first character (or "0" when it is empty) to the
// line's length.
void ReplacePlaceholders(bool values, uint8_t& lineCount);
