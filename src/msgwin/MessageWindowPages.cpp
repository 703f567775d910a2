// Pages: the text planes, typing at the player's speed, page waits, skip and auto, the voice
// of a page, and paging through the backlog.
#include <new>
#include <string_view>
#include <vector>

#include "app/NumberFormat.h"
#include "draw2d/RenderList.h"
#include "input/InputState.h"
#include "msgwin/ChoiceItems.h"
#include "msgwin/MessageButton.h"
#include "msgwin/MessageWindow.h"
#include "msgwin/TextBreaker.h"
#include "parts/PartGeometry.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "save/ConfigFile.h"
#include "save/FlagArrays.h"
#include "save/FontFaceName.h"
#include "scene/AVGVCPManager.h"
#include "scene/CursorTask.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/ScriptVariables.h"
#include "scene/TaskMessage.h"
#include "scene/WindowSettings.h"
#include "sound/SoundManager.h"

namespace {

// Loads backlog entries as pages, reveals them and decides how long each stays. LoadPage fills the
// page fields that drawing, voice replay and SetButtonMask read, so it has to come before them;
// CreatePlanes has to come before any drawing, since it obtains the plane ids. The Cmd methods set
// up a step, and the State methods carry it on and ask for the next one through command_. Typing
// ends in the input wait, where CmdWaitInput branches by GetPlayMode: bit 0 skips, bit 1 advances
// automatically, and neither waits for the player.
constexpr int kSkipAllVariable = 47;
constexpr int kAutoFramesVariable = 51;

int Setting(const char* name) {
    const int* value = ConfigValue(name, 0);
    return value != nullptr ? *value : 0;
}

// The string of the running message-script file; "" when none runs.
const std::string& TopString(int index) {
    static const std::string empty;
    const NovelFile* top = CurrentNovelFileMgrInfo().Top();
    return top != nullptr ? top->GetString(static_cast<std::uint32_t>(index)) : empty;
}

std::uint32_t NowMilliseconds() {
    platform::Clock* clock = platform::Current().clock;
    return clock != nullptr ? clock->Now() : 0;
}

// These are the Shift-JIS lead byte ranges. The gap from 0xA0 to 0xDF holds the single-byte
// katakana, which must not swallow the byte after them.
bool IsLeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

// The variable whose number system variable 47 holds overrides everything else when it is 1.
// Otherwise bit 0 of the skip block forbids skipping, and the current passage must already be
// read.
int IsSkipAllowed() {
    if (GetVariable(GetSystemVar(kSkipAllVariable), 0) == 1) {
        return 1;
    }
    const AVGVCPManager& scene = CurrentAVGVCPManager();
    if ((scene.GetSkipBlock() & 1) != 0) {
        return 0;
    }
    return IsRead(scene.GetPassage()) == 1 ? 1 : 0;
}

int IsSkipHeld() {
    return IsSkipAllowed() != 0 && (GetHeldKeys() & kKeyMaskSkip) != 0 ? 1 : 0;
}

void ApplyWindowSystemVars() {
    if (TextBreaker* breaker = TextBreaker::Instance()) {
        breaker->SetWidth(GetSystemVar(28), GetSystemVar(29));
    }
    SetChoiceBoxImage(0, GetSystemVar(33), GetSystemVar(34));
    SetChoiceBoxImage(1, GetSystemVar(35), GetSystemVar(36));
}

void MessageWindow::CreatePlanes() {
    const char* face = FontFaceName(Setting("FontStyle"));
    RenderList& list = GetRenderList();
    list.ClearSurface(0);
    const auto sv = [](int i) { return GetSystemVar(i); };
    textPlane_ = list.AddTextPlane(0, sv(16), sv(17), sv(18), sv(19), sv(30), face);
    namePlane_ = list.AddTextPlane(0, sv(20), sv(21), sv(22), sv(23), sv(31), face);
    for (int i = 0; i < kChoicePlaneCount; ++i) {
        // The choice planes fill two columns row by row: plane 5 lands in column 1, row 2, one
        // width right of and two heights below plane 0.
        choicePlanes_[i] = list.AddTextPlane(0, WrapAdd(sv(24), WrapMul(i % 2, sv(26))),
                                             WrapAdd(sv(25), WrapMul(i / 2, sv(27))), sv(26),
                                             sv(27), sv(32), face);
    }
    requestedPlayMode_ = 0;
    const std::vector<WindowButtonDef>& buttons = WindowButtonDefs();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CreateButton(static_cast<int>(i), buttons[i]);
    }
}

