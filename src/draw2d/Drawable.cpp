/*
 * Keeps one process-wide list of drawables sorted by priority, which is walked once to update and
 * once to draw.
 */
#include "draw2d/Drawable.h"

#include <list>

namespace {

std::list<RegisteredDrawable*>& DrawList() {
    static std::list<RegisteredDrawable*> list;
    return list;
}

}  // namespace

int RegisteredDrawable::Init(int priority) {
    SetPriority(priority);
    AddDrawable(this);
    return 1;
}

void AddDrawable(RegisteredDrawable* drawable) {
    std::list<RegisteredDrawable*>& list = DrawList();
    auto position = list.begin();
    // Inserting priority 5 into 3, 5, 8 stops at the 8 and gives 3, 5, 5, 8. The list holds the
    // bare pointer, so the object must outlive its membership.
    while (position != list.end() && (*position)->Priority() <= drawable->Priority()) {
        ++position;
    }
    list.insert(position, drawable);
}

void UpdateAll() {
    for (RegisteredDrawable* drawable : DrawList()) {
        drawable->Update();
    }
}

void DrawAll() {
    for (RegisteredDrawable* drawable : DrawList()) {
        drawable->Draw();
    }
}

void ClearDrawList() {
    DrawList().clear();
}
