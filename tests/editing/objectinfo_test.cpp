// The object information protocol and the line information dialog.
#include "objectinfo_fixture.h"

#include "editing/lineinfo.h"
#include "kernel/texts_store.h"
#include "resources/stringtable.h"

using Line = TLinieninformation;

TEST(ObjectInfoNumbering, StyleListItemsBothWays) {
  // The samples sit at the jumps of the mapping: 1 and 31 lie one above their item, 71 and 119
  // forty above, 120 and 124 thirty-eight above, while 41 and 42 lie 39 below theirs and fill
  // items 80 and 81.
  struct Case {
    int style, item;
  } cases[] = {{1, 0}, {31, 30}, {41, 80}, {42, 81}, {71, 31}, {119, 79}, {120, 82}, {124, 86}};
  for (const Case& c : cases) {
    EXPECT_EQ(StyleToListItem(c.style), c.item) << c.style;
    // A negated style shares the item of its positive twin, and the way back yields the positive
    // one. The sign is lost in the list, so whoever needs it must keep it separately.
    EXPECT_EQ(StyleToListItem(-c.style), c.item) << "filled " << c.style;
    EXPECT_EQ(ListItemToStyle(c.item), c.style) << c.item;
  }
  // The last digit less one is the item, and the tens digit picks finite or infinite: 51 and 61
  // both give item 0. The way back therefore needs the flag as well as the item.
  for (int s : {51, 55, 61, 65}) {
    bool infinite = false;
    const int item = GuideStyleToListItem(s, infinite);
    EXPECT_EQ(item, s % 10 - 1);
    EXPECT_EQ(infinite, s > 60);
    EXPECT_EQ(GuideListItemToStyle(item, infinite), s);
  }
}

TEST(ObjectInfoNumbering, TransparencyPercentAndLineEndCodes) {
  struct Case {
    // Beyond 0 percent the stored value falls as the percentage rises: 20 percent gives 256 * 0.8
    // = 204.8, rounded to 205. Since 0 already means no transparency, 100 percent ends at 1.
    int percent, alpha;
  } cases[] = {{0, 0}, {50, 128}, {100, 1}, {20, 205}};
  for (const Case& c : cases) {
    EXPECT_EQ(PercentToTransparency(c.percent), c.alpha) << c.percent;
    EXPECT_EQ(TransparencyToPercent(static_cast<uint8_t>(c.alpha)), c.percent) << c.alpha;
  }
  const int positions[] = {-2, -1, 0, 1, 2};
  // The size codes are multiples of 32 but do not rise with the slider: the middle position has
  // code 0, and the two below it take 32 and 64.
  const int codes[] = {32, 64, 0, 96, 128};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(LineEndSizeCode(positions[k]), codes[k]);
    // The added 3 stands in the low bits beside the size code, and reading the position must
    // ignore it: 96 + 3 = 99 still gives position 1.
    EXPECT_EQ(LineEndSizePosition(static_cast<uint8_t>(codes[k] + 3)), positions[k]);
  }
}

TEST(ObjectInfoNumbering, DimensionCaptionsBySubKind) {
  const std::pair<int, const char*> cases[] = {
      {1, "Streckenbemaßung"},     {2, "Streckenbemaßung"},          {3, "Horizontale Abstandsbemaßung"},
      {4, "Vertikale Abstandsbemaßung"}, {5, "Durchmesserbemaßung"},  {6, "Radienbemaßung"},
      {7, "Maßpfeil für Strecken"}, {8, "Maßpfeil für Radien"},       {9, "Maßpfeil für Durchmesser"},
      {10, "Winkelbemaßung"},      {11, "Bogenlängenbemaßung"},      {12, "Kotenbemaßung"},
      {13, "Kotenbemaßung"},       {14, "Winkelbemaßung"}};
  // Kinds 1 and 2, 10 and 14, and 12 and 13 share a caption, so a caption cannot be turned back
  // into its kind.
  for (const auto& [kind, caption] : cases) EXPECT_EQ(DimensionInformationCaption(kind), caption) << kind;
  EXPECT_EQ(LoadStringById(60034), "Grad");
}

