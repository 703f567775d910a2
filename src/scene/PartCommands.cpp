// Scene commands that make menu parts and send them part commands (message 14).
#include "scene/SceneCommandFamilies.h"
#include "scene/ScriptTask.h"

namespace {

// Operands are unsigned words; the cast brings back negative coordinates, 0xFFFFFFFF becoming -1.
int FetchInt(ScriptTask& task) {
    return static_cast<int>(task.FetchOperand());
}

void SendPartCommand(ScriptTask& task, int id, int command, int a = 0, int b = 0) {
    task.BroadcastPartCommand(id, command, a, b, 0, 0);
}

// 't' id, x, y, lbl
void CreatePart(ScriptTask& task) {
    // Each fetch moves the script on, and C++ does not fix the order in which arguments are
    // evaluated. Separate statements keep the operands in script order.
    const int id = FetchInt(task);
    const int x = FetchInt(task);
    const int y = FetchInt(task);
    task.CreatePart(id, x, y, task.FetchOperand());
}

// 'u': the script pushed id, x, y, address in that order.
void CreatePartFromStack(ScriptTask& task) {
    // Pops come in reverse order of the pushes, so the address is first and the id last.
    const std::uint32_t address = task.PopOperand();
    const auto y = static_cast<int>(task.PopOperand());
    const auto x = static_cast<int>(task.PopOperand());
    const auto id = static_cast<int>(task.PopOperand());
    task.CreatePart(id, x, y, address);
}

// The command is a template argument so that each instance has the plain signature the table
// stores.
template <int Command>
void OnePartCommand(ScriptTask& task) {
    SendPartCommand(task, FetchInt(task), Command);
}

template <int First, int Second>
void TwoPartCommands(ScriptTask& task) {
    // Fetched once for both commands; a second fetch would take the next script word.
    const int id = FetchInt(task);
    SendPartCommand(task, id, First);
    SendPartCommand(task, id, Second);
}

// '{' id, a, b
void OffsetParts(ScriptTask& task) {
    const int id = FetchInt(task);
    const int a = FetchInt(task);
    // Only the last operand is fetched inside the call, so id, a, b keep their order.
    SendPartCommand(task, id, kPartCommandOffset, a, FetchInt(task));
}

}  // namespace

void AddPartCommands(SceneCommandTable& table) {
    table.Set('t', &CreatePart);
    table.Set('u', &CreatePartFromStack);
    table.Set('v', &OnePartCommand<kPartCommandClose>);
    table.Set('w', &TwoPartCommands<kPartCommandShow, kPartCommandEnable>);
    table.Set('x', &TwoPartCommands<kPartCommandHide, kPartCommandDisable>);
    table.Set('y', &OnePartCommand<kPartCommandEnable>);
    table.Set('z', &OnePartCommand<kPartCommandDisable>);
    table.Set('{', &OffsetParts);
}
