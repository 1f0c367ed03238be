// The folder chooser of every dialog: a component with a title, options, an
// optional status text and the chosen path, over the platform's modal folder
// dialog. PathName survives between calls, so the chooser opens at the
// folder chosen last time; a cancelled chooser leaves it alone.
#pragma once
#include <QObject>
#include <functional>
#include <set>
#include <string>

class QFileDialog;
class QWidget;

enum class TPathOption {
  poBrowseForComputer,
  poBrowseForPrinter,
  poDontGoBelowDomain,
  poReturnFsAncestors,
  poReturnOnlyFsDirs,
  poStatusText
};

class TPathDialog : public QObject {
 public:
  explicit TPathDialog(QWidget* owner = nullptr);

  std::string Title;
  std::set<TPathOption> Options;
  // Shown in the chooser while it is open (and set there at once).
  void SetStatusText(const std::string& text);
  const std::string& StatusText() const { return statusText_; }
  // The folder chosen, or preselected before Execute.
  void SetPathName(const std::string& path);
  const std::string& PathName() const { return pathName_; }
  void SetEnableOk(bool enable);
  bool EnableOk() const { return enableOk_; }

  std::function<void(TPathDialog*)> OnInit;
  std::function<void(TPathDialog*)> OnSelChanged;

  // True when a folder was chosen (PathName then holds it).
  virtual bool Execute();

 private:
  QWidget* owner_;
  std::string statusText_;
  std::string pathName_;
  bool enableOk_ = true;
  QFileDialog* shown_ = nullptr;
};

// Tests answer in place of the user: the responder gets the dialog as it is
// about to be shown and returns true with the chosen folder, or false.
using TPathDialogResponder = std::function<bool(const TPathDialog&, std::string& chosen)>;
void SetPathDialogResponder(TPathDialogResponder responder);
