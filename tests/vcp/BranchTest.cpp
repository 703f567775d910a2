// Jumps and calls under every flag state: each condition is tried against flags set by CMP
// of two preset registers.
#include <string>

#include "AssembledCore.h"

namespace {

// Expected flags for CMP a, b: carry is the unsigned borrow (a < b) and sign is bit 31 of a - b.
// In the carry row 0 - 0x90000000 gives 0x70000000, which borrows but leaves bit 31 clear.
struct FlagState {
    const char* name;
    std::uint32_t a;
    std::uint32_t b;
    bool zero, carry, sign;
};

// CMP a, b gives exactly these flags.
const FlagState kStates[] = {
    {"none", 2, 1, false, false, false},          {"zero", 3, 3, true, false, false},
    {"carry", 0, 0x90000000, false, true, false}, {"sign", 0xF0000000, 1, false, false, true},
    {"sign_and_carry", 1, 2, false, true, true},
};

// The suffix completes "j" or "call"; taken predicts the outcome from the expected flags alone,
// without asking the machine.
struct Condition {
    const char* suffix;
    bool (*taken)(const FlagState&);
};

// Across the five states zero, carry and sign are each seen both set and clear, so each
// conditional suffix gets taken and untaken runs.
const Condition kConditions[] = {
    {"", [](const FlagState&) { return true; }},
    {"z", [](const FlagState& s) { return s.zero; }},
    {"nz", [](const FlagState& s) { return !s.zero; }},
    {"c", [](const FlagState& s) { return s.carry; }},
    {"nc", [](const FlagState& s) { return !s.carry; }},
    {"ns", [](const FlagState& s) { return !s.sign; }},
    {"s", [](const FlagState& s) { return s.sign; }},
};

class Branch : public VCPTest {};

// Every condition after an instruction that sets the flags from r1 and r2, for each state.
template <std::size_t kCount>
void ExpectJumpsAfter(const std::string& setter, const FlagState (&states)[kCount]) {
    for (const Condition& condition : kConditions) {
        for (const FlagState& state : states) {
            const std::string mnemonic =
                condition.suffix[0] ? std::string("j") + condition.suffix : "jmp";
            SCOPED_TRACE(setter + ", " + mnemonic + " with flags " + state.name);
            VCPCore core;
            ASSERT_TRUE(LoadSource(core, setter + " r1, r2\n" + mnemonic +
                                             " taken\n"
                                             "mov r0, 2\n"
                                             ".word 0\n"
                                             "taken: mov r0, 1\n"
                                             ".word 0\n"));
            core.SetRegisterMain(1, state.a);
            core.SetRegisterMain(2, state.b);
            core.RunMain(nullptr);
            EXPECT_EQ(Reg(core, 0), condition.taken(state) ? 1u : 2u);
        }
    }
}

TEST_F(Branch, JumpsFollowTheFlags) {
    ExpectJumpsAfter("cmp", kStates);
}

// ADD r1, r2 gives exactly these flags: C when the exact signed sum is 0 or negative.
const FlagState kAddStates[] = {
    {"none", 1, 2, false, false, false},
    {"zero_and_carry", 5, 0xFFFFFFFB, true, true, false},
    {"sign_without_carry", 0x7FFFFFFF, 1, false, false, true},
    {"sign_and_carry", 0xFFFFFFFD, 1, false, true, true},
    {"zero_and_carry_at_minus_two_to_the_32", 0x80000000, 0x80000000, true, true, false},
};

TEST_F(Branch, JumpsFollowTheFlagsOfAdd) {
    ExpectJumpsAfter("add", kAddStates);
}

TEST_F(Branch, JumpsFollowTheFlagsWordARunStartsWithAndLeaveItWhole) {
    // Words no instruction makes, as a restored context may hold them: Z with S, bits
    // outside the three flags.
    const std::uint32_t words[] = {kVCPFlagZero | kVCPFlagSign, kVCPFlagCarry, 0xFFFFFFFF,
                                   0x7FFFFFFCu};
    for (const Condition& condition : kConditions) {
        for (const std::uint32_t word : words) {
            const std::string mnemonic =
                condition.suffix[0] ? std::string("j") + condition.suffix : "jmp";
            SCOPED_TRACE(mnemonic + " with flags word " + std::to_string(word));
            const FlagState state{"",
                                  0,
                                  0,
                                  (word & kVCPFlagZero) != 0,
                                  (word & kVCPFlagCarry) != 0,
                                  (word & kVCPFlagSign) != 0};
            VCPCore core;
            ASSERT_TRUE(LoadSource(core, mnemonic + " taken\n"
                                                    "mov r0, 2\n"
                                                    ".word 0\n"
                                                    "taken: mov r0, 1\n"
                                                    ".word 0\n"));
            core.Main()[VCPContext::kFlags] = word;
            core.RunMain(nullptr);
            EXPECT_EQ(Reg(core, 0), condition.taken(state) ? 1u : 2u);
            EXPECT_EQ(core.Main()[VCPContext::kFlags], word);
        }
    }
}

TEST_F(Branch, CallsFollowTheFlagsAndReturnBehindThemselves) {
    for (const Condition& condition : kConditions) {
        for (const FlagState& state : kStates) {
            const std::string mnemonic = std::string("call") + condition.suffix;
            SCOPED_TRACE(mnemonic + " with flags " + state.name);
            VCPCore core;
            ASSERT_TRUE(LoadSource(core, "cmp r1, r2\n" + mnemonic +
                                             " sub\n"
                                             "mov r3, 1\n"
                                             ".word 0\n"
                                             "sub: mov r0, 1\n"
                                             "ret\n"));
            core.SetRegisterMain(1, state.a);
            core.SetRegisterMain(2, state.b);
            EXPECT_EQ(core.RunMain(nullptr), kVCPStatusOk);
            // r0 is 0 from the load and is set in the subroutine alone, while r3 is set behind the
            // call. So r3 must be 1 on both paths: through RET after a taken call, by falling
            // through otherwise.
            EXPECT_EQ(Reg(core, 0), condition.taken(state) ? 1u : 0u);
            EXPECT_EQ(Reg(core, 3), 1u);
            EXPECT_EQ(core.Main()[VCPContext::kCallDepth], 0u);
        }
    }
}

TEST_F(Branch, UntakenBranchesStillConsumeTheirExtraWord) {
    VCPCore core;
    // The flags are clear, so jz falls through; its target word 0 must not end the run.
    ASSERT_TRUE(LoadSource(core,
                           "jz 0\n"
                           "mov r0, 1\n"
                           ".word 0\n"));
    core.RunMain(nullptr);
    EXPECT_EQ(Reg(core, 0), 1u);
}

TEST_F(Branch, TargetsAreByteAddressesWithTheLowBitsDropped) {
    VCPCore core;
    // Adding 3 must still reach the same word: for a label at byte 40, 43 / 4 and 40 / 4 both give
    // word 10.
    ASSERT_TRUE(LoadSource(core,
                           "mov r1, there + 3\n"
                           "jmp r1\n"
                           "mov r0, 2\n"
                           ".word 0\n"
                           "there: mov r0, 1\n"
                           ".word 0\n"));
    core.RunMain(nullptr);
    EXPECT_EQ(Reg(core, 0), 1u);
}

TEST_F(Branch, CallPushesTheByteAddressOfTheNextInstruction) {
    VCPCore core;
    vcpasm::Assembly assembly;
    // The subroutine is a word 0 instead of RET, so the run halts with the return address still on
    // the call stack, ready to compare with the assembler's address of back.
    ASSERT_TRUE(LoadSource(core,
                           "call sub\n"
                           "back: .word 0\n"
                           "sub: .word 0\n",
                           &assembly));
    core.RunMain(nullptr);
    const VCPContext& context = core.Main();
    ASSERT_EQ(context[VCPContext::kCallDepth], 1u);
    EXPECT_EQ(context[VCPContext::kCallStack], assembly.Label("back"));
}

}  // namespace
