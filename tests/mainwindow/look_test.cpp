// The pictures of the buttons and menu items, their hints, and the help
// window with its pages.
#include <QAction>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolButton>
#include <functional>
#include <set>

#include "annotation/richtexteditor.h"
#include "mainwindow/commandicons.h"
#include "macro/translator.h"
#include "mainwindow/helpwindow.h"
#include "mainwindow_fixture.h"

namespace {

class LookTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
  }

  std::vector<QToolButton*> CommandButtons() {
    std::vector<QToolButton*> result;
    for (QToolButton* b : window->findChildren<QToolButton*>()) {
      const QString name = b->objectName();
      if (!name.isEmpty() && !name.startsWith("qt_") && !qobject_cast<QTabBar*>(b->parentWidget()))
        result.push_back(b);
    }
    return result;
  }

  // The items of the menu bar and the context menus, submenus included.
  std::vector<QAction*> MenuItems() {
    std::vector<QAction*> result;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        result.push_back(a);
        if (a->menu()) walk(a->menu());
      }
    };
    for (QAction* top : window->menuBar()->actions()) {
      result.push_back(top);
      if (top->menu()) walk(top->menu());
    }
    for (QMenu* menu : window->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) walk(menu);
    return result;
  }

  QString PageText() { return HelpWindow()->Browser()->toPlainText(); }
  // The help window shows a page of a topic with a written text.
  static bool HelpWindowShows(int topic) {
    ShowHelpTopic(topic);
    return HelpWindow() && HelpWindow()->ShowTopic(topic) && !HelpTopicText(topic).isEmpty();
  }
};

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += n + " ";
  return text;
}

}  // namespace

// Every button and menu item has its own picture and a hint; a command
// added without a picture in the table shows up here by name.
TEST_F(LookTest, EveryButtonAndMenuItemHasAPictureAndAHint) {
  EXPECT_EQ(Joined(MissingCommandIcons(*window)), "");
  std::vector<std::string> noHint, noIcon;
  for (QToolButton* b : CommandButtons()) {
    const std::string name = b->objectName().toStdString();
    if (KeepsCaption(*b)) {
      // The rotate panel's angle buttons show the angle they set.
      EXPECT_FALSE(b->text().isEmpty()) << name;
      continue;
    }
    if (b->icon().isNull()) noIcon.push_back(name);
    if (b->toolTip().trimmed().isEmpty()) noHint.push_back(name);
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
  }
  for (QAction* a : MenuItems()) {
    const std::string name = a->objectName().toStdString();
    if (name.empty()) {
      noIcon.push_back("(unnamed item \"" + a->text().toStdString() + "\")");
      continue;
    }
    // The menus of the bar show their caption, not a picture.
    const bool barMenu = window->menuBar()->actions().contains(a);
    if (barMenu) {
      EXPECT_TRUE(a->icon().isNull()) << name;
    }
    if (a->icon().isNull() && !barMenu) noIcon.push_back(name);
    // The numbered layer, sub-layer and sheet items stay hidden and empty
    // until their layer or sheet exists.
    if (a->text().isEmpty() && !a->isVisible()) continue;
    if (a->toolTip().trimmed().isEmpty()) noHint.push_back(name);
  }
  EXPECT_EQ(Joined(noIcon), "");
  EXPECT_EQ(Joined(noHint), "");
}

// The hints of the tool buttons are the hint texts of their tools, word for word.
TEST_F(LookTest, ButtonsKeepTheirHintTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"ToolButton119", "Linie "},
      {"ToolButton31", "Ellipse durch  umschreibendes Rechteck"},
      {"ToolButton127", "Spline definiert über  Steuerungspunkte "},
      {"ToolButton7", "Auschnitt vergrößern"},
      {"ToolButton194", "Fangen auf Schnittpunkten zwischen Linien und Polygonkante"},
      {"Toolbutton167", "Bemaßungsfunktionen"},
      {"ToolButton50", "Kontextsensitive Hilfe"},
  };
  for (const auto& [name, hint] : cases) {
    TToolButton& b = window->CheckedButton(name);
    EXPECT_EQ(b.toolTip(), QString::fromUtf8(hint)) << name;
    EXPECT_EQ(b.statusTip(), QString::fromUtf8(hint)) << name;
  }
  EXPECT_EQ(window->CheckedAction("ffnen1").statusTip(), QString::fromUtf8("Zeichnung öffnen..."));
  // The selection tool's pen and style boxes.
  for (const auto& [name, hint] : {std::pair{"ComboBox12", "Zeichenstift ändern"}, std::pair{"ComboBox13", "Linienstil ändern"}})
    EXPECT_EQ(window->CheckedControl(name).toolTip(), QString::fromUtf8(hint)) << name;
}

