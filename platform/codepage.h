// Windows-1252 at the file boundary. Inside the program text is UTF-8; the
// program's own files store Windows-1252, and short strings carry one length
// byte and at most 255 bytes.
//
// The five bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves
// unmapped, read as the control characters U+0081 etc. and write back as the
// same bytes, so that any byte sequence survives 1252 -> UTF-8 -> 1252.
// Characters that Windows-1252 cannot hold write as "?"; so does every byte
// of malformed UTF-8.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Longest text a short string holds, in bytes of Windows-1252.
inline constexpr size_t kShortStringMax = 255;

// Windows-1252 bytes -> UTF-8.
std::string Cp1252ToUtf8(std::string_view cp1252);

// UTF-8 -> Windows-1252 bytes ("?" for what the code page cannot hold).
std::string Utf8ToCp1252(std::string_view utf8);

// The bytes of a plain text file (its UTF-8 byte order mark removed) as
// UTF-8: as they are when they are valid UTF-8, which Linux editors write,
// else read as Windows-1252, the code page of older Windows editors.
std::string Utf8OrCp1252ToUtf8(std::string_view bytes);

// True when Windows-1252 holds every character of a UTF-8 text, so that
// Utf8ToCp1252 writes it without a "?".
bool FitsCp1252(std::string_view utf8);

// UTF-8 -> the Windows-1252 bytes of a short string: converted first, then
// cut to `maxBytes` (255). One byte per character, so the cut never splits
// a character.
std::string Utf8ToShortString(std::string_view utf8, size_t maxBytes = kShortStringMax);

// The Windows code page of a font's character set (the charset byte of a
// Windows font: 128 Shift-JIS is 932, 204 Russian 1251, 238 Central European
// 1250, 77 Mac 10000, ...); 1252 for ANSI, the default set, symbols and unknown sets.
int CodePageOfCharset(int charset);

// Bytes of a Windows code page (932, 936, 949, 950, 1250..1258, 874, 437,
// 850, 10000 Mac Roman, ...) -> UTF-8; 1252 and code pages the system cannot convert read as
// Windows-1252. A byte sequence the code page does not hold becomes "?".
std::string CodePageToUtf8(std::string_view bytes, int codePage);

// Appends the UTF-8 of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// What NextCodePoint gives for malformed UTF-8.
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;
// Decodes the code point at s[i] and moves i past it. Malformed UTF-8 (a bad
// lead byte, a missing continuation, an overlong form, a surrogate, beyond
// U+10FFFF) moves i past one byte and gives kInvalidCodePoint.
char32_t NextCodePoint(std::string_view s, size_t& i);

// The Unicode code point of a Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);

// Case folding for the letters of Windows-1252 (A-Z, the accented capitals
// of Latin-1 such as Ä Ö Ü, and Š Œ Ž Ÿ); other characters stay as they are.
// Used to find ini sections and keys without regard to case.
std::string FoldCase(std::string_view utf8);

// True when a and b are equal without regard to case (FoldCase).
bool SameTextNoCase(std::string_view a, std::string_view b);

}  // namespace platform
