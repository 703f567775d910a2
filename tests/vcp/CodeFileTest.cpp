// Loading script code files: the header checks, the machine's state after a load, and the
// string block.
#include <string>
#include <vector>

#include "AssembledCore.h"
#include "CodeFileImage.h"
#include "app/ByteWriter.h"
#include "engine_settings.h"
#include "support/TempProgramFolder.h"

namespace {

class CodeFile : public VCPTest {};

// Builds the 28-byte header: 16 signature bytes without a terminator, then three sizes. The units
// differ: code and strings are counted in bytes, the data area in 32-bit words.
std::vector<std::uint8_t> Header(const char* signature, std::uint32_t codeSize,
                                 std::uint32_t stringSize, std::uint32_t dataWords) {
    ByteWriter writer;
    writer.Append(signature, 16);
    writer.U32(codeSize);
    writer.U32(stringSize);
    writer.U32(dataWords);
    return std::move(writer.Bytes());
}

// Appends filler after the header. The amount is independent of the sizes the header claims, so a
// case can make the two disagree.
std::vector<std::uint8_t> WithBody(std::vector<std::uint8_t> bytes, std::size_t bodySize) {
    bytes.resize(bytes.size() + bodySize, 0x01);
    return bytes;
}

// Drops one byte, which turns a 28-byte header into 27 bytes. The input must not be empty, since
// pop_back on an empty vector is undefined.
std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes) {
    bytes.pop_back();
    return bytes;
}

// The state wanted after a refused load: no code, data or strings, and a run that finds nothing to
// do and returns 0.
void ExpectEmpty(VCPCore& core) {
    EXPECT_EQ(core.Main()[VCPContext::kCodeLength], 0u);
    EXPECT_EQ(core.CodeWordCount(), 0u);
    EXPECT_EQ(core.CodePtr(0), nullptr);
    EXPECT_EQ(core.DataArea(), nullptr);
    EXPECT_EQ(core.Strings().Count(), 0u);
    EXPECT_EQ(core.RunMain(nullptr), 0u);
}

