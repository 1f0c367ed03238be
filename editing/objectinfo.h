// Object information: the dialog that shows the data of one object and
// writes the changes back as one undo step. This module holds what every
// information dialog shares: the working values read from the object, the
// numbering of the line-style lists, the transparency percent, the number
// fields in user units, the show routine that opens the dialog of an
// object's kind, and the beginning and end of every OK.
//
// While a dialog is open gUndoCopyMade (state/editing.h, the flag the
// written description calls gInfoDialogOpen) is 1: the kernel's routines
// that apply an attribute to the selection then make no undo copy of their
// own, because the OK handler has made one for the whole edit.
#pragma once
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class QComboBox;
class QLineEdit;
class QWidget;
class QFrame;
class QLabel;

// ---------------------------------------------------------------------------
// Working values of the open dialog (read from the object by the show routine)

// 1 while the dialog of a construction line or construction arc is open.
inline uint8_t gInfoGuideVariant = 0;
inline uint8_t gInfoPen = 0;
// The stored line style (negative: a filled shape).
inline int16_t gInfoLineStyle = 0;
inline uint8_t gInfoSubLayer = 1;
// Markers of the line shown (start and end byte, symbol index plus size code).
inline uint8_t gInfoLineStart = 0;
inline uint8_t gInfoLineEnd = 0;
// The z values of the line shown (never written back).
inline double gObjLineZ1 = 0.0;
inline double gObjLineZ2 = 0.0;
// Texture of the shape shown: number (1-based, 0 = none), size byte (100
// when none), the object's rotation, and the rotation being edited (a
// multiple of 90).
inline int16_t gInfoTexture = 0;
inline uint8_t gInfoTextureSize = 100;
inline int16_t gObjTextureRotation = 0;
inline int16_t gInfoTextureRotation = 0;
inline float gInfoHatchAngle = 0.0f;
// Width / height of the group shown.
inline double gInfoAspectRatio = 1.0;

// Puts the working values above back to their start values.
void ResetObjectInfoState();

// ---------------------------------------------------------------------------
// Numbering and conversions

// Stored line style s (of a filled shape |s|) to the item of the style list:
// 1..31 -> s - 1, 41/42 -> 80/81, 71..119 -> s - 40, 120 and above -> s - 38.
// A style the list does not hold gives -1.
int StyleToListItem(int style);
// The inverse: 0..30 -> k + 1, 80 -> 41, 81 -> 42, 82 and above -> k + 38,
// any other item k + 40.
int16_t ListItemToStyle(int item);
// Construction styles 51..55 (segments) and 61..65 (infinite lines) to items
// 0..4 of the construction-style list; infinite tells which.
int GuideStyleToListItem(int style, bool& infinite);
int16_t GuideListItemToStyle(int item, bool infinite);
// Alpha byte (0 opaque) to the whole percent shown, and back:
// a = Round(256 - 2.55 p) kept in one byte (0 % -> 0, 50 % -> 128, 100 % -> 1).
int TransparencyToPercent(uint8_t alpha);
uint8_t PercentToTransparency(int percent);
// The line-end size slider (-2..2) and the size code of the marker bytes
// (32, 64, 0, 96, 128), and the position a marker byte's code gives.
uint8_t LineEndSizeCode(int position);
int LineEndSizePosition(uint8_t markerByte);
// The scale real lengths use: the active layer's, or gDrawingScale when 0.
double ActiveLayerScale();
// The reach of a position field in user units: twice the workspace at the
// active layer's scale, so that every point of the workspace can be typed,
// wherever the origin lies and however the user coordinates are turned.
double PositionRangeX();
double PositionRangeY();

// ---------------------------------------------------------------------------
// Number fields

