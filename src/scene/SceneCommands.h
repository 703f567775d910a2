// The scene commands: code words 52 to 125 that the script machine declines and the script
// task executes. Each reads its own operands behind the command word (ScriptTask's
// FetchOperand, PopOperand, FetchStringOperand). Commands come in families, one file each;
// a family adds its commands in its Add...Commands function, listed in SceneCommandFamilies.h
// and called once when the table is built.
#pragma once

#include <array>
#include <cstdint>

class ScriptTask;

using SceneCommand = void (*)(ScriptTask& task);

inline constexpr std::uint32_t kFirstSceneCommand = 52;
inline constexpr std::uint32_t kLastSceneCommand = 125;

class SceneCommandTable {
public:
    // Words outside 52..125 are not taken.
    void Set(std::uint32_t word, SceneCommand command);
    // Null for a word without a command.
    SceneCommand Find(std::uint32_t word) const;

private:
    std::array<SceneCommand, kLastSceneCommand - kFirstSceneCommand + 1> commands_{};
};

// Built on first use from every family.
const SceneCommandTable& SceneCommands();
