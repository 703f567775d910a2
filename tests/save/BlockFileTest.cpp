/*
 * Tests how BlockFile writes named blocks to an image, reads them back from memory, files and
 * slots, and refuses damaged input. An image is a 40-byte header, the optional summary, the key in
 * a changed form, and a payload stored raw or compressed; the tests read the header's fields at
 * fixed offsets. Blocks come either from AddBlock, as plain data, or from registered objects that
 * write and load themselves. BuildImage and ParseImage are tested directly and through the file
 * and slot calls, while WriteImage from the test support builds images that BlockFile itself would
 * not produce. A load is expected to succeed completely or leave blocks and registered objects as
 * they were.
 */
#include <gtest/gtest.h>

#include <random>

#include "ImageWriter.h"
#include "SaveTestSupport.h"
#include "engine_settings.h"
#include "support/SjisLiteral.h"

namespace {

using namespace std::string_view_literals;
using save_test::AddBlock;
using save_test::BlockContent;
using save_test::Bytes;
using save_test::BytesOf;
using save_test::ContentOf;
using save_test::ImageParts;
using save_test::PutBlock;
using save_test::PutU32;
using save_test::U32At;
using save_test::WriteImage;

// Gives a test its own BlockFile with the shared key already set, on top of the save folder of the
// base fixture. Tests that need a different key or none create further BlockFile objects.
class BlockFileTest : public save_test::SavingTest {
protected:
    // Without a key the save and load calls stop at kBlockFileNoKey, before they reach what most
    // tests are about.
    BlockFileTest() { file_.SetKey(SharedKeyBlob()); }

    Bytes Build() {
        Bytes image;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(file_.BuildImage(image), kBlockFileDone);
        return image;
    }

    BlockFile file_;
};

// mt19937 gives the same sequence for a seed with any standard library, so whether these bytes
// compress does not change from run to run. The cast keeps the low 8 bits of each number.
Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// The view borrows the vector's memory. With a temporary vector it may be used only within the
// same full expression, as the comparisons here do.
std::string_view AsText(const Bytes& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST_F(BlockFileTest, EmptyImageIsHeaderAndKey) {
    const Bytes image = Build();
    // 40 bytes of header and a 12-byte key. With no summary the key starts right at offset 40.
    ASSERT_EQ(image.size(), 52u);
    EXPECT_EQ(AsText(Bytes(image.begin(), image.begin() + 16)), "ZARIN_GAME_SAVE_");
    EXPECT_EQ(U32At(image, 16), 0u);   // blocks
    EXPECT_EQ(U32At(image, 20), 12u);  // key length
    EXPECT_EQ(U32At(image, 24), 0u);   // stored length
    EXPECT_EQ(U32At(image, 28), 0u);   // unpacked length
    EXPECT_EQ(U32At(image, 32), 0u);   // summary length
    EXPECT_EQ(U32At(image, 36), 0u);   // comment length
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(image[40 + i],
                  save_test::HeaderFormOf(static_cast<std::uint8_t>(settings::kBlockFileKey[i])))
            << i;
    }
}

TEST_F(BlockFileTest, ShortPayloadIsStoredRawAndScrambled) {
    // The payload is 8 + 2 + 3 = 13 bytes: two 32-bit lengths, then the name without a terminator,
    // then the data.
    AddBlock(file_, "ab", "\x11\x22\x33");
    const std::uint8_t summary[] = {9, 8, 7, 6};
    // AllocSummary returns the file's own buffer, which the caller fills in place before the image
    // is built.
    std::memcpy(file_.AllocSummary(4), summary, 4);
    const Bytes image = Build();

    ASSERT_EQ(image.size(), 40u + 4 + 12 + 13);
    EXPECT_EQ(U32At(image, 16), 1u);
    EXPECT_EQ(U32At(image, 24), 13u);
    // An unpacked length of 0 marks a payload stored raw.
    EXPECT_EQ(U32At(image, 28), 0u);
    EXPECT_EQ(U32At(image, 32), 4u);
    EXPECT_EQ(Bytes(image.begin() + 40, image.begin() + 44), (Bytes{9, 8, 7, 6}));
    const Bytes plain{2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0x11, 0x22, 0x33};
    // The payload starts at 40 + 4 + 12 = 56. To each byte the key byte at its index modulo 12 is
    // added, and the low 8 bits of the sum are inverted: 0x11 with a key byte of 0x20 gives 0x31,
    // stored as 0xCE. The key index counts from the start of the payload, not of the image.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto k = static_cast<std::uint8_t>(settings::kBlockFileKey[i % 12]);
        EXPECT_EQ(image[56 + i], static_cast<std::uint8_t>(~(plain[i] + k))) << i;
    }
}

