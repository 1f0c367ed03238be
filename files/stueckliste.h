// The window "Stückliste": the bill of materials of the current drawing in a
// grid, for a chosen source (all symbols, all named groups or one data mask),
// saved as HTML or CSV. The list is rebuilt whenever the window is shown,
// activated or its source changes, so it never holds stale counts.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "files/billofmaterials.h"

class QComboBox;
class QStatusBar;
class QTableWidget;

class TStueckliste : public QMainWindow {
 public:
  explicit TStueckliste(QWidget* parent = nullptr);

  // Builds the source list, chooses the remembered source and fills the list.
  void FormShow();
  // The source was changed: headings, column widths, and the list anew.
  void ComboBox1Change();
  // Rebuilds the list from the drawing.
  void FillList();
  // Each column with a heading (column 0 always) gets the client width
  // divided by the visible-column count, rounded, less one pixel; the others 0.
  void SetColumnWidths();
  // "&Speichern...": asks for the file and writes it; a failure is reported.
  void Speichern1Click();
  // "&Beenden".
  void Beenden1Click();
  // Chooses the source whose name equals kind without regard to case (the
  // last such item), makes its list and closes the window; the window shows
  // that source when it opens next. False, and nothing changed, when no
  // source has that name.
  bool ChooseKind(const std::string& kind);
  // The grid's rows below the headings that hold an entry (the empty last row left out).
  std::vector<TBomRow> FilledRows() const;
  int VisibleColumns() const { return visibleColumns_; }

  QTableWidget* StringGrid1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  // The source chosen when the window was last closed.
  int RememberedSource = 0;
  // "Zur &Stückliste..." shows topic 540 through this.
  std::function<void(int)> OnHelp;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCurrentCell();
  std::vector<std::string> masks_;
  int visibleColumns_ = 2;
};

// The window made at start-up (null before).
inline QPointer<TStueckliste> Stueckliste;