// Reads a field as a number in user units ("." or "," as separator); false
// for a text that is no number. Never shows a message: used while typing.
bool FieldNumber(const QLineEdit* field, double& value);
// Writes a number with the given decimals and the system's separator.
void SetFieldNumber(QLineEdit* field, double value, int decimals);
// What a field showed and the exact value behind it. A field the user left
// alone (its text still reads as the number it showed) gives back the exact
// value, so that an unchanged OK does not round a coordinate, a radius or an
// angle to the decimals the field shows.
struct TShownValue {
  QString text;
  double exact = 0.0;
};
// Sets the field to text and remembers the exact value behind it.
TShownValue ShowValue(QLineEdit* field, const QString& text, double exact);
// Whether the field still reads as the number it showed.
bool ReadsAsShown(const QLineEdit* field, const TShownValue& shown);
// The exact value while the field still reads as it showed, else typed.
double KeptValue(const QLineEdit* field, const TShownValue& shown, double typed);
// A point shown through FormatPointForInput in two fields, and read back
// through ParsePointInput unless both fields are as shown.
struct TShownPoint {
  TShownValue x, y;
};
TShownPoint ShowPoint(QLineEdit* fieldX, QLineEdit* fieldY, double worldX, double worldY);
void ReadPoint(const QLineEdit* fieldX, const QLineEdit* fieldY, const TShownPoint& shown, double& worldX,
               double& worldY);

// On leaving a field: a number is clamped into [minimum, maximum] and written
// in the normal form; a text that is no number stays as typed, so that OK
// can name it.
void NormaliseField(QLineEdit* field, double minimum, double maximum);
// True when every field holds a number. Otherwise shows one message naming
// the first text that is no number, puts the focus on that field and
// returns false: the dialog stays open with every text as typed.
bool CheckNumberFields(std::initializer_list<QLineEdit*> fields);

// ---------------------------------------------------------------------------
// Shared pieces of the dialogs

// A labelled number field (component name, caption, unit label name) placed
// by the caller's layout helper.
QLineEdit* NewNumberField(QWidget* parent, const char* name);
// The same, placed at (x, y), w wide and one row high.
QLineEdit* NewNumberField(QWidget* parent, const char* name, int x, int y, int w);
// A label with its component name, placed at (x, y), w wide and one row high.
QLabel* NewInfoLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w);
// A list with its component name, placed at (x, y), w wide and one row high.
QComboBox* NewInfoList(QWidget* parent, const char* name, int x, int y, int w);
// A colour swatch; a press opens the colour dialog, preset to its colour.
// Colours are Windows values 0x00BBGGRR.
QFrame* NewColourShape(QWidget* parent, const char* name, int32_t colour);
int32_t ShapeColour(const QFrame* shape);
void SetShapeColour(QFrame* shape, int32_t colour);
// Called when the user has chosen a colour in the colour dialog of a swatch.
void SetColourShapeChanged(QFrame* shape, std::function<void()> changed);

// Copies the items of a list of the main window (its component name) into
// target; when the main window lacks that list or it is empty, fills the
// stand-in list: "pens" 0..24, "styles" the style numbering, "guides" "1".."5",
// "sublayers" "1".."64", "markers" the marker indices 0..31.
void CopyMainWindowList(QComboBox* target, const char* mainName, const char* standIn);
// Fills the line-style list (the construction-style list when guide), the
// pen list and the sub-layer list of a dialog from the main window's; the
// sub-layer list is enabled only when it offers a choice.
void FillInfoLists(QComboBox* styles, QComboBox* pens, QComboBox* subLayers, bool guide);
// Chooses gInfoPen and gInfoSubLayer in the pen and sub-layer lists; a value
// a list does not hold leaves it without a choice.
void SelectInfoPenAndSubLayer(QComboBox* pens, QComboBox* subLayers);

// Runs exit when the user leaves the field (Tab, Shift+Tab or a click
// elsewhere); closing the dialog with Enter or Escape does not count.
void OnFieldExit(QWidget* field, std::function<void()> exit);

// The OK, Cancel and Help buttons (BitBtn1, BitBtn2, BitBtn3) in a row at y;
// Help shows the topic held in the dialog's property "helpTopic".
void AddDialogButtons(QDialog* dialog, int y, int helpTopic);
// Opens a help topic; installed by the main window.
inline std::function<void(int)> gShowInfoHelp;

