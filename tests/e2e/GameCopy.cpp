#include "e2e/GameCopy.h"

#include <filesystem>

#include "engine_settings.h"
#include "platform/Text.h"

namespace e2e {

GameCopy::GameCopy(Data data) : executable_(folder_.HostPath("game")) {
    std::filesystem::copy_file(ENGINE_GAME_EXECUTABLE, executable_);
    if (data == Data::kDemoArchive) {
        std::filesystem::copy_file(ENGINE_DEMO_ARCHIVE, folder_.HostPath("demo.adf"));
    }
}

std::string GameCopy::LockFile() const {
    return folder_.HostPath(platform::SjisToUtf8(settings::kGameTitle) + ".lock");
}

ChildProcess::Environment GameCopy::Environment() const {
    // No test machine has a sound card: SDL's dummy audio driver stands in for one.
    return {{"XDG_RUNTIME_DIR", folder_.HostRoot()}, {"SDL_AUDIODRIVER", "dummy"}};
}

}  // namespace e2e
