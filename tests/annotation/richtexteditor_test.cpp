// The rich-text editor: style strings through formatted text and back, the
// line limit, placeholders, the effect settings and their preview, and the
// editing commands.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "annotation/flowtextstyles.h"
#include "annotation/richtexteditor.h"
#include "platform/messages.h"
#include "state/settings.h"
#include "tests/support/mutator.h"

namespace {

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFlowTextSettings();
    editor = std::make_unique<TfTextEditor>();
    editor->SetTextHoehe(3.5f);
  }
  // Hands in lines with their style strings, shows the window's content,
  // then reads it back as "&OK" does.
  void Load(const std::vector<std::pair<std::string, std::string>>& lines) {
    editor->clear();
    for (size_t k = 0; k < lines.size(); ++k) {
      editor->SetLine(static_cast<int>(k), lines[k].first);
      editor->SetStyle(static_cast<int>(k), lines[k].second);
    }
    editor->PrepareShow();
  }
  std::unique_ptr<TfTextEditor> editor;
};

TEST_F(EditorTest, StyleStringsComeBackAsTheyWentIn) {
  const std::string upper = EncodeStyleCodeChar(33);  // superscript + bold: "X"
  ASSERT_EQ(upper, "X");
  Load({{"abc", "112"}, {"xyz", "X0" + EncodeStyleCodeChar(16 + 8 + 4)}, {"", ""}});
  QTextCursor c(editor->RichEdit1->document());
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
  c.setPosition(3);
  EXPECT_TRUE(c.charFormat().fontItalic());
  editor->OkClick();
  EXPECT_EQ(gTextEditorCancelled, 0);
  ASSERT_EQ(editor->LineCount(), 3);
  ASSERT_EQ(editor->StyleCount(), 3);
  EXPECT_EQ(editor->Line(0), "abc");
  EXPECT_EQ(editor->Style(0), "112");
  EXPECT_EQ(editor->Style(1), "X0" + EncodeStyleCodeChar(28));
  EXPECT_EQ(editor->Style(2), "");
}

TEST_F(EditorTest, EmptyTextGivesEmptyListsAndCancelHandsBackNothing) {
  Load({});
  editor->OkClick();
  EXPECT_EQ(editor->LineCount(), 0);
  EXPECT_EQ(editor->StyleCount(), 0);
  Load({{"abc", "000"}});
  editor->CancelClick();
  EXPECT_EQ(gTextEditorCancelled, 1);
  EXPECT_EQ(editor->LineCount(), 0);
}

TEST_F(EditorTest, AtMost255LinesFromAFileAndFromTyping) {
  QTemporaryDir dir;
  const QString file = dir.filePath("lang.txt");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  for (int i = 1; i <= 300; ++i) f.write(QString("Zeile\t%1\n").arg(i).toUtf8());
  f.close();
  Load({});
  platform::ScriptedResponder responder;
  EXPECT_TRUE(editor->LoadFromFile(file.toStdString()));
  EXPECT_TRUE(responder.Saw("Achtung: Es werden nur bis zu 255 Zeilen unterstützt."));
  EXPECT_EQ(editor->RichEdit1->document()->blockCount(), 255);
  EXPECT_EQ(editor->RichEdit1->document()->findBlockByNumber(254).text(), "Zeile 255");
  EXPECT_FALSE(editor->LoadFromFile(dir.filePath("fehlt.txt").toStdString()))
      << "a missing file is reported";

  QString many;
  for (int i = 0; i < 300; ++i) many += "x\n";
  editor->RichEdit1->setPlainText(many);
  EXPECT_EQ(editor->RichEdit1->document()->blockCount(), 255);
  EXPECT_EQ(editor->windowTitle(), "255");
}

TEST_F(EditorTest, APlaceholderShowsItsMeaningAndIsStoredAsItsName) {
  Load({{"$ProjName", "000000000"}});
  EXPECT_TRUE(editor->RadioButton2->isChecked());
  EXPECT_TRUE(editor->RichEdit1->isReadOnly());
  EXPECT_EQ(editor->RichEdit1->document()->firstBlock().text(), "$Projekt Name$");
  editor->OkClick();
  ASSERT_GE(editor->LineCount(), 1);
  EXPECT_EQ(editor->Line(0), "$ProjName");

  Load({{"$XKoor", "000000"}});
  EXPECT_TRUE(editor->RadioButton1->isChecked()) << "rows 47 and up are no placeholders";
}

