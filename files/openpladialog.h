// The open dialog of the drawing commands ("Zeichnung &öffnen...",
// "Zuladen..."): the file dialog with a panel beside the file list that
// shows the preview picture stored in the selected drawing file, and a
// button that lists the drawing information stored in it. The dialog only
// reads the files; opening them is the file dispatch's business.
#pragma once
#include <QFileDialog>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

inline constexpr const char* kMsgNoPreview = "Kein Vorschaubild";
inline constexpr const char* kMsgNoDrawingInformation = "Diese Datei enthält keine Zeichnungsinformationen!";

// The preview picture stored in a drawing file of the headers "VX1.00" and
// "ZEI.01" (extensions .KRZ, .PLA, .ZEI, .BAK). False when the file has none,
// is of another kind, ends inside the picture or the picture does not decode.
bool ReadDrawingPreview(const std::string& fileName, QImage& picture);
// The lines the information window shows: for each of the first 35 texts of
// the file's drawing information that is not empty and does not begin with
// "$", its label, ": " and the text. Empty when the file has none.
std::vector<std::string> ReadDrawingInformation(const std::string& fileName);

class TOpenPLADialog : public QFileDialog {
 public:
  explicit TOpenPLADialog(QWidget* owner = nullptr);

  // Hides the picture, clears the panel caption and the file name, and runs
  // the dialog. True when a file was chosen.
  bool Execute();
  // Shows the preview of fileName in the image; false when there is none.
  bool ShowDrawingPreview(const std::string& fileName);
  // "Zeichnungsinformationen": the information window of the selected file,
  // or the message that the file holds none.
  void ShowDrawingInformation();
  // A new file is selected: its preview, or "Kein Vorschaubild".
  void DoSelectionChange(const QString& fileName);

  QLabel* PicturePanel;
  QLabel* Image;
  QPushButton* PrevievDataButton;
  // The file selected last.
  std::string SelectedFile;
  // Set while the information window is open (tests close it through it).
  QWidget* PreviewForm = nullptr;
};

// Creates the open dialog with preview for the platform's file dialog request.
std::unique_ptr<QFileDialog> MakeOpenPLADialog(QWidget* owner);
