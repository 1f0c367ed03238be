// The drawing statistics (see statistics.h).
#include "settings/statistics.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kernel/objectstore.h"
#include "kernel/undostate.h"

namespace {

const char* const kStatisticsRowNames[kStatisticsRows] = {
    "Bemaßungen",     "Bézierkurven", "Bitmaps",     "Bögen",    "Füllungen",
    "Gruppenobjekte", "Linien",       "Metafiles",   "Polygone", "Splines",
    "Textobjekte",    "Verläufe",     "Wandobjekte", "Gesamt"};

// The row (0-based) an object kind counts in. Every kind of the store has
// its row: the line variants (hatch lines, kind 15) count as lines and the
// single-line texts with the flow texts, so that the total is the whole
// drawing.
int RowOfKind(TObjectKind kind) {
  switch (kind) {
    case kKindDimension: return 0;
    case kKindBezier: return 1;
    case kKindRaster: return 2;
    case kKindArc: return 3;
    case kKindFill: return 4;
    case kKindGroupBegin:
    case kKindGroupEnd: return 5;
    case kKindLine:
    case kKindHatchLine:
    case kKindLine15: return 6;
    case kKindMetafile: return 7;
    case kKindPolygon: return 8;
    case kKindSpline: return 9;
    case kKindFlowText:
    case kKindText: return 10;
    case kKindGradient: return 11;
    case kKindWallLine:
    case kKindWallOutline: return 12;
    default: return -1;
  }
}

}  // namespace

TStatisticsCounts CountDrawingStatistics() {
  TStatisticsCounts counts{};
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const int row = RowOfKind(GetObjectKind(i));
    if (row < 0) continue;
    const int step = GetCreatedStep(i);
    const bool inDrawing = step >= 1 && step <= gCurrentUndoStep;
    ++counts[row][inDrawing ? 0 : 1];
  }
  for (int row = 0; row < kStatisticsRows - 1; ++row) {
    counts[row][2] = counts[row][0] + counts[row][1];
    for (int c = 0; c < 3; ++c) counts[kStatisticsRows - 1][c] += counts[row][c];
  }
  return counts;
}

TZeichnungsstatistik::TZeichnungsstatistik(QWidget* parent) : QDialog(parent) {
  setObjectName("Zeichnungsstatistik");
  setWindowTitle(QString::fromUtf8("Zeichnungsstatistik"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  anzeige = new QTableWidget(kStatisticsRows + 1, 4, this);
  anzeige->setObjectName("anzeige");
  anzeige->horizontalHeader()->hide();
  anzeige->verticalHeader()->hide();
  // Scroll bars appear only where the window is too small for the table.
  anzeige->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  anzeige->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  anzeige->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < 4; ++c) anzeige->setColumnWidth(c, 128);
  const char* const headings[3] = {"Zeichnung", "Undo-/Redospeicher", "Gesamt"};
  for (int c = 0; c < 3; ++c) anzeige->setItem(0, c + 1, new QTableWidgetItem(QString::fromUtf8(headings[c])));
  for (int r = 0; r < kStatisticsRows; ++r)
    anzeige->setItem(r + 1, 0, new QTableWidgetItem(QString::fromUtf8(kStatisticsRowNames[r])));
  main->addWidget(anzeige);
  // The window opens large enough for every row, "Gesamt" included, at the
  // row height of the style in use, but no larger than the screen.
  const int frame = 2 * anzeige->frameWidth();
  int tableWidth = frame, tableHeight = frame;
  for (int c = 0; c < anzeige->columnCount(); ++c) tableWidth += anzeige->columnWidth(c);
  for (int r = 0; r < anzeige->rowCount(); ++r) tableHeight += anzeige->rowHeight(r);
  const QMargins m = main->contentsMargins();
  QSize size(tableWidth + m.left() + m.right(), tableHeight + m.top() + m.bottom());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableSize() - QSize(16, 48));
  resize(size);
}

void TZeichnungsstatistik::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TZeichnungsstatistik::FormShow() {
  const TStatisticsCounts counts = CountDrawingStatistics();
  for (int r = 0; r < kStatisticsRows; ++r)
    for (int c = 0; c < 3; ++c) anzeige->setItem(r + 1, c + 1, new QTableWidgetItem(QString::number(counts[r][c])));
}

void RunStatisticsDialog() {
  TZeichnungsstatistik d;
  d.exec();
}
