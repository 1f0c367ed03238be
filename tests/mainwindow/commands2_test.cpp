// The second group of commands in the main window: the items of the
// clipboard, multiple copies, import and export, symbols and layer
// maintenance, the layer buttons' question, the layer dialogs opened from
// their items and the symbol catalogue panel.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "commands/catalogues.h"
#include "commands/layercommands.h"
#include "mainwindow_fixture.h"
#include "kernel/geometry.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "state/layers.h"

namespace {

using CommandsIITest = MainWindowTest;

TEST_F(CommandsIITest, ItemsCarryTheirCaptionsAndKeys) {
  TFenster& w = Start();
  struct Row {
    const char* name;
    const char* caption;
    const char* key;
  };
  const Row rows[] = {
      {"Ausschneiden1", "&Ausschneiden", "Ctrl+X"},
      {"Kopieren1", "&Kopieren", "Ctrl+C"},
      {"Einfgen1", "&Einfügen", "Ctrl+V"},
      {"Aufreihen1", "&Mehrfachkopie", ""},
      {"Linear1", "&Linear...", ""},
      {"Matrix1", "&Matrix...", ""},
      {"Radial1", "&Radial...", ""},
      {"Rotieren2", "R&otation...", ""},
      {"Importieren1", "&Importieren", ""},
      {"DXFDateien1", "&Grafiken...", ""},
      {"DXF3", "&DXF...", ""},
      {"Exportieren1", "E&xportieren als", ""},
      {"DXF2", "&DXF...", ""},
      {"Symbolmanager1", "&Katalog...", "F12"},
      {"Laden1", "&Laden...", ""},
      {"Definieren1", "&Speichern...", ""},
      {"Bitmap2", "&Importieren...", ""},
      {"NeuerPlanteil1", "&Neue Ebene...", ""},
      {"SichtbarePlanteile1", "&Sichtbare Ebenen...", "Ctrl+B"},
      {"AktuellenPlanteilbearbeiten1", "Aktuelle Ebene &bearbeiten...", ""},
      {"AktuellenPlanteillschen1", "Aktuelle Ebene &löschen", ""},
      {"AktuellenPlanteilverschieben1", "Aktuelle Ebene &verschieben", "Ctrl+T"},
      {"AktuellenPlanteilspeichern1", "Aktuelle Ebene e&xportieren...", ""},
      {"NeueFolie1", "&Neue Unterebene...", ""},
      {"SichtbareFolien1", "&Sichtbare Unterebenen...", "Ctrl+F"},
      {"AktuelleFoliebearbeiten1", "Aktuelle Unterebene &bearbeiten...", ""},
      {"AktuelleFolielschen1", "Aktuelle Unterebene &löschen", ""},
      {"N52", "Aktuelle Unterebene &verschieben", "Ctrl+K"},
      {"AktuelleFoliespeichern1", "Aktuelle Unterebene exportieren...", ""},
  };
  for (const Row& r : rows) {
    QAction* a = w.Action(r.name);
    ASSERT_NE(a, nullptr) << r.name;
    EXPECT_EQ(a->text().toStdString(), r.caption) << r.name;
    EXPECT_EQ(a->shortcut().toString().toStdString(), r.key) << r.name;
  }
  for (const char* name : {"ToolButton138", "ToolButton139", "ToolButton140", "SpeedButton47", "SpeedButton48",
                           "SpeedButton50", "SpeedButton51", "SpeedButton1", "SpeedButton2", "SpeedButton3"})
    EXPECT_NE(w.Button(name), nullptr) << name;
}

TEST_F(CommandsIITest, TheDeleteButtonAsksBeforeTheLayerGoes) {
  TFenster& w = Start();
  gLayerNames[2] = "Zweite";
  gSubLayerNames[2][1] = "Unterebene 1";
  RefreshLayerMenuItems();
  w.Action("AktuellenPlanteillschen1")->setEnabled(true);
  w.Button("SpeedButton48")->setEnabled(true);
  messages.Answer(platform::MsgResult::No);
  w.Button("SpeedButton48")->click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "Wollen Sie die aktuelle Ebene wirklich löschen?");
  EXPECT_EQ(gLayerNames[2], "Zweite");
  messages.Answer(platform::MsgResult::Yes);
  w.Button("SpeedButton48")->click();
  EXPECT_EQ(gLayerNames[1], "Zweite");
  EXPECT_TRUE(gLayerNames[2].empty());
}

TEST_F(CommandsIITest, TheNewLayerDialogNamesAnEmptyNameAfterItsNumber) {
  TFenster& w = Start();
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Neue Ebene erstellen");
    auto* name = dialog->findChild<QLineEdit*>("Edit1");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "Ebene 2");
    name->clear();
    dialog->findChild<QPushButton*>("Button1")->click();
  });
  w.Action("NeuerPlanteil1")->trigger();
  EXPECT_EQ(gLayerNames[2], "Ebene 2");
  EXPECT_EQ(gSubLayerNames[2][1], "Unterebene 1");
  EXPECT_EQ(gLayerScale[2], 0.0);
  EXPECT_EQ(gCurrentLayer, 2);
}

TEST_F(CommandsIITest, F12ShowsTheCatalogueFilledFromItsFolder) {
  TFenster& w = Start();
  gSymbolCatalogueFolder = TestProgramFolder() + "Symbole/";
  QDir().mkpath(QString::fromStdString(gSymbolCatalogueFolder));
  QFile f(QString::fromStdString(gSymbolCatalogueFolder + "Waschbeckenunterschrank.KRS"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray("\x0dKelvora650Sym\x00\x00\x00\x00", 18));
  f.close();
  ASSERT_TRUE(w.Control("Detailpanel")->isHidden());
  w.Action("Symbolmanager1")->trigger();
  EXPECT_FALSE(w.Control("Detailpanel")->isHidden());
  auto* list = qobject_cast<QListWidget*>(w.Control("Symbollistbox"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), "Waschbeckenunterschrank");
  w.Action("Symbolmanager1")->trigger();
  EXPECT_TRUE(w.Control("Detailpanel")->isHidden());
}

}  // namespace
