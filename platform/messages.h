// Modal message boxes. Every message the program shows goes through
// ShowMessage, so that tests can install a responder that records the texts
// and answers from a script instead of showing a window.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class MsgType { Warning, Error, Information, Confirmation };
// YesNoCancelHelp: the Help button answers Help and the caller shows its
// topic and asks again.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoCancelHelp };
enum class MsgResult { Ok, Cancel, Yes, No, Help };

struct MessageRecord {
  MsgType type;
  std::string text;
  MsgButtons buttons;
  std::string caption;
};

using MessageResponder = std::function<MsgResult(const MessageRecord&)>;

// Shows a modal message box (QMessageBox) unless a responder is installed.
MsgResult ShowMessage(MsgType type, const std::string& text,
                      MsgButtons buttons = MsgButtons::Ok,
                      const std::string& caption = "");

// Adds a line under the lines of a message made of several (one message per
// import: what was skipped, limited, refused); an empty line adds nothing.
inline void AddMessageLine(std::string& text, const std::string& line) {
  if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
}

// Installs a responder in place of the message boxes; an empty one restores them.
void SetMessageResponder(MessageResponder responder);

// A responder for tests: records every message and answers from a queue.
// When the queue is empty it answers Ok for Ok-boxes, Yes for Yes/No boxes
// and Ok for Ok/Cancel boxes. Installs itself while it lives.
class ScriptedResponder {
 public:
  ScriptedResponder();
  ~ScriptedResponder();
  ScriptedResponder(const ScriptedResponder&) = delete;
  ScriptedResponder& operator=(const ScriptedResponder&) = delete;

  void Answer(MsgResult result) { answers_.push_back(result); }
  const std::vector<MessageRecord>& Messages() const { return messages_; }
  std::vector<std::string> Texts() const;
  bool Saw(const std::string& text) const;
  void Clear() { messages_.clear(); answers_.clear(); }
  // Runs hook with every message before it is answered: what happens
  // elsewhere while the box is open (another program's start, say).
  void WhileShown(std::function<void(const MessageRecord&)> hook) { whileShown_ = std::move(hook); }

 private:
  std::vector<MessageRecord> messages_;
  std::deque<MsgResult> answers_;
  std::function<void(const MessageRecord&)> whileShown_;
};

}  // namespace platform
