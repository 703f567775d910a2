/*
 * Stores rectangles as edges in long long, so that x + w cannot overflow, and finds the earliest
 * one around a point.
 */
#include "input/HitRectList.h"

void HitRectList::Add(int x, int y, int w, int h) {
    rects_.push_back({x, static_cast<long long>(x) + w, y, static_cast<long long>(y) + h});
}

int HitRectList::HitTest(int x, int y) const {
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const Rect& r = rects_[i];
        // With x 10 and w 5 the edges are 10 and 15, so 11 to 14 hit.
        if (r.x0 < x && x < r.x1 && r.y0 < y && y < r.y1) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
