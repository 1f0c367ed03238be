// The image export dialog "Als Bild oder fürs Web speichern": the picture
// size (the view's size, a preset, a free size, or the whole sheet at a
// resolution), the file format, the colours and the compression, with a
// preview of the picture as rendered and as written in the chosen format.
// OK stores the choices as the new defaults and exports the picture.
#pragma once
#include <QDialog>
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>

#include "settings/options.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TFSpinEdit;

// The size of the picture (0 x 0: the drawing area's size) and its format
// (0 BMP, 1 GIF, 2 JPEG, 3 PNG).
inline int32_t gExportWidth = 0;
inline int32_t gExportHeight = 0;
inline uint8_t gExportFormat = 0;
// The file name of the image export's save dialog.
inline std::string gImageExportFileName;

// The picture size of a size choice code ("wie Ansicht" 1 gives 0 x 0);
// false for "beliebiges Format" (14) and codes outside the table.
bool SizeChoicePixels(int code, int32_t& width, int32_t& height);
// The pixel counts of the resolutions "75 DPI" .. "600 DPI" (items 0..7).
int ResolutionDpi(int item);
// The colour the resolution labels take for a picture of width x height:
// black below 16,793,600 bytes (3 a pixel), orange below 67,108,864, red from there on.
uint32_t ResolutionLabelColour(int64_t width, int64_t height);

// Writes the picture to a file the user chooses, in the format of
// gExportFormat, at the size of gExportWidth x gExportHeight, with the sheet
// switch, colour and quality choices given. The memory message when the
// picture cannot be had. True when a file was written.
bool ExportImage(bool saveSheet, int colourChoice, int qualityChoice);

class TBilddialog : public QDialog {
 public:
  explicit TBilddialog(QWidget* parent = nullptr);

  // Reads the stored defaults into the controls and applies them.
  void FormShow();
  // A size choice (its code) was clicked.
  void SizeChoiceClick(int code);
  // Leaving "Breite:" or "Höhe:".
  void SizeFieldExit();
  // "Blatt speichern" and the resolution group.
  void SaveSheetClick();
  void ResolutionClick();
  // The format, colour and quality boxes.
  void FormatChange();
  // Renders the picture and writes it in the chosen format (full preview),
  // or only writes it again (format preview).
  void vorschau();
  void vorschau2();
  // "&OK" and "A&bbrechen".
  void OkClick();
  void CancelClick();

  // The size choice that is checked (its code).
  int CheckedSizeCode() const;
  QRadioButton* SizeButton(int code) const;

  QGroupBox* SizeGroup;          // "Größe"
  TFSpinEdit* edit2;             // "Breite:"
  TFSpinEdit* edit3;             // "Höhe:"
  QCheckBox* CheckBox1;          // "Blatt speichern"
  QGroupBox* RadioGroup1;        // "Auflösung"
  QRadioButton* Dpi[8];
  QLabel* WidthValue;            // the pixel counts of the resolution
  QLabel* HeightValue;
  QComboBox* ComboBox1;          // "Dateiformat"
  QComboBox* ComboBox2;          // "Farben"
  QGroupBox* GroupBox4;          // "Qualität" / "Kompression"
  QComboBox* ComboBox3;
  QLabel* Pmultiimage1;          // "Original"
  QLabel* Pmultiimage2;          // "Gespeichert"
  QLabel* Label7;                // n " KByte"
  QLabel* Label8;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* StandardButton;   // "als &Standard" (outside the visible form)
  // The picture the full preview rendered last.
  QImage Picture;
  // "&Hilfe": the help topic (502).
  std::function<void(int)> OnHelp;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Shows both pictures whole in their preview areas.
  void ShowPreviewPictures();
  void StoreDefaults();
  void EnableSizeFields(bool enabled);
  void ApplyFieldSize();
  int32_t shownWidth_ = 0;
  int32_t shownHeight_ = 0;
  bool showing_ = false;
  QRadioButton* sizeButtons_[15] = {};
  // The picture as the file holds it, read back by the format preview.
  QImage written_;
  QScrollArea* originalArea_ = nullptr;
  QScrollArea* writtenArea_ = nullptr;
};
