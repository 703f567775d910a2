// A message script run by the message window: a scene script opens the window on the input's
// code file, as the game does, and the player's actions the input holds are played one a
// frame, followed by quiet frames; the last frame is drawn. Every table the run touched is
// reset before the next input, so each input plays from the game's start.
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "HeadlessDevice.h"
#include "MessageScriptInput.h"
#include "app/SingletonHolder.h"
#include "draw2d/Drawable.h"
#include "draw2d/RenderList.h"
#include "gfx/RenderListReset.h"
#include "input/DirectInputModule.h"
#include "input/GameKey.h"
#include "input/InputState.h"
#include "input/Mouse.h"
#include "input/MouseListener.h"
#include "msgwin/MessageWindow.h"
#include "msgwin/WindowSetup.h"
#include "platform/input/headless/HeadlessInputSource.h"
#include "platform/sound/HeadlessSoundDevice.h"
#include "platform_graphics/writers/ImageWriters.h"
#include "platform_sound/RiffFixtures.h"
#include "scene/AVGVCPManager.h"
#include "scene/SceneReset.h"
#include "scene/ScriptTask.h"
#include "scene/WindowSettings.h"
#include "sound/DirectSoundModule.h"
#include "sound/SoundManager.h"

namespace {

using Event = platform::headless::InputEvent;

constexpr int kQuietFrames = 40;

// The program's files: the opening scene script, the pictures and voices the seeds' scripts
// name, and the input's script.
std::set<std::string>& ProgramFiles() {
    static std::set<std::string> names = {"msg.bin"};
    return names;
}

void WriteProgramFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    fuzz::Folder().WriteHostFile(name, bytes);
    ProgramFiles().insert(name);
}

bool WriteProgramFiles() {
    const vcpasm::Assembly scene =
        scene_test::AssembleScene("openwindow \"msg.bin\", 0, -1\nresult 5\n.word 0\n");
    WriteProgramFile("BaseSys.bin", scene.file);
    using namespace test_images;
    for (const char* name :
         {"red.png", "bg_room.png", "bg_street.png", "window.png", "chara_a.png", "chara_b.png"}) {
        WriteProgramFile(name, WritePng(6, 5, Pixels(30, 0xC0FF2000u), PngKind::kRgba));
    }
    fixtures::PcmShape shape;
    shape.channels = 1;
    const std::vector<std::uint8_t> voice =
        fixtures::Wav(shape, fixtures::BytesOf(fixtures::Pattern(800)));
    for (int n = 1; n <= 4; ++n) {
        const std::string number = "_00" + std::to_string(n) + ".wav";
        WriteProgramFile("v" + number, voice);
        WriteProgramFile("voice" + number, voice);
    }
    return scene.Ok();
}

// What a run wrote (the settings with their read flags, saves) goes, so the next input starts
// from a fresh install.
void RemoveRunFiles() {
    namespace fs = std::filesystem;
    std::vector<fs::path> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(fuzz::Folder().HostRoot())) {
        if (ProgramFiles().count(entry.path().filename().string()) == 0) {
            written.push_back(entry.path());
        }
    }
    for (const fs::path& path : written) {
        fs::remove_all(path);
    }
}

struct Devices {
    platform::WindowHandle window = platform::kNoWindow;
    platform::HeadlessSoundDevice sound{8000};
    std::unique_ptr<platform::headless::HeadlessInputSource> input;
};

Devices& StartOnce() {
    static Devices devices;
    static const bool ready = [] {
        devices.window = fuzz::StartDeviceOnce();
        platform::Platform bundle = platform::Current();
        bundle.sound = &devices.sound;
        platform::Install(bundle);
        return WriteProgramFiles() && GetRenderList().Init(RenderList::kDrawPriority) == 1;
    }();
    FUZZ_CHECK(ready);
    return devices;
}

