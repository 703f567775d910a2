// Context operations, registers, the two stacks (also with depths a save file could hold),
// and reading the code in place.
#include <cstring>

#include "AssembledCore.h"
#include "vcp/VCPInstructionSet.h"

namespace {

class Context : public VCPTest {};

// Word i holds seed + i, so two contexts filled from different seeds differ at each index.
VCPContext Filled(std::uint32_t seed) {
    VCPContext context;
    for (std::size_t i = 0; i < VCPContext::kWordCount; ++i) {
        context[i] = seed + static_cast<std::uint32_t>(i);
    }
    return context;
}

// InitContext prepares a context for a fresh start without touching what describes the loaded
// program: code length, loaded mark and data size survive. Status, flags and old stack entries
// stay too.
TEST_F(Context, InitClearsOnlyIpDepthsAndRegisters) {
    VCPCore core;
    VCPContext context = Filled(1000);
    const VCPContext before = context;
    core.InitContext(context);
    for (std::size_t i = 0; i < VCPContext::kWordCount; ++i) {
        const bool cleared = i == VCPContext::kIP || i == VCPContext::kDataDepth ||
                             i == VCPContext::kCallDepth ||
                             (i >= VCPContext::kRegisters && i < VCPContext::kRegisters + 16);
        EXPECT_EQ(context[i], cleared ? 0u : before[i]) << "word " << i;
    }
}

TEST_F(Context, CloneCopiesCodeLengthAndDataSizeAndClearsTheLoadedMark) {
    VCPCore core;
    const VCPContext source = Filled(1000);
    VCPContext destination = Filled(5000);
    const VCPContext before = destination;
    // Cloning does not reset the destination: its IP, depths and registers stay as they were, and
    // clearing those is the work of InitContext.
    EXPECT_EQ(core.CloneContext(destination, source), 1);
    for (std::size_t i = 0; i < VCPContext::kWordCount; ++i) {
        std::uint32_t expected = before[i];
        if (i == VCPContext::kCodeLength || i == VCPContext::kDataAreaSize) {
            expected = source[i];
        } else if (i == VCPContext::kLoadedMark) {
            expected = 0;
        }
        EXPECT_EQ(destination[i], expected) << "word " << i;
    }
    VCPContext cleared = Filled(1);
    core.ClearContext(cleared);
    EXPECT_EQ(cleared[VCPContext::kCodeLength], 0u);
    // ClearContext leaves IP alone, so the 2 is simply the value Filled(1) put there.
    EXPECT_EQ(cleared[VCPContext::kIP], 2u);
}

TEST_F(Context, RegisterIndicesOutsideSixteenDoNothing) {
    VCPCore core;
    // Cut to a byte, -1 becomes 255 and 256 + 16 becomes 16, so all four are out of range: the
    // write is dropped and the read gives 0.
    for (const int index : {16, 255, -1, 256 + 16}) {
        core.SetRegisterMain(index, 7);
        EXPECT_EQ(core.GetRegisterMain(index), 0u) << index;
    }
    // The index is taken as an unsigned byte.
    core.SetRegisterMain(256 + 3, 9);
    EXPECT_EQ(core.GetRegisterMain(3), 9u);
    // The scan also shows that none of the dropped writes above landed in another register.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(core.GetRegisterMain(i), i == 3 ? 9u : 0u);
    }
}

TEST_F(Context, PushAndPopStopAtTheStackLimits) {
    VCPCore core;
    VCPContext& context = core.Main();
    EXPECT_EQ(core.Pop(context), 0u);
    EXPECT_EQ(context[VCPContext::kStatus], kVCPStatusStackUnderflow);
    // The underflow is cleared by hand so that the zero check after the pushes speaks for the
    // pushes alone.
    context[VCPContext::kStatus] = 0;
    for (std::uint32_t i = 0; i < 128; ++i) {
        core.Push(context, i);
    }
    EXPECT_EQ(context[VCPContext::kStatus], 0u);
    // The 129th value is dropped, so the depth stays at 128 and the top entry is still 127.
    core.Push(context, 999);
    EXPECT_EQ(context[VCPContext::kStatus], kVCPStatusStackOverflow);
    EXPECT_EQ(context[VCPContext::kDataDepth], 128u);
    EXPECT_EQ(core.Pop(context), 127u);

    // The call stack has its own depth but reports through the same status word as the data stack.
    EXPECT_EQ(core.PopReturn(context), 0u);
    EXPECT_EQ(context[VCPContext::kStatus], kVCPStatusStackUnderflow);
    context[VCPContext::kStatus] = 0;
    // One push more than fits: the value 128 * 4 is lost and the next pop returns 127 * 4.
    for (std::uint32_t i = 0; i < 129; ++i) {
        core.PushReturn(context, i * 4);
    }
    EXPECT_EQ(context[VCPContext::kStatus], kVCPStatusStackOverflow);
    EXPECT_EQ(context[VCPContext::kCallDepth], 128u);
    EXPECT_EQ(core.PopReturn(context), 127u * 4);
}