// A button that cannot be allocated, loaded or attached is left out without stopping the others.
// Ids follow the definition order, so a missing button does not renumber the later ones.
void MessageWindow::CreateButton(int index, const WindowButtonDef& def) {
    auto* button = new (std::nothrow) MessageButton(this);
    if (button == nullptr) {
        return;
    }
    if (button->LoadScript(def.script) != 1) {
        delete button;
        return;
    }
    button->Attach();
    if (!button->IsAttached()) {
        delete button;
        return;
    }
    button->SetId(index);
    button->SetHome(def.homeX, def.homeY, def.outX, def.outY);
    button->SetEnableMask(def.enableMask);
}

// A negative index, which callers get from BacklogCount() - 1 on an empty backlog, clears only the
// text; the index, voice and name keep their last values.
void MessageWindow::LoadPage(int index) {
    if (index < 0) {
        pageText_.clear();
        return;
    }
    // A missed lookup (the backlog may have been cleared) must not leave stale ids behind.
    int text = -1;
    int voice = -1;
    int name = -1;
    CurrentAVGVCPManager().GetBacklogEntry(index, &text, &voice, &name);
    pageTextId_ = text;
    pageVoice_ = voice;
    pageIndex_ = index;
    pageNameId_ = name;
    // The texts the entry was written with: the running file may be another one by now.
    const BacklogTexts* texts = CurrentAVGVCPManager().GetBacklogTexts(index);
    const std::string source =
        texts != nullptr ? texts->text : (text >= 0 ? TopString(text) : std::string());
    pageName_ = texts != nullptr ? texts->name : (name >= 0 ? TopString(name) : std::string());
    TextBreaker* breaker = TextBreaker::Instance();
    pageText_ = breaker != nullptr ? breaker->Break(source.c_str()) : source;
}

// Changes only the stored name; the name plane shows it at the next SetTextPlanes.
void MessageWindow::SetPageNameId(int id) {
    pageNameId_ = id;
    pageName_ = id >= 0 ? TopString(id) : std::string();
}

// Each colour argument is the start of three consecutive entries in colours_: 3 uses entries 3, 4
// and 5. Both planes are rewritten together, so the name follows the page.
void MessageWindow::SetTextPlanes(const std::string& text, int colour, int nameColour) {
    RenderList& list = GetRenderList();
    list.SetTextPlaneText(0, textPlane_, text.c_str(), colours_[colour], colours_[colour + 1],
                          colours_[colour + 2], 0, 0, 0);
    list.SetTextPlaneText(0, namePlane_, pageName_.c_str(), colours_[nameColour],
                          colours_[nameColour + 1], colours_[nameColour + 2], 0, 0, 0);
}

void MessageWindow::DrawText() {
    SetTextPlanes(shownText_, 0, 6);
}

// Draws the full page without touching shownText_, which DrawText uses.
void MessageWindow::DrawTextAlt() {
    SetTextPlanes(pageText_, 3, 9);
}

void MessageWindow::ShowWholePage() {
    shownText_ = pageText_;
    DrawText();
}

// Only the return value tells whether to type. On the early return delay is not written, while a
// speed setting of 0 also returns 0 but has already written it.
int MessageWindow::GetCharDelay(int flags, std::int32_t& delay) {
    if ((flags & 1) != 0 || IsSkipHeld() != 0 || (GetHeldKeys() & kKeyMaskInstant) != 0) {
        return 0;
    }
    const int speed = Setting((flags & 2) != 0 ? "AutoMsgSpeed" : "MsgSpeed");
    delay = GetMessageSpeed(speed);
    return speed != 0 ? 1 : 0;
}

// Skip is masked out of the result only, not out of the request: request 3 with both bits allowed
// gives 2 in an unread passage, and 3 again once skipping is allowed, unless a step has cleared
// the request meanwhile.
int MessageWindow::GetPlayMode() const {
    int mode = requestedPlayMode_ & allowedActions_;
    if (IsSkipAllowed() == 0) {
        mode &= ~1;
    }
    return mode;
}

// The advance request is picked up and cleared by the two automatic wait states.
void MessageWindow::EndAutoSkip() {
    requestedPlayMode_ = 0;
    advanceRequest_ = 1;
}

void MessageWindow::PlayVoice(int number) {
    const std::string name = TopString(CurrentAVGVCPManager().GetVoicePrefix()) + "_" +
                             FormatNumberPadded(number, 3) + GetVoiceExtension();
    SoundManager* sound = SoundManager::Instance();
    // Start and length are kept for StateAutoWaitVoice to compare. A failed load clears
    // voicePlaying_, which sends the automatic wait straight to its frame count.
    if (sound != nullptr && sound->LoadVoice(name) == 1) {
        sound->PlayVoice();
        voiceStart_ = NowMilliseconds();
        voiceLength_ = static_cast<std::uint32_t>(sound->GetVoiceLength());
        voicePlaying_ = 1;
    } else {
        voicePlaying_ = 0;
    }
}

