// The base of every screen object: a node of the task tree with its counters, its message,
// command and state handlers, and a 16.16 position with velocity and acceleration.
//
// A task changes its behaviour by writing its command byte (that handler runs once, at the next
// update) and its state byte (that handler runs every frame). Handler tables are per class:
// a derived class builds its table once from its base's and passes it to UseHandlers in its
// constructor, for example
//
//     const Task::Handlers& MyTask::ClassHandlers() {
//         static const Handlers table =
//             Handlers(BaseHandlers()).Command(2, &MyTask::CmdStart).State(2, &MyTask::StateRun);
//         return table;
//     }
//
// Positions, velocities and depths are 32-bit values that wrap around.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "scene/TaskList.h"
#include "scene/TaskMessage.h"

class Task {
public:
    using MessageHandler = int (Task::*)(const void* record, std::uint16_t size);
    using Handler = void (Task::*)();

    class Handlers {
    public:
        template <class T>
        Handlers& Message(std::uint8_t n, int (T::*handler)(const void*, std::uint16_t)) {
            static_assert(std::is_base_of_v<Task, T>);
            if (n < kTaskMessageCount) {
                messages_[n] = static_cast<MessageHandler>(handler);
            }
            return *this;
        }
        template <class T>
        Handlers& Command(std::uint8_t n, void (T::*handler)()) {
            static_assert(std::is_base_of_v<Task, T>);
            commands_[n] = static_cast<Handler>(handler);
            return *this;
        }
        template <class T>
        Handlers& State(std::uint8_t n, void (T::*handler)()) {
            static_assert(std::is_base_of_v<Task, T>);
            states_[n] = static_cast<Handler>(handler);
            return *this;
        }

        MessageHandler MessageAt(std::uint8_t n) const {
            return n < kTaskMessageCount ? messages_[n] : nullptr;
        }
        Handler CommandAt(std::uint8_t n) const { return commands_[n]; }
        Handler StateAt(std::uint8_t n) const { return states_[n]; }

    private:
        std::array<MessageHandler, kTaskMessageCount> messages_{};
        std::array<Handler, 256> commands_{};
        std::array<Handler, 256> states_{};
    };

    // Messages 1 to 4 go to OnResume, OnPause, OnShow and OnHide; command 1 is
    // CmdClearChildren and state 1 StateWaitChildren.
    static const Handlers& BaseHandlers();

    explicit Task(Task* owner);
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task() = default;

    // The frame's step: a dead task finishes dying; an awake one updates (a 0 result ends it);
    // a visible one draws, also while asleep.
    virtual void Execute();
    // The command handler, then the state handler; 1 keeps the task alive.
    virtual int Update();
    virtual void Draw() {}
    virtual int IsVisible() { return hideCount_ == 0 ? 1 : 0; }
    virtual int IsAwake() { return sleepCount_ == 0 ? 1 : 0; }
    // Releases the parent when the task is about to be deleted.
    virtual void OnRemoved();
    // Passed up to the root, which answers them.
    virtual void RequestQuit();
    virtual void RequestCloseWindows();
    virtual void RequestResumeLoaded();
    // The nesting counters; resume and show never go below 0.
    virtual int OnResume(const void* record, std::uint16_t size);
    virtual int OnPause(const void* record, std::uint16_t size);
    virtual int OnShow(const void* record, std::uint16_t size);
    virtual int OnHide(const void* record, std::uint16_t size);
    // The integer parts are the low 16 bits of the arguments; the fractions become 0.
    virtual void SetPos(int x, int y);
    virtual void SetZ(int z);
    // The integer parts, sign-extended from 16 bits.
    virtual void GetPos(int& x, int& y);
    virtual void GetPosFixed(int& x, int& y);
    // Pixels per frame (per frame squared): the low 16 bits, signed, stored in 1/256 units.
    virtual void SetVelocity(int vx, int vy);
    virtual void SetAccel(int ax, int ay);
    // Both in 1/256 units of the arguments, all 32 bits.
    virtual void SetZMotion(int vz, int az);
    // One step of motion. Stop flags (bit 0 x, bit 1 y, bit 2 z): an axis whose velocity changed
    // sign in this step stops, its velocity and acceleration becoming 0.
    virtual void Move(unsigned stopFlags);
    virtual void MoveBy(int dx, int dy);
    // angle in 1/256 turns counter-clockwise from +x; speed in pixels, low 16 bits signed.
    virtual void SetVelocityPolar(int angle, int speed);
    virtual int GetZ() { return z_; }
    virtual void SaveCommandState();
    virtual void RestoreCommandState();

