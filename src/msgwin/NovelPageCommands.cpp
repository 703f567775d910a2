// Message-script commands for pages: new backlog pages with and without a voice, the speaker's
// name, clearing the text planes, and commands to the window's buttons.
#include "draw2d/RenderList.h"
#include "msgwin/MessageWindow.h"
#include "msgwin/NovelCommands.h"
#include "scene/AVGVCPManager.h"
#include "sound/SoundManager.h"

namespace {

void LoadNewestPage(NovelCall& call) {
    call.window.LoadPage(call.scene.BacklogCount() - 1);
}

// 74 text, name: a page without a voice stops the last page's.
void Page(NovelCall& call) {
    const int text = call.StringIndex();
    const int name = call.StringIndex();
    call.scene.AddBacklogEntry(text, -1, name);
    LoadNewestPage(call);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopVoice();
    }
    call.window.SetVoicePlaying(0);
}

// 75 text, name, voice: the window plays the voice when it shows the page.
void VoicedPage(NovelCall& call) {
    const int text = call.StringIndex();
    const int name = call.StringIndex();
    const int voice = call.Operand();
    call.scene.AddBacklogEntry(text, voice, name);
    LoadNewestPage(call);
}

// 78 s
void SetSpeakerName(NovelCall& call) {
    call.window.SetPageNameId(call.StringIndex());
}

// 79
void ClearTextPlanes(NovelCall& call) {
    GetRenderList().ClearTextPlane(0, call.window.TextPlane());
    GetRenderList().ClearTextPlane(0, call.window.NamePlane());
}

// 80 id
void SlideButtonIn(NovelCall& call) {
    call.window.SendButtonCommand(call.Operand(), 0, 0, 0, 0, 0);
}

// 81 id
void SlideButtonOut(NovelCall& call) {
    call.window.SendButtonCommand(call.Operand(), 1, 0, 0, 0, 0);
}

// 82 id, type, a, b, c, d
void ButtonCommand(NovelCall& call) {
    int values[6];
    for (int& value : values) {
        value = call.Operand();
    }
    call.window.SendButtonCommand(values[0], values[1], values[2], values[3], values[4], values[5]);
}

}  // namespace

void AddNovelPageCommands(NovelCommandTable& table) {
    table.Set(74, &Page);
    table.Set(75, &VoicedPage);
    table.Set(78, &SetSpeakerName);
    table.Set(79, &ClearTextPlanes);
    table.Set(80, &SlideButtonIn);
    table.Set(81, &SlideButtonOut);
    table.Set(82, &ButtonCommand);
}
