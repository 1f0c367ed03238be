// The string fields of the binary streams: Windows-1252 with a length prefix.
#include "platform/binstream.h"

#include <algorithm>

#include "platform/codepage.h"

namespace platform {

namespace {
// Plain ASCII reads the same in Windows-1252: most names and texts of a
// drawing go into the stream as they are, without a converted copy.
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
}  // namespace

void BinaryWriter::WriteShortString(std::string_view utf8) {
  if (IsAscii(utf8)) {
    const size_t n = std::min(utf8.size(), kShortStringMax);
    WriteU8(static_cast<uint8_t>(n));
    Put(utf8.data(), n);
    return;
  }
  const std::string bytes = Utf8ToShortString(utf8, kShortStringMax);
  WriteU8(static_cast<uint8_t>(bytes.size()));
  Put(bytes.data(), bytes.size());
}

void BinaryWriter::WriteLongString(std::string_view utf8) {
  if (IsAscii(utf8)) {
    const size_t n = std::min<size_t>(utf8.size(), 0xFFFF);
    WriteU16(static_cast<uint16_t>(n));
    Put(utf8.data(), n);
    return;
  }
  const std::string bytes = Utf8ToShortString(utf8, 0xFFFF);
  WriteU16(static_cast<uint16_t>(bytes.size()));
  Put(bytes.data(), bytes.size());
}

// A string of `lengthBytes` length prefix; all or nothing.
std::string BinaryReader::ReadPrefixedString(size_t lengthBytes) {
  if (!Has(lengthBytes)) return "";
  size_t n = data_[pos_];
  if (lengthBytes == 2) n |= static_cast<size_t>(data_[pos_ + 1]) << 8;
  if (!Has(lengthBytes + n)) return "";
  const auto* p = reinterpret_cast<const char*>(data_.data() + pos_ + lengthBytes);
  pos_ += lengthBytes + n;
  return Cp1252ToUtf8(std::string_view(p, n));
}

std::string BinaryReader::ReadShortString() { return ReadPrefixedString(1); }
std::string BinaryReader::ReadLongString() { return ReadPrefixedString(2); }

}  // namespace platform
