// The run loop and single instructions through Exec must do the same thing, and neither may
// read the code ahead of the instruction it runs: a write into the code through an operand
// changes what runs next at once.
#include <cstring>
#include <string>

#include "AssembledCore.h"
#include "vcp/VCPInstructionSet.h"

namespace {

class StepAndRun : public VCPTest {};

// What an owner's step loop does: fetch until a 0 word, pass each word to Exec.
void Step(VCPCore& core) {
    VCPContext& context = core.Main();
    context[VCPContext::kStatus] = 0;
    context[VCPContext::kResult] = 0;
    context[VCPContext::kHalt] = 0;
    for (std::uint32_t word = core.FetchWord(context); word != 0; word = core.FetchWord(context)) {
        core.Exec(context, word);
    }
}

// Programs without a halting RET (the step loop ignores the halt) that use every operand
// kind, the register-pair boundaries (r15 is kind 16, [r0] kind 17), the stacks and calls.
const char* const kPrograms[] = {
    "mov r1, 5\nloop: add r0, r1\nxor r2, r0\nshl r2, 1\nadd r1, -1\njnz loop\nresult r2",
    "mov r15, 3\nmov r0, r15\nadd r15, r0\nmov [r0], r15\nmov r2, [r0]\nmov r3, [cell]",
    ".data 2\nmov data[4], 7\nadd data[4], 9\nmov global[1], data[4]\nmov r0, global[1]",
    "push 6\npush 3\nssub\npush 2\nsmul\npop r0\nsadd\npop r1\nneg r0\nnot 12",
    ("mov r0, 7\nmul r0, -3\nmov r1, high\nmov r2, low\ndiv r2, 4\ncmp low, high\njs done\n"
     "mov r3, 1\ndone: mov r4, 2"),
    "mov r1, 3\nloop: call f\nadd r1, -1\njnz loop\nresult r0\n.word 0\nf: add r0, r1\nret",
    "div r0, 0\npush 1\npop r1\nsadd\nmov r2, r1",
    ".word 52, 17, 0x00220001, 9\nmov r1, r0",
};

TEST_F(StepAndRun, ExecAndRunLeaveTheSameState) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        const std::string source = std::string(program) + "\n.word 0\ncell: .word 0x55\n";
        std::int32_t globalsRun[4] = {};
        std::int32_t globalsStep[4] = {};
        VCPCore run;
        VCPCore step;
        ASSERT_TRUE(LoadSource(run, source));
        ASSERT_TRUE(LoadSource(step, source));
        VCPSetGlobalArea(globalsRun, sizeof globalsRun);
        run.RunMain(nullptr);
        VCPSetGlobalArea(globalsStep, sizeof globalsStep);
        Step(step);
        EXPECT_EQ(0, std::memcmp(&run.Main(), &step.Main(), sizeof(VCPContext)));
        EXPECT_EQ(0, std::memcmp(run.CodePtr(0), step.CodePtr(0), run.CodeWordCount() * 4));
        EXPECT_EQ(0, std::memcmp(globalsRun, globalsStep, sizeof globalsRun));
        if (run.DataArea() != nullptr) {
            EXPECT_EQ(run.DataArea()[1], step.DataArea()[1]);
        }
    }
}

TEST_F(StepAndRun, AWriteIntoTheCodeChangesTheNextInstruction) {
    struct Case {
        const char* name;
        const char* source;
        std::uint32_t result;
    };
    const Case cases[] = {
        // A 0 word that would end the run becomes MOV.
        {"opcode", "mov [next], 17\nnext: .word 0, 0x00220001, 42\nresult r0", 42},
        // The type word of the next instruction turns r1 into an immediate.
        {"type word", "mov r1, 5\nmov [next + 4], 0x00220001\nnext: mov r0, r1\n.word 7\nresult r0",
         7},
        // An instruction writes its own immediate, read again on the next pass.
        {"own immediate",
         "mov r1, 3\nloop: add r0, 10\nadd [loop + 8], 1\nadd r1, -1\njnz loop\nresult r0", 33},
        // Through a register holding the address of the next instruction's immediate.
        {"code at register", "mov r2, next + 8\nmov [r2], 99\nnext: mov r0, 1\nresult r0", 99},
        // The loop's counting ADD and JNZ, after they ran once: the ADD's immediate becomes
        // minus the pass number (r1 10, 9, 7, 4, 0).
        {"counting immediate",
         ("mov r1, 10\nloop: add r0, 1\nmov r2, 0\nsub r2, r0\nmov [count + 8], r2\n"
          "count: add r1, -1\njnz loop\nresult r0"),
         4},
        // The JNZ's target, to a stretch that adds 100.
        {"counting target",
         ("mov r1, 3\njmp loop\nretarget: mov [back + 8], other\nloop: add r0, 1\n"
          "add r1, -1\nback: jnz retarget\nresult r0\n.word 0\nother: add r0, 100\njmp loop"),
         103},
        // The JNZ's opcode, to JZ (4), which the next pass does not take.
        {"counting opcode",
         ("mov r1, 3\njmp loop\nturn: mov [back], 4\nloop: add r0, 1\nadd r1, -1\n"
          "back: jnz turn\nresult r0"),
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool stepping : {false, true}) {
            VCPCore core;
            ASSERT_TRUE(LoadSource(core, std::string(c.source) + "\n.word 0\n"));
            if (stepping) {
                Step(core);
            } else {
                core.RunMain(nullptr);
            }
            EXPECT_EQ(core.Main()[VCPContext::kResult], c.result) << "stepping " << stepping;
        }
    }
}

