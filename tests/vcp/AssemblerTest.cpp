// The assembler: encodings of every operand syntax, labels, strings, directives, game-command
// mnemonics, and errors with their line numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Assembler.h"
#include "CodeFileImage.h"
#include "CommandLine.h"
#include "GameCommands.h"
#include "app/ByteReader.h"
#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"
#include "vcp/VCPCodeFile.h"
#include "vcp/VCPInstructionSet.h"

namespace {

using Words = std::vector<std::uint32_t>;

// The source is assembled with the default options, and code is the complete list of words
// expected from it.
struct EncodingCase {
    const char* source;
    Words code;
};

// An instruction with operands is its opcode, one word of operand kinds (first operand in the low
// 16 bits, second in the high 16), then a word for each operand that carries a value. Registers r0
// to r15 are kinds 1 to 16 and their bracketed forms 17 to 32. So "mov [0x40], 5" gives kinds 33
// and 34, followed by 0x40 and 5, while "mov r0, r15" needs no value words. kind(n) puts n
// straight into the kind word.
TEST(Assembler, EncodesEveryOperandSyntax) {
    const EncodingCase cases[] = {
        {"ret", {kVCPRet}},
        {"sadd", {kVCPSadd}},
        {"slt", {kVCPSlt}},
        {"mov r0, r15", {kVCPMov, 1 | 16u << 16}},
        {"mov [r0], [r15]", {kVCPMov, 17 | 32u << 16}},
        {"mov [0x40], 5", {kVCPMov, 33 | 34u << 16, 0x40, 5}},
        {"mov global[3], data[8]", {kVCPMov, 35 | 36u << 16, 3, 8}},
        {"mov high, low", {kVCPMov, 37 | 38u << 16}},
        {"mov none, kind(39)", {kVCPMov, 0 | 39u << 16}},
        {"mov r1, kind(65535)", {kVCPMov, 2 | 0xFFFFu << 16}},
        {"push -1", {kVCPPush, 34, 0xFFFFFFFF}},
        {"push 0x80000000", {kVCPPush, 34, 0x80000000}},
        {"push -0x80000000", {kVCPPush, 34, 0x80000000}},
        {"push 0b101", {kVCPPush, 34, 5}},
        {"push 10 - 3 + -2", {kVCPPush, 34, 5}},
        {"MOV R2, R3", {kVCPMov, 3 | 4u << 16}},
        {"neg [r4]", {kVCPNeg, 21}},
        {".word 1, 2, -3", {1, 2, 0xFFFFFFFD}},
        {"here: jmp here + 8", {kVCPJmp, 34, 8}},
        {"  ; only a comment", {}},
        {"push 1 ; a comment", {kVCPPush, 34, 1}},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.source);
        const vcpasm::Assembly assembly = vcpasm::Assemble(c.source);
        ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
        // The whole vector is compared, so a surplus word fails too, such as a kind word after
        // "ret", which takes no operands.
        EXPECT_EQ(assembly.code, c.code);
    }
}

// The three arrays run in parallel and must keep the same order and length: index 4, for example,
// says that "mov" has opcode 17 and takes 2 operands.
TEST(Assembler, EveryMachineMnemonicHasItsOpcodeAndOperandCount) {
    const vcpasm::MnemonicTable& table = vcpasm::MachineMnemonics();
    const char* const names[] = {"ret", "result", "jmp", "callns", "mov",
                                 "ror", "push",   "pop", "sadd",   "slt"};
    const std::uint32_t opcodes[] = {1, 2, 3, 15, 17, 32, 33, 34, 35, 51};
    const int counts[] = {0, 1, 1, 1, 2, 2, 1, 1, 0, 0};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const vcpasm::Mnemonic* mnemonic = table.Find(names[i]);
        // An assertion that ends the test is needed here because the lines below follow the
        // pointer; Find gives null for an unknown name.
        ASSERT_NE(mnemonic, nullptr) << names[i];
        EXPECT_EQ(mnemonic->opcode, opcodes[i]) << names[i];
        EXPECT_EQ(mnemonic->operandCount, counts[i]) << names[i];
    }
    EXPECT_EQ(table.Find("nop"), nullptr);
}

