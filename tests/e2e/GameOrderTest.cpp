// The game's start-up arguments, the order of a frame's steps and the order of the shutdown,
// seen by probes that the game runs like its own objects: a drawable, a task and a device
// release callback, each noting what it finds into one log placed among the device calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ApplicationInfo.h"
#include "app/HeadlessWindowPlatform.h"
#include "app/game/GameApplication.h"
#include "draw2d/Drawable.h"
#include "draw2d/ModalLayer.h"
#include "engine_settings.h"
#include "gfx/Device.h"
#include "gfx/DeviceState.h"
#include "gfx/EngineDevice.h"
#include "input/DirectInputModule.h"
#include "input/InputState.h"
#include "packer/ArchiveBuilder.h"
#include "platform_sound/RiffFixtures.h"
#include "save/BlockFile.h"
#include "save/ConfigFile.h"
#include "scene/Task.h"
#include "sound/DirectSoundModule.h"
#include "sound/SoundBufferTable.h"
#include "sound/SoundManager.h"

namespace {

using platform::headless::HeadlessWindow;

constexpr platform::ModuleHandle kModule = 0x400000;
constexpr char kProbeSetting[] = "ProbeSetting";
constexpr std::uint8_t kReturnKey = 0x1C;

// One entry per probe call: what it was, where the device trace stood, and what it found.
struct Note {
    std::string what;
    std::size_t traceAt;
    std::string found;
};

struct GameRun {
    test_support::HeadlessWindowPlatform* platform = nullptr;
    std::vector<Note> notes;
    int settingSeen = 0;
    int settingWritten = 0;
    int lostPolls = 0;  // the device is lost for that many polls from the end of the start-up
};

GameRun* g_run = nullptr;

void Record(const std::string& what, const std::string& found = "") {
    g_run->notes.push_back({what, g_run->platform->Graphics().Trace().size(), found});
}

bool AnySoundPlaying() {
    bool playing = false;
    SoundBufferTable().ForEach([&](SoundBuffer& buffer) { playing |= buffer.IsPlaying() != 0; });
    return playing;
}

std::string Flags(std::initializer_list<std::pair<const char*, bool>> flags) {
    std::string text;
    for (const auto& [name, on] : flags) {
        text += std::string(text.empty() ? "" : " ") + name + "=" + (on ? "1" : "0");
    }
    return text;
}

class ProbeDrawable : public RegisteredDrawable {
public:
    void Update() override {
        int x = 0;
        int y = 0;
        GetMousePosition(&x, &y);
        Record("drawable.update", "keys=" + std::to_string(GetHeldKeys()) +
                                      " mouse=" + std::to_string(x) + "," + std::to_string(y));
    }
    void Draw() override { Record("drawable.draw", Flags({{"sound", AnySoundPlaying()}})); }
};

class ProbeTask : public Task {
public:
    ProbeTask() : Task(nullptr) { layerId_ = AllocLayerId(); }
    ~ProbeTask() override {
        Record("task.deleted",
               Flags({{"device", GetDevice() != nullptr},
                      {"layers", GetLayerCount() > 0},
                      {"settings", ConfigFile().FindBlockData(kProbeSetting) != nullptr},
                      {"cfg", g_run->platform->Folder().HostFileExists("cfg.cfg")},
                      {"period", g_run->platform->Clock().PeriodCalls().size() > 1}}));
    }

