/*
 * Packs values into a byte array without any type or length marks, then reads them back. The
 * reader therefore has to ask for the same types in the same order and must know the length of a
 * byte array beforehand.
 */
#include <gtest/gtest.h>

#include "framework/serialization/BinaryBuilder.h"
#include "runtime/Errors.h"

namespace Quorvel {
namespace {

TEST(BinaryBuilder, AppendsLittleEndianValues) {
    BinaryBuilder builder;
    builder.AddValue(int32_t{1}).AddValue(1.0).AddValue(u'\u00E9').AddValue(u'A').AddValue(true);
    const ByteArray first = builder.ToArray();
    // Numbers take their full width, but characters are written as UTF-8: U+00E9 takes two bytes
    // and A takes one.
    EXPECT_EQ(first, (ByteArray{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0xC3, 0xA9, 0x41, 1}));
    builder.AddValue(ByteArray{7, 8});
    EXPECT_EQ(builder.ToArray().size(), first.size() + 2);
    EXPECT_EQ(BinaryBuilder().ToArray(), ByteArray{});
    // Half of a surrogate pair has no UTF-8 form.
    EXPECT_THROW(BinaryBuilder().AddValue(u'\xD800'), ArgumentException);
}

TEST(BinaryParser, ReadsInTheSameOrderAndStopsAtTheEnd) {
    const ByteArray record = BinaryBuilder().AddValue(int16_t{-2}).AddValue(2.5f).AddValue(ByteArray{9}).ToArray();
    BinaryParser parser(record);
    int16_t small = 0;
    float real = 0;
    ByteArray tail;
    parser.ReadValue(small).ReadValue(real).ReadValue(tail, 1);
    EXPECT_EQ(small, -2);
    EXPECT_EQ(real, 2.5f);
    EXPECT_EQ(tail, ByteArray{9});

    const ByteArray pair{0, 1};
    BinaryParser wide(pair);
    uint16_t number = 0;
    wide.ReadValue(number);
    EXPECT_EQ(number, 256);
    EXPECT_THROW(wide.ReadValue(number), IndexOutOfRangeException);
    EXPECT_EQ(wide.Offset(), 2);
    uint8_t byte = 0;
    EXPECT_THROW(wide.ReadValue(byte), IndexOutOfRangeException);
    // A failed one-byte read has already moved the offset, from 2 to 3, whereas the failed
    // two-byte read above left it at 2.
    EXPECT_EQ(wide.Offset(), 3);

    BinaryParser empty(pair);
    empty.ReadValue(tail, 0);
    EXPECT_TRUE(tail.empty());
    EXPECT_EQ(empty.Offset(), 0);
    EXPECT_THROW(empty.ReadValue(tail, -1), ArgumentException);
    // An empty read at the very end touches no byte.
    empty.ReadValue(tail, 2).ReadValue(tail, 0);
    EXPECT_TRUE(tail.empty());
    EXPECT_EQ(empty.Offset(), 2);
}

}  // namespace
}  // namespace Quorvel
