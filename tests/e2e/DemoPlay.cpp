/*
 * Plays the demo inside the test process by running the real application with an extra drawable
 * whose update is called once a frame. Steps are queued by frame number before Run, and each
 * update counts the frame, mixes its sound and then runs the steps due. State the game keeps
 * outside its own object is reset before and after the run, so several plays can follow one
 * another in one process.
 */
#include "e2e/DemoPlay.h"

#include <cmath>
#include <filesystem>

#include "app/Application.h"
#include "app/ApplicationInfo.h"
#include "app/FatalError.h"
#include "app/SingletonHolder.h"
#include "app/game/GameApplication.h"
#include "draw2d/Drawable.h"
#include "draw2d/ModalLayer.h"
#include "engine_settings.h"
#include "input/InputState.h"
#include "input/MouseListener.h"
#include "model3d/Object3D.h"
#include "scene/AVGVCPManager.h"
#include "scene/ScriptTables.h"
#include "scene/ScriptVariables.h"
#include "scene/WindowSettings.h"
#include "sound/DirectSoundModule.h"
#include "sound/SoundManager.h"
#include "vcp/VCPGlobals.h"

namespace e2e {
namespace {

constexpr platform::ModuleHandle kModule = 0x400000;
constexpr int kReleaseAfterFrames = 3;

// The state a process of its own would start with: what the game's shutdown leaves behind
// for a next start in the same process.
void ResetProcessState() {
    ResetModel3D();
    ClearDrawList();
    SingletonHolder<SoundManager>::Global().DestroyInstance();
    ResetDirectSoundModule();
    ResetWindowSettings();
    ResetSceneStates();
    FreeSystemVars();
    ClearScriptTables();
    VCPResetGlobals();
    ResetLayerStack();
    ResetInputState();
    ResetMouseListeners();
}

bool IsPlayerFile(const std::string& name) {
    return name == "cfg.cfg" || (name.rfind("save_", 0) == 0 && name.ends_with(".sav"));
}

}  // namespace

// The game with a drawable of the play's own joined at the end of its start-up: its update runs
// once a frame, between the input poll and the task walk.
class DemoPlay::PlayedGame : public GameApplication {
public:
    explicit PlayedGame(DemoPlay& play) : hook_(play) {}

    void Init() override {
        GameApplication::Init();
        // The hook joins only when start-up succeeded, so no step runs in a game that failed to
        // start.
        if (IsApplicationActive() == 1) {
            hook_.Init(0x7FFF);
        }
    }

private:
    class FrameHook : public RegisteredDrawable {
    public:
        explicit FrameHook(DemoPlay& play) : play_(play) {}
        void Update() override { play_.OnFrame(); }
        void Draw() override {}

    private:
        DemoPlay& play_;
    };

    FrameHook hook_;
};

DemoPlay::Steps& DemoPlay::Steps::Capture(const std::string& name) {
    // The play is captured by reference instead of this, because the Steps object is usually a
    // temporary from At and is gone when the action runs.
    return Do(
        [&play = play_, name] { play.frames_[name] = play.platform_.Graphics().LastFrame(); });
}

DemoPlay::Steps& DemoPlay::Steps::MoveTo(int x, int y) {
    return Do([&play = play_, x, y] { play.platform_.Input().PlaceCursor(x, y); });
}

DemoPlay::Steps& DemoPlay::Steps::Click(int x, int y) {
    // Queued ahead of the press on the same frame, so the button goes down at the new position.
    MoveTo(x, y);
    return Hold(kReleaseAfterFrames, [](platform::headless::HeadlessInputSource& input, bool down) {
        down ? input.PressButton(0) : input.ReleaseButton(0);
    });
}

DemoPlay::Steps& DemoPlay::Steps::RightClick() {
    return Hold(kReleaseAfterFrames, [](platform::headless::HeadlessInputSource& input, bool down) {
        down ? input.PressButton(1) : input.ReleaseButton(1);
    });
}

DemoPlay::Steps& DemoPlay::Steps::Key(std::uint8_t code, int holdFrames) {
    return Hold(holdFrames, [code](platform::headless::HeadlessInputSource& input, bool down) {
        down ? input.PressKey(code) : input.ReleaseKey(code);
    });
}

// Only the release moves to a later frame; calls chained after this one stay on the original
// frame. A click at frame 130 is released at 133, while a Capture chained to it still belongs to
// 130.
DemoPlay::Steps& DemoPlay::Steps::Hold(int frames, Press press) {
    Do([&play = play_, press] { press(play.platform_.Input(), true); });
    play_.Add(frame_ + frames, [&play = play_, press] { press(play.platform_.Input(), false); });
    return *this;
}

DemoPlay::Steps& DemoPlay::Steps::Quit() {
    return Do([&play = play_] {
        play.platform_.Window().Schedule(0, platform::headless::HeadlessWindow::kFirstLiveWindow,
                                         platform::kWmQuitRequest);
    });
}

DemoPlay::Steps& DemoPlay::Steps::Do(std::function<void()> action) {
    play_.Add(frame_, std::move(action));
    return *this;
}

DemoPlay::DemoPlay() {
    for (const auto& entry : std::filesystem::directory_iterator(ENGINE_GAME_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".adf" || extension == ".ogg")) {
            std::filesystem::copy_file(entry.path(),
                                       Folder().HostPath(entry.path().filename().string()));
        }
    }
}

