// The settings dialogs as the main window offers them: their items in the
// menu "&Optionen" and the file menu, the context help in place of a dialog,
// and the rescaling of the layers after the drawing scale has changed.
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include "kernel/geometry.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "mainwindow/settingsdialogs.h"
#include "mainwindow_fixture.h"
#include "state/attributes.h"
#include "tools/constructiontool.h"

namespace {

class SettingsDialogCommands : public MainWindowTest {};

TEST_F(SettingsDialogCommands, OptionsMenuHoldsTheDialogs) {
  TFenster& w = Start();
  QMenu* options = w.CheckedAction("Optionen1").menu();
  ASSERT_NE(options, nullptr);
  std::vector<std::pair<std::string, std::string>> items;
  for (QAction* a : options->actions())
    if (!a->isSeparator()) items.push_back({a->objectName().toStdString(), a->text().toStdString()});
  const std::vector<std::pair<std::string, std::string>> ours = {
      {"Schraffur1", "Sch&raffuren..."},
      {"Fangen2", "&Fangen..."},
      {"Raster2", "&Raster..."},
      {"Darstellung1", "B&ildschirmdarstellung..."},
      {"Texturen1", "Te&xturen..."},
      {"Auswahl2", "Aus&wahl..."},
      {"EigeneLinienstile1", "&Eigene Linienstile..."},
      {"Mehrfachlinien1", "&Mehrfachlinien..."},
      {"Zwischenablage1", "Zwischen&ablage..."},
  };
  // Other commands may stand between them; ours keep their order.
  size_t at = 0;
  for (const auto& item : items)
    if (at < ours.size() && item == ours[at]) ++at;
  EXPECT_EQ(at, ours.size());
  EXPECT_EQ(w.CheckedAction("Projektoptionen1").text(), "&Zeichnungsoptionen...");
}

TEST_F(SettingsDialogCommands, ContextHelpShowsTheTopicInstead) {
  TFenster& w = Start();
  const std::pair<const char*, int> items[] = {
      {"Schraffur1", 528}, {"Fangen2", 507}, {"Raster2", 527},           {"Darstellung1", 505},
      {"Auswahl2", 539},   {"Mehrfachlinien1", 542}, {"Zwischenablage1", 536}, {"Projektoptionen1", 526},
  };
  for (auto [name, topic] : items) {
    w.Button("ToolButton50")->click();
    ASSERT_TRUE(IsContextHelpMode());
    w.CheckedAction(name).trigger();
    EXPECT_EQ(gLastHelpTopic, topic) << name;
    EXPECT_FALSE(IsContextHelpMode()) << name;
  }
}

TEST_F(SettingsDialogCommands, ScaleChangeKeepsRealSizesAboutTheUserOrigin) {
  Start();
  ClearDrawing();
  gZoom = 1;
  gViewOriginX = gViewOriginY = 0;
  gCurrentLayer = 1;
  for (double& s : gLayerScale) s = 0;
  gLayerScale[2] = 50;
  gUserOriginX = 10;
  gUserOriginY = 20;
  gFilletRadius = 5;
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, 20, 30, 40, 60));
  StampNewObject(gObjectCount);
  ASSERT_TRUE(AddLine(0, 20, 30, 40, 60));
  StampNewObject(gObjectCount);
  SetLayer(2, 2);
  RescaleLayersForScaleChange(100, 50);
  double x1, y1, x2, y2;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 30);  // 10 + (20 - 10) * 2
  EXPECT_DOUBLE_EQ(y1, 40);
  EXPECT_DOUBLE_EQ(x2, 70);
  EXPECT_DOUBLE_EQ(y2, 100);
  GetLinePoints(2, x1, y1, x2, y2);  // its layer has a scale of its own
  EXPECT_DOUBLE_EQ(x1, 20);
  EXPECT_DOUBLE_EQ(x2, 40);
  EXPECT_DOUBLE_EQ(gFilletRadius, 10);
  EXPECT_EQ(gSelectionPresent, 0);
  gLayerScale[2] = 0;
  gUserOriginX = gUserOriginY = 0;
  ClearDrawing();
}

}  // namespace

// The right button on the tool buttons "Neue Zeichnung" and "Speichern"
// opens the drawing options and the save options; the left button keeps its
// own command.
TEST_F(SettingsDialogCommands, RightButtonOnNewAndSaveOpensTheirOptions) {
  TFenster& w = Start();
  for (auto [button, title] : {std::pair{"ToolButton1", "Zeichnungsoptionen"}, std::pair{"toolbutton3", "Speichern"}}) {
    std::string seen;
    QTimer::singleShot(0, [&seen] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      seen = dialog->windowTitle().toStdString();
      dialog->close();
    });
    TToolButton& b = w.CheckedButton(button);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&b, &right);
    EXPECT_EQ(seen, title) << button;
  }
}
