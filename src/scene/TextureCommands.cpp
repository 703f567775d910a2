// Scene commands that load images and cut tables into texture slots. A slot outside 0..15 loads
// nothing. They record nothing in the saved scene state: the story's message script records its
// pictures, and a save is taken while a menu's script has loaded its own over them.
#include "draw2d/RenderList.h"
#include "scene/SceneCommandFamilies.h"
#include "scene/SceneServices.h"
#include "scene/ScriptTask.h"

namespace {

bool IsSlot(int slot) {
    return slot >= 0 && slot < RenderList::kSlotCount;
}

// '|' s, slot: the name comes first.
void LoadSlotTexture(ScriptTask& task) {
    const std::string name = task.FetchStringOperand();
    const auto slot = static_cast<int>(task.FetchOperand());
    if (IsSlot(slot)) {
        GetSceneServices().LoadSlotTexture(slot, name.c_str());
    }
}

// '}' s, slot
void LoadCuts(ScriptTask& task) {
    const std::string name = task.FetchStringOperand();
    const auto slot = static_cast<int>(task.FetchOperand());
    if (IsSlot(slot)) {
        GetSceneServices().LoadCuts(slot, name.c_str());
    }
}

}  // namespace

void AddTextureCommands(SceneCommandTable& table) {
    table.Set('|', &LoadSlotTexture);
    table.Set('}', &LoadCuts);
}
