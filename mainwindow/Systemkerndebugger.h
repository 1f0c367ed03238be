// The maintenance window of the object store ("Systemkern-Debugger"): one
// line per table entry with its kind, undo step bytes and marks, the undo
// counters and the group balance, and the switches and repair commands that
// the file reader, the CAD import and the main window read.
#pragma once
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

class Tsysdebugger : public QWidget {
 public:
  explicit Tsysdebugger(QWidget* parent = nullptr);

  // The window's events: the refresh of the list, the switches when it
  // shows and when it closes.
  void FormActivate();
  void FormShow();
  void FormClose();
  // "Ändern" (the drawing scale), "Alle Ebenen und Unterebenen sichtbar",
  // "Alle Ebenen mit Zeichnungsmasstab", "Zeichnung aufs Blatt holen", "Patch".
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();

  QListWidget* Objektliste = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QTimer* Debugtimer = nullptr;
  QCheckBox* Check(const char* name) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};

// "Zeitmessung aktiv": the full redraw measures its time.
inline uint8_t gRedrawTimingOn = 0;

// The window, created at start-up or when first shown.
inline QPointer<Tsysdebugger> sysdebugger;
Tsysdebugger& SysDebugger();

// The display test behind the list's "B" mark.
bool IsObjectDisplayed(int32_t i);
// The text patch of "Patch": copies `from` to `to`, the first byte as it is,
// then pairs of bytes, a "-" before a "7" becoming a blank, then one more byte.
// False (and the error message shown) when a file cannot be read or written.
bool PatchTextFile(const std::string& from, const std::string& to);
