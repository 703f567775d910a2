// A task that logs its updates, draws and deletion into one shared log, with a few command,
// state and message handlers of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Task.h"

namespace scene_test {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class ProbeTask : public Task {
public:
    explicit ProbeTask(std::string name, Task* owner = nullptr)
        : Task(owner), name_(std::move(name)) {
        UseHandlers(ClassHandlers());
    }
    ~ProbeTask() override { Log().push_back("~" + name_); }

    int Update() override {
        Log().push_back(name_);
        if (onUpdate) {
            onUpdate(*this);
        }
        Task::Update();
        return keepAlive ? 1 : 0;
    }
    void Draw() override { Log().push_back(name_ + ".draw"); }
    void RequestQuit() override {
        if (GetParent()) {
            Task::RequestQuit();
        } else {
            ++quitRequests;
        }
    }

    // Command 2 and state 2 count their runs; command 3 writes the command (which is cleared
    // after it); state 3 writes command 2 and leaves the state.
    void CmdCount() { ++commandRuns; }
    void StateCount() { ++stateRuns; }
    void CmdWritesCommand() { command_ = 2; }
    void StateWritesCommand() {
        command_ = 2;
        state_ = 0;
    }
    int OnControl(const void* record, std::uint16_t size) {
        lastRecord = record;
        lastSize = size;
        return 77;
    }

    static const Handlers& ClassHandlers() {
        static const Handlers table =
            Handlers(BaseHandlers())
                .Command(2, &ProbeTask::CmdCount)
                .Command(3, &ProbeTask::CmdWritesCommand)
                .State(2, &ProbeTask::StateCount)
                .State(3, &ProbeTask::StateWritesCommand)
                .Message(kTaskMessageWindowControl, &ProbeTask::OnControl);
        return table;
    }

    const std::string& Name() const { return name_; }

    std::function<void(ProbeTask&)> onUpdate;
    bool keepAlive = true;
    int commandRuns = 0;
    int stateRuns = 0;
    int quitRequests = 0;
    const void* lastRecord = nullptr;
    std::uint16_t lastSize = 0;

private:
    std::string name_;
};

}  // namespace scene_test
