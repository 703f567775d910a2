/*
 * Runs the text window as a task driven by steps. In a frame, Update fills pendingAction_ from
 * input unless a message has already set it, lets the base task run its handlers, then looks the
 * action up under the current mode and carries out the result. A command handler prepares a step
 * and enters its state, and a state handler moves on by writing command_. Shake, tints and
 * background fade live in the scene block of the scene manager, where Update advances them and
 * Draw reads them. Suspending and calling another script save the mode and command state first and
 * put them back afterwards.
 */
#include "msgwin/MessageWindow.h"

#include <cmath>
#include <cstring>
#include <new>

#include "draw2d/RenderList.h"
#include "input/InputState.h"
#include "save/ConfigFile.h"
#include "save/FontFaceName.h"
#include "scene/AVGVCPManager.h"
#include "scene/CursorTask.h"
#include "scene/MessageWindowHooks.h"
#include "scene/ScriptVariables.h"
#include "scene/WindowSettings.h"
#include "sound/SoundManager.h"

namespace {

// Full opacity in 16.16 fixed point: 0xFF0000 >> 16 is 255, so a fade can step by fractions of an
// alpha level.
constexpr std::int32_t kOpaque = 0xFF0000;
constexpr int kWaitVariable = 53;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Returns a reference so that the constructor and destructor can assign the shared pointer. The
// pointer does not own the window.
MessageWindow*& Singleton() {
    static MessageWindow* window = nullptr;
    return window;
}

// Adds the step and clamps to 0..0xFF0000, the step stopping at a clamp.
std::int32_t StepClamped(std::int32_t value, std::int32_t& step) {
    // The sum is formed unsigned because signed overflow would be undefined. For example, 0xF00000
    // plus a step of 0x200000 gives 0x1100000, which is above the top, so 0xFF0000 is returned and
    // the step becomes 0.
    const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                             static_cast<std::uint32_t>(step));
    if (v < 0) {
        step = 0;
        return 0;
    }
    if (v > kOpaque) {
        step = 0;
        return kOpaque;
    }
    return v;
}

}  // namespace

// Leaves the window ready to run the script: kStepRun is queued here, and BeginScripted replaces
// it with kStepOpen when a kept scene is reopened. The newest window takes over the singleton even
// if an older one still exists.
MessageWindow::MessageWindow(Task* owner) : Task(owner) {
    UseHandlers(ClassHandlers());
    command_ = kStepRun;
    SetPos(0, 0);
    for (int i = 0; i < 12; ++i) {
        // System variables 1 to 12 fill entries 0 to 11. The cast keeps the low byte, so 256 would
        // become 0.
        colours_[i] = static_cast<std::uint8_t>(GetSystemVar(i + 1));
    }
    // The quad covers 640 by 480 pixels, from -0.5 to 639.5 and from -0.5 to 479.5. The half-pixel
    // shift puts its edges between pixels where pixel centres lie on whole coordinates. The order
    // is top left, top right, bottom left, bottom right.
    const float corners[4][2] = {
        {-0.5f, -0.5f}, {639.5f, -0.5f}, {-0.5f, 479.5f}, {639.5f, 479.5f}};
    for (int i = 0; i < 4; ++i) {
        backgroundQuad_[i] = ScreenVertex{corners[i][0], corners[i][1], 0.0f, 1.0f, 0, 0.0f, 0.0f};
    }
    SetMousePriority(0);
    RegisterMouseListener(this);
    listening_ = true;
    ModalLayer::Push();
    Singleton() = this;
}

MessageWindow::~MessageWindow() {
    // A newer window may hold the singleton already.
    if (Singleton() == this) {
        Singleton() = nullptr;
    }
    UnregisterMouseListener(this);
}

MessageWindow* MessageWindow::Current() {
    return Singleton();
}

