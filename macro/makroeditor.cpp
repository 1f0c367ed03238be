// The macro editor window.
#include "macro/makroeditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "commands/layercommands.h"
#include "kernel/host.h"
#include "macro/interpreter.h"
#include "macro/macrofiles.h"
#include "macro/macrostate.h"
#include "macro/translator.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "state/folders.h"
#include "state/settings.h"
#include "state/view.h"
#include "settings/dialogkit.h"
#include "platform/messages.h"

namespace {

using dialogkit::Q;

// Windows colour values of the colouring: comments silver, string text blue.
const QColor kCommentColour(0xC0, 0xC0, 0xC0);
const QColor kStringColour(0x00, 0x00, 0xFF);

// The result always ends in a slash, so a file name can be appended directly: "/m/a.psq" gives
// "/m/", and a bare "a.psq" gives "./".
QString FolderOf(const QString& path) {
  QString folder = QFileInfo(path).path();
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

}  // namespace

// An empty result means the dialog was cancelled; spbOpenClick then leaves the tabs as they are.
std::string DefaultMacroOpenDialog(const std::string& folder) {
  return QFileDialog::getOpenFileName(nullptr, QString(), Q(folder),
                                      "Quelltexte (*.PSQ *.psq);;Quelltext-Backups (*.PSB *.psb)")
      .toStdString();
}

std::string DefaultMacroSaveDialog(const std::string& folder, const std::string& name,
                                   bool& compiled) {
  QString selected;
  const QString path = QFileDialog::getSaveFileName(
      nullptr, QString(), Q(folder) + Q(name),
      "Quelltext (*.PSQ *.psq);;Compiliertes Makro (*.MAK *.mak)", &selected);
  // The type is read from the chosen filter text. The test is case-sensitive, and only the filter
  // for compiled macros contains "MAK" in capitals.
  compiled = selected.contains("MAK");
  if (path.isEmpty()) return "";
  // A name typed with the extension of either type keeps it, and that
  // extension decides the type; any other name gets the chosen type's.
  const QString suffix = QFileInfo(path).suffix().toUpper();
  // Typing "a.mak" under the source type therefore saves a compiled macro as "a.mak", while
  // "a.txt" under the same type becomes "a.txt.PSQ".
  if (suffix == "MAK" || suffix == "PSQ") {
    compiled = suffix == "MAK";
    return path.toStdString();
  }
  return (path + (compiled ? ".MAK" : ".PSQ")).toStdString();
}

TMakroeditor::TMakroeditor(QWidget* parent) : QDialog(parent) {
  setObjectName("Makroeditor");
  setWindowTitle("Makroeditor");
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  resize(1011, 700);
  gMacroDefaultFolder = gProgramFolder;
  Build();
}

// Creates the widgets first and makes the connections last, so nothing done during the setup
// reaches the handlers. The buttons start in the state for no open source; spbNewClick and
// spbcloseClick switch them from then on.
void TMakroeditor::Build() {
  auto* main = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto tool = [this, bar](const char* hint, const char* text) {
    auto* b = new QToolButton(this);
    b->setToolTip(QString::fromUtf8(hint));
    b->setText(QString::fromUtf8(text));
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
  };
  NewButton = tool("Neu", "Neu");
  OpenButton = tool("Öffnen", "Öffnen");
  SaveButton = tool("Speichern", "Speichern");
  CloseButton = tool("Schließen", "Schließen");
  CutButton = tool("Ausschneiden", "Ausschneiden");
  CopyButton = tool("Kopieren", "Kopieren");
  PasteButton = tool("Einfügen", "Einfügen");
  RunButton = tool("Makro ausführen", "Ausführen");
  CloseButton->setEnabled(false);
  SaveButton->setEnabled(false);
  CutButton->setEnabled(false);
  CopyButton->setEnabled(false);
  PasteButton->setEnabled(false);
  RunButton->setEnabled(false);
  CheckSource = new QCheckBox(QString::fromUtf8("Quelltextprüfung"), this);
  CheckSource->setChecked(true);
  DebugMode = new QCheckBox("Debugmodus", this);
  bar->addWidget(CheckSource);
  bar->addWidget(DebugMode);
  bar->addWidget(new QLabel("Nach", this));
  SearchEdit = new QLineEdit(this);
  bar->addWidget(SearchEdit);
  SearchButton = new QPushButton("Suchen", this);
  bar->addWidget(SearchButton);
  bar->addStretch();
  bar->addWidget(new QLabel("PS+Version ", this));
  bar->addWidget(new QLabel("9.0", this));
  main->addLayout(bar);

  Tabs = new QTabBar(this);
  // All ten tabs exist from the start and are only shown or hidden. Source k therefore always sits
  // at bar index k - 1, and opening or closing a source never renumbers the bar.
  for (int k = 1; k <= kMacroMaxSources; ++k) {
    Tabs->addTab(kNewSourceCaption);
    Tabs->setTabVisible(k - 1, false);
  }
  main->addWidget(Tabs);

  auto* middle = new QHBoxLayout;
  Quelltext = new QTextEdit(this);
  // Pasted text arrives without its formatting, so the colours and bold type in the text come from
  // ColourLines alone.
  Quelltext->setAcceptRichText(false);
  Quelltext->setLineWrapMode(QTextEdit::NoWrap);
  Quelltext->setTabChangesFocus(false);
  QFont font("Courier New");
  font.setPixelSize(15);
  Quelltext->setFont(font);
  Quelltext->hide();
  middle->addWidget(Quelltext, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Befehle", this));
  Memo1 = new QListWidget(this);
  // The row of a word is also its offset in the help topic numbers below, so the order of
  // kMacroCommandList matters: a word inserted in the middle shifts the topics of all words after
  // it.
  for (const std::string& word : kMacroCommandList) Memo1->addItem(Q(word));
  right->addWidget(Memo1, 1);
  HelpButton = new QPushButton("&Hilfe", this);
  right->addWidget(HelpButton);
  middle->addLayout(right);
  main->addLayout(middle, 1);

  Panel4 = new QWidget(this);
  auto* debug = new QHBoxLayout(Panel4);
  auto column = [this, debug](const char* caption) {
    auto* c = new QVBoxLayout;
    c->addWidget(new QLabel(caption, this));
    debug->addLayout(c);
    return c;
  };
  QVBoxLayout* stackColumn = column("Stack");
  Stack = new QListWidget(Panel4);
  stackColumn->addWidget(Stack);
  QVBoxLayout* variableColumn = column("Variablen");
  auto* search = new QHBoxLayout;
  VariableSearch = new QLineEdit(Panel4);
  VariableSearchButton = new QPushButton("Suchen", Panel4);
  search->addWidget(VariableSearch);
  search->addWidget(VariableSearchButton);
  variableColumn->addLayout(search);
  Variablen = new QTableWidget(0, 2, Panel4);
  Variablen->horizontalHeader()->hide();
  variableColumn->addWidget(Variablen);
  QVBoxLayout* programColumn = column("Programm");
  Programm = new QListWidget(Panel4);
  programColumn->addWidget(Programm);
  auto* time = new QHBoxLayout;
  TimeCaption = new QLabel("Laufzeit: ", Panel4);
  Label10 = new QLabel("0.00", Panel4);
  time->addWidget(TimeCaption);
  time->addWidget(Label10);
  programColumn->addLayout(time);
  Panel4->hide();
  main->addWidget(Panel4);
  Statuspanel = new QLabel(this);
  main->addWidget(Statuspanel);

  Timer1 = new QTimer(this);
  // The short interval is only the polling step. How long the typing must rest before a
  // recolouring is decided in the timeout handler.
  Timer1->setInterval(10);

  connect(NewButton, &QToolButton::clicked, this, [this] { spbNewClick(); });
  connect(OpenButton, &QToolButton::clicked, this, [this] { spbOpenClick(); });
  connect(SaveButton, &QToolButton::clicked, this, [this] { spbSaveClick(); });
  connect(CloseButton, &QToolButton::clicked, this, [this] { spbcloseClick(); });
  connect(CutButton, &QToolButton::clicked, Quelltext, &QTextEdit::cut);
  connect(CopyButton, &QToolButton::clicked, Quelltext, &QTextEdit::copy);
  connect(PasteButton, &QToolButton::clicked, Quelltext, &QTextEdit::paste);
  connect(RunButton, &QToolButton::clicked, this, [this] { RunClick(); });
  // A click beside the tabs reports index -1. A click on the tab already active is ignored too, as
  // storing and reloading it would gain nothing.
  connect(Tabs, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0 && index + 1 != activeSource_) PageControl1Change(index);
  });
  // The clicked signal comes from the user only, not from setChecked(), which is why spbOpenClick
  // calls CheckSourceClick() itself after switching the box. The debug box uses toggled and so
  // follows changes made in code as well.
  connect(CheckSource, &QCheckBox::clicked, this, [this] { CheckSourceClick(); });
  connect(DebugMode, &QCheckBox::toggled, Panel4, &QWidget::setVisible);
  connect(SearchButton, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(VariableSearchButton, &QPushButton::clicked, this, [this] { Button9Click(); });
  connect(Quelltext, &QTextEdit::textChanged, this, [this] { TextChanged(); });
  connect(Quelltext, &QTextEdit::cursorPositionChanged, this, [this] { ShowLineNumber(); });
  // ColourLines moves cursors and changes formats without the user selecting anything, so the
  // buttons are left alone while it works.
  connect(Quelltext, &QTextEdit::selectionChanged, this, [this] {
    if (!colouring_) UpdateEditButtons();
  });
  connect(Timer1, &QTimer::timeout, this, [this] {
    // Recolouring waits until 501 ms have passed since the last edit. With an edit at tick 1000, a
    // timeout at 1500 returns and one at 1501 goes on. While gMacroFile is set the timer keeps
    // ticking without doing anything.
    if (!gMacroFile.empty() || platform::TickCount() - lastEditTick_ < 501) return;
    if (CheckSource->isChecked()) RecolourChanged();
    // One pass is enough; the next edit starts the timer again through TextChanged().
    Timer1->stop();
  });
  // Row 3 of the word list gives topic 20003. A click on a word only displays the number; the help
  // button also passes it to gShowHelpTopic, if that hook is set.
  auto topic = [this] {
    const int row = Memo1->currentRow();
    if (row >= 0) TimeCaption->setText(QString::number(20000 + row));
  };
  connect(Memo1, &QListWidget::itemClicked, this, topic);
  connect(HelpButton, &QPushButton::clicked, this, [this, topic] {
    topic();
    const int row = Memo1->currentRow();
    if (row >= 0 && gShowHelpTopic) gShowHelpTopic(20000 + row);
  });
}

QString TMakroeditor::TabCaption(int tab) const { return Tabs->tabText(tab - 1); }
bool TMakroeditor::TabShown(int tab) const { return Tabs->isTabVisible(tab - 1); }
// The folder of the active tab lives in gMacroFolder; its entry in folders_ may be out of date
// until StoreActive() runs.
QString TMakroeditor::TabFolder(int tab) const {
  return tab == activeSource_ ? Q(gMacroFolder) : folders_[tab];
}

std::vector<std::string> TMakroeditor::SourceLines() const {
  const QString text = Quelltext->toPlainText();
  // Splitting an empty text would yield one empty line, so it is answered with no lines at all. A
  // line break at the end of the text does count: "a\n" gives "a" and "".
  if (text.isEmpty()) return {};
  std::vector<std::string> lines;
  for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
  return lines;
}

void TMakroeditor::SetSourceText(const QString& text) { Quelltext->setPlainText(text); }

// Puts the text and folder of the active tab into the arrays. It files them under activeSource_,
// so it must run before that number changes and before Quelltext or gMacroFolder is overwritten.
void TMakroeditor::StoreActive() {
  texts_[activeSource_] = Quelltext->toPlainText();
  folders_[activeSource_] = Q(gMacroFolder);
}

// Makes a stored tab the active one. It does not save the tab shown before; a caller that wants to
// keep that one calls StoreActive() first.
void TMakroeditor::LoadTab(int tab) {
  activeSource_ = tab;
  Tabs->setCurrentIndex(tab - 1);
  Quelltext->setPlainText(texts_[tab]);
  gMacroFolder = folders_[tab].toStdString();
  // puffer_ still describes the tab shown before, so a line-by-line comparison would mean nothing
  // here. RecolourAll() colours everything and refills it.
  if (CheckSource->isChecked()) RecolourAll();
}

// Opens an empty source behind the last one and makes it active. gMacroFolder is not touched, so
// the new tab starts with the folder of the tab that was active before.
void TMakroeditor::spbNewClick() {
  if (openSources_ >= kMacroMaxSources) return;
  const int n = ++openSources_;
  if (n == 1) {
    Quelltext->show();
    CloseButton->setEnabled(true);
    SaveButton->setEnabled(true);
  } else {
    // Has to come before activeSource_ changes and Quelltext is cleared. The first source has no
    // predecessor to store.
    StoreActive();
  }
  Tabs->setTabVisible(n - 1, true);
  if (n == kMacroMaxSources) {
    NewButton->setEnabled(false);
    OpenButton->setEnabled(false);
  }
  Tabs->setTabText(n - 1, kNewSourceCaption);
  activeSource_ = n;
  Tabs->setCurrentIndex(n - 1);
  gMacroProgram.clear();
  Quelltext->clear();
  // With nothing remembered, the next check treats every line of the new source as changed.
  puffer_.clear();
  RunButton->setEnabled(openSources_ > 0);
}

// Loads a file into a new tab. The colouring is switched off for the duration and restored at the
// end, whether or not a file was opened.
void TMakroeditor::spbOpenClick() {
  if (openSources_ >= kMacroMaxSources) return;
  const bool checking = CheckSource->isChecked();
  CheckSource->setChecked(false);
  // Takes the colours off the current text. With the box unchecked, a timeout of Timer1 while the
  // file dialog is open colours nothing.
  CheckSourceClick();
  const std::string start = MacroDialogFolder();
  const std::string chosen = gMacroOpenDialog(start);
  std::error_code error;
  std::vector<std::string> lines;
  // The file is read completely before a tab is made for it, so a cancelled dialog or an
  // unreadable file does not leave an empty tab behind.
  if (!chosen.empty() && std::filesystem::is_regular_file(chosen, error) &&
      ReadMacroTextLines(chosen, lines)) {
    spbNewClick();
    Tabs->setTabText(activeSource_ - 1, QFileInfo(Q(chosen)).fileName());
    QStringList text;
    for (const std::string& line : lines) text << Q(line);
    Quelltext->setPlainText(text.join('\n'));
    // Must follow spbNewClick(), which stores gMacroFolder as the folder of the previous tab. Set
    // earlier, the new folder would be filed under the old tab.
    gMacroFolder = FolderOf(Q(chosen)).toStdString();
    Quelltext->moveCursor(QTextCursor::Start);
  }
  CheckSource->setChecked(checking);
  // The box was restored by setChecked(), which does not emit clicked, so the recolouring has to
  // be called for.
  if (checking) CheckSourceClick();
  RunButton->setEnabled(openSources_ > 0);
}

// Saves the active source either as text or translated. A failure is reported and leaves caption
// and folder as they were.
void TMakroeditor::spbSaveClick() {
  if (openSources_ == 0) return;
  const std::string start = MacroDialogFolder();
  const QString caption = Tabs->tabText(activeSource_ - 1);
  // The extension is left to the dialog, which adds the one of the chosen type: "plan.v2.PSQ" is
  // proposed as "plan.v2". A source without a file proposes no name.
  const std::string proposed =
      caption.isEmpty() || caption == kNewSourceCaption ? "" : QFileInfo(caption).completeBaseName().toStdString();
  bool compiled = false;
  const std::string path = gMacroSaveDialog(start, proposed, compiled);
  if (path.empty()) return;
  std::string reason;
  bool saved = false;
  if (compiled) {
    // The translation replaces gMacroProgram, the list the debug panel shows as the program. The
    // caption stays, since the tab still holds the source and not the compiled file.
    gMacroProgram = TranslateMacroSource(SourceLines());
    saved = SaveCompiledMacro(path, gMacroProgram, &reason);
  } else {
    saved = SaveMacroSource(path, SourceLines(), &reason);
    if (saved) Tabs->setTabText(activeSource_ - 1, QFileInfo(Q(path)).fileName());
  }
  if (!saved) {
    platform::ShowMessage(platform::MsgType::Error,
                          "Die Datei " + path + " kann nicht geschrieben werden: " + reason);
    return;
  }
  gMacroFolder = FolderOf(Q(path)).toStdString();
}

// Closes the active tab by moving the ones behind it down one place. With three sources and the
// second active, the third moves to place 2, tab 3 is hidden and LoadTab(2) shows the moved
// source.
void TMakroeditor::spbcloseClick() {
  if (openSources_ == 0) return;
  for (int k = activeSource_; k < openSources_; ++k) {
    texts_[k] = texts_[k + 1];
    folders_[k] = folders_[k + 1];
    // Bar indexes are one lower than source numbers, so index k is the caption of source k + 1.
    Tabs->setTabText(k - 1, Tabs->tabText(k));
  }
  Tabs->setTabVisible(openSources_ - 1, false);
  --openSources_;
  NewButton->setEnabled(true);
  OpenButton->setEnabled(true);
  if (openSources_ == 0) {
    Quelltext->clear();
    Quelltext->hide();
    CloseButton->setEnabled(false);
    SaveButton->setEnabled(false);
    // Back to the initial value, so that the next spbNewClick() starts from the same state as the
    // first.
    activeSource_ = 1;
  } else {
    // No StoreActive() here: it would write the closed text over the source that has just moved
    // into its place. If the last tab was closed, the minimum selects its left neighbour.
    LoadTab(std::min(activeSource_, openSources_));
  }
  RunButton->setEnabled(openSources_ > 0);
}

void TMakroeditor::PageControl1Change(int index) {
  // Indexes of hidden tabs are refused, as no source is stored behind them.
  if (index < 0 || index >= openSources_) return;
  StoreActive();
  LoadTab(index + 1);
}

namespace {
// The editor a run from its run button put out of sight. It is hidden, not
// only moved away: a modal editor left on the screen, even off its edge,
// would keep every click and the closing of the main window from reaching
// the running macro, and its abort button with them.
QPointer<TMakroeditor> gEditorAside;
}  // namespace

void BringMacroEditorBack() {
  if (!gEditorAside) return;
  TMakroeditor* editor = gEditorAside;
  // Cleared before show(), because showing the editor can resume a waiting macro, and the end of
  // that run calls this function again. The second call then finds nothing to do.
  gEditorAside = nullptr;
  editor->show();
}

bool MacroEditorAside() { return gEditorAside != nullptr; }

void DismissMacroEditor() {
  // Forgotten first, so that the end of a run still under way does not show the closed editor
  // again.
  gEditorAside = nullptr;
  // MacroEditor() would create the window, hence the question beforehand. reject() emits finished,
  // which ends the loop in OpenMacroEditor().
  if (MacroEditorMade()) MacroEditor().reject();
}

// Runs the active source as it stands in the editor, saved or not. RunMacroSource() can return
// with gMacroRunning still set; the editor then stays hidden until BringMacroEditorBack() is
// called for the end of the run.
void TMakroeditor::RunClick() {
  const int64_t start = platform::TickCount();
  // Without the debug panel the editor steps aside for the run, so that the
  // drawing it makes is seen and the main window's "Abbrechen" can stop it;
  // a macro waiting for a point only resumes.
  if (!DebugMode->isChecked() && gDrawingMode != 39 && !gEditorAside && isVisible()) {
    gEditorAside = this;
    hide();
    Host().pause(1);
  }
  RunMacroSource(SourceLines());
  // Whatever ended the run, the editor does not stay out of sight.
  if (!gMacroRunning) BringMacroEditorBack();
  if (gMacroErrorLine > 0) ShowErrorLine(gMacroErrorLine);
  // The time is measured in milliseconds and shown in seconds with two decimals: 1500 ms appears
  // as "1.50".
  Label10->setText(Q(platform::FloatToTextFixed((platform::TickCount() - start) / 1000.0, 2, '.')));
  ShowMachineState();
}

// Rebuilds the three lists from the global machine state instead of updating them, so it can be
// called at any moment and rows of an earlier run do not remain.
void TMakroeditor::ShowMachineState() {
  Stack->clear();
  for (const std::string& entry : gMacroStack) Stack->addItem(Q(entry));
  Variablen->setRowCount(static_cast<int>(gMacroVariables.size()));
  for (size_t r = 0; r < gMacroVariables.size(); ++r) {
    // The table takes ownership of the items and deletes the one a cell held before.
    Variablen->setItem(int(r), 0, new QTableWidgetItem(Q(gMacroVariables[r].Name)));
    Variablen->setItem(int(r), 1, new QTableWidgetItem(Q(gMacroVariables[r].Value)));
  }
  Programm->clear();
  for (const std::string& token : gMacroProgram) Programm->addItem(Q(token));
}

void TMakroeditor::Button4Click() {
  const QString text = SearchEdit->text();
  if (text.isEmpty()) return;
  QTextCursor from = Quelltext->textCursor();
  // Starting behind the current selection lets repeated clicks step from hit to hit. The search
  // ignores case and does not wrap: after the last hit the selection stays where it is.
  const QTextCursor found = Quelltext->document()->find(text, from.selectionEnd());
  if (found.isNull()) return;
  Quelltext->setTextCursor(found);
  Quelltext->setFocus();
}

void TMakroeditor::Button9Click() {
  const QString wanted = VariableSearch->text();
  for (int r = 0; r < Variablen->rowCount(); ++r) {
    QTableWidgetItem* item = Variablen->item(r, 0);
    // The whole name has to match, apart from case: "ps" does not find "psedit1".
    if (item && item->text().compare(wanted, Qt::CaseInsensitive) == 0)
      Variablen->setCurrentCell(r, 0);
  }
}

// Formats the lines from..to, counted from 0 and both included; numbers past the end of the text
// are ignored. Each line is split by itself, so a line can be recoloured without looking at its
// neighbours.
void TMakroeditor::ColourLines(int from, int to) {
  colouring_ = true;
  // Changing formats makes the text edit report a changed text. Unblocked, each colouring would
  // count as an edit and start the timer for the next one.
  const QSignalBlocker quiet(Quelltext);
  QTextDocument* doc = Quelltext->document();
  QTextCharFormat plain;
  plain.setForeground(Qt::black);
  plain.setFontWeight(QFont::Normal);
  for (int i = from; i <= to && i < doc->blockCount(); ++i) {
    const QTextBlock block = doc->findBlockByNumber(i);
    const QString line = block.text();
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // Old formatting goes first, so that a word that is no longer a command or a comment loses its
    // look.
    cursor.setCharFormat(plain);
    const std::string bytes = line.toStdString();
    std::vector<std::string> tokens;
    std::vector<TMacroSpan> spans;
    SplitMacroLine(bytes, tokens, &spans);
    for (const TMacroSpan& span : spans) {
      // Spans count UTF-8 bytes, cursor positions count UTF-16 units, so both numbers are
      // converted by decoding the bytes. In a line beginning with "ä", a span at byte 2 starts at
      // position 1, because the "ä" takes two bytes but one unit.
      const int start = QString::fromStdString(bytes.substr(0, span.Start)).size();
      const int length =
          QString::fromStdString(bytes.substr(span.Start, span.Length)).size();
      QTextCursor part(block);
      part.setPosition(block.position() + start);
      part.setPosition(block.position() + start + length, QTextCursor::KeepAnchor);
      QTextCharFormat format;
      switch (span.Kind) {
        case TMacroSpanKind::Comment: format.setForeground(kCommentColour); break;
        case TMacroSpanKind::StringText: format.setForeground(kStringColour); break;
        case TMacroSpanKind::Parenthesis:
        case TMacroSpanKind::CommandWord: format.setFontWeight(QFont::Bold); break;
      }
      // Merging sets only the property chosen above: bold words keep the black of the plain
      // format, and coloured text keeps its normal weight.
      part.mergeCharFormat(format);
    }
  }
  colouring_ = false;
}

// Compares line by line at the same position. A change within a line recolours that line only,
// while a line inserted at the top shifts the rest, so every line that differs from the one
// formerly in its place is coloured again.
void TMakroeditor::RecolourChanged() {
  QTextDocument* doc = Quelltext->document();
  const int n = doc->blockCount();
  for (int i = 0; i < n; ++i) {
    const QString line = doc->findBlockByNumber(i).text();
    // Lines beyond the end of the remembered text are new and have no old self to compare with.
    if (size_t(i) < puffer_.size() && puffer_[i] == line) continue;
    ColourLines(i, i);
  }
  puffer_.clear();
  for (int i = 0; i < n; ++i) puffer_.push_back(doc->findBlockByNumber(i).text());
}

// Colours the whole text without consulting puffer_, then refills it, so that the next
// RecolourChanged() finds only later edits. The time taken goes to Label10 and replaces the run
// time shown there.
void TMakroeditor::RecolourAll() {
  const int64_t start = platform::TickCount();
  ColourLines(0, Quelltext->document()->blockCount() - 1);
  puffer_.clear();
  for (int i = 0; i < Quelltext->document()->blockCount(); ++i)
    puffer_.push_back(Quelltext->document()->findBlockByNumber(i).text());
  Label10->setText(Q(platform::FloatToTextFixed((platform::TickCount() - start) / 1000.0, 2, '.')) +
                   " s");
}

void TMakroeditor::CheckSourceClick() {
  if (CheckSource->isChecked()) {
    RecolourAll();
    return;
  }
  // Removing the colours is not an edit either and must not start the timer. puffer_ may go stale
  // while the check is off, since switching it on again goes through RecolourAll().
  const QSignalBlocker quiet(Quelltext);
  QTextCursor all(Quelltext->document());
  all.select(QTextCursor::Document);
  QTextCharFormat plain;
  plain.setForeground(Qt::black);
  plain.setFontWeight(QFont::Normal);
  all.setCharFormat(plain);
}

void TMakroeditor::TextChanged() {
  if (colouring_) return;
  // Every edit moves the tick forward, so the pause before the recolouring counts from the last
  // keystroke and not from the first.
  lastEditTick_ = platform::TickCount();
  Timer1->start();
}

void TMakroeditor::UpdateEditButtons() {
  const bool selected = Quelltext->textCursor().hasSelection();
  CutButton->setEnabled(selected);
  CopyButton->setEnabled(selected);
  const QClipboard* clipboard = QGuiApplication::clipboard();
  PasteButton->setEnabled(clipboard && !clipboard->text().isEmpty());
}

void TMakroeditor::ShowLineNumber() {
  Statuspanel->setText(" Zeile " + QString::number(Quelltext->textCursor().blockNumber() + 1));
}

void TMakroeditor::ShowErrorLine(int line) {
  // Source lines count from 1 and text blocks from 0. A number past the end gives an invalid
  // block, and selection and status line stay unchanged.
  const QTextBlock block = Quelltext->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  Quelltext->setTextCursor(cursor);
  // Must follow setTextCursor(): moving the cursor triggers ShowLineNumber(), which would
  // overwrite the message with the plain line number.
  Statuspanel->setText(" Fehler in Zeile " + QString::number(line));
}

// Runs each time the window appears, also when BringMacroEditorBack() shows it again, so buttons
// and lists are brought up to date here and not just once in Build().
void TMakroeditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (gMacroSuspended) {
    // Back from a pick in the drawing: the waiting macro goes on.
    MacroResume();
  } else {
    Panel4->setVisible(DebugMode->isChecked());
    Timer1->start();
    UpdateEditButtons();
  }
  // Comes after a possible MacroResume(), so that the lists show the state the resumed macro left.
  ShowMachineState();
  RebuildMacroCommandWords();
  RunButton->setEnabled(openSources_ > 0);
}