// The images are part of the program and each is a valid picture that
// draws at the small sizes sharp enough to show something.
TEST_F(LookTest, ImagesAreCompiledInAndDraw) {
  const QStringList files = QDir(":/icons").entryList({"*.svg"});
  EXPECT_GT(files.size(), 200);
  for (const QString& file : files) {
    QSvgRenderer renderer(":/icons/" + file);
    EXPECT_TRUE(renderer.isValid()) << file.toStdString();
  }
  for (int size : {16, 24, 48}) {
    const QImage image = IconImage("snap-end").pixmap(size, size).toImage();
    ASSERT_EQ(image.width(), size);
    int painted = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (qAlpha(image.pixel(x, y)) > 128) ++painted;
    EXPECT_GT(painted, size) << size;
  }
  // A name without an image gets the stand-in, never an empty picture.
  EXPECT_FALSE(IconImage("no-such-image").isNull());
  EXPECT_TRUE(CommandIconName("NoSuchButton").isEmpty());
}

// Space switches the line tool between its two variants; the button's picture follows.
TEST_F(LookTest, LineButtonShowsTheVariantItArms) {
  TToolButton& line = window->CheckedButton("ToolButton119");
  EXPECT_EQ(line.icon().cacheKey(), IconImage("line").cacheKey());
  line.setProperty("ImageIndex", 21);
  EXPECT_EQ(line.icon().cacheKey(), IconImage("line-ortho").cacheKey());
  line.setProperty("ImageIndex", 0);
  EXPECT_EQ(line.icon().cacheKey(), IconImage("line").cacheKey());
}

// The snap column shows which switches are on: a switched-on snap button is down.
TEST_F(LookTest, SnapColumnShowsWhichSwitchesAreOn) {
  TToolButton& ends = window->CheckedButton("ToolButton24");
  const bool before = ends.isChecked();
  ends.click();
  EXPECT_NE(ends.isChecked(), before);
  EXPECT_FALSE(window->CheckedControl("Fangenpanel").styleSheet().isEmpty());
}

// Every help number a button or menu item carries opens a page of its own
// in the help window, with a written text of what the command does.
TEST_F(LookTest, EveryCarriedHelpNumberOpensItsPage) {
  const std::vector<int> topics = CommandHelpTopics(*window);
  ASSERT_GT(topics.size(), 150u);
  std::vector<std::string> noPage, noText;
  for (int topic : topics) {
    ShowHelpTopic(topic);
    THilfefenster* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    if (help->Topic() != std::max(topic, 1) || !help->ShowTopic(topic)) noPage.push_back(std::to_string(topic));
    if (topic > 2 && HelpTopicText(topic).isEmpty()) noText.push_back(std::to_string(topic));
  }
  EXPECT_EQ(Joined(noPage), "");
  EXPECT_EQ(Joined(noText), "");
}

// The topics that handlers show by a number of their own (the help button of
// the close question, "Symbolleiste" and the help menu in context-help mode,
// the entries of the user macro menus) open pages with a written text too.
TEST_F(LookTest, TopicsNamedByHandlersOpenTheirPages) {
  std::vector<std::string> noPage;
  for (int topic : {1001, 10715, 546, 10114, 10904, 19997, 19998, 10112, 10115, 10701, 10707, 10716, 525})
    if (!HelpWindowShows(topic)) noPage.push_back(std::to_string(topic));
  EXPECT_EQ(Joined(noPage), "");
}

// A command's page names its caption, hint, key and where to find it.
TEST_F(LookTest, CommandPageShowsCaptionHintKeyAndPlace) {
  ShowHelpTopic(10102);
  const QString page = PageText();
  EXPECT_TRUE(page.contains(QString::fromUtf8("Zeichnung öffnen..."))) << page.toStdString();
  EXPECT_TRUE(page.contains("Laden"));  // the tool button's hint
  EXPECT_TRUE(page.contains(QKeySequence("Ctrl+O").toString(QKeySequence::NativeText)));
  EXPECT_TRUE(page.contains(QString::fromUtf8("Menü „Datei › Zeichnung öffnen...“")));
  EXPECT_TRUE(page.contains(HelpTopicText(10102).left(30)));

  ShowHelpTopic(1305);
  EXPECT_TRUE(PageText().contains(QString::fromUtf8("Optionsleiste „Zeichenfunktionen“")));
}

