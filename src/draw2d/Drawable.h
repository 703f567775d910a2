// Objects drawn once per frame in priority order, and the draw list that holds them.
#pragma once

#include <cstdint>

class Drawable {
public:
    virtual ~Drawable() = default;
    virtual int Init(int priority) = 0;
    virtual void Draw() = 0;
    virtual void Release() = 0;
    virtual void Update() = 0;
};

// A drawable that joins the draw list at Init with its priority.
class RegisteredDrawable : public Drawable {
public:
    // Stores the priority and joins the draw list; 1.
    int Init(int priority) override;
    void Draw() override {}
    void Release() override {}

    // Compared as an unsigned number: -1 sorts last.
    std::uint32_t Priority() const { return priority_; }

protected:
    void SetPriority(int priority) { priority_ = static_cast<std::uint32_t>(priority); }

private:
    std::uint32_t priority_ = 0;
};

// Inserts before the first member of greater priority, so equal priorities keep their
// registration order. Nothing removes a member.
void AddDrawable(RegisteredDrawable* drawable);
// Update, then (once the frame has begun) Draw, on every member in list order.
void UpdateAll();
void DrawAll();
// Empties the list; each test starts with its own.
void ClearDrawList();
