// The registry of objects addressed by int handles: a handle is the index of the object's slot,
// freed handles are handed out again most recently freed first, and -1 means no object. The
// table owns its objects and deletes them through their virtual destructors.
#pragma once

#include <cstddef>
#include <vector>

template <typename T>
class HandleTable {
public:
    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    virtual ~HandleTable() {
        for (T* object : objects_) {
            delete object;
        }
    }

    // Stores an object the caller made; a null object (allocation or creation failed) gives -1
    // and leaves the table as it was.
    int Create(T* object) {
        if (object == nullptr) {
            return -1;
        }
        if (!freeHandles_.empty()) {
            const int handle = freeHandles_.back();
            freeHandles_.pop_back();
            objects_[static_cast<std::size_t>(handle)] = object;
            return handle;
        }
        objects_.push_back(object);
        return static_cast<int>(objects_.size() - 1);
    }

    T* Get(int handle) const {
        if (handle < 0 || static_cast<std::size_t>(handle) >= objects_.size()) {
            return nullptr;
        }
        return objects_[static_cast<std::size_t>(handle)];
    }

    // True when an object was deleted; a bad handle or an empty slot changes nothing.
    bool Delete(int handle) {
        T* object = Get(handle);
        if (object == nullptr) {
            return false;
        }
        delete object;
        objects_[static_cast<std::size_t>(handle)] = nullptr;
        freeHandles_.push_back(handle);
        return true;
    }

    // Deletes every object in slot order; handles then start again at 0.
    void DeleteAll() {
        for (T*& object : objects_) {
            delete object;
            object = nullptr;
        }
        objects_.clear();
        freeHandles_.clear();
    }

    // Calls operation(object) on every live object in handle order. An operation may create or
    // delete objects: the slot count is taken at the start and each index checked again.
    template <typename Operation>
    void ForEach(Operation operation) {
        const std::size_t count = objects_.size();
        for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
            if (T* object = objects_[i]) {
                operation(*object);
            }
        }
    }

    std::size_t SlotCount() const { return objects_.size(); }
    const std::vector<int>& FreeHandles() const { return freeHandles_; }

private:
    std::vector<T*> objects_;
    std::vector<int> freeHandles_;
};
