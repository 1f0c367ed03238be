// The help window: a browser over the program's help pages.
//
// The pages are made when they are shown, from the window's own buttons and
// menu items (caption, picture, hint, shortcut, where to find it) and from
// the texts of resources/help/topics.tsv, which say what each topic's
// command does. Topic 1 is the index of the commands by menu and by tool
// group, topic 2 lists every key; any other number is the page of the
// commands that carry it. Links between pages are "topic:N".
#pragma once
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QTextBrowser;

class THilfefenster : public QDialog {
  Q_OBJECT
 public:
  explicit THilfefenster(QWidget* window);
  // Shows the page of a topic (the index for 0 and below); false when the
  // topic has no page, which then shows a short note and the index link.
  bool ShowTopic(int topic);
  // The topic shown now.
  int Topic() const { return topic_; }
  QTextBrowser* Browser() const { return browser_; }

 private:
  QWidget* window_;
  QTextBrowser* browser_;
  int topic_ = 0;
};

// The help number a button or menu item carries: a button's Tag, an item's
// "HelpContext" property, or the fixed number its handler shows; 0: none.
int CommandHelpTopic(const QObject& command);
// Every help number that a button or menu item of the window carries, sorted.
std::vector<int> CommandHelpTopics(QWidget& window);
// The written text of a topic (resources/help/topics.tsv); "" when none.
QString HelpTopicText(int topic);
// The title the text file gives a topic; "" when none.
QString HelpTopicTitle(int topic);
// The HTML page of a topic; "" when the topic has none.
QString HelpPageHtml(QWidget& window, int topic);

// Lets every button whose click makes no help test of its own show the page
// of its command in context-help mode (instead of acting). Safe to run again.
void InstallContextHelpGuards(QWidget& window);
// Every control of a panel, the panel itself included, shows the given page
// in context-help mode (a control with a help number of its own shows that
// one) and does nothing else: no click, drag, wheel or key reaches it, and
// the mode stays on, as for the tool-bar buttons. Safe to run again.
void GuardPanelHelp(QWidget& panel, int topic);

// Opens the help window of the main window (made on first use) at a topic.
void OpenHelpWindow(int topic);
// The help window when it has been made, else nullptr.
THilfefenster* HelpWindow();