TEST_F(CodeFile, BadFilesAreRefusedAndLeaveTheMachineEmpty) {
    const char* const good = "KX_VCP_CODE_FILE";
    const std::uint32_t limit = settings::kScriptDataAreaLimit;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    // Each size case is built to fail for its own reason. A code size of 6 has 8 bytes behind it,
    // so only the whole-word rule can refuse it. 4 code bytes plus 5 string bytes need 9 where 8
    // exist. In the wrapping case 0xFFFFFFFC + 8 is 4 in 32 bits, which would seem to fit the
    // 16-byte body, so the sum must not be taken in 32 bits. The bad signature differs in its last
    // letter, so a shorter comparison would miss it.
    const Case cases[] = {
        {"empty file", {}},
        {"short header", Truncated(Header(good, 0, 0, 0))},
        {"bad signature", Header("KX_VCP_CODE_FILF", 0, 0, 0)},
        {"code size not whole words", WithBody(Header(good, 6, 0, 0), 8)},
        {"code past the end", WithBody(Header(good, 8, 0, 0), 4)},
        {"huge code size", WithBody(Header(good, 0xFFFFFFFC, 0, 0), 64)},
        {"strings past the end", WithBody(Header(good, 4, 5, 0), 8)},
        {"huge string block", WithBody(Header(good, 4, 0xFFFFFFFF, 0), 64)},
        {"code and strings wrap 32 bits", WithBody(Header(good, 0xFFFFFFFC, 8, 0), 16)},
        {"data area above the limit", WithBody(Header(good, 4, 0, limit + 1), 4)},
        {"huge data area", WithBody(Header(good, 4, 0, 0xFFFFFFFF), 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VCPCore core;
        // A good program with data and a string goes in first, so that anything a refused load
        // leaves behind shows up in ExpectEmpty.
        ASSERT_TRUE(LoadSource(core, ".data 2\nmov r0, \"x\"\n"));
        EXPECT_EQ(core.LoadFromMemory(c.file), 0);
        ExpectEmpty(core);
    }
}

TEST_F(CodeFile, ALoadResetsTheRunStateAndKeepsTheRest) {
    VCPCore core;
    VCPContext& context = core.Main();
    // Giving each word its own value makes both an unwanted write and a word copied from elsewhere
    // visible.
    for (std::size_t i = 0; i < VCPContext::kWordCount; ++i) {
        context[i] = 0x1000 + static_cast<std::uint32_t>(i);
    }
    // This has to be a copy: context refers to the machine's own words, which the load below
    // changes.
    const VCPContext before = context;
    ASSERT_TRUE(LoadSource(core, ".data 3\nmov r0, 1\n"));
    for (std::size_t i = 0; i < VCPContext::kWordCount; ++i) {
        std::uint32_t expected = before[i];
        if (i == VCPContext::kCodeLength) {
            // One MOV of an immediate into a register takes three code words.
            expected = 3;
        } else if (i == VCPContext::kLoadedMark) {
            expected = 1;
        } else if (i == VCPContext::kDataAreaSize) {
            expected = 3;
        } else if (i == VCPContext::kIP || i == VCPContext::kDataDepth ||
                   i == VCPContext::kCallDepth ||
                   (i >= VCPContext::kRegisters && i < VCPContext::kRegisters + 16)) {
            // The depths go to zero but the stack entries themselves stay, as do words such as the
            // status and flags, which fall under the default expectation.
            expected = 0;
        }
        EXPECT_EQ(context[i], expected) << "word " << i;
    }
    ASSERT_NE(core.DataArea(), nullptr);
    EXPECT_EQ(core.DataAreaWords(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(core.DataArea()[i], 0u);
    }
}

TEST_F(CodeFile, ASecondLoadDiscardsTheFirstFile) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, ".data 8\nmov r0, \"first\"\nmov r0, \"second\"\n"));
    // Touches the first file's data area, which must be gone after the second load because that
    // source has no .data.
    core.DataArea()[0] = 5;
    ASSERT_TRUE(LoadSource(core, "ret\n"));
    EXPECT_EQ(core.CodeWordCount(), 1u);
    EXPECT_EQ(core.DataArea(), nullptr);
    EXPECT_EQ(core.Main()[VCPContext::kDataAreaSize], 0u);
    EXPECT_EQ(core.Strings().Count(), 0u);
    EXPECT_EQ(core.GetString(0), "");
}

// Zero code bytes is a valid file: the load returns 1 and sets the loaded mark, unlike a refusal,
// although a run returns 0 in both cases.
TEST_F(CodeFile, EmptyCodeLoadsWithNothingToRun) {
    VCPCore core;
    EXPECT_EQ(core.LoadFromMemory(Header("KX_VCP_CODE_FILE", 0, 0, 0)), 1);
    EXPECT_EQ(core.Main()[VCPContext::kLoadedMark], 1u);
    EXPECT_EQ(core.RunMain(nullptr), 0u);
}

TEST_F(CodeFile, BytesAfterTheStringBlockAreIgnored) {
    std::vector<std::uint8_t> file = vcpasm::BuildCodeFile({17}, {"ab"}, 0, VCPGetStringKey());
    // This byte lies beyond the sizes in the header. If the string block were read up to the end
    // of the file, the text or the count would change.
    file.push_back(0x55);
    VCPCore core;
    EXPECT_EQ(core.LoadFromMemory(file), 1);
    EXPECT_EQ(core.GetString(0), "ab");
    EXPECT_EQ(core.Strings().Count(), 1u);
}

TEST_F(CodeFile, AllocDataReplacesTheAreaWithinTheLimit) {
    VCPCore core;
    ASSERT_NE(core.AllocData(4), nullptr);
    core.DataArea()[3] = 9;
    std::uint32_t* area = core.AllocData(2);
    ASSERT_NE(area, nullptr);
    // The new area starts out zeroed.
    EXPECT_EQ(area[1], 0u);
    EXPECT_EQ(core.DataAreaWords(), 2u);
    // AllocData leaves the context's size word alone; a load is what fills it from the file.
    EXPECT_EQ(core.Main()[VCPContext::kDataAreaSize], 0u);
    // A request above the limit returns null and still drops the previous area, so a caller must
    // not keep using the old pointer.
    EXPECT_EQ(core.AllocData(settings::kScriptDataAreaLimit + 1), nullptr);
    EXPECT_EQ(core.DataArea(), nullptr);
    EXPECT_EQ(core.DataAreaWords(), 0u);
    EXPECT_EQ(core.AllocData(0), nullptr);
}

