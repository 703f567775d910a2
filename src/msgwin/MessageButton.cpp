/*
 * Slides a button between its home and out positions and passes window messages on to its menu
 * parts. The message handlers choose a command, StartSlide turns a slide command into a start
 * point, a velocity and a frame count, and the sliding states move the button until Slide places
 * it on the target. slideFlags_ records which slide a button message may start next and is 0 while
 * one runs.
 */
#include "msgwin/MessageButton.h"

#include <cstring>

#include "scene/AVGVCPManager.h"
#include "scene/TaskMessage.h"

namespace {

enum PartCommandCode : int {
    kPartClose = 0,
    kPartShow = 1,
    kPartHide = 2,
    kPartEnable = 3,
    kPartDisable = 4,
    kPartPush = 5,
    kPartPop = 6,
};

constexpr std::uint8_t kCommandSlideIn = 10;
constexpr std::uint8_t kCommandSlideOut = 11;
constexpr std::uint8_t kStateSliding = 9;
constexpr std::uint8_t kStateSlidingOut = 10;

// Shifted as unsigned so that negative positions convert too: -2 becomes 0xFFFE0000.
std::int32_t Fixed(int pixels) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pixels) << 16);
}

}  // namespace

MessageButton::MessageButton(Task* owner) : ScriptTask(owner) {
    UseHandlers(ClassHandlers());
    command_ = 2;
    work_[3] = 0;
}

const Task::Handlers& MessageButton::ClassHandlers() {
    static const Handlers table =
        Handlers(ScriptTask::ClassHandlers())
            .Command(kCommandSlideIn, &MessageButton::CmdSlideIn)
            .Command(kCommandSlideOut, &MessageButton::CmdSlideOut)
            .State(kStateSliding, &MessageButton::StateSliding)
            .State(kStateSlidingOut, &MessageButton::StateSlidingOut)
            .Message(kTaskMessageWindowControl, &MessageButton::OnWindowMessage)
            .Message(kTaskMessageButtonCommand, &MessageButton::OnButtonMessage);
    return table;
}

void MessageButton::SetHome(int homeX, int homeY, int outX, int outY) {
    home_[0] = homeX;
    home_[1] = homeY;
    home_[2] = outX;
    home_[3] = outY;
    // The button jumps to the out position at once, and the flag then lets a button message start
    // only a slide in.
    SetPos(outX, outY);
    slideFlags_ = 1;
}

void MessageButton::SendWindowControl(int a, int b, int c, int d, int e) {
    const WindowControlRecord record{{a, b, c, d, e}};
    // Without a parent the message is dropped.
    if (Task* parent = GetParent()) {
        parent->SendMessage(kTaskMessageWindowControl, &record, sizeof(record));
    }
}

int MessageButton::OnWindowMessage(const void* record, std::uint16_t size) {
    if (size != sizeof(WindowControlRecord) || record == nullptr) {
        return 0;
    }
    WindowControlRecord control;
    std::memcpy(&control, record, sizeof(control));
    switch (control.values[0]) {
        case 4:
            PartCommand(kPartPush);
            break;
        case 5:
            PartCommand(kPartPop);
            break;
        case 6:
            // One shared bit is enough: mask 4 matches 6 but not 3. Unlike button command 0, this
            // slide does not look at slideFlags_, and the flag in work_[3] makes the script run in
            // its first frame.
            if ((control.values[1] & enableMask_) != 0) {
                work_[3] = 1;
                command_ = kCommandSlideIn;
            } else {
                command_ = 2;
                PartCommand(kPartPush);
            }
            break;
        default:
            break;
    }
    return 0;
}

