// Script machine dispatch: instructions per second on tight loops. Items are instructions.
#include <benchmark/benchmark.h>

#include <string>

#include "Assembler.h"
#include "vcp/VCPCore.h"

namespace {

constexpr int kLoops = 100000;

void RunLoop(benchmark::State& state, const std::string& body, int instructionsPerLoop) {
    const std::string source = "mov r1, " + std::to_string(kLoops) +
                               "\n"
                               "loop:\n" +
                               body +
                               "sub r1, 1\n"
                               "cmp r1, 0\n"
                               "jnz loop\n"
                               ".word 0\n";
    const vcpasm::Assembly assembly = vcpasm::Assemble(source);
    VCPCore core;
    if (!assembly.Ok() || core.LoadFromMemory(assembly.file) != 1) {
        state.SkipWithError("the benchmark program does not assemble");
        return;
    }
    for (auto _ : state) {
        core.JumpMain(0);
        benchmark::DoNotOptimize(core.RunMain(nullptr));
    }
    const std::int64_t perRun = 1 + std::int64_t{kLoops} * (instructionsPerLoop + 3);
    state.SetItemsProcessed(state.iterations() * perRun);
}

void RegisterArithmetic(benchmark::State& state) {
    RunLoop(state,
            "add r0, r2\n"
            "xor r3, r0\n"
            "shl r3, 1\n",
            3);
}
BENCHMARK(RegisterArithmetic);

void StackArithmetic(benchmark::State& state) {
    RunLoop(state,
            "push r0\n"
            "push 3\n"
            "sadd\n"
            "pop r0\n",
            4);
}
BENCHMARK(StackArithmetic);

void MemoryOperands(benchmark::State& state) {
    RunLoop(state,
            ".data 1\n"
            "add data[0], r1\n"
            "mov r2, data[0]\n",
            2);
}
BENCHMARK(MemoryOperands);

}  // namespace
