// The message script's file stack: the file commands, the saved block and its refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"
#include "save/DataBlock.h"
#include "scene/SceneFixture.h"

namespace {

using scene_test::SceneFixture;

// Lives at namespace scope because the clearer installed in SetUp() captures nothing.
int g_recordClears = 0;

// Calls "b.bin"; once b returns, r1 := 11 and wait code 1.
constexpr char kCallsB[] = R"(
    callfile "b.bin"
    mov r1, 11
    result 1
    .word 0
)";

class NovelFileStackTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_recordClears = 0;
        SetNovelRecordsClearer([] { ++g_recordClears; });
        // Set before AllocVariables(), as the stack is expected to hold this many variables.
        // OneFileBlock() defaults to the same 512, and a block with another count is refused.
        SetNovelVariableCount(512);
        info_.AllocVariables();
    }
    void TearDown() override {
        info_.Clear();
        SceneFixture::TearDown();
    }

    // Steps the top file as the message window does: words up to a 0 word through
    // ExecCommand; declined words are recorded.
    std::uint32_t Step() {
        // On an empty stack there is no file to reset, and FetchWord() returns 0, which ends the
        // loop at once.
        if (NovelFile* top = info_.Top()) {
            top->ResetFields();
        }
        // Words are fetched through the stack and not through the file found above, since a
        // command may push, pop or replace the top. After a callfile the next word already comes
        // from the called file.
        for (std::uint32_t word = info_.FetchWord(); word != 0; word = info_.FetchWord()) {
            if (info_.ExecCommand(word) == 0) {
                declined_.push_back(word);
            }
        }
        return info_.GetResult();
    }

    // The block's serialised data, as a load hands it over.
    static DataBlock Saved(const NovelFileMgrInfo& info) {
        ByteWriter out;
        info.Write(out);
        DataBlock block;
        ByteReader in(out.Bytes().data(), out.Size());
        EXPECT_TRUE(block.Read(in));
        return block;
    }

    // A block whose data is the given bytes.
    static DataBlock BlockOf(const std::vector<std::uint8_t>& data) {
        DataBlock block;
        block.SetName("NovelFileMgrInfo");
        // Without bytes Alloc() is not called at all, which gives the "empty" case a block with no
        // data.
        if (!data.empty()) {
            std::memcpy(block.Alloc(static_cast<std::uint32_t>(data.size())), data.data(),
                        data.size());
        }
        return block;
    }

    NovelFileMgrInfo info_;
    std::vector<std::uint32_t> declined_;
};

TEST_F(NovelFileStackTest, CallJumpAndReturnChangeTheDepthAndReadNamesFromTheCaller) {
    WriteMessage("a.bin", kCallsB);
    WriteMessage("b.bin", R"(
        mov r0, 22
        result 2
        .word 0
        jumpfile "c.bin"
    )");
    // "b.bin" stands only in c's string table, which the jump replaces while it opens.
    WriteMessage("c.bin", R"(
        .word 70
        push "b.bin"
        jumpfilepop
    )");
    ASSERT_NE(info_.PushFile(), nullptr);
    ASSERT_EQ(info_.Top()->Open("a.bin"), 1);

    // The 2 is b's result: the step runs on from a's call into b and stops at b's 0 word, before
    // a's own mov and result.
    EXPECT_EQ(Step(), 2u);
    ASSERT_EQ(info_.Depth(), 2);
    EXPECT_EQ(info_.Top()->Name(), "b.bin");
    EXPECT_EQ(info_.Top()->GetVCP().GetRegisterMain(0), 22u);

    // The jump keeps the depth; c hands word 70 back and jumps back to b from its own table.
    Step();
    EXPECT_EQ(info_.Depth(), 2);
    EXPECT_EQ(declined_, std::vector<std::uint32_t>{70});
    EXPECT_EQ(info_.Top()->Name(), "b.bin");
    // Word 7 lies just behind b's first 0 word, so the reopened b ran from its start up to that
    // stop again.
    EXPECT_EQ(info_.Top()->GetVCP().Main()[VCPContext::kIP], 7u);
}

