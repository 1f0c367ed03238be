// The message function with a scripted responder.
#include <gtest/gtest.h>

#include "platform/messages.h"

using namespace platform;

TEST(Messages, ResponderRecordsTextsAndAnswersFromScript) {
  ScriptedResponder responder;
  responder.Answer(MsgResult::No);
  EXPECT_EQ(ShowMessage(MsgType::Confirmation, "Frage 1?", MsgButtons::YesNo), MsgResult::No);
  // Queue empty: the default answer for a question is Yes, for a notice Ok.
  EXPECT_EQ(ShowMessage(MsgType::Confirmation, "Frage 2?", MsgButtons::YesNoCancel), MsgResult::Yes);
  EXPECT_EQ(ShowMessage(MsgType::Error, "Fehler!"), MsgResult::Ok);
  ASSERT_EQ(responder.Messages().size(), 3u);
  EXPECT_EQ(responder.Messages()[2].type, MsgType::Error);
  EXPECT_EQ(responder.Texts(), (std::vector<std::string>{"Frage 1?", "Frage 2?", "Fehler!"}));
  EXPECT_TRUE(responder.Saw("Fehler!"));
  EXPECT_FALSE(responder.Saw("Fehler"));
}
