/*
 * Runs a scene script in steps and turns the wait code of each step into the next command. A
 * command handler prepares a wait and sets state_; the state handler then checks each frame
 * whether the wait is over and sets command_ back to 2, which runs the script again. Messages from
 * parts and child scripts can also set command_ to 2 and so end a wait from outside. Child scripts
 * and the message window are attached as further tasks and report back by message.
 */
#include "scene/ScriptTask.h"

#include <cstring>
#include <new>

#include "save/SaveSlot.h"
#include "scene/CursorTask.h"
#include "scene/MessageWindowHooks.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/SceneCommands.h"
#include "scene/ScriptVariables.h"
#include "scene/TaskList.h"
#include "scene/WindowSettings.h"
#include "sound/SoundManager.h"

const Task::Handlers& ScriptTask::ClassHandlers() {
    // Built once and shared by all script tasks. It starts from a copy of the base class's
    // handlers, so entries not set here keep the base behaviour.
    static const Handlers table =
        Handlers(BaseHandlers())
            .Command(2, &ScriptTask::CmdRun)
            .Command(3, &ScriptTask::CmdWaitClick)
            .Command(4, &ScriptTask::CmdIdle)
            .Command(5, &ScriptTask::CmdOverlayFade)
            .Command(6, &ScriptTask::CmdTintFade)
            .Command(7, &ScriptTask::CmdResumeLoaded)
            .Command(8, &ScriptTask::CmdWaitLeftClick)
            .Command(9, &ScriptTask::CmdWaitFrames)
            .State(2, &ScriptTask::StateRun)
            .State(3, &ScriptTask::StateWaitCancel)
            .State(4, &ScriptTask::StateIdle)
            .State(5, &ScriptTask::StateOverlayFade)
            .State(6, &ScriptTask::StateTintFade)
            .State(7, &ScriptTask::StateWaitLeftClick)
            .State(8, &ScriptTask::StateWaitFrames)
            .Message(kTaskMessageCallScript, &ScriptTask::OnCallScript)
            .Message(kTaskMessageChildFinished, &ScriptTask::OnChildFinished)
            .Message(kTaskMessageResumeLoaded, &ScriptTask::OnResumeLoaded)
            .Message(kTaskMessageRestartScript, &ScriptTask::OnRestart)
            .Message(kTaskMessagePartNotify, &ScriptTask::OnPartNotify);
    return table;
}

ScriptTask::ScriptTask(Task* owner) : Task(owner) {
    UseHandlers(ClassHandlers());
    // A 640 by 480 rectangle shifted half a pixel up and left, in the order top left, top right,
    // bottom left, bottom right.
    const float corners[4][2] = {
        {-0.5f, -0.5f}, {639.5f, -0.5f}, {-0.5f, 479.5f}, {639.5f, 479.5f}};
    for (int i = 0; i < 4; ++i) {
        overlayQuad_[i] = ScreenVertex{corners[i][0], corners[i][1], 1.0f, 1.0f, 0, 0, 0};
    }
    SetPos(0, 0);
    // Command 2 is CmdRun, so a new task starts by running its script.
    command_ = 2;
}

void ScriptTask::SetReturnInfo(int code, int flags) {
    returnCode_ = code;
    returnFlags_ = flags;
}

std::uint32_t ScriptTask::RunScript() {
    VCPContext& main = vcp_.Main();
    // Cleared before each step; otherwise the wait code of the previous step would be returned
    // again by a step that sets none.
    main[VCPContext::kStatus] = 0;
    main[VCPContext::kResult] = 0;
    main[VCPContext::kHalt] = 0;
    const SceneCommandTable& commands = SceneCommands();
    // When the budget runs out the loop ends as at a 0 word and the result register is returned as
    // it stands. If that is 0, StateRun keeps its state and the script goes on from the same place
    // next time.
    for (std::uint32_t words = 0; words < kWordBudget; ++words) {
        const std::uint32_t word = vcp_.FetchWord(main);
        if (word == 0) {
            break;
        }
        // A result of 1 means the machine handled the word itself. Other words are looked up as
        // game commands, and a word found in neither place is passed over.
        if (vcp_.Exec(main, word) == 1) {
            continue;
        }
        if (const SceneCommand command = commands.Find(word)) {
            command(*this);
        }
    }
    return main[VCPContext::kResult];
}

