// The message function: its boxes, and a scripted responder for tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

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

// A box shown while a window kept on top is open (the text editor) belongs to
// that window, so that the window manager puts it in front of it: an unowned
// box waited hidden behind it and the program seemed to hang.
TEST(Messages, ABoxBelongsToTheWindowTheUserWorksIn) {
  QDialog editor;
  editor.setWindowFlag(Qt::WindowStaysOnTopHint);
  editor.open();
  QApplication::setActiveWindow(&editor);
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    owner = box->parentWidget();
    box->accept();
  });
  ShowMessage(MsgType::Error, "Die Datei kann nicht gelesen werden.");
  EXPECT_EQ(owner, &editor);
  editor.close();
}
