// The macro editor window and the macro files it writes.
#include "macro_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include "macro/macrofiles.h"
#include "macro/macromenus.h"
#include "macro/makroeditor.h"
#include "tests/support/faultydisk.h"

namespace {

// What the save dialog was asked and answers.
std::string gSavePath;
bool gSaveCompiled = false;
std::string gProposedName = "<none>";
std::string gOpenPath;

std::string AnswerSave(const std::string&, const std::string& name, bool& compiled) {
  gProposedName = name;
  compiled = gSaveCompiled;
  return gSavePath;
}
std::string AnswerOpen(const std::string&) { return gOpenPath; }
// The name "Makro ausführen..." is given for a file that is not there.
std::string gMissingMacro;

class MacroEditorTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    gMacroSaveDialog = AnswerSave;
    gMacroOpenDialog = AnswerOpen;
    gSaveCompiled = false;
    gProposedName = "<none>";
  }
  void TearDown() override {
    gMacroSaveDialog = DefaultMacroSaveDialog;
    gMacroOpenDialog = DefaultMacroOpenDialog;
    MacroTest::TearDown();
  }
  TMakroeditor editor_;
};

TEST_F(MacroEditorTest, SavingTwiceKeepsTheFirstTextAsBackup) {
  editor_.spbNewClick();
  editor_.SetSourceText("1 2 ADD\nzweite Zeile");
  gSavePath = folder_ + "treppe.PSQ";
  editor_.spbSaveClick();
  EXPECT_EQ(gProposedName, "");  // a new tab proposes no name
  EXPECT_EQ(editor_.TabCaption(1).toStdString(), "treppe.PSQ");
  editor_.SetSourceText("3 4 MUL");
  editor_.spbSaveClick();
  EXPECT_EQ(gProposedName, "treppe");
  EXPECT_EQ(ReadFile("treppe.PSQ"), "3 4 MUL\r\n");
  EXPECT_EQ(ReadFile("treppe.PSB"), "1 2 ADD\r\nzweite Zeile\r\n");
  EXPECT_EQ(gMacroFolder, folder_);
}

