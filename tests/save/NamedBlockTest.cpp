/*
 * Pins down the byte form and the buffer handling of a single named block. Write puts out two
 * 32-bit little-endian lengths, then name and data, and Read parses the same form from a
 * ByteReader. Read stops right behind the block, so blocks can follow one another in a stream. The
 * remaining tests cover who owns the buffer and when Alloc, FreeData, Read and CopyFrom replace
 * it.
 */
#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "save/DataBlock.h"

namespace {

using save_test::Bytes;

Bytes Serialise(const NamedBlock& block) {
    ByteWriter out;
    block.Write(out);
    return out.Bytes();
}

TEST(DataBlockTest, SerialisesHeaderNameAndData) {
    DataBlock block;
    block.SetName("ab");
    std::uint8_t* data = block.Alloc(3);
    data[0] = 0x11;
    data[1] = 0x22;
    data[2] = 0x33;
    // 13 is 8 bytes of lengths, 2 of name and 3 of data.
    EXPECT_EQ(block.GetTotalSize(), 13u);
    EXPECT_EQ(Serialise(block), (Bytes{2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0x11, 0x22, 0x33}));

    // A block with neither name nor data still writes its two zero lengths. Its name reads as an
    // empty string, while its data pointer is null.
    DataBlock empty;
    EXPECT_EQ(empty.GetTotalSize(), 8u);
    EXPECT_EQ(Serialise(empty), Bytes(8, 0));
    EXPECT_STREQ(empty.GetName(), "");
    EXPECT_EQ(empty.GetData(), nullptr);
}

TEST(DataBlockTest, IsNameNeedsTheSameBytesAndLength) {
    DataBlock block;
    block.SetName("ReadedFlags");
    struct Case {
        const char* text;
        int expected;
    };
    // The shortened and the extended name catch a comparison that stops at the end of the shorter
    // text.
    for (const Case& c : {Case{"ReadedFlags", 1}, Case{"readedflags", 0}, Case{"ReadedFlag", 0},
                          Case{"ReadedFlagsX", 0}, Case{"", 0}}) {
        EXPECT_EQ(block.IsName(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(block.IsName(nullptr), 0);
}

TEST(DataBlockTest, AllocReplacesZeroFilledAndSizeZeroKeepsTheBuffer) {
    DataBlock block;
    std::uint8_t* first = block.Alloc(2);
    first[0] = 7;
    // A size of 0 is a refusal and not a way to empty the block; FreeData does that.
    EXPECT_EQ(block.Alloc(0), nullptr);
    EXPECT_EQ(block.GetData(), first);
    EXPECT_EQ(block.GetDataSize(), 2u);

    // A successful Alloc ends the life of the old buffer, so the pointer in first must not be used
    // after this.
    std::uint8_t* second = block.Alloc(5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(block.GetDataSize(), 5u);
    EXPECT_EQ(Bytes(second, second + 5), Bytes(5, 0));

    block.FreeData();
    EXPECT_EQ(block.GetData(), nullptr);
    EXPECT_EQ(block.GetDataSize(), 0u);
}

TEST(DataBlockTest, ReadParsesOneBlockAndStopsBehindIt) {
    // The 0xEE belongs to whatever comes next, so the reader has to stop at 8 + 2 + 3 = 13.
    const Bytes stream{2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 1, 2, 3, 0xEE};
    ByteReader in(stream.data(), stream.size());
    DataBlock block;
    ASSERT_TRUE(block.Read(in));
    EXPECT_STREQ(block.GetName(), "ab");
    EXPECT_EQ(Bytes(block.GetData(), block.GetData() + 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(in.Position(), 13u);
}

TEST(DataBlockTest, ReadOfAnEmptyBlockLeavesNoBuffer) {
    const Bytes stream{1, 0, 0, 0, 0, 0, 0, 0, 'x', 9, 9};
    ByteReader in(stream.data(), stream.size());
    DataBlock block;
    // This buffer has to vanish in the read. Alloc(0) would keep it, so a stored size of 0 needs
    // handling of its own.
    block.Alloc(4);
    ASSERT_TRUE(block.Read(in));
    EXPECT_STREQ(block.GetName(), "x");
    EXPECT_EQ(block.GetData(), nullptr);
    EXPECT_EQ(block.GetDataSize(), 0u);
    EXPECT_EQ(in.Position(), 9u);
}

TEST(DataBlockTest, ReadRefusesLengthsPastTheEnd) {
    const Bytes good{2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 1, 2, 3};
    // The cuts from 0 to 12 bytes fall in the lengths, the name and the data in turn.
    for (std::size_t length = 0; length < good.size(); ++length) {
        ByteReader in(good.data(), length);
        DataBlock block;
        EXPECT_FALSE(block.Read(in)) << length;
    }
    // Offset 0 holds the name length and offset 4 the data size. A bounds check that added
    // 0xFFFFFFFF in 32 bits would wrap: plus 3 it gives 2, which looks as if it fits.
    for (std::size_t field : {0u, 4u}) {
        Bytes huge = good;
        save_test::PutU32(huge, field, 0xFFFFFFFF);
        ByteReader in(huge.data(), huge.size());
        DataBlock block;
        EXPECT_FALSE(block.Read(in)) << field;
    }
}

TEST(DataBlockTest, CopyFromTakesNameAndBytes) {
    DataBlock source;
    source.SetName("src");
    source.Alloc(2)[1] = 5;
    DataBlock target;
    // The target starts with another name and a larger buffer, so leftovers of either would show.
    target.SetName("old");
    target.Alloc(9);
    target.CopyFrom(source);
    EXPECT_STREQ(target.GetName(), "src");
    ASSERT_EQ(target.GetDataSize(), 2u);
    EXPECT_EQ(target.GetData()[1], 5);
    // The bytes are copied into a buffer of the target's own; a shared one would tie the two
    // blocks' lifetimes together.
    EXPECT_NE(target.GetData(), source.GetData());

    DataBlock empty;
    // Copying an empty block drops the target's data and does not leave the old bytes in place.
    target.CopyFrom(empty);
    EXPECT_EQ(target.GetData(), nullptr);
    EXPECT_EQ(target.GetDataSize(), 0u);
}

}  // namespace
