// The open and save dialogs for files. Every file name the user chooses goes
// through AskFileName, so that tests can install a responder that records the
// requests and answers in place of the user.
#pragma once
#include <functional>
#include <memory>
#include <string>

class QFileDialog;
class QWidget;

namespace platform {

struct FileDialogRequest {
  bool save = false;       // a save dialog (else an open dialog)
  std::string title;       // "" leaves the dialog's own title
  std::string folder;      // start folder
  std::string fileName;    // proposed name
  std::string filter;      // "Zeichnungen (*.KRZ)|*.KRZ|..." pairs of text and patterns
  // Makes the dialog when it is one of the program's own (the open dialog
  // with the drawing preview); empty for the plain file dialog.
  std::function<std::unique_ptr<QFileDialog>(QWidget*)> makeDialog;
  // The 1-based position in `filter` of the filter the dialog starts with;
  // 0 (or a position past the end): the first.
  int startFilter = 0;
  // When set: receives the 1-based position in `filter` of the filter the
  // user chose (a responder sets it as the user would).
  int* chosenFilter = nullptr;
  // A save dialog asks before a chosen file is replaced; a caller that adds
  // an extension to the name asks itself, for the name it really writes.
  bool askOverwrite = true;
  // When set: called with the start folder before the dialog shows its
  // files, and with each folder the user enters (also with a responder
  // installed, for the start folder), so that the caller may prepare the
  // folder's files first.
  std::function<void(const std::string& folder)> folderChanged;
};

using FileDialogResponder = std::function<bool(const FileDialogRequest&, std::string& chosen)>;

// Shows the dialog (QFileDialog) unless a responder is installed. True and
// the chosen path when the user confirmed, false when cancelled.
bool AskFileName(const FileDialogRequest& request, std::string& chosen);

// Installs a responder in place of the dialogs; an empty one restores them.
void SetFileDialogResponder(FileDialogResponder responder);

// The filter in the dialog's own form: "Text (*.a *.b);;Other (*.c)".
std::string QtFileFilter(const std::string& filter);

}  // namespace platform