// Topic 1 lists the commands by menu and tool group, topic 2 every key.
TEST_F(LookTest, IndexAndKeyPages) {
  window->CheckedAction("Hilfethemen1").trigger();
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_EQ(HelpWindow()->Topic(), 1);
  const QString index = PageText();
  for (const char* text : {"Befehle nach Menü", "Werkzeuge nach Gruppe", "Datei", "Bearbeiten", "Optionen",
                           "Zeichenfunktionen", "Bemaßungsfunktionen", "Kreis durch drei Punkte",
                           "Fangen auf Kanten", "Zeichnung speichern unter..."})
    EXPECT_TRUE(index.contains(QString::fromUtf8(text))) << text;

  window->CheckedAction("Tastenbelegung1").trigger();
  EXPECT_EQ(HelpWindow()->Topic(), 2);
  const QString keys = PageText();
  for (const char* name : {"Neu1", "Sichern1", "MarkiertenBereich1", "Kontexthilfe1", "Raster3", "Fadenkreuz2"}) {
    const QString key = window->CheckedAction(name).shortcut().toString(QKeySequence::NativeText);
    ASSERT_FALSE(key.isEmpty()) << name;
    EXPECT_TRUE(keys.contains(key)) << name;
  }
  for (const char* text : {"Esc", "Leertaste", "Bild auf, Bild ab", "Nächste Ebene"})
    EXPECT_TRUE(keys.contains(QString::fromUtf8(text))) << text;
  EXPECT_FALSE(keys.contains(QString::fromUtf8("Nächster"))) << "the layer is feminine";
  // Every key of the command table names its command: F8 of the move drag,
  // which has none of its own, is told once, among the drawing area's keys.
  EXPECT_EQ(keys.count("F8"), 1);

  // The links between the pages lead to the page of their topic.
  emit HelpWindow()->Browser()->anchorClicked(QUrl("topic:1301"));
  EXPECT_EQ(HelpWindow()->Topic(), 1301);
  EXPECT_TRUE(PageText().contains("Linie"));
}

// The key page lists the keys of the commands a user sees: an item of a
// hidden menu, as a user menu is until it is made, is left out until its
// menu shows, and a hidden item with it.
TEST_F(LookTest, KeyPageListsOnlyVisibleCommands) {
  QAction& menu = window->CheckedAction("M11");
  ASSERT_FALSE(menu.isVisible());
  QAction* item = menu.menu()->addAction("Treppe");
  item->setObjectName("Treppe1");
  item->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
  const QString key = item->shortcut().toString(QKeySequence::NativeText);
  struct Case {
    bool menuShown, itemShown, listed;
  } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    menu.setVisible(c.menuShown);
    item->setVisible(c.itemShown);
    window->CheckedAction("Tastenbelegung1").trigger();
    ASSERT_EQ(HelpWindow()->Topic(), 2);
    EXPECT_EQ(PageText().contains(key), c.listed) << c.menuShown << c.itemShown;
  }
  menu.setVisible(false);
  delete item;
}

// In context-help mode a button shows its page instead of acting; F1 then
// shows the page of the button pressed last.
TEST_F(LookTest, ContextHelpShowsTheButtonsPage) {
  window->CheckedButton("Toolbutton161").click();
  const int mode = gDrawingMode;
  window->CheckedButton("ToolButton50").click();
  ASSERT_TRUE(IsContextHelpMode());
  window->CheckedButton("ToolButton28").click();
  EXPECT_EQ(gDrawingMode, mode);
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_EQ(HelpWindow()->Topic(), 1305);
  EXPECT_TRUE(PageText().contains(QString::fromUtf8("Kreis über Mittelpunkt und Radius")));
  window->CheckedButton("ToolButton50").click();
  HelpWindow()->ShowTopic(1);
  window->CheckedAction("Kontexthilfe1").trigger();
  EXPECT_EQ(HelpWindow()->Topic(), 1305);
}