// ---------------------------------------------------------------------------
// The OK protocol of the information forms

// Saves the current pen, line style, colour and sub-layer, erases the
// object's image, selects the object alone and makes the undo copy; returns
// the object's number after the copy.
int32_t BeginInformationEdit(int32_t object, bool eraseFirst = true);
// Unselects and draws the object, restores the saved current attributes.
void EndInformationEdit(int32_t object);
// Applies pen, colour and sub-layer of the dialog's lists to the selection
// (which holds the object alone). A list without a choice keeps the value.
void ApplyInfoPen(const QComboBox* pens);
void ApplyInfoColour(int32_t colour);
void ApplyInfoSubLayer(const QComboBox* subLayers);
// Applies a line style with drawing mode 120 in force, which writes it to the
// object as given (sign and construction styles included); the mode is
// restored afterwards.
void ApplyInfoLineStyle(int16_t style);

// ---------------------------------------------------------------------------
// The show routines

// "Information..." on gCurrentObject (nothing when it is 0), and the
// selection tool's double click, which has picked and selected the object.
void ShowObjectInformation();
void ShowObjectInformationFromDoubleClick();

// Reads the colour, pen, line style and sub-layer of object into the
// working values and marks the dialog as open (gUndoCopyMade).
void ReadInfoAttributes(int32_t object);
// The end of the show routines of the forms: shows the filled form of object
// modally and finishes it.
template <class T>
void RunInformationForm(T* dialog, int32_t object);

void ShowLineInformation();
void ShowGuideLineInformation();
void ShowArcInformation();
void ShowGuideArcInformation();
void ShowBezierInformation();
void ShowPolygonInformation();
void ShowGroupInformation();
void ShowGradientInformation();
// Kind 7: the dimension style dialog "vermassung" in object mode serves as
// the dimension's property dialog; its "&OK" writes into the dimension.
void ShowDimensionInformation();
// The caption of the dimension property dialog for a dimension sub-kind.
std::string DimensionInformationCaption(int subKind);
// The symbol information of a name, installed by the symbol information dialog.
inline std::function<void(const std::string&)> gShowSymbolInformation;
// Kind 17: the flow-text editor on gEditedFlowText, installed by its owner.
void EditTextObject();
inline std::function<void()> gEditFlowText;

// A fresh form of a lower-case form name: the information forms
// ("linieninformation", "bogeninfo", "polygoninfo", "bezierinfo",
// "gruppeninfo", "bitmapinfo", "vermassung") and the other editing dialogs made on demand
// ("stifte", "texteigenschaften", "gruppendialog", "gruppenauswahl"), or
// nullptr.
QDialog* NewInformationDialog(const std::string& name);
// Creates the form of the name as the program's one transient dialog, which
// frees the previous one; installed by the main window (nullptr when it
// cannot). Without it the form is created here.
inline std::function<QDialog*(const std::string&)> gCreateInformationDialog;
// The form of the name through gCreateInformationDialog, or made here.
template <class T>
T* CreateInformationDialog(const std::string& name);

// Runs the information dialog modally (the dialog is freed by the next one
// or at the end of the run) and returns its result.
// The group dialog keeps the selection frame (eraseFrame false).
int RunInformationDialog(QDialog* dialog, bool eraseFrame = true);
// The end of every show routine (after OK or Cancel): the selection is
// cleared, the drawing redrawn, and the dialog's flags go back to 0.
void FinishInformationDialog();
// The information dialog now open or opened last, or nullptr.
QDialog* CurrentInformationDialog();

QDialog* CreateInformationDialogByName(const std::string& name);

template <class T>
T* CreateInformationDialog(const std::string& name) {
  return dynamic_cast<T*>(CreateInformationDialogByName(name));
}

template <class T>
void RunInformationForm(T* dialog, int32_t object) {
  dialog->InfoObject = object;
  dialog->FormShow();
  RunInformationDialog(dialog);
  FinishInformationDialog();
}
