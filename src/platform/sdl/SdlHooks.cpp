/*
 * Connects the SDL window backend to the other SDL backends through one process-wide registry. The
 * window backend registers itself and passes in the events it pumps; the others look up SDL
 * windows by handle and add or remove observers. A mutex guards the registry, but it is not held
 * while an observer runs.
 */
#include "platform/sdl/SdlHooks.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/sdl/SdlBackendRegistry.h"
#include "platform/sdl/SdlWindow.h"

namespace platform::sdl {
namespace {

struct Registry {
    std::mutex mutex;
    SdlWindow* backend = nullptr;
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer observer.
    int nextId = 1;
    std::vector<std::pair<int, SdlEventObserver>> observers;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void SetSdlWindowBackend(SdlWindow* backend) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.mutex);
    registry.backend = backend;
}

SDL_Window* SdlWindowOf(WindowHandle window) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.mutex);
    // The backend is called under the lock, so its SdlWindowOf must not call back into these
    // hooks: the mutex is not recursive.
    return registry.backend != nullptr ? registry.backend->SdlWindowOf(window) : nullptr;
}

int AddSdlEventObserver(SdlEventObserver observer) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.mutex);
    const int id = registry.nextId++;
    registry.observers.emplace_back(id, std::move(observer));
    return id;
}

void RemoveSdlEventObserver(int id) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> hold(registry.mutex);
    std::erase_if(registry.observers, [id](const auto& entry) { return entry.first == id; });
}

void NotifySdlEventObservers(const SDL_Event& event) {
    Registry& registry = TheRegistry();
    std::vector<std::pair<int, SdlEventObserver>> snapshot;
    {
        std::lock_guard<std::mutex> hold(registry.mutex);
        // Observers run from this copy with the lock released, so they may add or remove observers
        // without deadlock or invalidated iterators.
        snapshot = registry.observers;
    }
    for (const auto& entry : snapshot) {
        bool stillObserving = false;
        {
            std::lock_guard<std::mutex> hold(registry.mutex);
            // Looked up again before each call, because an observer called earlier in this loop
            // may have removed this one.
            for (const auto& current : registry.observers) {
                stillObserving = stillObserving || current.first == entry.first;
            }
        }
        if (stillObserving) {
            entry.second(event);
        }
    }
}

}  // namespace platform::sdl