TEST_F(NovelFileStackTest, ReturnPopsClearsTheRecordsAndAnEmptyStackHandlesEverything) {
    WriteMessage("a.bin", kCallsB);
    WriteMessage("b.bin", "returnfile\n");
    info_.PushFile();
    info_.Top()->Open("a.bin");
    // One step covers the call, b's immediate return and the rest of a, hence a's result 1 and r1
    // = 11.
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(info_.Depth(), 1);
    EXPECT_EQ(g_recordClears, 1);
    EXPECT_EQ(info_.Top()->GetVCP().GetRegisterMain(1), 11u);

    WriteMessage("r.bin", "returnfile\n");
    info_.Top()->Open("r.bin");
    info_.Top()->Restart();
    Step();
    EXPECT_EQ(info_.Depth(), 0);
    // With no file left, commands count as handled whatever their number, so Step() would record
    // none as declined.
    EXPECT_EQ(info_.ExecCommand(17), 1);
    EXPECT_EQ(info_.ExecCommand(99), 1);
    EXPECT_EQ(info_.FetchWord(), 0u);
    // Has no result to check; it only has to do no harm on an empty stack.
    info_.Jump(8);
}

// The failed file has no code, so fetching gives 0 and the step ends there; a's "result 3" is not
// reached.
TEST_F(NovelFileStackTest, AFileThatFailsToOpenStaysOnTheStackEmpty) {
    WriteMessage("a.bin", "callfile \"missing.bin\"\nresult 3\n.word 0\n");
    info_.PushFile();
    info_.Top()->Open("a.bin");
    Step();
    ASSERT_EQ(info_.Depth(), 2);
    EXPECT_EQ(info_.Top()->GetVCP().CodeWordCount(), 0u);
    EXPECT_EQ(info_.FetchWord(), 0u);
}

TEST_F(NovelFileStackTest, TheBlockHoldsVariablesAndEveryFileWithItsWholeDataArea) {
    // No file is on the stack yet: 8 bytes of counts and 4 x 512 of variables.
    EXPECT_EQ(info_.GetDataSize(), 2056u);

    WriteMessage("a.bin", R"(
        .data 10
        mov data[0], 0x11223344
        mov data[36], 0x55667788
        push 5
        callfile "b.bin"
        .word 0
    )");
    WriteMessage("b.bin", "push 6\npush 7\nresult 4\n.word 0\nmov r0, 1\n");
    info_.PushFile();
    info_.Top()->Open("a.bin");
    // The first step runs a up to its call and b to its 0 word, leaving 6 and 7 on b's stack. The
    // second runs b's last mov and ends where the code does.
    Step();
    Step();
    info_.GetVariables()[3] = -9;
    ASSERT_EQ(info_.Depth(), 2);
    // 8 + 4 x 512, then 1140 + name + 4 x data words per file.
    EXPECT_EQ(info_.GetDataSize(), 2056u + (1140 + 5 + 40) + (1140 + 5 + 0));

    DataBlock saved = Saved(info_);
    NovelFileMgrInfo loaded;
    loaded.AllocVariables();
    int* variables = loaded.GetVariables();
    ASSERT_TRUE(loaded.CanCopyFrom(saved));
    loaded.CopyFrom(saved);
    ASSERT_EQ(loaded.Depth(), 2);
    EXPECT_EQ(loaded.GetVariables(), variables);  // copied in place
    EXPECT_EQ(loaded.GetVariables()[3], -9);
    for (int i = 0; i < 2; ++i) {
        const VCPCore& from = info_.FileAt(i)->GetVCP();
        const VCPCore& to = loaded.FileAt(i)->GetVCP();
        EXPECT_EQ(loaded.FileAt(i)->Name(), info_.FileAt(i)->Name());
        EXPECT_EQ(std::memcmp(&from.Main(), &to.Main(), sizeof(VCPContext)), 0) << "file " << i;
    }
    const VCPCore& bottom = loaded.FileAt(0)->GetVCP();
    ASSERT_EQ(bottom.DataAreaWords(), 10u);
    EXPECT_EQ(bottom.DataArea()[0], 0x11223344u);
    // The script's data[] takes byte offsets, so data[36] is word 9, the last of the ten.
    EXPECT_EQ(bottom.DataArea()[9], 0x55667788u);
    // Popping changes the context, so it comes after the byte comparison above.
    EXPECT_EQ(loaded.FileAt(1)->Pop(), 7u);
    // TearDown() clears only info_, so this second stack is cleared here.
    loaded.Clear();
}

