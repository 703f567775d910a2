/*
 * Counts references to buffers in one process-wide list, so several holders can share a buffer and
 * the last one deletes it. A holder acquires an id when built and gives it back once.
 */
#include "save/IdRegistry.h"

#include <list>

namespace {

struct IdNode {
    int id;
    int references;
    void* pointer;
};

struct Registry {
    std::list<IdNode> nodes;
    int lastId = 0;
};

Registry& Instance() {
    static Registry registry;
    return registry;
}

}  // namespace

int IdRegistry::Acquire(void* pointer) {
    Registry& registry = Instance();
    for (IdNode& node : registry.nodes) {
        // A linear search by address: a second holder of the same buffer raises the count instead
        // of adding a node.
        if (node.pointer == pointer) {
            ++node.references;
            return node.id;
        }
    }
    registry.nodes.push_back(IdNode{++registry.lastId, 1, pointer});
    return registry.lastId;
}

int IdRegistry::Release(int id) {
    Registry& registry = Instance();
    for (auto it = registry.nodes.begin(); it != registry.nodes.end(); ++it) {
        if (it->id == id) {
            if (--it->references > 0) {
                return 0;
            }
            // With the node gone, a later buffer at the same address gets a fresh id.
            registry.nodes.erase(it);
            return 1;
        }
    }
    return 0;
}

void IdRegistry::Reset() {
    Registry& registry = Instance();
    registry.nodes.clear();
    registry.lastId = 0;
}

ImageBufferHolder::ImageBufferHolder(unsigned char* buffer)
    : buffer_(buffer), id_(buffer != nullptr ? IdRegistry::Acquire(buffer) : 0) {}

ImageBufferHolder::~ImageBufferHolder() {
    Release();
}

void ImageBufferHolder::Release() {
    if (buffer_ != nullptr && IdRegistry::Release(id_) == 1) {
        delete[] buffer_;
    }
    // Clearing both fields makes a second Release, or the destructor after it, do nothing.
    buffer_ = nullptr;
    id_ = 0;
}
