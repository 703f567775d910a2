// Every operand kind, read and written, and addresses outside the machine's buffers: such an
// operand designates nothing, but its extra word is still consumed.
#include <array>
#include <string>

#include "AssembledCore.h"
#include "vcp/VCPInstructionSet.h"

namespace {

// Exercises the machine's operands by assembling small programs, running them and comparing
// registers, memory and context slots afterwards. Tests on the fixture's own core call Load, which
// assembles a body and seeds the global and data areas, then set presets_ where registers need
// values, then call Run. Run plants this pattern in r0, so a read through an operand that
// designates nothing leaves it there. The later tests build a local VCPCore instead, because they
// need a known code layout, a hand-written type word or no areas.
constexpr std::uint32_t kUntouched = 0xABCDABCD;

class Operand : public VCPTest {
protected:
    // "cell" is the last code word; the data area has 4 words; the global area 8 ints.
    testing::AssertionResult Load(const std::string& body) {
        // The .word 0 ends the run in front of cell, so that word is data and is not executed. The
        // mov to r14 stands directly behind the body as the marker that Run checks.
        source_ = ".data 4\n" + body + "\nmov r14, 7\n.word 0\ncell: .word 0x11111111\n";
        vcpasm::Assembly assembly;
        testing::AssertionResult loaded = LoadSource(core_, source_, &assembly);
        if (loaded) {
            // Seeding again on each Load keeps writes of one loop pass out of the next. The area
            // size is given in bytes, 32 for the 8 ints, and data word 1 covers byte addresses 4
            // to 7.
            for (int i = 0; i < 8; ++i) {
                globals_[i] = 100 + i;
            }
            VCPSetGlobalArea(globals_.data(), sizeof globals_);
            core_.DataArea()[1] = 0x2222;
            cell_ = assembly.Label("cell");
        }
        return loaded;
    }

    void Run() {
        core_.SetRegisterMain(0, kUntouched);
        // Presets are applied after r0 gets its pattern, so an entry for r0 would win. They stay
        // in place for later runs until the test assigns new ones.
        for (const auto& [index, value] : presets_) {
            core_.SetRegisterMain(index, value);
        }
        core_.RunMain(nullptr);
        // The instruction behind the operand ran: its extra words were consumed.
        EXPECT_EQ(Reg(core_, 14), 7u);
    }

    // Reads the code buffer itself, so a store made by the program is visible. The label value is
    // a byte address, which is what CodePtr takes.
    std::uint32_t CellWord() const { return *core_.CodePtr(cell_); }

    VCPCore core_;
    std::string source_;
    // The machine works on this array directly: a program's store to global[2] is read back here
    // as globals_[2].
    std::array<std::int32_t, 8> globals_{};
    std::uint32_t cell_ = 0;
    std::vector<std::pair<int, std::uint32_t>> presets_;
};

TEST_F(Operand, RegistersReadAndWrite) {
    // r0 is left out because it receives the value read. For n = 3 the program copies 1003 into r0
    // and then overwrites r3 with 5.
    for (int n = 1; n < 16; ++n) {
        if (n == 14) {
            continue;  // the marker register
        }
        SCOPED_TRACE(n);
        const std::string reg = "r" + std::to_string(n);
        ASSERT_TRUE(Load("mov r0, " + reg + "\nmov " + reg + ", 5"));
        presets_ = {{n, 1000u + n}};
        Run();
        EXPECT_EQ(Reg(core_, 0), 1000u + n);
        EXPECT_EQ(Reg(core_, n), 5u);
    }
}

TEST_F(Operand, CodeAtRegisterReadsAndWritesTheCode) {
    for (int n = 1; n < 16; ++n) {
        if (n == 14) {
            continue;
        }
        SCOPED_TRACE(n);
        const std::string at = "[r" + std::to_string(n) + "]";
        ASSERT_TRUE(Load("mov r0, " + at + "\nmov " + at + ", 5"));
        presets_ = {{n, cell_ + 3}};  // the two low bits are dropped
        Run();
        EXPECT_EQ(Reg(core_, 0), 0x11111111u);
        EXPECT_EQ(CellWord(), 5u);
    }
}

struct KindCase {
    const char* operand;
    std::uint32_t read;  // kUntouched: the operand designates nothing
};

TEST_F(Operand, EveryOtherKindReads) {
    // Global indices count ints while data addresses count bytes, so data[4] and data[7] both give
    // word 1 and data[16] is the first address past the 4 words. An index of 0x40000000 times 4
    // wraps to 0 in 32 bits, so a range test made after scaling would wrongly return global[0],
    // which is 100.
    const KindCase cases[] = {
        {"[cell]", 0x11111111},
        {"[cell + 2]", 0x11111111},
        {"1234", 1234},
        {"global[0]", 100},
        {"global[7]", 107},
        {"data[4]", 0x2222},
        {"data[7]", 0x2222},
        {"none", kUntouched},
        {"kind(39)", kUntouched},
        {"kind(40)", kUntouched},
        {"kind(65535)", kUntouched},
        // Outside every buffer.
        {"[0xFFFFFFFC]", kUntouched},
        {"[0x10000]", kUntouched},
        {"global[8]", kUntouched},
        {"global[0x40000000]", kUntouched},
        {"global[0xFFFFFFFF]", kUntouched},
        {"data[16]", kUntouched},
        {"data[0xFFFFFFFF]", kUntouched},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.operand);
        ASSERT_TRUE(Load(std::string("mov r0, ") + c.operand));
        Run();
        EXPECT_EQ(Reg(core_, 0), c.read);
    }
}