// The record of one file "a.bin" (a 3-word code file) with the context given.
std::vector<std::uint8_t> OneFileBlock(const VCPContext& context, std::uint32_t variables = 512,
                                       std::uint32_t files = 1, std::uint32_t nameLength = 5,
                                       std::size_t dataBytes = 0) {
    ByteWriter out;
    out.U32(files);
    out.U32(variables);
    // The count written above may be a false claim. Capping the zeros at 512 lets a case claim
    // 0xFFFFFFFF variables without building gigabytes.
    for (std::uint32_t i = 0; i < variables && i < 512; ++i) {
        out.I32(0);
    }
    out.Append(&context, sizeof(context));
    // Also only a claim: the name that follows is five bytes long whatever length is given.
    out.U32(nameLength);
    out.Append(std::string_view("a.bin"));
    out.Append(std::vector<std::uint8_t>(dataBytes, 0xAB));
    return out.Bytes();
}

TEST_F(NovelFileStackTest, MalformedBlocksAreRefusedAndChangeNothing) {
    WriteMessage("a.bin", "mov r0, 1\n");  // 3 words
    VCPContext sound;
    // An IP equal to the code length stands at the end of the code and is accepted; 4 is the first
    // value refused.
    sound[VCPContext::kIP] = 3;
    sound[VCPContext::kCodeLength] = 3;

    // Changes one word in a copy of the sound context, so each case built with it breaks a single
    // rule.
    auto with = [&](std::size_t word, std::uint32_t value) {
        VCPContext context = sound;
        context[word] = value;
        return context;
    };
    const std::vector<std::uint8_t> good = OneFileBlock(sound);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    };
    // The huge values would slip through 32-bit size sums: 0x40000000 files of 1140 bytes wrap to
    // 0, and a name length of 0xFFFFFFF0 plus 1140 wraps to 1124.
    const Case cases[] = {
        {"truncated in the record", {good.begin(), good.end() - 3}},
        {"truncated in the variables", {good.begin(), good.begin() + 100}},
        {"empty", {}},
        {"huge file count", OneFileBlock(sound, 512, 0x40000000)},
        {"variable count other than the configured one", OneFileBlock(sound, 511)},
        {"huge variable count", OneFileBlock(sound, 0xFFFFFFFF)},
        {"huge name length", OneFileBlock(sound, 512, 1, 0xFFFFFFF0)},
        {"data stack depth 200", OneFileBlock(with(VCPContext::kDataDepth, 200))},
        {"call stack depth 129", OneFileBlock(with(VCPContext::kCallDepth, 129))},
        {"IP past the code", OneFileBlock(with(VCPContext::kIP, 4))},
        {"data area larger than the block", OneFileBlock(with(VCPContext::kDataAreaSize, 8))},
        {"huge data area", OneFileBlock(with(VCPContext::kDataAreaSize, 0x40000000))},
    };
    for (const Case& c : cases) {
        DataBlock block = BlockOf(c.data);
        EXPECT_FALSE(info_.CanCopyFrom(block)) << c.what;
        // Called in spite of the refusal, because CopyFrom() has to reject bad data by itself and
        // leave the stack empty.
        info_.CopyFrom(block);
        EXPECT_EQ(info_.Depth(), 0) << c.what;
    }

    // A missing file is refused as well; the same record naming a present file is taken, its
    // code length coming from the file even where the saved context claims more.
    DataBlock missing = BlockOf(good);
    // The name starts behind 8 bytes of counts, 2048 of variables and the 1140 of context and name
    // length. The new name is equally long, so the rest of the record stays valid.
    std::memcpy(missing.GetData() + 8 + 2048 + 1140, "z.bin", 5);
    EXPECT_FALSE(info_.CanCopyFrom(missing));
    DataBlock longer = BlockOf(OneFileBlock(with(VCPContext::kCodeLength, 1000)));
    ASSERT_TRUE(info_.CanCopyFrom(longer));
    info_.CopyFrom(longer);
    ASSERT_EQ(info_.Depth(), 1);
    EXPECT_EQ(info_.Top()->GetVCP().Main()[VCPContext::kCodeLength], 3u);
}

}  // namespace
