// Dimensions (kind 7): the style that new dimensions take, the working copy
// that GetDimensionData loads from one dimension for the painters, the label
// geometry and the file writers, the creator AddDimension and the setters
// through which the measuring tool, the dimension dialog and the selection
// tool change dimensions. None of these routines opens an undo step or redraws.
#pragma once
#include <cstdint>
#include <string>

#include "kernel/dimensionstyle.h"
#include "state/display.h"

// The style new dimensions take (the dimension dialog writes it).
inline TDimensionStyle CurrentDimensionSettings;
// The style of the dimension GetDimensionData read last, per thread: the
// band threads of a full redraw load and paint dimensions too.
inline thread_local TDimensionStyle DimensionWorkingSet;

// Values that accompany the current settings: the value text a new dimension
// stores (typed or computed), the measuring tool's pending offset, the
// spacing of "Mehrfachbemaßung" (mode 312) with its running count, the size of
// the angle symbol, and the manual text position (world, minus the view
// origin once GetDimensionData has set it). What GetDimensionData sets is
// kept per thread, as the working set.
inline thread_local std::string gDimValueText;
inline thread_local double gDimPendingOffset = 0.0;
inline uint16_t gDimMultipleCount = 0;
inline double gDimMultipleSpacing = 0.0;
inline double gDimAngleSymbolSize = 20.0;
inline thread_local double gDimPendingTextX = 0.0;
inline thread_local double gDimPendingTextY = 0.0;
// Left by GetDimensionData: the stored value text, the typed value in user
// units, whether there is one, and whether an edited value is being shown.
inline thread_local std::string gDimValueTextRaw;
inline thread_local std::string gDimTypedValue;
inline thread_local uint8_t gDimHasTypedValue = 0;
inline thread_local uint8_t gDimShowingEditedValue = 0;
// 1 while the file writers and the information dialog read dimensions: the
// stored values come back unformatted.
inline uint8_t gDimRawMode = 0;
// "&Editierte Bemaßung": typed values are shown instead of measured ones.
// The dimension option "waagerechte Maßzahl wenn möglich" (saved with the drawing).
inline uint8_t gHorizontalAngleText = 0;
// The dimension option "Texthöhen maßstabsabhängig": while a layer's objects
// are rescaled for a changed scale, dimension text heights and sizes scale too.
inline uint8_t gDimTextScaleDependent = 0;

// What the dimension dialog (TVermassung) shows as decided while dimensions
// are selected: a check box that is not grayed, a radio group or combo box
// with an item chosen, a number or text field whose text is not silver. The
// dialog fills this before it applies its settings to the selection.
struct TDimensionDialogState {
  // Check boxes CheckBox5, 6, 7, 13, 8, 10, 9, 1, 2, 11, 12, 18.
  bool FilledTerminators = true;
  bool RadiusPrefixR = true;
  bool DiameterPrefixD = true;
  bool PrefixM = true;
  bool DiameterSymbol = true;
  bool ShowUnit = true;
  bool DegreeSign = true;
  bool PlusMinusSign = true;
  bool ToleranceNotRaised = true;
  bool ApproxSign = true;
  bool ImperialDecimal = true;
  bool NoTrailingZeros = true;
  bool LevelMarkStyle = true;  // RadioGroup2 "Darstellung"
  bool TextRightWhenCramped = true;  // CheckBox14 "bei Platzmangel nach rechts"
  // Combo boxes ComboBox7, Combobox4, ComboBox1, ComboBox3.
  bool DimLinePen = true;
  bool ExtLinePen = true;
  bool TerminatorPen = true;
  bool FontName = true;
  // Fields edit1, edit4, edit3, edit2, mastexthoehe, toleranztexthoehe, edit5, Edit7, Edit8.
  bool DimLineOverhang = true;
  bool TerminatorSize = true;
  bool ExtLineOverhang = true;
  bool ExtLineLength = true;
  bool TextHeight = true;
  bool ToleranceTextHeight = true;
  bool AngleSymbolSize = true;
  bool UpperTolerance = true;
  bool LowerTolerance = true;
  // "Text vor der Maßzahl" (CheckBox16 with Edit9) and "Text hinter der
  // Maßzahl" (CheckBox17 with Edit10): grayed, checked, and the texts.
  bool TextBeforeGrayed = false;
  bool TextBeforeChecked = false;
  std::string TextBefore;
  bool TextAfterGrayed = false;
  bool TextAfterChecked = false;
  std::string TextAfter;
};
inline TDimensionDialogState gDimDialogState;
// 1 while "manuell positioniert" is off during the dialog's apply step: a
// chosen text position then also clears the manual text position.
inline uint8_t gDimManualPosOff = 0;

