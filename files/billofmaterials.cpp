// Building and exporting the bill of materials.
#include "files/billofmaterials.h"

#include <QFileInfo>
#include <QString>
#include <unordered_map>

#include "files/symbolinfo.h"
#include "kernel/objectstore.h"
#include "kernel/undo.h"
#include "platform/codepage.h"
#include "platform/safefile.h"

namespace {

// Counts the named groups of the drawing into rows and turns such rows into an HTML table or CSV
// text for saving. BuildBillOfMaterials puts the heading row first, walks the object table once
// and gives each distinct key one row. On export the rows go through BillOfMaterialsText, and
// WriteBillOfMaterials converts the result and hands it to the file writer. The heading row alone
// decides which columns are written, so row 0 has to remain the headings on the whole way.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The match may lie anywhere in the name and ignores case, so "bolt.krs" and "bolt.KRS.old" both
// count.
bool IsSymbolName(const std::string& name) {
  const std::string upper = UpperAscii(name);
  return upper.find(".KRS") != std::string::npos || upper.find(".DET") != std::string::npos;
}

// The columns an export writes: those with a heading, column 0 always.
std::vector<int> WrittenColumns(const TBomRow& headings) {
  std::vector<int> columns;
  for (int c = 0; c < kBomColumns; ++c)
    if (c == 0 || !headings[c].empty()) columns.push_back(c);
  return columns;
}

// Each input character is looked at once, so the ampersand of an inserted entity is not escaped a
// second time.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Quotes inside a quoted field are doubled: the text 3" pipe is written as "3"" pipe".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

TBomRow BomHeadings(TBomSource source, const std::string& mask, int& visibleColumns) {
  TBomRow headings;
  headings[0] = "Anzahl";
  headings[1] = source == TBomSource::NamedGroups ? "Gruppenname" : "Dateiname";
  visibleColumns = 2;
  if (source == TBomSource::Mask) {
    const TInfoLines labels = ReadMaskLabels(mask);
    for (int n = 0; n < kSymbolInfoLines; ++n) {
      // Label n belongs in column n + 2, the same shift BuildBillOfMaterials uses for the values,
      // so that both stay under each other. An empty label leaves its column empty and is not
      // counted.
      headings[n + 2] = labels[n];
      if (!labels[n].empty()) ++visibleColumns;
    }
  }
  return headings;
}

TBillOfMaterials BuildBillOfMaterials(TBomSource source, const std::string& mask) {
  TBillOfMaterials list;
  list.Rows.push_back(BomHeadings(source, mask, list.VisibleColumns));
  // Key -> row (0: seen, but its group does not count under this mask).
  std::unordered_map<std::string, size_t> rowOfKey;
  // Runs parallel to list.Rows: slot 0 stands for the headings and stays 0, and each new row adds
  // one slot.
  std::vector<int64_t> counts(1, 0);
  int depth = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    const TObjectKind kind = gObjectKind[i];
    if (kind != kKindGroupBegin && kind != kKindGroupEnd) continue;
    if (!ObjectExists(i)) continue;
    if (kind == kKindGroupEnd) {
      --depth;
      continue;
    }
    // Counted before the name is checked, so a group without a name still indents the groups
    // inside it.
    ++depth;
    const tgruppendaten* group = gGroupPool.Find(gRecordIndex[i]);
    if (!group || group->Name.empty()) continue;
    std::string key;
    switch (source) {
      case TBomSource::AllSymbols:
        if (!IsSymbolName(group->Name)) continue;
        key = group->Name;
        break;
      case TBomSource::NamedGroups:
        // The outermost group keeps its plain name, and one at depth 3 becomes "==> Name". The
        // depth is part of the key, so the same name at two depths gives two rows.
        key = depth >= 2 ? std::string(static_cast<size_t>(depth - 1), '=') + "> " + group->Name : group->Name;
        break;
      case TBomSource::Mask:
        key = group->Name;
        break;
    }
    // A new key starts with row 0. If the mask check below leaves the loop early, that 0 stays,
    // and later groups of the same name are passed over without reading the file again.
    auto [at, isNew] = rowOfKey.try_emplace(key, 0);
    if (isNew) {
      TBomRow row;
      if (source == TBomSource::Mask) {
        // Only a symbol with an information file of this mask counts.
        if (!SymbolInfoFileExists(key)) continue;
        const TSymbolInformation info = ReadSymbolInformation(key, "");
        if (info.Mask != mask) continue;
        for (int n = 0; n < kSymbolInfoLines; ++n) row[n + 2] = info.Values[n];
      }
      row[1] = key;
      // Taken before the row is appended, so it is the index the row will get. The headings are
      // already there, so it is at least 1 and cannot be mistaken for the 0 mark.
      at->second = list.Rows.size();
      list.Rows.push_back(std::move(row));
      counts.push_back(0);
    }
    if (at->second != 0) ++counts[at->second];
  }
  for (size_t r = 1; r < list.Rows.size(); ++r) list.Rows[r][0] = std::to_string(counts[r]);
  return list;
}

std::string BomExportFileName(const std::string& chosen, bool html) {
  const std::string wanted = html ? ".HTM" : ".CSV";
  const size_t slash = chosen.find_last_of("/\\");
  const size_t dot = chosen.rfind('.');
  // A point before the last slash belongs to a folder: "/jobs.old/list" has no extension and gets
  // one appended.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return chosen + (html ? ".htm" : ".csv");
  const std::string ext = UpperAscii(chosen.substr(dot));
  if (ext == wanted) return chosen;
  if (ext == ".") return chosen + (html ? "htm" : "csv");
  // Cutting four letters from "list.html" leaves "list.", to which "htm" is added.
  if (html && ext == ".HTML") return chosen.substr(0, chosen.size() - 4) + "htm";
  return chosen;
}

std::string BillOfMaterialsText(const std::vector<TBomRow>& rows, bool html, const std::string& drawingName) {
  if (rows.empty()) return "";
  const std::vector<int> columns = WrittenColumns(rows[0]);
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  if (html) {
    line("<html>");
    line("<head>");
    line("<title>Stückliste " + HtmlEscaped(drawingName) + "</title>");
    line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">");
    line("</head>");
    line("<body bgcolor=\"#FFFFFF\" text=\"#000000\">");
    line("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"5\">");
    for (const TBomRow& row : rows) {
      line("  <tr>");
      // The non-breaking space gives an empty cell some content too.
      for (int c : columns) line("    <td>" + HtmlEscaped(row[c]) + "&nbsp;</td>");
      line("  </tr>");
    }
    line("</table>");
    line("</body>");
    line("</html>");
  } else {
    for (const TBomRow& row : rows) {
      std::string text;
      // The separator goes before each field but the first, so a line does not end with one.
      for (size_t k = 0; k < columns.size(); ++k) text += (k ? ";" : "") + CsvField(row[columns[k]]);
      line(text);
    }
  }
  return out;
}

bool WriteBillOfMaterials(const std::string& path, const std::vector<TBomRow>& rows, bool html,
                          const std::string& drawingName) {
  // The folder is cut off, so the title shows just the file name.
  const std::string name = QFileInfo(QString::fromStdString(drawingName)).fileName().toStdString();
  const std::string bytes = platform::Utf8ToCp1252(BillOfMaterialsText(rows, html, name));
  return platform::WriteFileSafely(path, std::string_view(bytes.data(), bytes.size()));
}
