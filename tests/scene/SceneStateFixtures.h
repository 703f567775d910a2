// Helpers of the saved-scene-state tests: a writer of map attribute files, services that record
// every load the scene state asks for, and a fixture that installs them over fresh states.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/ByteWriter.h"
#include "save/DataBlock.h"
#include "scene/AVGVCPManager.h"
#include "scene/SceneServices.h"
#include "support/TempProgramFolder.h"

namespace scene_test {

using Bytes = std::vector<std::uint8_t>;

// The cells are appended as given and not compared with the dimensions, and the signature can be
// replaced, so a test can also write a file that contradicts itself.
inline Bytes MapFile(std::int32_t width, std::int32_t height, std::int32_t layers,
                     const Bytes& cells, std::string_view signature = "QUILMAR_MAP_ATB_") {
    ByteWriter out;
    out.Append(signature);
    out.I32(width);
    out.I32(height);
    out.I32(layers);
    out.Append(cells.data(), cells.size());
    return out.Bytes();
}

// Loads answer result and are logged as "texture <slot> <name>" and "bgm <name>"; the scene
// commands' other calls are logged likewise, with their arguments in order.
class RecordingServices : public SceneServices {
public:
    // Only the loads that pass on result can be made to fail by a test; the remaining calls do not
    // look at it.
    int LoadCuts(int slot, const char* name) override { return Log(result, "cuts", slot, name); }
    void PlayBgm() override { Log(0, "play bgm"); }
    void StopBgm() override { Log(0, "stop bgm"); }
    void PlaySe(int index) override { Log(0, "se", index); }
    // Answers 0 whatever result holds, as AddTextPlane does.
    int LoadSe(const char* name) override { return Log(0, "load se", name); }
    int ReloadSe(int index, const char* name) override {
        return Log(result, "reload se", index, name);
    }
    void ReleaseAllSe() override { Log(0, "release se"); }
    void ClearSurface(int surface) override { Log(0, "clear", surface); }
    int AddTextPlane(int surface, int x, int y, int w, int h, int fontHeight,
                     const char* face) override {
        return Log(0, "plane", surface, x, y, w, h, fontHeight, face);
    }
    void SetTextPlaneText(int surface, int plane, const char* text, int red, int green, int blue,
                          int italic, int underline, int strikeOut) override {
        Log(0, "text", surface, plane, text, red, green, blue, italic, underline, strikeOut);
    }
    void ToggleScreenMode() override { Log(0, "toggle screen"); }

    int LoadSlotTexture(int slot, const char* name) override {
        return Log(result, "texture", slot, name);
    }
    int LoadBgm(const char* name) override { return Log(result, "bgm", name); }
    // An id without an entry gives null rather than an empty text, which is how a test sets up a
    // missing string. The pointer reaches into the map and lasts only while that entry is
    // unchanged.
    const char* ScriptString(int id) override { return Find(scriptStrings, id); }
    const char* MessageScriptString(int index) override { return Find(messageStrings, index); }

    std::vector<std::string> calls;
    // Loads work unless a test sets this to 0. A failing load is still logged, so a test can tell
    // it from one that was never tried.
    int result = 1;
    std::map<int, std::string> scriptStrings;
    std::map<int, std::string> messageStrings;

private:
    // Each argument is added from left to right with a space before it, so Log(result, "texture",
    // 12, "third.png") logs "texture 12 third.png". An empty text still leaves its space, as in
    // "texture 11 ".
    template <typename... Args>
    int Log(int answer, const char* what, const Args&... args) {
        std::string line = what;
        ((line += " ", line += Text(args)), ...);
        calls.push_back(line);
        return answer;
    }
    static std::string Text(int value) { return std::to_string(value); }
    // A std::string cannot be built from null, so null is logged as a word of its own.
    static std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

    static const char* Find(const std::map<int, std::string>& table, int key) {
        // find is used because operator[] would add an empty text for a missing key and is not
        // available on a const map.
        auto it = table.find(key);
        return it != table.end() ? it->second.c_str() : nullptr;
    }
};

// The data of a manager's block, without its header.
inline Bytes DataOf(const AVGVCPManager& manager) {
    ByteWriter out;
    manager.Write(out);
    // The header's length is what is left of the written bytes once the data is taken off. This
    // needs GetDataSize to agree exactly with what Write puts out.
    const std::size_t header = out.Size() - manager.GetDataSize();
    return Bytes(out.Bytes().begin() + static_cast<std::ptrdiff_t>(header), out.Bytes().end());
}

inline DataBlock BlockOf(const Bytes& data) {
    DataBlock block;
    block.SetName("AVGVCPManager");
    // When Alloc gives no memory the copy is skipped and the block is returned with its name
    // alone.
    if (std::uint8_t* bytes = block.Alloc(static_cast<std::uint32_t>(data.size()))) {
        std::copy(data.begin(), data.end(), bytes);
    }
    return block;
}

class SceneStateTest : public ::testing::Test {
protected:
    SceneStateTest() {
        ResetSceneStates();
        InstallSceneServices(&services_);
    }
    ~SceneStateTest() override {
        // The states are global and outlive the fixture, so the pointer to services_ is withdrawn
        // before that member is destroyed.
        InstallSceneServices(nullptr);
        ResetSceneStates();
    }

    // Names set 0 and not the current set; after SwapSlots the two can differ.
    AVGVCPManager& scene() { return AVGVCPManagers()[0]; }

    test_support::TempProgramFolder folder_;
    RecordingServices services_;
};

}  // namespace scene_test
