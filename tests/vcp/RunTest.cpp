// The run loop, yielding and resuming, halting RET, declined words, subroutine calls on a
// temporary context, and the stack limits.
#include <cstring>
#include <string>

#include "AssembledCore.h"
#include "vcp/VCPInstructionSet.h"

namespace {

// Checks how a run starts, stops and resumes, and which context slots survive it. Each test
// assembles a short program into its own VCPCore, may alter slots of the main context by hand, and
// then enters through RunMain, Exec, Call or CallRegs. State stays in the main context between
// RunMain calls, so a second call continues at the instruction pointer the first one left. Call
// and CallRegs take their registers from the arguments and leave the main context as it was.
class Run : public VCPTest {};

TEST_F(Run, YieldsAtAZeroWordAndResumesBehindIt) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core,
                           "mov r0, 1\nresult r0\n.word 0\n"
                           "add r0, 1\nresult r0\n.word 0\n"));
    std::uint32_t result = 0;
    // The first run stops with the instruction pointer behind the 0 word, so the second begins at
    // the add and still finds 1 in r0.
    EXPECT_EQ(core.RunMain(&result), kVCPStatusOk);
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(core.RunMain(&result), kVCPStatusOk);
    EXPECT_EQ(result, 2u);
    // At the end: nothing runs and the result out is not written.
    result = 77;
    EXPECT_EQ(core.RunMain(&result), 0u);
    EXPECT_EQ(result, 77u);
}

TEST_F(Run, ClearsStatusResultAndHaltButKeepsTheRest) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "pop r1\n.word 0\nmov r2, 1\n.word 0\n"));
    EXPECT_EQ(core.RunMain(nullptr), kVCPStatusStackUnderflow);
    // Stale values are planted between the runs: result and halt must be reset when the second run
    // starts, while the flags and r3 must come through unchanged. The underflow status of the
    // first run must not show in the second one's return value.
    core.Main()[VCPContext::kResult] = 5;
    core.Main()[VCPContext::kHalt] = 1;
    core.Main()[VCPContext::kFlags] = kVCPFlagSign;
    core.SetRegisterMain(3, 33);
    std::uint32_t result = 9;
    EXPECT_EQ(core.RunMain(&result), kVCPStatusOk);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(core.Main()[VCPContext::kHalt], 0u);
    EXPECT_EQ(core.Main()[VCPContext::kFlags], kVCPFlagSign);
    EXPECT_EQ(Reg(core, 3), 33u);
    EXPECT_EQ(Reg(core, 2), 1u);
}

TEST_F(Run, AFirstZeroWordReturnsAtOnce) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, ".word 0\nmov r0, 1\n"));
    std::uint32_t result = 9;
    EXPECT_EQ(core.RunMain(&result), kVCPStatusOk);
    EXPECT_EQ(result, 0u);
    // The 0 word is consumed, so the next run would start at the mov. Unlike a start at the end of
    // the code, this counts as a run and writes a result of 0.
    EXPECT_EQ(core.Main()[VCPContext::kIP], 1u);
}

TEST_F(Run, StartingAtTheEndChangesNothing) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "mov r0, 1\n"));
    // The mov takes three words (opcode, type word, immediate), so 3 is the end of the code.
    // Status and result are planted to show that the reset at the start of a run is skipped there.
    core.Main()[VCPContext::kIP] = 3;
    core.Main()[VCPContext::kStatus] = kVCPStatusDivideByZero;
    core.Main()[VCPContext::kResult] = 4;
    std::uint32_t result = 9;
    EXPECT_EQ(core.RunMain(&result), 0u);
    EXPECT_EQ(result, 9u);
    EXPECT_EQ(core.Main()[VCPContext::kStatus], kVCPStatusDivideByZero);
    EXPECT_EQ(core.Main()[VCPContext::kResult], 4u);
}

TEST_F(Run, RunningOffTheEndActsAsAZeroWord) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "mov r0, 1\nresult r0\n"));
    std::uint32_t result = 0;
    EXPECT_EQ(core.RunMain(&result), kVCPStatusOk);
    EXPECT_EQ(result, 1u);
    // The pointer rests at the code length, 5 words here, so another call would start at the end
    // and run nothing.
    EXPECT_EQ(core.Main()[VCPContext::kIP], core.Main()[VCPContext::kCodeLength]);
}

