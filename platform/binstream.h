// Little-endian memory streams for the program's binary files: the writer
// builds a file field by field in memory (it is then saved as a whole),
// the reader walks the bytes of a loaded file without copying them.
//
// Strings: a short string has one length byte and at most 255 bytes of
// Windows-1252; a long string has a two-byte length and at most 65535 bytes.
// The API takes and gives UTF-8 (see platform/codepage.h).
//
// Errors: reading past the end never reads out of bounds and never throws.
// The failed read gives a zero value (0, 0.0, "" or an empty span), leaves
// the position where it was, and clears the reader's ok() flag, which stays
// false until Reset. A caller reads a record and then checks ok() once.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

static_assert(std::endian::native == std::endian::little,
              "the binary streams assume a little-endian machine");

class BinaryWriter {
 public:
  BinaryWriter() = default;
  explicit BinaryWriter(size_t reserve) { buf_.resize(reserve); }

  // Inline everywhere: a file of many objects is written a few bytes at a time.
  [[gnu::always_inline]] void WriteU8(uint8_t v) { Put(&v, 1); }
  [[gnu::always_inline]] void WriteI8(int8_t v) { Put(&v, 1); }
  [[gnu::always_inline]] void WriteU16(uint16_t v) { Put(&v, 2); }
  [[gnu::always_inline]] void WriteI16(int16_t v) { Put(&v, 2); }
  [[gnu::always_inline]] void WriteU32(uint32_t v) { Put(&v, 4); }
  [[gnu::always_inline]] void WriteI32(int32_t v) { Put(&v, 4); }
  [[gnu::always_inline]] void WriteFloat(float v) { Put(&v, 4); }
  [[gnu::always_inline]] void WriteDouble(double v) { Put(&v, 8); }
  [[gnu::always_inline]] void WriteBytes(const void* data, size_t n) { Put(data, n); }
  [[gnu::always_inline]] void WriteBytes(std::span<const uint8_t> bytes) { Put(bytes.data(), bytes.size()); }

  // One length byte and the text in Windows-1252, cut to 255 bytes.
  void WriteShortString(std::string_view utf8);
  // Two length bytes and the text in Windows-1252, cut to 65535 bytes.
  void WriteLongString(std::string_view utf8);

  // Writing goes to the position; a seek back overwrites, a write beyond
  // the end extends the stream. Seeking beyond the end fills with zeros.
  size_t Position() const { return pos_; }
  void Seek(size_t pos) {
    if (pos > size_) {
      Reserve(pos);
      std::memset(buf_.data() + size_, 0, pos - size_);
      size_ = pos;
    }
    pos_ = pos;
  }
  size_t Size() const { return size_; }
  // The bytes written so far (valid until the next write).
  std::span<const uint8_t> Data() const { return {buf_.data(), size_}; }
  // Hands the bytes over and empties the writer.
  std::vector<uint8_t> Take() {
    buf_.resize(size_);
    std::vector<uint8_t> out = std::move(buf_);
    buf_.clear();
    size_ = pos_ = 0;
    return out;
  }
  // Empties the writer and keeps its memory for the next file.
  void Clear() { size_ = pos_ = 0; }

 private:
  // The vector is kept at its capacity; size_ counts the bytes in use, so a
  // write is a bounds check and a memcpy. The growth stays out of line, so
  // that a write of a few bytes compiles to a compare and a move where it is
  // called.
  void Reserve(size_t n) {
    if (n > buf_.size()) Grow(n);
  }
  [[gnu::noinline]] void Grow(size_t n) { buf_.resize(std::max(n, buf_.size() * 2 + 256)); }
  [[gnu::always_inline]] void Put(const void* p, size_t n) {
    if (n == 0) return;
    Reserve(pos_ + n);
    std::memcpy(buf_.data() + pos_, p, n);
    pos_ += n;
    if (pos_ > size_) size_ = pos_;
  }

  std::vector<uint8_t> buf_;
  size_t size_ = 0;
  size_t pos_ = 0;
};

