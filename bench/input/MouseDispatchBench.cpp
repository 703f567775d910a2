// One frame's mouse offer to as many menu parts as a script makes in a loop, none taking it,
// against a plain walk over the same listeners that resets and offers each once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BaselineRatio.h"
#include "input/MouseListener.h"

namespace {

std::vector<std::unique_ptr<MouseListener>> Listeners(int count) {
    ResetMouseListeners();
    std::vector<std::unique_ptr<MouseListener>> listeners;
    for (int i = 0; i < count; ++i) {
        listeners.push_back(std::make_unique<MouseListener>());
        listeners.back()->SetMousePriority(i % 8);
        RegisterMouseListener(listeners.back().get());
    }
    return listeners;
}

void Dispatch(benchmark::State& state) {
    const auto listeners = Listeners(static_cast<int>(state.range(0)));
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DispatchMouse(x++ % 640, 240));
    }
}

void PlainWalk(benchmark::State& state) {
    const auto listeners = Listeners(static_cast<int>(state.range(0)));
    int x = 0;
    for (auto _ : state) {
        for (const auto& listener : listeners) {
            listener->ResetHit();
        }
        int taken = 0;
        for (const auto& listener : listeners) {
            if (listener->OnMouse(x % 640, 240) == 1) {
                taken = 1;
                break;
            }
        }
        ++x;
        benchmark::DoNotOptimize(taken);
    }
}

BENCHMARK(Dispatch)->Arg(250)->Arg(1000)->Arg(4000);
BENCHMARK(PlainWalk)->Arg(250)->Arg(1000)->Arg(4000);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithBaselines(argc, argv, {{"Dispatch", "PlainWalk"}});
}