// A word is 4 bytes. The jmp takes 3 words, which puts mid at 12; ret takes one, which puts table
// at 16; the three table words put end at 28. Several labels may stand before one instruction and
// then share its address.
TEST(Assembler, LabelsAreByteAddressesAndMayBeUsedBeforeTheyStand) {
    const vcpasm::Assembly assembly = vcpasm::Assemble(
        "start: jmp end\n"  // 3 words
        "mid:\n"
        "ret\n"  // 1 word
        "table: .word end, mid, start\n"
        "end: a: b: ret\n");
    ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
    EXPECT_EQ(assembly.Label("start"), 0u);
    EXPECT_EQ(assembly.Label("mid"), 12u);
    EXPECT_EQ(assembly.Label("table"), 16u);
    EXPECT_EQ(assembly.Label("end"), 28u);
    EXPECT_EQ(assembly.Label("b"), 28u);
    // An undefined name gives 0xFFFFFFFF and not 0, since 0 is the valid address of start.
    EXPECT_EQ(assembly.Label("nowhere"), 0xFFFFFFFFu);
    // Word 2 is the value of the jmp, which refers to a label defined further down.
    EXPECT_EQ(assembly.code[2], 28u);
    // The table starts at byte 16, which is word 4, and its entries keep the order in which they
    // were written.
    EXPECT_EQ((Words(assembly.code.begin() + 4, assembly.code.begin() + 7)), (Words{28, 12, 0}));
}

// A string operand is stored as its number in the string list. The second "one" reuses number 0,
// and the empty string gets a number of its own, 2.
TEST(Assembler, StringsAreNumberedInOrderOfFirstUse) {
    const vcpasm::Assembly assembly = vcpasm::Assemble(
        "push \"one\"\n"
        ".word \"two\", \"one\", \"\"\n"
        "push \"say \\\"hi\\\"\\n\\t\\\\\"\n"
        "push \"\\x82\\xA0\"\n");
    ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
    EXPECT_EQ(assembly.strings,
              (std::vector<std::string>{"one", "two", "", "say \"hi\"\n\t\\", "\x82\xA0"}));
    // Each push takes 3 words with the string number last, and the .word line takes 3 words
    // without any kinds. The numbers therefore stand at word 2, words 3 to 5, word 8 and word 11.
    EXPECT_EQ(assembly.code[2], 0u);
    EXPECT_EQ((Words(assembly.code.begin() + 3, assembly.code.begin() + 6)), (Words{1, 0, 2}));
    EXPECT_EQ(assembly.code[8], 3u);
    EXPECT_EQ(assembly.code[11], 4u);
}

TEST(Assembler, JapaneseTextBecomesShiftJis) {
    // The source is UTF-8; this file's narrow literals are Shift-JIS.
    const vcpasm::Assembly assembly =
        vcpasm::Assemble(test_support::Utf8(u8"push \"あ漢\\x41\"\n"));
    // The doubled backslash in the literal leaves \x41 for the assembler to read, so one string
    // mixes converted characters with an escaped byte.
    ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
    EXPECT_EQ(assembly.strings, (std::vector<std::string>{"あ漢A"_sjis}));
}

