// What the mouse-listener target and its seeds share: the input is a program of 4-byte
// commands {op, a, b, c} over numbered listener slots, slot (a * 256 + b) mod kListenerSlots.
#pragma once

#include <cstdint>
#include <vector>

namespace fuzz {

inline constexpr int kListenerSlots = 4096;

enum class ListenerOp : std::uint8_t {
    Register,     // the slot's listener (made when missing) registers with priority (int8) c
    Unregister,   // the slot's listener unregisters
    Destroy,      // the slot's listener is deleted
    Program,      // what the slot's listener does when offered the mouse: c, see ListenerAction
    Dispatch,     // the mouse at (a, b) is offered
    RegisterRun,  // 16 * c listeners from the slot on register with priority (int8) a
    Count,
};

// A listener's action byte: bit 0 takes the mouse; bits 1 and 2 what it does first to the
// slot (its own + 1 + (c >> 3)): nothing, unregisters it, deletes it (never itself), or
// registers it with priority (c >> 3) - 16.
inline constexpr std::uint8_t kTakes = 1;
enum class ListenerAction : std::uint8_t { None, Unregister, Destroy, Register };

inline std::vector<std::uint8_t> ListenerCommand(ListenerOp op, int slot, int c) {
    return {static_cast<std::uint8_t>(op), static_cast<std::uint8_t>(slot >> 8),
            static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(c)};
}

inline std::uint8_t ListenerActionByte(ListenerAction action, int targetStep, bool takes) {
    return static_cast<std::uint8_t>((takes ? kTakes : 0) | static_cast<int>(action) << 1 |
                                     targetStep << 3);
}

}  // namespace fuzz