// The macro editor's help reaches a page for every command of its list, and
// the help window opened while a modal dialog (the editor) is open belongs to
// that dialog, so that the modality does not block it.
TEST_F(LookTest, MacroCommandsHavePagesAndHelpIsUsableBesideAModalDialog) {
  ShowHelpTopic(1);
  ASSERT_NE(HelpWindow(), nullptr);
  std::vector<std::string> noPage;
  for (size_t row = 0; row < kMacroCommandList.size(); ++row)
    if (!HelpWindow()->ShowTopic(20000 + int(row))) noPage.push_back(kMacroCommandList[row]);
  EXPECT_EQ(Joined(noPage), "");
  EXPECT_TRUE(PageText().contains(QString::fromStdString(kMacroCommandList.back())));

  QDialog editor(window.get());
  editor.setModal(true);
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&] {
    ShowHelpTopic(20000);
    owner = HelpWindow()->parentWidget();
    editor.reject();
  });
  editor.exec();
  EXPECT_EQ(owner, &editor);
  ShowHelpTopic(1);
  EXPECT_EQ(HelpWindow()->parentWidget(), window.get());
}

// A number no command carries and no text describes shows a note, not an empty window.
TEST_F(LookTest, TopicWithoutPageShowsANote) {
  ShowHelpTopic(99999);
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_FALSE(HelpWindow()->ShowTopic(99999));
  EXPECT_TRUE(PageText().contains("keine Seite"));
  EXPECT_TRUE(HelpWindow()->ShowTopic(0));
  EXPECT_EQ(HelpWindow()->Topic(), 1);
}

// A button that makes no help test of its own (here the scale panel's
// "Proportionen erhalten") shows its command's page in context-help mode
// and does not act; outside the mode it acts as before.
TEST_F(LookTest, ContextHelpCoversButtonsWithoutOwnHelpTest) {
  auto* keep = qobject_cast<QToolButton*>(&window->CheckedControl("SpeedButton31"));
  ASSERT_NE(keep, nullptr);
  keep->setCheckable(true);
  const bool before = keep->isChecked();
  auto clickWithMouse = [keep] {
    const QPointF at(keep->width() / 2.0, keep->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, keep->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, keep->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(keep, &press);
    QApplication::sendEvent(keep, &release);
  };
  window->CheckedButton("ToolButton50").click();
  ASSERT_TRUE(IsContextHelpMode());
  clickWithMouse();
  EXPECT_EQ(keep->isChecked(), before);
  ASSERT_NE(HelpWindow(), nullptr);
  EXPECT_EQ(HelpWindow()->Topic(), 1103);
  EXPECT_TRUE(IsContextHelpMode());
  window->CheckedButton("ToolButton50").click();
  ASSERT_FALSE(IsContextHelpMode());
  keep->setEnabled(true);
  keep->show();
  clickWithMouse();
  EXPECT_NE(keep->isChecked(), before);
}

// The text editor's buttons show something on a real display: a caption only
// of characters that DejaVu Sans (which the program requires, and which the
// desktop's sans-serif face is) has, or the picture of the main window's
// command of the same name. The offscreen platform draws a missing character
// as it draws any other, so the test asks the font itself.
TEST_F(LookTest, TextEditorButtonsShowCharactersOfTheFontOrPictures) {
  FreeTextEditorForm();
  TfTextEditor& editor = TextEditorForm();
  const QRawFont font = QRawFont::fromFont(QFont("DejaVu Sans"));
  ASSERT_TRUE(font.isValid());
  ASSERT_EQ(font.familyName(), "DejaVu Sans");
  int pictures = 0;
  for (QToolButton* b : editor.findChildren<QToolButton*>()) {
    const std::string name = b->objectName().toStdString();
    if (name.empty() || name.rfind("qt_", 0) == 0) continue;
    if (!b->icon().isNull()) {
      EXPECT_TRUE(HasIconImage(CommandIconName(name))) << name << " has the stand-in picture";
      EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
      ++pictures;
      continue;
    }
    for (const char32_t c : b->text().toUcs4())
      EXPECT_TRUE(font.supportsCharacter(c)) << name << ": U+" << std::hex << static_cast<uint32_t>(c);
  }
  for (const char* name : {"btnCut", "btnCopy", "btnPaste", "btnUndo"}) {
    auto* b = editor.findChild<QToolButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_FALSE(b->icon().isNull()) << name;
    EXPECT_FALSE(b->toolTip().isEmpty()) << name;
  }
  EXPECT_EQ(pictures, 4);
}
