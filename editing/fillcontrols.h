// The fill controls that the dialogs of closed shapes share (arc, circle and
// ellipse, Bézier curve, polygon and spline): the fill mode list, the colour
// and border colour, the border switch, the hatch or texture button, and the
// transparency, hatch rotation and texture rotation fields, with the pen and
// line-style rows they show and hide. They read the shape's fill when the
// dialog is filled and write it back in the dialog's OK.
#pragma once
#include <QObject>
#include <functional>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

// Fill modes of the list "Modus:".
enum TFillMode { kFillNone = 0, kFillSolid = 1, kFillHatch = 2, kFillTexture = 3, kFillTransparent = 4 };

class TFillControls : public QObject {
 public:
  // Names of the labels beside the fields, as each dialog names them.
  struct LabelNames {
    const char* mode;                // "Modus:"
    const char* transparency;        // "Transparenz:"
    const char* percent;             // "%"
    const char* hatchRotation;       // "Schraffurdrehung:"
    const char* degree;              // "°"
    const char* textureRotation;     // "Textturdrehung:"
    const char* pen;                 // "Stift:"
    const char* style;               // "Linienstil:"
  };
  // Builds the controls inside parent (a group box) from the top y on; the
  // pen and line-style lists are made here too (StiftBox, LinienStilBox).
  TFillControls(QWidget* parent, int top, const LabelNames& names);

  QComboBox* ComboBox1 = nullptr;
  QCheckBox* RandInfo = nullptr;
  QFrame* Shape1 = nullptr;
  QFrame* Shape2 = nullptr;
  QPushButton* auswahlbutton = nullptr;
  QSpinBox* SpinEdit1 = nullptr;
  QSpinBox* SpinEdit2 = nullptr;
  QSpinBox* Spinedit3 = nullptr;
  QComboBox* StiftBox = nullptr;
  QComboBox* LinienStilBox = nullptr;
  QLabel* ModeLabel = nullptr;
  QLabel* TransparencyLabel = nullptr;
  QLabel* PercentLabel = nullptr;
  QLabel* HatchLabel = nullptr;
  QLabel* DegreeLabel = nullptr;
  QLabel* TextureLabel = nullptr;
  QLabel* PenLabel = nullptr;
  QLabel* StyleLabel = nullptr;
  // The dialog's OK button, disabled in texture mode while the drawing has no texture.
  QPushButton* OkButton = nullptr;
  // Called after every mode change (the polygon dialog moves its own rows).
  std::function<void()> modeChanged;

  // Reads the fill of shape i (colour, style, texture, hatch, transparency,
  // outline, second colour) and sets the initial mode and rows.
  void Load(int32_t i);
  int Mode() const;
  // The mode the shape opened in.
  int LoadedMode() const { return loadedMode_; }
  // The line style to store, signed by the mode: from the style list, or the
  // shape's own style when the list has no choice.
  int16_t ChosenStyle() const;
  // The fill write-back of OK (after the undo copy and the pen): drawing mode
  // 120 while the style is applied, hatch, texture, the sign of the style and
  // the transparency. Outline and second colour follow with WriteOutline
  // after the geometry.
  void WriteFill(int32_t i) const;
  void WriteOutline(int32_t i) const;

  // The handlers.
  void ComboBox1Change();
  void RandInfoClick();
  void auswahlbuttonClick();
  void Spinedit3Change();
  void Spinedit3Exit();

 private:
  void ShowPenAndStyleRows(bool on);
  void SwapColours();
  // The shape's own hatch, angle and transparency as read, and what the
  // fields showed of them: OK keeps them unless the user changed them, so
  // that a fraction of a degree or a pattern the hatch folder lacks
  // survives an unchanged OK.
  std::string hatchName_;
  int shownHatchAngle_ = 0;
  uint8_t alpha_ = 0;
  int shownPercent_ = 0;
  // Set when the hatch dialog opened from "Schraffur..." was closed with OK:
  // only then does the shape take the dialog's pattern in place of its own.
  bool hatchChosen_ = false;
  // The mode the shape opened in and its texture as stored: a transparent
  // shape left transparent keeps the hatch or texture it has beside its
  // transparency, which the one mode list cannot show.
  int loadedMode_ = 0;
  int16_t loadedTexture_ = 0;
  uint8_t loadedTextureSize_ = 0;
  int16_t loadedTextureRotation_ = 0;
};
