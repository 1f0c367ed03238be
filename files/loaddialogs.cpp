// The load interruption and missing hatches dialogs.
#include "files/loaddialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "state/files.h"

// Builds and runs the two modal windows that a drawing load can raise: a question with three
// answers after an interruption, and a notice that lists absent hatches. In the first, the clicked
// button stores its answer in Choice and closes the window; RunLoadInterruptionDialog then reads
// it and raises the matching global flag. In the second, the constructor lays out the fixed help
// text, Fill supplies the headline and names, and ShowMissingHatchesDialog runs it after that.
TLadenabbruch::TLadenabbruch(QWidget* parent) : QDialog(parent) {
  setObjectName("Ladenabbruch");
  setWindowTitle("Zeichnung öffnen abbrechen?");
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel("Das Laden wurde unterbrochen.", this));
  box->addWidget(new QLabel("Wie wollen Sie fortfahren?", this));
  auto* row = new QHBoxLayout;
  Weiterladen = new QPushButton("Weiterladen", this);
  FolgendeVerwerfen = new QPushButton("Alles Folgende verwerfen", this);
  AllesVerwerfen = new QPushButton("Alles verwerfen", this);
  Hilfe = new QPushButton("&Hilfe", this);
  for (QPushButton* b : {Weiterladen, FolgendeVerwerfen, AllesVerwerfen, Hilfe}) row->addWidget(b);
  box->addLayout(row);
  // Enter takes the answer that discards nothing, unless another button has the focus.
  Weiterladen->setDefault(true);
  // Choice is stored before accept(), because accept() ends exec() and RunLoadInterruptionDialog
  // reads the answer right after.
  connect(Weiterladen, &QPushButton::clicked, this, [this] {
    Choice = 0;
    accept();
  });
  connect(FolgendeVerwerfen, &QPushButton::clicked, this, [this] {
    Choice = 1;
    accept();
  });
  connect(AllesVerwerfen, &QPushButton::clicked, this, [this] {
    Choice = 2;
    accept();
  });
  // Help leaves the window open. OnHelp is looked up at the click, so it can be set after
  // construction; the test is needed because calling an empty std::function throws.
  connect(Hilfe, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp(25600);
  });
}

int RunLoadInterruptionDialog(QWidget* parent, std::function<void(int)> onHelp) {
  TLadenabbruch dialog(parent);
  dialog.OnHelp = std::move(onHelp);
  dialog.exec();
  // Closing the window counts as "Weiterladen".
  const int choice = dialog.result() == QDialog::Accepted ? dialog.Choice : 0;
  // The flags are only raised here: answer 0 leaves both as they were, and answer 2 does not touch
  // gLoadStopRest.
  if (choice == 1) gLoadStopRest = 1;
  if (choice == 2) gLoadDiscardAll = 1;
  return choice;
}

const std::vector<std::string>& MissingHatchesHelpLines() {
  // Built once on the first call, so the returned reference stays valid for later callers.
  static const std::vector<std::string> lines = {
      "Falls diese Zeichnung ursprünglich mit einer Programmversion vor 4.0",
      "erstellt wurde, kopieren Sie bitte die Datei schraffur.ini der alten Version",
      "in das Startverzeichnis dieses Programms und starten Sie dann das ",
      "Programm neu.",
      "Sollte dies nicht den gewünschten Erfolg bringen, legen Sie bitte ",
      "Schraffuren mit den entsprechenden Namen im Dialog \"Schraffuren.\"",
      "neu an.",
      "Sie können auch im Dialog \"Eigenschaften ersetzen\" die fehlenden",
      "Schraffuren durch vorhandene Schraffuren ersetzen.",
  };
  return lines;
}

std::string MissingHatchesHeadline(size_t count) {
  return "Zur fehlerfreien Darstellung dieser Zeichnung fehlen " + std::to_string(count) +
         " Schraffurdefinitionen:";
}

Tschraffurfehler::Tschraffurfehler(QWidget* parent) : QDialog(parent) {
  setObjectName("schraffurfehler");
  setWindowTitle("Fehlende Schraffuren");
  auto* box = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  box->addWidget(Label1);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  box->addWidget(ListBox1);
  for (const std::string& line : MissingHatchesHelpLines())
    box->addWidget(new QLabel(QString::fromStdString(line), this));
  OkButton = new QPushButton("&OK", this);
  OkButton->setDefault(true);
  box->addWidget(OkButton, 0, Qt::AlignHCenter);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

void Tschraffurfehler::Fill(const std::string& headline, const std::vector<std::string>& names) {
  Label1->setText(QString::fromStdString(headline));
  // Emptying the list first lets a second Fill replace the names instead of adding to them.
  ListBox1->clear();
  for (const std::string& name : names) ListBox1->addItem(QString::fromStdString(name));
}

void ShowMissingHatchesDialog(QWidget* parent, const std::string& headline,
                              const std::vector<std::string>& names) {
  if (names.empty()) return;
  Tschraffurfehler dialog(parent);
  dialog.Fill(headline, names);
  dialog.exec();
}