// The game's start-up, from fresh input to the window's system variables.
void StartGame(Devices& devices) {
    // The window's text needs its canvas: an input run without it would test no drawing.
    FUZZ_CHECK(GetRenderList().Surface(0).TextureHandle() >= 0);
    auto input = std::make_unique<platform::headless::HeadlessInputSource>();
    platform::Platform bundle = platform::Current();
    bundle.input = input.get();
    platform::Install(bundle);
    devices.input = std::move(input);
    ResetInputState();
    ResetMouseListeners();
    FUZZ_CHECK(InitDirectInput(0, devices.window) == 1);
    FUZZ_CHECK(GetMouse().Create(devices.window) == 1);
    FUZZ_CHECK(InitDirectSound(devices.window) == 1);
    SoundManager::Instance()->CreateChannels();
    InstallSavedSets(512);
    LoadConfig();
    MemorySlotTable::Setup(10);
    msgwin_test::StartWindow();
}

void EndGame() {
    scene_test::ResetSceneState();
    SingletonHolder<SoundManager>::Global().DestroyInstance();
    ResetDirectSoundModule();
    ResetWindowSettings();
    ResetSceneStates();
    ResetInputState();
    ResetMouseListeners();
    // Slots 0 and 1 keep the text canvases the window's text is drawn into.
    fuzz::EmptyTextureSlots(2, RenderList::kSlotCount - 1);
    gfx_test::ResetRenderList();
    RemoveRunFiles();
}

platform::headless::InputFrame EventsOf(std::uint8_t action) {
    const int kind = action & 0x0F;
    const int value = action >> 4;
    switch (static_cast<fuzz::PlayerAction>(kind)) {
        case fuzz::PlayerAction::KeyDown:
        case fuzz::PlayerAction::KeyUp:
            return {Event{kind == static_cast<int>(fuzz::PlayerAction::KeyDown)
                              ? Event::Type::KeyDown
                              : Event::Type::KeyUp,
                          kGameKeyScanCodes[static_cast<std::size_t>(value % kGameKeyCount)]}};
        case fuzz::PlayerAction::ButtonDown:
            return {Event{Event::Type::ButtonDown, value & 1}};
        case fuzz::PlayerAction::ButtonUp:
            return {Event{Event::Type::ButtonUp, value & 1}};
        case fuzz::PlayerAction::Wheel:
            return {Event{Event::Type::Wheel,
                          value < 8 ? platform::kWheelDelta : -platform::kWheelDelta}};
        case fuzz::PlayerAction::Cursor:
            return {value < 8 ? Event{Event::Type::Cursor, 150, 110 + 50 * value}
                              : Event{Event::Type::Cursor, 40 + 80 * (value - 8), 440}};
        case fuzz::PlayerAction::FocusLost:
            return {Event{Event::Type::FocusLost}};
        case fuzz::PlayerAction::FocusGained:
            return {Event{Event::Type::FocusGained}};
        default:
            return {};
    }
}

// The game's frame: input, the drawables' update, the task walk, the sound's update.
void Frame(Devices& devices, platform::headless::InputFrame events) {
    devices.input->QueueFrame(std::move(events));
    UpdateInput();
    UpdateAll();
    RunAllTasks();
    SoundManager::Instance()->Update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Devices& devices = StartOnce();
    const fuzz::MessageScriptInput input = fuzz::SplitMessageScriptInput(fuzz::Bounded(data, size));
    fuzz::WriteInput("msg.bin", input.script);
    StartGame(devices);

    auto* script = new ScriptTask(nullptr);
    script->EnableMessageWindow();
    script->AttachAsRootFirst();
    if (script->LoadScript("BaseSys.bin") == 1) {
        for (const std::uint8_t action : input.actions) {
            Frame(devices, EventsOf(action));
        }
        for (int i = 0; i < kQuietFrames; ++i) {
            Frame(devices, {});
        }
        if (BeginFrame(0, 0, 0) >= 0) {
            DrawAll();
            EndFrame();
        }
    }
    EndGame();
    return 0;
}
