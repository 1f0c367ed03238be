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
  bool Empty() const { return entries_.empty(); }
  // The count of one kind so far (0 when none), by its singular name.
  int Count(const std::string& singular) const;
  // "Nicht übernommen: 12 Bemaßungen, 1 Bild." or "" when nothing was left out.
  std::string Text() const;
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::string singular, plural;
    int count = 0;
  };
  std::vector<Entry> entries_;
};
