// Scene commands of values: script strings, pair groups, settings bound to variable numbers,
// random numbers pushed for the script, and the commands whose operands are read and dropped.
#include "app/NumberFormat.h"
#include "app/Random.h"
#include "scene/SceneCommandFamilies.h"
#include "scene/ScriptTables.h"
#include "scene/ScriptTask.h"
#include "scene/ScriptVariables.h"

namespace {

int Operand(ScriptTask& task) {
    return static_cast<int>(task.FetchOperand());
}

void Push(ScriptTask& task, std::uint32_t value) {
    task.Machine().Push(task.Machine().Main(), value);
}

// '4' s
void SkipString(ScriptTask& task) {
    task.FetchStringOperand();
}

// '5' pop: the text is made and not used.
void PopNumber(ScriptTask& task) {
    FormatNumber(static_cast<int>(task.PopOperand()));
}

// '9' n, 'Y' n
void SkipOperand(ScriptTask& task) {
    task.FetchOperand();
}

// ';' a, n: a + a random 0..n-1, wrapping.
void PushRandom(ScriptTask& task) {
    const std::uint32_t base = task.FetchOperand();
    Push(task, base + static_cast<std::uint32_t>(RandomRange(Operand(task))));
}

// '^' id, s
void SetString(ScriptTask& task) {
    const int id = Operand(task);
    SetScriptString(id, task.FetchStringOperand());
}

// '_', '`' a, b, 'a'
void ClearPairs(ScriptTask&) {
    ClearPairGroups();
}
void AddPairToGroup(ScriptTask& task) {
    const int a = Operand(task);
    AddPair(a, Operand(task));
}
void AddGroup(ScriptTask&) {
    AddPairGroup();
}

// 'e' s, n, d: the name comes first.
void BindVariable(ScriptTask& task) {
    const std::string name = task.FetchStringOperand();
    const int number = Operand(task);
    BindVariableName(number, name, Operand(task));
}

// 'f'
void ClearNames(ScriptTask&) {
    ClearVariableNames();
}

// 'g' n
void PushVariable(ScriptTask& task) {
    Push(task, static_cast<std::uint32_t>(GetVariable(Operand(task), 0)));
}

// 'h' n: the value is popped even when the number is not bound.
void PopVariable(ScriptTask& task) {
    const int number = Operand(task);
    SetVar(kVariableSetting, number, static_cast<int>(task.PopOperand()));
}

}  // namespace

void AddVariableCommands(SceneCommandTable& table) {
    table.Set('4', &SkipString);
    table.Set('5', &PopNumber);
    table.Set('9', &SkipOperand);
    table.Set(';', &PushRandom);
    table.Set('Y', &SkipOperand);
    table.Set('^', &SetString);
    table.Set('_', &ClearPairs);
    table.Set('`', &AddPairToGroup);
    table.Set('a', &AddGroup);
    table.Set('e', &BindVariable);
    table.Set('f', &ClearNames);
    table.Set('g', &PushVariable);
    table.Set('h', &PopVariable);
}