void DemoPlay::CarryFilesFrom(DemoPlay& earlier) {
    for (const auto& entry : std::filesystem::directory_iterator(earlier.Folder().HostRoot())) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && IsPlayerFile(name)) {
            // Overwriting is allowed because the target may already hold a file of that name,
            // which copy_file would otherwise report as an error.
            std::filesystem::copy_file(entry.path(), Folder().HostPath(name),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

void DemoPlay::RecordAudio(int fromFrame, int count) {
    audioFrom_ = fromFrame;
    audioCount_ = count;
}

void DemoPlay::Add(int frame, std::function<void()> action) {
    // A multimap keeps entries of equal key in the order they were added, which gives the steps of
    // a frame their order.
    steps_.emplace(frame, std::move(action));
}

void DemoPlay::OnFrame() {
    ++frame_;
    platform::HeadlessSoundDevice& sound = platform_.Sound();
    // Cleared every frame, so a step that reads the captured sound gets just the samples of its
    // own frame, mixed before the steps run.
    sound.ClearCaptured();
    sound.Pump(kSamplesPerFrame);
    // The end is exclusive: from 100 with a count of 30 records frames 100 to 129. The defaults of
    // -1 and 0 record nothing.
    if (frame_ >= audioFrom_ && frame_ < audioFrom_ + audioCount_) {
        audio_.insert(audio_.end(), sound.Captured().begin(), sound.Captured().end());
    }
    const auto [first, last] = steps_.equal_range(frame_);
    for (auto step = first; step != last; ++step) {
        step->second();
    }
    // Equality makes the quit request go out once, even if more frames run before the game ends.
    if (frame_ == kFrameLimit) {
        limitReached_ = true;
        platform_.Window().Schedule(0, platform::headless::HeadlessWindow::kFirstLiveWindow,
                                    platform::kWmQuitRequest);
    }
}

int DemoPlay::Run() {
    platform_.Input().SetFocus(true);
    ResetProcessState();
    SetApplicationInfo(kModule, settings::kGameTitle, settings::kGameTitle);
    int exitCode = 0;
    {
        // The inner block destroys the game before the shared state is reset below.
        PlayedGame game(*this);
        game.Run();
        exitCode = static_cast<int>(GetLastMessage().wParam);
    }
    ResetProcessState();
    if (limitReached_) {
        return -1;
    }
    return IsFatalErrorPending() ? kFatalErrorExitCode : exitCode;
}

const std::vector<std::uint32_t>& DemoPlay::Frame(const std::string& name) const {
    // A shared empty picture lets a reference be returned for an unknown name without adding an
    // entry to the map.
    static const std::vector<std::uint32_t> none;
    const auto found = frames_.find(name);
    return found != frames_.end() ? found->second : none;
}

double RmsDecibels(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t sample : samples) {
        sum += double(sample) * sample;
    }
    // Handled first, since no samples would divide by zero and silence would take the logarithm of
    // 0.
    if (samples.empty() || sum == 0) {
        return -200;
    }
    // Full scale is 32768, so a constant level of 16384 gives 20 log10(0.5), about -6 dB.
    return 20 * std::log10(std::sqrt(sum / samples.size()) / 32768.0);
}

}  // namespace e2e
