// The progress window of the raster-image operations and the vectoriser
// ("Bitmapstatus"): a progress bar, the running vector count, and the abort
// question behind "A&bbrechen". An operation shows it modeless, moves the bar
// while it works and polls gRasterAbort, which "&Ja" sets; the window runs no
// operation of its own. While it is shown the main window's menus and tool
// bars are disabled, so that nothing else can be started.
#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

class TBitmapstatus : public QDialog {
 public:
  explicit TBitmapstatus(QWidget* parent = nullptr);
  ~TBitmapstatus() override;

  QProgressBar* anzeige;
  QLabel* Label1;  // the abort question
  QLabel* Label2;  // "Aktuelle Anzahl Vektoren:"
  QLabel* Label3;  // the current vector count
  QPushButton* BitBtn1;  // "A&bbrechen"
  QPushButton* BitBtn2;  // "&Ja"
  QPushButton* BitBtn3;  // "&Nein"

  // The outer heights of the two states: running, and asking.
  static constexpr int kRunningHeight = 71;
  static constexpr int kAskingHeight = 135;

  // What an operation does before its first row: gRasterAbort := 0, the
  // running height, "A&bbrechen" enabled, the caption, shown modeless.
  void Begin(const std::string& caption);
  // A later phase of the same operation: only the caption changes.
  void SetCaption(const std::string& caption);
  // The operation's end: the window closes (when it is still shown).
  void Finish();
  // True while an operation holds the window (from Begin to Finish or "&Ja").
  bool Running() const { return running_; }

  // Event handlers.
  void FormShow();
  void FormClose();
  void BitBtn1Click();  // "A&bbrechen": the question comes into view
  void BitBtn2Click();  // "&Ja": abort
  void BitBtn3Click();  // "&Nein": go on

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetOuterHeight(int height);
  bool running_ = false;
  bool closingOwn_ = false;
};

// The program's one progress window (created with the permanent dialogs),
// or nullptr while there is none.
inline TBitmapstatus* Bitmapstatus = nullptr;

// The progress of one row loop: the whole percent is shown only when it
// changes, and the pending window messages run then; that is where the user
// reaches the abort. Without a progress window only the flag is read.
class TRasterProgress {
 public:
  // Shows p in the progress window when it differs from the value last
  // shown (0 at the start) and lets the messages run. True while not aborted.
  bool Show(int p);
  // Before row y of h rows: Show(rnd(y / h * 100)).
  bool Row(int y, int h);
  bool Aborted() const;

 private:
  int last_ = 0;
};