void ScriptTask::Finish() {
    Kill();
    OnHide(nullptr, 0);
    if (Task* parent = GetParent()) {
        // The record lives on this stack frame, so a receiver has to copy what it needs during the
        // call, as OnChildFinished does.
        const ChildFinishedRecord record{returnCode_, returnFlags_};
        parent->SendMessage(kTaskMessageChildFinished, &record, sizeof(record));
    }
}

void ScriptTask::CallScript(const std::string& name, int code, int flags) {
    // Both broadcasts go out before the child exists, so the new script is not paused or hidden
    // with the others.
    if (flags & 1) {
        BroadcastToDescendants(kTaskMessagePause, nullptr, 0);
    }
    if (flags & 2) {
        BroadcastToDescendants(kTaskMessageHide, nullptr, 0);
    }
    ScriptTask* child = AttachBelowOwner(new (std::nothrow) ScriptTask(this));
    if (child == nullptr) {
        return;
    }
    child->Push();
    child->SetReturnInfo(code, flags);
    child->LoadScript(name);
}

void ScriptTask::OpenMessageWindow(const std::string& name, int windowFlags, int buttonMask) {
    const MessageWindowHooks& hooks = GetMessageWindowHooks();
    if (windowEnabled_ != 1 || hooks.create == nullptr) {
        return;
    }
    // At most one window: a second open while one stands would stack a second one.
    if (hooks.current != nullptr && hooks.current() != nullptr) {
        return;
    }
    Task* window = AttachBelowOwner(hooks.create(this));
    if (window == nullptr) {
        return;
    }
    if (hooks.begin != nullptr) {
        hooks.begin(window, windowFlags, buttonMask);
    }
    // The file is pushed only once a window stands, so a failed creation leaves the file stack as
    // it was.
    if (NovelFile* file = CurrentNovelFileMgrInfo().PushFile()) {
        file->Open(name);
    }
}

void ScriptTask::BroadcastPartCommand(int id, int command, int a, int b, int c, int d) {
    const PartCommandRecord record{id, command, {a, b, c, d}};
    BroadcastToDescendants(kTaskMessagePartCommand, &record, sizeof(record));
}

void ScriptTask::SendWindowControl(int a, int b, int c, int d, int e) {
    const WindowControlRecord record{{a, b, c, d, e}};
    SendToMessageWindow(kTaskMessageWindowControl, &record, sizeof(record));
}

void ScriptTask::ApplySystemVars() {
    SelectCursor(0);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetVolumeScales(GetSystemVar(48), GetSystemVar(49), GetSystemVar(50));
    }
    // Variable 52 holds a string number that is resolved in this script's own machine, not in the
    // shared script strings.
    SetVoiceExtension(vcp_.GetString(static_cast<std::uint32_t>(GetSystemVar(52))));
    if (const MessageWindowHooks& hooks = GetMessageWindowHooks();
        hooks.applySystemVars != nullptr) {
        hooks.applySystemVars();
    }
}

// Acts only when values[1] is 0; values[2] is then the label to continue at. Values of {9, 0, 5},
// for example, jump to label 5 and set the run command, whichever wait the task was in.
int ScriptTask::OnPartNotify(const void* record, std::uint16_t size) {
    if (size != sizeof(PartNotifyRecord) || record == nullptr) {
        return 0;
    }
    PartNotifyRecord notify;
    std::memcpy(&notify, record, sizeof(notify));
    if (notify.values[1] == 0) {
        vcp_.JumpMain(static_cast<std::uint32_t>(notify.values[2]));
        command_ = 2;
    }
    return 0;
}

// The size argument carries the call flags here, not a length: 3 pauses and hides, 0 does neither.
// The record is read as a null-terminated script name. Code 0 means that the child's end undoes
// the flags but does not restart this script.
int ScriptTask::OnCallScript(const void* record, std::uint16_t size) {
    if (record != nullptr) {
        CallScript(static_cast<const char*>(record), 0, size);
    }
    return 0;
}

