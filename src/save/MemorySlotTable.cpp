/*
 * Holds save images in memory, one per slot, in a single shared table. Resize must run before
 * Alloc can succeed, and the caller fills the buffer Alloc returns. Pointers to slots last until
 * the next Resize or Clear.
 */
#include "save/MemorySlotTable.h"

#include <new>

MemorySlotTable& MemorySlotTable::Instance() {
    static MemorySlotTable table;
    return table;
}

void MemorySlotTable::Setup(int count) {
    Instance().Resize(count);
}

void MemorySlotTable::Resize(int count) {
    // Clearing first means that even resizing to the same count drops every stored image.
    Clear();
    if (count > 0) {
        slots_.resize(static_cast<std::size_t>(count));
    }
    count_ = count > 0 ? count : 0;
}

void MemorySlotTable::Clear() {
    slots_.clear();
    count_ = 0;
}

std::uint8_t* MemorySlotTable::Alloc(int index, std::uint32_t size) {
    if (index < 0 || static_cast<std::size_t>(index) >= slots_.size() || size == 0) {
        return nullptr;
    }
    // The bytes are left uninitialised, so the caller has to write all of them.
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[size]);
    if (!buffer) {
        return nullptr;
    }
    MemorySlot& slot = slots_[static_cast<std::size_t>(index)];
    // The assignment frees the previous image, which ends pointers obtained earlier from GetData
    // for this slot.
    slot.image = std::move(buffer);
    slot.size = size;
    slot.storedAt = platform::LocalNow();
    return slot.image.get();
}

const MemorySlot* MemorySlotTable::Slot(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) {
        return nullptr;
    }
    return &slots_[static_cast<std::size_t>(index)];
}

const std::uint8_t* MemorySlotTable::GetData(int index) const {
    const MemorySlot* slot = Slot(index);
    return slot != nullptr ? slot->image.get() : nullptr;
}

std::uint32_t MemorySlotTable::GetSize(int index) const {
    const MemorySlot* slot = Slot(index);
    return slot != nullptr && slot->image ? slot->size : 0;
}
