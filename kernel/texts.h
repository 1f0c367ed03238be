// The program's fixed texts, loaded by id from the string table at start-up,
// the main window's title texts, and values that belong to one drawing.
#pragma once
#include <cstdint>
#include <string>

inline std::string gMsgAskSaveDrawing;  // 60000
inline std::string gMsgAskMoveToSubLayer;  // 60001
inline std::string gMsgPrintPagesStart;  // 60003
inline std::string gMsgPrintPagesEnd;  // 60004
inline std::string gMsgAskDeleteStart;  // 60007
inline std::string gMsgCurrentSubLayer;  // 60008
inline std::string gMsgCurrentLayer;  // 60009
inline std::string gMsgAskDeleteEnd;  // 60010
inline std::string gMsgAskDeleteHatch;  // 60011
inline std::string gMsgQzvUnsupported;  // 60023
inline std::string gLabelSelectSubLayer;  // 60031
inline std::string gLabelLayerPrefix;  // 60042
inline std::string gLabelSubLayerPrefix;  // 60043
inline std::string gLabelPen;  // 60044
inline std::string gLabelHairline;  // 60045
inline std::string gLabelLength;  // 60048
inline std::string gLabelAngle;  // 60049
inline std::string gLabelWidth;  // 60050
inline std::string gLabelHeight;  // 60051
inline std::string gLabelDistance;  // 60052
inline std::string gLabelRadius;  // 60054
inline std::string gLabelStartAngle;  // 60055
inline std::string gLabelEndAngle;  // 60056
inline std::string gLabelObjectsSuffix;  // 60057
inline std::string gLabelMultiCopyRotation;  // 60062
inline std::string gLabelMultiCopyRadial;  // 60063
inline std::string gStatusMultiCopyLinear;  // 60073
inline std::string gStatusMultiCopyMatrix;  // 60074
inline std::string gStatusMultiCopyRadial;  // 60075
inline std::string gStatusMultiCopyRotation;  // 60076
inline std::string gStatusOpening;  // 60077
inline std::string gStatusSaving;  // 60078
inline std::string gStatusImporting;  // 60082
inline std::string gStatusExporting;  // 60083
inline std::string gStatusConvertBitmap;  // 60084
inline std::string gStatusOptimiseImage;  // 60085
inline std::string gStatusCreateVectors;  // 60087
inline std::string gStatusConverterBusy;  // 60090
inline std::string gMsgParallelLines;  // 60100
inline std::string gMsgFileDefective;  // 60103
inline std::string gMsgExchangeFileDefective;  // 60104
inline std::string gMsgFileMissing;  // 60105
inline std::string gMsgProgramEnds;  // 60106
inline std::string gMsgBitmapOutOfMemory;  // 64003
inline std::string gMsgInvalidPalette;  // 64004
inline std::string gMsgInvalidTitleBlock;  // 64005

// Window titles: the program name, and the name with the untitled placeholder.
inline std::string gTitleProgram;
inline std::string gTitleUntitled;

// The pattern bytes of the 20 simple user line patterns (row 1 is pattern 1;
// index [row-1][byte-1]). Stored in the drawing file, drawn by the renderer.
inline uint8_t gSimpleLinePatternDashes[20][12] = {};

// Fills every text global from the string table and sets the window titles.
void LoadSystemTexts();

// Resets the per-drawing values after a drawing is opened, added or closed.
void ResetDrawingGlobals();