void MessageWindow::ReplayPageVoice() {
    int text = -1;
    int voice = -1;
    int name = -1;
    CurrentAVGVCPManager().GetBacklogEntry(pageIndex_, &text, &voice, &name);
    if (text != -1 && voice != -1) {
        PlayVoice(voice);
    }
}

// Expects the page to be loaded already. The voice is left out while skipping or when the skip key
// is the pending action. A page that is not to be typed is shown whole and goes straight to the
// input wait.
void MessageWindow::NewPage() {
    const int playMode = GetPlayMode();
    if ((playMode & 1) == 0 && pendingAction_ != kActionSkipKey) {
        ReplayPageVoice();
    }
    std::int32_t delay = 0;
    if (GetCharDelay(playMode, delay) == 1) {
        command_ = kStepTyping;
    } else {
        shownText_ = pageText_;
        DrawText();
        command_ = kStepWaitInput;
    }
}

void MessageWindow::CmdStartTyping() {
    KeepWindowMode(0);
    tintOverlaysOn_ = 1;
    SetButtonMask((GetPlayMode() & 2) != 0 ? 3 : 7);
    typingPos_ = 0;
    shownText_.clear();
    // Starts from a count of 1 instead of whatever an earlier wait left in the shared slot.
    work_[0] = 1;
    Enter(kModeTyping, kStepTyping, 0);
    // Drops an old finish request, which would otherwise end the new page before its first
    // character.
    typingFinish_ = 0;
}

void MessageWindow::StateTyping() {
    if (typingFinish_ == 1) {
        command_ = kStepWaitInput;
        typingFinish_ = 0;
        return;
    }
    // A delay of 0 frames or below types a character every frame rather than never.
    if (!CountDownFrames()) {
        return;
    }
    // Nothing past the end is appended; a lead byte that ends the page stands alone.
    if (typingPos_ < pageText_.size()) {
        // Both bytes of a double-byte character are added in one pass, so half a character is not
        // drawn: for 41 82 A0 the position goes 0, 1, 3.
        const auto byte = static_cast<std::uint8_t>(pageText_[typingPos_]);
        shownText_.push_back(static_cast<char>(byte));
        ++typingPos_;
        if (IsLeadByte(byte) && typingPos_ < pageText_.size()) {
            shownText_.push_back(pageText_[typingPos_]);
            ++typingPos_;
        }
    }
    // Asked again after each pass, so a change of speed or play mode takes effect within the page.
    // The return value is not needed, as the end of the text decides when typing stops.
    GetCharDelay(GetPlayMode(), work_[0]);
    if (typingPos_ >= pageText_.size()) {
        command_ = kStepWaitInput;
    }
    DrawText();
}

void MessageWindow::CmdWaitInput() {
    const int playMode = GetPlayMode();
    // Bit 2 of the allowed actions leaves the buttons as the script set them.
    if ((allowedActions_ & 4) == 0) {
        SetButtonMask(kAllButtons);
    }
    // Skip is tested first and wins when both bits are set. The plain wait clears the request, so
    // a skip that was masked out does not resume on a later page.
    if ((playMode & 1) != 0) {
        CmdSkipPage();
    } else if ((playMode & 2) != 0) {
        CmdAutoWaitVoice();
    } else {
        tintOverlaysOn_ = 1;
        KeepWindowMode(0);
        requestedPlayMode_ = 0;
        Enter(kModePageWait, kStepWaitInput, 1);
    }
}

void MessageWindow::CmdTimedWait() {
    tintOverlaysOn_ = 1;
    const int playMode = GetPlayMode();
    if ((allowedActions_ & 4) == 0) {
        SetButtonMask(kAllButtons);
    }
    // Skipping replaces the timed wait altogether; automatic mode does not shorten it.
    if ((playMode & 1) != 0) {
        CmdSkipPage();
        return;
    }
    KeepWindowMode(0);
    Enter(kModeTimedWait, kStepTimedWait, 0);
}

// Loads the newest page without drawing it. StateSkipPage then asks for the script to run on at
// its first pass.
void MessageWindow::CmdSkipPage() {
    KeepWindowMode(0);
    LoadPage(CurrentAVGVCPManager().BacklogCount() - 1);
    tintOverlaysOn_ = 1;
    SetButtonMask(0);
    Enter(kModeAutoWait, kStepSkipPage, 0);
}