TEST_F(Operand, HighAndLowAreTheProductWords) {
    // The product is signed: 3 * -1 is 0xFFFFFFFFFFFFFFFD in 64 bits, where an unsigned one would
    // leave 2 in the high word. Both halves are copied out before they are overwritten as
    // destinations.
    ASSERT_TRUE(Load("mov r1, 3\nmul r1, -1\nmov r0, high\nmov r2, low\nmov high, 8\nmov low, 9"));
    Run();
    EXPECT_EQ(Reg(core_, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Reg(core_, 2), 0xFFFFFFFDu);
    EXPECT_EQ(core_.Main()[VCPContext::kHigh], 8u);
    EXPECT_EQ(core_.Main()[VCPContext::kLow], 9u);
}

TEST_F(Operand, MemoryWritesLandInTheirBuffers) {
    // Byte address 12 of the data area is word 3, while global[2] is int 2.
    ASSERT_TRUE(Load("mov [cell], 1\nmov global[2], 2\nmov data[12], 3"));
    Run();
    EXPECT_EQ(CellWord(), 1u);
    EXPECT_EQ(globals_[2], 2);
    EXPECT_EQ(core_.DataArea()[3], 3u);
}

TEST_F(Operand, WritesOutsideTheBuffersChangeNothing) {
    // global[8] and data[16] lie just past their areas. The last mov reads through a far address
    // in r2, so r1 must keep its preset.
    ASSERT_TRUE(Load("mov [0x10000], 1\nmov global[8], 2\nmov data[16], 3\nmov r1, [r2]"));
    presets_ = {{1, kUntouched}, {2, 0x7FFFFFFC}};
    Run();
    EXPECT_EQ(Reg(core_, 1), kUntouched);
    EXPECT_EQ(globals_[7], 107);
}

TEST_F(Operand, GlobalsAndDataNeedTheirArea) {
    VCPCore core;
    // Without a .data line the core has no data area, and no global area is set here, so both
    // reads must leave the 5 in r0.
    ASSERT_TRUE(LoadSource(core, "mov r0, 5\nmov r0, global[0]\nmov r0, data[0]\n.word 0"));
    core.RunMain(nullptr);
    EXPECT_EQ(Reg(core, 0), 5u);
    EXPECT_EQ(core.DataArea(), nullptr);
}

TEST_F(Operand, AnImmediateIsAWordOfTheCode) {
    VCPCore core;
    // neg changes its own immediate, so a second pass sees the negated value.
    ASSERT_TRUE(LoadSource(core, "neg 5\nmov r0, [8]\n.word 0"));
    core.RunMain(nullptr);
    EXPECT_EQ(Reg(core, 0), 0xFFFFFFFBu);
    // The first run stopped behind the .word 0, so the instruction pointer has to go back to 0 for
    // neg to run again. The immediate is word 2, byte address 8, and goes from 5 to -5 and back to
    // 5.
    core.JumpMain(0);
    core.RunMain(nullptr);
    EXPECT_EQ(Reg(core, 0), 5u);
}

TEST_F(Operand, TwoOperandInstructionsIgnoreAnImmediateDestination) {
    const char* const mnemonics[] = {"mov", "add", "sub", "mul", "and", "or",  "xor",
                                     "cmp", "shl", "shr", "sar", "rol", "ror", "div"};
    for (const char* mnemonic : mnemonics) {
        SCOPED_TRACE(mnemonic);
        VCPCore core;
        ASSERT_TRUE(LoadSource(core, std::string(mnemonic) + " 6, 3\nmov r0, [8]\n.word 0"));
        // Distinct values in the flags and in the product words expose an instruction that skips
        // the store but still updates its side results, as cmp, mul or div might. The 6 read back
        // from byte 8 shows that the immediate was not overwritten.
        core.Main()[VCPContext::kFlags] = kVCPFlagCarry;
        core.Main()[VCPContext::kHigh] = 11;
        core.Main()[VCPContext::kLow] = 12;
        core.RunMain(nullptr);
        EXPECT_EQ(Reg(core, 0), 6u);
        EXPECT_EQ(core.Main()[VCPContext::kFlags], kVCPFlagCarry);
        EXPECT_EQ(core.Main()[VCPContext::kHigh], 11u);
        EXPECT_EQ(core.Main()[VCPContext::kLow], 12u);
    }
}

TEST_F(Operand, MissingOperandsMakeTheInstructionDoNothing) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core,
                           "mov r0, 4\nadd r0, none\ncmp r0, none\nadd none, 1\n"
                           "push none\nresult none\njmp none\nmov r1, 1\n.word 0"));
    // r1 becoming 1 shows that the jump without a target falls through. Flags of 0 show that
    // neither add nor cmp computed anything, and the depth of 0 that push stored nothing.
    core.RunMain(nullptr);
    EXPECT_EQ(Reg(core, 0), 4u);
    EXPECT_EQ(Reg(core, 1), 1u);
    EXPECT_EQ(core.Main()[VCPContext::kFlags], 0u);
    EXPECT_EQ(core.Main()[VCPContext::kDataDepth], 0u);
}