const Task::Handlers& MessageWindow::ClassHandlers() {
    static const Handlers table =
        Handlers(BaseHandlers())
            .Command(kStepRun, &MessageWindow::CmdRun)
            .Command(kStepWaitInput, &MessageWindow::CmdWaitInput)
            .Command(kStepTimedWait, &MessageWindow::CmdTimedWait)
            .Command(kStepChoices, &MessageWindow::CmdShowChoices)
            .Command(kStepPointChoice, &MessageWindow::CmdPointChoice)
            .Command(kStepSuspend, &MessageWindow::CmdSuspend)
            .Command(kStepOpen, &MessageWindow::CmdOpen)
            .Command(kStepSkipPage, &MessageWindow::CmdSkipPage)
            .Command(kStepAutoVoice, &MessageWindow::CmdAutoWaitVoice)
            .Command(kStepAutoFrames, &MessageWindow::CmdAutoWaitFrames)
            .Command(kStepCallScript, &MessageWindow::CmdCallScript)
            .Command(kStepTyping, &MessageWindow::CmdStartTyping)
            .State(kStepRun, &MessageWindow::StateRun)
            .State(kStepWaitInput, &MessageWindow::StateWaitInput)
            .State(kStepTimedWait, &MessageWindow::StateWaitFrames)
            .State(kStepChoices, &MessageWindow::StateChoiceHover)
            .State(kStepPointChoice, &MessageWindow::StatePointHover)
            .State(kStepSuspend, &MessageWindow::StateSuspended)
            .State(kStepOpen, &MessageWindow::StateFade)
            .State(kStepSkipPage, &MessageWindow::StateSkipPage)
            .State(kStepAutoVoice, &MessageWindow::StateAutoWaitVoice)
            .State(kStepAutoFrames, &MessageWindow::StateAutoWaitFrames)
            .State(kStepCallScript, &MessageWindow::StateCallScript)
            .State(kStepTyping, &MessageWindow::StateTyping)
            .Message(kTaskMessageCloseWindow, &MessageWindow::OnCloseMessage)
            .Message(kTaskMessageWindowControl, &MessageWindow::OnControlMessage);
    return table;
}

// Starts a fresh scene: image 0 at alpha 0 with no fade step, and both page texts empty.
// BeginScripted skips this reset because it must show the scene state that was kept.
void MessageWindow::Begin(int windowFlags, int buttonMask) {
    CreatePlanes();
    AVGVCPManager& scene = CurrentAVGVCPManager();
    scene.SetWindowFlags(windowFlags);
    scene.SetWindowButtonMask(buttonMask);
    scene.SetBgmOn(0);
    SceneBlock& block = scene.Scene();
    block.backgroundId = 0;
    block.backgroundAlpha = 0;
    block.backgroundStep = 0;
    // -1 means that no image is waiting: DrawBackground draws nothing for it, and a running fade
    // then ends at its target alpha instead of swapping images.
    block.backgroundNextId = -1;
    mode_ = kModeNone;
    pageText_.clear();
    shownText_.clear();
}

// Keeps the reopen mode in work_[3], where StateFade reads it once the opening fade is over.
void MessageWindow::BeginScripted() {
    CreatePlanes();
    const int mode = CurrentAVGVCPManager().GetWindowMode();
    // A saved mode the window does not know would leave it waiting for ever.
    work_[3] = mode >= 0 && mode <= 2 ? mode : 0;
    command_ = kStepOpen;
}

void MessageWindow::Close() {
    const ChildFinishedRecord record{1, 0};
    if (Task* owner = GetOwner()) {
        owner->SendMessage(kTaskMessageChildFinished, &record, sizeof(record));
    }
    Kill();
    // The flag keeps a second Close from unregistering the listener again.
    if (listening_) {
        UnregisterMouseListener(this);
        listening_ = false;
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopBgm();
        sound->StopVoice();
    }
}

int MessageWindow::OnCloseMessage(const void*, std::uint16_t) {
    Close();
    return 0;
}