// 16 bytes is the longest payload checked here for staying raw; the zeros would compress easily,
// so it is the length that decides.
TEST_F(BlockFileTest, PayloadOfSixteenBytesIsNeverCompressed) {
    AddBlock(file_, "z", std::string(7, '\0'));  // 8 + 1 + 7 = 16 bytes
    const Bytes image = Build();
    EXPECT_EQ(U32At(image, 24), 16u);
    EXPECT_EQ(U32At(image, 28), 0u);
}

TEST_F(BlockFileTest, LongPayloadIsCompressedWhenThatPays) {
    AddBlock(file_, "zeros", std::string(400, '\0'));
    const Bytes image = Build();
    const std::uint32_t payload = 8 + 5 + 400;
    EXPECT_EQ(U32At(image, 28), payload);
    // The compressed form is expected to save more than 8 bytes, not merely to be shorter.
    EXPECT_LT(U32At(image, 24), payload - 8);
    EXPECT_EQ(image.size(), 52u + U32At(image, 24));

    BlockFile loaded;
    loaded.SetKey(SharedKeyBlob());
    ASSERT_EQ(loaded.ParseImage(image.data(), image.size()), kBlockFileDone);
    EXPECT_EQ(ContentOf(loaded), ContentOf(file_));
}

// Random bytes do not shrink, so the 313 bytes must be stored as they are, with the unpacked
// length at 0.
TEST_F(BlockFileTest, IncompressiblePayloadIsStoredRaw) {
    AddBlock(file_, "noise", AsText(RandomBytes(300, 1)));
    const Bytes image = Build();
    EXPECT_EQ(U32At(image, 24), 8u + 5 + 300);
    EXPECT_EQ(U32At(image, 28), 0u);
}

TEST_F(BlockFileTest, FileAndMemoryRoundTripsKeepNamesSizesBytesAndOrder) {
    MemorySlotTable::Setup(10);
    AddBlock(file_, "BGMVolume", "\x05\0\0\0"sv);
    // The sv suffix keeps the three zero bytes; a plain C string would end after the first byte.
    AddBlock(file_, "empty", "");
    AddBlock(file_, "noise", AsText(RandomBytes(70, 2)));
    AddBlock(file_, "zeros", std::string(5000, '\0'));
    AddBlock(file_, "名前"_sjis.c_str(), "x");
    const std::vector<BlockContent> saved = ContentOf(file_);

    ASSERT_EQ(file_.SaveFile(Path("a.sav").c_str()), kBlockFileDone);
    ASSERT_EQ(file_.SaveSlot(3), kBlockFileDone);

    BlockFile fromFile;
    fromFile.SetKey(SharedKeyBlob());
    // A load replaces the blocks already held, so this one must be gone afterwards.
    AddBlock(fromFile, "stale", "gone after a load");
    ASSERT_EQ(fromFile.LoadFile(Path("a.sav").c_str()), kBlockFileDone);
    EXPECT_EQ(ContentOf(fromFile), saved);

    BlockFile fromSlot;
    fromSlot.SetKey(SharedKeyBlob());
    ASSERT_EQ(fromSlot.LoadSlot(3), kBlockFileDone);
    EXPECT_EQ(ContentOf(fromSlot), saved);
    // The second load shows that reading a slot does not use up its data, and that blocks are
    // replaced, not added again.
    ASSERT_EQ(fromSlot.LoadSlot(3), kBlockFileDone);
    EXPECT_EQ(ContentOf(fromSlot), saved);
}

