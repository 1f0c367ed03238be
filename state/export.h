// Flags of the exports that the kernel and the renderer read.
#pragma once
#include <cstdint>

// 1 while a DXF, PLA or exchange-format export runs.
inline uint8_t gExportRunning = 0;
// 1 while an exchange file is exported through the drawing routines.
inline uint8_t gDxfExportMode = 0;
// DXF export switches of the save options.
inline uint8_t gDxfExportHatches = 1;       // "Mit Schraffuren exportieren"
inline uint8_t gDxfExportConstruction = 0;  // "Mit Hilfslinien exportieren"
// "Mit ausgeblendeten  Objekten exportieren", kept as "DXFunsichtbar": off,
// the DXF holds only what the main window shows.
inline uint8_t gDxfExportHidden = 1;
inline uint8_t gDxfExportFineArcs = 0;      // "Bögen mit hoher Auflösung exportieren"

// Switches of the system-kernel debugger window that the CAD import reads:
// entities outside the clip frame are kept, z coordinates are not filtered,
// and the y and z axes are swapped.
inline uint8_t gCadIgnoreClip = 0;  // "DXF/DWG-Cliprahmen ignorieren"
inline uint8_t gCadKeepZ = 0;       // "Z-Koordinaten in DXF/DWG nicht filtern"
inline uint8_t gCadSwapYZ = 0;      // "Y- und Z-Achse bei DXF/DWG tauschen" (ticks the second too)
