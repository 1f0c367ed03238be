// The two small dialogs of the drawing readers: "Zeichnung öffnen
// abbrechen?", shown while Escape is held during a load, and "Fehlende
// Schraffuren", which lists the hatch patterns a drawing uses that are not
// installed here.
#pragma once
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// "Zeichnung öffnen abbrechen?". Its answer: 0 "Weiterladen", 1 "Alles
// Folgende verwerfen" (gLoadStopRest), 2 "Alles verwerfen" (gLoadDiscardAll).
class TLadenabbruch : public QDialog {
 public:
  explicit TLadenabbruch(QWidget* parent = nullptr);
  int Choice = 0;
  QPushButton* Weiterladen;
  QPushButton* FolgendeVerwerfen;
  QPushButton* AllesVerwerfen;
  QPushButton* Hilfe;
  // "&Hilfe": the help topic (25600).
  std::function<void(int)> OnHelp;
};

// Runs the load interruption dialog modally, sets the flag of the answer
// and returns it (0, 1 or 2).
int RunLoadInterruptionDialog(QWidget* parent, std::function<void(int)> onHelp = {});

// The fixed lines of "Fehlende Schraffuren" below the count.
const std::vector<std::string>& MissingHatchesHelpLines();
// The first line: "Zur fehlerfreien Darstellung dieser Zeichnung fehlen " n " Schraffurdefinitionen:".
std::string MissingHatchesHeadline(size_t count);

class Tschraffurfehler : public QDialog {
 public:
  explicit Tschraffurfehler(QWidget* parent = nullptr);
  // Sets the first line and the list.
  void Fill(const std::string& headline, const std::vector<std::string>& names);
  QLabel* Label1;
  QListWidget* ListBox1;
  QPushButton* OkButton;
};

// Shows "Fehlende Schraffuren" modally with the headline and names, when
// there is at least one name.
void ShowMissingHatchesDialog(QWidget* parent, const std::string& headline, const std::vector<std::string>& names);
