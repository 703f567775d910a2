// One depth bucket: a fixed array of entries linked in descending key order between a head
// sentinel (the largest key) and a tail sentinel (the smallest); a larger key is farther.
#pragma once

#include <cstdint>

struct DepthEntry {
    float key;
    int prev;
    int next;
    int kind;   // a DrawItemKind
    int index;  // into the kind's pool
};

class DepthBucket {
public:
    static constexpr int kCapacity = 0x700;
    static constexpr int kHead = 0;
    static constexpr int kTail = 1;
    static constexpr int kEntryCount = kCapacity + 2;

    DepthBucket();
    virtual ~DepthBucket() = default;

    // Empty, with entries from index 2 free again.
    void Clear();
    // Before the first entry whose key is less than or equal to the key, so among equal keys the
    // newest stands nearest the head. A full bucket evicts its nearest entry for a key not below
    // it, and drops a smaller key (or NaN): null then.
    const DepthEntry* Insert(int kind, int index, float key);
    // Removes and gives the farthest entry (after the head); false when empty.
    bool TakeFarthest(DepthEntry& entry);
    // Removes and gives the nearest entry (before the tail); false when empty.
    bool TakeNearest(DepthEntry& entry);

    int Count() const { return count_; }
    const DepthEntry& Entry(int index) const { return entries_[index]; }

private:
    void Unlink(int index);
    void Take(int index, DepthEntry& entry);

    DepthEntry entries_[kEntryCount];
    std::uint8_t inUse_[kEntryCount];
    int count_ = 0;
};
