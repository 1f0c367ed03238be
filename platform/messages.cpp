// Message boxes over QMessageBox, with a replaceable responder for tests.
#include "platform/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <algorithm>
#include <cstdio>

#include "platform/counts.h"

namespace platform {

namespace {
// Shows a message and brings back the user's answer, and words counts of things read or not read
// in German. The function-local static responder here is the one piece of shared state:
// ShowMessage asks it first on every call and opens a QMessageBox only when it is empty and a GUI
// application runs. SetMessageResponder replaces it; ScriptedResponder fills it when made and
// empties it when destroyed, so it has to live as long as the calls it is to answer.
MessageResponder& InstalledMessageResponder() {
  static MessageResponder responder;
  return responder;
}
}  // namespace

// The counts of platform/counts.h.
std::string Counted(long long n, const std::string& singular, const std::string& plural) {
  // Exactly 1 takes the singular; 0 and negative numbers take the plural, so 0 with "Datei" and
  // "Dateien" gives "0 Dateien".
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

std::string ReadCount(long long n, const std::string& singular, const std::string& plural) {
  // The verb goes by the same test, n == 1, as the noun in Counted; change both together or they
  // stop agreeing.
  return (n == 1 ? "Gelesen wurde " : "Gelesen wurden ") + Counted(n, singular, plural);
}

std::string UnreadCount(long long n, const std::string& singular, const std::string& plural) {
  return Counted(n, singular, plural) + (n == 1 ? " konnte" : " konnten") + " nicht gelesen werden";
}

MsgResult ShowMessage(MsgType type, const std::string& text, MsgButtons buttons,
                      const std::string& caption) {
  MessageRecord record{type, text, buttons, caption};
  // The responder gets the caption as the caller gave it, empty included, because the default
  // titles are filled in further down.
  if (InstalledMessageResponder()) return InstalledMessageResponder()(record);

  // Without a GUI application there is nobody to ask: report on stderr and
  // give the answer that changes nothing.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "%s\n", text.c_str());
    switch (buttons) {
      case MsgButtons::Ok: return MsgResult::Ok;
      case MsgButtons::OkCancel:
      case MsgButtons::YesNoCancel:
      case MsgButtons::YesNoCancelHelp: return MsgResult::Cancel;
      case MsgButtons::YesNo: return MsgResult::No;
    }
  }

  QMessageBox::Icon icon = QMessageBox::Information;
  QString title = QString::fromStdString(caption);
  switch (type) {
    case MsgType::Warning: icon = QMessageBox::Warning; if (title.isEmpty()) title = "Warnung"; break;
    case MsgType::Error: icon = QMessageBox::Critical; if (title.isEmpty()) title = "Fehler"; break;
    case MsgType::Information: icon = QMessageBox::Information; if (title.isEmpty()) title = "Information"; break;
    case MsgType::Confirmation: icon = QMessageBox::Question; if (title.isEmpty()) title = "Bestätigen"; break;
  }
  // The box belongs to the window the user works in (a dialog, the text
  // editor): a window kept on top would otherwise cover it, and the program
  // would seem to hang while the box waits behind it.
  QWidget* over = QApplication::activeModalWidget();
  if (!over) over = QApplication::activeWindow();
  QMessageBox box(icon, title, QString::fromStdString(text), QMessageBox::NoButton, over);
  switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case MsgButtons::YesNoCancelHelp:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel |
                             QMessageBox::Help);
      break;
  }
  // button() gives null for a button the box does not have, so these lines must follow
  // setStandardButtons. The "&" marks the shortcut letter.
  if (auto* b = box.button(QMessageBox::Yes)) b->setText("&Ja");
  if (auto* b = box.button(QMessageBox::No)) b->setText("&Nein");
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText("Abbrechen");
  if (auto* b = box.button(QMessageBox::Help)) b->setText("&Hilfe");
  switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Help: return MsgResult::Help;
    default: return MsgResult::Ok;
  }
}

void SetMessageResponder(MessageResponder responder) {
  InstalledMessageResponder() = std::move(responder);
}

ScriptedResponder::ScriptedResponder() {
  // The lambda holds this object's address, which is why the class cannot be copied. The record is
  // stored before the hook runs, so the hook finds it in Messages(); the queue is read after the
  // hook, so an answer queued by the hook can serve this very message.
  SetMessageResponder([this](const MessageRecord& record) {
    messages_.push_back(record);
    if (whileShown_) whileShown_(record);
    if (!answers_.empty()) {
      MsgResult r = answers_.front();
      answers_.pop_front();
      return r;
    }
    // Unlike the path without a GUI, which declines, an empty queue agrees: the boxes with a Yes
    // button all get Yes.
    return record.buttons == MsgButtons::Ok || record.buttons == MsgButtons::OkCancel
               ? MsgResult::Ok
               : MsgResult::Yes;
  });
}

// nullptr makes the responder empty, so that no later message calls into a destroyed object.
ScriptedResponder::~ScriptedResponder() { SetMessageResponder(nullptr); }

std::vector<std::string> ScriptedResponder::Texts() const {
  std::vector<std::string> texts;
  for (const auto& m : messages_) texts.push_back(m.text);
  return texts;
}

bool ScriptedResponder::Saw(const std::string& text) const {
  // The whole text must match exactly; part of a message is not found.
  return std::any_of(messages_.begin(), messages_.end(),
                     [&](const MessageRecord& m) { return m.text == text; });
}

}  // namespace platform
