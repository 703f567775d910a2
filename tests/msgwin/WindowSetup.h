// The window's start as the message-window tests and the message-script fuzz target make it:
// the system variables that lay it out, and the settings around them.
#pragma once

#include <cstdint>
#include <vector>

#include "msgwin/MessageWindow.h"
#include "save/ConfigFile.h"
#include "save/FlagArrays.h"
#include "scene/ScriptVariables.h"
#include "scene/WindowSettings.h"

namespace msgwin_test {

// System variables: colours 1 to 12, planes 16 to 27, line width 28/29, fonts 30 to 32,
// 37 to 46 the choice menu, 47 the skip-all setting number, 51 the auto frames, 53 the wait
// variable's number.
inline constexpr int kWaitVariable = 7;
inline constexpr int kAutoFrames = 10;
inline constexpr int kSkipAllNumber = 3;

inline std::vector<std::uint32_t> SystemVars() {
    std::vector<std::uint32_t> v(54, 0);
    const std::uint32_t colours[12] = {0xF0, 0xF1, 0xF2, 0x80, 0x81, 0x82,
                                       0xE0, 0xE1, 0xE2, 0x70, 0x71, 0x72};
    for (int i = 0; i < 12; ++i) {
        v[1 + i] = colours[i];
    }
    const std::uint32_t planes[] = {40, 360, 460, 100, 40, 330, 200, 24, 0, 0, 220, 40};
    for (int i = 0; i < 12; ++i) {
        v[16 + i] = planes[i];
    }
    v[28] = 22;
    v[29] = 2;
    v[30] = v[31] = v[32] = 20;
    // Choices from (100, 100) down by 50, hit rectangles 200 x 40, x within 0..600, y 0..400.
    const std::uint32_t choices[] = {100, 100, 0, 50, 200, 40, 600, 0, 400, 0};
    for (int i = 0; i < 10; ++i) {
        v[37 + i] = choices[i];
    }
    v[47] = kSkipAllNumber;
    v[51] = kAutoFrames;
    v[53] = kWaitVariable;
    return v;
}

// ".wav" voices, the window's hooks, SystemVars applied, 64 read and CG flags, voice volume
// 100; after the settings are loaded.
inline void StartWindow() {
    ResetWindowSettings();
    SetVoiceExtension(".wav");
    InstallMessageWindow();
    const std::vector<std::uint32_t> vars = SystemVars();
    InitSystemVars(static_cast<int>(vars.size()), vars.data());
    ApplyWindowSystemVars();
    SetFlagArraySizes(64, 64);
    *ConfigValue("VoiceVolume", 0) = 100;
}

}  // namespace msgwin_test
