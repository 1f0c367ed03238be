// Damaged copies of a good file, the way files get damaged on the way to a
// user: a cut download, a changed byte, a block lost or repeated, a stray
// run of bytes. The copies depend only on the seed, so a failing copy can be
// made again from its number.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

enum class Damage { kCut, kChangedByte, kLostBlock, kRepeatedBlock, kInsertedBytes, kCount };

inline const char* DamageName(Damage d) {
  switch (d) {
    case Damage::kCut: return "cut";
    case Damage::kChangedByte: return "changed byte";
    case Damage::kLostBlock: return "lost block";
    case Damage::kRepeatedBlock: return "repeated block";
    case Damage::kInsertedBytes: return "inserted bytes";
    default: return "?";
  }
}

struct DamagedCopy {
  std::string bytes;
  Damage damage = Damage::kCut;
  size_t at = 0;  // where the damage begins
};

// The copy number `seed` of `good`. mt19937's output is the same on every
// platform; the standard's distributions are not, so plain modulo is used.
inline DamagedCopy MakeDamagedCopy(const std::string& good, uint32_t seed) {
  std::mt19937 rng(seed * 2654435761u + 1u);
  DamagedCopy c;
  c.bytes = good;
  if (good.empty()) return c;
  const size_t n = good.size();
  c.damage = static_cast<Damage>(rng() % static_cast<uint32_t>(Damage::kCount));
  c.at = rng() % n;
  const size_t block = 1 + rng() % std::max<size_t>(1, std::min<size_t>(n - c.at, 64));
  switch (c.damage) {
    case Damage::kCut: c.bytes.resize(c.at); break;
    case Damage::kChangedByte: c.bytes[c.at] = static_cast<char>(c.bytes[c.at] ^ (1 + rng() % 255)); break;
    case Damage::kLostBlock: c.bytes.erase(c.at, block); break;
    case Damage::kRepeatedBlock: c.bytes.insert(c.at, good.substr(c.at, block)); break;
    case Damage::kInsertedBytes: {
      std::string junk(block, '\0');
      for (char& ch : junk) ch = static_cast<char>(rng() & 0xFF);
      c.bytes.insert(c.at, junk);
      break;
    }
    default: break;
  }
  return c;
}
