/*
 * Checks the mouse listener registry through its free functions: the order of offers, where an
 * offer stops, how ids are reused, and what happens when listeners die, move or change the
 * registry in the middle of an offer. The test listeners append their names to one shared list as
 * they are called, and the tests compare that list with the expected order. A listener has to be
 * registered before a dispatch can reach it, and the fixture resets the registry around each test
 * so that nothing carries over. The last test reaches the same dispatch through UpdateInput.
 */
#include "input/MouseListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input/InputFixture.h"

namespace input_test {
namespace {

// Shared by all listeners, so it shows their order relative to each other. It grows over
// successive dispatches until cleared, which Offers does before each of its own.
std::vector<std::string> g_offers;

// Notes each offer; takes the mouse when told to.
class Listener : public MouseListener {
public:
    Listener(std::string name, int priority, bool takes = false)
        : name_(std::move(name)), takes_(takes) {
        SetMousePriority(priority);
    }

    int OnMouse(int x, int y) override {
        g_offers.push_back(name_);
        lastX = x;
        lastY = y;
        // The base's result is dropped, so takes_ alone decides whether the offer goes on.
        MouseListener::OnMouse(x, y);
        return takes_ ? 1 : 0;
    }

    int lastX = -1;
    int lastY = -1;

private:
    std::string name_;
    bool takes_;
};

class MouseListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMouseListeners();
        g_offers.clear();
    }
    void TearDown() override { ResetMouseListeners(); }

    std::vector<std::string> Offers(int x = 1, int y = 2) {
        g_offers.clear();
        DispatchMouse(x, y);
        return g_offers;
    }
};

using Names = std::vector<std::string>;

TEST_F(MouseListenerTest, HigherPriorityFirstEqualOnesInRegistrationOrder) {
    Listener a("a5", 5);
    Listener b("b10", 10);
    Listener c("c5", 5);
    Listener d("d-1", -1);
    Listener e("e0", 0);
    // Registration order differs from priority order: a5 registers before b10 but is offered after
    // it, and stays ahead of c5 only because it registered first.
    for (Listener* l : {&a, &b, &c, &d, &e}) {
        RegisterMouseListener(l);
    }
    EXPECT_EQ(Offers(), (Names{"b10", "a5", "c5", "e0", "d-1"}));
}

TEST_F(MouseListenerTest, FirstListenerToTakeTheMouseEndsTheOffer) {
    Listener front("front", 9);
    Listener taker("taker", 5, true);
    Listener behind("behind", 1, true);
    // Registered from lowest priority to highest, so the order seen must come from the priorities.
    // The listener behind would take the mouse too, so its missing name shows that the offer
    // stopped at the taker.
    for (Listener* l : {&behind, &taker, &front}) {
        RegisterMouseListener(l);
    }
    g_offers.clear();
    EXPECT_EQ(DispatchMouse(30, 40), 1);
    EXPECT_EQ(g_offers, (Names{"front", "taker"}));
    EXPECT_EQ(taker.lastX, 30);
    EXPECT_EQ(taker.lastY, 40);
}

TEST_F(MouseListenerTest, NoListenerNoTaker) {
    EXPECT_EQ(DispatchMouse(0, 0), 0);
    Listener only("only", 0);
    RegisterMouseListener(&only);
    // A hit is not a take: the listener is offered the mouse and marked as hit, yet the dispatch
    // returns 0 because OnMouse did.
    EXPECT_EQ(DispatchMouse(0, 0), 0);
    EXPECT_EQ(only.IsMouseHit(), 1);
}

TEST_F(MouseListenerTest, EveryHitIsResetAlsoBehindTheTaker) {
    Listener front("front", 3);
    Listener behind("behind", 1);
    RegisterMouseListener(&front);
    RegisterMouseListener(&behind);
    DispatchMouse(0, 0);
    ASSERT_EQ(behind.IsMouseHit(), 1);
    // Priority 2 puts the taker between front (3) and behind (1). The second dispatch therefore
    // never calls behind, and its hit can drop from 1 to 0 only if the dispatch clears hits on its
    // own.
    Listener taker("taker", 2, true);
    RegisterMouseListener(&taker);
    DispatchMouse(0, 0);
    EXPECT_EQ(front.IsMouseHit(), 1);
    EXPECT_EQ(taker.IsMouseHit(), 1);
    EXPECT_EQ(behind.IsMouseHit(), 0);
}

TEST_F(MouseListenerTest, FreedIdsAreGivenAgainLastFreedFirst) {
    Listener a("a", 0);
    Listener b("b", 0);
    Listener c("c", 0);
    for (Listener* l : {&a, &b, &c}) {
        RegisterMouseListener(l);
    }
    EXPECT_EQ(a.GetListenerId(), 0);
    EXPECT_EQ(b.GetListenerId(), 1);
    EXPECT_EQ(c.GetListenerId(), 2);
    // Ids 0 and then 2 are freed. The next registrations take 2 first, then 0, and with no freed
    // id left the third gets the new id 3.
    UnregisterMouseListener(&a);
    UnregisterMouseListener(&c);
    EXPECT_EQ(a.GetListenerId(), -1);
    Listener d("d", 0);
    Listener e("e", 0);
    Listener f("f", 0);
    RegisterMouseListener(&d);
    RegisterMouseListener(&e);
    RegisterMouseListener(&f);
    EXPECT_EQ(d.GetListenerId(), 2);
    EXPECT_EQ(e.GetListenerId(), 0);
    EXPECT_EQ(f.GetListenerId(), 3);
}