// "Normaler Text" and "Platzhalter" exclude each other and no other radio
// button; "Horizontal" leaves the colour model alone.
TEST_F(EditorTest, EachSetOfRadioButtonsExcludesOnlyItsOwn) {
  gTextGradient = 102;  // vertical, "HLS 2"
  Load({{"Text", "0000"}});
  auto checked = [this](const char* name) { return editor->findChild<QRadioButton*>(name)->isChecked(); };
  editor->RadioButton2->click();
  EXPECT_TRUE(checked("RadioButton2"));
  EXPECT_FALSE(checked("RadioButton1"));
  EXPECT_TRUE(checked("RadioButton14"));
  EXPECT_TRUE(checked("RadioButton17"));
  EXPECT_TRUE(checked("RadioButton7"));
  editor->RadioButton1->click();
  EXPECT_FALSE(checked("RadioButton2"));
  EXPECT_FALSE(editor->RichEdit1->isReadOnly());
  editor->findChild<QRadioButton*>("RadioButton13")->click();
  EXPECT_TRUE(checked("RadioButton17"));
  EXPECT_TRUE(checked("RadioButton1"));
  editor->OkClick();
  EXPECT_EQ(gTextGradient, 101);
  gTextGradient = 0;
}

// A text handed in keeps its first line whatever mode the last use ended
// in; a new text after a placeholder starts as that placeholder, and after
// "Normaler Text" as normal text.
TEST_F(EditorTest, TheModeOfTheLastUseChangesNoTextHandedIn) {
  Load({{"$ProjName", "000000000"}});
  editor->ComboBox1->setCurrentIndex(3);
  editor->OkClick();
  EXPECT_EQ(editor->Line(0), "$BauhAdresse2");

  Load({{"Erdgeschoss", "00000000000"}, {"Wohnen", "000000"}});
  EXPECT_TRUE(editor->RadioButton1->isChecked());
  EXPECT_FALSE(editor->RadioButton2->isChecked());
  EXPECT_FALSE(editor->RichEdit1->isReadOnly());
  editor->OkClick();
  ASSERT_EQ(editor->LineCount(), 2);
  EXPECT_EQ(editor->Line(0), "Erdgeschoss");

  // The last use ended as normal text; one in placeholder mode comes next.
  Load({{"$BauhAdresse2", "0000000000000"}});
  editor->OkClick();
  Load({});
  EXPECT_TRUE(editor->RadioButton2->isChecked());
  EXPECT_EQ(editor->ComboBox1->currentIndex(), 3);
  editor->OkClick();
  EXPECT_EQ(editor->Line(0), "$BauhAdresse2");

  Load({});
  editor->RadioButton1->click();
  QTest::keyClicks(editor->RichEdit1, "Hallo");
  editor->OkClick();
  EXPECT_EQ(editor->Line(0), "Hallo");
  Load({});
  EXPECT_TRUE(editor->RadioButton1->isChecked());
  EXPECT_EQ(editor->RichEdit1->toPlainText(), "");
}

TEST_F(EditorTest, TheGradientCodeKeepsItsColourModel) {
  gTextGradient = 102;
  Load({{"a", "0"}});
  editor->CancelClick();
  EXPECT_EQ(gTextGradient, 102);
  gTextGradient = 102;
  Load({{"a", "0"}});
  editor->OkClick();
  EXPECT_EQ(gTextGradient, 102);
  gTextGradient = 51;
  Load({{"a", "0"}});
  editor->OkClick();
  EXPECT_EQ(gTextGradient, 51);
  gTextGradient = 0;
}