TEST(Assembler, WritesTheCodeFileWithTheKeyedStringBlock) {
    vcpasm::AssemblyOptions options;
    options.stringKey = 0x10;
    const vcpasm::Assembly assembly =
        vcpasm::Assemble(".data 0x20\npush \"AB\"\npush \"\"\n", options);
    ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
    ByteReader reader(assembly.file.data(), assembly.file.size());
    const std::span<const std::uint8_t> signature = reader.View(16);
    EXPECT_EQ(std::string(signature.begin(), signature.end()), "KX_VCP_CODE_FILE");
    // Two push instructions of 3 words each make 24 bytes of code.
    EXPECT_EQ(reader.U32(), 24u);
    // The block counts the closing zero of each string: 3 bytes for "AB" and 1 for the empty
    // string.
    EXPECT_EQ(reader.U32(), 4u);
    EXPECT_EQ(reader.U32(), 0x20u);
    for (const std::uint32_t word : Words{kVCPPush, 34, 0, kVCPPush, 34, 1}) {
        EXPECT_EQ(reader.U32(), word);
    }
    // The key is added to the closing zeros as well, so with key 0x10 they appear as 0x10.
    const std::span<const std::uint8_t> block = reader.View(4);
    EXPECT_EQ((std::vector<std::uint8_t>(block.begin(), block.end())),
              (std::vector<std::uint8_t>{'A' + 0x10, 'B' + 0x10, 0x10, 0x10}));
    EXPECT_EQ(reader.Remaining(), 0u);
    // The addition wraps within a byte: 0xFF plus 2 is stored as 0x01, and the closing zero as
    // 0x02.
    EXPECT_EQ(vcpasm::EncodeStringBlock({"\xFF"}, 2), (std::vector<std::uint8_t>{0x01, 0x02}));
}

// Game commands have no word of operand kinds: the opcode is followed directly by one plain word
// per operand. A string becomes its number and a label its byte address.
TEST(Assembler, GameCommandsTakePlainWords) {
    // This is a copy, so the two added commands stay out of the shared machine table; the last
    // check of this test relies on that.
    vcpasm::MnemonicTable table = vcpasm::MachineMnemonics();
    table.AddCommand("show", 60, 3);
    // With kAnyCount the operand count is neither checked nor written to the code: "list" gives 61
    // alone, and "list 1, 2" gives 61, 1, 2.
    table.AddCommand("list", 61, vcpasm::kAnyCount);
    vcpasm::AssemblyOptions options;
    // The options hold a pointer to the table, which must therefore outlive the calls to Assemble.
    options.mnemonics = &table;
    const vcpasm::Assembly assembly = vcpasm::Assemble(
        "show \"bg.png\", -1, after\n"
        "list\n"
        "list 1, 2\n"
        "after: mov r0, 1\n",
        options);
    ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
    // The value 32 is the address of after: show takes 4 words, the first list 1 and the second 3,
    // which is 8 words of 4 bytes.
    EXPECT_EQ(assembly.code,
              (Words{60, 0, 0xFFFFFFFF, 32, 61, 61, 1, 2, kVCPMov, 1 | 34u << 16, 1}));
    EXPECT_EQ(assembly.strings, (std::vector<std::string>{"bg.png"}));

    const vcpasm::Assembly wrong = vcpasm::Assemble("show 1, 2\n", options);
    ASSERT_EQ(wrong.errors.size(), 1u);
    EXPECT_NE(wrong.errors[0].message.find("3 operands"), std::string::npos);
    // Without the table the command is unknown.
    EXPECT_FALSE(vcpasm::Assemble("show 1, 2, 3\n").Ok());
}

