// Message-script commands on values: stack values, random numbers, named setting variables.
#include "app/Random.h"
#include "msgwin/NovelCommands.h"
#include "scene/ScriptVariables.h"

namespace {

// 57 s: looked up and dropped.
void IgnoreString(NovelCall& call) {
    call.StringOperand();
}

// 58
void DropValue(NovelCall& call) {
    call.Pop();
}

// 64 a, b
void PushRandom(NovelCall& call) {
    const int a = call.Operand();
    const int b = call.Operand();
    call.Push(static_cast<int>(static_cast<std::uint32_t>(a) +
                               static_cast<std::uint32_t>(RandomRange(b))));
}

// 71 lo, hi: the top value clamped, lo first.
void ClampTop(NovelCall& call) {
    const int lo = call.Operand();
    const int hi = call.Operand();
    int value = call.Pop();
    if (value < lo) {
        value = lo;
    }
    if (value > hi) {
        value = hi;
    }
    call.Push(value);
}

// 128 v: an unbound number pushes 0.
void PushVariable(NovelCall& call) {
    call.Push(GetVariable(call.Operand(), 0));
}

// 129 v: into an unbound number the value is discarded.
void PopVariable(NovelCall& call) {
    const int number = call.Operand();
    SetVar(kVariableSetting, number, call.Pop());
}

}  // namespace

void AddNovelValueCommands(NovelCommandTable& table) {
    table.Set(57, &IgnoreString);
    table.Set(58, &DropValue);
    table.Set(64, &PushRandom);
    table.Set(71, &ClampTop);
    table.Set(128, &PushVariable);
    table.Set(129, &PopVariable);
}
