#include "input/MouseListener.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <vector>

namespace {

struct ListenerNode {
    MouseListener* listener;
    int priority;        // the priority the listener was placed by
    std::uint64_t mark;  // unique to this registration
};
using ListenerNodes = std::list<ListenerNode>;

// Ids: an in-use mark per id, the next new id, and the freed ids, the last freed on top.
struct ListenerIdPool {
    std::vector<int> inUse;
    int nextId = 0;
    std::vector<int> freed;

    int Take() {
        int id;
        if (!freed.empty()) {
            id = freed.back();
            freed.pop_back();
        } else {
            id = nextId++;
            inUse.push_back(0);
        }
        inUse[id] = 1;
        return id;
    }

    void Give(int id) {
        inUse[id] = 0;
        freed.push_back(id);
    }
};

// One offer's view of a listener: its id and the mark of the registration it had then.
struct WalkEntry {
    int id;
    std::uint64_t mark;
};

struct MouseListenerList {
    ListenerNodes nodes;
    ListenerIdPool ids;
    // Per id, the node of the listener registered under it (nodes.end() when none).
    std::vector<ListenerNodes::iterator> nodeOf;
    std::uint64_t nextMark = 0;
    // One mouse offer, kept so that the per-frame walk allocates nothing.
    std::vector<WalkEntry> walk;
};

MouseListenerList& Registry() {
    static MouseListenerList registry;
    return registry;
}

ListenerNodes::iterator Find(MouseListener* listener) {
    MouseListenerList& registry = Registry();
    const int id = listener->GetListenerId();
    if (id < 0 || static_cast<std::size_t>(id) >= registry.nodeOf.size() ||
        registry.nodeOf[id] == registry.nodes.end() || registry.nodeOf[id]->listener != listener) {
        return registry.nodes.end();
    }
    return registry.nodeOf[id];
}

// Before the first listener of lower priority: behind every equal one. Looked for from the
// back, where parts made one after another with the same priority go.
ListenerNodes::iterator PlaceFor(int priority) {
    ListenerNodes& nodes = Registry().nodes;
    auto it = nodes.end();
    while (it != nodes.begin() && std::prev(it)->priority < priority) {
        --it;
    }
    return it;
}

}  // namespace

MouseListener::~MouseListener() {
    UnregisterMouseListener(this);
}

int MouseListener::OnMouse(int, int) {
    mouseHit_ = 1;
    return 0;
}

void RegisterMouseListener(MouseListener* listener) {
    if (!listener) {
        return;
    }
    ListenerNodes& nodes = Registry().nodes;
    const int priority = listener->mousePriority_;
    if (const auto it = Find(listener); it != nodes.end()) {
        // A second node would outlive the listener: move the one it has instead.
        if (it->priority != priority) {
            it->priority = priority;
            // Out of the list while its place is looked for: it is out of order.
            ListenerNodes moving;
            moving.splice(moving.begin(), nodes, it);
            nodes.splice(PlaceFor(priority), moving, it);
        }
        return;
    }
    MouseListenerList& registry = Registry();
    const int id = registry.ids.Take();
    listener->listenerId_ = id;
    if (static_cast<std::size_t>(id) >= registry.nodeOf.size()) {
        registry.nodeOf.resize(static_cast<std::size_t>(id) + 1, nodes.end());
    }
    registry.nodeOf[id] =
        nodes.insert(PlaceFor(priority), {listener, priority, registry.nextMark++});
}

void UnregisterMouseListener(MouseListener* listener) {
    if (!listener || listener->listenerId_ == -1) {
        return;
    }
    MouseListenerList& registry = Registry();
    const auto it = Find(listener);
    if (it == registry.nodes.end()) {
        return;
    }
    registry.ids.Give(listener->listenerId_);
    registry.nodeOf[listener->listenerId_] = registry.nodes.end();
    registry.nodes.erase(it);
    listener->listenerId_ = -1;
}

namespace {

// The listener still registered as it was when the offer began, or null.
MouseListener* StillRegistered(const WalkEntry& entry) {
    MouseListenerList& registry = Registry();
    const ListenerNodes::iterator node = registry.nodeOf[entry.id];
    return node != registry.nodes.end() && node->mark == entry.mark ? node->listener : nullptr;
}

}  // namespace

int DispatchMouse(int x, int y) {
    // Listeners may register and unregister listeners, themselves included, while they are
    // called: the walk goes over the list as it stood, skipping those gone meanwhile (an id
    // given again names another registration, with another mark).
    std::vector<WalkEntry>& walk = Registry().walk;
    walk.clear();
    for (const ListenerNode& node : Registry().nodes) {
        walk.push_back({node.listener->GetListenerId(), node.mark});
    }
    for (const WalkEntry& entry : walk) {
        if (MouseListener* listener = StillRegistered(entry)) {
            listener->ResetHit();
        }
    }
    for (const WalkEntry& entry : walk) {
        MouseListener* listener = StillRegistered(entry);
        if (listener != nullptr && listener->OnMouse(x, y) == 1) {
            return 1;
        }
    }
    return 0;
}

void ResetMouseListeners() {
    MouseListenerList& registry = Registry();
    for (ListenerNode& node : registry.nodes) {
        node.listener->listenerId_ = -1;
    }
    registry = MouseListenerList{};
}

int MouseListenerCount() {
    return static_cast<int>(Registry().nodes.size());
}
