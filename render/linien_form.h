// The line-style dialog Tlinien_form ("Eigene Linienstile"): the 20 simple
// (dash) patterns and the 20 complex (symbol) patterns of the user, their
// names, a preview, line-pattern files (".tlm") and the start-up set
// "standard.tlm". It also draws the small pictures of all user patterns
// that the line-style lists show. It is shown without blocking the main
// window and stays on top of it.
//
// Everything the dialog changes (lengths, sections, names, a loaded file)
// is taken back by "A&bbrechen" or the close box: the state to return to is
// taken when the window is shown.
#pragma once
#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>

#include "settings/linestyles.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFSpinEdit;

inline constexpr int kLineStyleHelpTopic = 541;

// The path of the last line-pattern file loaded or saved.
inline std::string gLastLinePatternFile;

// The code of a complex pattern's section after a click on a column
// (1 "Punkt" .. 10 "Füllung").
uint8_t SectionCodeAfterClick(uint8_t code, int column);

// Shows the dialog without waiting (creating it on first use).
void ShowLineStyleDialog();

class Tlinien_form : public QDialog {
 public:
  explicit Tlinien_form(QWidget* parent = nullptr);
  ~Tlinien_form() override;

  void FormShow();
  void RenderLines();
  void setzemuster();
  void DrawLinePatternPreview(int number, bool picture = true);
  void PreviewSelected();
  void SimplePatternChosen();
  // A length field was left or stepped: its value, the others as they are.
  void LengthChanged(int field, double value);
  void SectionClick(int row, int column);  // rows 1..12, columns 1..10
  void UpdateRowEnabling();
  void RenameClick(bool complex);
  void LoadClick();
  void SaveClick();
  void StandardClick();
  void OkClick();
  void CancelClick();
  int ComplexIndex() const;  // 1..20
  int SimpleIndex() const;   // 1..20

  QTabWidget* PageControl1;
  QComboBox* ComboBox1;
  QPushButton* Button5;
  TFSpinEdit* abstand[12];
  QComboBox* namen;
  QPushButton* rename_btn;
  QCheckBox* Sections[12][10];  // CheckBox1 .. CheckBox120
  QRadioButton *RadioButton1, *RadioButton2;
  TFSpinEdit* FSpinEdit1;
  QLabel* LinienVorschau;
  QPushButton *ok_button, *Button2, *Button3, *AlsStandard_Btn, *Button1, *Button4;
  // The pictures: 1..20 the complex patterns, 21..74 the styles 71..124.
  QImage ExtraImage[75];
  QImage Preview;

 protected:
  void showEvent(QShowEvent* event) override;

 public:
  void reject() override;  // "A&bbrechen" and the close box


 private:
  void TakeCancelState();
  void RestoreCancelState();
  void FillLists();
  void DrawPreviewInto(QImage& image, int number, int pen);

  struct TCancelState {
    std::string names[41];
    TComplexLinePattern complex[21];
    uint8_t sections[20][12];
    TDashEntry dashes[32];
  } cancel_;
  bool guard_ = false;
  bool closedByButton_ = false;
};

inline Tlinien_form* Linien_form = nullptr;