int MessageButton::OnButtonMessage(const void* record, std::uint16_t size) {
    if (size != sizeof(ButtonCommandRecord) || record == nullptr) {
        return 0;
    }
    ButtonCommandRecord button;
    std::memcpy(&button, record, sizeof(button));
    const int* v = button.values;
    // An id of -1 addresses every button.
    if (v[0] != -1 && v[0] != id_) {
        return 0;
    }
    switch (v[1]) {
        case 0:
            // Ignored unless the button rests at the out position, so a repeated command cannot
            // restart a running slide.
            if ((slideFlags_ & 1) != 0) {
                command_ = kCommandSlideIn;
            }
            break;
        case 1:
            if ((slideFlags_ & 2) != 0) {
                command_ = kCommandSlideOut;
            }
            break;
        case 2:
            // The old parts are closed before the script runs again, as it builds the parts anew.
            PartCommand(kPartClose);
            Machine().JumpMain(0);
            RunScript();
            break;
        case 3:
            if (v[3] == 1) {
                // v[2] selects the receiver, where PartCommand passes -1.
                BroadcastPartCommand(v[2], kPartShow, 0, 0, 0, 0);
                BroadcastPartCommand(v[2], kPartEnable, 0, 0, 0, 0);
            } else {
                BroadcastPartCommand(v[2], kPartHide, 0, 0, 0, 0);
                BroadcastPartCommand(v[2], kPartDisable, 0, 0, 0, 0);
            }
            break;
        case 4:
            SetHome(v[2], v[3], v[4], v[5]);
            break;
        default:
            break;
    }
    return 0;
}

void MessageButton::StartSlide(bool in) {
    // Cleared for the length of the slide, so button commands 0 and 1 have no effect until it
    // ends.
    slideFlags_ = 0;
    PartCommand(kPartPop);
    // The parts stay disabled while moving; StateSliding enables them when a slide in ends.
    PartCommand(kPartDisable);
    AVGVCPManager& scene = CurrentAVGVCPManager();
    scene.SetButtonFlags(enableMask_, in ? 1 : 0);
    // The scene state keeps slides for the first sixteen buttons; later ones use their own.
    int home[4] = {home_[0], home_[1], home_[2], home_[3]};
    if (id_ >= 0 && id_ < AVGVCPManager::kButtonCount) {
        scene.GetButtonSlide(id_, &home[0], &home[1], &home[2], &home[3]);
    }
    // These index the x of a pair in home: 0 is the home position, 2 the out position.
    const int from = in ? 2 : 0;
    const int to = in ? 0 : 2;
    x_ = Fixed(home[from]);
    y_ = Fixed(home[from + 1]);
    work_[1] = Fixed(home[to]);
    work_[2] = Fixed(home[to + 1]);
    work_[0] = kSlideFrames;
    // From x = -80 to 0 the distance is 80 pixels, giving 10 pixels a frame over eight frames. The
    // division drops any remainder, which Slide makes up for by setting the target exactly.
    vx_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(work_[1]) -
                                    static_cast<std::uint32_t>(x_)) /
          kSlideFrames;
    vy_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(work_[2]) -
                                    static_cast<std::uint32_t>(y_)) /
          kSlideFrames;
    state_ = in ? kStateSliding : kStateSlidingOut;
}

void MessageButton::CmdSlideIn() {
    StartSlide(true);
}

void MessageButton::CmdSlideOut() {
    StartSlide(false);
}

// Called once a frame after Move: seven calls return false, and the eighth stops the button on its
// target. Command 3 then leads to the wait for a click.
bool MessageButton::Slide() {
    work_[0] -= 1;
    if (work_[0] > 0) {
        return false;
    }
    SetVelocity(0, 0);
    x_ = work_[1];
    y_ = work_[2];
    command_ = 3;
    return true;
}

void MessageButton::StateSliding() {
    Move(0);
    if (work_[3] > 0) {
        // Cleared before the script runs, so one window message runs it once.
        work_[3] = 0;
        RunScript();
    }
    if (Slide()) {
        PartCommand(kPartEnable);
        // From here only a slide out is accepted from a button message.
        slideFlags_ = 2;
    }
}

// Ends with a push instead of an enable, so the parts remain disabled as StartSlide left them.
void MessageButton::StateSlidingOut() {
    Move(0);
    if (Slide()) {
        PartCommand(kPartPush);
        slideFlags_ = 1;
    }
}
