// How the script task makes menu parts, which their own subsystem builds and installs here.
// Without hooks no part is made. A record is the code words from its address to the end of
// the code: the 5-word header, then the type's parameter words.
#pragma once

#include <cstdint>
#include <span>

class ScriptTask;
class Task;

inline constexpr std::uint32_t kPartHeaderWords = 5;

struct PartFactoryHooks {
    // A new part of the record's type, owned by owner with the id, not attached yet; null for
    // a record that names no part or does not hold its type's words, or when it cannot be
    // made.
    Task* (*create)(ScriptTask& owner, int id, std::span<const std::uint32_t> record) = nullptr;
    // The attached part takes its place at (x, y) relative to its owner, its header and its
    // parameters, and becomes visible.
    void (*place)(Task* part, int x, int y, std::span<const std::uint32_t> record) = nullptr;
};

void SetPartFactoryHooks(const PartFactoryHooks& hooks);
const PartFactoryHooks& GetPartFactoryHooks();
