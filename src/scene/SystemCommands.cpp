// Scene commands that configure the system: the system variables, the cursor images and the
// screen mode.
#include "scene/CursorTask.h"
#include "scene/SceneCommandFamilies.h"
#include "scene/SceneServices.h"
#include "scene/ScriptTask.h"
#include "scene/ScriptVariables.h"

namespace {

// 'K' n, lbl: the n words at the label, when the code holds them all; n = 0 sets an empty
// table.
void InitSystemVariables(ScriptTask& task) {
    const std::uint32_t count = task.FetchOperand();
    const std::uint32_t label = task.FetchOperand();
    const VCPCore& vcp = task.Machine();
    if (count <= vcp.CodeWordsFrom(label) && count <= INT32_MAX) {
        InitSystemVars(static_cast<int>(count), vcp.CodePtr(label));
    }
    task.ApplySystemVars();
}

// 'P' shape, slot, cut
void SetCursorShape(ScriptTask& task) {
    const auto shape = static_cast<int>(task.FetchOperand());
    const auto slot = static_cast<int>(task.FetchOperand());
    SetCursorImage(shape, slot, static_cast<int>(task.FetchOperand()));
}

// 'R'
void ToggleScreen(ScriptTask&) {
    GetSceneServices().ToggleScreenMode();
}

}  // namespace

void AddSystemCommands(SceneCommandTable& table) {
    table.Set('K', &InitSystemVariables);
    table.Set('P', &SetCursorShape);
    table.Set('R', &ToggleScreen);
}
