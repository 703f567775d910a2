// The scene commands: code words 52 to 125 that the script machine declines and the script
// task executes. Each reads its own operands behind the command word (ScriptTask's
// FetchOperand, PopOperand, FetchStringOperand). Commands come in families, one file each;
// a family adds its commands in its Add...Commands function, listed in SceneCommandFamilies.h
// and called once when the table is built.
#pragma once

#include <cstdint>

#include "scene/CommandTable.h"

class ScriptTask;

using SceneCommand = void (*)(ScriptTask& task);

inline constexpr std::uint32_t kFirstSceneCommand = 52;
inline constexpr std::uint32_t kLastSceneCommand = 125;

using SceneCommandTable = CommandTable<SceneCommand, kFirstSceneCommand, kLastSceneCommand>;

// Built on first use from every family.
const SceneCommandTable& SceneCommands();
