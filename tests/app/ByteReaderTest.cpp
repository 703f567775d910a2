#include "app/ByteReader.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsLittleEndianAndFailsPastTheEnd) {
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    ByteReader reader(bytes, sizeof bytes);
    EXPECT_EQ(reader.U32(), 0x04030201u);
    EXPECT_FALSE(reader.Has(2));
    EXPECT_EQ(reader.U16(), 0);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteReader, HasChecksHugeCountsWithoutWrapping) {
    const std::uint8_t bytes[4] = {};
    ByteReader reader(bytes, sizeof bytes);
    reader.U8();
    EXPECT_FALSE(reader.Has(0xFFFFFFFFFFFFFFFFull));
    EXPECT_FALSE(reader.Skip(0xFFFFFFFFull));
    EXPECT_TRUE(reader.Failed());
}
