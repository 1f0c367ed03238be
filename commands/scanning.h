// Scanning through SANE: "TWAIN &Quelle auswählen..." chooses one of the
// scanners SANE finds, "&TWAIN..." scans from it (asking for one first when
// none is chosen), and the picture is placed at the sheet's top-left corner
// with one image pixel to one screen pixel at the current zoom.
#pragma once
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The index of the chosen scanner in the list SANE gave, -1 while none is
// chosen, and its SANE device name.
inline int32_t gTwainSource = -1;
inline std::string gScannerDevice;

inline constexpr const char* kMsgNoDeviceChosen = "Kein Gerät ausgewählt";
inline constexpr const char* kMsgNoScannerDriver = "Kein SANE-Treiber installiert";
inline constexpr const char* kMsgScannerDriverMissing = "SANE-Treiber ist nicht installiert.";

// Chooses a scanner from the names shown (model and SANE name); returns the
// index, or -1 when the user chose none. The default is a list dialog; tests
// install their own choice. An empty function restores the default.
using TScannerChooser = std::function<int(const std::vector<std::string>& devices)>;
void SetScannerChooser(TScannerChooser chooser);

// True when the program was built with SANE.
bool ScanningBuiltIn();

// "TWAIN &Quelle auswählen...".
void ChooseScannerCommand();
// "&TWAIN...". Returns true when a picture was placed.
bool ScanCommand();
// Places a scanned picture of w x h pixels, 0 < w, h < 32768, at the sheet's
// top-left corner as one undo step; any other size is dropped. True when placed.
bool InsertScannedPicture(const QImage& picture);
