/*
 * Keeps one shared set of hooks, replaced as a whole, and forwards messages to the open window
 * through it.
 */
#include "scene/MessageWindowHooks.h"

#include "scene/Task.h"

namespace {

MessageWindowHooks& Hooks() {
    static MessageWindowHooks hooks;
    return hooks;
}

}  // namespace

void SetMessageWindowHooks(const MessageWindowHooks& hooks) {
    Hooks() = hooks;
}

const MessageWindowHooks& GetMessageWindowHooks() {
    return Hooks();
}

int SendToMessageWindow(std::uint8_t message, const void* record, std::uint16_t size) {
    // Both a hook that is not installed and one that returns null end in 0.
    Task* window = Hooks().current != nullptr ? Hooks().current() : nullptr;
    return window != nullptr ? window->SendMessage(message, record, size) : 0;
}
