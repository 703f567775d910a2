/*
 * Holds the message window's settings in one process-wide object made on first use. Scene commands
 * fill it through the Add and Set functions, and the window reads it back. A window variable is
 * kept only as a number; its value lives among the game variables and is looked up anew on each
 * access.
 */
#include "scene/WindowSettings.h"

#include <array>

#include "scene/AVGVCPManager.h"
#include "scene/ScriptVariables.h"

namespace {

struct Settings {
    std::vector<WindowButtonDef> buttons;
    // -1 marks an entry as not bound. The initializer names both entries, so a larger
    // kWindowVariableCount would leave the added ones at 0.
    std::array<int, kWindowVariableCount> variables{-1, -1};
    std::vector<std::string> callScripts;
    std::vector<int> speeds;
    std::string voiceExtension;
    int fontReload = 0;
};

Settings& Current() {
    static Settings settings;
    return settings;
}

int* WindowVariable(int entry) {
    if (entry < 0 || entry >= kWindowVariableCount) {
        return nullptr;
    }
    return VarPtr(kVariableGame, Current().variables[static_cast<std::size_t>(entry)]);
}

}  // namespace

void AddWindowButton(const std::string& script, int enableMask, int homeX, int homeY, int outX,
                     int outY) {
    std::vector<WindowButtonDef>& buttons = Current().buttons;
    // The button's index is the list size before the push, so the first button is 0; pushing first
    // would shift every slide by one.
    CurrentAVGVCPManager().SetButtonSlide(static_cast<int>(buttons.size()), homeX, homeY, outX,
                                          outY);
    buttons.push_back({script, enableMask, homeX, homeY, outX, outY});
}

const std::vector<WindowButtonDef>& WindowButtonDefs() {
    return Current().buttons;
}

void SetWindowVariableIndex(int entry, int number) {
    if (entry >= 0 && entry < kWindowVariableCount) {
        Current().variables[static_cast<std::size_t>(entry)] = number;
    }
}

void SetWindowVariable(int entry, int value) {
    if (int* variable = WindowVariable(entry)) {
        *variable = value;
    }
}

int GetWindowVariable(int entry) {
    const int* variable = WindowVariable(entry);
    return variable != nullptr ? *variable : 0;
}

void AddCallScriptName(const std::string& name) {
    Current().callScripts.push_back(name);
}

// The pointer leads into the list, so a later AddCallScriptName may move the names and leave it
// dangling.
const std::string* GetCallScriptName(int index) {
    const std::vector<std::string>& names = Current().callScripts;
    return index >= 0 && static_cast<std::size_t>(index) < names.size()
               ? &names[static_cast<std::size_t>(index)]
               : nullptr;
}

void AddMessageSpeed(int frames) {
    Current().speeds.push_back(frames);
}

int GetMessageSpeed(int index) {
    const std::vector<int>& speeds = Current().speeds;
    // -1 becomes 4294967295, so one comparison turns away negative and too large indexes alike.
    const auto i = static_cast<std::uint32_t>(index);
    return i < speeds.size() ? speeds[i] : 0;
}

void SetVoiceExtension(const std::string& extension) {
    Current().voiceExtension = extension;
}

const std::string& GetVoiceExtension() {
    return Current().voiceExtension;
}

void RequestFontReload() {
    Current().fontReload = 1;
}

int TakeFontReloadRequest() {
    const int request = Current().fontReload;
    Current().fontReload = 0;
    return request;
}

void ResetWindowSettings() {
    Current() = Settings{};
}