// A world line from (150, 100) to (250, 100): pixels (100, 100) to (300, 100).
TEST_F(ObjectInfoTest, DoubleClickShowsTheLineAndOkUnchangedIsOneUndoStep) {
  const int32_t line = WorldLine(150, 100, 250, 100, 71);
  // Taken after the line exists, so that the later comparison counts the dialog's step alone.
  const int8_t step = gCurrentUndoStep;
  QString title, x1, y1, x2, y2, length, angle;
  int styleItem = -1;
  bool transient = false;
  // The handler is registered before the double click and runs while the dialog is up. It copies
  // the fields into locals because d is valid only in here; the check of *ran below keeps the
  // untouched defaults from being compared.
  auto ran = WhenShown<Line>([&](Line& d) {
    transient = window->TransientDialog.data() == &d;
    title = d.windowTitle();
    x1 = Text(d, "x1");
    y1 = Text(d, "y1");
    x2 = Text(d, "x2");
    y2 = Text(d, "y2");
    length = Text(d, "laenge");
    angle = Text(d, "winkel");
    styleItem = Find<QComboBox>(d, "LinienStilBox")->currentIndex();
    EXPECT_TRUE(Find(d, "z1")->isHidden());
    EXPECT_EQ(Find<QLabel>(d, "Label7")->text(), "m");
    EXPECT_EQ(Find<QLabel>(d, "Label12")->text(), "Grad");
    Ok(d);
  });
  DoubleClick(200, 100);
  ASSERT_TRUE(*ran);
  EXPECT_TRUE(transient);
  EXPECT_EQ(title, "Linieninformation");
  EXPECT_EQ(x1, "150");
  // The dialog counts y upwards while the world counts it downwards, so world 100 appears as -100.
  EXPECT_EQ(y1, "-100");
  EXPECT_EQ(x2, "250");
  EXPECT_EQ(y2, "-100");
  EXPECT_EQ(length, "100");
  EXPECT_EQ(angle, "0");
  EXPECT_EQ(styleItem, 31);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  double ax, ay, bx, by;
  GetLinePoints(line, ax, ay, bx, by);
  EXPECT_DOUBLE_EQ(ax, 150);
  EXPECT_DOUBLE_EQ(bx, 250);
  EXPECT_DOUBLE_EQ(ay, 100);
  EXPECT_EQ(GetLineStyle(line), 71);
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_EQ(gSelectionPresent, 0);
  EXPECT_EQ(gUndoCopyMade, 0);
  EXPECT_EQ(gDrawingMode, kModeSelect);
}

// The release of the double click that opens a dialog goes to the dialog;
// the next double click on the drawing opens it again all the same.
TEST_F(ObjectInfoTest, ADoubleClickAfterADialogOpensItAgain) {
  WorldLine(150, 100, 250, 100);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto ran = WhenShown<Line>([](Line& d) { Cancel(d); });
    Move(200, 100);
    // Press, release, press, and no second release: round two starts from the state the first
    // dialog left behind, without a release that would tidy it up.
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 200, 100);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, 200, 100);
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 200, 100);
    ASSERT_TRUE(*ran);
  }
}

TEST_F(ObjectInfoTest, LengthAndAngleGiveTheSecondPointAndOkMovesItAsOneStep) {
  const int32_t line = WorldLine(150, 100, 250, 100);
  const int8_t step = gCurrentUndoStep;
  QString x2, y2;
  auto ran = WhenShown<Line>([&](Line& d) {
    // The start stays at user (150, -100). At 90 degrees and length 10 the second point becomes
    // (150, -100 + 10), which is world y 90.
    Type(d, "winkel", "90");
    Type(d, "laenge", "10");
    x2 = Text(d, "x2");
    y2 = Text(d, "y2");
    Find<QComboBox>(d, "StiftBox")->setCurrentIndex(7);
    Ok(d);
  });
  Information(line);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(x2, "150.000");
  EXPECT_EQ(y2, "-90.000");
  double ax, ay, bx, by;
  GetLinePoints(line, ax, ay, bx, by);
  EXPECT_NEAR(bx, 150, 1e-9);
  EXPECT_NEAR(by, 90, 1e-9);
  EXPECT_EQ(GetPen(line), 7);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_EQ(gCurrentPen, 3);  // the current pen is the user's again
  UndoStep();
  ASSERT_EQ(Existing().size(), 1u);
  // The restored line is looked up through Existing(), because its number after the undo need not
  // be the one the edited line had.
  GetLinePoints(Existing()[0], ax, ay, bx, by);
  EXPECT_DOUBLE_EQ(bx, 250);
  EXPECT_DOUBLE_EQ(by, 100);
}

