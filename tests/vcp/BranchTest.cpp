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

TEST_F(Branch, JumpsFollowTheFlags) {
    for (const Condition& condition : kConditions) {
        for (const FlagState& state : kStates) {
            // An empty suffix cannot simply be appended here, as the unconditional jump is spelled
            // "jmp".
            const std::string mnemonic =
                condition.suffix[0] ? std::string("j") + condition.suffix : "jmp";
            SCOPED_TRACE(mnemonic + " with flags " + state.name);
            VCPCore core;
            // The word 0 after the fall-through path stops the run. Without it an untaken jump
            // would run on into the target and end with r0 = 1 as well.
            ASSERT_TRUE(LoadSource(core, "cmp r1, r2\n" + mnemonic +
                                             " taken\n"
                                             "mov r0, 2\n"
                                             ".word 0\n"
                                             "taken: mov r0, 1\n"
                                             ".word 0\n"));
            // The registers are set after the load because a load zeroes them.
            core.SetRegisterMain(1, state.a);
            core.SetRegisterMain(2, state.b);
            core.RunMain(nullptr);
            EXPECT_EQ(Reg(core, 0), condition.taken(state) ? 1u : 2u);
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
