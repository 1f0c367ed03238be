// The progress and abort window of the raster-image operations.
#include "tools/bitmapstatus.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "kernel/host.h"
#include "kernel/undo.h"
#include "tools/rasterwindow.h"

TBitmapstatus::TBitmapstatus(QWidget* parent) : QDialog(parent) {
  setObjectName("Bitmapstatus");
  setWindowTitle("Bitmapstatus");
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(false);
  // The width is fixed for good; SetOuterHeight changes the height alone.
  setFixedWidth(303);
  resize(303, 104);
  setMouseTracking(true);

  anzeige = new QProgressBar(this);
  anzeige->setObjectName("anzeige");
  anzeige->setGeometry(8, 10, 289, 20);
  anzeige->setRange(0, 100);
  anzeige->setValue(0);

  Label2 = new QLabel("Aktuelle Anzahl Vektoren:", this);
  Label2->setObjectName("Label2");
  Label2->move(8, 32);
  Label2->hide();
  Label3 = new QLabel("0", this);
  Label3->setObjectName("Label3");
  Label3->setGeometry(136, 32, 120, 14);
  Label3->hide();
  Label1 = new QLabel("Soll die Funktion wirklich abgebrochen werden?", this);
  Label1->setObjectName("Label1");
  Label1->move(8, 48);

  BitBtn2 = new QPushButton("&Ja", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(8, 80, 65, 21);
  // Enter answers "&Ja". The other two buttons have autoDefault switched off, so they do not take
  // over as default button when they get the focus.
  BitBtn2->setDefault(true);
  BitBtn3 = new QPushButton("&Nein", this);
  BitBtn3->setObjectName("BitBtn3");
  BitBtn3->setGeometry(80, 80, 65, 21);
  BitBtn3->setAutoDefault(false);
  BitBtn1 = new QPushButton("A&bbrechen", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(232, 80, 65, 21);
  BitBtn1->setAutoDefault(false);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  // Mouse moves over a child go to that child and not to the dialog, and without tracking only
  // while a button is held. Both settings are needed for eventFilter to see them.
  for (QWidget* w : {static_cast<QWidget*>(anzeige), static_cast<QWidget*>(BitBtn1),
                     static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(BitBtn3)}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  // The first window registers itself; a further one does not replace it, and the destructor
  // clears the pointer only for the registered window.
  if (!Bitmapstatus) Bitmapstatus = this;
}

TBitmapstatus::~TBitmapstatus() {
  if (Bitmapstatus == this) Bitmapstatus = nullptr;
}

void TBitmapstatus::SetOuterHeight(int height) {
  // The frame's own height stays outside the widget's height.
  const int frame = frameGeometry().height() - geometry().height();
  // An outer height of 71 with a frame of 31 gives 40 inside. The two limits keep a negative frame
  // out of the sum and the height at 1 or more.
  const int inner = std::max(1, height - std::max(0, frame));
  setFixedHeight(inner);
}

void TBitmapstatus::Begin(const std::string& caption) {
  // Cleared before anything else, as a flag left from an earlier abort would end the new operation
  // at its first progress step.
  gRasterAbort = 0;
  SetOuterHeight(kRunningHeight);
  BitBtn1->setEnabled(true);
  setWindowTitle(QString::fromStdString(caption));
  running_ = true;
  show();
}

void TBitmapstatus::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

// After "&Ja" the window is already hidden, so only the flag is reset. Otherwise closingOwn_ marks
// the close as the program's own, which closeEvent lets through.
void TBitmapstatus::Finish() {
  running_ = false;
  if (isVisible()) {
    closingOwn_ = true;
    close();
    closingOwn_ = false;
  }
}

void TBitmapstatus::FormShow() {
  // Matches the start value of TRasterProgress, which does not send a first 0 to the bar.
  anzeige->setValue(0);
  RasterWindow().EnableMainCommands(false);
  RasterWindow().wartecursor(1);
}

// Undoes what FormShow did to the commands and the cursor, so the two must stay paired.
void TBitmapstatus::FormClose() {
  RasterWindow().RequestRedraw();
  RasterWindow().EnableMainCommands(true);
  RasterWindow().wartecursor(0);
  Label2->hide();
  Label3->hide();
}

// The operation keeps running while the question stands; the abort flag is not touched until
// "&Ja".
void TBitmapstatus::BitBtn1Click() {
  SetOuterHeight(kAskingHeight);
  BitBtn1->setEnabled(false);
}

void TBitmapstatus::BitBtn3Click() {
  SetOuterHeight(kRunningHeight);
  BitBtn1->setEnabled(true);
}

void TBitmapstatus::BitBtn2Click() {
  // The flag is only a request: the operation notices it when it next calls Show or Aborted.
  gRasterAbort = 1;
  running_ = false;
  closingOwn_ = true;
  close();
  closingOwn_ = false;
}

void TBitmapstatus::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TBitmapstatus::closeEvent(QCloseEvent* event) {
  // Closed through the window frame while an operation runs: the window
  // stays, so that the menus stay locked until the operation ends; the
  // operation is not aborted either ("A&bbrechen" is the way to do that).
  if (running_ && !closingOwn_) {
    event->ignore();
    return;
  }
  // QDialog's own close handling goes through reject(), which is "&Nein" here.
  event->accept();
  // Reached only for an accepted close, so a refused one does not unlock the commands.
  FormClose();
}

void TBitmapstatus::reject() {
  // Esc is the cancel button "&Nein".
  BitBtn3Click();
}

bool TBitmapstatus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) RasterWindow().toolboxcursor();
  // The move is passed on, so the child still handles it itself.
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

bool TRasterProgress::Show(int p) {
  // Messages run only when the percentage changes, which keeps long row loops from spending their
  // time on them. A click on "&Ja" is delivered in that call, so the flag is read after it.
  if (p != last_) {
    last_ = p;
    if (Bitmapstatus && Bitmapstatus->isVisible()) Bitmapstatus->anzeige->setValue(p);
    Host().ProcessPendingMessages();
  }
  return gRasterAbort == 0;
}

bool TRasterProgress::Row(int y, int h) {
  // Exact halves go to the even number in the default rounding mode: row 1 of 8 is 12.5 and gives
  // 12, row 3 is 37.5 and gives 38. A height of 0 gives 0 without dividing.
  const int p = h > 0 ? static_cast<int>(std::nearbyint(static_cast<double>(y) / h * 100.0)) : 0;
  return Show(p);
}

// Reads the flag without running messages, so a click still waiting in the queue is not seen here.
bool TRasterProgress::Aborted() const { return gRasterAbort != 0; }
