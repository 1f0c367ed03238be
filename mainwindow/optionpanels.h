// The option panels of the tools that the main window builds beside the tool
// bars: the numeric transform panels of the selection tool, the text panel,
// the guide-line, construction and modify panels, the origin, measuring,
// image and freehand controls and the architecture panel. Each control
// writes the program-wide value the tools read; the controls carry their
// component names, so that the tools and the tests find them.
#pragma once
#include <QFrame>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QString;
class QComboBox;
class TFenster;
class TFSpinEdit;

// A colour field of the panels: shows a Windows colour; a press runs OnPress.
class TColourField : public QFrame {
 public:
  TColourField(QWidget* parent, const char* name, const char* hint);
  std::function<void()> OnPress;
  int32_t Colour() const;
  void SetColour(int32_t colour);
  // The colour dialog with the field's colour; OK gives the field the chosen one.
  bool Choose();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// False once the window is being destroyed: the focus leaves the fields then,
// and their leaving handlers must not reach the window any more.
bool WindowAlive(const TFenster& w);

// Builds the panels' controls; run once while the window builds its controls.
void BuildOptionPanels(TFenster& w);
// The builders of the single panels, run by BuildOptionPanels.
void BuildTransformPanels(TFenster& w);
void BuildTextPanel(TFenster& w);
void BuildConstructionPanels(TFenster& w);
// Paints the pictures of the five guide-line styles into the items of the
// guide style box, in the guide colour.
void PaintGuideStyleItems(QComboBox* box);
void BuildOriginAndToolControls(TFenster& w);
void BuildArchitecturePanel(TFenster& w);
// The measuring bar's area-label switches "Umfang angeben", "Mit Putzabzug "
// and "Putzstärke" show the values of the settings file.
void ShowMeasuringBarSettings(TFenster& w);

// ---- Transform panels of the selection tool (rotate, move, scale, mirror)
enum class TTransformPanel : uint8_t { Rotate, Move, Scale, Mirror };
// Opens a panel as its button on the selection bar does: a panel already
// open is cancelled first, the window is locked, the panel shows.
void OpenTransformPanel(TFenster& w, TTransformPanel panel);
// Cancels the open transform panel, if any. Unless the caller is one of the
// four transform buttons, the selection tool becomes current again.
void CancelTransformPanel(TFenster& w, bool fromTransformButton);
// A click into the choice pictures (pixels of the picture): the pivot of the
// rotate panel, the fixed point of the scale panel, the axis of the mirror panel.
void PickRotatePivot(TFenster& w, int x, int y);
void PickScaleAnchor(TFenster& w, int x, int y);
void PickMirrorAxis(TFenster& w, int x, int y);
// The hint of the pivot picture at (x, y).
std::string RotatePivotHint(int x, int y);
// Locks the main window while a transform panel is open or a macro runs, and unlocks it.
void PanelModeOn(TFenster& w);
void PanelModeOff(TFenster& w);
// The commands the lock holds disabled besides the menus: the tool-bar
// buttons "Neue Zeichnung", "Laden", "Speichern", "Drucken", "Ausschneiden",
// "Kopieren", "Einfügen" and the menu items (with their keys) they run.
// While locked, what the selection, the clipboard or the drawing's name
// would make of such a command is kept and takes effect at the unlock; the
// command stays disabled until then.
void SetCommandEnabled(QAction* command, bool enabled);
void SetCommandEnabled(QWidget* command, bool enabled);
// Whether the command is enabled, or will be once the window is unlocked.
bool CommandEnabled(const QAction* command);
// Whether the lock holds the command disabled now.
bool CommandLocked(const QObject* command);
// Whether a transform panel or a macro holds the window locked.
bool WindowLocked(TFenster& w);

// ---- Text panel
// Reformats the text being typed (height and angle boxes normalised first).
void ReformatTypedText(TFenster& w);
// Applies one setting of the text panel (1 font, 2 height, 3 angle, 4 bold,
// 5 italic, 6 underline) to the selected texts and flow texts as one undo step.
void ApplyTextPanelToSelection(TFenster& w, int setting);
// Leaving the height box (normalised to 0.5..100, applied to the selection
// and the typed text) and the angle box (normalised to -360..360).
void TextHeightExit(TFenster& w);
void TextAngleExit(TFenster& w);
// The start marker of note leaders by the marker item and the size position (-2..2).
uint8_t LineStartOf(int item, int sizePosition);

// ---- Numeric fields of the guide-line, construction and modify panels
// Entering a field: its value is kept for Esc, the Delete key edits the field.
void OptionFieldEnter(TFenster& w, TFSpinEdit* field);
void WatchOptionFieldEntry(TFenster& w, TFSpinEdit* field);
// Unit labels and ranges of the length fields for the current unit and layer
// scale; the chamfer and rounding fields show their values anew.
void initabstandpanel(TFenster& w);
void initabstandpanel2(TFenster& w);
void initfasenpanel(TFenster& w);
void initabrundenpanel(TFenster& w);
void InitLengthPanels(TFenster& w);

// ---- Architecture panel
// Fills the three size boxes for the current length unit.
void archi_init(TFenster& w);
// Shows a line style in the panel's style boxes.
void setarchstil(TFenster& w, int16_t style);

// A tool button of the architecture panel chose its tool (the button's name
// gives the niche and hinge variants); and the group button opened the panel.
void ArchitectureToolChosen(TFenster& w, const std::string& button);
void ArchitectureGroupOpened(TFenster& w);
// "Mauerseite wechseln" and "Wände berechnen".
void Mauerseitewechsell1Click(TFenster& w);
void Wndeberechnen1Click(TFenster& w);

// ---- Origin rotation, snap switches, image masks
// The program itself writes the rotation field while this is set.
inline uint8_t gOriginRotationGuard = 0;
// The rotation field changed: the user coordinate system turns.
void CoordinateRotationChanged(TFenster& w);
// "Fangen ein/aus" and "Winkelraster".
void Fangeneinaus1Click(TFenster& w);
void Winkelraster1Click(TFenster& w);
// The three status lights of the status line and Timer4, which paints them
// (both off until the maintenance window's "Statuskontrolle aktivieren").
void BuildStatusLights(TFenster& w);
// "Debugger": shows the maintenance window of the object store.
void Debugger1Click(TFenster& w);
// The hint of the image-mask slider at a position.
std::string ImageMaskHint(int position);
