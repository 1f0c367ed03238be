// The dimension style as the user reaches it from the main window: the menu
// command "Bemaßung..." in settings mode, and the measuring bar's profile
// box "Bemaßungsprofile", whose choice makes a profile the current style.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "annotation/dimstyledialog.h"
#include "kernel/dimensions_store.h"
#include "kernel/objectstore.h"
#include "kernel/selectionstate.h"
#include "mainwindow_fixture.h"
#include "state/drawing.h"
#include "settings/dialogkit.h"

namespace {

class DimensionStyleTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::SetDecimalSeparator(0);  // the system's, under either locale
    ResetDimensionState();
    gSelectionPresent = 0;
    Start();
  }
  void TearDown() override {
    ResetDimensionState();
    for (const char* name : {"Bau.krb", "Alt.krb", "Kurz.krb", "Wirr.krb", "Zahl.krb"})
      std::filesystem::remove(TestProgramFolder() + name);
    MainWindowTest::TearDown();
  }
  // Opens "Bemaßung..." from the menu and runs act on the dialog shown.
  bool OpenSettings(const std::function<void(TVermassung&)>& act) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      if (auto* d = dynamic_cast<TVermassung*>(QApplication::activeModalWidget())) {
        ran = true;
        act(*d);
      }
    });
    window->Action("Vermaung2")->trigger();
    return ran;
  }
  static QString Text(TVermassung& d, const char* name) { return d.Edit(name)->text(); }
  static QString Fixed(double v, int decimals) {
    return QString::fromStdString(platform::FloatToTextFixed(v, decimals));
  }
};

}  // namespace

// Settings mode shows no controls of one dimension (value, manual position,
// its colour) and the number boxes with their own decimals, not the digits
// single precision adds; a text height typed with three decimals is stored
// and shown again with two. The colour of edited values and the text style
// chosen there are what "&OK" keeps.
TEST_F(DimensionStyleTest, SettingsModeShowsTheBoxesAsTheUserSetThem) {
  CurrentDimensionSettings.TerminatorSize = 1.414f;
  CurrentDimensionSettings.DimLineOverhang = 1.5f;
  SetColourChooser([](int32_t& c) {
    c = 0x123456;
    return true;
  });
  ASSERT_TRUE(OpenSettings([&](TVermassung& d) {
    QTest::mouseClick(d.findChild<QWidget*>("Shape2"), Qt::LeftButton);
    d.Check("CheckBox21")->click();  // "Kursiv"
    EXPECT_EQ(d.windowTitle(), "Bemaßungseinstellungen");
    for (const char* name : {"Wertpanel", "Verschiebungpanel", "Eigenschaftengroupbox", "Shape1",
                             "Edit6", "HorVerschiebung_edit"})
      EXPECT_FALSE(d.findChild<QWidget*>(name)->isVisible()) << name;
    EXPECT_FALSE(d.findChild<QWidget*>("Kotengroupbox")->isHidden()) << "on its tab";
    EXPECT_EQ(Text(d, "edit4"), Fixed(1.414, 3));
    EXPECT_EQ(Text(d, "edit1"), Fixed(1.5, 1));
    EXPECT_EQ(Text(d, "mastexthoehe"), Fixed(3.5, 1));
    d.Edit("mastexthoehe")->setText(Fixed(3.456, 3));
    d.findChild<QPushButton*>("Button1")->click();
  }));
  EXPECT_FLOAT_EQ(CurrentDimensionSettings.TextHeight, 3.46f);
  EXPECT_EQ(gDimEditedColour, 0x123456);
  EXPECT_EQ(CurrentDimensionSettings.TextFlags, 2);
  SetColourChooser(nullptr);
  ASSERT_TRUE(OpenSettings([&](TVermassung& d) {
    EXPECT_EQ(d.Check("CheckBox21")->checkState(), Qt::Checked);
    d.findChild<QPushButton*>("Button4")->click();  // "&Hilfe"
    EXPECT_EQ(gLastHelpTopic, 534);
    EXPECT_EQ(Text(d, "mastexthoehe"), Fixed(3.46, 2));
    d.Combo("ComboBox2")->setEditText("Bau");  // "Speichern" enabled
    QTest::keyClick(d.Edit("mastexthoehe"), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible()) << "Enter confirms the dialog";
  }));
  EXPECT_FLOAT_EQ(CurrentDimensionSettings.TextHeight, 3.46f) << "opening and OK keep it";
  EXPECT_FALSE(std::filesystem::exists(TestProgramFolder() + "Bau.krb")) << "no profile saved";
}

