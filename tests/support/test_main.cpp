// Test entry point: one Qt application for the whole test program (offscreen
// platform), the program texts loaded, pictures read up to the program's
// limit, the preview's trial clock stopped (test_clock.h), no default
// printer whatever the machine has (the drawing writer stores its name),
// then GoogleTest.
#include <QApplication>
#include <gtest/gtest.h>

#include "kernel/queries.h"
#include "kernel/texts.h"
#include "platform/imagefiles.h"
#include "platform/printer.h"
#include "support/test_clock.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  LoadSystemTexts();
  platform::AllowLargePictures();
  SetPreviewTrialClock(TestPreviewTicks);
  platform::SetDefaultPrinterNameQuery([] { return std::string(); });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