// The two tables give the same opcode to different commands: 52 is skipstring in a scene and
// jumpfile in a message. A script must therefore be assembled with the table of its own kind. Both
// tables also contain machine mnemonics, as the mov and ret rows show.
TEST(Assembler, SceneAndMessageScriptsEachKnowTheirOwnGameCommands) {
    struct Case {
        const vcpasm::MnemonicTable* table;
        const char* name;
        std::uint32_t opcode;  // 0: unknown in that table
        int operands;
    };
    const vcpasm::MnemonicTable* scene = &vcpasm::SceneMnemonics();
    const vcpasm::MnemonicTable* message = &vcpasm::MessageMnemonics();
    const Case cases[] = {
        {scene, "skipstring", 52, 1},   {scene, "cancel", 60, 1},
        {scene, "openwindow", 69, 3},   {scene, "callscript", 71, 2},
        {scene, "sysvars", 75, 2},      {scene, "planetext", 88, 7},
        {scene, "savememory", 92, 2},   {scene, "bindvar", 101, 3},
        {scene, "tintfade", 115, 3},    {scene, "partpop", 117, 0},
        {scene, "loadcuts", 125, 2},    {scene, "mov", kVCPMov, 2},
        {scene, "jumpfile", 0, 0},      {message, "jumpfile", 52, 1},
        {message, "returnfile", 54, 0}, {message, "callfilepop", 56, 0},
        {message, "ret", 1, 0},         {message, "cancel", 0, 0},
    };
    for (const Case& c : cases) {
        const vcpasm::Mnemonic* found = c.table->Find(c.name);
        // In rows with opcode 0 the name must be absent from the table, and the operand count is
        // ignored.
        if (c.opcode == 0) {
            EXPECT_EQ(found, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->opcode, c.opcode) << c.name;
        EXPECT_EQ(found->operandCount, c.operands) << c.name;
    }
    vcpasm::AssemblyOptions options;
    options.mnemonics = scene;
    const vcpasm::Assembly assembly =
        vcpasm::Assemble("here: openwindow \"m.bin\", 1, 2\ncallscript \"c.bin\", here\n", options);
    ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
    // The strings are numbered across both commands, 0 and 1, and the final 0 is the address of
    // here.
    EXPECT_EQ(assembly.code, (Words{69, 0, 1, 2, 71, 1, 0}));
}

// Lines are counted from 1. The message is matched as a part, so the wording around it may change
// without breaking the case.
struct ErrorCase {
    const char* source;
    int line;
    const char* message;  // a part of the message
};

TEST(Assembler, ReportsBadInputWithTheLineNumber) {
    // Several rows sit just past a limit that the encoding test accepts: -0x80000001 against
    // -0x80000000, kind(38) against kind(39), and r16, which is no register and so is read as a
    // label name. The bytes E2 80 8B are the UTF-8 form of U+200B, a character without a Shift-JIS
    // code.
    const ErrorCase cases[] = {
        {"ret\nfrob r0\n", 2, "unknown mnemonic 'frob'"},
        {"mov r0\n", 1, "takes 2 operands, not 1"},
        {"ret r0\n", 1, "takes 0 operands, not 1"},
        {"push 1, 2\n", 1, "takes 1 operand, not 2"},
        {"\n\njmp nowhere\n", 3, "undefined label 'nowhere'"},
        {"a: ret\na: ret\n", 2, "label 'a' is defined twice"},
        {"r3: ret\n", 1, "'r3' cannot be a label"},
        {"push 0x1G\n", 1, "bad digit"},
        {"push 0x100000000\n", 1, "out of 32-bit range"},
        {"push -0x80000001\n", 1, "out of 32-bit range"},
        {"push 99999999999999999999999\n", 1, "number too large"},
        {"push \"open\n", 1, "unterminated string"},
        {"push \"\\q\"\n", 1, "unknown escape"},
        {"push \"\\x0\"\n", 1, "two hex digits"},
        {"push \"\\x00\"\n", 1, "zero byte"},
        {"push \"a\" + 1\n", 1, "arithmetic"},
        {"push -\"a\"\n", 1, "arithmetic"},
        {"mov r0, kind(38)\n", 1, "kind(n)"},
        {"mov r0, [r1\n", 1, "expected ']'"},
        {"mov r0, global 3\n", 1, "cannot be used as a value"},
        {"mov r0 r1\n", 1, "expected ','"},
        {"push @\n", 1, "unexpected character '@'"},
        {".data 1\n.data 2\n", 2, "set twice"},
        {".data\n", 1, ".data takes one value"},
        {".data 0xFFFFFFFF\n", 1, "above the limit"},
        {".word\n", 1, ".word needs"},
        {"5\n", 1, "expected a mnemonic"},
        {"push r16\n", 1, "undefined label 'r16'"},
        {"push \"\xE2\x80\x8B\"\n", 1, "Shift-JIS cannot hold"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.source);
        const vcpasm::Assembly assembly = vcpasm::Assemble(c.source);
        // Each source contains one fault and must give exactly one error, so a follow-on error
        // from the same line fails the case.
        ASSERT_EQ(assembly.errors.size(), 1u) << assembly.ErrorText();
        EXPECT_EQ(assembly.errors[0].line, c.line);
        EXPECT_NE(assembly.errors[0].message.find(c.message), std::string::npos)
            << assembly.errors[0].message;
        // A failed assembly leaves no file bytes that a caller could write out by mistake.
        EXPECT_TRUE(assembly.file.empty());
    }
    // A raw zero byte in a literal would split it in the string block, like the escape.
    const vcpasm::Assembly zero = vcpasm::Assemble(std::string("push \"a\0b\"\n", 11));
    // The source was built with an explicit length of 11, because a string made from the bare
    // literal would have ended at the zero byte.
    ASSERT_EQ(zero.errors.size(), 1u);
    EXPECT_NE(zero.errors[0].message.find("zero byte"), std::string::npos);
}

TEST(Assembler, ReportsEveryFaultyLineOnce) {
    const vcpasm::Assembly assembly = vcpasm::Assemble(
        "start: frob\n"
        "jmp start\n"
        "mov r0\r\n"
        "jmp missing\r"
        "ret\n");
    ASSERT_EQ(assembly.errors.size(), 3u) << assembly.ErrorText();
    EXPECT_EQ(assembly.errors[0].line, 1);
    EXPECT_EQ(assembly.errors[1].line, 3);
    EXPECT_EQ(assembly.errors[2].line, 4);
    EXPECT_EQ(assembly.ErrorText().substr(0, 8), "line 1: ");
}

// The file contains a zero byte and 0xFF after its text, and all 6 bytes must come back, so
// reading may not stop at the zero.
TEST(AssemblerCommandLine, ReadsOnlyRegularFiles) {
    test_support::TempProgramFolder folder;
    folder.WriteHostFile("a.vcs", std::string("ret\n\0\xFF", 6));
    folder.MakeHostFolder("dir");
    std::string source, error;
    ASSERT_TRUE(vcpasm::ReadSourceFile(folder.HostPath("a.vcs"), source, error)) << error;
    EXPECT_EQ(source, std::string("ret\n\0\xFF", 6));
    for (const auto& [name, why] :
         {std::pair{"dir", ": it is a folder"}, std::pair{"missing.vcs", ": no such file"}}) {
        EXPECT_FALSE(vcpasm::ReadSourceFile(folder.HostPath(name), source, error)) << name;
        // The same error string serves both rounds and is compared whole, so ReadSourceFile must
        // replace the old text and not append to it.
        EXPECT_EQ(error, "cannot read " + folder.HostPath(name) + why);
    }
}

TEST(AssemblerCommandLine, ReportsTheFirstErrorsAndCountsTheRest) {
    std::string binary;
    for (int i = 0; i < 4000; ++i) {
        // The remainder is 0 to 250, so the bytes run from 1 to 251 and are never zero. Line ends
        // are among them, which spreads the errors over many lines.
        binary += static_cast<char>(i * 37 % 251 + 1);
    }
    const vcpasm::Assembly assembly = vcpasm::Assemble(binary);
    ASSERT_GT(assembly.errors.size(), vcpasm::kErrorsShown);
    const std::string report = vcpasm::ErrorReport("x.vcs", assembly.errors);
    // The report has one line for each error shown and a last line that counts the others.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), vcpasm::kErrorsShown + 1);
    // The 6 is the length of "x.vcs:", to which the digits of the line number are added.
    EXPECT_EQ(report.substr(0, 6 + std::to_string(assembly.errors[0].line).size()),
              "x.vcs:" + std::to_string(assembly.errors[0].line));
    const std::string more =
        "x.vcs: " + std::to_string(assembly.errors.size() - vcpasm::kErrorsShown) +
        " more errors\n";
    EXPECT_EQ(report.substr(report.size() - more.size()), more);
    // With exactly kErrorsShown errors nothing is left to count, so the last line must be absent.
    const std::vector<vcpasm::AssemblyError> few(vcpasm::kErrorsShown, {3, "bad"});
    EXPECT_EQ(vcpasm::ErrorReport("y", few).find("more"), std::string::npos);
}

}  // namespace
