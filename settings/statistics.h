// The drawing statistics (window "Zeichnungsstatistik"): how many objects of
// each kind the drawing holds, split into those that belong to the drawing
// now and those kept only for undo and redo. Recounted at every showing.
#pragma once
#include <QDialog>
#include <array>

class QTableWidget;

inline constexpr int kStatisticsHelpTopic = 546;
inline constexpr int kStatisticsRows = 14;  // 13 kinds of rows and "Gesamt"

// Counts per row (0..13 for grid rows 1..14) and column (0 "Zeichnung",
// 1 "Undo-/Redospeicher", 2 "Gesamt").
using TStatisticsCounts = std::array<std::array<int, 3>, kStatisticsRows>;
TStatisticsCounts CountDrawingStatistics();

// Shows the statistics modally.
void RunStatisticsDialog();

class TZeichnungsstatistik : public QDialog {
 public:
  explicit TZeichnungsstatistik(QWidget* parent = nullptr);
  void FormShow();

  QTableWidget* anzeige;

 protected:
  void showEvent(QShowEvent* event) override;
};
