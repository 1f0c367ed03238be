// The dialog "DWG/DXF-Importieren" of the CAD import (TDWG2007Dialog): the
// layout list and "Ok" in its visible client area; below it, outside the
// visible part but first in the tab order, "Open CAD..." (reads a drawing into
// the dialog's image) and "Save as text..." (converts the image's current
// layout once more and writes its text dump).
#pragma once
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "exchange/cadimage.h"

class QComboBox;
class QLabel;
class QPushButton;

class TDWG2007Dialog : public QDialog {
 public:
  explicit TDWG2007Dialog(QWidget* parent = nullptr);
  ~TDWG2007Dialog() override;

  // The handlers of the form.
  void FormCreate();
  void cbLayoutsChange();
  void Button2Click();       // "Ok"
  void Button1Click();       // "Open CAD..."
  void btnSaveAsTxtClick();  // "Save as text..."

  // Takes the image of an import (or of "Open CAD...") as the dialog's
  // image: enables "Save as text...", fills the layout list, selects
  // `selected` and makes the first layout current.
  void TakeImage(std::shared_ptr<TCadImage> image, const std::string& file, int selected);
  TCadImage* Image() const { return image_.get(); }
  // The layout list with one item per name, `selected` chosen.
  void FillLayouts(const std::vector<std::string>& names, int selected);

  QComboBox* cbLayouts;
  QPushButton* Button2;
  QPushButton* Button1;
  QPushButton* btnSaveAsTxt;
  QLabel* Label1;
  QLabel* Label2;
  // The file name of the dialog's own open dialog (OpenPictureDialog1).
  std::string OpenFileName;

 private:
  std::shared_ptr<TCadImage> image_;  // Image1
  std::string imageFile_;
};

// The instance that lives for the whole run (created with the permanent
// dialogs); none in tests that do not make one.
inline TDWG2007Dialog* DWG2007Dialog = nullptr;

// The text of the dump, one entry per string, written each followed by a
// line break in the Windows Western code page. The file takes its name only
// when written whole; on failure reason (when given) says why (German).
bool WriteCadTextDump(const std::vector<std::string>& dump, const std::string& file,
                      std::string* reason = nullptr);