// "A&bbrechen", Escape and the title bar leave the settings new flow texts
// take as they were, whatever was clicked in the window; "&OK" takes them.
TEST_F(EditorTest, OnlyOKChangesTheSettingsOfNewTexts) {
  const auto click = [this](const char* name) {
    QAbstractButton* b = editor->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  };
  struct Leave {
    const char* what;
    std::function<void()> leave;
    bool ok;
  } leaves[] = {
      {"Abbrechen", [&] { click("Button2"); }, false},
      {"Escape", [&] { QTest::keyClick(editor.get(), Qt::Key_Escape); }, false},
      {"title-bar close", [&] { editor->close(); }, false},
      {"OK", [&] { click("Button1"); }, true},
  };
  const int32_t primary = gTextPrimaryColour, secondary = gTextSecondaryColour;
  for (const Leave& l : leaves) {
    gTextGradient = 102;  // vertical, "HLS 2"
    gTextPrimaryColour = 0x0000FF;
    gTextSecondaryColour = 0x00FF00;
    Load({{"a", "0"}});
    bool seen = false;
    QTimer::singleShot(0, [&] {
      seen = true;
      click("SpeedButton1");   // the colours swapped
      click("RadioButton16");  // "HLS 1"
      l.leave();
    });
    editor->exec();
    ASSERT_TRUE(seen) << l.what;
    EXPECT_EQ(gTextEditorCancelled, l.ok ? 0 : 1) << l.what;
    EXPECT_EQ(gTextGradient, l.ok ? 52 : 102) << l.what;
    EXPECT_EQ(gTextPrimaryColour, l.ok ? 0x00FF00 : 0x0000FF) << l.what;
    EXPECT_EQ(gTextSecondaryColour, l.ok ? 0x0000FF : 0x00FF00) << l.what;
  }
  gTextGradient = 0;
  gTextPrimaryColour = primary;
  gTextSecondaryColour = secondary;
}

// A wrapped paragraph comes back as the lines the window shows, each with
// the codes of its own characters: together they are the paragraph and its
// style string, whatever runs of formatting the wraps cut.
TEST_F(EditorTest, AWrappedParagraphComesBackLineByLineWithItsCharactersCodes) {
  std::string text, styles;
  for (int n = 0; n < 40; ++n) {
    const std::string word = "wort" + std::to_string(n) + " ";
    text += word;
    // Bold, then plain or italic letters.
    styles += "11" + std::string(word.size() - 2, n % 2 ? '2' : '0');
  }
  gFlowTextFormat = 0;
  editor->SetTextFormat(0);
  Load({{text, styles}});
  editor->SpinEdit3->setValue(40);
  editor->show();
  QApplication::processEvents();
  editor->OkClick();
  ASSERT_GT(editor->LineCount(), 2);
  std::string lines, codes;
  for (int k = 0; k < editor->LineCount(); ++k) {
    EXPECT_EQ(editor->Line(k).size(), editor->Style(k).size()) << k;
    lines += editor->Line(k);
    codes += editor->Style(k);
  }
  EXPECT_EQ(lines, text);
  EXPECT_EQ(codes, styles);
  gFlowTextFormat = 1;
}

// The preview in "Farbverlauf" shows the run from the first colour to the
// second while a gradient is chosen: left to right for "Horizontal", top to
// bottom for "Vertikal", round the colour circle one way or the other for
// "HLS 1" and "HLS 2", and it follows swapped colours. With "Ohne" or a 3D
// effect it is hidden.
TEST_F(EditorTest, TheGradientPreviewShowsTheRunOfTheTwoColours) {
  const auto click = [this](const char* name) {
    QAbstractButton* b = editor->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  };
  const int32_t primary = gTextPrimaryColour, secondary = gTextSecondaryColour;
  gTextPrimaryColour = 0x0000FF;    // red
  gTextSecondaryColour = 0xFF0000;  // blue
  gText3DDirection = 0;
  gTextGradient = 1;  // horizontal, RGB
  Load({{"a", "0"}});
  editor->show();
  QApplication::processEvents();
  QWidget* panel = editor->findChild<QWidget*>("Verlaufspanel");
  QWidget* box = editor->findChild<QWidget*>("verlaufpaintbox");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(panel->isVisible());
  const auto at = [box](int x, int y) { return box->grab().toImage().pixelColor(x, y); };
  const int right = box->width() - 1, bottom = box->height() - 1;
  const auto isRed = [](const QColor& c) { return c.red() > 240 && c.green() < 15 && c.blue() < 15; };
  const auto isBlue = [](const QColor& c) { return c.blue() > 230 && c.green() < 15 && c.red() < 25; };
  EXPECT_TRUE(isRed(at(0, 0)));
  EXPECT_TRUE(isRed(at(0, bottom)));
  EXPECT_TRUE(isBlue(at(right, 0))) << at(right, 0).name().toStdString();
  const QColor mix = at(right / 2, bottom / 2);
  EXPECT_NEAR(mix.red(), 128, 6);
  EXPECT_EQ(mix.green(), 0);
  EXPECT_NEAR(mix.blue(), 128, 6);

  click("RadioButton14");  // "Vertikal"
  EXPECT_TRUE(isRed(at(right, 0)));
  EXPECT_GT(at(0, bottom).blue(), 200);
  EXPECT_EQ(at(0, bottom / 2), at(right, bottom / 2));

  click("RadioButton13");  // "Horizontal"
  click("RadioButton16");  // "HLS 1"
  const QColor one = at(right / 2, 0);
  click("RadioButton17");  // "HLS 2"
  const QColor other = at(right / 2, 0);
  // Full colours, not the dull RGB mix: one way passes green, the other not.
  const auto greenest = [](const QColor& c) { return c.green() > c.red() && c.green() > c.blue(); };
  EXPECT_GT(std::max({one.red(), one.green(), one.blue()}), 200) << one.name().toStdString();
  EXPECT_GT(std::max({other.red(), other.green(), other.blue()}), 200) << other.name().toStdString();
  EXPECT_NE(greenest(one), greenest(other)) << one.name().toStdString() << " " << other.name().toStdString();

  click("SpeedButton1");  // the colours swapped
  click("RadioButton15");  // "RGB"
  EXPECT_TRUE(isBlue(at(0, 0)));
  EXPECT_TRUE(isRed(at(right, 0))) << at(right, 0).name().toStdString();

  click("RadioButton12");  // "Ohne"
  EXPECT_FALSE(panel->isVisible());
  click("RadioButton14");
  EXPECT_TRUE(panel->isVisible());
  editor->CancelClick();
  // A 3D effect leaves no gradient to show.
  gText3DDirection = 3;
  Load({{"a", "0"}});
  editor->show();
  EXPECT_FALSE(panel->isVisible());
  editor->CancelClick();
  gText3DDirection = 0;
  gTextGradient = 0;
  gTextPrimaryColour = primary;
  gTextSecondaryColour = secondary;
}

