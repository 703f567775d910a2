// Scene commands that steer the script: the cancel label, message windows, child scripts and
// the frame count of wait code 10.
#include "scene/SceneCommandFamilies.h"
#include "scene/ScriptTask.h"

namespace {

// '<' lbl
void SetCancelLabel(ScriptTask& task) {
    task.SetCancelLabel(static_cast<int>(task.FetchOperand()));
}

// 'E' s, flags, mask
void OpenMessageWindow(ScriptTask& task) {
    const std::string name = task.FetchStringOperand();
    const auto flags = static_cast<int>(task.FetchOperand());
    const auto mask = static_cast<int>(task.FetchOperand());
    task.OpenMessageWindow(name, flags, mask);
}

// 'F' pop, flags, mask
void OpenMessageWindowIndirect(ScriptTask& task) {
    const std::string name = task.Machine().GetString(task.PopOperand());
    const auto flags = static_cast<int>(task.FetchOperand());
    const auto mask = static_cast<int>(task.FetchOperand());
    task.OpenMessageWindow(name, flags, mask);
}

// 'G' s, flags
void CallScript(ScriptTask& task) {
    const std::string name = task.FetchStringOperand();
    task.CallScript(name, 1, static_cast<int>(task.FetchOperand()));
}

// 'N' n
void SetWaitFrames(ScriptTask& task) {
    task.WorkWord(0) = static_cast<std::int32_t>(task.FetchOperand());
}

}  // namespace

void AddFlowCommands(SceneCommandTable& table) {
    table.Set('<', &SetCancelLabel);
    table.Set('E', &OpenMessageWindow);
    table.Set('F', &OpenMessageWindowIndirect);
    table.Set('G', &CallScript);
    table.Set('N', &SetWaitFrames);
}