// A disk that runs full during a save leaves the macro and its backup as
// they were and says so; the next save that fits goes on as usual.
TEST_F(MacroEditorTest, ASaveOnAFullDiskKeepsTheMacroAndItsBackup) {
  editor_.spbNewClick();
  gSavePath = folder_ + "treppe.PSQ";
  for (const char* text : {"1 2 ADD", "3 4 MUL"}) {
    editor_.SetSourceText(text);
    editor_.spbSaveClick();
  }
  messages_.Clear();
  editor_.SetSourceText("5 6 SUB\nnoch eine Zeile");
  {
    FaultyDisk disk;
    disk.spaceLeft = 4;
    editor_.spbSaveClick();
  }
  EXPECT_EQ(ReadFile("treppe.PSQ"), "3 4 MUL\r\n");
  EXPECT_EQ(ReadFile("treppe.PSB"), "1 2 ADD\r\n");
  ASSERT_EQ(messages_.Messages().size(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text.rfind("Die Datei " + folder_ + "treppe.PSQ kann nicht geschrieben werden: ", 0), 0u)
      << messages_.Messages()[0].text;
  editor_.spbSaveClick();
  EXPECT_EQ(ReadFile("treppe.PSQ"), "5 6 SUB\r\nnoch eine Zeile\r\n");
  EXPECT_EQ(ReadFile("treppe.PSB"), "3 4 MUL\r\n");
}

TEST_F(MacroEditorTest, CompiledMacroReadsBackToTheSameTokens) {
  const std::vector<std::string> source = {"/maß (Höhe in m) DEF", "Kreis CALL % Rest",
                                           "#", "kreis# 10 CIRCLE RETURN"};
  const std::vector<std::string> program = TranslateMacroSource(source);
  ASSERT_TRUE(SaveCompiledMacro(folder_ + "k.MAK", program));
  std::vector<std::string> back;
  ASSERT_TRUE(ReadCompiledMacro(folder_ + "k.MAK", back));
  EXPECT_EQ(back, program);
  const std::string bytes = ReadFile("k.MAK");
  EXPECT_NE(bytes.find("\x24\x40\xA7H\xF6he in m\r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "#\r\n#\r\n");

  // Saving as a compiled macro from the editor translates the tab first.
  editor_.spbNewClick();
  editor_.SetSourceText("1 2 ADD");
  gSaveCompiled = true;
  gSavePath = folder_ + "summe.MAK";
  editor_.spbSaveClick();
  EXPECT_EQ(ReadFile("summe.MAK"), "1\r\n2\r\nADD\r\n#\r\n#\r\n");
  RunMacroFile(folder_ + "summe.MAK");
  EXPECT_TRUE(messages_.Texts().empty());
}

// A source the Windows code page holds is saved in it, as before; one with
// characters beyond it (opened from a UTF-8 file) is saved in UTF-8 rather
// than losing them, and both open again as they were.
TEST_F(MacroEditorTest, SourcesKeepEveryCharacterThroughSaveAndOpen) {
  const struct {
    const char* name;
    std::string text, bytes;
  } cases[] = {{"gruss.PSQ", "(Grüße €) ALERT", "(Gr\xFC\xDF" "e \x80) ALERT\r\n"},
               {"pfeil.PSQ", "(Grüße → Ω) ALERT", "(Grüße → Ω) ALERT\r\n"}};
  for (const auto& c : cases) {
    editor_.spbNewClick();
    editor_.SetSourceText(QString::fromStdString(c.text));
    gSaveCompiled = false;
    gSavePath = folder_ + c.name;
    editor_.spbSaveClick();
    EXPECT_EQ(ReadFile(c.name), c.bytes) << c.name;
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadMacroTextLines(folder_ + c.name, lines));
    EXPECT_EQ(lines, std::vector<std::string>{c.text}) << c.name;
  }
}

// Types a name into the file dialog that shows next and presses Enter, as a
// user does; `typed` tells whether a dialog showed.
void TypeIntoNextFileDialog(const std::string& name, std::shared_ptr<bool> typed) {
  QTimer::singleShot(0, [name, typed] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!edit) return;
    // The name goes in whole (typed key by key, the completion list of the
    // file names would take the keys), then Return.
    edit->setText(QString::fromStdString(name));
    QTest::keyClick(edit, Qt::Key_Return);
    *typed = !dialog->isVisible();
    if (dialog->isVisible()) dialog->reject();
  });
}

// In the save dialog, whose type is "Quelltext" unless chosen otherwise, a
// name typed with the extension of a compiled macro is kept and saves a
// compiled macro; one typed with a source's extension saves the source; a
// name without either gets the type's extension. "Makro ausführen..." lists
// the sources and runs one translated.
TEST_F(MacroEditorTest, TypedNamesKeepTheirExtensionAndSourcesRunFromTheMenu) {
  gMacroSaveDialog = DefaultMacroSaveDialog;
  struct TypedName {
    const char* typed;
    const char* written;
    bool compiled;
  } cases[] = {{"endlos2.MAK", "endlos2.MAK", true},
               {"Endlos3.psq", "Endlos3.psq", false},
               {"endlos4", "endlos4.PSQ", false},
               {"plan.v2", "plan.v2.PSQ", false}};
  for (const TypedName& c : cases) {
    editor_.spbNewClick();
    editor_.SetSourceText("(fertig) ALERT");
    auto typed = std::make_shared<bool>(false);
    TypeIntoNextFileDialog(folder_ + c.typed, typed);
    editor_.spbSaveClick();
    ASSERT_TRUE(*typed) << c.typed;
    const std::string bytes = ReadFile(c.written);
    if (c.compiled)
      EXPECT_TRUE(bytes.ends_with("ALERT\r\n#\r\n#\r\n")) << c.typed << ": " << bytes;
    else
      EXPECT_EQ(bytes, "(fertig) ALERT\r\n") << c.typed;
  }
  const QStringList files = QDir(QString::fromStdString(folder_)).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(files, (QStringList{"Endlos3.psq", "endlos2.MAK", "endlos4.PSQ", "plan.v2.PSQ"}));

  // Both a compiled macro and a source run through the real dialog; a
  // missing file is named.
  messages_.Clear();
  for (const char* name : {"endlos2.MAK", "Endlos3.psq"}) {
    auto typed = std::make_shared<bool>(false);
    TypeIntoNextFileDialog(folder_ + name, typed);
    Makroausfhren1Click();
    EXPECT_TRUE(*typed) << name;
  }
  gMissingMacro = folder_ + "fehlt.MAK";
  gMacroMenuOpen = [](const std::string&, const std::string&) { return gMissingMacro; };
  Makroausfhren1Click();
  gMacroMenuOpen = DefaultMacroMenuOpen;
  EXPECT_EQ(messages_.Texts(),
            (std::vector<std::string>{"fertig", "fertig", "Fehlende Datei: " + folder_ + "fehlt.MAK"}));
}

