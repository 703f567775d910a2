#include "input/MouseListener.h"

#include <cstdint>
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

struct MouseListenerList {
    ListenerNodes nodes;
    ListenerIdPool ids;
    std::uint64_t nextMark = 0;
    // The marks of one mouse offer, kept so that the per-frame walk allocates nothing.
    std::vector<std::uint64_t> walk;
};

MouseListenerList& Registry() {
    static MouseListenerList registry;
    return registry;
}

ListenerNodes::iterator Find(MouseListener* listener) {
    ListenerNodes& nodes = Registry().nodes;
    for (auto it = nodes.begin(); it != nodes.end(); ++it) {
        if (it->listener == listener) {
            return it;
        }
    }
    return nodes.end();
}

// Before the first listener of lower priority: behind every equal one.
ListenerNodes::iterator PlaceFor(int priority) {
    ListenerNodes& nodes = Registry().nodes;
    auto it = nodes.begin();
    while (it != nodes.end() && it->priority >= priority) {
        ++it;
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
            nodes.splice(PlaceFor(priority), nodes, it);
        }
        return;
    }
    listener->listenerId_ = Registry().ids.Take();
    nodes.insert(PlaceFor(priority), {listener, priority, Registry().nextMark++});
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
    registry.nodes.erase(it);
    listener->listenerId_ = -1;
}

namespace {

// The listener still registered under the mark, or null.
MouseListener* StillRegistered(std::uint64_t mark) {
    for (const ListenerNode& node : Registry().nodes) {
        if (node.mark == mark) {
            return node.listener;
        }
    }
    return nullptr;
}

}  // namespace

int DispatchMouse(int x, int y) {
    // Listeners may register and unregister listeners, themselves included, while they are
    // called: the walk goes over the list as it stood, skipping those gone meanwhile.
    std::vector<std::uint64_t>& marks = Registry().walk;
    marks.clear();
    for (const ListenerNode& node : Registry().nodes) {
        marks.push_back(node.mark);
    }
    for (std::uint64_t mark : marks) {
        if (MouseListener* listener = StillRegistered(mark)) {
            listener->ResetHit();
        }
    }
    for (std::uint64_t mark : marks) {
        MouseListener* listener = StillRegistered(mark);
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
