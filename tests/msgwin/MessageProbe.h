// A child (or owner) of the window that keeps the window-control, call-script and
// part-command messages it receives, in order.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "scene/Task.h"
#include "scene/TaskMessage.h"

namespace msgwin_test {

class MessageProbe : public Task {
public:
    struct Received {
        std::uint8_t message;
        // Call-script messages break this pattern: there a is the record's size in bytes and b is
        // 0.
        int a, b;          // the record's first two ints
        std::string text;  // a call-script record's text
    };

    explicit MessageProbe(Task* owner = nullptr) : Task(owner) { UseHandlers(ClassHandlers()); }

    int Update() override {
        Task::Update();
        return 1;
    }

    // Returns copies in the order of arrival, and an empty list when no such message has come.
    std::vector<Received> Of(std::uint8_t message) const {
        std::vector<Received> of;
        for (const Received& r : received) {
            if (r.message == message) {
                of.push_back(r);
            }
        }
        return of;
    }
    // The first int of every message of this number.
    std::vector<int> Firsts(std::uint8_t message) const {
        std::vector<int> firsts;
        for (const Received& r : Of(message)) {
            firsts.push_back(r.a);
        }
        return firsts;
    }

    // Nothing in the probe empties this list, so it covers the probe's whole life unless a test
    // clears it.
    std::vector<Received> received;

private:
    static const Handlers& ClassHandlers() {
        // Built once on the first call and shared by all probes. It starts from the base table so
        // that messages other than these three keep their base handling.
        static const Handlers table =
            Handlers(BaseHandlers())
                .Message(kTaskMessageWindowControl, &MessageProbe::OnWindowControl)
                .Message(kTaskMessageCallScript, &MessageProbe::OnCallScript)
                .Message(kTaskMessagePartCommand, &MessageProbe::OnPartCommand);
        return table;
    }

    // Copies at most the first two ints, so a short record is not read past its end: a record of 4
    // bytes fills a and leaves b at 0.
    int Keep(std::uint8_t message, const void* record, std::uint16_t size) {
        int ints[2] = {0, 0};
        std::memcpy(ints, record, size < sizeof(ints) ? size : sizeof(ints));
        received.push_back({message, ints[0], ints[1], {}});
        return 0;
    }
    int OnWindowControl(const void* record, std::uint16_t size) {
        return Keep(kTaskMessageWindowControl, record, size);
    }
    int OnPartCommand(const void* record, std::uint16_t size) {
        return Keep(kTaskMessagePartCommand, record, size);
    }
    int OnCallScript(const void* record, std::uint16_t size) {
        // The text is read up to its terminating zero and not by the size, so the sender's record
        // has to contain one.
        received.push_back({kTaskMessageCallScript, size, 0, static_cast<const char*>(record)});
        return 0;
    }
};

}  // namespace msgwin_test