TEST_F(Run, AnEmptyMachineRunsNothing) {
    VCPCore core;
    std::uint32_t result = 9;
    EXPECT_EQ(core.RunMain(&result), 0u);
    EXPECT_EQ(result, 9u);
    // Fetching from an empty machine yields the same 0 as a stop word but does not advance the
    // pointer.
    EXPECT_EQ(core.FetchWord(core.Main()), 0u);
    EXPECT_EQ(core.PeekWord(core.Main()), 0u);
    EXPECT_EQ(core.Main()[VCPContext::kIP], 0u);
}

TEST_F(Run, AHaltingRetSkipsTheWordAlreadyFetched) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core,
                           "mov r0, 1\nret\n"
                           ".word 2\n"  // fetched with the halt, never executed
                           "result r0\n.word 0\n"));
    std::uint32_t result = 9;
    // With an empty call stack the ret halts. The word behind it is already fetched by then, so
    // the second run starts at the result instruction and reports the 1 kept in r0.
    EXPECT_EQ(core.RunMain(&result), kVCPStatusOk);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(core.Main()[VCPContext::kHalt], 1u);
    EXPECT_EQ(core.RunMain(&result), kVCPStatusOk);
    EXPECT_EQ(result, 1u);
}

TEST_F(Run, RetHaltsOnAnyErrorOfTheRun) {
    VCPCore core;
    // The subroutine's division fails; its RET then halts instead of returning.
    ASSERT_TRUE(LoadSource(core,
                           "call sub\nmov r1, 1\n.word 0\n"
                           "sub: div r0, 0\nret\n.word 0\n"));
    // The failed division does not show in the return value, because the run ends through the ret.
    // r1 still being 0 proves that control did not go back to the caller, although the call entry
    // was removed.
    EXPECT_EQ(core.RunMain(nullptr), kVCPStatusOk);
    EXPECT_EQ(core.Main()[VCPContext::kHalt], 1u);
    EXPECT_EQ(Reg(core, 1), 0u);
    EXPECT_EQ(core.Main()[VCPContext::kCallDepth], 0u);
}

TEST_F(Run, PopStoresNothingAfterAnEarlierErrorOfTheRun) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "div r0, 0\npush 5\npop r1\n.word 0\n"));
    core.SetRegisterMain(1, 3);
    // The push still works after the error, and the pop takes its entry off again without storing
    // it: the depth returns to 0 and r1 keeps 3. No ret runs here, so the division status reaches
    // the caller.
    EXPECT_EQ(core.RunMain(nullptr), kVCPStatusDivideByZero);
    EXPECT_EQ(Reg(core, 1), 3u);
    EXPECT_EQ(core.Main()[VCPContext::kDataDepth], 0u);
}

TEST_F(Run, DeclinedWordsAreSkippedAsSingleWords) {
    VCPCore core;
    // If a declined word also consumed operand words, decoding would slip into the middle of the
    // result instruction and 7 would not come out.
    ASSERT_TRUE(LoadSource(core, ".word 52, 125, 0xFFFFFFFF\nresult 7\n.word 0\n"));
    std::uint32_t result = 0;
    EXPECT_EQ(core.RunMain(&result), kVCPStatusOk);
    EXPECT_EQ(result, 7u);
}

TEST_F(Run, ExecHandsBackEveryWordOutsideTheInstructionSet) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "mov r0, 1\n"));
    VCPContext& context = core.Main();
    // A return of 0 means declined. The pointer must stay where it was, since Exec gets the word
    // from its caller and may not fetch operands for one it does not know.
    for (const std::uint32_t word : {0u, 52u, 125u, 0x10000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(core.Exec(context, word), 0) << word;
        EXPECT_EQ(context[VCPContext::kIP], 0u);
    }
    // Stack instructions without enough entries are declined too; a recorded division by
    // zero is not.
    EXPECT_EQ(core.Exec(context, kVCPSadd), 0);
    EXPECT_EQ(core.Exec(context, kVCPSneg), 0);
    // The divisor is the top entry, so 1 is pushed before 0 to get a division by zero.
    core.Push(context, 1);
    core.Push(context, 0);
    EXPECT_EQ(core.Exec(context, kVCPSdiv), 1);
    EXPECT_EQ(context[VCPContext::kStatus], kVCPStatusDivideByZero);
    EXPECT_EQ(core.Exec(context, kVCPRet), 1);
}

