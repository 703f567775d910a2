/*
 * Checks the rules of a table that owns objects and names them by small integer handles. Scripted
 * runs of creates and deletes pin which handle comes back next, and single tests cover lookup,
 * null objects, mass deletion, the walk over live objects and the table's end. Each object writes
 * its name to a log when it is destroyed, so ownership and order of deletion can be compared as
 * plain string lists. In every test the log is declared before the table, because objects still in
 * the table at its end write to it.
 */
#include "gfx/HandleTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its own destruction, so a test sees which objects the table deleted.
class Probe {
public:
    Probe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    virtual ~Probe() { log_.push_back("~" + name_); }
    const std::string& Name() const { return name_; }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

struct Step {
    char operation;  // 'c' create (expect the handle), 'd' delete (expect 1 or 0)
    // Ignored for a create, where the scripts pass 0.
    int argument;    // the handle deleted
    int expected;
};

struct Script {
    const char* name;
    std::vector<Step> steps;
    // Oldest deletion first: deleting 2 and then 0 leaves {2, 0}.
    std::vector<int> freeHandlesAfter;
};

class HandleTableScript : public ::testing::TestWithParam<Script> {};

TEST_P(HandleTableScript, HandsOutAndReusesHandles) {
    std::vector<std::string> log;
    HandleTable<Probe> table;
    int created = 0;
    for (const Step& step : GetParam().steps) {
        if (step.operation == 'c') {
            EXPECT_EQ(table.Create(new Probe(log, std::to_string(created++))), step.expected);
        } else {
            EXPECT_EQ(table.Delete(step.argument) ? 1 : 0, step.expected)
                << "delete " << step.argument;
        }
    }
    EXPECT_EQ(table.FreeHandles(), GetParam().freeHandlesAfter);
}

// In LastFreedFirst, deleting 1 and then 0 leaves {1, 0} free; creates take from the back, so they
// get 0, then 1, and only the next one opens slot 3. In BadHandlesDeleteNothing, 1 and 7 lie past
// the single slot in use; a refused delete must not enter the free list, or the last create would
// not get 1.
INSTANTIATE_TEST_SUITE_P(
    Scripts, HandleTableScript,
    ::testing::Values(Script{"FirstHandleIsZero", {{'c', 0, 0}, {'c', 0, 1}}, {}},
                      Script{"LastFreedFirst",
                             {{'c', 0, 0},
                              {'c', 0, 1},
                              {'c', 0, 2},
                              {'d', 1, 1},
                              {'d', 0, 1},
                              {'c', 0, 0},
                              {'c', 0, 1},
                              {'c', 0, 3}},
                             {}},
                      Script{"DoubleDeleteFreesOnce", {{'c', 0, 0}, {'d', 0, 1}, {'d', 0, 0}}, {0}},
                      Script{"BadHandlesDeleteNothing",
                             {{'c', 0, 0}, {'d', -1, 0}, {'d', 1, 0}, {'d', 7, 0}, {'c', 0, 1}},
                             {}},
                      Script{"FreedHandlesWaitInOrder",
                             {{'c', 0, 0}, {'c', 0, 1}, {'c', 0, 2}, {'d', 2, 1}, {'d', 0, 1}},
                             {2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandleTable, GetIsNullForBadAndDeletedHandles) {
    std::vector<std::string> log;
    HandleTable<Probe> table;
    EXPECT_EQ(table.Get(0), nullptr);  // no storage yet
    table.Create(new Probe(log, "a"));
    table.Create(new Probe(log, "b"));
    table.Delete(0);
    EXPECT_EQ(table.Get(-1), nullptr);
    EXPECT_EQ(table.Get(2), nullptr);
    EXPECT_EQ(table.Get(0), nullptr);
    ASSERT_NE(table.Get(1), nullptr);
    EXPECT_EQ(table.Get(1)->Name(), "b");
}

TEST(HandleTable, NullObjectGivesMinusOneAndChangesNothing) {
    std::vector<std::string> log;
    HandleTable<Probe> table;
    table.Create(new Probe(log, "a"));
    table.Delete(0);
    EXPECT_EQ(table.Create(nullptr), -1);
    // A null object must not take handle 0 off the free list, nor add a slot.
    EXPECT_EQ(table.FreeHandles(), std::vector<int>{0});
    EXPECT_EQ(table.SlotCount(), 1u);
}

TEST(HandleTable, DeleteAllDeletesInSlotOrderAndRestartsAtZero) {
    std::vector<std::string> log;
    HandleTable<Probe> table;
    for (const char* name : {"a", "b", "c"}) {
        table.Create(new Probe(log, name));
    }
    table.Delete(1);
    table.DeleteAll();
    // "~b" comes from the single delete; DeleteAll then passes over the empty slot 1 and deletes a
    // and c.
    EXPECT_EQ(log, (std::vector<std::string>{"~b", "~a", "~c"}));
    EXPECT_TRUE(table.FreeHandles().empty());
    EXPECT_EQ(table.Create(new Probe(log, "d")), 0);
}

TEST(HandleTable, FanOutVisitsLiveObjectsInHandleOrder) {
    std::vector<std::string> log;
    HandleTable<Probe> table;
    for (const char* name : {"a", "b", "c", "d"}) {
        table.Create(new Probe(log, name));
    }
    table.Delete(1);
    std::vector<std::string> visited;
    table.ForEach([&](Probe& probe) { visited.push_back(probe.Name()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "c", "d"}));
}

TEST(HandleTable, FanOutSurvivesDeletionsDuringTheWalk) {
    std::vector<std::string> log;
    HandleTable<Probe> table;
    for (const char* name : {"a", "b", "c"}) {
        table.Create(new Probe(log, name));
    }
    std::vector<std::string> visited;
    table.ForEach([&](Probe& probe) {
        visited.push_back(probe.Name());
        // The probe is destroyed inside its own callback, so its name is copied first; the walk
        // must then find b and c gone instead of using stale pointers.
        if (probe.Name() == "a") {
            table.DeleteAll();
        }
    });
    EXPECT_EQ(visited, std::vector<std::string>{"a"});
}

TEST(HandleTable, DestructorDeletesWhatIsLeft) {
    std::vector<std::string> log;
    {
        // The inner scope ends the table while the log is still there to read.
        HandleTable<Probe> table;
        table.Create(new Probe(log, "a"));
        table.Create(new Probe(log, "b"));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"~a", "~b"}));
}

}  // namespace