// The angle field shows whole degrees; a new length alone keeps the line's
// exact direction behind them, also for a direction just below a full turn.
TEST_F(ObjectInfoTest, NewLengthAloneKeepsTheExactDirection) {
  struct Case {
    double dx, dy;  // world, y downwards
    const char* shown;
  } cases[] = {{30, -17.3, "30"}, {30, 0.15, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ClearDrawing();
    const int32_t line = WorldLine(0, 0, c.dx, c.dy);
    QString angle;
    auto ran = WhenShown<Line>([&](Line& d) {
      angle = Text(d, "winkel");
      Type(d, "laenge", "50");
      Ok(d);
    });
    Information(line);
    ASSERT_TRUE(*ran);
    EXPECT_EQ(angle, c.shown);
    double ax, ay, bx, by;
    GetLinePoints(line, ax, ay, bx, by);
    EXPECT_NEAR(std::hypot(bx - ax, by - ay), 50, 1e-3);
    // The tolerance is tight enough to notice a direction rebuilt from the shown whole degrees: 30
    // instead of 29.97 is already off by about 5e-4 radians.
    EXPECT_NEAR(std::atan2(by - ay, bx - ax), std::atan2(c.dy, c.dx), 1e-5);
  }
}

TEST_F(ObjectInfoTest, TypingTheEndPointUpdatesLengthAndAngle) {
  const int32_t line = WorldLine(0, 0, 10, 0);
  QString length, angle;
  auto ran = WhenShown<Line>([&](Line& d) {
    // After this entry both ends lie at (0, 0), so the dialog passes through a line of length zero
    // before y2 makes it 10 long, pointing down at 270 degrees.
    Type(d, "x2", "0");
    Type(d, "y2", "-10");
    length = Text(d, "laenge");
    angle = Text(d, "winkel");
    Cancel(d);
  });
  Information(line);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(length, "10.000");
  EXPECT_EQ(angle, "270");
}

TEST_F(ObjectInfoTest, LineEndBytesShowAsSliderAndItemsAndGoBack) {
  const int32_t line = WorldLine(150, 100, 250, 100);
  SetLineEnds(line, 97, 98);
  struct Case {
    int position;
    uint8_t start, end;
  } cases[] = {{1, 97, 98}, {-2, 33, 34}, {2, 129, 130}};
  for (const Case& c : cases) {
    int shownPosition = 99, startItem = -1, endItem = -1;
    auto ran = WhenShown<Line>([&](Line& d) {
      shownPosition = Find<QSlider>(d, "TrackBar1")->value();
      startItem = Find<QComboBox>(d, "ComboBox1")->currentIndex();
      endItem = Find<QComboBox>(d, "ComboBox2")->currentIndex();
      Find<QSlider>(d, "TrackBar1")->setValue(c.position);
      Ok(d);
    });
    Information(line);
    ASSERT_TRUE(*ran);
    EXPECT_EQ(startItem, 1);
    EXPECT_EQ(endItem, 2);
    if (c.position == 1) {
      EXPECT_EQ(shownPosition, 1);
    }
    double ax, ay, bx, by;
    // Called for its side effect: it leaves the line's end bytes in gObjLineStart and gObjLineEnd,
    // which are read next. The coordinates are not used.
    GetLinePoints(line, ax, ay, bx, by);
    EXPECT_EQ(gObjLineStart, c.start) << c.position;
    EXPECT_EQ(gObjLineEnd, c.end) << c.position;
    // Puts the bytes back, so that the next case again opens with items 1 and 2.
    SetLineEnds(line, 97, 98);
  }
}

TEST_F(ObjectInfoTest, CancelChangesNothingAndLeavesNoSelection) {
  const int32_t line = WorldLine(150, 100, 250, 100);
  const int8_t step = gCurrentUndoStep;
  auto ran = WhenShown<Line>([&](Line& d) {
    Type(d, "x1", "0");
    Find<QComboBox>(d, "StiftBox")->setCurrentIndex(9);
    Cancel(d);
  });
  DoubleClick(200, 100);
  ASSERT_TRUE(*ran);
  double ax, ay, bx, by;
  GetLinePoints(line, ax, ay, bx, by);
  EXPECT_DOUBLE_EQ(ax, 150);
  EXPECT_EQ(GetPen(line), 3);
  EXPECT_EQ(gCurrentUndoStep, step);
  // The double click lands on the line itself, so a selection left over from its presses would
  // show here.
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_EQ(gSelectionPresent, 0);
}

TEST_F(ObjectInfoTest, ConstructionLineOpensItsVariantAndOkWritesTheChosenStyle) {
  // Opened by the double click and by "Information...", OK writes the style.
  for (bool doubleClick : {true, false}) {
    const int32_t line = WorldLine(150, 100, 250, 100, 63);
    QString title;
    bool infiniteChecked = false, penHidden = false, endsHidden = false;
    int item = -1;
    auto ran = WhenShown<Line>([&](Line& d) {
      title = d.windowTitle();
      infiniteChecked = Find<QRadioButton>(d, "RadioButton2")->isChecked();
      item = Find<QComboBox>(d, "LinienStilBox")->currentIndex();
      penHidden = Find(d, "StiftBox")->isHidden();
      endsHidden = Find(d, "TrackBar1")->isHidden() && Find(d, "ComboBox1")->isHidden();
      // Style 63 opens as item 2, infinite. Switching to the finite button alone keeps the item,
      // so OK must write 53.
      Find<QRadioButton>(d, "RadioButton1")->setChecked(true);
      Ok(d);
    });
    if (doubleClick)
      DoubleClick(200, 100);
    else
      Information(line);
    ASSERT_TRUE(*ran);
    EXPECT_EQ(title, "Hilfslinieninformation");
    EXPECT_TRUE(infiniteChecked);
    EXPECT_EQ(item, 2);
    EXPECT_TRUE(penHidden);
    EXPECT_TRUE(endsHidden);
    EXPECT_EQ(GetLineStyle(line), 53) << doubleClick;
    EXPECT_EQ(gDrawingMode, kModeSelect);
    // Removes the converted line, so that the second round does not pick among two lines in the
    // same place.
    ClearDrawing();
  }
}

TEST_F(ObjectInfoTest, TextThatIsNoNumberWarnsOnlyAtOkAndKeepsTheDialogOpen) {
  const int32_t line = WorldLine(150, 100, 250, 100);
  const int8_t step = gCurrentUndoStep;
  platform::ScriptedResponder responder;
  size_t whileTyping = 99, afterOk = 0;
  bool stillOpen = false;
  QString kept;
  auto ran = WhenShown<Line>([&](Line& d) {
    Find<QLineEdit>(d, "x1")->setText("1");
    Find<QLineEdit>(d, "x1")->setText("1x");
    Find<QLineEdit>(d, "laenge")->setText("abc");
    Type(d, "y1", "-");
    whileTyping = responder.Messages().size();
    // x1, laenge and y1 have all been given text that is no number, yet OK raises a single
    // message, naming x1, and takes no undo step.
    Ok(d);
    afterOk = responder.Messages().size();
    stillOpen = d.isVisible();
    kept = Text(d, "x1");
    Cancel(d);
  });
  Information(line);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(whileTyping, 0u);
  EXPECT_EQ(afterOk, 1u);
  EXPECT_TRUE(responder.Saw("'1x' ist kein gültiger Gleitkommawert"));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(kept, "1x");
  EXPECT_EQ(gCurrentUndoStep, step);
}

TEST_F(ObjectInfoTest, InformationWithoutAnObjectOpensNothing) {
  // Matches a dialog of whatever class and rejects it, so that one opened by mistake is closed and
  // reported by the flag.
  auto ran = WhenShown<QDialog>([](QDialog& d) { d.reject(); });
  Information(0);
  // Gives a dialog whose showing is still queued the chance to appear before the flag is checked.
  QApplication::processEvents();
  EXPECT_FALSE(*ran);
}

// "Information..." on a flow text edits that text, whatever text the editor
// worked on before.
TEST_F(ObjectInfoTest, InformationOnAFlowTextEditsThatText) {
  gFlowTextLines[1] = "erster";
  // One style character per letter: six for "erster", seven for "zweiter" below. AddFlowText takes
  // text and styles from these globals, so they are filled before each call.
  gFlowTextStyles[1] = "000000";
  ASSERT_TRUE(AddFlowText("Arial", 1, 10, 10, 100, 12, 0, 0, 0, 0, 0, 0, 0, 0));
  gFlowTextLines[1] = "zweiter";
  gFlowTextStyles[1] = "0000000";
  ASSERT_TRUE(AddFlowText("Arial", 1, 10, 50, 100, 12, 0, 0, 0, 0, 0, 0, 0, 0));
  const int32_t second = gObjectCount;
  std::vector<int32_t> edited;
  // Stands in for the editor and notes which text is set at the moment of the call, so the number
  // must be in place before the hook runs.
  gEditFlowText = [&] { edited.push_back(gEditedFlowText); };
  gEditedFlowText = second - 1;  // left from an earlier edit
  Information(second);
  // The hook holds a reference to the local vector and must be gone before the test returns.
  gEditFlowText = nullptr;
  gEditedFlowText = 0;
  EXPECT_EQ(edited, std::vector<int32_t>{second});
}
