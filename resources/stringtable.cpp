// Parses the embedded string table once and answers lookups by id.
#include "resources/stringtable.h"

#include <string_view>
#include <unordered_map>

// Table() splits the embedded text into a static map on the first lookup, and LoadStringById only
// reads that map afterwards.
extern const char kStringTableSource[];

namespace {

const std::unordered_map<int, std::string>& Table() {
  static const std::unordered_map<int, std::string> table = [] {
    std::unordered_map<int, std::string> t;
    std::string_view src(kStringTableSource);
    while (!src.empty()) {
      size_t eol = src.find('\n');
      std::string_view line = src.substr(0, eol);
      // The last line may lack a line break; src then becomes empty and the loop ends after it.
      src = eol == std::string_view::npos ? std::string_view() : src.substr(eol + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      size_t tab = line.find('\t');
      if (tab == std::string_view::npos || tab == 0) continue;
      int id = 0;
      bool digits = true;
      for (char c : line.substr(0, tab)) {
        if (c < '0' || c > '9') { digits = false; break; }
        id = id * 10 + (c - '0');
      }
      // Only the first tab separates, so later tabs stay in the text; of two lines with the same
      // id the later one wins.
      if (digits) t[id] = std::string(line.substr(tab + 1));
    }
    return t;
  }();
  return table;
}

}  // namespace

std::string LoadStringById(int id) {
  auto it = Table().find(id);
  return it == Table().end() ? std::string() : it->second;
}
