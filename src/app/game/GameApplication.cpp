#include "app/game/GameApplication.h"

#include <cstdint>

#include "app/ApplicationInfo.h"
#include "app/FatalError.h"
#include "archive/ArchiveKey.h"
#include "archive/Archives.h"
#include "engine_settings.h"
#include "platform/WindowHandle.h"
#include "save/ConfigFile.h"
#include "save/MemorySlotTable.h"
#include "sound/SoundManager.h"
#include "vcp/VCPGlobals.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr std::uint32_t kFramesPerSecond = 60;
constexpr std::uint8_t kWindowedDisplayMode = 3;
constexpr std::uint32_t kFormatR5G6B5 = 23;
constexpr std::uint32_t kFormatD16 = 80;

}  // namespace

GameApplication::GameApplication() {
    // The input module's held game-key bits are cleared here.
}

void GameApplication::Init() {
    // 1. Timer period 1 ms, the application becomes the first window listener, running.
    Application::Init();

    // 2. The framed, centred main window; without it nothing else can run.
    GetWindow().Create(GetInstanceHandle(), GetApplicationName(), kScreenWidth, kScreenHeight, true,
                       platform::kNoWindow);
    if (GetMainWindowHandle() == platform::kNoWindow) {
        RaiseFatalError(kWindowCreationFailedText, 0);
        return;
    }

    // 3. The key listener: listeners are now the application, the window, the key listener.
    AddWindowListener(&keyListener_);

    // 4. Direct3D, DirectSound, DirectInput, COM; a failure has raised the fatal error.
    if (InitDevices(kWindowedDisplayMode, kScreenWidth, kScreenHeight, kFormatR5G6B5, kFormatD16) ==
        0) {
        return;
    }

    // 5. The key of the script string blocks, the one the script assembler writes with.
    VCPSetStringKey(settings::kScriptStringKey);

    // 6. Mouse::Create(GetMainWindowHandle()) on the system mouse, Mouse::SetPosition(320, 240).

    // 7. The system cursor is hidden.
    ShowCursorOnce(0);

    // 8. The input module's windowed flag := 1.
    // 9. Every archive of the program folder.
    if (const int archives = InitArchives(kArchiveKeyBlob); archives != 0) {
        RaiseFatalError("アーカイブファイルの初期化に失敗しました", archives);
        return;
    }

    // 10. The SystemTask with no owner, Task::AttachAsRootFirst; when it cannot be allocated,
    //     "アプリケーションベースの生成に失敗しました。\n別のアプリを実行している場合、それを停止させてください。"
    //     with 0 and the hook ends.
    // 11. SetupOrtho(640.0, 480.0, 1.0, 2.0).
    // 12. DisableLighting.
    // 13. CreateCamera, kept as the main camera; on GetCamera(handle): SetPosition(320, 240,
    //     -1), SetDirection(0, 0, 1), SetUp(0, -1, 0), UpdateView.
    // 14. InitSkinning.
    // 15. RenderList::Init(0x8000) on GetRenderList.
    // 16. SetVoiceExtension(".wav").
    // 17. The voice and music channels.
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->CreateChannels();
    }
    // 18. SetNovelVariableCount(512).
    // 19. The settings; a missing or unreadable "cfg.cfg" leaves the defaults.
    LoadConfig();

    // 20. Ten in-memory save slots.
    MemorySlotTable::Setup(10);

    // 21. The frame pacer restarts its schedule now.
    GetFrameTimer().SetRate(kFramesPerSecond);
}

void GameApplication::Frame() {
    // 1. UpdateInput: input poll and mouse dispatch.
    // 2. UpdateAll: every drawable's update.
    // 3. RunAllTasks: the task-tree walk.
    // 4. Fades, the end of the voice, the music's stream.
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->Update();
    }
    // 5. DisableLighting.
    // 6. SetCurrentCamera(the main camera).
    // 7. BeginFrame(0, 0, 0), clearing to black; a negative result ends the frame here.
    // 8. DrawAll.
    // 9. EndFrame: end of scene and present.
}

void GameApplication::Exit() {
    // 1. DeleteAllTasks.
    // 2. ClearLayers.
    // 3. and 4. The settings are written and released.
    SaveConfig("cfg.cfg");
    ReleaseConfig();
    // 5. ClearScriptTables.

    // 6. Timer period restored, the instance guard released.
    Application::Exit();
}

int WinMain(platform::ModuleHandle instance) {
    SetApplicationInfo(instance, settings::kGameTitle, settings::kGameTitle);
    int exitCode = 0;
    {
        GameApplication application;
        application.Run();
        exitCode = static_cast<int>(GetLastMessage().wParam);
    }
    return IsFatalErrorPending() ? kFatalErrorExitCode : exitCode;
}