    int Update() override {
        if (!started_) {
            started_ = true;
            PushLayerId(layerId_);
            int* setting = ConfigValue(kProbeSetting, 0);
            g_run->settingSeen = *setting;
            *setting = g_run->settingWritten;
            if (SoundManager* sound = SoundManager::Instance()) {
                sound->PlaySe(sound->LoadSe("probe.wav"));
            }
        }
        Record("task.update");
        return 1;
    }
    void Draw() override { Record("task.draw", Flags({{"sound", AnySoundPlaying()}})); }

private:
    bool started_ = false;
    int layerId_ = -1;
};

void NoteDeviceRelease() {
    Record("device.release", Flags({{"input", GetDirectInputObject() != nullptr},
                                    {"sound", SoundAvailable() != 0},
                                    {"device", GetDevice() != nullptr}}));
}

// The game with the probes joined at the end of its start-up.
class ProbedGame : public GameApplication {
public:
    void Init() override {
        GameApplication::Init();
        if (IsApplicationActive() != 1) {
            return;
        }
        drawable_.Init(0x7FFF);
        (new ProbeTask)->AttachAsRootLast();
        AddReleaseCallback(NoteDeviceRelease);
        if (g_run->lostPolls > 0) {
            g_run->platform->Graphics().LoseDevice(g_run->lostPolls);
        }
    }

private:
    ProbeDrawable drawable_;
};

// The game run on the headless platform until the quit request at the time given.
void RunGame(GameRun& run, std::uint32_t quitAt) {
    g_run = &run;
    ClearDrawList();
    SetApplicationInfo(kModule, settings::kGameTitle, settings::kGameTitle);
    {
        ProbedGame game;
        run.platform->Window().Schedule(quitAt, HeadlessWindow::kFirstLiveWindow,
                                        platform::kWmQuitRequest);
        game.Run();
    }
    ClearDrawList();
    g_run = nullptr;
}

// The 16 numbers of a traced matrix.
std::vector<float> MatrixOf(const std::string& line) {
    std::istringstream in(line);
    std::string call;
    int state = 0;
    in >> call >> state;
    std::vector<float> values;
    float value = 0;
    while (in >> value) {
        values.push_back(value);
    }
    return values;
}

void ExpectMatrix(const std::string& line, const std::vector<float>& expected) {
    const std::vector<float> values = MatrixOf(line);
    ASSERT_EQ(values.size(), 16u) << line;
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(values[i], expected[i], 1e-6) << line << " [" << i << "]";
    }
}

bool StartsWith(const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
}

class GameOrderTest : public ::testing::Test {
protected:
    GameOrderTest() {
        platform_.Folder().WriteHostFile(
            "data.adf",
            packer::BuildArchive(
                {{"probe.wav", fixtures::Wav({}, std::vector<std::uint8_t>(32000, 0x10))}}));
        run_.platform = &platform_;
    }

    // The notes and the device calls that mark a frame's steps, in the order they happened,
    // from the first frame's first note to its Present.
    std::vector<std::string> FirstFrame() {
        static const char* const kSteps[] = {"SetRenderState 137 ",
                                             "SetTransform 2 ",
                                             "TestCooperativeLevel",
                                             "Clear",
                                             "BeginScene",
                                             "EndScene",
                                             "Present"};
        const std::vector<std::string>& trace = platform_.Graphics().Trace();
        std::vector<std::string> steps;
        std::size_t line = run_.notes.front().traceAt;
        for (const Note& note : run_.notes) {
            for (; line < note.traceAt && line < trace.size(); ++line) {
                for (const char* step : kSteps) {
                    if (StartsWith(trace[line], step)) {
                        steps.push_back(std::string(step) == "SetTransform 2 " ? "SetTransform 2"
                                                                               : trace[line]);
                    }
                }
                if (!steps.empty() && steps.back() == "Present") {
                    return steps;
                }
            }
            steps.push_back(note.what + (note.found.empty() ? "" : " " + note.found));
        }
        return steps;
    }

    const Note* Find(const std::string& what) {
        for (const Note& note : run_.notes) {
            if (note.what == what) {
                return &note;
            }
        }
        return nullptr;
    }

    test_support::HeadlessWindowPlatform platform_;
    GameRun run_;
};