// The opened font list shows every name in its own face, at 8 points.
TEST_F(EditorTest, TheFontListShowsEachNameInItsOwnFace) {
  Load({{"a", "0"}});
  editor->show();
  QComboBox* fonts = editor->cbFontName;
  ASSERT_GT(fonts->count(), 1);
  fonts->showPopup();
  const QAbstractItemModel* shown = fonts->view()->model();
  for (int i = 0; i < fonts->count(); ++i) {
    const QFont face = shown->data(shown->index(i, 0), Qt::FontRole).value<QFont>();
    EXPECT_EQ(face.family(), fonts->itemText(i));
    EXPECT_EQ(face.pointSize(), 8) << fonts->itemText(i).toStdString();
  }
  fonts->hidePopup();
  editor->CancelClick();
}

// Enter in the angle, spacing, depth and width boxes takes the typed value
// and goes on to the text; it presses no button, and the window stays open.
TEST_F(EditorTest, EnterInANumberBoxGoesOnToTheText) {
  gText3DDirection = 1;  // the depth box shown
  Load({{"a", "0"}});
  editor->show();
  QApplication::processEvents();
  for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{editor->textwinkel, editor->SpinEdit1,
                                                                      editor->SpinEdit2, editor->SpinEdit3}) {
    SCOPED_TRACE(box->objectName().toStdString());
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "42");
    // A window that Enter opened is closed again, so that the test goes on.
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
      if (QWidget* other = QApplication::activeModalWidget()) {
        opened = true;
        other->close();
      }
    });
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(box->text(), "42");
    EXPECT_EQ(editor->focusWidget(), editor->RichEdit1);
  }
  editor->CancelClick();
  gText3DDirection = 0;
}

