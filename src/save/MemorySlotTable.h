// The in-memory save slots: each a copy of a block-file image with its size and the local
// time it was stored. One global table, sized at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/LocalTime.h"

struct MemorySlot {
    std::unique_ptr<std::uint8_t[]> image;  // null while the slot is empty
    std::uint32_t size = 0;
    platform::DateTime storedAt;
};

class MemorySlotTable {
public:
    virtual ~MemorySlotTable() = default;

    static MemorySlotTable& Instance();
    // Resize of the global table.
    static void Setup(int count);

    // Clear, then count empty slots (a negative count makes none).
    void Resize(int count);
    // Frees every buffer; no slots, count 0.
    void Clear();
    // A new buffer of size bytes for the slot, recording the size and the local time; the old
    // image is freed only once the new buffer exists. Null for an index outside the table, a
    // size of 0 or when memory runs out, and the slot is then unchanged.
    std::uint8_t* Alloc(int index, std::uint32_t size);
    // Null and 0 for an empty slot or an index outside the table.
    const std::uint8_t* GetData(int index) const;
    std::uint32_t GetSize(int index) const;
    const MemorySlot* Slot(int index) const;

    // -1 before the first Resize.
    int Count() const { return count_; }

private:
    std::vector<MemorySlot> slots_;
    int count_ = -1;
};
