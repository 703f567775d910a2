#include "scene/SceneServices.h"

#include "draw2d/RenderList.h"
#include "scene/NovelFileMgrInfo.h"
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

// The script string table is the script layer's; until it provides it, no id names a text.
const char* SceneServices::ScriptString(int) {
    return nullptr;
}

const char* SceneServices::MessageScriptString(int index) {
    const NovelFile* top = CurrentNovelFileMgrInfo().Top();
    return top != nullptr ? top->GetString(static_cast<std::uint32_t>(index)).c_str() : nullptr;
}

SceneServices& GetSceneServices() {
    static SceneServices defaults;
    return Installed() != nullptr ? *Installed() : defaults;
}

void InstallSceneServices(SceneServices* services) {
    Installed() = services;
}