TEST_F(Run, TheDataStackHolds128Entries) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core,
                           "mov r1, 129\n"
                           "loop: push r1\nsub r1, 1\ncmp r1, 0\njnz loop\n"
                           "pop r2\n.word 0\n"));
    // The values pushed run from 129 down to 1, so slot 127 receives 129 - 127 = 2. The pop lowers
    // the depth from 128 to 127 but leaves that slot's content.
    EXPECT_EQ(core.RunMain(nullptr), kVCPStatusStackOverflow);
    const VCPContext& context = core.Main();
    // The 129th push (of 1) stored nothing; the pop behind it removed an entry but, the run
    // having failed, stored nothing.
    EXPECT_EQ(context[VCPContext::kDataDepth], 127u);
    EXPECT_EQ(context[VCPContext::kDataStack + 127], 2u);
    EXPECT_EQ(Reg(core, 2), 0u);
}

TEST_F(Run, TheCallStackHolds128Entries) {
    VCPCore core;
    // Calls itself 130 times; the jump happens also when the push overflows.
    ASSERT_TRUE(LoadSource(core,
                           "mov r1, 131\n"
                           "f: sub r1, 1\ncmp r1, 0\njz done\ncall f\n"
                           "done: .word 0\n"));
    // r1 is 130 at the first call and 1 at the last, which makes 130 calls, the final two without
    // room for a return address. The program ends at a 0 word instead of a ret, so the overflow
    // status is still there to be returned.
    EXPECT_EQ(core.RunMain(nullptr), kVCPStatusStackOverflow);
    EXPECT_EQ(core.Main()[VCPContext::kCallDepth], 128u);
    EXPECT_EQ(Reg(core, 1), 0u);
}

TEST_F(Run, ArgumentsReachTheSubroutineAndTheMainContextStaysUntouched) {
    VCPCore core;
    vcpasm::Assembly assembly;
    ASSERT_TRUE(LoadSource(core,
                           ".data 2\n"
                           ".word 0\n"
                           "sum: mov r0, r1\nadd r0, r2\nmov data[4], r0\nresult r0\nret\n",
                           &assembly));
    // The 1000 would spoil the sum if the subroutine saw the main registers. Argument i goes to
    // register i, so r1 and r2 are 3 and 4. The data area belongs to the core and not to the
    // context, so the store to data[4] remains after the call.
    core.SetRegisterMain(1, 1000);
    const VCPContext before = core.Main();
    const std::uint32_t arguments[] = {0, 3, 4};
    std::uint32_t result = 0;
    const std::uint32_t sum = assembly.Label("sum");
    EXPECT_EQ(core.Call(sum, &result, arguments, 3), kVCPStatusOk);
    EXPECT_EQ(result, 7u);
    EXPECT_EQ(core.DataArea()[1], 7u);
    EXPECT_EQ(0, std::memcmp(&before, &core.Main(), sizeof before));

    std::uint32_t registers[16] = {};
    registers[1] = 10;
    registers[2] = 20;
    EXPECT_EQ(core.CallRegs(sum, &result, registers), kVCPStatusOk);
    EXPECT_EQ(result, 30u);
}

TEST_F(Run, CallTakesAtMostSixteenArguments) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "mov r0, r15\nresult r0\nret\n"));
    std::uint32_t arguments[20];
    for (std::uint32_t i = 0; i < 20; ++i) {
        arguments[i] = 100 + i;
    }
    std::uint32_t result = 0;
    // Entry 15 is the last one taken, which puts 115 in r15. A negative count passes no arguments,
    // and r15 then reads 0.
    EXPECT_EQ(core.Call(0, &result, arguments, 20), kVCPStatusOk);
    EXPECT_EQ(result, 115u);
    EXPECT_EQ(core.Call(0, &result, arguments, -4), kVCPStatusOk);
    EXPECT_EQ(result, 0u);
}

}  // namespace
