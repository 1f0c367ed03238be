// The symbol converter: folders of foreign symbols (RUD ".sy2", older ".det"
// symbol files, DXF drawings) converted one by one into symbol files
// (".KRS"), and the packed symbol and texture libraries "Symbole.krk" and
// "Texturen.krk" (entries of a name, a size and the file's bytes).
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

enum class TSymbolSource { Sy2 = 0, Det = 1, Dxf = 2 };

// The regular files of the folder that the mask takes ("*.sy2", ...), by
// name, without case in the extension. Names of the mask that are no regular
// file and no folder (a named pipe, a link to one, a device) are passed
// over, and go to others when it is given.
std::vector<std::string> SymbolFolderEntries(const std::string& folder, const std::string& mask,
                                             std::vector<std::string>* others = nullptr);
// The target name of a source entry: the entry without its last four
// characters, then ".KRS".
std::string SymbolTargetName(const std::string& entry);
// Converts every entry of the source folder; stops at the first file that
// cannot be converted. Objects the drawing had are never touched: only what
// each read added is saved and removed again. Returns the number converted.
// shown, when given, hears each entry and its target name before it is read.
int ConvertSymbolFolder(TSymbolSource format, const std::string& source, const std::string& target,
                        int dxfScale = 1,
                        const std::function<void(const std::string& entry, const std::string& target)>& shown = {});
// What a packing left in the folder.
struct TPackReport {
  std::string failure;  // why no library was written ("" when one was), German
  // The files that stay unpacked, each with why (German).
  std::vector<std::pair<std::string, std::string>> left;
};
// Packs the folder's symbols (kind 0, "*.krs") or textures (else, "*.jpg"),
// regular files only, into "Symbole.krk" or "Texturen.krk" in that folder.
// A name is stored in Windows-1252 where that holds it, else in UTF-8, which
// the unpack tells apart; a file whose name the library cannot hold as it is
// (longer than 255 bytes, or with a "\"), that cannot be read or is too
// large stays and is named in the report. A source is deleted only once the
// library reads back as written and the source still holds what was packed.
// An existing library is never replaced. False when no library was written.
bool Einpacken(int kind, const std::string& folder, TPackReport* report = nullptr);
// The message after a packing: why no library was written, or which files
// stay and why. "" when every file was packed.
std::string PackMessage(int kind, const std::string& folder, const TPackReport& report);
// Einpacken, and its message when not every file was packed. True when all were.
bool PackOrReport(int kind, const std::string& folder);

// What an unpack did not do.
struct TUnpackReport {
  bool notAFile = false;             // the library is no regular file and was not opened
  bool damaged = false;              // an entry cut short, without a usable name, or not written
  std::vector<std::string> kept;     // a file of the entry's name with other bytes stands there
  std::vector<std::string> refused;  // a link, folder or device of the entry's name stands there
};
// Unpacks the folder's library into the folder. Entry names are read as
// UTF-8 when they are valid UTF-8, else as Windows-1252, and taken without
// any folder part, so nothing lands outside the folder. An existing file is
// never written over: one of the entry's bytes counts as unpacked, one of
// other bytes is kept (and named in the report), and no link or anything
// else than a plain file of the name is written through or replaced. The
// library is deleted only when every entry is there whole. False when it is
// missing, no regular file, or an entry is not there whole.
bool auspacken(int kind, const std::string& folder, TUnpackReport* report = nullptr);
// The message for an auspacken that failed: the library is no file, entries
// it kept or refused, the library is missing, its folder cannot be written,
// or it is damaged and stays.
std::string UnpackFailureMessage(int kind, const std::string& folder, const TUnpackReport& report = {});
// auspacken, and the message when it failed.
bool UnpackOrReport(int kind, const std::string& folder);
// UnpackOrReport for the catalogues, which look at their folder again and
// again: when the folder holds a library, unless an unpack left this very
// library in place before (same file, size and time of change), so that it
// is not unpacked again, nor its message shown again, until it changed.
void UnpackChangedLibrary(int kind, const std::string& folder);

// The dialog "Symbolkonverter" of the file menu.
void ShowSymbolConverter(QWidget* parent);
// The dialog's source and target folders, kept for the program run, as the
// program starts: none chosen.
void ResetSymbolConverterFolders();