int MessageWindow::OnControlMessage(const void* record, std::uint16_t size) {
    // A record of another size or a null pointer is ignored, so the copy below reads exactly one
    // whole record. Copying also avoids relying on the alignment of the untyped pointer.
    if (size != sizeof(WindowControlRecord) || record == nullptr) {
        return 0;
    }
    WindowControlRecord control;
    std::memcpy(&control, record, sizeof(control));
    const int value = control.values[1];
    switch (control.values[0]) {
        case 0:
            if (value >= 0 && value <= 5) {
                // Values 0 to 5 map to consecutive actions from kActionSpaceKey on, so the order
                // of those constants matters here.
                pendingAction_ = kActionSpaceKey + value;
            }
            break;
        case 1:
            // Without a name for this value, both auxText_ and the pending action stay as they
            // were.
            if (const std::string* name = GetCallScriptName(value)) {
                auxText_ = *name;
                pendingAction_ = kActionScriptButton;
            }
            break;
        case 2:
            sceneDrawingOn_ = value == 1 ? 1 : 0;
            break;
        case 3:
            CurrentAVGVCPManager().SetSkipBlock(value);
            break;
        default:
            break;
    }
    return 0;
}

int MessageWindow::OnMouse(int x, int y) {
    // The right and bottom edges are excluded: x = 639 hits, x = 640 misses.
    mouseHit_ = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight ? 1 : 0;
    return mouseHit_;
}

void MessageWindow::SendToButtons(int a, int b, int c, int d, int e) {
    const WindowControlRecord record{{a, b, c, d, e}};
    SendToChildren(kTaskMessageWindowControl, &record, sizeof(record));
}

void MessageWindow::SendButtonCommand(int id, int type, int a, int b, int c, int d) {
    const ButtonCommandRecord record{{id, type, a, b, c, d}};
    SendToChildren(kTaskMessageButtonCommand, &record, sizeof(record));
}

void MessageWindow::SetWaitVar(int value) {
    // The lookup is indirect: system variable 53 holds the number of the game variable that
    // receives the value.
    SetVar(kVariableGame, GetSystemVar(kWaitVariable), value);
}

void MessageWindow::KeepWindowMode(int mode) {
    CurrentAVGVCPManager().SetWindowMode(mode);
}

int MessageWindow::OtherBackground() const {
    return CurrentAVGVCPManager().Scene().backgroundId == 0 ? 1 : 0;
}

int MessageWindow::Update() {
    // Cleared at the start of the frame, so a waiting state has to set it again for Draw to report
    // the wait.
    waiting_ = 0;
    if (TakeFontReloadRequest() == 1) {
        const int* style = ConfigValue("FontStyle", 0);
        if (const char* face = FontFaceName(style != nullptr ? *style : 0)) {
            GetRenderList().SetSurfaceFont(0, face);
            GetRenderList().RedrawSurface(0);
        }
    }
    // An action left by a control message takes precedence; input is not read in that frame.
    if (pendingAction_ == kActionNone) {
        ReadInput();
    }
    // Handlers run here can change mode_, and the lookup below uses the new mode. They can also
    // still see pendingAction_, which is cleared at the end.
    Task::Update();
    // A mode or action without a row or column in the table does nothing.
    if (mode_ >= 0 && mode_ < kWindowModeCount && pendingAction_ >= 0 &&
        pendingAction_ < kWindowActionCount) {
        DoButtonAction(MessageWindowActionTable[mode_][pendingAction_]);
    }
    UpdateShake();
    UpdateTints();
    UpdateBackgroundFade();
    pendingAction_ = kActionNone;
    return 1;
}