// Programs that rewrite their own code on every pass, each starting at IP 0: an immediate
// that a later pass reads, a jump target, and the opcode of an instruction (0 on the first
// pass, MOV after).
const char* const kSelfChangingPrograms[] = {
    ("mov r0, [counter]\nadd [counter], 1\nadd [target + 8], r0\ntarget: add r1, 0\n"
     "result r1\n.word 0\ncounter: .word 3"),
    ("add r3, 1\nmov [jump + 8], r4\nmov r4, other\njump: jmp first\nfirst: add r0, 1\n.word 0\n"
     "other: add r0, 100\n.word 0"),
    "mov r1, patch\nmov [r1], r5\nmov r5, 17\npatch: mov r0, 9\nresult r0\n.word 0",
};

TEST_F(StepAndRun, RunsAndStepsInTurnSeeEachOthersWrites) {
    for (const char* program : kSelfChangingPrograms) {
        SCOPED_TRACE(program);
        VCPCore mixed;
        VCPCore stepped;
        ASSERT_TRUE(LoadSource(mixed, program));
        ASSERT_TRUE(LoadSource(stepped, program));
        for (int pass = 0; pass < 6; ++pass) {
            SCOPED_TRACE(pass);
            if (pass % 3 == 1) {
                Step(mixed);
            } else {
                mixed.RunMain(nullptr);
            }
            Step(stepped);
            EXPECT_EQ(0, std::memcmp(&mixed.Main(), &stepped.Main(), sizeof(VCPContext)));
            EXPECT_EQ(0,
                      std::memcmp(mixed.CodePtr(0), stepped.CodePtr(0), mixed.CodeWordCount() * 4));
            mixed.JumpMain(0);
            stepped.JumpMain(0);
        }
    }
}

TEST_F(StepAndRun, TheSecondPassOfASelfChangingProgramSeesTheFirstPassWrites) {
    // Worked out by hand from the programs above: counter 3 then 4 is added to the
    // immediate, which r1 then adds (3, then 3 + 7); the jump goes to 0 and then to other,
    // then to other again; the patched opcode is 0 on the first pass.
    const std::uint32_t firstResults[] = {3, 0, 0};
    const std::uint32_t secondResults[] = {10, 0, 9};
    const std::uint32_t secondR0[] = {4, 200, 9};
    for (std::size_t i = 0; i < std::size(kSelfChangingPrograms); ++i) {
        SCOPED_TRACE(kSelfChangingPrograms[i]);
        VCPCore core;
        ASSERT_TRUE(LoadSource(core, kSelfChangingPrograms[i]));
        std::uint32_t result = 0xDEAD;
        core.RunMain(&result);
        EXPECT_EQ(result, firstResults[i]);
        core.JumpMain(0);
        core.RunMain(&result);
        EXPECT_EQ(result, secondResults[i]);
        EXPECT_EQ(Reg(core, 0), secondR0[i]);
    }
}

TEST_F(StepAndRun, AWriteThroughADecodedOperandReachesTheNextRun) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "mov r0, 1\nresult r0\n.word 0"));
    std::uint32_t result = 0;
    core.RunMain(&result);
    ASSERT_EQ(result, 1u);
    VCPContext& context = core.Main();
    context[VCPContext::kIP] = 2;  // the immediate of the MOV
    std::uint32_t* immediate = core.DecodeOperand(context, kVCPOperandImmediate);
    ASSERT_EQ(immediate, core.CodePtr(8));
    *immediate = 5;
    core.JumpMain(0);
    core.RunMain(&result);
    EXPECT_EQ(result, 5u);
}

