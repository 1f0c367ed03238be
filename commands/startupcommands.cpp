// Start-up services of the commands subsystem. Those of catalogues and menus
// that are not built yet stay empty.
#include "commands/startupcommands.h"

#include <QAction>
#include <QString>
#include <algorithm>

#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/settingspass.h"
#include "render/hatchpattern.h"

// The hatch dialog's pattern list is not part of the program yet: only the
// pattern files are prepared.
void schraffuren_init() { InitHatchPatternFiles(); }
void Menstrukturladen1Click() {}
void menustrukturergaenzen() {}
void refreshtexturen() {}
void refreshpalette() {}

namespace {

// File names that differ only in the case of A to Z name the same file.
bool SameFileName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

void ringspeicher(const std::string& fileName) {
  // A template opened under another name stays out of the list.
  if (Fenster && Fenster->gNamingTarget == 1) return;
  gRecentFiles.resize(kRecentFileCount);
  auto found = std::find_if(gRecentFiles.begin(), gRecentFiles.end(),
                            [&](const std::string& entry) { return SameFileName(entry, fileName); });
  // Already first: the list stays as it is, spelling included. Otherwise the
  // entries before the name (or all but the last) move down one place.
  if (found != gRecentFiles.begin()) {
    if (found == gRecentFiles.end()) found = gRecentFiles.end() - 1;
    std::rotate(gRecentFiles.begin(), found, found + 1);
    gRecentFiles.front() = fileName;
  }
  if (!Fenster) return;
  for (size_t k = 0; k < gRecentFiles.size(); ++k)
    if (QAction* item = Fenster->Action("Datei" + std::to_string(k + 1)); item && !gRecentFiles[k].empty()) {
      item->setText(QString::fromStdString(gRecentFiles[k]));
      item->setVisible(true);
    }
}
