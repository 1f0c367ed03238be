// What an import could not bring in, counted by kind, so that the user gets
// one message after the import naming what was left out and how many
// ("Nicht übernommen: 12 Bemaßungen, 3 Bilder.") instead of losing it silently.
#pragma once
#include <string>
#include <vector>

class ImportReport {
 public:
  // Counts `count` left-out elements of one kind, named in the singular and
  // the plural ("Bemaßung", "Bemaßungen"). Kinds keep the order they first
  // came in.
  void Skip(const std::string& singular, const std::string& plural, int count = 1);
  // Counts one left-out element that the user looks for by its name (an
  // external reference by the file it names): named once with its kind,
  // "externe Referenz Grundriss_EG.dwg", and how often it came where more
  // than once, "externe Referenz Grundriss_EG.dwg (2-mal)".
  void SkipNamed(const std::string& kind, const std::string& name);
  bool Empty() const { return entries_.empty(); }
  // The count of one kind so far (0 when none), by its singular name.
  int Count(const std::string& singular) const;
  // "Nicht übernommen: 12 Bemaßungen, 1 Bild." or "" when nothing was left
  // out; named elements by their names ("..., externe Referenz Nachbar.dwg.").
  std::string Text() const;
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string singular, plural;
    int count = 0;
    bool named = false;
  };
  std::vector<Entry> entries_;
};
