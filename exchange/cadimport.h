// The CAD import: a DXF, HPGL, SVG or CGM drawing (read by the CAD import
// component) added to the open drawing on a new layer named after the file,
// one sub-layer per CAD layer, every entity of the chosen layout converted
// into lines, arcs, polygons, splines and flow texts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "exchange/cadimage.h"
#include "state/export.h"

// (The switches of the system-kernel debugger window that the import reads,
// gCadIgnoreClip, gCadKeepZ and gCadSwapYZ, live in state/export.h.)
// 1 while the symbol converter runs: no layer is made, every object gets sub-layer 0.
inline uint8_t gSymbolConversionRunning = 0;

// The clip rectangle (screen units) and the point-size base of the last import.
struct TCadClip {
  double left = 0, top = 0, right = 0, bottom = 0;
};
inline TCadClip gCadClip;
inline double gCadPointSizeBase = 0.0;
// Millimetres per drawing unit of the file read last, as it names its unit;
// 0 when it names none. The import adjustment proposes its factor from it.
inline double gCadUnitMillimetres = 0.0;

// True when the screen point lies in the clip rectangle (borders included),
// or when "DXF/DWG-Cliprahmen ignorieren" is ticked.
bool CadInViewport(double x, double y);

// Chooses one of several layouts (the dialog "DWG/DXF-Importieren" by
// default); gives the index of the chosen one.
using TCadLayoutChooser = std::function<int(const std::vector<std::string>& names)>;
void SetCadLayoutChooser(TCadLayoutChooser chooser);

// Reads the file and adds its drawing to the open drawing. Leaves the new
// objects after the old ones, gImportLayer set to the receiving layer and
// gImportRunning set for the caller to clear. A file of unknown extension
// does nothing; a file that cannot be read shows its message and adds
// nothing. Returns true when the drawing was read (also partly, with a
// message naming what was left out).
bool ImportCadFile(const std::string& path);

// The one message after an import: the note (a file read only in part) and
// what was left out ("Nicht übernommen: 12 Bemaßungen, 3 Bilder."), as one
// warning; nothing when both are empty. Every import calls it once at its end.
void ShowImportReport(const std::string& note, const ImportReport& report);

// One entity of the walk into objects of the drawing (the component's
// callback); 1 for a viewport, else 0. For the import and its tests.
int ConvertCadEntity(const TCadEntityView& view, int pointDisplayMode);

// The parts of the import that "Save as text..." runs as well:
// the first free layer becomes the import layer, named `name`, shown with
// all its sub-layers, and current; false (with a message) when all 64
// layers carry names.
bool CreateCadImportLayer(const std::string& name);
// The clip rectangle and the point-size base from the extents of the
// image's current layout.
void SetCadClipFromImage(const TCadImage& image);
// Walks the current layout of the image and converts every entity, with
// the progress display and the Esc question; with a dump, every entity adds
// its entry. False when the walk stopped early.
bool ConvertCadImage(TCadImage& image, std::vector<std::string>* dump);
// The text dump entry of one entity: a flat polyline lists its parts and
// their points; every other kind its name, its points (placed by the
// walk's transformation) and its measures. Numbers in general format with
// up to 15 significant digits and the system's decimal separator.
std::string CadDumpEntry(const TCadEntityView& view);
