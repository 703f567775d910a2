/*
 * Default implementations that pass each request from the scene layer to the render list, the
 * sound manager, the script tables or the screen mode switch. One static pointer chooses who
 * answers: GetSceneServices reads it on each call and falls back to a static default object while
 * it is null. The sound methods look up the manager every time; when there is none, the void ones
 * do nothing and the loaders return their failure value. Returned strings are borrowed from the
 * tables that hold them.
 */
#include "scene/SceneServices.h"

#include <cstdint>

#include "draw2d/RenderList.h"
#include "input/InputState.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/ScriptTables.h"
#include "sound/SoundManager.h"

namespace {

// Returns a reference to the pointer itself, so InstallSceneServices can assign through it. As a
// function-local static it is set up on first use, whatever the start-up order.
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

int SceneServices::LoadCuts(int slot, const char* name) {
    return GetRenderList().LoadCuts(slot, name);
}

// The pointer aims into the stored string and stays good until ClearScriptTables empties the
// table.
const char* SceneServices::ScriptString(int id) {
    const std::string* text = GetScriptString(id);
    return text != nullptr ? text->c_str() : nullptr;
}

const char* SceneServices::MessageScriptString(int index) {
    NovelFile* top = CurrentNovelFileMgrInfo().Top();
    // The cast lets one comparison reject both ends: -1 becomes 4294967295 and fails like an index
    // that is too large.
    const auto number = static_cast<std::uint32_t>(index);
    if (top == nullptr || number >= top->GetVCP().Strings().Count()) {
        return nullptr;
    }
    return top->GetString(number).c_str();
}

void SceneServices::PlayBgm() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayBgm();
    }
}

void SceneServices::StopBgm() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopBgm();
    }
}

void SceneServices::PlaySe(int index) {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySe(index);
    }
}

int SceneServices::LoadSe(const char* name) {
    SoundManager* sound = SoundManager::Instance();
    // The result is an index, so failure is -1 here and not the 0 of the other loaders.
    return sound != nullptr ? sound->LoadSe(name) : -1;
}

int SceneServices::ReloadSe(int index, const char* name) {
    SoundManager* sound = SoundManager::Instance();
    return sound != nullptr ? sound->ReloadSe(index, name) : 0;
}

void SceneServices::ReleaseAllSe() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->ReleaseAllSe();
    }
}

void SceneServices::ClearSurface(int surface) {
    GetRenderList().ClearSurface(surface);
}

int SceneServices::AddTextPlane(int surface, int x, int y, int w, int h, int fontHeight,
                                const char* face) {
    return GetRenderList().AddTextPlane(surface, x, y, w, h, fontHeight, face);
}

void SceneServices::SetTextPlaneText(int surface, int plane, const char* text, int red, int green,
                                     int blue, int italic, int underline, int strikeOut) {
    GetRenderList().SetTextPlaneText(surface, plane, text, red, green, blue, italic, underline,
                                     strikeOut);
}

// The leading :: selects the free function; without it the method would call itself without end.
void SceneServices::ToggleScreenMode() {
    ::ToggleScreenMode();
}

SceneServices& GetSceneServices() {
    static SceneServices defaults;
    return Installed() != nullptr ? *Installed() : defaults;
}

// Only the pointer is stored and nothing here deletes it, so the object must outlive its
// installation.
void InstallSceneServices(SceneServices* services) {
    Installed() = services;
}
