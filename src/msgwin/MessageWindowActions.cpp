// The action table and the button actions it yields.
#include "msgwin/MessageWindow.h"
#include "scene/AVGVCPManager.h"
#include "scene/NovelFileMgrInfo.h"

// clang-format off
const std::int8_t MessageWindowActionTable[kWindowModeCount][kWindowActionCount] = {
    //  0   1   2   3   4   5   6   7   8   9  10  11
    {  28, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 },  // running
    {   0,  1,  8, -1,  0,  2,  3,  4,  5,  6,  7,  9 },  // page wait
    {  28, -1, 24, -1, -1, -1, -1, -1, -1, -1, -1, -1 },  // timed wait
    {  26,  1, -1, -1, -1,  2, -1, -1,  5,  6,  7,  9 },  // choice
    {  27,  1, -1, -1, -1,  2, -1, -1,  5,  6,  7,  9 },  // point choice
    {  10, 11, 13, -1, -1, 12, -1, -1, -1, -1, -1, -1 },  // auto wait
    {  14, 15, 22, 14, 14, 16, 17, 18, 19, 20, 21, 23 },  // typing
    {  25, -1, -1, -1, 25, 25, -1, -1, -1, -1, -1, -1 },  // suspended
};
// clang-format on

void MessageWindow::CallAuxScript() {
    // The name comes from the string table of the file on top of the stack. With no file open it
    // becomes empty, and the call is still started.
    const NovelFile* top = CurrentNovelFileMgrInfo().Top();
    const auto id = static_cast<std::uint32_t>(CurrentAVGVCPManager().GetAuxTextId());
    auxText_ = top != nullptr ? top->GetString(id) : std::string();
    BeginCallScript();
}

// Saves what Resume needs before queuing the new step. savedMode_ is a single slot shared with
// BeginCallScript, so a suspension and a script call must not overlap, or the first saved mode
// would be lost.
void MessageWindow::Suspend() {
    savedMode_ = mode_;
    SaveCommandState();
    command_ = kStepSuspend;
    SendToButtons(4, 0, 0, 0, 0);
}

// The bit replaces the old value instead of being added to it: 1 is skip, 2 is auto, and starting
// one ends the other.
void MessageWindow::StartPlayMode(int bit, std::uint8_t command) {
    requestedPlayMode_ = bit;
    command_ = command;
    advanceRequest_ = 0;
}

// Undoes Suspend. The mode needs its own restore because CmdSuspend changed it to kModeSuspended.
void MessageWindow::Resume() {
    RestoreCommandState();
    SendToButtons(5, 0, 0, 0, 0);
    mode_ = savedMode_;
}

// Carries out an entry of the action table. Most cases just queue a step in command_, which the
// task handlers pick up later. An entry of -1 leaves the input without effect.
void MessageWindow::DoButtonAction(int type) {
    // Actions that show the typed page first; all but two also stop skip and auto.
    if (type >= kButtonShowPage && type <= kButtonShowPageCallScript) {
        // These two set requestedPlayMode_ themselves in StartPlayMode. The range test above
        // depends on the order of the constants, so a new show-page action has to be placed
        // between its two ends.
        if (type != kButtonShowPageStartSkip && type != kButtonShowPageStartAuto) {
            requestedPlayMode_ = 0;
        }
        ShowWholePage();
    }
    switch (type) {
        case kButtonContinue:
        case kButtonAdvance:
            command_ = kStepRun;
            break;
        case kButtonCallAuxScript:
            CallAuxScript();
            break;
        case kButtonSuspend:
            Suspend();
            break;
        case kButtonStartSkip:
            StartPlayMode(1, kStepSkipPage);
            break;
        case kButtonStartAuto:
            StartPlayMode(2, kStepAutoVoice);
            break;
        case kButtonBacklogPrev:
            BacklogPrev();
            break;
        case kButtonBacklogNext:
            BacklogNext();
            break;
        case kButtonReplayVoice:
            ReplayPageVoice();
            break;
        case kButtonCallScript:
            BeginCallScript();
            break;
        case kButtonEndAutoSkip:
            EndAutoSkip();
            break;
        case kButtonEndAutoSkipCallAux:
            // Has to come before CallAuxScript saves the command state, so that the call returns
            // to the step EndAutoSkip leaves and not to the one before it. The suspend case below
            // follows the same order.
            EndAutoSkip();
            CallAuxScript();
            break;
        case kButtonEndAutoSkipSuspend:
            EndAutoSkip();
            Suspend();
            break;
        case kButtonEndAutoSkipContinue:
            EndAutoSkip();
            // Written after EndAutoSkip, so running the script is what stands, whatever step that
            // call may have queued.
            command_ = kStepRun;
            break;
        case kButtonShowPage:
            // ShowWholePage has already run above, so this case just marks the typing as finished.
            typingFinish_ = 1;
            break;
        case kButtonShowPageCallAux:
            typingFinish_ = 1;
            CallAuxScript();
            break;
        case kButtonShowPageSuspend:
            typingFinish_ = 1;
            Suspend();
            break;
        case kButtonShowPageStartSkip:
            StartPlayMode(1, kStepSkipPage);
            break;
        case kButtonShowPageStartAuto:
            StartPlayMode(2, kStepAutoVoice);
            break;
        case kButtonShowPageBacklogPrev:
            BacklogPrev();
            typingFinish_ = 1;
            break;
        case kButtonShowPageBacklogNext:
            BacklogNext();
            typingFinish_ = 1;
            break;
        case kButtonShowPageReplayVoice:
            ReplayPageVoice();
            typingFinish_ = 1;
            break;
        case kButtonShowPageContinue:
            command_ = kStepRun;
            typingFinish_ = 1;
            break;
        case kButtonShowPageCallScript:
            // Finished too: once the call returns the page must not be typed a second time.
            typingFinish_ = 1;
            BeginCallScript();
            break;
        case kButtonContinueIfAllowed:
            // Bit 0, set through SetAllowedActions, lets the player cut the wait short; without it
            // the input is dropped.
            if ((allowedActions_ & 1) != 0) {
                command_ = kStepRun;
            }
            break;
        case kButtonResume:
            Resume();
            break;
        case kButtonDecideChoice:
            DecideChoice();
            break;
        case kButtonTakeHovered:
            TakeHovered();
            break;
        case kButtonClearAutoSkip:
            // Drops the request alone; the current step goes on undisturbed.
            requestedPlayMode_ = 0;
            break;
        default:
            break;
    }
}
