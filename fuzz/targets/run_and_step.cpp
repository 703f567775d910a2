// The run loop against single steps: two machines load the same code; stretch by stretch the
// first runs with Run (or steps as the script task does) and the second always steps with
// FetchWord and Exec, and after every stretch both must hold the same context, code, data
// area and global area. Run has no word budget, so a stretch is run only once stepping has
// shown that it ends within the budget; otherwise both step through it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FuzzTarget.h"
#include "RunAndStepInput.h"
#include "app/ByteReader.h"
#include "vcp/VCPCodeFile.h"
#include "vcp/VCPCore.h"
#include "vcp/VCPGlobals.h"

namespace {

// The limit counts words per stretch and per machine, not for the whole input.
constexpr std::uint32_t kWordBudget = 4096;
constexpr std::size_t kMostCodeWords = 4096;
constexpr std::size_t kGlobalWords = 16;

struct Machine {
    VCPCore core;
    std::int32_t globals[kGlobalWords] = {};

    // The global area is bound for the whole process, not per core, so a machine must be reached
    // through this method before it executes anything; otherwise its code would work on the other
    // machine's globals.
    VCPContext& Main() {
        VCPSetGlobalArea(globals, sizeof globals);
        return core.Main();
    }
};

// After the signature come three little-endian 32-bit values: the code size in bytes, 0 and the
// number of data words. Eight bytes of code are announced as 08 00 00 00.
std::vector<std::uint8_t> CodeFile(fuzz::Input code, std::uint8_t dataWords) {
    std::vector<std::uint8_t> file(kVCPCodeFileSignature,
                                   kVCPCodeFileSignature + kVCPCodeFileSignatureSize);
    const auto size = static_cast<std::uint32_t>(code.size());
    for (const std::uint32_t value : {size, 0u, std::uint32_t{dataWords}}) {
        for (int shift = 0; shift < 32; shift += 8) {
            file.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    file.insert(file.end(), code.begin(), code.end());
    return file;
}

enum class Stepped {
    kNothing,  // Run would have returned at once
    kEnded,    // at a 0 word or a halt, within the budget
    kCut,      // the budget ran out
};

// Run's own loop, one word at a time.
Stepped StepAsRun(Machine& machine) {
    VCPContext& context = machine.Main();
    VCPCore& core = machine.core;
    // The position is checked against the limit only here, before the first word. A limit of 0
    // therefore always means that nothing runs.
    const std::uint32_t limit = std::min(context[VCPContext::kCodeLength], core.CodeWordCount());
    if (core.CodeWordCount() == 0 || context[VCPContext::kIP] >= limit) {
        return Stepped::kNothing;
    }
    // These are cleared only after the early return, because a Run that does nothing must leave
    // the context as it was.
    context[VCPContext::kStatus] = 0;
    context[VCPContext::kResult] = 0;
    context[VCPContext::kHalt] = 0;
    for (std::uint32_t words = 0; words < kWordBudget; ++words) {
        const std::uint32_t word = core.FetchWord(context);
        // The halt is looked at after the next word has been fetched, so the fetch leaves its
        // effect on the context even when the machine stops.
        if (word == 0 || context[VCPContext::kHalt] == 1) {
            return Stepped::kEnded;
        }
        core.Exec(context, word);
    }
    return Stepped::kCut;
}

// The script task's step: declined words are game commands that read their own operands.
void StepAsScriptTask(Machine& machine) {
    VCPContext& context = machine.Main();
    VCPCore& core = machine.core;
    context[VCPContext::kStatus] = 0;
    context[VCPContext::kResult] = 0;
    context[VCPContext::kHalt] = 0;
    for (std::uint32_t words = 0; words < kWordBudget; ++words) {
        const std::uint32_t word = core.FetchWord(context);
        if (word == 0) {
            break;
        }
        // Exec runs for every nonzero word. Only a word it declines that also lies in the command
        // range goes on to the switch.
        if (core.Exec(context, word) == 1 || word < fuzz::kFirstStepCommand ||
            word > fuzz::kLastStepCommand) {
            continue;
        }
        switch (static_cast<fuzz::StepCommand>(word % 4)) {
            case fuzz::StepCommand::kNone:
                break;
            case fuzz::StepCommand::kFetch:
                core.FetchWord(context);
                break;
            case fuzz::StepCommand::kPop:
                core.Pop(context);
                break;
            case fuzz::StepCommand::kStoreInto: {
                std::uint32_t* operand = nullptr;
                // The operand's description is itself a word of the code, so fetching it moves the
                // script past it.
                core.DecodeOperands(context, core.FetchWord(context), &operand, nullptr);
                // Decoding may yield no place to store into. The value stored depends on the
                // command word alone, so both machines write the same.
                if (operand != nullptr) {
                    *operand = word * 0x01010101u;
                }
                break;
            }
        }
    }
}

void Report(const char* what, std::size_t index, std::uint32_t run, std::uint32_t stepped) {
    std::fprintf(stderr, "%s word %zu: run 0x%08X, stepped 0x%08X\n", what, index, run, stepped);
}

bool SameWords(const char* what, const std::uint32_t* run, const std::uint32_t* stepped,
               std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (run[i] != stepped[i]) {
            Report(what, i, run[i], stepped[i]);
            return false;
        }
    }
    return true;
}

// Sizes are taken from the first machine, as both loaded the same file. Comparison stops at the
// first area that differs, so one mismatch is reported, not its consequences. Using core.Main()
// directly leaves the bound global area alone.
bool SameState(Machine& run, Machine& stepped) {
    const std::uint32_t codeWords = run.core.CodeWordCount();
    const std::uint32_t dataWords = run.core.DataAreaWords();
    bool same = SameWords("context", run.core.Main().words, stepped.core.Main().words,
                          VCPContext::kWordCount);
    same = same && SameWords("code", run.core.CodePtr(0), stepped.core.CodePtr(0), codeWords);
    same = same && SameWords("data", run.core.DataArea(), stepped.core.DataArea(), dataWords);
    static_assert(sizeof(std::int32_t) == sizeof(std::uint32_t));
    std::uint32_t runGlobals[kGlobalWords];
    std::uint32_t steppedGlobals[kGlobalWords];
    std::memcpy(runGlobals, run.globals, sizeof runGlobals);
    std::memcpy(steppedGlobals, stepped.globals, sizeof steppedGlobals);
    return same && SameWords("global", runGlobals, steppedGlobals, kGlobalWords);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Bounded(data, size);
    if (input.size() < fuzz::kRunAndStepHeaderBytes) {
        return 0;
    }
    ByteReader header(input.first(fuzz::kRunAndStepHeaderBytes));
    const std::uint32_t flags = header.U32();
    const std::uint8_t dataWords = header.U8();
    const std::uint8_t shortBy = header.U8();
    const fuzz::Input plans = header.View(fuzz::kRunAndStepStretches);
    fuzz::Input code = input.subspan(fuzz::kRunAndStepHeaderBytes);
    // Code is cut to whole words, at most 4096 of them: 10 bytes become 8.
    code = code.first(std::min(code.size() / 4, kMostCodeWords) * 4);

    VCPResetGlobals();
    const std::vector<std::uint8_t> file = CodeFile(code, dataWords);
    Machine run;
    Machine stepped;
    if (run.core.LoadFromMemory(file) != 1 || stepped.core.LoadFromMemory(file) != 1) {
        return 0;
    }
    const std::uint32_t codeWords = run.core.CodeWordCount();
    // With 10 code words, a shortBy of 3 gives 7, and 12 gives 0 instead of wrapping round.
    const std::uint32_t shortLength = codeWords > shortBy ? codeWords - shortBy : 0;
    for (Machine* machine : {&run, &stepped}) {
        machine->Main()[VCPContext::kFlags] = flags;
    }

    // Nothing is reloaded between stretches: each continues from the context, code, data and
    // globals the last one left.
    for (const std::uint8_t plan : plans) {
        const std::uint32_t length = plan & fuzz::kStretchShort ? shortLength : codeWords;
        for (Machine* machine : {&run, &stepped}) {
            machine->Main()[VCPContext::kCodeLength] = length;
            if (plan & fuzz::kStretchJump) {
                // The upper five bits of the plan give the target in multiples of four, from 0 to
                // 124: a plan of 0x2B gives 5 * 4 = 20.
                machine->core.JumpMain((plan >> 3) * 4u);
            }
        }
        if (!(plan & fuzz::kStretchRun)) {
            StepAsScriptTask(run);
            // The second machine goes first, since only its result tells whether Run may be called
            // on the first.
            StepAsScriptTask(stepped);
        } else if (const Stepped stepping = StepAsRun(stepped); stepping != Stepped::kCut) {
            // The marker shows whether Run wrote a result: when there was nothing to run, it must
            // return 0 and leave the marker in place.
            constexpr std::uint32_t kUnwritten = 0xDEADBEEF;
            std::uint32_t result = kUnwritten;
            const std::uint32_t status = run.core.Run(run.Main(), &result);
            FUZZ_CHECK(SameState(run, stepped));
            const bool ran = stepping == Stepped::kEnded;
            FUZZ_CHECK(status == (ran ? stepped.Main()[VCPContext::kStatus] : 0));
            FUZZ_CHECK(result == (ran ? stepped.Main()[VCPContext::kResult] : kUnwritten));
        } else {
            // The second machine has already used up its budget, so the first takes the same
            // number of steps to catch up before the comparison.
            StepAsRun(run);
        }
        FUZZ_CHECK(SameState(run, stepped));
    }
    VCPResetGlobals();
    return 0;
}
