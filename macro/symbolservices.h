// What the symbol and bill-of-materials commands of a macro need of the
// symbol-information and bill-of-materials windows. The windows install
// these; while a service is missing the commands act as if there were no
// data masks and no symbol information, and a bill of materials is empty.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct TMacroSymbolServices {
  // The data masks that exist ("Mask_List.ini"), by name.
  std::function<std::vector<std::string>()> MaskNames;
  // Stores the data mask name with its field labels (at most ten, the first
  // label first).
  std::function<void(const std::string& name, const std::vector<std::string>& labels)>
      CreateMask;
  // Gives a symbol file a data mask: its field labels and the mask name go
  // into the symbol's information file, its field values stay.
  std::function<void(const std::string& file, const std::string& mask)> SetSymbolMask;
  // The ten field labels and values of a symbol file's information; false
  // when they cannot be read.
  std::function<bool(const std::string& file, std::vector<std::string>& labels,
                     std::vector<std::string>& values)>
      ReadSymbolInfo;
  // Stores the ten field values of a symbol file's information.
  std::function<void(const std::string& file, const std::vector<std::string>& values)>
      WriteSymbolInfo;
  // Makes the bill of materials of a kind ("Alle Symbole", "Alle benannten
  // Gruppen" or a data mask) as the window's grid: row 0 the header cells,
  // then one row per entry, then the grid's empty last row.
  std::function<std::vector<std::vector<std::string>>(const std::string& kind)> MakeList;
  // Chooses the kind of the bill-of-materials window and closes it.
  std::function<void(const std::string& kind)> ChooseListKind;
};
inline TMacroSymbolServices gMacroSymbolServices;

// Installs the services over the symbol-information files and the bill of
// materials of the drawing (choosing the window's kind stays unset).
void InstallMacroSymbolServices();

// The grid of the bill of materials made last by a macro.
inline std::vector<std::vector<std::string>> gMacroBillOfMaterials;
