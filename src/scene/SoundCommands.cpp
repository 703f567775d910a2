// Scene commands of the music and the sound effects. Music a script loads is recorded in the
// scene state, and whether it plays, so that a loaded game brings it back.
#include "scene/AVGVCPManager.h"
#include "scene/SceneCommandFamilies.h"
#include "scene/SceneServices.h"
#include "scene/ScriptTask.h"

namespace {

// The one music channel is recorded under slot 0.
constexpr int kBgmSlot = 0;

// '6' s
void LoadBgm(ScriptTask& task) {
    const std::string& name = task.FetchStringOperand();
    if (GetSceneServices().LoadBgm(name.c_str()) == 1) {
        CurrentAVGVCPManager().RecordResource(Bgm, kBgmSlot, name.c_str());
    }
}

// '7'
void PlayBgm(ScriptTask&) {
    GetSceneServices().PlayBgm();
    CurrentAVGVCPManager().SetBgmOn(1);
}

// '8'
void StopBgm(ScriptTask&) {
    GetSceneServices().StopBgm();
    CurrentAVGVCPManager().SetBgmOn(0);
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
