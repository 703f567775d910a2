/*
 * Carries a task through its frame: the command handler, then the state handler, then drawing,
 * with handlers looked up in a table shared by the class. A subtree is the run of deeper nodes
 * directly behind a task in the list, which is how kills and broadcasts find their targets without
 * child lists. Death takes two steps: Die only marks the task, and a later Execute makes it
 * removable once its child count is 0, which in turn lowers the parent's count.
 */
#include "scene/Task.h"

#include "app/Trigonometry.h"

namespace {

// 32-bit wrap-around, as the engine defines its positions and motions.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    // Added as unsigned because signed overflow is undefined in C++: 0x7FFFFFFF plus 1 gives the
    // lowest negative value.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapShiftLeft(std::int32_t value, int bits) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << bits);
}

// The low 16 bits as a signed value, in 1/256 units.
std::int32_t Low16Times256(int value) {
    // 0xFFFF is read as -1 and gives -256; 256 gives 65536, which moves a 16.16 position by one
    // whole pixel per step.
    return static_cast<std::int16_t>(value & 0xFFFF) * 256;
}

int Sign(std::int32_t value) {
    return (value > 0) - (value < 0);
}

// Every task of the subtree below the task at node, whose depth is given, in list order.
template <class Visit>
void ForEachBelow(TaskList::Node node, std::uint16_t depth, Visit visit) {
    const TaskList::Node end = GetTaskList().end();
    // Pre-order makes the first task that is no deeper the end of the subtree: from the first of
    // depths 1, 2, 3, 2, 1 it visits 2, 3, 2. The step follows the visit, so the visitor must not
    // erase the node.
    for (TaskList::Node it = std::next(node); it != end && (*it)->GetDepth() > depth; ++it) {
        visit(**it);
    }
}

}  // namespace

const Task::Handlers& Task::BaseHandlers() {
    static const Handlers table = Handlers()
                                      .Message(kTaskMessageResume, &Task::OnResume)
                                      .Message(kTaskMessagePause, &Task::OnPause)
                                      .Message(kTaskMessageShow, &Task::OnShow)
                                      .Message(kTaskMessageHide, &Task::OnHide)
                                      .Command(1, &Task::CmdClearChildren)
                                      .State(1, &Task::StateWaitChildren);
    return table;
}

Task::Task(Task* owner) : handlers_(&BaseHandlers()), owner_(owner) {}

void Task::Execute() {
    if (!alive_) {
        FinishDeath();
        return;
    }
    if (IsAwake()) {
        SavePrevPos();
        if (Update() == 0) {
            // Marks this task only. Its children live on, and it stays in the list until they are
            // gone.
            Die();
            return;
        }
    }
    if (IsVisible()) {
        Draw();
    }
}

int Task::Update() {
    RunCommand();
    RunState();
    return 1;
}

// An override must still lower this count, or a dead parent never becomes removable and
// StateWaitChildren never ends.
void Task::OnRemoved() {
    if (parent_) {
        --parent_->livingChildren_;
    }
}

void Task::RequestQuit() {
    if (parent_) {
        parent_->RequestQuit();
    }
}

void Task::RequestCloseWindows() {
    if (parent_) {
        parent_->RequestCloseWindows();
    }
}

void Task::RequestResumeLoaded() {
    if (parent_) {
        parent_->RequestResumeLoaded();
    }
}

int Task::OnResume(const void*, std::uint16_t) {
    if (sleepCount_ != 0) {
        sleepCount_ = static_cast<std::int16_t>(sleepCount_ - 1);
    }
    return 0;
}

int Task::OnPause(const void*, std::uint16_t) {
    // Pauses nest: after two of them, one resume leaves the task asleep.
    sleepCount_ = static_cast<std::int16_t>(sleepCount_ + 1);
    return 0;
}

int Task::OnShow(const void*, std::uint16_t) {
    if (hideCount_ != 0) {
        --hideCount_;
    }
    return 0;
}

int Task::OnHide(const void*, std::uint16_t) {
    ++hideCount_;
    return 0;
}

void Task::SetPos(int x, int y) {
    // The mask drops the high bits, so 70000 is stored as 4464, while -1 survives and GetPos
    // returns it as -1.
    x_ = WrapShiftLeft(x & 0xFFFF, 16);
    y_ = WrapShiftLeft(y & 0xFFFF, 16);
}

void Task::SetZ(int z) {
    z_ = WrapShiftLeft(z, 16);
}

void Task::GetPos(int& x, int& y) {
    // Rounds down, not towards zero: half a pixel below 0 reads as -1.
    x = static_cast<std::int16_t>(static_cast<std::uint32_t>(x_) >> 16);
    y = static_cast<std::int16_t>(static_cast<std::uint32_t>(y_) >> 16);
}

void Task::GetPosFixed(int& x, int& y) {
    x = x_;
    y = y_;
}

void Task::SetVelocity(int vx, int vy) {
    vx_ = Low16Times256(vx);
    vy_ = Low16Times256(vy);
}

void Task::SetAccel(int ax, int ay) {
    ax_ = Low16Times256(ax);
    ay_ = Low16Times256(ay);
}

void Task::SetZMotion(int vz, int az) {
    vz_ = WrapShiftLeft(vz, 8);
    az_ = WrapShiftLeft(az, 8);
}