TEST_F(Context, DepthsBeyondTheStackCountAsAFullStack) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "ret\n.word 0\n"));
    for (const std::uint32_t depth : {129u, 200u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(depth);
        VCPContext& context = core.Main();
        context = Filled(0);
        core.InitContext(context);
        // Filled overwrote the length set by the load, so it is put back to the program's two
        // words, RET and the 0.
        context[VCPContext::kCodeLength] = 2;
        // The entries run from 500 to 627, so the two on top of a full stack are 626 and 627.
        for (std::uint32_t i = 0; i < 128; ++i) {
            context[VCPContext::kDataStack + i] = 500 + i;
        }
        context[VCPContext::kDataDepth] = depth;
        context[VCPContext::kStatus] = 0;
        core.Push(context, 1);
        EXPECT_EQ(context[VCPContext::kStatus], kVCPStatusStackOverflow);

        // The bad depth is written again before each operation, because an operation can store a
        // real depth back.
        context[VCPContext::kDataDepth] = depth;
        // Treated as depth 128, SADD takes entries 126 and 127, writes 626 + 627 = 1253 to entry
        // 126 and leaves depth 127. Entry 127 keeps its 627, which SNEG then negates in place.
        EXPECT_EQ(core.Exec(context, kVCPSadd), 1);
        EXPECT_EQ(context[VCPContext::kDataDepth], 127u);
        EXPECT_EQ(context[VCPContext::kDataStack + 126], 626u + 627u);

        context[VCPContext::kDataDepth] = depth;
        EXPECT_EQ(core.Exec(context, kVCPSneg), 1);
        EXPECT_EQ(context[VCPContext::kDataStack + 127], 0u - 627u);

        context[VCPContext::kDataDepth] = depth;
        EXPECT_EQ(core.Pop(context), 0u - 627u);
        EXPECT_EQ(context[VCPContext::kDataDepth], 127u);

        // A RET with such a call depth returns to the top entry of the call stack.
        context[VCPContext::kCallStack + 127] = 4;
        context[VCPContext::kCallDepth] = depth;
        context[VCPContext::kStatus] = 0;
        // IP is still 0 from InitContext, so RET runs first. It takes byte address 4, which is
        // word 1, the 0 that ends the run.
        EXPECT_EQ(core.RunMain(nullptr), kVCPStatusOk);
        EXPECT_EQ(context[VCPContext::kCallDepth], 127u);
        EXPECT_EQ(context[VCPContext::kHalt], 0u);
    }
}

TEST_F(Context, ACodeLengthBeyondTheCodeStopsAtTheCode) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "mov r0, 1\n"));
    VCPContext& context = core.Main();
    context[VCPContext::kCodeLength] = 1000;  // as a save file might hold it
    // IP 3 is just past the three code words but well below the claimed length of 1000, so the
    // real code size has to be the bound. Both reads give 0, and FetchWord must not advance IP
    // there.
    context[VCPContext::kIP] = 3;
    EXPECT_EQ(core.PeekWord(context), 0u);
    EXPECT_EQ(core.FetchWord(context), 0u);
    EXPECT_EQ(context[VCPContext::kIP], 3u);
    context[VCPContext::kIP] = 0;
    // The program has no closing word 0; reaching the end of the code stops the run with an ok
    // status.
    EXPECT_EQ(core.RunMain(nullptr), kVCPStatusOk);
    EXPECT_EQ(Reg(core, 0), 1u);
    EXPECT_EQ(context[VCPContext::kIP], 3u);
}