// Puts the settings, the working set and every value above back to their
// start values (gHighlightEditedDimensions belongs to the main window and stays).
void ResetDimensionState();

// Appends a dimension. Points in screen pixels (stored as pixel * gZoom + view
// origin; point 4 of an angle dimension, kind 10, without the origin);
// (x5, y5) is the manual text position, (0, 0) for none. Creates nothing and
// returns false when point 1 equals point 2, except for a level mark (kinds
// 12, 13) whose point 4 lies beside point 1. gDimValueText becomes the
// dimension's typed value: a caller adding a measured dimension clears it,
// since loading any dimension leaves that one's value there. The caller
// stamps the step bytes of a created dimension.
bool AddDimension(uint8_t kind, int32_t colour, double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4, double x5, double y5);
// The definition points and kind of a dimension, and its style loaded into
// DimensionWorkingSet with the value text to show in gDimValueText (the
// architectural text when Decimals is 4). The origin is subtracted from the
// manual text position only. A stored value text that is no number raises
// platform::NumberFormatError; the program-wide values are restored even then.
void GetDimensionData(int32_t index, double originX, double originY, double& x1, double& y1,
                      double& x2, double& y2, double& x3, double& y3, double& x4, double& y4,
                      uint8_t& kind);
uint8_t GetDimensionKind(int32_t index);
// Writes the four definition points (world), with no test of the kind.
void SetDimensionPoints(int32_t index, double x1, double y1, double x2, double y2, double x3,
                        double y3, double x4, double y4);
// Moves the value text (TextX, TextY := x, y); dimensions only.
void SetDimensionPoint(int32_t index, double x, double y);
// Text before and after the value, each cleared when not used; dimensions only.
void SetDimensionTexts(int32_t index, const std::string& textBefore, const std::string& textAfter,
                       bool useBefore, bool useAfter);
// Stores the dialog's per-object entries: the manual text position
// (gDimPendingTextX/Y, world), the typed value (gDimTypedValue, user units)
// and the tolerance texts.
void ApplyDimensionDialogToObject(int32_t index);
// The value text typed over the measured one, as stored (mm; empty = measured).
void SetDimensionValueText(int32_t index, const std::string& text);
void SetDimensionTextFlags(int32_t index, uint8_t flags);
void SetLevelMarkReference(int32_t index, double value);
void SetLevelMarkSymbolSize(int32_t index, double value);
// For every selected level mark: the current reference level or symbol size.
void ApplyLevelMarkReferenceToSelection();
void ApplyLevelMarkSymbolSizeToSelection();
// For every selected dimension: each of the bits bold, italic, underline and
// white background from the current setting when it is decided, else kept.
void ApplyDimensionTextFlagsToSelection(bool boldDecided, bool italicDecided,
                                        bool underlineDecided, bool backgroundDecided);
// For every selected dimension: each style field the dialog shows decided.
void ApplyDimensionStyleToSelection(bool textPositionChosen, bool decimalsChosen,
                                    bool terminatorChosen);
// For every selected dimension: the texts before and after the value.
void ApplyDimensionTextsToSelection();