TEST_F(Operand, AnImmediateCutOffByTheEndOfTheCodeIsMissing) {
    VCPCore core;
    // mov r0, <immediate> whose extra word lies past the end.
    ASSERT_TRUE(LoadSource(core, ".word 17, 0x00220001"));
    core.SetRegisterMain(0, kUntouched);
    core.RunMain(nullptr);
    EXPECT_EQ(Reg(core, 0), kUntouched);
    EXPECT_EQ(core.Main()[VCPContext::kIP], 2u);
}

TEST_F(Operand, AMemoryAddressCutOffByTheEndOfTheCodeIsMissing) {
    // mov <kind>, r1 as the last two code words: the address word is missing, and must not
    // read as address 0 of the code, the global area or the data area.
    for (const std::uint32_t kind : {kVCPOperandCodeAtAddress, kVCPOperandGlobal,
                                     kVCPOperandDataAtAddress, kVCPOperandImmediate}) {
        SCOPED_TRACE(kind);
        VCPCore core;
        // The low half of the type word holds the destination kind and the high half the source,
        // here r1. A missing address taken as 0 would store r1's pattern over code word 0,
        // globals[0] or data word 0, which are checked below.
        const std::uint32_t type = kind | (kVCPOperandRegister + 1) << 16;
        ASSERT_TRUE(LoadSource(core, ".data 1\n.word 17, " + std::to_string(type)));
        std::int32_t globals[2] = {5, 6};
        VCPSetGlobalArea(globals, sizeof globals);
        core.SetRegisterMain(1, kUntouched);
        core.RunMain(nullptr);
        EXPECT_EQ(*core.CodePtr(0), 17u);
        EXPECT_EQ(globals[0], 5);
        EXPECT_EQ(core.DataArea()[0], 0u);
        EXPECT_EQ(core.Main()[VCPContext::kIP], 2u);
    }
}

TEST_F(Operand, OneOperandInstructionsIgnoreTheHighHalf) {
    VCPCore core;
    // push r1 with a high half naming an immediate: no extra word may be read for it.
    ASSERT_TRUE(LoadSource(core, ".word 33, 0x00220002\nmov r0, 1\n.word 0"));
    core.SetRegisterMain(1, 9);
    core.RunMain(nullptr);
    // If a word were consumed for the high half, the opcode of this mov would be swallowed and r0
    // would not become 1.
    EXPECT_EQ(Reg(core, 0), 1u);
    EXPECT_EQ(core.Main()[VCPContext::kDataStack], 9u);
}

}  // namespace
