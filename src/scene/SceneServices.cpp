#include "scene/SceneServices.h"

#include "draw2d/RenderList.h"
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

// The script string table and the message-script file stack are the script layer's; until it
// provides them, no id names a text.
const char* SceneServices::ScriptString(int) {
    return nullptr;
}

const char* SceneServices::MessageScriptString(int) {
    return nullptr;
}

SceneServices& GetSceneServices() {
    static SceneServices defaults;
    return Installed() != nullptr ? *Installed() : defaults;
}

void InstallSceneServices(SceneServices* services) {
    Installed() = services;
}
