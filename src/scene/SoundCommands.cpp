// Scene commands of the music and the sound effects. They record nothing in the saved scene
// state: the story's message script records its music, and a save is taken while a menu's
// script plays its own.
#include "scene/SceneCommandFamilies.h"
#include "scene/SceneServices.h"
#include "scene/ScriptTask.h"

namespace {

// '6' s
void LoadBgm(ScriptTask& task) {
    GetSceneServices().LoadBgm(task.FetchStringOperand().c_str());
}

// '7'
void PlayBgm(ScriptTask&) {
    GetSceneServices().PlayBgm();
}

// '8'
void StopBgm(ScriptTask&) {
    GetSceneServices().StopBgm();
}

// ':' n
void PlaySe(ScriptTask& task) {
    GetSceneServices().PlaySe(static_cast<int>(task.FetchOperand()));
}

// 'b'
void ReleaseAllSe(ScriptTask&) {
    GetSceneServices().ReleaseAllSe();
}

// 'c' s
void LoadSe(ScriptTask& task) {
    GetSceneServices().LoadSe(task.FetchStringOperand().c_str());
}

// 'd' i, s
void ReloadSe(ScriptTask& task) {
    const auto index = static_cast<int>(task.FetchOperand());
    GetSceneServices().ReloadSe(index, task.FetchStringOperand().c_str());
}

}  // namespace

void AddSoundCommands(SceneCommandTable& table) {
    table.Set('6', &LoadBgm);
    table.Set('7', &PlayBgm);
    table.Set('8', &StopBgm);
    table.Set(':', &PlaySe);
    table.Set('b', &ReleaseAllSe);
    table.Set('c', &LoadSe);
    table.Set('d', &ReloadSe);
}