TEST_F(MouseListenerTest, DestroyedListenerLeavesTheRegistry) {
    auto gone = std::make_unique<Listener>("gone", 4);
    Listener stays("stays", 1);
    RegisterMouseListener(gone.get());
    RegisterMouseListener(&stays);
    // Destroyed while still registered: its node has to go with it, or the next dispatch would
    // call through a dangling pointer.
    gone.reset();
    EXPECT_EQ(MouseListenerCount(), 1);
    EXPECT_EQ(Offers(), (Names{"stays"}));
    UnregisterMouseListener(&stays);
    UnregisterMouseListener(&stays);  // not registered: nothing
    EXPECT_EQ(MouseListenerCount(), 0);
}

// A second registration must not leave a second node that outlives the listener.
TEST_F(MouseListenerTest, RegisteringAgainKeepsOneNodeAndFollowsANewPriority) {
    auto twice = std::make_unique<Listener>("twice", 2);
    Listener other("other", 3);
    RegisterMouseListener(twice.get());
    RegisterMouseListener(&other);
    const int id = twice->GetListenerId();
    RegisterMouseListener(twice.get());
    EXPECT_EQ(MouseListenerCount(), 2);
    EXPECT_EQ(twice->GetListenerId(), id);
    EXPECT_EQ(Offers(), (Names{"other", "twice"}));

    twice->SetMousePriority(5);
    RegisterMouseListener(twice.get());
    EXPECT_EQ(Offers(), (Names{"twice", "other"}));
    // With a leftover second node the list would still point at the destroyed listener here.
    twice.reset();
    EXPECT_EQ(Offers(), (Names{"other"}));
}

// A moved listener stands where a newcomer of its new priority would: behind the equal ones.
TEST_F(MouseListenerTest, MovedListenerTakesTheNewcomersPlaceForItsPriority) {
    struct Case {
        const char* moved;
        int priority;
        Names expected;
    } cases[] = {
        {"d", 20, {"d", "a", "b", "c"}}, {"a", 0, {"b", "c", "d", "a"}},
        {"b", 5, {"a", "b", "c", "d"}},  {"b", 1, {"a", "c", "d", "b"}},
        {"c", 10, {"a", "c", "b", "d"}}, {"a", -3, {"b", "c", "d", "a"}},
    };
    // Each case starts from a(10), b(5), c(5), d(1) and moves one. Moving c to 10 puts it behind
    // a, giving a, c, b, d. Registering b again at its unchanged 5 is no move, so it stays ahead
    // of c.
    for (const Case& c : cases) {
        ResetMouseListeners();
        std::vector<std::unique_ptr<Listener>> listeners;
        for (const auto& [name, priority] :
             {std::pair{"a", 10}, std::pair{"b", 5}, std::pair{"c", 5}, std::pair{"d", 1}}) {
            // Held by pointer so that a listener's address stays the same when the vector grows
            // after it was registered.
            listeners.push_back(std::make_unique<Listener>(name, priority));
            RegisterMouseListener(listeners.back().get());
        }
        // The one-letter name doubles as the index: "c" gives 2, the third listener.
        Listener& moved = *listeners[static_cast<std::size_t>(c.moved[0] - 'a')];
        moved.SetMousePriority(c.priority);
        RegisterMouseListener(&moved);
        EXPECT_EQ(Offers(), c.expected) << c.moved << " to " << c.priority;
        EXPECT_EQ(MouseListenerCount(), 4);
    }
}

// A listener that, when offered the mouse, deletes others, registers a new one behind it or
// unregisters itself: the walk goes on over the listeners as they stood, skipping the gone.
TEST_F(MouseListenerTest, ListenersChangingTheRegistryDuringTheOfferAreSkippedOrWaitForNext) {
    struct Meddler : Listener {
        using Listener::Listener;
        int OnMouse(int x, int y) override {
            Listener::OnMouse(x, y);
            // Each victim points at the test's own unique_ptr, so reset destroys the listener and
            // leaves that pointer null.
            for (auto* victim : victims) {
                victim->reset();
            }
            if (newcomer != nullptr) {
                RegisterMouseListener(newcomer);
            }
            if (leaves) {
                UnregisterMouseListener(this);
            }
            return 0;
        }
        std::vector<std::unique_ptr<Listener>*> victims;
        Listener* newcomer = nullptr;
        bool leaves = false;
    };
    Meddler meddler("meddler", 9);
    auto second = std::make_unique<Listener>("second", 5);
    auto third = std::make_unique<Listener>("third", 5);
    Listener last("last", 1);
    // Priority 3 lies between the meddler (9) and last (1), so a walk over the live list would
    // reach the newcomer in the same offer. It must appear only in the second one.
    Listener newcomer("newcomer", 3);
    meddler.victims = {&second, &third};
    meddler.newcomer = &newcomer;
    meddler.leaves = true;
    // The cast gives the braced list a single element type, since &meddler alone is a Meddler*.
    for (Listener* l : {static_cast<Listener*>(&meddler), second.get(), third.get(), &last}) {
        RegisterMouseListener(l);
    }
    EXPECT_EQ(Offers(), (Names{"meddler", "last"}));
    EXPECT_EQ(MouseListenerCount(), 2);
    EXPECT_EQ(Offers(), (Names{"newcomer", "last"}));
}

// The frame's poll ends by offering the mouse at the frame's position.
TEST_F(InputFixture, UpdateInputOffersTheMouseAtTheFramePosition) {
    Listener listener("listener", 0);
    RegisterMouseListener(&listener);
    Start();
    Frame({{Type::Cursor, 123, 456}});
    EXPECT_EQ(listener.lastX, 123);
    EXPECT_EQ(listener.lastY, 456);
    // A cursor outside the screen is offered at its edge: x 700 becomes 639 and y -3 becomes 0.
    Frame({{Type::Cursor, 700, -3}});
    EXPECT_EQ(listener.lastX, 639);
    EXPECT_EQ(listener.lastY, 0);
}

}  // namespace
}  // namespace input_test