// Yields at most one action, the first match in this order. A left click that does not hit the
// window falls through, so a right click or a key in the same frame can still count.
void MessageWindow::ReadInput() {
    SelectCursor(0);
    const std::uint8_t clicks = GetMouseClicks();
    if ((clicks & 1) != 0 && IsMouseHit() == 1) {
        pendingAction_ = kActionClick;
    } else if ((clicks & 2) != 0 && CurrentAVGVCPManager().IsRightClickActive() == 1) {
        pendingAction_ = kActionRightClick;
    } else if (IsKeyPressed(GameKey::Space) != 0) {
        pendingAction_ = kActionSpaceKey;
    } else if (IsSkipHeld() != 0) {
        pendingAction_ = kActionSkipKey;
    } else if (IsKeyPressed(GameKey::Return) != 0 || IsKeyPressed(GameKey::NumpadEnter) != 0) {
        pendingAction_ = kActionEnterKey;
    } else if ((GetHeldKeys() & kKeyMaskInstant) != 0) {
        pendingAction_ = kActionInstantKey;
    }
}

// Moves the picture along an ellipse whose radii change by their steps. The last count puts the
// offset back to zero, so a count of 3 gives two displaced frames and then the reset.
void MessageWindow::UpdateShake() {
    SceneBlock& scene = CurrentAVGVCPManager().Scene();
    if (scene.shakeFramesLeft <= 0) {
        return;
    }
    scene.shakeFramesLeft -= 1;
    if (scene.shakeFramesLeft == 0) {
        CurrentAVGVCPManager().SetShakeOffset(0.0f, 0.0f);
        return;
    }
    constexpr float kDegree = 0.017453292f;
    // The angle is in degrees, and this frame uses it before the step is added. At 90 degrees with
    // amplitudes 10 and 4 the offset is about (0, 4).
    const std::int32_t angle = scene.shakeAngle;
    scene.shakeAngle = static_cast<std::int32_t>(static_cast<std::uint32_t>(angle) +
                                                 static_cast<std::uint32_t>(scene.shakeAngleStep));
    const float radians = static_cast<float>(angle) * kDegree;
    const float x = std::cos(radians) * scene.shakeAmplitudeX;
    const float y = std::sin(radians) * scene.shakeAmplitudeY;
    scene.shakeAmplitudeX += scene.shakeAmplitudeStepX;
    scene.shakeAmplitudeY += scene.shakeAmplitudeStepY;
    CurrentAVGVCPManager().SetShakeOffset(x, y);
}

void MessageWindow::UpdateTints() {
    SceneBlock& scene = CurrentAVGVCPManager().Scene();
    for (int c = 0; c < 2; ++c) {
        if (scene.tintFramesLeft[c] <= 0) {
            continue;
        }
        std::int32_t v = StepClamped(scene.tintValue[c], scene.tintStep[c]);
        scene.tintFramesLeft[c] -= 1;
        // The last frame takes the exact target, so rounding in the step or an early clamp does
        // not leave the tint slightly off.
        if (scene.tintFramesLeft[c] == 0) {
            v = scene.tintTarget[c];
        }
        scene.tintValue[c] = v;
    }
}

// Handles two kinds of fade. Without a next image the alpha runs to its target. With one, the
// current image fades over it, and on the last frame the next image becomes the current one at
// full opacity. Draw already shows the next image at alpha 255, so the swap causes no jump.
void MessageWindow::UpdateBackgroundFade() {
    SceneBlock& scene = CurrentAVGVCPManager().Scene();
    if (scene.backgroundFramesLeft <= 0) {
        return;
    }
    std::int32_t v = StepClamped(scene.backgroundAlpha, scene.backgroundStep);
    scene.backgroundFramesLeft -= 1;
    if (scene.backgroundFramesLeft == 0) {
        if (scene.backgroundNextId == -1) {
            v = scene.backgroundTarget;
        } else {
            scene.backgroundId = scene.backgroundNextId;
            scene.backgroundNextId = -1;
            v = kOpaque;
        }
    }
    scene.backgroundAlpha = v;
}

