// The window "Texteditor" (TfTextEditor) in which the user writes and
// formats a flow text: lines and style strings go in, are shown with real
// character formatting, and come back as lines and style strings on "&OK".
// It also edits the settings every new flow text takes (colours, line
// spacing, 3D effect, colour gradient) and turns a text into a title-block
// placeholder. It lives for the whole run (TextEditorForm) and keeps its
// controls' states between uses.
#pragma once
#include <QDialog>
#include <QIcon>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QPainter;
class QRadioButton;
class QSpinBox;
class QTextEdit;
class QToolButton;
class QWidget;

// Set by "A&bbrechen", cleared by "&OK"; the caller reads it after the window closes.
inline uint8_t gTextEditorCancelled = 0;
// The placeholder row chosen last, and the editor's display scale.
inline int32_t gPlaceholderIndex = 0;
inline double gEditorZoomFactor = 1.0;
// The colour model of the gradient preview: RGB (0, 0), HLS 1 (1, 0), HLS 2 (1, 1).
inline uint8_t gGradientHlsReverse = 0;
// The picture of a button by its object name, which the main window
// installs: the editor's cut, copy, paste and undo buttons show the pictures
// of the main window's commands of the same names (no font the program
// requires has a clipboard character).
inline std::function<QIcon(const std::string& objectName)> gTextEditorButtonIcon;

class TfTextEditor : public QDialog {
 public:
  explicit TfTextEditor(QWidget* parent = nullptr);

  // Properties.
  bool Connected() const { return connected_; }
  std::string TextName() const { return textName_; }
  void SetTextName(const std::string& name);
  float TextHoehe() const { return textHoehe_; }
  void SetTextHoehe(float height);  // rounded to two decimals
  // 4 when word wrap is off, else the alignment code 0 left, 1 centred, 2 right.
  float TextFormat() const;
  void SetTextFormat(float format);
  int32_t TextFarbe() const { return textFarbe_; }
  void SetTextFarbe(int32_t colour) { textFarbe_ = colour; }
  float TextStyle() const;
  void SetTextStyle(float style);
  double TextSizeFaktor() const { return textSizeFaktor_; }
  void SetTextSizeFaktor(double factor) { textSizeFaktor_ = factor; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  int StyleCount() const { return static_cast<int>(styles_.size()); }
  bool Busy() const { return busy_; }
  void SetBusy(bool busy);
  int MaxLines() const { return maxLines_; }

  // Line n and style string n (0-based); empty beyond the end.
  std::string Line(int n) const;
  std::string Style(int n) const;
  void SetLine(int n, const std::string& text);
  void SetStyle(int n, const std::string& text);
  // Empties the text, the line list and the style list.
  void clear();
  // Loads a text or rich-text file into the text (at most MaxLines lines,
  // with a warning when there are more). False when the file is missing or
  // cannot be read; the text is then left as it was.
  bool LoadFromFile(const std::string& fileName);
  // Writes the text as RTF or plain text (by the extension); a failure is
  // shown to the user, and an older file of that name stays as it was.
  bool SaveToFile(const std::string& fileName) const;

  // The two conversions: lines and style strings into formatted text, and back.
  bool ApplyStylesToRichEdit();
  bool ReadStylesFromRichEdit();

  // The controls the callers set and read directly.
  // The text angle in degrees, with up to four decimals: a turned text
  // keeps its angle through an edit.
  QDoubleSpinBox* textwinkel = nullptr;
  QSpinBox* SpinEdit1 = nullptr;  // line spacing, percent
  QSpinBox* SpinEdit2 = nullptr;  // 3D depth, percent
  QSpinBox* SpinEdit3 = nullptr;  // line width, mm
  QToolButton* spbWordWrap = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QComboBox* cbFontName = nullptr;
  QComboBox* cbFontSize = nullptr;
  QComboBox* ComboBox1 = nullptr;  // placeholders
  QComboBox* ComboBox2 = nullptr;  // zoom
  QRadioButton* RadioButton1 = nullptr;  // "Normaler Text"
  QRadioButton* RadioButton2 = nullptr;  // "Platzhalter"

  // The format buttons apply all their states to the selection.
  void ApplyFormatButtons();
  // Runs the steps of showing the window (also called by showEvent).
  void PrepareShow();
  // "&OK" and "A&bbrechen".
  void OkClick();
  void CancelClick();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void PrepareEditor();
  void ApplyFontSize();
  void ApplyZoom();
  void ApplyWrap();
  void SetAlignment(int code);
  void TrimLines();
  // The controls of normal-text or placeholder mode; the text stays as it is.
  void ShowPlaceholderMode(bool placeholder);
  void PlaceholderClick(bool placeholder);
  void SetPlaceholderLine();
  void UpdateEffectControls();
  // The whole text and what is typed next take the colour.
  void ColourText(int32_t colour);
  // The panels' colours become the shared text colours, shown at once in the
  // gradient preview and the main window's colour panels.
  void TextColoursChosen();
  // The colour run of the text's gradient from the first to the second
  // colour, left to right, or top to bottom for "Vertikal".
  void PaintGradientPreview(QPainter& p, int width, int height) const;
  // Cut, copy, paste and undo, on the tool bar and in the context menu,
  // offered when they can act.
  void UpdateEditButtons();
  int OptionPanelHeight() const;
  void FinishClose();
  QRadioButton* Radio(const char* name) const;
  void CharacterHeight(int pixels);
  int SelectionCode(const class QTextCharFormat& format) const;
  // The character format of the text's style (TextStyle): bold, italic, ...
  QTextCharFormat StyleFormat() const;

  bool connected_ = false;
  bool busy_ = false;
  int maxLines_ = 255;
  int alignment_ = 0;
  float textHoehe_ = 3.5f;
  std::string textName_ = "Arial";
  double textSizeFaktor_ = 3.0;
  float textStyle_ = 0.0f;
  int displaySize_ = 0;
  int32_t textFarbe_ = 0;
  std::string lastFontSizeText_ = "3,5";
  int32_t keptColour_ = 0;
  int32_t keptFillColour_ = 0;
  std::pair<int32_t, int32_t> keptTextColours_{0, 0};
  std::vector<std::string> lines_;
  std::vector<std::string> styles_;
  QToolButton* bold_ = nullptr;
  QToolButton* italic_ = nullptr;
  QToolButton* underline_ = nullptr;
  QToolButton* strike_ = nullptr;
  QToolButton* super_ = nullptr;
  QToolButton* sub_ = nullptr;
  QToolButton* background_ = nullptr;
  QToolButton* alignButtons_[3] = {};
  QWidget* primaerfarbe_ = nullptr;
  QWidget* sekundaerfarbe_ = nullptr;
  QWidget* swap_ = nullptr;
  QWidget* optionPanel_ = nullptr;
  QWidget* gradientPanel_ = nullptr;  // Verlaufspanel
  QWidget* gradientBox_ = nullptr;    // verlaufpaintbox
  QMenu* contextMenu_ = nullptr;
  QAbstractButton* newButton_ = nullptr;
  QAbstractButton* openButton_ = nullptr;
  int32_t primary_ = 0;
  int32_t secondary_ = 0;
};

// The editor window of the run, created on first use.
TfTextEditor& TextEditorForm();
// Frees it (end of the run, tests).
void FreeTextEditorForm();
