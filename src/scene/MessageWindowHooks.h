// How the script task reaches the message window, which its own subsystem builds and installs
// here. Without hooks no window opens and nothing is sent to one.
#pragma once

#include <cstdint>

class Task;

struct MessageWindowHooks {
    // The window that is open (at most one exists), or null.
    Task* (*current)() = nullptr;
    // A new window owned by owner, not attached yet; null when it cannot be made.
    Task* (*create)(Task* owner) = nullptr;
    // Prepares a new window for a scene's message script, with the window flags and the
    // button mask of the script's command.
    void (*begin)(Task* window, int windowFlags, int buttonMask) = nullptr;
    // Prepares a new window to reopen the scene of a loaded game.
    void (*beginScripted)(Task* window) = nullptr;
    // The system variables that lay out the window's text have been set.
    void (*applySystemVars)() = nullptr;
};

void SetMessageWindowHooks(const MessageWindowHooks& hooks);
const MessageWindowHooks& GetMessageWindowHooks();

// The message to the open window; 0 when there is none.
int SendToMessageWindow(std::uint8_t message, const void* record, std::uint16_t size);