// A size box emptied and left shows the size in effect again, and "&OK"
// hands that size on.
TEST_F(EditorTest, AnEmptiedSizeBoxShowsTheSizeInEffectAgain) {
  Load({{"a", "0"}});
  editor->show();
  QApplication::setActiveWindow(editor.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
  QComboBox* size = editor->cbFontSize;
  size->setFocus();
  size->lineEdit()->selectAll();
  QTest::keyClicks(size, "7");
  QTest::keyClick(size, Qt::Key_Backspace);
  ASSERT_EQ(size->currentText(), "");
  editor->RichEdit1->setFocus();
  EXPECT_EQ(size->currentText(), "7");
  editor->OkClick();
  EXPECT_EQ(DefaultTextHeightText, "7");
  EXPECT_FLOAT_EQ(editor->TextHoehe(), 7.0f);
}

// Cut and copy, on the tool bar and in the context menu, are offered only
// with a selection, undo once the user changed something (not for the
// formatting the text came with), paste never for a placeholder. A right click on the text opens the context menu, whose
// "&Löschen" deletes the selection.
TEST_F(EditorTest, EditCommandsFollowTheSelectionAndTheContextMenuActs) {
  QGuiApplication::clipboard()->setText("Ablage");
  Load({{"Hallo Welt", "0000000000"}});
  editor->show();
  QApplication::processEvents();
  const auto button = [this](const char* name) { return editor->findChild<QToolButton*>(name); };
  QMenu* menu = editor->findChild<QMenu*>("PopupMenu1");
  ASSERT_NE(menu, nullptr);
  const auto item = [menu](const char* name) { return menu->findChild<QAction*>(name); };
  EXPECT_FALSE(button("btnCut")->isEnabled());
  EXPECT_FALSE(button("btnCopy")->isEnabled());
  EXPECT_FALSE(button("btnUndo")->isEnabled());
  EXPECT_TRUE(button("btnPaste")->isEnabled());

  QTextEdit* text = editor->RichEdit1;
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
  for (int k = 0; k < 5; ++k) QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(button("btnCut")->isEnabled());
  EXPECT_TRUE(button("btnCopy")->isEnabled());

  const QPoint on = text->viewport()->mapTo(editor.get(), text->cursorRect().center());
  QTest::mouseClick(editor->windowHandle(), Qt::RightButton, {}, on);
  ASSERT_TRUE(menu->isVisible());
  QStringList captions;
  for (const QAction* a : menu->actions()) captions << a->text();
  EXPECT_EQ(captions, QStringList({"&Ausschneiden", "&Kopieren", "&Einfügen", "&Löschen",
                                   "&Hintergrundfarbe ändern..."}));
  EXPECT_TRUE(item("Ausschneiden1")->isEnabled());
  EXPECT_TRUE(item("Kopieren1")->isEnabled());
  ASSERT_TRUE(item("Loeschen1")->isEnabled());
  item("Loeschen1")->trigger();
  menu->hide();
  EXPECT_EQ(text->toPlainText(), " Welt");
  EXPECT_FALSE(button("btnCut")->isEnabled());
  EXPECT_FALSE(item("Kopieren1")->isEnabled());
  ASSERT_TRUE(button("btnUndo")->isEnabled());
  QTest::mouseClick(button("btnUndo"), Qt::LeftButton);
  EXPECT_EQ(text->toPlainText(), "Hallo Welt");

  editor->RadioButton2->click();  // "Platzhalter"
  EXPECT_FALSE(button("btnPaste")->isEnabled());
  EXPECT_FALSE(item("Einfuegen1")->isEnabled());
  editor->CancelClick();
}

TEST_F(EditorTest, WordWrapOffReadsFormatFourAndSpinValuesAboveAByteAreHeld) {
  gFlowTextFormat = 4;
  Load({{"a", "0"}});
  EXPECT_EQ(editor->TextFormat(), 4.0f);
  editor->SpinEdit1->setValue(300);
  editor->OkClick();
  EXPECT_EQ(gTextLineSpacing, 255);
  gFlowTextFormat = 1;
  editor->SetTextFormat(1);
  Load({{"a", "0"}});
  EXPECT_EQ(editor->TextFormat(), 1.0f);
}

}  // namespace

namespace {

// A file of the given bytes in the folder; its path.
QString WriteTestFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
  return path;
}

TEST_F(EditorTest, LoadingLeavesTheUsersClipboardAlone) {
  QTemporaryDir dir;
  const QString file = WriteTestFile(dir, "kurz.txt", "eins\tzwei\ndrei\n");
  QGuiApplication::clipboard()->setText("Eigenes");
  Load({});
  EXPECT_TRUE(editor->LoadFromFile(file.toStdString()));
  EXPECT_EQ(editor->RichEdit1->document()->firstBlock().text(), "eins zwei");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Eigenes");
}

