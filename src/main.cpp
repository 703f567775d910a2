// The process entry: the host's backends in the platform bundle, then the application entry.
#include "app/Log.h"
#include "app/SingletonHolder.h"
#include "app/game/GameApplication.h"
#include "draw2d/ModelLayer.h"
#include "engine_settings.h"
#include "platform/LockFileInstanceGuard.h"
#include "platform/OsClock.h"
#include "platform/OsFileSystem.h"
#include "platform/Platform.h"
#include "platform/glyphs/FreeTypeGlyphSource.h"
#include "platform/graphics/Graphics.h"
#include "platform/input/sdl/SdlInputSource.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sound/SdlSoundDevice.h"

namespace {

// Any nonzero value names the program module.
constexpr platform::ModuleHandle kProgramModule = 0x400000;

}  // namespace

int main() {
    // The error box draws with the glyphs: they outlive the window.
    platform::FreeTypeGlyphSource glyphs;
    platform::sdl::SdlWindow window;
    platform::OsClock clock;
    platform::OsFileSystem files(settings::kGameTitle);
    platform::LockFileInstanceGuard instance;
    platform::SdlSoundDevice sound;
    std::unique_ptr<platform::Graphics> graphics = platform::CreateSdlGraphics();
    platform::sdl::SdlInputSource input;

    platform::Platform bundle;
    bundle.window = &window;
    bundle.clock = &clock;
    bundle.files = &files;
    bundle.instance = &instance;
    bundle.sound = &sound;
    bundle.graphics = graphics.get();
    bundle.glyphs = &glyphs;
    bundle.input = &input;
    platform::Install(bundle);

    // The 3D layer's one model layer exists before the application entry; nothing loads it.
    GetModelLayer();
    const int exitCode = WinMain(kProgramModule);

    // The log writes its file when it goes, while the files are still there.
    SingletonHolder<Log>::Global().DestroyInstance();
    platform::Install(platform::Platform{});
    return exitCode;
}
