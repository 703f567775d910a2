// Scene commands of the read flags and the CG flags: set, clear, jump on either value, and
// the sizes of both arrays.
#include "save/FlagArrays.h"
#include "scene/SceneCommandFamilies.h"
#include "scene/ScriptTask.h"

namespace {

template <void (*Set)(int, int), int kOn>
void SetFlag(ScriptTask& task) {
    Set(static_cast<int>(task.FetchOperand()), kOn);
}

// n, lbl: the jump when the flag has the value.
template <int (*Is)(int), int kValue>
void JumpOnFlag(ScriptTask& task) {
    const auto flag = static_cast<int>(task.FetchOperand());
    const std::uint32_t label = task.FetchOperand();
    if (Is(flag) == kValue) {
        task.Machine().JumpMain(label);
    }
}

// 'i' r, c
void SetFlagSizes(ScriptTask& task) {
    const auto readCount = static_cast<int>(task.FetchOperand());
    SetFlagArraySizes(readCount, static_cast<int>(task.FetchOperand()));
}

}  // namespace

void AddFlagCommands(SceneCommandTable& table) {
    table.Set('=', &SetFlag<&SetReadFlag, 1>);
    table.Set('>', &SetFlag<&SetReadFlag, 0>);
    table.Set('?', &JumpOnFlag<&IsRead, 1>);
    table.Set('@', &JumpOnFlag<&IsRead, 0>);
    table.Set('A', &SetFlag<&SetCgShown, 1>);
    table.Set('B', &SetFlag<&SetCgShown, 0>);
    table.Set('C', &JumpOnFlag<&IsCgShown, 1>);
    table.Set('D', &JumpOnFlag<&IsCgShown, 0>);
    table.Set('i', &SetFlagSizes);
}
