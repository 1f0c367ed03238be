// Little-endian memory streams: field layout, strings, and reads past the end.
#include <gtest/gtest.h>

#include "platform/binstream.h"

using namespace platform;

TEST(BinStream, FieldsAreLittleEndianAndReadBackInOrder) {
  BinaryWriter w;
  w.WriteU8(0xAB);
  w.WriteI8(-2);
  w.WriteI16(-300);
  w.WriteU16(0xBEEF);
  w.WriteI32(-100000);
  w.WriteU32(0xDEADBEEF);
  w.WriteFloat(1.5f);
  w.WriteDouble(-0.1);
  w.WriteShortString("Größe €");
  w.WriteLongString("Projekt");
  const uint8_t raw[] = {'{', '|', '}'};
  w.WriteBytes(raw);
  const std::span<const uint8_t> d = w.Data();
  // Spot checks of the byte layout: 16-bit and 32-bit values low byte first,
  // the short string as length byte plus Windows-1252.
  EXPECT_EQ(d[2], 0xD4);  // -300 = 0xFED4
  EXPECT_EQ(d[3], 0xFE);
  EXPECT_EQ(d[4], 0xEF);
  EXPECT_EQ(d[10], 0xEF);
  EXPECT_EQ(d[13], 0xDE);
  const size_t s = 1 + 1 + 2 + 2 + 4 + 4 + 4 + 8;
  EXPECT_EQ(d[s], 7);
  EXPECT_EQ(d[s + 3], 0xF6);  // ö
  EXPECT_EQ(d[s + 7], 0x80);  // €

  BinaryReader r(d);
  EXPECT_EQ(r.ReadU8(), 0xAB);
  EXPECT_EQ(r.ReadI8(), -2);
  EXPECT_EQ(r.ReadI16(), -300);
  EXPECT_EQ(r.ReadU16(), 0xBEEF);
  EXPECT_EQ(r.ReadI32(), -100000);
  EXPECT_EQ(r.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(r.ReadFloat(), 1.5f);
  EXPECT_EQ(r.ReadDouble(), -0.1);
  EXPECT_EQ(r.ReadShortString(), "Größe €");
  EXPECT_EQ(r.ReadLongString(), "Projekt");
  auto tail = r.ReadBytes(3);
  ASSERT_EQ(tail.size(), 3u);
  EXPECT_EQ(tail[1], '|');
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.ok());
}

TEST(BinStream, ShortStringOf300CharactersIsCutTo255Bytes) {
  BinaryWriter w;
  w.WriteShortString(std::string(300, 'x'));
  w.WriteU8(0x5A);
  ASSERT_EQ(w.Size(), 1u + 255u + 1u);
  BinaryReader r(w.Data());
  EXPECT_EQ(r.ReadShortString(), std::string(255, 'x'));
  EXPECT_EQ(r.ReadU8(), 0x5A);
  EXPECT_TRUE(r.ok());
}

TEST(BinStream, ReadingPastTheEndReportsAnErrorAndReadsNothing) {
  // A length byte of 10 with only 3 bytes behind it.
  const uint8_t bytes[] = {10, 'a', 'b', 'c'};
  BinaryReader r(bytes, sizeof bytes);
  EXPECT_EQ(r.ReadShortString(), "");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.Position(), 0u);  // nothing consumed

  // Every kind of read at the end gives zero and keeps the flag down.
  BinaryReader e(bytes, 3);
  e.ReadU16();
  EXPECT_EQ(e.ReadU32(), 0u);
  EXPECT_EQ(e.ReadDouble(), 0.0);
  EXPECT_EQ(e.ReadLongString(), "");
  EXPECT_TRUE(e.ReadBytes(2).empty());
  EXPECT_FALSE(e.Skip(5));
  EXPECT_FALSE(e.Seek(4));
  EXPECT_FALSE(e.ok());
  EXPECT_EQ(e.ReadU8(), 'b');  // a read that fits still works
  EXPECT_FALSE(e.ok());        // but the flag stays down
  e.Reset();
  EXPECT_TRUE(e.ok());

  BinaryReader empty;
  EXPECT_EQ(empty.ReadI8(), 0);
  EXPECT_FALSE(empty.ok());
}

TEST(BinStream, WriterSeeksBackToPatchAndExtends) {
  BinaryWriter w;
  w.WriteU32(0);  // placeholder for a count
  w.WriteU16(7);
  const size_t end = w.Position();
  w.Seek(0);
  w.WriteU32(42);
  w.Seek(end);
  w.WriteU8(1);
  EXPECT_EQ(w.Size(), 7u);
  w.Seek(9);  // beyond the end: zero-filled
  w.WriteU8(2);
  BinaryReader r(w.Data());
  EXPECT_EQ(r.ReadU32(), 42u);
  EXPECT_EQ(r.ReadU16(), 7);
  EXPECT_EQ(r.ReadU8(), 1);
  EXPECT_EQ(r.ReadU16(), 0);
  EXPECT_EQ(r.ReadU8(), 2);
  EXPECT_TRUE(r.ok());
}