TEST_F(EditorTest, RtfFilesKeepTheFormattingAndTextFilesThePlainText) {
  QTemporaryDir dir;
  const std::string rtf = dir.filePath("text.rtf").toStdString();
  const std::string txt = dir.filePath("text.txt").toStdString();
  // Bold, italic, underline + strike-out, superscript, background; an umlaut
  // and characters RTF has to escape.
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"Maß {a}\\b", "1120000000"}, {"x2 y", "0X0" + EncodeStyleCodeChar(16)}, {"€ \u2192", "0"}};
  Load(lines);
  ASSERT_TRUE(editor->SaveToFile(rtf));
  ASSERT_TRUE(editor->SaveToFile(txt));
  QFile f(QString::fromStdString(rtf));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("{\\rtf1"));
  QFile t(QString::fromStdString(txt));
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  EXPECT_TRUE(t.readAll().startsWith("Ma\xc3\x9f {a}\\b\n"));

  auto other = std::make_unique<TfTextEditor>();
  other->SetTextHoehe(3.5f);
  other->PrepareShow();
  ASSERT_TRUE(other->LoadFromFile(rtf));
  other->OkClick();
  editor->OkClick();
  ASSERT_EQ(other->LineCount(), editor->LineCount());
  for (int k = 0; k < editor->LineCount(); ++k) {
    EXPECT_EQ(other->Line(k), editor->Line(k)) << k;
    EXPECT_EQ(other->Style(k), editor->Style(k)) << k;
  }
}

QString ExpectedText(const char* text) { return QString::fromUtf8(text); }

