// What the message-script target and its seeds share: the input's layout, a count k (one
// byte), k player actions (one a frame), then the message script's code file. An action's low
// four bits are its kind, its high four bits its value.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzTarget.h"
#include "app/ByteWriter.h"

namespace fuzz {

enum class PlayerAction : std::uint8_t {
    None,
    KeyDown,     // value: the game key, in bit order
    KeyUp,       // value: the game key
    ButtonDown,  // value: bit 0 the button
    ButtonUp,    // value: bit 0 the button
    Wheel,       // value: below 8 away from the player, else towards
    Cursor,      // value: below 8 the choice row, else a spot along the window's foot
    FocusLost,
    FocusGained,
    Count,
};

inline std::uint8_t ActionByte(PlayerAction kind, int value = 0) {
    return static_cast<std::uint8_t>(static_cast<int>(kind) | value << 4);
}

struct MessageScriptInput {
    Input actions;
    Input script;
};

inline MessageScriptInput SplitMessageScriptInput(Input input) {
    if (input.empty()) {
        return {};
    }
    const std::size_t count = std::min<std::size_t>(input[0], input.size() - 1);
    return {input.subspan(1, count), input.subspan(1 + count)};
}

inline std::vector<std::uint8_t> JoinMessageScriptInput(const std::vector<std::uint8_t>& actions,
                                                        const std::vector<std::uint8_t>& script) {
    ByteWriter out;
    out.U8(static_cast<std::uint8_t>(std::min<std::size_t>(actions.size(), 255)));
    out.Append(actions.data(), std::min<std::size_t>(actions.size(), 255));
    out.Append(script.data(), script.size());
    return out.Bytes();
}

}  // namespace fuzz
