// The macro language's symbol services over the symbol-information files and
// the bill of materials.
#include "macro/symbolservices.h"

#include <QString>
#include <algorithm>

#include "files/billofmaterials.h"
#include "files/symbolinfo.h"
#include "platform/messages.h"

namespace {

// Fills the fixed-size record from the front: texts beyond its size are dropped, and entries
// without a text keep their default. Three labels set entries 0 to 2.
TInfoLines Lines(const std::vector<std::string>& texts) {
  TInfoLines lines;
  for (size_t k = 0; k < texts.size() && k < lines.size(); ++k) lines[k] = texts[k];
  return lines;
}

// The comparison goes through QString, so letters beyond ASCII, such as umlauts, ignore case too.
bool SameName(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// A macro command has no answer for a failed write: the user is told.
void ReportUnwritten(bool written, const std::string& path) {
  if (!written)
    platform::ShowMessage(platform::MsgType::Error,
                          "Die Symbolinformationen konnten nicht gespeichert werden:\n" + path);
}

}  // namespace

// The lambdas capture nothing and keep no state between calls, so each call works from what the
// files and the drawing hold then.
void InstallMacroSymbolServices() {
  TMacroSymbolServices& s = gMacroSymbolServices;
  s.MaskNames = [] { return ReadMaskList(); };
  s.CreateMask = [](const std::string& name, const std::vector<std::string>& labels) {
    // The labels are written even when the mask is already listed, which is how an existing mask
    // gets new ones.
    WriteMaskLabels(name, Lines(labels));
    std::vector<std::string> names = ReadMaskList();
    // With "Holz" listed, creating "HOLZ" adds no second entry and the old spelling stays.
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); })) {
      names.push_back(name);
      SortMaskNames(names);
      WriteMaskList(names);
    }
  };
  s.SetSymbolMask = [](const std::string& file, const std::string& mask) {
    const std::string key = SymbolKey(file);
    // The whole record is read first because it is written back whole; this carries the field
    // values over.
    TSymbolInformation info = ReadSymbolInformation(key);
    info.Labels = ReadMaskLabels(mask);
    info.Mask = mask;
    ReportUnwritten(WriteSymbolInformation(key, info, false), SymbolInfoPath(key));
  };
  s.ReadSymbolInfo = [](const std::string& file, std::vector<std::string>& labels,
                        std::vector<std::string>& values) {
    const std::string key = SymbolKey(file);
    // On this exit the caller's labels and values stay untouched.
    if (!SymbolInfoFileExists(key)) return false;
    const TSymbolInformation info = ReadSymbolInformation(key);
    labels.assign(info.Labels.begin(), info.Labels.end());
    values.assign(info.Values.begin(), info.Values.end());
    return true;
  };
  s.WriteSymbolInfo = [](const std::string& file, const std::vector<std::string>& values) {
    const std::string key = SymbolKey(file);
    TSymbolInformation info = ReadSymbolInformation(key);
    // All values are replaced, so a shorter list resets the remaining ones; labels and mask name
    // stay as read.
    info.Values = Lines(values);
    ReportUnwritten(WriteSymbolInformation(key, info, true), SymbolInfoPath(key));
  };
  s.MakeList = [](const std::string& kind) {
    // Any kind other than the two fixed names, in whatever case, is taken as a mask name.
    const TBomSource source = SameName(kind, "Alle Symbole")             ? TBomSource::AllSymbols
                              : SameName(kind, "Alle benannten Gruppen") ? TBomSource::NamedGroups
                                                                         : TBomSource::Mask;
    const TBillOfMaterials list = BuildBillOfMaterials(source, kind);
    std::vector<std::vector<std::string>> grid;
    // A VisibleColumns of 0 or 1 still gives two columns.
    const size_t columns = static_cast<size_t>(std::clamp(list.VisibleColumns, 2, kBomColumns));
    for (const TBomRow& row : list.Rows) grid.emplace_back(row.begin(), row.begin() + static_cast<long>(columns));
    grid.emplace_back();  // the grid's empty last row
    return grid;
  };
}
