/*
 * Keeps a fixed pool of entries as a doubly linked list in descending key order, so either end can
 * be taken without a search. Insert claims a free slot, or the nearest entry's slot when full, and
 * walks from the head to the right place; the two Take methods copy an end entry out and unlink
 * it. Links and in-use bytes must change together, because the slot search looks only at the
 * bytes.
 */
#include "draw2d/DepthBucket.h"

#include <cfloat>
#include <cstring>

DepthBucket::DepthBucket() {
    entries_[kHead] = DepthEntry{FLT_MAX, -1, kTail, 0, 0};
    entries_[kTail] = DepthEntry{-FLT_MAX, kHead, -1, 0, 0};
    for (int i = 2; i < kEntryCount; ++i) {
        entries_[i] = DepthEntry{0, -1, -1, 0, 0};
    }
    Clear();
}

void DepthBucket::Clear() {
    entries_[kHead].next = kTail;
    entries_[kTail].prev = kHead;
    // Old links stay in the slots, which works because Insert overwrites a whole entry before
    // linking it.
    std::memset(inUse_ + 2, 0, kCapacity);
    inUse_[kHead] = 1;
    inUse_[kTail] = 1;
    count_ = 0;
}

const DepthEntry* DepthBucket::Insert(int kind, int index, float key) {
    int slot = -1;
    if (count_ == kCapacity) {
        const int nearest = entries_[kTail].prev;
        if (!(key >= entries_[nearest].key)) {
            return nullptr;
        }
        // Unlinking lowers count_, and the increment at the end brings it back to kCapacity.
        Unlink(nearest);
        slot = nearest;
    } else {
        for (int i = 2; i < kEntryCount; ++i) {
            if (inUse_[i] == 0) {
                slot = i;
                break;
            }
        }
    }
    // The tail ends the walk whatever the key, NaN included.
    int before = entries_[kHead].next;
    // With keys 9, 5, 5, 2, a new 5 stops at the first 5 and goes in front of it.
    while (before != kTail && !(entries_[before].key <= key)) {
        before = entries_[before].next;
    }
    DepthEntry& entry = entries_[slot];
    entry = DepthEntry{key, entries_[before].prev, before, kind, index};
    entries_[entry.prev].next = slot;
    entries_[before].prev = slot;
    inUse_[slot] = 1;
    ++count_;
    return &entry;
}

bool DepthBucket::TakeFarthest(DepthEntry& entry) {
    const int first = entries_[kHead].next;
    if (count_ == 0 || first == kTail) {
        return false;
    }
    Take(first, entry);
    return true;
}

bool DepthBucket::TakeNearest(DepthEntry& entry) {
    const int last = entries_[kTail].prev;
    if (count_ == 0 || last == kHead) {
        return false;
    }
    Take(last, entry);
    return true;
}

void DepthBucket::Unlink(int index) {
    DepthEntry& entry = entries_[index];
    entries_[entry.prev].next = entry.next;
    entries_[entry.next].prev = entry.prev;
    inUse_[index] = 0;
    --count_;
}

void DepthBucket::Take(int index, DepthEntry& entry) {
    entry = entries_[index];
    Unlink(index);
}