// A profile saved in the dialog appears in the main window's box; choosing
// it there (keyboard on the box) makes its style the current one without a
// dialog; a profile whose file is gone changes nothing and says nothing.
TEST_F(DimensionStyleTest, ChoosingAProfileInTheMainWindowLoadsIt) {
  ASSERT_TRUE(OpenSettings([&](TVermassung& d) {
    d.Radio("RadioButton9")->click();  // no decimals
    d.Radio("RadioButton3")->click();  // "Kreis"
    d.Edit("mastexthoehe")->setText(Fixed(5, 1));
    d.Combo("ComboBox2")->setEditText("Bau");
    d.findChild<QPushButton*>("Speicherbutton")->click();
    d.findChild<QPushButton*>("Button2")->click();
  }));
  std::filesystem::copy_file(TestProgramFolder() + "Bau.krb", TestProgramFolder() + "Alt.krb");
  auto* box = qobject_cast<QComboBox*>(window->Control("ComboBox21"));
  ASSERT_NE(box, nullptr);
  box->clear();
  box->addItems({"Alt", "Bau"});
  box->setCurrentIndex(0);
  std::filesystem::remove(TestProgramFolder() + "Alt.krb");
  ResetDimensionState();
  const TDimensionStyle before = CurrentDimensionSettings;
  // A selected dimension keeps its style: the profile is the style of new ones.
  BeginUndoStep();
  ASSERT_TRUE(AddDimension(2, 0, 10, 10, 200, 10, 10, 10, 200, 10, 0, 0));
  StampNewObject(gObjectCount);
  SetSelected(gObjectCount, 1);
  gSelectionPresent = 1;
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);  // "Bau"
  EXPECT_EQ(box->currentText(), "Bau");
  EXPECT_EQ(CurrentDimensionSettings.Decimals, 0);
  EXPECT_EQ(CurrentDimensionSettings.Terminator, 2);
  EXPECT_FLOAT_EQ(CurrentDimensionSettings.TextHeight, 5.0f);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  double x[4], y[4];
  uint8_t kind = 0;
  GetDimensionData(gObjectCount, 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
  EXPECT_EQ(DimensionWorkingSet.Decimals, before.Decimals);
  TVermassOpt saved;
  ASSERT_TRUE(LoadDimensionOptions(saved));
  EXPECT_EQ(saved.ArchitectDisplay, 0) << "the profile is the user's default too";
  gSelectionPresent = 0;

  ResetDimensionState();
  QTest::keyClick(box, Qt::Key_Up);  // "Alt", deleted meanwhile
  EXPECT_EQ(box->currentText(), "Alt");
  EXPECT_EQ(CurrentDimensionSettings.Decimals, before.Decimals);
  EXPECT_EQ(CurrentDimensionSettings.Terminator, before.Terminator);
  EXPECT_TRUE(messages.Texts().empty());
}

// A profile whose file cannot be read (cut short, a number line spoilt, or
// no profile at all) is named in a message where the user chooses it, in the
// measuring bar's box and in the dialog's own box; the dimension settings,
// the user's saved defaults and the dialog's controls stay as they were.
TEST_F(DimensionStyleTest, ADamagedProfileIsNamedAndChangesNothing) {
  ASSERT_TRUE(OpenSettings([&](TVermassung& d) {
    d.Radio("RadioButton9")->click();  // no decimals
    d.Edit("mastexthoehe")->setText(Fixed(5, 1));
    d.Combo("ComboBox2")->setEditText("Bau");
    d.findChild<QPushButton*>("Speicherbutton")->click();
    d.findChild<QPushButton*>("Button2")->click();
  }));
  QFile good(QString::fromStdString(TestProgramFolder() + "Bau.krb"));
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = good.readAll().split('\n');
  ASSERT_GE(lines.size(), 56);
  QByteArray spoilt;
  for (int k = 0; k < 56; ++k) spoilt += (k == 29 ? QByteArray("zwei\r") : lines[k]) + '\n';
  const std::pair<const char*, QByteArray> damaged[] = {
      {"Kurz", lines.mid(0, 20).join('\n')},
      {"Wirr", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(300, '\xC3')},
      {"Zahl", spoilt}};
  for (const auto& [name, bytes] : damaged) {
    QFile f(QString::fromStdString(TestProgramFolder() + name + ".krb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  const auto named = [](const char* name) {
    return "Die Bemaßungseinstellungen \"" + TestProgramFolder() + name + ".krb\" konnten nicht gelesen werden.";
  };

  ResetDimensionState();
  const TDimensionStyle before = CurrentDimensionSettings;
  TVermassOpt savedBefore;
  const bool hadSaved = LoadDimensionOptions(savedBefore);
  auto* box = qobject_cast<QComboBox*>(window->Control("ComboBox21"));
  ASSERT_NE(box, nullptr);
  box->clear();
  box->addItems({"Bau", "Kurz", "Wirr", "Zahl"});
  box->setCurrentIndex(0);
  box->setFocus();
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    messages.Clear();
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText().toStdString(), name);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{named(name)});
    EXPECT_EQ(CurrentDimensionSettings.Decimals, before.Decimals);
    EXPECT_FLOAT_EQ(CurrentDimensionSettings.TextHeight, before.TextHeight);
    TVermassOpt saved;
    EXPECT_EQ(LoadDimensionOptions(saved), hadSaved);
    EXPECT_EQ(saved.ArchitectDisplay, savedBefore.ArchitectDisplay);
  }

  // The dialog's box: after "Bau", a damaged profile leaves the controls alone.
  messages.Clear();
  ASSERT_TRUE(OpenSettings([&](TVermassung& d) {
    QComboBox* profiles = d.Combo("ComboBox2");
    // Each profile is reached by the arrow key from the entry above it.
    const auto choose = [profiles](const char* name) {
      profiles->setCurrentIndex(profiles->findText(name) - 1);
      profiles->setFocus();
      QTest::keyClick(profiles, Qt::Key_Down);
    };
    choose("Bau");
    ASSERT_EQ(profiles->currentText(), "Bau");
    d.Edit("Edit7")->setText("+0,1");
    const QString height = Text(d, "mastexthoehe");
    for (const auto& [name, bytes] : damaged) {
      SCOPED_TRACE(name);
      messages.Clear();
      choose(name);
      ASSERT_EQ(profiles->currentText().toStdString(), name);
      EXPECT_EQ(messages.Texts(), std::vector<std::string>{named(name)});
      EXPECT_EQ(Text(d, "Edit7"), "+0,1");
      EXPECT_EQ(Text(d, "mastexthoehe"), height);
    }
    d.findChild<QPushButton*>("Button2")->click();
  }));
}
