// The texture dialog TTexturendialog ("Texturen"): the pictures of the
// current texture folder as a grid of thumbnails, switching between that
// folder and three texture libraries, and giving the chosen texture and size
// factor to the selected objects or back to the property dialog of one
// object. A texture used in the drawing is added to the drawing's own
// texture list the first time it is used.
#pragma once
#include <QDialog>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TFSpinEdit;
class TPathDialog;

inline constexpr int kTextureHelpTopic = 532;

// 0 while the dialog works on the selection; otherwise the texture number
// (1-based in the drawing's list) of the object whose property dialog opened
// it, and that object's size factor in percent. Read back after the dialog.
inline uint16_t gEditedTextureNumber = 0;
inline uint8_t gEditedTextureSize = 100;

// The texture catalogue: the picture files of the current texture folder
// (file names) and their pictures in the same order.
inline std::vector<std::string> gTextureCatalogueNames;
inline std::vector<QImage> gTextureCataloguePictures;
// Fills the catalogue from gTextureFolder (BMP, JPEG, PNG, GIF and TIFF files).
void RefreshTextureCatalogue();
// Run when the dialog switches gTextureFolder, before it lists the folder:
// the main window unpacks a packed texture library there and shows the
// folder in its own texture catalogue as well.
inline void (*gTextureFolderSwitched)() = nullptr;

// The thumbnail box of a w x h picture: 70 pixels on its longer side.
QSize TextureThumbnailSize(int w, int h);
// The label of a catalogue item: the file name without folder and extension,
// shortened to 6 characters, ".." and the last 5 when longer than 13.
std::string TextureLabel(const std::string& itemText);

// Shows the dialog modally; true when it was closed with OK.
bool RunTextureDialog();
// The same for the property dialog of one object: starts from the texture
// number (1-based) and size given and hands the choice back in them
// instead of giving it to the selection.
bool RunTextureDialogForObject(uint16_t& number, uint8_t& size);

class TTexturendialog : public QDialog {
 public:
  explicit TTexturendialog(QWidget* parent = nullptr);

  void FormShow();
  void ItemClick();
  void FolderClick();
  // The library buttons 1..3 ("Erste", "Zweite", "Dritte Texturbibliothek").
  void LibraryClick(int library);       // left button
  void LibraryRightClick(int library);  // right button: the library takes the current folder
  void FactorEnter();
  void OKClick();
  // Copies the catalogue into the grid.
  void FillGrid();

  QListWidget* texturListBox;
  QToolButton *SpeedButton4, *SpeedButton36, *SpeedButton37, *SpeedButton38;
  TFSpinEdit* SpinEdit2;
  QCheckBox* CheckBox1;
  QLabel* Image1;
  QLabel* Panel1;
  QPushButton *Button1, *Button2, *Button3;
  TPathDialog* PathDialog1;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