// Code 0 reverses what CallScript did: flags 3 send both resume and show. Code 1 sets the run
// command instead and does not look at the flags.
int ScriptTask::OnChildFinished(const void* record, std::uint16_t size) {
    if (size != sizeof(ChildFinishedRecord) || record == nullptr) {
        return 0;
    }
    ChildFinishedRecord finished;
    std::memcpy(&finished, record, sizeof(finished));
    if (finished.code == 0) {
        if (finished.flags & 1) {
            BroadcastToDescendants(kTaskMessageResume, nullptr, 0);
        }
        if (finished.flags & 2) {
            BroadcastToDescendants(kTaskMessageShow, nullptr, 0);
        }
    } else if (finished.code == 1) {
        command_ = 2;
    }
    return 0;
}

int ScriptTask::OnResumeLoaded(const void*, std::uint16_t) {
    if (windowEnabled_ == 1) {
        // Command 7 is CmdResumeLoaded, which makes the new message window after the old children
        // are cleared.
        ClearChildrenThen(7);
    }
    return 0;
}

int ScriptTask::OnRestart(const void*, std::uint16_t) {
    BroadcastPartCommand(-1, kPartCommandClose, 0, 0, 0, 0);
    vcp_.JumpMain(0);
    // The step runs inside the message call, without waiting for the next StateRun.
    RunScript();
    return 0;
}

// Disables all parts while the script runs; CmdWaitClick enables them again. The idle, left-click,
// frame and fade waits send no part command, so parts stay disabled through them.
void ScriptTask::CmdRun() {
    BroadcastPartCommand(-1, kPartCommandDisable, 0, 0, 0, 0);
    state_ = 2;
}

void ScriptTask::CmdWaitClick() {
    BroadcastPartCommand(-1, kPartCommandEnable, 0, 0, 0, 0);
    state_ = 3;
}

void ScriptTask::CmdIdle() {
    state_ = 4;
}

void ScriptTask::CmdResumeLoaded() {
    if (windowEnabled_ != 1) {
        return;
    }
    // The swap comes before the window is made, so what the window reads through the current slot
    // is the slot just switched to.
    SwapSlots();
    const MessageWindowHooks& hooks = GetMessageWindowHooks();
    Task* window = hooks.create != nullptr ? AttachBelowOwner(hooks.create(this)) : nullptr;
    if (window != nullptr && hooks.beginScripted != nullptr) {
        hooks.beginScripted(window);
    }
    // The script now idles until a message, such as a part click or a child ending with code 1,
    // sets the run command.
    CmdIdle();
}

void ScriptTask::CmdWaitLeftClick() {
    state_ = 7;
}

void ScriptTask::CmdWaitFrames() {
    if (work_[0] <= 0) {
        work_[0] = 1;
    }
    state_ = 8;
}

// Wait codes, commands and states are numbered separately: code 9 gives command 8, whose handler
// sets state 7, and code 10 gives command 9 and state 8. Keep the three in step when adding a
// wait.
void ScriptTask::StateRun() {
    switch (RunScript()) {
        case kScriptWaitEnd:
            Finish();
            break;
        case kScriptWaitCloseWindows:
            RequestCloseWindows();
            Finish();
            break;
        case kScriptWaitQuit:
            RequestQuit();
            // Going idle keeps the script from running on past its quit request.
            command_ = 4;
            break;
        case kScriptWaitClick:
            command_ = 3;
            break;
        case kScriptWaitIdle:
            command_ = 4;
            break;
        case kScriptWaitOverlayFade:
            command_ = 5;
            break;
        case kScriptWaitTintFade:
            command_ = 6;
            break;
        case kScriptWaitResumeLoaded:
            // Idle first: the request comes back to this task's own handler, whose command
            // must not be overwritten.
            command_ = 4;
            RequestResumeLoaded();
            break;
        case kScriptWaitLeftClick:
            command_ = 8;
            break;
        case kScriptWaitFrames:
            command_ = 9;
            break;
        // Code 0 and unknown codes leave command_ alone, so the task stays in this state and runs
        // the next step.
        default:
            break;
    }
}