// Images 0 and 1 use sprites 11 and 12, 2 is a black fill, 3 a white one, and other values such as
// -1 draw nothing. The alpha goes into the top byte of the colour: 128 with black gives
// 0x80000000.
void MessageWindow::DrawBackground(int image, int alpha, float z, float dx, float dy) {
    const auto a = static_cast<std::uint32_t>(alpha & 0xFF) << 24;
    switch (image) {
        case 0:
        case 1:
            DrawVertexSprite(backgroundQuad_, 11 + image, a | 0xFFFFFFu, z, dx, dy);
            break;
        case 2:
            DrawVertexSprite(backgroundQuad_, -1, a, z, dx, dy);
            break;
        case 3:
            DrawVertexSprite(backgroundQuad_, -1, a | 0xFFFFFFu, z, dx, dy);
            break;
        default:
            break;
    }
}

void MessageWindow::Draw() {
    AVGVCPManager& manager = CurrentAVGVCPManager();
    const SceneBlock& scene = manager.Scene();
    float dx = 0.0f;
    float dy = 0.0f;
    manager.GetShakeOffset(&dx, &dy);
    DrawBackground(scene.backgroundId, scene.backgroundAlpha >> 16, 0.9f, dx, dy);
    // The next image gets the larger z so that it lies behind the current one and shows through as
    // that fades.
    DrawBackground(scene.backgroundNextId, 255, 1.0f, dx, dy);
    if (tintOverlaysOn_ != 0) {
        for (int c = 0; c < 2; ++c) {
            DrawDim(c, scene.tintRed[c], scene.tintGreen[c], scene.tintBlue[c],
                    scene.tintValue[c] >> 16);
        }
    }
    if (sceneDrawingOn_ == 1) {
        manager.DrawLayers(dx, dy);
    }
    // Replaces the value Enter wrote, so from the first drawn frame on the script variable follows
    // waiting_.
    SetWaitVar(waiting_ == 1 ? 1 : 0);
}

void MessageWindow::Enter(int mode, std::uint8_t state, int waiting) {
    mode_ = mode;
    state_ = state;
    SetWaitVar(waiting);
}

void MessageWindow::CmdRun() {
    tintOverlaysOn_ = 1;
    Enter(kModeRunning, kStepRun, 0);
}

// Runs the script once per frame. Wait codes queue the matching step; a code not listed leaves the
// state as it is, and the script runs again on the next frame.
void MessageWindow::StateRun() {
    switch (RunNovelScript()) {
        case kNovelWaitEnd:
            Close();
            break;
        case kNovelWaitInput:
            command_ = kStepWaitInput;
            break;
        case kNovelWaitFrames:
            command_ = kStepTimedWait;
            break;
        case kNovelWaitChoices:
            command_ = kStepChoices;
            break;
        case kNovelWaitPointChoice:
            command_ = kStepPointChoice;
            break;
        case kNovelWaitCallScript:
            BeginCallScript();
            break;
        case kNovelWaitNewPage:
            NewPage();
            break;
        default:
            break;
    }
}

void MessageWindow::StateWaitInput() {
    SelectCursor(0);
    waiting_ = 1;
}

// A counter of 3 goes to 2, then 1, and the third call returns true.
bool MessageWindow::CountDownFrames() {
    if (work_[0] <= 1) {
        work_[0] = 0;
        return true;
    }
    work_[0] -= 1;
    return false;
}

void MessageWindow::StateWaitFrames() {
    SelectCursor(0);
    // A count set to 0 or below ends the wait at once rather than never.
    if (CountDownFrames()) {
        command_ = kStepRun;
    }
}

void MessageWindow::CmdSuspend() {
    tintOverlaysOn_ = 1;
    Enter(kModeSuspended, kStepSuspend, 0);
}