TEST_F(StepAndRun, ARunAtAShorterCodeLengthAndBackAgreesWithStepping) {
    const char* const program =
        "mov r1, 2\nloop: add r0, r1\nadd [loop + 8], 1\nadd r1, -1\njnz loop\nadd r2, 5\nresult "
        "r0";
    VCPCore run;
    VCPCore step;
    ASSERT_TRUE(LoadSource(run, program));
    ASSERT_TRUE(LoadSource(step, program));
    const std::uint32_t words = run.CodeWordCount();
    for (const std::uint32_t length : {words, words - 3, words, 5u, words}) {
        SCOPED_TRACE(length);
        run.Main()[VCPContext::kCodeLength] = length;
        step.Main()[VCPContext::kCodeLength] = length;
        run.RunMain(nullptr);
        Step(step);
        EXPECT_EQ(0, std::memcmp(&run.Main(), &step.Main(), sizeof(VCPContext)));
        EXPECT_EQ(0, std::memcmp(run.CodePtr(0), step.CodePtr(0), words * 4));
        run.JumpMain(0);
        step.JumpMain(0);
        run.SetRegisterMain(1, 2);
        step.SetRegisterMain(1, 2);
    }
}

TEST_F(StepAndRun, AShortCodeLengthEndsTheCodeForOperandsToo) {
    // A context whose code length is below the loaded code (as a restored save may have):
    // the immediate behind the limit is missing and the run ends there, while code addresses
    // still reach the whole buffer.
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "mov r0, [cell]\nmov r1, 5\n.word 0\ncell: .word 0x77\n"));
    core.Main()[VCPContext::kCodeLength] = 5;
    core.SetRegisterMain(1, 1);
    core.RunMain(nullptr);
    EXPECT_EQ(Reg(core, 0), 0x77u);
    EXPECT_EQ(Reg(core, 1), 1u);
    EXPECT_EQ(core.Main()[VCPContext::kIP], 5u);
}

// Run reads the words of an instruction that lies whole inside the code without testing each
// against the end; near the end it must still find every missing word missing. Each program,
// cut at every code length, must leave what Exec leaves.
TEST_F(StepAndRun, EveryCodeLengthCutsTheRunAsItCutsExec) {
    const char* const programs[] = {
        // Every operand form, the last ones with extra words.
        (".data 2\nmov r3, cell\nmov r1, 2\nloop: add r0, r1\nadd r1, -1\njnz loop\n"
         "mov [r3], r0\nadd r0, [r3]\nmov data[4], r0\nmov global[1], data[4]\n"
         "add r2, [cell]\nmov r4, 0x12345\ncell: .word 0x55"),
        // A subroutine in the last words, called from the body.
        "mov r1, 3\nloop: call f\nadd r1, -1\njnz loop\njmp 4000\nf: add r0, r1\nret",
        // A loop going back and forth between the body and the last words.
        ("mov r1, 4\njmp tail\nbody: add r0, r1\nadd r1, -1\njmp tail\n"
         "tail: cmp r1, 0\njnz body"),
        // A declined word and stack instructions at the end.
        "push 2\npush 3\nsadd\npop r0\npush r0\n.word 60\nsneg",
    };
    for (const char* program : programs) {
        VCPCore probe;
        ASSERT_TRUE(LoadSource(probe, program));
        for (std::uint32_t length = 1; length <= probe.CodeWordCount(); ++length) {
            SCOPED_TRACE(std::string(program) + " cut at " + std::to_string(length));
            std::int32_t globalsRun[4] = {};
            std::int32_t globalsStep[4] = {};
            VCPCore run;
            VCPCore step;
            ASSERT_TRUE(LoadSource(run, program));
            ASSERT_TRUE(LoadSource(step, program));
            run.Main()[VCPContext::kCodeLength] = length;
            step.Main()[VCPContext::kCodeLength] = length;
            VCPSetGlobalArea(globalsRun, sizeof globalsRun);
            run.RunMain(nullptr);
            VCPSetGlobalArea(globalsStep, sizeof globalsStep);
            Step(step);
            EXPECT_EQ(0, std::memcmp(&run.Main(), &step.Main(), sizeof(VCPContext)));
            EXPECT_EQ(0, std::memcmp(run.CodePtr(0), step.CodePtr(0), run.CodeWordCount() * 4));
            EXPECT_EQ(0, std::memcmp(globalsRun, globalsStep, sizeof globalsRun));
        }
    }
}

TEST_F(StepAndRun, AHaltingRetInTheLastWordFetchesNothingBehindIt) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "mov r0, 1\nret"));
    EXPECT_EQ(core.RunMain(nullptr), kVCPStatusOk);
    EXPECT_EQ(core.Main()[VCPContext::kHalt], 1u);
    EXPECT_EQ(core.Main()[VCPContext::kIP], core.CodeWordCount());
}

}  // namespace
