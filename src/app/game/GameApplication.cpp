#include "app/game/GameApplication.h"

#include <cstdint>
#include <new>

#include "app/ApplicationInfo.h"
#include "app/FatalError.h"
#include "archive/ArchiveKey.h"
#include "archive/Archives.h"
#include "draw2d/Drawable.h"
#include "draw2d/ModalLayer.h"
#include "draw2d/RenderList.h"
#include "engine_settings.h"
#include "gfx/Device.h"
#include "gfx/DeviceTransforms.h"
#include "input/InputState.h"
#include "input/Mouse.h"
#include "model3d/Camera.h"
#include "model3d/Lighting.h"
#include "model3d/SkinShaders.h"
#include "msgwin/MessageWindow.h"
#include "parts/PartFactory.h"
#include "platform/WindowHandle.h"
#include "save/ConfigFile.h"
#include "save/MemorySlotTable.h"
#include "scene/AVGVCPManager.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/ScriptTables.h"
#include "scene/SystemTask.h"
#include "scene/TaskList.h"
#include "scene/WindowSettings.h"
#include "shift_jis_texts.h"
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
    ClearHeldKeys();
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

    // 6. The system mouse, its cursor in the middle of the screen.
    GetMouse().Create(GetMainWindowHandle());
    GetMouse().SetPosition(320, 240);

    // 7. The system cursor is hidden.
    ShowCursorOnce(0);

    // 8. The game starts windowed.
    SetInputWindowed(1);

    // 9. Every archive of the program folder.
    if (const int archives = InitArchives(kArchiveKeyBlob); archives != 0) {
        RaiseFatalError(sjis::kArchiveInitFailed, archives);
        return;
    }

    // 10. The system task as the first root; the scripts it runs make menu parts.
    InstallPartFactory();
    SystemTask* system = new (std::nothrow) SystemTask(nullptr);
    if (system == nullptr) {
        RaiseFatalError(sjis::kSystemTaskFailed, 0);
        return;
    }
    system->AttachAsRootFirst();

    // 11. The screen's projection.
    SetupOrtho(640.0f, 480.0f, 1.0f, 2.0f);

    // 12. The 2D screen is drawn unlit.
    DisableLighting();

    // 13. The main camera looks at the screen from in front of its centre.
    mainCamera_ = CreateCamera();
    if (Camera* camera = GetCamera(mainCamera_)) {
        camera->SetPosition(320.0f, 240.0f, -1.0f);
        camera->SetDirection(0.0f, 0.0f, 1.0f);
        camera->SetUp(0.0f, -1.0f, 0.0f);
        camera->UpdateView();
    }

    // 14. The 3D release callback and the eight skinning shaders; a shader that does not load
    //     stays -1 and start-up goes on.
    InitSkinning();

    // 15. The render list, drawn at its own priority.
    GetRenderList().Init(RenderList::kDrawPriority);

    // 16. The voice file extension; the script task opens the message window through its
    //     hooks.
    SetVoiceExtension(".wav");
    InstallMessageWindow();

    // 17. The voice and music channels.
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->CreateChannels();
    }

    // 18. 512 game variables. Each set's message-script state owns its set's variables, both
    //     halves of each set are installed, and the save summaries read variables by number.
    InstallSavedSets(512);

    // 19. The settings; a missing or unreadable "cfg.cfg" leaves the defaults. Binding the sets
    //     registers their installed blocks.
    LoadConfig();

    // 20. Ten in-memory save slots.
    MemorySlotTable::Setup(10);

    // 21. The frame pacer restarts its schedule now.
    GetFrameTimer().SetRate(kFramesPerSecond);
}

void GameApplication::Frame() {
    // 1. Input poll and mouse dispatch.
    UpdateInput();
    // 2. Every drawable's update; the render list empties its buckets and pools.
    UpdateAll();
    // 3. The task-tree walk.
    RunAllTasks();
    // 4. Fades, the end of the voice, the music's stream.
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->Update();
    }
    // 5. and 6. The view of the main camera.
    DisableLighting();
    SetCurrentCamera(mainCamera_);
    // 7. Cleared to black; while the device is lost nothing is drawn or presented.
    if (BeginFrame(0, 0, 0) < 0) {
        return;
    }
    // 8. and 9.
    DrawAll();
    EndFrame();
}

void GameApplication::Exit() {
    // 1. and 2. Every task, then the layer stack.
    DeleteAllTasks();
    ClearLayers();
    // 3. and 4. The settings are written and released.
    SaveConfig("cfg.cfg");
    ReleaseConfig();
    ReleaseNovelFileMgrInfos();
    // 5. The script tables.
    ClearScriptTables();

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
