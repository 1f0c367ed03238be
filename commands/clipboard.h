// "&Ausschneiden", "&Kopieren", "&Einfügen" and "Als Bild kopieren": the
// selection goes to the clipboard in the chosen export format; a paste takes
// a bitmap, a metafile or the program's own format, in this order. Every
// paste checks its data before it touches the drawing: damaged data is
// refused with a message and changes nothing.
#pragma once
#include <QImage>
#include <string>

inline constexpr const char* kMsgClipboardDamaged =
    "Der Inhalt der Zwischenablage ist beschädigt und kann nicht eingefügt werden.";
// The clipboard format names under which the own formats are announced.
inline constexpr const char* kKrcMimeType = "application/x-KRC-Format";
inline constexpr const char* kVizMimeType = "application/x-VIZ-Format";

// What a paste found on the clipboard, in the order it is taken.
struct TClipboardContent {
  QImage bitmap;                 // a bitmap
  std::string metafile;          // a metafile picture (placeable WMF or SVG bytes)
  bool metafileIsSvg = false;
  std::string ownFile;           // the symbol file behind "KRC-Format" or "VIZ-Format"
};
// Reads the system clipboard.
TClipboardContent ReadClipboardContent();

// The own size in millimetres of a metafile picture; false when the bytes
// are no picture of that kind.
bool MetafileSizeMm(const std::string& bytes, bool svg, double& width, double& height);

// Paste of the given content: a bitmap at the reference point (or the
// sheet's top-left corner), one picture pixel per screen pixel; a metafile at
// the sheet's top-left corner at its own size; the own format scaled from the
// scale it was copied at to the current layer's and moved to the reference
// point or the sheet corner. One undo step. False when nothing was pasted.
bool PasteContent(const TClipboardContent& content);

// The menu commands.
void Kopieren1Click();
void Ausschneiden1Click();
void Einfgen1Click();
void AlsBildKopieren1Click();
