// Symbol information and data masks: up to ten labelled lines of free text
// per symbol, kept in small ini files in the information folder
// (gSymbolInfoFolder), and named sets of ten labels (data masks) that a
// symbol is assigned and the bill of materials lists by.
//
// Files, all in the information folder and found without regard to case:
//  - symbol key + ".ini", section = symbol key: l1..l10 labels, e1..e10
//    values (e1..e5 fall back to the older keys N, B, M, G, P), Mask;
//  - "Mask_List.ini", section "Eingabemasken": Anzahl and the names 1..n;
//  - "MASK_" + mask name + ".ini", section "Eingabemaske": l1..l10.
// Names that become file names are cleaned first (CleanFileNamePart), so a
// key or mask name never reaches outside the folder.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kSymbolInfoLines = 10;
using TInfoLines = std::array<std::string, kSymbolInfoLines>;

// The symbol whose information the dialog shows and stores: a symbol file's
// path (catalogue) or a group's name (group information, macro language).
inline std::string gSymbolInfoFile;
// While set, storing the information writes labels and mask but keeps the
// stored values (the macro language assigns masks this way).
inline bool gSymbolInfoMaskOnly = false;
// Opens a checked web address (http or https); tests replace it. Unset:
// the desktop's browser. False when it could not be opened.
inline std::function<bool(const std::string& url)> gOpenWebAddress;

struct TSymbolInformation {
  TInfoLines Labels;
  TInfoLines Values;
  std::string Mask;
};

// The labels of a symbol without information of its own.
const TInfoLines& DefaultInfoLabels();

// The file-name part of a symbol name ("/" and "\" both end a folder), its
// extension kept: "C:\Symbole\Tür.KRS" gives "Tür.KRS".
std::string SymbolKey(const std::string& symbolName);
// A name made safe as one part of a file name: folder separators, control
// characters and the characters Windows refuses become "_", and a name of
// dots only (".", "..") or an empty one becomes "_".
std::string CleanFileNamePart(const std::string& name);
// The path of a file in the information folder: an existing file whose name
// equals fileName without regard to case, else folder + fileName.
std::string InfoFolderFile(const std::string& fileName);
// The information file of a symbol key (key cleaned, ".ini" appended).
std::string SymbolInfoPath(const std::string& key);
bool SymbolInfoFileExists(const std::string& key);

// Reads a symbol's information with the defaults of a missing file or key;
// defaultMask is what a missing "Mask" gives.
TSymbolInformation ReadSymbolInformation(const std::string& key,
                                         const std::string& defaultMask = "Standard");
// Writes labels, (unless valuesToo is false) values, and the mask when it is
// not empty; the file is created when missing. False when it could not be written.
bool WriteSymbolInformation(const std::string& key, const TSymbolInformation& info, bool valuesToo);

// The mask names of "Mask_List.ini" in the file's order ("Standard" alone
// without the file).
std::vector<std::string> ReadMaskList();
// Rewrites "Mask_List.ini" with the names in the given order. False on a write failure.
bool WriteMaskList(const std::vector<std::string>& names);
// The ten labels of a mask (empty when its file is missing).
TInfoLines ReadMaskLabels(const std::string& mask);
// Writes the mask file. False on a write failure.
bool WriteMaskLabels(const std::string& mask, const TInfoLines& labels);
// Sorts mask names as the mask list shows them: alphabetically without regard to case.
void SortMaskNames(std::vector<std::string>& names);

// A value shows its web button when its upper-cased text begins with "HTTP".
bool ValueShowsWebButton(const std::string& value);
// The value as a web address when it is a well-formed http or https address
// with a host and nothing else; "" otherwise. Only such an address is ever
// handed to the desktop, never as a command.
std::string CheckedWebAddress(const std::string& value);
// The web button's click: opens the checked address, or says that the value
// is no web address. True when an address was opened.
bool OpenWebValue(const std::string& value);