// Text bytes as they read after the key is taken off; 0 ends a string.
struct BlockCase {
    const char* name;
    std::vector<std::uint8_t> text;
    std::vector<std::string> strings;
};

TEST_F(CodeFile, StringBlocksSplitAtTerminators) {
    // A terminator closes a string and does not open another, so {'A', 0} is one string. Text left
    // over at the end without a terminator still counts as one, like the final 'C'.
    const BlockCase cases[] = {
        {"two strings with an empty one between", {'A', 'B', 0, 0, 'C'}, {"AB", "", "C"}},
        {"a final terminator adds nothing", {'A', 0}, {"A"}},
        {"only terminators", {0, 0}, {"", ""}},
        {"no terminator", {'x', 'y'}, {"xy"}},
        {"high bytes", {0x82, 0xA0, 0xFF, 0}, {"\x82\xA0\xFF"}},
    };
    for (const std::uint8_t key : {std::uint8_t{0x3C}, std::uint8_t{0}, std::uint8_t{0xF0}}) {
        VCPSetStringKey(key);
        for (const BlockCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with key " + std::to_string(key));
            std::vector<std::uint8_t> block;
            // The key is added modulo 256 to terminators too, so the parser has to take it off
            // before looking for the ends. With key 0xF0 the byte 0x82 is stored as 0x72.
            for (const std::uint8_t t : c.text) {
                block.push_back(static_cast<std::uint8_t>(t + key));
            }
            VCPStringTable table;
            table.Parse(block.data(), block.size());
            ASSERT_EQ(table.Count(), c.strings.size());
            for (std::size_t i = 0; i < c.strings.size(); ++i) {
                EXPECT_EQ(table.Get(static_cast<std::uint32_t>(i)), c.strings[i]);
            }
            // Indices from the count upward read as an empty string, starting right at the first
            // one past the end.
            EXPECT_EQ(table.Get(static_cast<std::uint32_t>(c.strings.size())), "");
            EXPECT_EQ(table.Get(0xFFFFFFFF), "");
        }
    }
}

TEST_F(CodeFile, TheLoaderUsesTheKeySetAtStartUp) {
    vcpasm::AssemblyOptions options;
    options.stringKey = 0x77;
    vcpasm::Assembly assembly = vcpasm::Assemble("mov r0, \"hello\"\n", options);
    ASSERT_TRUE(assembly.Ok());
    VCPCore core;
    // The key changes after the core was constructed and still counts, so it is read when loading.
    VCPSetStringKey(0x77);
    ASSERT_EQ(core.LoadFromMemory(assembly.file), 1);
    EXPECT_EQ(core.GetString(0), "hello");
    // A wrong key is not detected: the load still returns 1, but each letter comes out shifted by
    // one, 'h' as 'i'.
    VCPSetStringKey(0x76);
    ASSERT_EQ(core.LoadFromMemory(assembly.file), 1);
    EXPECT_NE(core.GetString(0), "hello");
}

TEST_F(CodeFile, LoadReadsThroughTheProgramFolder) {
    test_support::TempProgramFolder folder;
    const vcpasm::Assembly assembly = vcpasm::Assemble("result 3\n");
    folder.WriteHostFile("BaseSys.bin", assembly.file);
    VCPCore core;
    ASSERT_EQ(core.Load("BaseSys.bin"), 1);
    std::uint32_t result = 0;
    core.RunMain(&result);
    EXPECT_EQ(result, 3u);

    // The core still holds the first program here, so a missing file must also empty it.
    EXPECT_EQ(core.Load("Missing.bin"), 0);
    ExpectEmpty(core);
}

}  // namespace
