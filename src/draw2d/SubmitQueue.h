// Draw items that receive their depth key only when the frame is drawn: one queue per depth
// bucket, emptied with the pools at the start of every frame.
#pragma once

// A draw item by its kind (a DrawItemKind) and its index in that kind's pool.
struct QueuedItem {
    int kind;
    int index;
};

struct SubmitQueue {
    static constexpr int kCapacity = 3584;
    QueuedItem items[kCapacity];
    int count = 0;
};