TEST_F(GameOrderTest, StartUpArgumentsFrameOrderAndShutdownOrder) {
    platform_.Input().SetFocus(true);
    platform_.Input().PressKey(kReturnKey);
    platform_.Graphics().SetTracing(true);
    RunGame(run_, 40);
    ASSERT_TRUE(platform_.Window().MessageBoxes().empty());

    // The device started windowed on the hardware device.
    gfx_test::ExpectGameStartParameters(platform_.Graphics().PresentParameters());
    EXPECT_EQ(platform_.Graphics().DeviceType(), platform::D3DDEVTYPE_HAL);

    // The orthographic 640 x 480 projection with planes 1 and 2, and the view of the camera at
    // (320, 240, -1) looking along +z with up (0, -1, 0).
    const std::vector<std::string>& trace = platform_.Graphics().Trace();
    std::string projection;
    std::string view;
    for (std::size_t i = 0; i < run_.notes.front().traceAt; ++i) {
        if (StartsWith(trace[i], "SetTransform 3 ")) {
            projection = trace[i];
        }
    }
    for (std::size_t i = run_.notes.front().traceAt; i < trace.size() && view.empty(); ++i) {
        if (StartsWith(trace[i], "SetTransform 2 ")) {
            view = trace[i];
        }
    }
    ExpectMatrix(projection, {2.0f / 640, 0, 0, 0, 0, 2.0f / 480, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1});
    ExpectMatrix(view, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 320, 240, 1, 1});

    // The cursor placed once, at the middle of the client area.
    EXPECT_EQ(platform_.Input().CursorX(), 320);
    EXPECT_EQ(platform_.Input().CursorY(), 240);
    EXPECT_EQ(platform_.Input().WarpCount(), 1);

    // Input is polled first; the drawables update before the tasks walk; the sound starts the
    // effect the task asked for before the frame is drawn; lighting off and the view precede
    // the frame's begin; the drawing lies between the begin and the present.
    const std::vector<std::string> frame = {"drawable.update keys=32 mouse=320,240",
                                            "task.update",
                                            "task.draw sound=0",
                                            "SetRenderState 137 0",
                                            "SetTransform 2",
                                            "TestCooperativeLevel",
                                            "Clear 0 3 4278190080 1 0",
                                            "BeginScene",
                                            "drawable.draw sound=1",
                                            "EndScene",
                                            "Present"};
    EXPECT_EQ(FirstFrame(), frame);

    // DirectInput and DirectSound are gone before Direct3D; the tasks are deleted after every
    // device, before the layers, the settings' save and release, and the timer's restore.
    const Note* release = Find("device.release");
    const Note* deleted = Find("task.deleted");
    ASSERT_NE(release, nullptr);
    ASSERT_NE(deleted, nullptr);
    EXPECT_LT(release - run_.notes.data(), deleted - run_.notes.data());
    EXPECT_EQ(release->found, "input=0 sound=0 device=1");
    EXPECT_EQ(deleted->found, "device=0 layers=1 settings=1 cfg=0 period=0");
    EXPECT_TRUE(platform_.Folder().HostFileExists("cfg.cfg"));
}

// Each frame polls the device once: while it answers lost, the frame updates but draws
// nothing; the first poll after that resets it and the frame draws again.
TEST_F(GameOrderTest, FramesOnALostDeviceUpdateButDrawNothing) {
    run_.lostPolls = 5;
    RunGame(run_, 200);
    int updates = 0;
    int draws = 0;
    for (const Note& note : run_.notes) {
        updates += note.what == "drawable.update" ? 1 : 0;
        draws += note.what == "drawable.draw" ? 1 : 0;
    }
    EXPECT_GT(draws, 0);
    EXPECT_EQ(updates - draws, 5);
}

TEST_F(GameOrderTest, ASettingWrittenInOneRunIsReadInTheNext) {
    run_.settingWritten = 1234;
    RunGame(run_, 20);
    EXPECT_EQ(run_.settingSeen, 0);

    // The next start of the program: a new process over the same folder.
    test_support::HeadlessWindowPlatform next;
    for (const char* file : {"data.adf", "cfg.cfg"}) {
        next.Folder().WriteHostFile(file, platform_.Folder().ReadHostFile(file));
    }
    GameRun second;
    second.platform = &next;
    RunGame(second, 20);
    EXPECT_EQ(second.settingSeen, 1234);
    EXPECT_TRUE(next.Window().MessageBoxes().empty());
}

}  // namespace