void TMakroeditor::closeEvent(QCloseEvent* event) {
  // Only closing stops the timer; the hide() in RunClick() does not come through here. showEvent()
  // starts it again.
  Timer1->stop();
  QDialog::closeEvent(event);
}

namespace {
TMakroeditor* gEditorWindow = nullptr;
}  // namespace

// The window has no parent and is kept after closing, so its tabs and texts are still there when
// the editor is opened again.
TMakroeditor& MacroEditor() {
  if (!gEditorWindow) gEditorWindow = new TMakroeditor;
  return *gEditorWindow;
}

bool MacroEditorMade() { return gEditorWindow != nullptr; }

void OpenMacroEditor() {
  TMakroeditor& editor = MacroEditor();
  // A loop of its own in place of exec(): a run hides the editor, and only
  // closing it ends the loop.
  QEventLoop loop;
  const QMetaObject::Connection ended = QObject::connect(&editor, &QDialog::finished, &loop, &QEventLoop::quit);
  // Set before show(), as a change of modality takes no effect on a window already visible.
  editor.setWindowModality(Qt::ApplicationModal);
  editor.show();
  loop.exec(QEventLoop::DialogExec);
  QObject::disconnect(ended);
}

void ShowMacroEditor() {
  // With a file name left in gMacroFile, the timer handler would return each time and typed text
  // would stay uncoloured.
  gMacroFile.clear();
  OpenMacroEditor();
}