// Files other programs wrote: plain text in the usual encodings and RTF from
// word processors (made as tests/annotation/data/README.md tells), with the
// one message a load gives.
TEST_F(EditorTest, TextAndRtfFilesOfOtherProgramsArriveWhole) {
  const QString lines = ExpectedText("Größe und Maße: 5 €\u2029Zweite Zeile\u2029");
  const QString prose =
      ExpectedText("Die Größe und die Maße: 5 € – „Zitat“ mit fett, kursiv und a\u2028");
  const QString table = ExpectedText("Header A Header B Header C\u2029A1 B1 C1\u2029A2 B2 C2\u2029");
  const std::string onePicture = "Nicht übernommen: 1 Bild.";
  const std::string data = KELVORA_SOURCE_DIR "/tests/annotation/data/";
  const QString menu = ExpectedText("Speiseplan Woche 12\u2029Suppe: M 1 Gemüserostbraten");
  const struct {
    const char* file;
    QString text;  // blocks joined by U+2029, as the document holds them
    std::string message;
  } cases[] = {
      {"cp1252.txt", lines, ""},
      {"utf16le.txt", lines, ""},
      {"utf16be.txt", lines, ""},
      {"utf16le-nomark.txt", lines, ""},
      {"utf16be-nomark.txt", lines, ""},
      {"utf32le.txt", lines, ""},
      {"utf32be-nomark.txt", lines, ""},
      {"utf8bom.txt", lines, ""},
      {"tabs.txt", ExpectedText("Spalte1 Spalte2\u2029" "600g double cream\u2029"), ""},
      {"pandoc.rtf", ExpectedText("Überschrift\u2029") + prose +
                         ExpectedText("b.\u2029Zweiter Absatz: Straße.\u2029"), ""},
      {"abiword.rtf", ExpectedText("T\u2029Überschrift\u2029") + prose +
                          ExpectedText(" b.\u2029Zweiter Absatz: Straße.\u2029\u2029\u2029"), ""},
      {"wordpad.rtf", ExpectedText("Größe rot schwarz fett 5\u00A0€ Trennung—Ende\u2029"
                                   "Zwei€ €null\u2028neu Tab\u2029Verweis\u2029Drei\u2029"),
       onePicture},
      // The footnote follows the text; the empty paragraphs are the files'.
      {"pandoc-table.rtf", table + ExpectedText("\u2029Text mit Fußnote1 und Bild  am Ende.\u2029"
                                                "1\u00A0Die Fußnote mit Text."),
       onePicture},
      {"libreoffice-table.rtf",
       "\u2029" + table + ExpectedText("Text mit Fußnote1 und Bild  am Ende.\u2029"
                                        "1 Die Fußnote mit Text."),
       onePicture},
      {"abiword-table.rtf",
       "\u2029" + table + ExpectedText("\u2029Text mit Fußnote1 und Bild  am Ende.\u2029"
                                        "1 Die Fußnote mit Text."),
       onePicture},
      {"word-table.rtf",
       menu + ExpectedText("\u2029Dessert: M 2 Profiteroles\u2029mit Schokolade\u2029"
                           "600g double cream1\u2029\u2029" "1 Frisch geschlagen."),
       "Nicht übernommen: 1 Bild, 1 eingebettetes Objekt."},
      // Damaged copies of it: cut in the table, and a brace lost in the header.
      {"cut.rtf", menu,
       "Die Datei " + data + "cut.rtf endet vorzeitig; gelesen wurde der Text bis dahin (47 Zeichen)."},
      {"lostbrace.rtf",
       "Microsoft Word 11.0.8134;" + menu +
           ExpectedText("\u2029Dessert: M 2 Profiteroles\u2029mit Schokolade\u2029"
                        "600g double cream1\u2029\u2029" "1 Frisch geschlagen."),
       "Die Datei " + data +
           "lostbrace.rtf ist beschädigt; gelesen wurde, was lesbar war (154 Zeichen).\n"
           "Nicht übernommen: 1 Bild, 1 eingebettetes Objekt."},
      {"picture.rtf", ExpectedText("\u2029"), onePicture},
      {"word-codepages.rtf",
       ExpectedText("Článek týdne, Łódź Č\u2029Привет\u2029日本\u2029Größe αβ\u2029"), ""},
      {"cp936.rtf", ExpectedText("中文\u2029"), ""},
      {"mac.rtf", ExpectedText("Größe\u2029"), ""},
      {"pc.rtf", ExpectedText("Größe\u2029"), ""},
      {"pca.rtf", ExpectedText("Größe Ø\u2029"), ""},
  };
  for (const auto& c : cases) {
    Load({});
    platform::ScriptedResponder responder;
    ASSERT_TRUE(editor->LoadFromFile(data + c.file)) << c.file;
    EXPECT_EQ(editor->RichEdit1->document()->toRawText().toStdString(), c.text.toStdString())
        << c.file;
    EXPECT_EQ(responder.Texts(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.file;
  }
}

TEST_F(EditorTest, RtfFormatsArriveWhereTheFileSetsThem) {
  Load({});
  platform::ScriptedResponder responder;
  ASSERT_TRUE(editor->LoadFromFile(KELVORA_SOURCE_DIR "/tests/annotation/data/wordpad.rtf"));
  // The colour table's automatic colour ends the red; bold stays where it was set.
  QTextCursor at(editor->RichEdit1->document());
  const auto formatAt = [&at](int position) {
    at.setPosition(position);
    return at.charFormat();
  };
  EXPECT_EQ(formatAt(8).foreground().color(), QColor(255, 0, 0)) << "rot";
  EXPECT_FALSE(formatAt(12).hasProperty(QTextFormat::ForegroundBrush)) << "schwarz";
  EXPECT_TRUE(formatAt(20).fontWeight() >= QFont::Bold) << "fett";
  EXPECT_FALSE(formatAt(24).fontWeight() >= QFont::Bold) << "5";
  // The footnote's number stays superscript in the text.
  ASSERT_TRUE(editor->LoadFromFile(KELVORA_SOURCE_DIR "/tests/annotation/data/word-table.rtf"));
  const QTextBlock line = editor->RichEdit1->document()->findBlockByNumber(4);
  ASSERT_EQ(line.text(), "600g double cream1");
  EXPECT_EQ(formatAt(line.position() + 18).verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(formatAt(line.position() + 17).verticalAlignment(), QTextCharFormat::AlignNormal);
}

// Damaged copies of RTF files, as downloads and disks leave them: whatever
// the damage, the load ends, and text that goes missing is announced.
TEST_F(EditorTest, DamagedRtfFilesAreReadAsFarAsTheyGoAndSaySo) {
  QTemporaryDir dir;
  const std::string copyPath = dir.filePath("kopie.rtf").toStdString();
  int said = 0, copies = 0;
  for (const char* name : {"word-table.rtf", "libreoffice-table.rtf", "pandoc.rtf", "wordpad.rtf"}) {
    QFile good(QString(KELVORA_SOURCE_DIR "/tests/annotation/data/") + name);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const std::string bytes = good.readAll().toStdString();
    Load({});
    {
      platform::ScriptedResponder responder;  // the pictures left out
      ASSERT_TRUE(editor->LoadFromFile(good.fileName().toStdString()));
    }
    const qsizetype whole = editor->RichEdit1->document()->characterCount();
    const size_t closing = bytes.rfind('}');
    for (uint32_t seed = 0; seed < 80; ++seed) {
      const DamagedCopy copy = MakeDamagedCopy(bytes, seed);
      WriteTestFile(dir, "kopie.rtf", QByteArray::fromStdString(copy.bytes));
      platform::ScriptedResponder responder;
      editor->LoadFromFile(copyPath);
      // A message that names the file; the pictures left out name none.
      bool message = false;
      for (const std::string& text : responder.Texts())
        message = message || text.find(copyPath) != std::string::npos;
      const qsizetype got = editor->RichEdit1->document()->characterCount();
      ++copies;
      said += message;
      const std::string what = std::string(name) + " copy " + std::to_string(seed) + " (" +
                               DamageName(copy.damage) + " at " + std::to_string(copy.at) + ")";
      // A cut before the closing brace is always told; without a message no
      // more is missing than the damaged bytes held.
      EXPECT_TRUE(message || copy.damage != Damage::kCut || copy.at > closing) << what;
      EXPECT_TRUE(message || got + 64 >= whole) << what << ": " << got << " of " << whole;
    }
  }
  EXPECT_GT(said, copies / 5) << "cuts alone are a fifth of the copies";
}

TEST_F(EditorTest, AFileThatCannotBeReadIsReportedAndLeavesTheTextAlone) {
  QTemporaryDir dir;
  const QString binary = dir.filePath("zeichnung.txt");
  QFile f(binary);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("AC1015\0\0\x01", 9));
  f.close();
  const struct {
    QString file;
    std::string message;
  } cases[] = {
      {dir.filePath("fehlt.txt"), " kann nicht gelesen werden."},
      {dir.path(), " kann nicht gelesen werden."},
      {binary, " kann nicht gelesen werden, sie ist keine Textdatei."},
      // A picture is no UTF-16 or UTF-32 text either.
      {KELVORA_SOURCE_DIR "/tests/annotation/data/pixel.png",
       " kann nicht gelesen werden, sie ist keine Textdatei."},
  };
  for (const auto& c : cases) {
    Load({{"Bleibt", "000000"}});
    platform::ScriptedResponder responder;
    EXPECT_FALSE(editor->LoadFromFile(c.file.toStdString())) << c.file.toStdString();
    EXPECT_TRUE(responder.Saw("Die Datei " + c.file.toStdString() + c.message))
        << c.file.toStdString();
    EXPECT_EQ(editor->RichEdit1->document()->toPlainText(), "Bleibt");
  }
}

// "Neu" after a text that ends in italics: what the user types next is in
// the editor's format, and saved as RTF and opened again it is exactly what
// was typed.
TEST_F(EditorTest, NewTextIsTypedInTheEditorsFormatAndComesBackFromRtfAsTyped) {
  QTemporaryDir dir;
  const QString italic =
      WriteTestFile(dir, "kursiv.rtf", "{\\rtf1\\ansi Normal {\\b fett} \\i kursiv}");
  Load({});
  editor->show();
  ASSERT_TRUE(editor->LoadFromFile(italic.toStdString()));
  editor->findChild<QAbstractButton*>("btnNew")->click();
  editor->RichEdit1->setFocus();
  const QString typed = ExpectedText("Größe {a} \\b 5 € → ");
  // Typed key by key, as a keyboard layout hands in each character.
  for (const QChar c : typed)
    QTest::sendKeyEvent(QTest::Click, editor->RichEdit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
  QTest::keyClick(editor->RichEdit1, Qt::Key_Return);
  QTest::keyClicks(editor->RichEdit1, "2");
  QTextCursor at(editor->RichEdit1->document());
  at.setPosition(2);
  EXPECT_FALSE(at.charFormat().fontItalic());
  EXPECT_EQ(at.charFormat().fontWeight(), QFont::Normal);

  // Typed, and as plain text without any format.
  const std::string saved = dir.filePath("getippt.rtf").toStdString();
  auto other = std::make_unique<TfTextEditor>();
  other->PrepareShow();
  for (const bool plain : {false, true}) {
    if (plain) editor->RichEdit1->setPlainText(typed + "\n2");
    ASSERT_TRUE(editor->SaveToFile(saved));
    platform::ScriptedResponder responder;
    ASSERT_TRUE(other->LoadFromFile(saved));
    EXPECT_EQ(other->RichEdit1->toPlainText(), typed + "\n2") << plain;
    EXPECT_TRUE(responder.Messages().empty());
  }
  editor->hide();
}

}  // namespace
