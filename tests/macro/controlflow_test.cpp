// Control flow where a program is not well formed, and included macros
// named by a full path.
#include "macro_fixture.h"

namespace {

using MacroFlowTest = MacroTest;

TEST_F(MacroFlowTest, FalseIfWithoutEndifRunsNoneOfItsBlock) {
  const std::pair<const char*, Stack> cases[] = {
      {"A 0 IF B C", {"A"}},
      {"A 1 IF B C", {"A", "B", "C"}},
      // Inside a subroutine the block ends where the subroutine does.
      {"s CALL D\n#\ns#\nA 0 IF B RETURN\nt#\nT", {"A"}},
      {"A 0 IF B 1 IF C ENDIF D", {"A"}},
  };
  for (const auto& [source, stack] : cases) {
    messages_.Clear();
    EXPECT_EQ(Run(source), stack) << source;
    EXPECT_TRUE(messages_.Texts().empty()) << source;
  }
}

TEST_F(MacroFlowTest, IncludeOfAFullPathUsesThatPath) {
  QTemporaryDir other;
  const std::string path = other.path().toStdString() + "/teil.MAK";
  std::ofstream(path, std::ios::binary) << "teil#\r\nT\r\nRETURN\r\n#\r\n#\r\n";
  EXPECT_EQ(Run(path + " INCLUDE teil CALL"), Stack{"T"});
  EXPECT_TRUE(messages_.Texts().empty());
  // A name without a folder lies in the macro's folder.
  messages_.Clear();
  Run("teil.MAK INCLUDE");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Das eingebundene Makro " + folder_ +
                                                        "teil.MAK konnte nicht gefunden werden."});
}

}  // namespace
