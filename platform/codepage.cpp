// Windows-1252 <-> UTF-8 and case folding over the code page's letters.
#include "platform/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

// Code points of the bytes 0x80..0x9F. The five bytes the code page leaves
// unmapped keep their C1 control code point, so they round-trip.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int CodePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int k = 0; k < 32; ++k)
    if (kHigh[k] == cp) return 0x80 + k;
  return -1;
}

char32_t FoldCodePoint(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  switch (cp) {
    case 0x0160: return 0x0161;  // Š
    case 0x0152: return 0x0153;  // Œ
    case 0x017D: return 0x017E;  // Ž
    case 0x0178: return 0x00FF;  // Ÿ
    default: return cp;
  }
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) { ++i; return b0; }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
  else { ++i; return kInvalidCodePoint; }
  if (i + static_cast<size_t>(len) > s.size()) { ++i; return kInvalidCodePoint; }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) { ++i; return kInvalidCodePoint; }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return kInvalidCodePoint; }
  i += static_cast<size_t>(len);
  return cp;
}

char32_t Cp1252ToCodePoint(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : byte;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  // The ASCII bytes in front are the same in both and are taken as they are;
  // most texts of a drawing are ASCII throughout.
  const auto high = std::find_if(cp1252.begin(), cp1252.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const auto ascii = static_cast<size_t>(high - cp1252.begin());
  std::string out(cp1252.substr(0, ascii));
  if (ascii == cp1252.size()) return out;
  out.reserve(cp1252.size() + cp1252.size() / 8);
  for (char c : cp1252.substr(ascii)) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

int CodePageOfCharset(int charset) {
  switch (charset) {
    case 128: return 932;   // Shift-JIS
    case 129: return 949;   // Hangul
    case 130: return 1361;  // Johab
    case 134: return 936;   // GB 2312
    case 136: return 950;   // Big5
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Russian
    case 222: return 874;   // Thai
    case 238: return 1250;  // Central European
    case 77: return 10000;  // Mac Roman
    case 255: return 437;   // OEM
    default: return 1252;
  }
}

std::string CodePageToUtf8(std::string_view bytes, int codePage) {
  if (codePage == 1252) return Cp1252ToUtf8(bytes);
  // 10000 is Mac Roman, which iconv knows by its name only.
  const std::string name = codePage == 10000 ? "MACINTOSH" : "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return Cp1252ToUtf8(bytes);
  std::string out;
  std::string in(bytes);
  char* from = in.data();
  std::size_t left = in.size();
  char buffer[256];
  while (left > 0) {
    char* to = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t done = iconv(cd, &from, &left, &to, &room);
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // A byte the code page does not hold, or a character cut off at the end.
      out += '?';
      ++from;
      --left;
    }
  }
  iconv_close(cd);
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    const char32_t cp = NextCodePoint(utf8, i);
    const int b = cp == kInvalidCodePoint ? -1 : CodePointToCp1252(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::string Utf8OrCp1252ToUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();)
    if (NextCodePoint(bytes, i) == kInvalidCodePoint) return Cp1252ToUtf8(bytes);
  return std::string(bytes);
}

bool FitsCp1252(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp == kInvalidCodePoint || CodePointToCp1252(cp) < 0) return false;
  }
  return true;
}

std::string Utf8ToShortString(std::string_view utf8, size_t maxBytes) {
  std::string out = Utf8ToCp1252(utf8);
  if (out.size() > maxBytes) out.resize(maxBytes);
  return out;
}

std::string FoldCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
      ++i;
      continue;
    }
    const size_t start = i;
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp == kInvalidCodePoint) out.append(utf8.substr(start, i - start));  // keep stray bytes as they are
    else AppendUtf8(out, FoldCodePoint(cp));
  }
  return out;
}

bool SameTextNoCase(std::string_view a, std::string_view b) {
  // Folding keeps the UTF-8 length of every character, so texts of
  // different lengths differ.
  if (a.size() != b.size()) return false;
  return FoldCase(a) == FoldCase(b);
}

}  // namespace platform
