/*
 * Checks a bounds-checked reader over a byte array: values are little-endian, reads advance the
 * position, and the first read, skip or seek past the end makes the reader fail for good. Has asks
 * without failing.
 */
#include "app/ByteReader.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsLittleEndianAndFailsPastTheEnd) {
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    ByteReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.U32(), 0x04030201u);
    EXPECT_FALSE(reader.Has(2));
    EXPECT_EQ(reader.U16(), 0);
    EXPECT_TRUE(reader.Failed());
    // One byte is still unread, but a failed reader reports none left.
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteReader, HasChecksHugeCountsWithoutWrapping) {
    const std::uint8_t bytes[4] = {};
    ByteReader reader(bytes, sizeof bytes);
    // From position 1, adding the 64-bit count below would wrap to 0 and seem to fit; adding
    // 0xFFFFFFFF would do so in 32 bits.
    reader.U8();
    EXPECT_FALSE(reader.Has(0xFFFFFFFFFFFFFFFFull));
    EXPECT_FALSE(reader.Skip(0xFFFFFFFFull));
    EXPECT_TRUE(reader.Failed());
}

TEST(ByteReader, FailedReadsLeaveTheDestinationAndStayFailed) {
    // Little-endian, these are 0x3F800000, which is 1.0f, and 0xFFFFFFFE, which is -2.
    const std::uint8_t bytes[] = {0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF};
    ByteReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.F32(), 1.0f);
    EXPECT_EQ(reader.I32(), -2);
    EXPECT_TRUE(reader.View(0).empty());
    EXPECT_TRUE(reader.Bytes(nullptr, 0));  // nothing asked, nothing wrong
    EXPECT_FALSE(reader.Failed());

    // Leaves two bytes, too few for the four asked for next.
    ASSERT_TRUE(reader.Seek(6));
    std::uint8_t destination[4] = {1, 2, 3, 4};
    EXPECT_FALSE(reader.Bytes(destination, 4));
    EXPECT_EQ(destination[0], 1);  // untouched
    EXPECT_TRUE(reader.Failed());
    EXPECT_FALSE(reader.Seek(0));  // a failed reader stays failed
    EXPECT_TRUE(reader.View(1).empty());
    EXPECT_FALSE(reader.Bytes(destination, 0));
}

TEST(ByteReader, SeekAndSkipStayInsideTheImage) {
    const std::uint8_t bytes[4] = {0x11, 0x22, 0x33, 0x44};
    // Position 4, the end itself, is valid. The count 0x100000000 would pass as 0 if cut to 32
    // bits.
    const struct {
        std::uint64_t seek;
        std::uint64_t skip;
        bool ok;
    } cases[] = {
        {0, 4, true},  {4, 0, true},  {2, 2, true},
        {5, 0, false}, {3, 2, false}, {0, 0x100000000ull, false},
    };
    for (const auto& c : cases) {
        ByteReader reader(bytes, sizeof bytes);
        const bool ok = reader.Seek(c.seek) && reader.Skip(c.skip);
        EXPECT_EQ(ok, c.ok) << c.seek << " + " << c.skip;
        EXPECT_EQ(reader.Failed(), !c.ok);
        if (c.ok) {
            EXPECT_EQ(reader.Position(), c.seek + c.skip);
        }
    }
    ByteReader reader(bytes, sizeof bytes);
    reader.Skip(1);
    const std::span<const std::uint8_t> view = reader.View(2);
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view[0], 0x22);
    // View moved the position from 1 to 3.
    EXPECT_EQ(reader.Here()[0], 0x44);
}
