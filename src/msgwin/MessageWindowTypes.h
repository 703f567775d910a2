// The message window's modes (rows of its action table), the input actions (columns), the
// button actions the table yields, and the wait codes a message script leaves for the window.
#pragma once

#include <cstdint>

enum MessageWindowMode : int {
    kModeNone = -1,  // opening fade or script call: input is ignored
    kModeRunning = 0,
    kModePageWait = 1,
    kModeTimedWait = 2,
    kModeChoice = 3,
    kModePointChoice = 4,
    kModeAutoWait = 5,
    kModeTyping = 6,
    kModeSuspended = 7,
};
inline constexpr int kWindowModeCount = 8;

enum MessageWindowAction : int {
    kActionNone = -1,
    kActionClick = 0,
    kActionRightClick = 1,
    kActionSkipKey = 2,
    kActionInstantKey = 3,
    kActionEnterKey = 4,
    kActionSpaceKey = 5,
    kActionSkipButton = 6,
    kActionAutoButton = 7,
    kActionBackButton = 8,
    kActionForwardButton = 9,
    kActionVoiceButton = 10,
    kActionScriptButton = 11,
};
inline constexpr int kWindowActionCount = 12;

enum ButtonActionType : int {
    kButtonContinue = 0,
    kButtonCallAuxScript = 1,
    kButtonSuspend = 2,
    kButtonStartSkip = 3,
    kButtonStartAuto = 4,
    kButtonBacklogPrev = 5,
    kButtonBacklogNext = 6,
    kButtonReplayVoice = 7,
    kButtonAdvance = 8,
    kButtonCallScript = 9,
    kButtonEndAutoSkip = 10,
    kButtonEndAutoSkipCallAux = 11,
    kButtonEndAutoSkipSuspend = 12,
    kButtonEndAutoSkipContinue = 13,
    kButtonShowPage = 14,
    kButtonShowPageCallAux = 15,
    kButtonShowPageSuspend = 16,
    kButtonShowPageStartSkip = 17,
    kButtonShowPageStartAuto = 18,
    kButtonShowPageBacklogPrev = 19,
    kButtonShowPageBacklogNext = 20,
    kButtonShowPageReplayVoice = 21,
    kButtonShowPageContinue = 22,
    kButtonShowPageCallScript = 23,
    kButtonContinueIfAllowed = 24,
    kButtonResume = 25,
    kButtonDecideChoice = 26,
    kButtonTakeHovered = 27,
    kButtonClearAutoSkip = 28,
};
inline constexpr int kButtonActionCount = 29;

// (mode, action) -> button action; -1 none.
extern const std::int8_t MessageWindowActionTable[kWindowModeCount][kWindowActionCount];

enum NovelWaitCode : std::uint32_t {
    kNovelWaitEnd = 1,
    kNovelWaitInput = 2,
    kNovelWaitFrames = 3,
    kNovelWaitChoices = 4,
    kNovelWaitPointChoice = 5,
    kNovelWaitCallScript = 6,
    kNovelWaitNewPage = 7,
};

// Window commands and states share their numbers.
enum MessageWindowStep : std::uint8_t {
    kStepRun = 2,
    kStepWaitInput = 3,
    kStepTimedWait = 4,
    kStepChoices = 5,
    kStepPointChoice = 6,
    kStepSuspend = 7,
    kStepOpen = 8,
    kStepSkipPage = 9,
    kStepAutoVoice = 10,
    kStepAutoFrames = 11,
    kStepCallScript = 12,
    kStepTyping = 13,
};