// Of two blocks with one name, the registered object takes the first and the second stays among
// the data blocks, as does a block nobody registered. The object's own block is not kept as data
// as well.
TEST_F(BlockFileTest, RegisteredBlockTakesTheFirstBlockOfItsName) {
    ByteWriter payload;
    PutBlock(payload, "Unknown", "u");
    PutBlock(payload, "Scene", "first");
    PutBlock(payload, "Scene", "second");
    const Bytes image = WriteImage(ImageParts{payload.Bytes(), 3});

    save_test::TestSceneBlock scene;
    file_.Register(&scene, "Scene");
    ASSERT_EQ(file_.ParseImage(image.data(), image.size()), kBlockFileDone);
    EXPECT_EQ(scene.text, "first");
    EXPECT_EQ(ContentOf(file_),
              (std::vector<BlockContent>{{"Unknown", BytesOf("u")}, {"Scene", BytesOf("second")}}));
    EXPECT_EQ(AsText(Bytes(file_.FindBlockData("Scene"), file_.FindBlockData("Scene") + 6)),
              "second");
}

// Unless RequireRegisteredBlocks is switched on, an image without a registered block still loads,
// and the object simply is not called upon to change.
TEST_F(BlockFileTest, RegisteredBlockWithoutDataKeepsItsState) {
    save_test::TestSceneBlock scene;
    scene.text = "kept";
    file_.Register(&scene, "Scene");
    ByteWriter payload;
    PutBlock(payload, "Other", "o");
    const Bytes image = WriteImage(ImageParts{payload.Bytes(), 1});
    ASSERT_EQ(file_.ParseImage(image.data(), image.size()), kBlockFileDone);
    EXPECT_EQ(scene.text, "kept");
    EXPECT_EQ(file_.DataBlocks().size(), 1u);
}

// An image must hold every registered block but the optional ones, which keep their state.
TEST_F(BlockFileTest, AnImageMayLackAnOptionalRegisteredBlockButNoOther) {
    struct OptionalBlock : save_test::TestSceneBlock {
        bool IsOptional() const override { return true; }
    };
    save_test::TestSceneBlock scene;
    OptionalBlock extra;
    extra.text = "kept";
    file_.RequireRegisteredBlocks(true);
    file_.Register(&scene, "Scene");
    file_.Register(&extra, "Extra");
    ByteWriter withoutExtra;
    PutBlock(withoutExtra, "Scene", "loaded");
    Bytes image = WriteImage(ImageParts{withoutExtra.Bytes(), 1});
    ASSERT_EQ(file_.ParseImage(image.data(), image.size()), kBlockFileDone);
    EXPECT_EQ(scene.text, "loaded");
    EXPECT_EQ(extra.text, "kept");

    ByteWriter withoutScene;
    PutBlock(withoutScene, "Extra", "new");
    image = WriteImage(ImageParts{withoutScene.Bytes(), 1});
    // Extra does have data in this image, yet must keep its old text: the missing Scene has to be
    // noticed before any object's new state takes effect.
    EXPECT_EQ(file_.ParseImage(image.data(), image.size()), kBlockFileBadPayload);
    EXPECT_EQ(scene.text, "loaded");
    EXPECT_EQ(extra.text, "kept");
}

TEST_F(BlockFileTest, ImagesFromTheTestWriterLoad) {
    ByteWriter payload;
    PutBlock(payload, "a", std::string(64, 'q'));
    for (bool compress : {false, true}) {
        ImageParts parts{payload.Bytes(), 1};
        parts.compress = compress;
        const Bytes image = WriteImage(parts);
        // A non-zero unpacked length is what tells a compressed payload from a raw one.
        EXPECT_EQ(U32At(image, 28) != 0, compress);
        ASSERT_EQ(file_.ParseImage(image.data(), image.size()), kBlockFileDone) << compress;
        EXPECT_EQ(ContentOf(file_), (std::vector<BlockContent>{{"a", Bytes(64, 'q')}}));
    }
}