void MessageWindow::StateSkipPage() {
    SelectCursor(0);
    command_ = kStepRun;
}

void MessageWindow::CmdAutoWaitVoice() {
    KeepWindowMode(0);
    // Without a voice there is nothing to time, so the frame count starts at once. With one, the
    // frame count follows after the voice has ended.
    if (voicePlaying_ == 0) {
        CmdAutoWaitFrames();
        return;
    }
    LoadPage(CurrentAVGVCPManager().BacklogCount() - 1);
    ShowWholePage();
    tintOverlaysOn_ = 1;
    SetButtonMask(0);
    Enter(kModeAutoWait, kStepAutoVoice, 0);
}

void MessageWindow::StateAutoWaitVoice() {
    SelectCursor(0);
    if (advanceRequest_ == 1) {
        command_ = kStepRun;
        advanceRequest_ = 0;
    } else if (NowMilliseconds() - voiceStart_ >= voiceLength_) {
        command_ = kStepAutoFrames;
    }
}

void MessageWindow::CmdAutoWaitFrames() {
    KeepWindowMode(0);
    LoadPage(CurrentAVGVCPManager().BacklogCount() - 1);
    ShowWholePage();
    tintOverlaysOn_ = 1;
    SetButtonMask(0);
    work_[0] = GetSystemVar(kAutoFramesVariable);
    Enter(kModeAutoWait, kStepAutoFrames, 0);
}

void MessageWindow::StateAutoWaitFrames() {
    SelectCursor(0);
    const bool elapsed = CountDownFrames();
    // Tested before the elapsed count: when both happen in one pass the request must still be
    // cleared, or it would cut the next automatic wait short.
    if (advanceRequest_ == 1) {
        command_ = kStepRun;
        advanceRequest_ = 0;
    } else if (elapsed) {
        command_ = kStepRun;
    }
}

// Stops at the oldest entry. Earlier pages are drawn in the alternate colours, and BacklogMoved
// must follow LoadPage because the button mask depends on the new index and voice.
void MessageWindow::BacklogPrev() {
    if (pageIndex_ <= 0) {
        return;
    }
    LoadPage(pageIndex_ - 1);
    DrawTextAlt();
    BacklogMoved();
}

void MessageWindow::BacklogMoved() {
    const AVGVCPManager& scene = CurrentAVGVCPManager();
    int mask = scene.GetWindowButtonMask() & scene.GetActionMask();
    // Paging changes what is shown, not the mode: the buttons a choice hid stay hidden.
    if (mode_ == kModeChoice) {
        mask &= kChoiceButtons;
    } else if (mode_ == kModePointChoice) {
        mask &= kPointChoiceButtons;
    }
    SetButtonMask(mask);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopVoice();
    }
}

void MessageWindow::BacklogNext() {
    const AVGVCPManager& scene = CurrentAVGVCPManager();
    if (pageIndex_ >= scene.BacklogCount() - 1) {
        return;
    }
    LoadPage(pageIndex_ + 1);
    // Back on the newest page, the text returns to its normal colours and shownText_ is filled
    // with the whole page.
    if (pageIndex_ == scene.BacklogCount() - 1) {
        ShowWholePage();
    } else {
        DrawTextAlt();
    }
    BacklogMoved();
}

// Trims the wanted mask to what the current page permits: bit 3 goes at the oldest entry, bit 4 at
// the newest, bit 1 when skipping is not allowed and bit 5 without a voice. On the first of three
// voiced pages in an unread passage, 0x3F becomes 0x37, then 0x35, before the scene's two masks
// are applied.
void MessageWindow::SetButtonMask(int mask) {
    const AVGVCPManager& scene = CurrentAVGVCPManager();
    auto m = static_cast<std::uint32_t>(mask);
    if (pageIndex_ == 0) {
        m &= ~(1u << 3);
    }
    if (pageIndex_ == scene.BacklogCount() - 1) {
        m &= ~(1u << 4);
    }
    if (IsSkipAllowed() == 0) {
        m &= ~(1u << 1);
    }
    if (pageVoice_ == -1) {
        m &= ~(1u << 5);
    }
    m &= static_cast<std::uint32_t>(scene.GetWindowButtonMask()) &
         static_cast<std::uint32_t>(scene.GetActionMask());
    SetWindowVariable(0, static_cast<int>(m));
    // Cleared bits are sent as well as set ones, so that buttons which were on are told to go off.
    for (int i = 0; i < 32; ++i) {
        SendButtonCommand(0, 3, i, static_cast<int>((m >> i) & 1u), 0, 0);
    }
}