TEST_F(MacroEditorTest, TenTabsDisableNewAndOpen) {
  for (int k = 1; k <= 10; ++k) {
    EXPECT_TRUE(editor_.NewButton->isEnabled()) << k;
    editor_.spbNewClick();
  }
  EXPECT_EQ(editor_.OpenSources(), 10);
  EXPECT_FALSE(editor_.NewButton->isEnabled());
  EXPECT_FALSE(editor_.OpenButton->isEnabled());
  editor_.spbcloseClick();
  EXPECT_TRUE(editor_.NewButton->isEnabled());
  EXPECT_TRUE(editor_.OpenButton->isEnabled());
  EXPECT_FALSE(editor_.TabShown(10));
}

TEST_F(MacroEditorTest, ClosingATabMovesTheLaterOnesDown) {
  for (const char* name : {"a", "b", "c", "d"}) {
    WriteFile(std::string(name) + ".PSQ", std::string("Quelle ") + name + "\r\n");
    gOpenPath = folder_ + name + ".PSQ";
    editor_.spbOpenClick();
  }
  ASSERT_EQ(editor_.OpenSources(), 4);
  editor_.PageControl1Change(1);  // tab 2
  editor_.spbcloseClick();
  EXPECT_EQ(editor_.OpenSources(), 3);
  EXPECT_EQ(editor_.TabCaption(2).toStdString(), "c.PSQ");
  EXPECT_EQ(editor_.TabCaption(3).toStdString(), "d.PSQ");
  EXPECT_FALSE(editor_.TabShown(4));
  EXPECT_EQ(editor_.SourceLines(), std::vector<std::string>{"Quelle c"});
  editor_.PageControl1Change(2);
  EXPECT_EQ(editor_.SourceLines(), std::vector<std::string>{"Quelle d"});
  // A file that does not exist is ignored.
  gOpenPath = folder_ + "fehlt.PSQ";
  editor_.spbOpenClick();
  EXPECT_EQ(editor_.OpenSources(), 3);
}

