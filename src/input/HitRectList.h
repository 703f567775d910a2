// A screen object's clickable rectangles, tested in the order they were added.
#pragma once

#include <vector>

class HitRectList {
public:
    virtual ~HitRectList() = default;

    // Keeps the storage.
    void Clear() { rects_.clear(); }
    void Add(int x, int y, int w, int h);
    // The first rectangle with x0 < x < x1 and y0 < y < y1 (every edge exclusive); -1 for none.
    int HitTest(int x, int y) const;
    int Count() const { return static_cast<int>(rects_.size()); }

private:
    struct Rect {
        long long x0, x1, y0, y1;
    };
    std::vector<Rect> rects_;
};
