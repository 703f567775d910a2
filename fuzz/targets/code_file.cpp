// A script code file: loaded from memory, then its main context run for a bounded number of
// instructions (a script may loop for ever); words the machine declines are skipped, as a
// game without commands would.
#include "FuzzTarget.h"
#include "vcp/VCPCore.h"
#include "vcp/VCPGlobals.h"

namespace {

constexpr int kMostSteps = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VCPResetGlobals();
    VCPCore core;
    if (core.LoadFromMemory(fuzz::Bounded(data, size)) != 1) {
        return 0;
    }
    VCPContext& main = core.Main();
    for (int step = 0; step < kMostSteps; ++step) {
        const std::uint32_t word = core.FetchWord(main);
        if (word == 0 || main[VCPContext::kHalt] == 1) {
            break;
        }
        core.Exec(main, word);
    }
    return 0;
}