// Registering under a name already in use replaces the earlier object and puts the new one at the
// end of the order. Registering also gives the object its name, and lookup is case-sensitive.
TEST_F(BlockFileTest, RegisterReplacesFindsAndUnregisters) {
    save_test::TestSceneBlock first, second, other;
    file_.Register(&first, "Scene");
    file_.Register(&other, "Other");
    file_.Register(&second, "Scene");
    EXPECT_EQ(file_.FindRegistered("Scene"), &second);
    EXPECT_STREQ(second.GetName(), "Scene");
    EXPECT_EQ(file_.FindRegistered("scene"), nullptr);

    // Registration order decides the payload order: Other, then the second Scene.
    other.text = "o";
    second.text = "s";
    const Bytes image = Build();
    EXPECT_EQ(U32At(image, 16), 2u);
    // A reader with nothing registered receives the objects' output as plain data blocks, which
    // makes the written names, order and bytes visible.
    BlockFile plain;
    plain.SetKey(SharedKeyBlob());
    ASSERT_EQ(plain.ParseImage(image.data(), image.size()), kBlockFileDone);
    EXPECT_EQ(ContentOf(plain),
              (std::vector<BlockContent>{{"Other", BytesOf("o")}, {"Scene", BytesOf("s")}}));

    file_.Unregister("Scene");
    EXPECT_EQ(file_.FindRegistered("Scene"), nullptr);
    EXPECT_EQ(file_.FindRegistered("Other"), &other);
}

// The announced size goes into the block's header, so writing 20 bytes after announcing 1 would
// make the following blocks unreadable. The build fails instead, and SaveFile must fail before it
// creates a file.
TEST_F(BlockFileTest, BlockThatMisstatesItsSizeIsNotWritten) {
    class Liar : public save_test::TestSceneBlock {
    public:
        std::uint32_t GetDataSize() const override { return 1; }
    } liar;
    liar.text = "longer than one byte";
    file_.Register(&liar, "Liar");
    Bytes image;
    EXPECT_EQ(file_.BuildImage(image), kBlockFileNoBuffer);
    EXPECT_EQ(file_.SaveFile(Path("liar.sav").c_str()), kBlockFileNoBuffer);
    EXPECT_FALSE(folder_.HostFileExists("liar.sav"));
}

TEST_F(BlockFileTest, ResetForgetsBlocksAndSummaryButNotRegisteredObjects) {
    save_test::TestSceneBlock scene;
    scene.text = "alive";
    file_.Register(&scene, "Scene");
    AddBlock(file_, "data", "d");
    file_.AllocSummary(8);
    // Reset drops the registration but does not destroy the object, which belongs to the test. The
    // key survives: the image built below is again 52 bytes, header and key.
    file_.Reset();
    EXPECT_TRUE(file_.DataBlocks().empty());
    EXPECT_EQ(file_.FindRegistered("Scene"), nullptr);
    EXPECT_EQ(file_.Summary(), nullptr);
    EXPECT_EQ(file_.SummarySize(), 0u);
    EXPECT_EQ(scene.text, "alive");
    EXPECT_EQ(Build().size(), 52u);
}

TEST_F(BlockFileTest, AllocSummaryIsZeroFilled) {
    std::uint8_t* summary = file_.AllocSummary(16);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(Bytes(summary, summary + 16), Bytes(16, 0));
    // A size of 0 gives no buffer and also drops the summary allocated before.
    EXPECT_EQ(file_.AllocSummary(0), nullptr);
    EXPECT_EQ(file_.SummarySize(), 0u);
}

