/*
 * Keeps a tally of left-out elements and turns it into one German sentence. An element seen for
 * the first time is appended to a short list and later only counted up, so the sentence follows
 * the order of first appearance.
 */
#include "exchange/importreport.h"

void ImportReport::Skip(const std::string& singular, const std::string& plural, int count) {
  if (count <= 0) return;
  // Named entries are passed over here, so a kind whose singular equals a named entry's text still
  // gets its own count.
  for (Entry& e : entries_)
    if (!e.named && e.singular == singular) {
      e.count += count;
      return;
    }
  entries_.push_back({singular, plural, count});
}

void ImportReport::SkipNamed(const std::string& kind, const std::string& name) {
  const std::string entry = kind + " " + name;
  for (Entry& e : entries_)
    if (e.named && e.singular == entry) {
      ++e.count;
      return;
    }
  entries_.push_back({entry, entry, 1, true});
}

int ImportReport::Count(const std::string& singular) const {
  for (const Entry& e : entries_)
    if (e.singular == singular) return e.count;
  return 0;
}

std::string ImportReport::Text() const {
  if (entries_.empty()) return {};
  std::string text = "Nicht übernommen: ";
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0) text += ", ";
    const Entry& e = entries_[i];
    if (e.named)
      text += e.singular + (e.count == 1 ? "" : " (" + std::to_string(e.count) + "-mal)");
    else
      text += std::to_string(e.count) + " " + (e.count == 1 ? e.singular : e.plural);
  }
  return text + ".";
}