TEST_F(MacroEditorTest, SyntaxColours) {
  editor_.spbNewClick();
  editor_.SetSourceText("10 add (ein Text) x % Kommentar\n%a (b");
  editor_.CheckSource->setChecked(true);
  editor_.RecolourAll();
  auto format = [&](int line, int column) {
    QTextBlock block = editor_.Quelltext->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column + 1);
    return cursor.charFormat();
  };
  const QColor silver(0xC0, 0xC0, 0xC0), blue(0, 0, 0xFF);
  EXPECT_EQ(format(0, 0).fontWeight(), QFont::Normal);
  EXPECT_EQ(format(0, 0).foreground().color(), QColor(Qt::black));
  EXPECT_EQ(format(0, 3).fontWeight(), QFont::Bold);   // "add", a command word
  EXPECT_EQ(format(0, 7).fontWeight(), QFont::Bold);   // "("
  EXPECT_EQ(format(0, 8).foreground().color(), blue);  // the string's text
  EXPECT_EQ(format(0, 8).fontWeight(), QFont::Normal);
  EXPECT_EQ(format(0, 16).fontWeight(), QFont::Bold);  // ")"
  EXPECT_EQ(format(0, 18).foreground().color(), QColor(Qt::black));
  EXPECT_EQ(format(0, 20).foreground().color(), silver);
  EXPECT_EQ(format(0, 25).foreground().color(), silver);
  EXPECT_EQ(format(1, 0).foreground().color(), silver);  // a whole-line comment
  // Switched off, the text is plain black again.
  editor_.CheckSource->setChecked(false);
  editor_.CheckSourceClick();
  EXPECT_EQ(format(0, 3).fontWeight(), QFont::Normal);
  EXPECT_EQ(format(0, 20).foreground().color(), QColor(Qt::black));
}

TEST_F(MacroEditorTest, RunShowsTheMachineState) {
  editor_.spbNewClick();
  editor_.SetSourceText("10 20 ADD");
  editor_.RunClick();
  ASSERT_EQ(editor_.Stack->count(), 1);
  EXPECT_EQ(editor_.Stack->item(0)->text(), "30");
  EXPECT_EQ(editor_.Variablen->rowCount(), 43);
  editor_.VariableSearch->setText("WORKB");
  editor_.Button9Click();
  EXPECT_EQ(editor_.Variablen->currentRow(), 0);
}

// A run that stops with an error selects the source line of the failing
// command and names it in the status line; the message stays as it is.
TEST_F(MacroEditorTest, AnErrorSelectsItsLineAndNamesIt) {
  struct ErrorCase {
    const char* source;
    int line;
  } cases[] = {
      {"10 20 ADD\n\nADD\n5", 3},
      {"% Unterprogramm\nTeil CALL\n#\n\nteil# 1\nADD RETURN", 6},
  };
  editor_.spbNewClick();
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    messages_.Clear();
    editor_.SetSourceText(c.source);
    editor_.RunClick();
    ASSERT_EQ(messages_.Texts().size(), 1u);
    EXPECT_EQ(messages_.Texts()[0].find("Zeile"), std::string::npos);
    const QTextCursor cursor = editor_.Quelltext->textCursor();
    EXPECT_EQ(cursor.blockNumber() + 1, c.line);
    EXPECT_EQ(cursor.selectedText(), cursor.block().text());
    EXPECT_EQ(editor_.Statuspanel->text(), " Fehler in Zeile " + QString::number(c.line));
  }
  // A run without an error leaves the cursor where it was.
  messages_.Clear();
  editor_.SetSourceText("1 2 ADD\n3");
  editor_.RunClick();
  EXPECT_TRUE(messages_.Texts().empty());
  EXPECT_EQ(editor_.Statuspanel->text(), " Zeile 1");
}

}  // namespace

namespace {

// A run from the editor hides the window until the run ends, also when the
// run waits for a point in between; "Debugmodus" keeps it shown.
TEST_F(MacroEditorTest, ARunHidesTheEditorUntilItEndsUnlessDebugging) {
  editor_.show();
  editor_.spbNewClick();
  editor_.SetSourceText("10 20 ADD");
  editor_.RunClick();
  EXPECT_TRUE(editor_.isVisible());

  editor_.SetSourceText("GETCURSOR");
  editor_.RunClick();
  ASSERT_EQ(gDrawingMode, 39);
  EXPECT_FALSE(editor_.isVisible());
  MacroAbortClick();
  MacroResumeTimerFired();
  EXPECT_FALSE(gMacroRunning);
  EXPECT_TRUE(editor_.isVisible());

  editor_.DebugMode->setChecked(true);
  editor_.SetSourceText("10 20 ADD");
  editor_.RunClick();
  EXPECT_TRUE(editor_.isVisible());
  editor_.hide();
}

}  // namespace
