// Scene commands that fill the render list's texture slots: an image and its cut table.
#include "draw2d/RenderList.h"
#include "scene/SceneCommandFamilies.h"
#include "scene/ScriptTask.h"

namespace {

// '|' s, slot
void LoadTexture(ScriptTask& task) {
    const std::string name = task.FetchStringOperand();
    GetRenderList().LoadSlotTexture(static_cast<int>(task.FetchOperand()), name);
}

// '}' s, slot
void LoadCuts(ScriptTask& task) {
    const std::string name = task.FetchStringOperand();
    GetRenderList().LoadCuts(static_cast<int>(task.FetchOperand()), name);
}

}  // namespace

void AddTextureCommands(SceneCommandTable& table) {
    table.Set('|', &LoadTexture);
    table.Set('}', &LoadCuts);
}
