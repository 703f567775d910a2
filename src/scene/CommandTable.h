// A table of game commands by code word, for the words first to last; the scene commands of
// scene scripts and the message commands of message scripts each have one.
#pragma once

#include <array>
#include <cstdint>

template <class Command, std::uint32_t kFirst, std::uint32_t kLast>
class CommandTable {
public:
    // Words outside first..last are not taken.
    void Set(std::uint32_t word, Command command) {
        if (word >= kFirst && word <= kLast) {
            commands_[word - kFirst] = command;
        }
    }
    // Null for a word without a command.
    Command Find(std::uint32_t word) const {
        return word >= kFirst && word <= kLast ? commands_[word - kFirst] : nullptr;
    }

private:
    std::array<Command, kLast - kFirst + 1> commands_{};
};
