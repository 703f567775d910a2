/*
 * Checks the order in which registered drawables are updated and drawn, using recorders that write
 * each call to a shared log.
 */
#include "draw2d/Drawable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder : public RegisteredDrawable {
public:
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Update() override { log_.push_back("update " + name_); }
    void Draw() override { log_.push_back("draw " + name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class DrawList : public ::testing::Test {
protected:
    // The draw list is global and outlives a test, so it is emptied here for the next one.
    ~DrawList() override { ClearDrawList(); }
};

TEST_F(DrawList, AscendingUnsignedPriorityTiesInRegistrationOrder) {
    std::vector<std::string> log;
    Recorder last(log, "-1"), first(log, "5a"), lowest(log, "3"), second(log, "5b");
    // Priorities compare as unsigned: -1 becomes 0xFFFFFFFF and runs last, where a signed
    // comparison would put it first.
    EXPECT_EQ(last.Init(-1), 1);
    first.Init(5);
    lowest.Init(3);
    second.Init(5);
    UpdateAll();
    DrawAll();
    EXPECT_EQ(log, (std::vector<std::string>{"update 3", "update 5a", "update 5b", "update -1",
                                             "draw 3", "draw 5a", "draw 5b", "draw -1"}));
    EXPECT_EQ(last.Priority(), 0xFFFFFFFFu);
}

TEST_F(DrawList, AnEmptyListDoesNothing) {
    UpdateAll();
    DrawAll();
}

}  // namespace
