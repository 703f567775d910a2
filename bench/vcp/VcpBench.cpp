// The script machine against Lua 5.4 on the same three programs, in one run: an arithmetic
// loop, a fill-and-sum over an array and a loop of subroutine calls. Both sides compute the
// same result, which is checked, so neither can skip work.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdint>
#include <string>

#include "Assembler.h"
#include "BaselineRatio.h"
#include "vcp/VCPCore.h"

namespace {

constexpr std::uint32_t kArithmeticSteps = 10'000'000;
constexpr std::uint32_t kArrayWords = 10'000;
constexpr std::uint32_t kArrayPasses = 100;
constexpr std::uint32_t kCalls = 1'000'000;

// The same computation for both machines. Sums wrap at 32 bits in the script machine, so the Lua
// chunks mask theirs with 0xFFFFFFFF to match.
struct Program {
    std::string vcp;  // leaves its checksum in the result register
    std::string lua;  // a chunk returning its checksum
};

// Counts i down from n, adding it to a sum and mixing the sum into a second value by xor and
// shift, so each step depends on the one before. For n = 2 the sum goes 2, 3 and the mix 4, 14,
// giving 3 ^ 14 = 13. The jnz tests the add just before it, so nothing that changes the flags may
// come between.
Program Arithmetic() {
    const std::string n = std::to_string(kArithmeticSteps);
    return {"mov r1, " + n +
                "\n"
                "loop:\n"
                "add r0, r1\n"
                "xor r2, r0\n"
                "shl r2, 1\n"
                "add r1, -1\n"
                "jnz loop\n"
                "xor r0, r2\n"
                "result r0\n"
                ".word 0\n",
            "local s, x = 0, 0\n"
            "for i = " +
                n +
                ", 1, -1 do\n"
                "  s = (s + i) & 0xFFFFFFFF\n"
                "  x = ((x ~ s) << 1) & 0xFFFFFFFF\n"
                "end\n"
                "return s ~ x\n"};
}

// The array lies in the code, the only memory a register can index.
Program FillAndSum() {
    const std::string n = std::to_string(kArrayWords);
    std::string array = "array:\n";
    for (std::uint32_t i = 0; i < kArrayWords; ++i) {
        array += ".word 0\n";
    }
    return {"mov r5, " + std::to_string(kArrayPasses) +
                "\n"
                "pass:\n"
                "mov r1, array\n"
                "mov r2, " +
                n +
                "\n"
                "fill:\n"
                "mov [r1], r2\n"
                "add r1, 4\n"
                "add r2, -1\n"
                "jnz fill\n"
                "mov r1, array\n"
                "mov r2, " +
                n +
                "\n"
                "sum:\n"
                "add r0, [r1]\n"
                "add r1, 4\n"
                "add r2, -1\n"
                "jnz sum\n"
                "add r5, -1\n"
                "jnz pass\n"
                "result r0\n"
                ".word 0\n" +
                array,
            "local t, s, n = {}, 0, " + n +
                "\n"
                "for pass = 1, " +
                std::to_string(kArrayPasses) +
                " do\n"
                "  for i = 1, n do t[i] = n - i + 1 end\n"
                "  for i = 1, n do s = (s + t[i]) & 0xFFFFFFFF end\n"
                "end\n"
                "return s\n"};
}

// Adds the counter to the sum inside a subroutine, so the cost is mostly call and return. The step
// label sits after the result instruction, where the loop does not fall into it. The counter is
// decremented after the call because step's own add would otherwise decide the jnz.
Program Calls() {
    const std::string n = std::to_string(kCalls);
    return {"mov r1, " + n +
                "\n"
                "loop:\n"
                "call step\n"
                "add r1, -1\n"
                "jnz loop\n"
                "result r0\n"
                ".word 0\n"
                "step:\n"
                "add r0, r1\n"
                "ret\n",
            "local function step(s, i) return (s + i) & 0xFFFFFFFF end\n"
            "local s = 0\n"
            "for i = " +
                n +
                ", 1, -1 do s = step(s, i) end\n"
                "return s\n"};
}

// Assembles and loads once, then times Reset and RunMain together. The programs add into r0
// without setting it first, so each run needs the fresh start Reset is there to give.
void Vcp(benchmark::State& state, Program (*make)()) {
    const vcpasm::Assembly assembly = vcpasm::Assemble(make().vcp);
    VCPCore core;
    if (!assembly.Ok() || core.LoadFromMemory(assembly.file) != 1) {
        state.SkipWithError("the program does not assemble");
        return;
    }
    std::uint32_t result = 0;
    for (auto _ : state) {
        core.Reset();
        core.RunMain(&result);
        benchmark::DoNotOptimize(result);
    }
    state.counters["checksum"] = result;
}

void Lua(benchmark::State& state, Program (*make)()) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    // Compiles the chunk and leaves it on the stack as a function, so compilation is not timed. On
    // failure the message is there instead; it belongs to the state and must be used before
    // lua_close.
    if (luaL_loadstring(lua, make().lua.c_str()) != LUA_OK) {
        state.SkipWithError(lua_tostring(lua, -1));
        lua_close(lua);
        return;
    }
    lua_Integer result = 0;
    for (auto _ : state) {
        // lua_call consumes the function it runs, so a copy is pushed each time. Popping the
        // result leaves just the chunk on the stack, ready for the next iteration.
        lua_pushvalue(lua, -1);
        lua_call(lua, 0, 1);
        result = lua_tointeger(lua, -1);
        lua_pop(lua, 1);
        benchmark::DoNotOptimize(result);
    }
    lua_close(lua);
    // The masked checksum is below 2^32, so a double holds it exactly.
    state.counters["checksum"] = static_cast<double>(result);
}

// Each program is registered under one name for both machines, so that "Vcp/calls" finds
// "Lua/calls" when the ratios are printed.
BENCHMARK_CAPTURE(Vcp, arithmetic, Arithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua, arithmetic, Arithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Vcp, fill_and_sum, FillAndSum)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua, fill_and_sum, FillAndSum)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Vcp, calls, Calls)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua, calls, Calls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithBaselines(argc, argv, {{"Vcp", "Lua"}});
}
