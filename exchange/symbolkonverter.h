// The symbol converter: folders of foreign symbols (RUD ".sy2", older ".det"
// symbol files, DXF drawings) converted one by one into symbol files
// (".KRS"), and the packed symbol and texture libraries "Symbole.krk" and
// "Texturen.krk" (entries of a name, a size and the file's bytes).
#pragma once
#include <functional>
#include <string>
#include <vector>

class QWidget;

enum class TSymbolSource { Sy2 = 0, Det = 1, Dxf = 2 };

// The files of the folder that the mask takes ("*.sy2", ...), by name,
// without case in the extension.
std::vector<std::string> SymbolFolderEntries(const std::string& folder, const std::string& mask);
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
// Packs the folder's symbols (kind 0, "*.krs") or textures (else, "*.jpg")
// into "Symbole.krk" or "Texturen.krk" in that folder; the packed files are
// deleted once the library is complete. False when it could not be written.
bool Einpacken(int kind, const std::string& folder);
// Unpacks the folder's library into the folder. Entry names are taken
// without any folder part, so nothing lands outside the folder; an entry
// whose name the folder already holds as a link or as anything else than a
// plain file is not written (nor through it) but named in refused. The
// library is deleted only when every entry was unpacked whole. False when
// it is missing or an entry could not be unpacked.
bool auspacken(int kind, const std::string& folder, std::vector<std::string>* refused = nullptr);
// The message for an auspacken that failed: entries it refused, the library
// is missing, its folder cannot be written, or it is damaged and stays.
std::string UnpackFailureMessage(int kind, const std::string& folder, const std::vector<std::string>& refused = {});
// auspacken, and the message when it failed.
bool UnpackOrReport(int kind, const std::string& folder);

// The dialog "Symbolkonverter" of the file menu.
void ShowSymbolConverter(QWidget* parent);