// One table of the result codes an operation gives for each kind of bad input.
TEST_F(BlockFileTest, ResultCodes) {
    MemorySlotTable::Setup(10);
    BlockFile unkeyed;
    EXPECT_EQ(unkeyed.SaveFile(Path("x.sav").c_str()), kBlockFileNoKey);
    EXPECT_EQ(unkeyed.SaveSlot(0), kBlockFileNoKey);
    EXPECT_FALSE(folder_.HostFileExists("x.sav"));
    // A save refused for want of a key must leave the slot empty too.
    EXPECT_EQ(MemorySlotTable::Instance().GetData(0), nullptr);

    AddBlock(file_, "data", "payload");
    ASSERT_EQ(file_.SaveFile(Path("good.sav").c_str()), kBlockFileDone);
    // A file that cannot be created is 2; a write that fails once it exists is 4.
    folder_.MakeHostFolder("folder.sav");
    // One path lies in a folder that does not exist, the other names a folder instead of a file.
    EXPECT_EQ(file_.SaveFile(Path("missing\\x.sav").c_str()), kBlockFileCannotOpen);
    EXPECT_EQ(file_.SaveFile(Path("folder.sav").c_str()), kBlockFileCannotOpen);
    // Makes the next atomic write fail with nothing written.
    folder_.Files().FailAtomicWrites(1, 0);
    EXPECT_EQ(file_.SaveFile(Path("new.sav").c_str()), kBlockFileBadWrite);
    EXPECT_FALSE(folder_.HostFileExists("new.sav"));
    ASSERT_EQ(file_.SaveSlot(0), kBlockFileDone);
    EXPECT_EQ(unkeyed.LoadFile(Path("good.sav").c_str()), kBlockFileNoKey);
    EXPECT_EQ(unkeyed.PeekFile(Path("good.sav").c_str()), kBlockFileNoKey);
    EXPECT_EQ(unkeyed.LoadSlot(0), kBlockFileNoKey);

    EXPECT_EQ(file_.LoadFile(Path("missing.sav").c_str()), kBlockFileCannotOpen);
    EXPECT_EQ(file_.PeekFile(Path("missing.sav").c_str()), kBlockFileCannotOpen);
    // An existing file that cannot be read gives the same code as a missing one.
    folder_.Files().FailReadsOf("good.sav");
    EXPECT_EQ(file_.LoadFile(Path("good.sav").c_str()), kBlockFileCannotOpen);
    // Clears the injected read fault, since good.sav is read again further down.
    folder_.Files().ClearFaults();

    // Ten slots are numbered 0 to 9, so 10 is the first one outside. Loading from outside counts
    // as cannot open, saving to it as a bad write.
    EXPECT_EQ(file_.LoadSlot(1), kBlockFileCannotOpen);   // never saved
    EXPECT_EQ(file_.LoadSlot(10), kBlockFileCannotOpen);  // outside the table
    EXPECT_EQ(file_.LoadSlot(-1), kBlockFileCannotOpen);
    EXPECT_EQ(file_.SaveSlot(10), kBlockFileBadWrite);
    EXPECT_EQ(file_.SaveSlot(-1), kBlockFileBadWrite);

    const std::string good = folder_.ReadHostFile("good.sav");
    // The first 16 bytes are the signature. A single changed bit in any of them must be enough for
    // both loading and peeking to refuse the file.
    for (int i = 0; i < 16; ++i) {
        std::string flipped = good;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x01);
        folder_.WriteHostFile("bad.sav", flipped);
        EXPECT_EQ(file_.LoadFile(Path("bad.sav").c_str()), kBlockFileBadWrite) << i;
        EXPECT_EQ(file_.PeekFile(Path("bad.sav").c_str()), kBlockFileBadWrite) << i;
    }

    BlockFile foreign;
    // This key also has 12 characters, so only its bytes, not its length, differ from the shared
    // key.
    foreign.SetKey(MakeKeyBlob("another-key!"));
    AddBlock(foreign, "data", "foreign");
    std::memcpy(foreign.AllocSummary(4), "\x01\x02\x03\x04", 4);
    ASSERT_EQ(foreign.SaveFile(Path("foreign.sav").c_str()), kBlockFileDone);
    BlockFile peeker;
    peeker.SetKey(SaveListKeyBlob());
    // Peeking needs some key set but not the file's own, because the summary is stored unscrambled
    // in front of the payload. Loading the same file under a different key is refused.
    EXPECT_EQ(peeker.PeekFile(Path("foreign.sav").c_str()), kBlockFileDone);
    ASSERT_EQ(peeker.SummarySize(), 4u);
    EXPECT_EQ(Bytes(peeker.Summary(), peeker.Summary() + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(file_.LoadFile(Path("foreign.sav").c_str()), kBlockFileOtherKey);
    BlockFile shortKey;
    // A key of another length must be refused as a different key as well.
    shortKey.SetKey(MakeKeyBlob("ZRN"));
    EXPECT_EQ(shortKey.LoadFile(Path("good.sav").c_str()), kBlockFileOtherKey);

    Bytes corrupt = BytesOf(good);
    // Offset 16 holds the block count; the payload still contains a single block.
    PutU32(corrupt, 16, 2);  // one block more than the payload holds
    folder_.WriteHostFile("corrupt.sav", corrupt);
    EXPECT_EQ(file_.LoadFile(Path("corrupt.sav").c_str()), kBlockFileBadPayload);

    // The failed loads left the blocks of the last good one.
    EXPECT_EQ(ContentOf(file_), (std::vector<BlockContent>{{"data", BytesOf("payload")}}));
}

TEST_F(BlockFileTest, PeekReadsTheSummaryAndChangesNoBlock) {
    std::memcpy(file_.AllocSummary(8), "summary!", 8);
    AddBlock(file_, "data", "d");
    ASSERT_EQ(file_.SaveFile(Path("s.sav").c_str()), kBlockFileDone);

    BlockFile list;
    list.SetKey(SaveListKeyBlob());
    // The list file's own block shows that peeking takes over the summary and leaves the blocks
    // alone.
    AddBlock(list, "own", "o");
    ASSERT_EQ(list.PeekFile(Path("s.sav").c_str()), kBlockFileDone);
    EXPECT_EQ(AsText(Bytes(list.Summary(), list.Summary() + list.SummarySize())), "summary!");
    EXPECT_EQ(ContentOf(list), (std::vector<BlockContent>{{"own", BytesOf("o")}}));
}

// A sample of every shape of image: summary, several blocks, raw and compressed payloads.
std::vector<Bytes> SampleImages() {
    std::vector<Bytes> images;
    for (bool compress : {false, true}) {
        ByteWriter payload;
        // The long runs of one letter make the second image worth compressing, while the short
        // contents keep the first one small and raw.
        PutBlock(payload, "first", compress ? std::string(100, 'a') : "1");
        PutBlock(payload, "second", compress ? std::string(50, 'b') : "22");
        ImageParts parts{payload.Bytes(), 2};
        parts.summary = {1, 2, 3, 4, 5, 6, 7, 8};
        parts.compress = compress;
        images.push_back(WriteImage(parts));
        EXPECT_EQ(U32At(images.back(), 28) != 0, compress);
    }
    return images;
}

// Starts with a data block, a summary and a registered object that a refused image must not
// disturb. The object is registered as \"second\", a name the sample images contain, so a load
// that stopped halfway could be seen in its text.
class RefusedImageTest : public BlockFileTest {
protected:
    RefusedImageTest() {
        file_.Register(&scene_, "second");
        scene_.text = "scene before";
        AddBlock(file_, "before", "b");
        std::memcpy(file_.AllocSummary(2), "sm", 2);
    }

    // Nothing of the file or its registered block changed.
    void ExpectUnchanged(bool summaryToo) {
        EXPECT_EQ(scene_.text, "scene before");
        EXPECT_EQ(ContentOf(file_), (std::vector<BlockContent>{{"before", BytesOf("b")}}));
        if (summaryToo) {
            ASSERT_EQ(file_.SummarySize(), 2u);
            EXPECT_EQ(AsText(Bytes(file_.Summary(), file_.Summary() + 2)), "sm");
        }
    }

    save_test::TestSceneBlock scene_;
};

// Shows that the samples are valid as they stand, so the refusals in the tests below come from the
// damage and not from the samples.
TEST_F(RefusedImageTest, SampleImagesLoad) {
    for (const Bytes& image : SampleImages()) {
        BlockFile fresh;
        fresh.SetKey(SharedKeyBlob());
        EXPECT_EQ(fresh.ParseImage(image.data(), image.size()), kBlockFileDone);
        EXPECT_EQ(fresh.DataBlocks().size(), 2u);
    }
}

TEST_F(RefusedImageTest, EveryTruncationIsRefusedWithNothingChanged) {
    for (const Bytes& image : SampleImages()) {
        // Starts at length 0, an empty vector whose data() may be null, and stops one byte short
        // of the whole image.
        for (std::size_t length = 0; length < image.size(); ++length) {
            // A copy of exactly that length, so the sanitizer sees any read past its end.
            const Bytes truncated(image.begin(), image.begin() + length);
            EXPECT_EQ(file_.ParseImage(truncated.data(), truncated.size()), kBlockFileBadWrite)
                << length;
            ExpectUnchanged(true);
        }
    }
}

TEST_F(RefusedImageTest, EveryLengthFieldAtItsMaximumIsRefused) {
    struct Case {
        std::size_t offset;
        const char* field;
        BlockFileResult expected;
    };
    // Lengths that say where the parts of the image lie give a bad write, while the block count
    // and unpacked length, which describe the payload's contents, give a bad payload.
    const Case cases[] = {
        {16, "block count", kBlockFileBadPayload},  {20, "key length", kBlockFileBadWrite},
        {24, "stored length", kBlockFileBadWrite},  {28, "unpacked length", kBlockFileBadPayload},
        {32, "summary length", kBlockFileBadWrite}, {36, "comment length", kBlockFileBadWrite},
    };
    for (const Bytes& image : SampleImages()) {
        for (const Case& c : cases) {
            // Set again for each field, because a case refused for its payload may have replaced
            // the summary.
            std::memcpy(file_.AllocSummary(2), "sm", 2);
            Bytes bad = image;
            // In the raw sample this turns an unpacked length of 0 into a huge one, so the payload
            // is then treated as compressed.
            PutU32(bad, c.offset, 0xFFFFFFFF);
            EXPECT_EQ(file_.ParseImage(bad.data(), bad.size()), c.expected) << c.field;
            ExpectUnchanged(c.expected == kBlockFileBadWrite);
        }
    }
}

TEST_F(RefusedImageTest, MalformedPayloadsAreRefusedWithNothingChanged) {
    struct Case {
        const char* what;
        Bytes payload;
        std::uint32_t blockCount;
    };
    // The first block takes 8 + 5 + 1 = 14 bytes and the second 8 + 6 + 2 = 16, so the payload is
    // 30 bytes and the second block's data length is at 14 + 4.
    ByteWriter good;
    PutBlock(good, "first", "1");
    PutBlock(good, "second", "22");
    Bytes hugeName = good.Bytes();
    // A length of 0xFFFFFFFF also catches sums that overflow: 8 + 0xFFFFFFFF + 1 is 8 again in 32
    // bits and would seem to fit.
    PutU32(hugeName, 0, 0xFFFFFFFF);
    Bytes hugeData = good.Bytes();
    PutU32(hugeData, 4, 0xFFFFFFFF);
    Bytes pastEnd = good.Bytes();
    // Three data bytes from offset 28 would end at 31, one past the 30 there are.
    PutU32(pastEnd, 14 + 4, 3);  // the second block claims one byte more than there is
    const Bytes cut(good.Bytes().begin(), good.Bytes().end() - 1);
    // A block needs at least its 8 bytes of lengths. The count 0x20000000 times 8 is exactly 2^32,
    // which is 0 in 32 bits, so a check that multiplies in 32 bits would let it through.
    const Case cases[] = {
        {"more blocks than the payload holds", good.Bytes(), 3},
        {"a block count no payload could hold", good.Bytes(), 0x20000000},
        {"a name longer than the payload", hugeName, 2},
        {"data longer than the payload", hugeData, 2},
        {"data running past the end", pastEnd, 2},
        {"payload ending inside a block", cut, 2},
        {"header cut short", Bytes{1, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        // Both forms must end in the same result, so the block checks have to apply to the
        // unpacked bytes as well.
        for (bool compress : {false, true}) {
            ImageParts parts{c.payload, c.blockCount};
            parts.compress = compress;
            const Bytes image = WriteImage(parts);
            EXPECT_EQ(file_.ParseImage(image.data(), image.size()), kBlockFileBadPayload)
                << c.what << (compress ? " (compressed)" : "");
            ExpectUnchanged(false);
        }
    }
}

TEST_F(RefusedImageTest, CompressedPayloadThatDoesNotDecodeIsRefused) {
    // 200 zero bytes compress well, and the assertion below makes sure the image really is
    // compressed before its length field is changed.
    ImageParts parts{Bytes(200, 0), 0};
    parts.compress = true;
    Bytes image = WriteImage(parts);
    ASSERT_NE(U32At(image, 28), 0u);
    // Ask for more than the stream can produce, yet less than the codec's cap.
    PutU32(image, 28, U32At(image, 28) + 1);
    EXPECT_EQ(file_.ParseImage(image.data(), image.size()), kBlockFileBadPayload);
    ExpectUnchanged(false);
}

// The refusing block stands between two good ones. The scene's data comes before it and must not
// take effect, and the extra block after it must not appear among the data blocks.
TEST_F(RefusedImageTest, RegisteredBlockThatRefusesItsDataFailsTheWholeLoad) {
    save_test::TestStateBlock state(nullptr, 4);
    // A value other than 0 shows whether the refused block was cleared or partly overwritten.
    state.GetVariables()[0] = 42;
    file_.Register(&state, "State");
    ByteWriter payload;
    PutBlock(payload, "second", "new scene");
    PutBlock(payload, "State", "too short");
    PutBlock(payload, "extra", "e");
    const Bytes image = WriteImage(ImageParts{payload.Bytes(), 3});
    EXPECT_EQ(file_.ParseImage(image.data(), image.size()), kBlockFileBadPayload);
    ExpectUnchanged(false);
    EXPECT_EQ(state.GetVariables()[0], 42);
}

TEST_F(BlockFileTest, InterruptedWriteLeavesTheOldFileLoadable) {
    AddBlock(file_, "data", "old contents");
    ASSERT_EQ(file_.SaveFile(Path("keep.sav").c_str()), kBlockFileDone);
    AddBlock(file_, "data", std::string(3000, 'n'));
    // The write breaks off before the first byte, inside the 16-byte signature, and past the 52
    // bytes of header and key. In all three cases the old file must stay whole, which writing
    // directly over it could not ensure.
    for (std::size_t written : {std::size_t{0}, std::size_t{10}, std::size_t{60}}) {
        folder_.Files().FailAtomicWrites(1, written);
        EXPECT_EQ(file_.SaveFile(Path("keep.sav").c_str()), kBlockFileBadWrite) << written;
    }
    BlockFile loaded;
    loaded.SetKey(SharedKeyBlob());
    ASSERT_EQ(loaded.LoadFile(Path("keep.sav").c_str()), kBlockFileDone);
    EXPECT_EQ(ContentOf(loaded), (std::vector<BlockContent>{{"data", BytesOf("old contents")}}));
}

// A blob is a 16-bit length, low byte first, followed by that many changed key bytes: 2 + 12 = 14
// here. KeyFromBlob reverses the change and returns an empty key when the blob is shorter than its
// length says or has no length at all.
TEST(BlockFileKeyTest, BlobRoundTripsAndHidesTheKey) {
    const KeyBlob blob = MakeKeyBlob("ZRN-HOROMEKI");
    ASSERT_EQ(blob.size(), 14u);
    EXPECT_EQ(blob[0], 12);
    EXPECT_EQ(blob[1], 0);
    // The search skips the two length bytes and looks for the start of the key in readable form.
    EXPECT_EQ(std::string(blob.begin() + 2, blob.end()).find("ZRN"), std::string::npos);
    const std::vector<std::uint8_t> key = KeyFromBlob(blob);
    EXPECT_EQ(std::string(key.begin(), key.end()), "ZRN-HOROMEKI");

    EXPECT_TRUE(KeyFromBlob(KeyBlob{12, 0, 1, 2}).empty());  // shorter than it says
    EXPECT_TRUE(KeyFromBlob(KeyBlob{}).empty());
    EXPECT_EQ(SharedKeyBlob(), MakeKeyBlob(settings::kBlockFileKey));
    EXPECT_EQ(SaveListKeyBlob(), MakeKeyBlob(settings::kSaveListKey));
    EXPECT_EQ(KeyFromBlob(SharedKeyBlob()).size(), 12u);
    // The two keys must differ, or the tests that peek with the list key would not show that
    // peeking works without the file's own key.
    EXPECT_NE(KeyFromBlob(SharedKeyBlob()), KeyFromBlob(SaveListKeyBlob()));
}

}  // namespace
