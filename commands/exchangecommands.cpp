// The file and symbol menu commands of the exchange formats.
#include "commands/exchangecommands.h"

#include <QFileInfo>

#include "commands/commandwindow.h"
#include "commands/filecommands.h"
#include "exchange/hrx.h"
#include "exchange/plaexport.h"
#include "exchange/schriftfeld_io.h"
#include "exchange/symbolkonverter.h"
#include "kernel/host.h"
#include "platform/filedialog.h"
#include "state/files.h"
#include "state/tools.h"
#include "state/folders.h"
#include "state/view.h"
#include "state/window.h"

namespace {
// The file name the plan export dialog proposes next.
std::string gPlanFileName;

}  // namespace

void OrlekSchriftfeld1Click() {
  platform::FileDialogRequest req;
  req.folder = UserFilesFolder();
  req.filter = kTitleBlockFilter;
  std::string file;
  if (!platform::AskFileName(req, file)) return;
  if (ImportOrlekTitleBlock(file)) {
    FullRedraw();
    CommandWindow().Vollbild();
  }
}

void Pla1Click() {
  platform::FileDialogRequest req;
  req.save = true;
  req.title = "Als Plan exportieren";
  // Beside the drawing, until a plan was exported in this run.
  if (gPlanFileName.empty()) req.folder = UserFilesFolder();
  req.filter = std::string("Varnex Plan (*.PLA)|*.pla|") + kHrxFilter + "|*.hrx";
  req.fileName = gPlanFileName.size() > 4 ? gPlanFileName.substr(0, gPlanFileName.size() - 4) : gPlanFileName;
  gBusy = 1;
  std::string file;
  int filter = 1;
  req.chosenFilter = &filter;
  // The name is completed below: the question comes then, for the file written.
  req.askOverwrite = false;
  if (!platform::AskFileName(req, file)) {
    gBusy = 0;
    return;
  }
  // A name with neither extension loses its own and gets the one of the
  // filter confirmed with.
  const QString suffix = QFileInfo(QString::fromStdString(file)).suffix();
  if (suffix.toUpper() != "PLA" && suffix.toUpper() != "HRX") {
    if (!suffix.isEmpty()) file.resize(file.size() - suffix.toStdString().size() - 1);
    file += filter == 2 ? ".HRX" : ".PLA";
  }
  if (!MayReplaceFile(file)) {
    gBusy = 0;
    return;
  }
  gPlanFileName = file;
  if (QFileInfo(QString::fromStdString(file)).suffix().toUpper() == "HRX")
    WriteHrxFile(file);
  else
    ExportPlaFile(file);
  gBusy = 0;
}

void Konvertieren1Click() { ShowSymbolConverter(nullptr); }