    // Attaching; a task is attached at most once and then owned by the task list.
    void AttachAsRootFirst();
    void AttachAsRootLast();
    // Directly behind the parent (which must be in the list); nothing for a null parent.
    void AttachToParent(Task* parent);
    void Attach() { AttachToParent(owner_); }

    // Every task of the subtree below dies; Kill ends this task too.
    void KillChildren();
    void Kill();

    // 0 for a dead task, a message number of 16 or more, or a message without a handler.
    int SendMessage(std::uint8_t message, const void* record, std::uint16_t size);
    // To the whole subtree below, or to the direct children, in list order.
    void BroadcastToDescendants(std::uint8_t message, const void* record, std::uint16_t size);
    void SendToChildren(std::uint8_t message, const void* record, std::uint16_t size);

    void RunCommand();
    void RunState();
    // Kills the children now-ish and runs command n once they are gone.
    void ClearChildrenThen(std::uint8_t n);
    void SavePrevPos();

    std::uint8_t GetCommand() const { return command_; }
    void SetCommand(std::uint8_t command) { command_ = command; }
    std::uint8_t GetState() const { return state_; }
    void SetState(std::uint8_t state) { state_ = state; }

    Task* GetParent() const { return parent_; }
    Task* GetOwner() const { return owner_; }
    std::uint16_t GetDepth() const { return depth_; }
    int GetLivingChildren() const { return livingChildren_; }
    std::int16_t GetSleepCount() const { return sleepCount_; }
    std::uint16_t GetHideCount() const { return hideCount_; }
    bool IsAlive() const { return alive_; }
    bool IsRemovable() const { return removable_; }
    bool IsAttached() const { return attached_; }
    void GetPrevPosFixed(int& x, int& y) const {
        x = prevX_;
        y = prevY_;
    }
    void GetVelocity(int& vx, int& vy, int& vz) const {
        vx = vx_;
        vy = vy_;
        vz = vz_;
    }
    void GetAccel(int& ax, int& ay, int& az) const {
        ax = ax_;
        ay = ay_;
        az = az_;
    }

protected:
    void UseHandlers(const Handlers& handlers) { handlers_ = &handlers; }

    // Command 1: the subtree below dies, then state 1 waits for it to go.
    void CmdClearChildren();
    // State 1: once no child is left, the next command is started.
    void StateWaitChildren();

    // Free for derived tasks; word 0 is a frame counter in several of them.
    std::array<std::int32_t, 16> work_{};

    std::uint8_t command_ = 0;
    std::uint8_t state_ = 0;
    std::uint8_t savedCommand_ = 0;
    std::uint8_t savedState_ = 0;
    std::uint8_t nextCommand_ = 0;

    // 16.16 fixed point; velocities and accelerations in 1/256 pixel units, added raw.
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t prevX_ = 0;
    std::int32_t prevY_ = 0;
    std::int32_t z_ = 0;
    std::int32_t vx_ = 0;
    std::int32_t vy_ = 0;
    std::int32_t vz_ = 0;
    std::int32_t ax_ = 0;
    std::int32_t ay_ = 0;
    std::int32_t az_ = 0;

private:
    void Die();
    // A dead task becomes removable once its children are gone, releasing its parent.
    void FinishDeath();
    void Placed(TaskList::Node node, Task* parent);

    const Handlers* handlers_;
    TaskList::Node node_{};
    bool attached_ = false;
    Task* parent_ = nullptr;
    Task* owner_;
    int livingChildren_ = 0;
    std::uint16_t depth_ = 0;
    std::int16_t sleepCount_ = 0;  // -1 marks a dead task
    std::uint16_t hideCount_ = 0;
    bool alive_ = true;
    bool removable_ = false;
};
