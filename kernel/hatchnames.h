// Hatch names as file names: the main window cleans a hatch name before it is
// stored or used to open the pattern file.
#pragma once
#include <string>

// "/" becomes "-", "." becomes "_", "\" and "?" become "-", "*" becomes "x",
// and then "_TSC" becomes ".TSC" again (the extension survives the cleaning).
inline std::string clrschraffurbezeichnung(std::string name) {
  for (char& c : name) {
    switch (c) {
      case '/': case '\\': case '?': c = '-'; break;
      case '.': c = '_'; break;
      case '*': c = 'x'; break;
      default: break;
    }
  }
  for (std::string::size_type p = name.find("_TSC"); p != std::string::npos;
       p = name.find("_TSC", p + 4)) {
    name[p] = '.';
  }
  return name;
}