TEST_F(Context, CodePtrReadsTheCodeInPlaceAndNothingOutsideIt) {
    VCPCore core;
    vcpasm::Assembly assembly;
    ASSERT_TRUE(LoadSource(core, ".word 0\nrecord: .word 10, 20, 30\n", &assembly));
    // record starts at byte 4 and the code ends at byte 16. So record + 3 still falls in word 1,
    // record + 8 is word 3 with one word left, and 16 is the first address outside. A caller
    // reading on from CodePtr gets its bound from CodeWordsFrom.
    const std::uint32_t record = assembly.Label("record");
    ASSERT_NE(core.CodePtr(record), nullptr);
    EXPECT_EQ(core.CodePtr(record)[2], 30u);
    EXPECT_EQ(core.CodePtr(record + 3), core.CodePtr(record));
    EXPECT_EQ(core.CodeWordsFrom(record), 3u);
    EXPECT_EQ(core.CodeWordsFrom(record + 8), 1u);
    EXPECT_EQ(core.CodePtr(16), nullptr);
    EXPECT_EQ(core.CodeWordsFrom(16), 0u);
    EXPECT_EQ(core.CodePtr(0xFFFFFFFF), nullptr);
    EXPECT_EQ(core.CodeWordsFrom(0xFFFFFFFF), 0u);

    VCPCore empty;
    EXPECT_EQ(empty.CodePtr(0), nullptr);
    EXPECT_EQ(empty.CodeWordsFrom(0), 0u);
}

TEST_F(Context, JumpAndCallSubTakeByteAddresses) {
    VCPCore core;
    VCPContext& context = core.Main();
    // The address is divided by 4 with no range check: this core has no code, yet IP takes the
    // value.
    core.JumpMain(0xFFFFFFFF);
    EXPECT_EQ(context[VCPContext::kIP], 0x3FFFFFFFu);
    // IP counts words while the call stack holds byte addresses: from word 5 the call pushes 5 * 4
    // = 20, and target 40 becomes word 10.
    context[VCPContext::kIP] = 5;
    core.CallSub(context, 40);
    EXPECT_EQ(context[VCPContext::kIP], 10u);
    EXPECT_EQ(context[VCPContext::kCallStack], 20u);
    // The jump happens also when the push overflows.
    context[VCPContext::kCallDepth] = 128;
    core.CallSub(context, 8);
    EXPECT_EQ(context[VCPContext::kIP], 2u);
    EXPECT_EQ(context[VCPContext::kStatus], kVCPStatusStackOverflow);
}

TEST_F(Context, SetFlagsCombinesSignCarryAndZero) {
    VCPCore core;
    VCPContext& context = core.Main();
    // Zero and sign are derived from the value, while carry is passed in by the caller. The calls
    // below show that the flag word is replaced, not added to: the earlier zero and carry are
    // gone.
    core.SetFlags(context, 0, kVCPFlagCarry);
    EXPECT_EQ(context[VCPContext::kFlags], kVCPFlagZero | kVCPFlagCarry);
    core.SetFlags(context, 0x80000001, 0);
    EXPECT_EQ(context[VCPContext::kFlags], kVCPFlagSign);
    core.SetFlags(context, 5, 0);
    EXPECT_EQ(context[VCPContext::kFlags], 0u);
}

TEST_F(Context, ContextsAreSavedAndRestoredByteForByte) {
    VCPCore core;
    ASSERT_TRUE(LoadSource(core, "push 4\nmov r2, 9\n.word 0\nresult r2\npop r3\n.word 0\n"));
    // This run stops at the first word 0 with IP already past it, so the next run continues at
    // "result r2".
    core.RunMain(nullptr);
    unsigned char saved[sizeof(VCPContext)];
    std::memcpy(saved, &core.Main(), sizeof saved);

    VCPCore restored;
    // A context does not contain the code, so the same program is loaded first. The copy must
    // follow the load, which would otherwise reset the restored IP, depths and registers.
    ASSERT_TRUE(LoadSource(restored, "push 4\nmov r2, 9\n.word 0\nresult r2\npop r3\n.word 0\n"));
    std::memcpy(&restored.Main(), saved, sizeof saved);
    std::uint32_t result = 0;
    restored.RunMain(&result);
    // The 9 comes from a saved register and the 4 from a saved data stack entry, so both survived
    // the copy.
    EXPECT_EQ(result, 9u);
    EXPECT_EQ(Reg(restored, 3), 4u);
}

}  // namespace
