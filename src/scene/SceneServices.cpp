#include "scene/SceneServices.h"

#include <cstdint>

#include "draw2d/RenderList.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/ScriptTables.h"
#include "sound/SoundManager.h"

namespace {

SceneServices*& Installed() {
    static SceneServices* installed = nullptr;
    return installed;
}

}  // namespace

int SceneServices::LoadSlotTexture(int slot, const char* name) {
    return GetRenderList().LoadSlotTexture(slot, name);
}

int SceneServices::LoadBgm(const char* name) {
    SoundManager* sound = SoundManager::Instance();
    return sound != nullptr ? sound->LoadBgm(name) : 0;
}

const char* SceneServices::ScriptString(int id) {
    const std::string* text = GetScriptString(id);
    return text != nullptr ? text->c_str() : nullptr;
}

const char* SceneServices::MessageScriptString(int index) {
    NovelFile* top = CurrentNovelFileMgrInfo().Top();
    const auto number = static_cast<std::uint32_t>(index);
    if (top == nullptr || number >= top->GetVCP().Strings().Count()) {
        return nullptr;
    }
    return top->GetString(number).c_str();
}

SceneServices& GetSceneServices() {
    static SceneServices defaults;
    return Installed() != nullptr ? *Installed() : defaults;
}

void InstallSceneServices(SceneServices* services) {
    Installed() = services;
}