// The position moves by the old velocity before acceleration changes it. With vx 512, ax -256 and
// flag 1, x gains 512, then 256, and the axis stops as vx reaches 0. Zero counts as a sign of its
// own, so an axis accelerating from rest with its flag set is stopped in the first step.
void Task::Move(unsigned stopFlags) {
    const int signX = Sign(vx_);
    const int signY = Sign(vy_);
    const int signZ = Sign(vz_);
    x_ = WrapAdd(x_, vx_);
    y_ = WrapAdd(y_, vy_);
    z_ = WrapAdd(z_, vz_);
    vx_ = WrapAdd(vx_, ax_);
    vy_ = WrapAdd(vy_, ay_);
    vz_ = WrapAdd(vz_, az_);
    if ((stopFlags & 1) && Sign(vx_) != signX) {
        vx_ = ax_ = 0;
    }
    if ((stopFlags & 2) && Sign(vy_) != signY) {
        vy_ = ay_ = 0;
    }
    if ((stopFlags & 4) && Sign(vz_) != signZ) {
        vz_ = az_ = 0;
    }
}

void Task::MoveBy(int dx, int dy) {
    x_ = WrapAdd(x_, dx);
    y_ = WrapAdd(y_, dy);
}

void Task::SetVelocityPolar(int angle, int speed) {
    int vx = 0;
    int vy = 0;
    PolarStep(vx, vy, angle, Low16Times256(speed));
    vx_ = vx;
    vy_ = vy;
}

void Task::SaveCommandState() {
    // There is one saved pair, so a second save overwrites the first.
    savedCommand_ = command_;
    savedState_ = state_;
}

void Task::RestoreCommandState() {
    command_ = savedCommand_;
    state_ = savedState_;
}

void Task::Placed(TaskList::Node node, Task* parent) {
    node_ = node;
    attached_ = true;
    parent_ = parent;
    depth_ = parent ? static_cast<std::uint16_t>(parent->depth_ + 1) : 0;
    if (parent) {
        // Balanced by OnRemoved, which lowers the count once when the child has finished dying.
        ++parent->livingChildren_;
    }
}

void Task::AttachAsRootFirst() {
    if (!attached_) {
        Placed(GetTaskList().InsertFirst(this), nullptr);
    }
}

void Task::AttachAsRootLast() {
    if (!attached_) {
        Placed(GetTaskList().InsertLast(this), nullptr);
    }
}

void Task::AttachToParent(Task* parent) {
    // node_ is a usable list position only after Placed, hence the check on the parent. The newest
    // child lands ahead of its older siblings.
    if (parent && parent->attached_ && !attached_) {
        Placed(GetTaskList().InsertAfter(parent->node_, this), parent);
    }
}

void Task::Die() {
    alive_ = false;
    // Makes the base IsAwake false; since SendMessage skips dead tasks, no pause message can raise
    // it back to 0.
    sleepCount_ = -1;
}

void Task::KillChildren() {
    if (attached_) {
        ForEachBelow(node_, depth_, [](Task& task) { task.Die(); });
    }
}

void Task::Kill() {
    Die();
    KillChildren();
}

int Task::SendMessage(std::uint8_t message, const void* record, std::uint16_t size) {
    if (!alive_) {
        return 0;
    }
    const MessageHandler handler = handlers_->MessageAt(message);
    return handler ? (this->*handler)(record, size) : 0;
}

void Task::BroadcastToDescendants(std::uint8_t message, const void* record, std::uint16_t size) {
    if (attached_) {
        // A task that a handler attaches below the receiver is still ahead in the walk and gets
        // the message too.
        ForEachBelow(node_, depth_, [&](Task& task) { task.SendMessage(message, record, size); });
    }
}

void Task::SendToChildren(std::uint8_t message, const void* record, std::uint16_t size) {
    if (attached_) {
        ForEachBelow(node_, depth_, [&](Task& task) {
            if (task.depth_ == depth_ + 1) {
                task.SendMessage(message, record, size);
            }
        });
    }
}

void Task::RunCommand() {
    if (const Handler handler = handlers_->CommandAt(command_)) {
        (this->*handler)();
    }
    // Cleared after the handler, so a command written inside a command handler is lost. A
    // follow-up has to come from a state handler or from outside RunCommand.
    command_ = 0;
}

void Task::RunState() {
    if (const Handler handler = handlers_->StateAt(state_)) {
        (this->*handler)();
    }
}

void Task::ClearChildrenThen(std::uint8_t n) {
    command_ = 1;
    nextCommand_ = n;
}

void Task::CmdClearChildren() {
    KillChildren();
    // The wait state runs in this same update; with no children it picks the next command at once,
    // and that runs in the next update.
    state_ = 1;
}

void Task::StateWaitChildren() {
    // Counts direct children only, but each of them waits for its own, so 0 means the whole
    // subtree has finished dying.
    if (livingChildren_ == 0) {
        command_ = nextCommand_;
    }
}

void Task::SavePrevPos() {
    prevX_ = x_;
    prevY_ = y_;
}

void Task::FinishDeath() {
    // The removable_ test lets OnRemoved run only once. Parents execute before their children, so
    // a dead chain of three tasks needs three passes, the deepest going first.
    if (livingChildren_ == 0 && !removable_) {
        removable_ = true;
        OnRemoved();
    }
}