// Prepares a fade from black over eight frames. The step is -0x1FE000, an exact eighth of
// 0xFF0000, so the value ends at exactly 0; the first frame draws alpha 223.
void MessageWindow::CmdOpen() {
    tintOverlaysOn_ = 0;
    // Must be read before the mask is set to 0, since StateFade restores the buttons from it.
    savedButtonMask_ = GetWindowVariable(0);
    SetButtonMask(0);
    work_[0] = 8;
    work_[1] = kOpaque;
    work_[2] = -(kOpaque / 8);
    state_ = kStepOpen;
    AVGVCPManager& scene = CurrentAVGVCPManager();
    // Loads the newest backlog page; with an empty backlog the index is -1.
    LoadPage(scene.BacklogCount() - 1);
    SendToButtons(6, scene.GetButtonFlags(), 0, 0, 0);
    shownText_ = pageText_;
    DrawText();
    if (SoundManager* sound = SoundManager::Instance()) {
        if (scene.IsBgmOn() == 1) {
            sound->PlayBgm();
        } else {
            sound->StopBgm();
        }
    }
    // The action table has no row for this mode, so input has no effect during the fade.
    mode_ = kModeNone;
    SetWaitVar(0);
}

void MessageWindow::StateFade() {
    work_[1] += work_[2];
    DrawDim(0, 0, 0, 0, work_[1] >> 16);
    work_[0] -= 1;
    if (work_[0] > 0) {
        return;
    }
    SetButtonMask(savedButtonMask_);
    // The values 1 and 2 are those that CmdShowChoices and CmdPointChoice pass to KeepWindowMode,
    // so a scene kept during a choice comes back to that choice.
    switch (work_[3]) {
        case 1:
            command_ = kStepChoices;
            break;
        case 2:
            command_ = kStepPointChoice;
            break;
        default:
            shownText_ = pageText_;
            DrawText();
            command_ = kStepWaitInput;
            break;
    }
}

// The mode and command state must be saved before command_ is overwritten, because StateCallScript
// returns to them.
void MessageWindow::BeginCallScript() {
    savedMode_ = mode_;
    SaveCommandState();
    command_ = kStepCallScript;
}

void MessageWindow::CmdCallScript() {
    tintOverlaysOn_ = 0;
    SendToButtons(4, 0, 0, 0, 0);
    work_[6] = 3;
    Enter(kModeNone, kStepCallScript, 0);
    savedButtonMask_ = GetWindowVariable(0);
}

// Counts down from 3: the first call does nothing, the second sends the script name in auxText_ to
// the owner, and the third restores tints, command state, mode and buttons. Control value 5 is the
// counterpart of the 4 sent on entry.
void MessageWindow::StateCallScript() {
    work_[6] -= 1;
    if (work_[6] == 1) {
        if (Task* owner = GetOwner()) {
            owner->SendMessage(kTaskMessageCallScript, auxText_.c_str(), 1);
        }
    } else if (work_[6] <= 0) {
        tintOverlaysOn_ = 1;
        RestoreCommandState();
        mode_ = savedMode_;
        SendToButtons(5, 0, 0, 0, 0);
        SetButtonMask(savedButtonMask_);
    }
}

namespace {

// A closed window waiting for its deletion no longer counts: the scene may open the next one
// at once, and a message would not reach the closed one anyway.
Task* CurrentWindow() {
    MessageWindow* window = MessageWindow::Current();
    return window != nullptr && window->IsAlive() ? window : nullptr;
}

// Returns null when memory runs out instead of throwing.
Task* CreateWindow(Task* owner) {
    return new (std::nothrow) MessageWindow(owner);
}

// The cast is unchecked, so the task passed in must be a MessageWindow, as CreateWindow makes it.
void BeginWindow(Task* window, int windowFlags, int buttonMask) {
    static_cast<MessageWindow*>(window)->Begin(windowFlags, buttonMask);
}

void BeginWindowScripted(Task* window) {
    static_cast<MessageWindow*>(window)->BeginScripted();
}

}  // namespace

void InstallMessageWindow() {
    MessageWindowHooks hooks;
    hooks.current = &CurrentWindow;
    hooks.create = &CreateWindow;
    hooks.begin = &BeginWindow;
    hooks.beginScripted = &BeginWindowScripted;
    hooks.applySystemVars = &ApplyWindowSystemVars;
    SetMessageWindowHooks(hooks);
}
