// Message-script commands for music and sound effects.
#include "msgwin/NovelCommands.h"
#include "scene/AVGVCPManager.h"
#include "sound/SoundManager.h"

namespace {

// 59 s: recorded so that a loaded game loads it again.
void LoadBgm(NovelCall& call) {
    call.scene.LoadScriptResource(Bgm, 0, call.StringIndex());
}

// 60
void PlayBgm(NovelCall& call) {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayBgm();
    }
    // Set even when there is no sound manager, so the scene's record follows the script and not
    // the sound device.
    call.scene.SetBgmOn(1);
}

// 61
void StopBgm(NovelCall& call) {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopBgm();
    }
    call.scene.SetBgmOn(0);
}

// 62 frames
void FadeOutBgm(NovelCall& call) {
    // Read before the manager is looked up, so the operand is consumed whether or not there is
    // sound.
    const int frames = call.Operand();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->FadeOutBgm(frames);
    }
    // The scene counts the music as off from the start of the fade, not from its end.
    call.scene.SetBgmOn(0);
}

// 63 i
void PlaySe(NovelCall& call) {
    // Taken outside the check for the same reason as the fade's frames: a skipped read would leave
    // the operand behind for the next command.
    const int index = call.Operand();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySe(index);
    }
}

}  // namespace

void AddNovelSoundCommands(NovelCommandTable& table) {
    table.Set(59, &LoadBgm);
    table.Set(60, &PlayBgm);
    table.Set(61, &StopBgm);
    table.Set(62, &FadeOutBgm);
    table.Set(63, &PlaySe);
}