// Reads bytes it holds in memory: all of them, or, for a subclass that reads
// its data piece by piece, the piece around the position (positions count
// from the start of all the data either way).
class BinaryReader {
 public:
  BinaryReader() = default;
  explicit BinaryReader(std::span<const uint8_t> bytes) : data_(bytes), size_(bytes.size()) {}
  BinaryReader(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data), size), size_(size) {}
  BinaryReader(const BinaryReader&) = default;
  BinaryReader& operator=(const BinaryReader&) = default;
  virtual ~BinaryReader() = default;

  uint8_t ReadU8() { return Get<uint8_t>(); }
  int8_t ReadI8() { return Get<int8_t>(); }
  uint16_t ReadU16() { return Get<uint16_t>(); }
  int16_t ReadI16() { return Get<int16_t>(); }
  uint32_t ReadU32() { return Get<uint32_t>(); }
  int32_t ReadI32() { return Get<int32_t>(); }
  float ReadFloat() { return Get<float>(); }
  double ReadDouble() { return Get<double>(); }

  // The next n bytes, without copying (valid while the underlying bytes
  // live and stay held); empty and a failure when fewer than n are left.
  std::span<const uint8_t> ReadBytes(size_t n) {
    if (!Has(n)) return {};
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  // Copies n bytes into dst; on failure dst is zero-filled.
  bool ReadBytes(void* dst, size_t n) {
    if (!Has(n)) {
      std::memset(dst, 0, n);
      return false;
    }
    std::memcpy(dst, data_.data() + pos_, n);
    pos_ += n;
    return true;
  }

  // A short string (length byte, Windows-1252) as UTF-8. When the length
  // byte says more than is left, nothing is consumed and "" is returned.
  std::string ReadShortString();
  // A long string (two length bytes, Windows-1252) as UTF-8.
  std::string ReadLongString();

  bool Skip(size_t n) {
    if (!Has(n)) return false;
    pos_ += n;
    return true;
  }
  size_t Position() const { return base_ + pos_; }
  // Seeks to pos (0..Size(), not before the bytes held); else a failure
  // that keeps the position.
  bool Seek(size_t pos) {
    if (pos > size_ || pos < base_) return Fail();
    if (pos - base_ > data_.size() && !Extend(pos)) return Fail();
    pos_ = pos - base_;
    return true;
  }
  size_t Size() const { return size_; }
  size_t Remaining() const { return size_ - Position(); }
  // The bytes held from the position on, for readers that look at many
  // records at once (all that is left, for a reader over all its data).
  std::span<const uint8_t> Held() const { return data_.subspan(pos_); }
  bool AtEnd() const { return Position() >= size_; }

  // False once any read failed. Fail lets a caller mark bad content too.
  bool ok() const { return ok_; }
  bool Fail() {
    ok_ = false;
    return false;
  }
  // Back to the first byte held (the start, for a reader over all its data)
  // with the flag cleared.
  void Reset() {
    pos_ = 0;
    ok_ = true;
  }

 protected:
  // For readers over data of `size` bytes that they hold in part: bytes
  // are the ones from position base on; the position stays where it is.
  void Hold(std::span<const uint8_t> bytes, size_t base, size_t size) {
    const size_t position = Position();
    data_ = bytes;
    base_ = base;
    size_ = size;
    pos_ = position - base;
  }
  // Makes the bytes up to position end held (by Hold, from the same base and
  // at the same address, so that spans given out stay valid); false when
  // they cannot be had. A reader that holds all its data has nothing more.
  virtual bool Extend(size_t end) { return false; }

 private:
  std::string ReadPrefixedString(size_t lengthBytes);
  bool Has(size_t n) {
    if (n <= data_.size() - pos_) return true;
    if (n <= size_ - Position() && Extend(Position() + n) && n <= data_.size() - pos_) return true;
    ok_ = false;
    return false;
  }
  template <typename T>
  T Get() {
    T v{};
    if (!Has(sizeof(T))) return v;
    std::memcpy(&v, data_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }

  std::span<const uint8_t> data_;
  size_t base_ = 0;  // the position of data_[0]
  size_t size_ = 0;  // of all the data
  size_t pos_ = 0;   // in data_
  bool ok_ = true;
};

}  // namespace platform
