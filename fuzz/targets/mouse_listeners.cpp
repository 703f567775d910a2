// The mouse-listener registry against a model of its rules: listeners registered, moved,
// unregistered and deleted, also by listeners while they are offered the mouse. Every call the
// registry makes during an offer must be the one the model expects next: the listeners as
// they stood when the offer began, in priority order, skipping those gone meanwhile, first
// every hit reset, then the offer up to the first taker.
#include <iterator>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "FuzzTarget.h"
#include "MouseListenerProgram.h"
#include "input/MouseListener.h"

namespace {

using fuzz::kListenerSlots;
using fuzz::ListenerAction;
using fuzz::ListenerOp;

// The rules, kept plainly: a list in descending priority walked from the front, ids taken
// last freed first, and a mark per registration.
class Model {
public:
    // The mark names one registration: it survives a change of priority but not an unregister, so
    // a walk can tell a listener that only moved from one that left and came back.
    struct Node {
        int slot;
        int priority;
        std::uint64_t mark;
    };

    // Registering a slot again with the same priority changes nothing. With another priority the
    // slot goes behind its new equals and keeps its id and mark: with A5, B5, C3, moving A to 3
    // gives B5, C3, A3.
    void Register(int slot, int priority) {
        if (markOf_[slot] != 0) {
            for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
                if (it->slot == slot && it->priority != priority) {
                    const Node moved{slot, priority, it->mark};
                    nodes_.erase(it);
                    nodes_.insert(PlaceFor(priority), moved);
                    // The erase has invalidated the iterator, so the loop must end here.
                    break;
                }
            }
            return;
        }
        // After ids 0, 1 and 2 are given out and 0, then 2, are freed, the next registrations get
        // 2, 0 and then 3.
        if (freed_.empty()) {
            idOf_[slot] = nextId_++;
        } else {
            idOf_[slot] = freed_.back();
            freed_.pop_back();
        }
        markOf_[slot] = nextMark_++;
        nodes_.insert(PlaceFor(priority), Node{slot, priority, markOf_[slot]});
    }

    // Unregistering an absent slot must do nothing; pushing its id again would later hand one id
    // to two slots.
    void Unregister(int slot) {
        if (markOf_[slot] == 0) {
            return;
        }
        for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
            if (it->slot == slot) {
                nodes_.erase(it);
                break;
            }
        }
        freed_.push_back(idOf_[slot]);
        idOf_[slot] = -1;
        markOf_[slot] = 0;
    }

    int IdOf(int slot) const { return idOf_[slot]; }
    std::size_t Count() const { return nodes_.size(); }

    // An offer in lockstep with the registry's calls.
    void BeginOffer() {
        // The walk copies slots and marks rather than holding iterators, because listeners may
        // change the list while the offer runs.
        walk_.clear();
        for (const Node& node : nodes_) {
            walk_.emplace_back(node.slot, node.mark);
        }
        cursor_ = 0;
        offering_ = false;
        taken_ = false;
    }

    // The first call with offer set ends the reset pass and restarts the walk from the front. In
    // either pass the caller must be the next entry still registered, and no call may follow a
    // taker.
    void ExpectCall(int slot, bool offer) {
        FUZZ_CHECK(!taken_);
        if (offer && !offering_) {
            SkipGone();
            FUZZ_CHECK(cursor_ == walk_.size());  // every reset came before the offer
            offering_ = true;
            cursor_ = 0;
        }
        FUZZ_CHECK(offer == offering_);
        SkipGone();
        FUZZ_CHECK(cursor_ < walk_.size() && walk_[cursor_].first == slot);
        ++cursor_;
    }

    void Took() { taken_ = true; }

    // A taken offer leaves the rest of the walk unasked. Otherwise no living entry may remain in
    // any pass still open; if no offer call came at all, both passes are checked, which catches a
    // registry that resets its listeners but offers them nothing.
    void EndOffer(int result) {
        FUZZ_CHECK(result == (taken_ ? 1 : 0));
        if (taken_) {
            return;
        }
        for (int phase = offering_ ? 1 : 0; phase < 2; ++phase) {
            SkipGone();
            FUZZ_CHECK(cursor_ == walk_.size());
            cursor_ = 0;
        }
    }

private:
    // Equal priorities keep their order of arrival: a new 5 in 7, 5, 5, 2 goes just before the 2.
    std::list<Node>::iterator PlaceFor(int priority) {
        auto it = nodes_.begin();
        while (it != nodes_.end() && it->priority >= priority) {
            ++it;
        }
        return it;
    }

    // A slot registered anew during the offer has a new mark, so its old entry is passed over as
    // well.
    void SkipGone() {
        while (cursor_ < walk_.size() && markOf_[walk_[cursor_].first] != walk_[cursor_].second) {
            ++cursor_;
        }
    }

    std::list<Node> nodes_;
    std::vector<std::uint64_t> markOf_ = std::vector<std::uint64_t>(kListenerSlots, 0);
    std::vector<int> idOf_ = std::vector<int>(kListenerSlots, -1);
    std::vector<int> freed_;
    int nextId_ = 0;
    // Marks start at 1 because 0 in markOf_ means not registered.
    std::uint64_t nextMark_ = 1;
    std::vector<std::pair<int, std::uint64_t>> walk_;
    std::size_t cursor_ = 0;
    bool offering_ = false;
    bool taken_ = false;
};

class Program;

class SlotListener : public MouseListener {
public:
    SlotListener(Program& program, int slot) : program_(program), slot_(slot) {}
    void ResetHit() override;
    int OnMouse(int x, int y) override;
    // With 0 the listener declines the offer. The value lasts until SetAction replaces it or the
    // listener is destroyed.
    std::uint8_t action = 0;

private:
    Program& program_;
    int slot_;
};

class Program {
public:
    Program() : listeners_(kListenerSlots) {}

    ~Program() {
        for (int slot = 0; slot < kListenerSlots; ++slot) {
            Destroy(slot);
        }
        FUZZ_CHECK(MouseListenerCount() == 0);
    }

    // The registry is given only the listener, so its priority must be set before the call. The id
    // is compared after a repeated registration too, where it must not have changed.
    void Register(int slot, int priority) {
        std::unique_ptr<SlotListener>& listener = listeners_[slot];
        if (!listener) {
            listener = std::make_unique<SlotListener>(*this, slot);
        }
        listener->SetMousePriority(priority);
        RegisterMouseListener(listener.get());
        model_.Register(slot, priority);
        FUZZ_CHECK(listener->GetListenerId() == model_.IdOf(slot));
        FUZZ_CHECK(static_cast<std::size_t>(MouseListenerCount()) == model_.Count());
    }

    void Unregister(int slot) {
        if (listeners_[slot]) {
            UnregisterMouseListener(listeners_[slot].get());
        }
        // This runs even for a slot that never had a listener; the model ignores it.
        model_.Unregister(slot);
    }

    // The registry is not told here: the listener's own destruction must take it out, which the
    // later count and call checks depend on.
    void Destroy(int slot) {
        listeners_[slot].reset();
        model_.Unregister(slot);
    }

    void SetAction(int slot, std::uint8_t action) {
        if (listeners_[slot]) {
            listeners_[slot]->action = action;
        }
    }

    void Dispatch(int x, int y) {
        // The walk must be recorded before DispatchMouse, whose calls come back through Called and
        // Act and may change the model before EndOffer sees the result.
        model_.BeginOffer();
        model_.EndOffer(DispatchMouse(x, y));
        FUZZ_CHECK(static_cast<std::size_t>(MouseListenerCount()) == model_.Count());
    }

    void Called(int slot, bool offer) { model_.ExpectCall(slot, offer); }

    // Bits 1 and 2 choose the deed and the upper five bits the target. Action 0x15 gives deed 2 on
    // the slot three further on, wrapping at the end; if registering, its priority would be 2 - 16
    // = -14, within a range of -16 to 15.
    int Act(int slot, std::uint8_t action) {
        const int target = (slot + 1 + (action >> 3)) % kListenerSlots;
        switch (static_cast<ListenerAction>(action >> 1 & 3)) {
            case ListenerAction::Unregister:
                Unregister(target);
                break;
            case ListenerAction::Destroy:
                Destroy(target);
                break;
            case ListenerAction::Register:
                Register(target, (action >> 3) - 16);
                break;
            case ListenerAction::None:
                break;
        }
        if ((action & fuzz::kTakes) == 0) {
            return 0;
        }
        model_.Took();
        return 1;
    }

private:
    std::vector<std::unique_ptr<SlotListener>> listeners_;
    Model model_;
};

void SlotListener::ResetHit() {
    program_.Called(slot_, false);
    MouseListener::ResetHit();
}

int SlotListener::OnMouse(int x, int y) {
    program_.Called(slot_, true);
    // The base class's answer is dropped; whether the mouse is taken is decided by Act.
    MouseListener::OnMouse(x, y);
    return program_.Act(slot_, action);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Bounded(data, size);
    // The model numbers ids from 0 and expects an empty registry, so the reset must come before
    // the program is built.
    ResetMouseListeners();
    Program program;
    // Each operation takes four bytes; a tail of one to three bytes is ignored.
    for (std::size_t i = 0; i + 4 <= input.size(); i += 4) {
        const int a = input[i + 1];
        const int b = input[i + 2];
        const std::uint8_t c = input[i + 3];
        const int slot = (a * 256 + b) % kListenerSlots;
        switch (static_cast<ListenerOp>(input[i] % static_cast<int>(ListenerOp::Count))) {
            case ListenerOp::Register:
                // The byte is read as signed, so 0xFE registers with priority -2.
                program.Register(slot, static_cast<std::int8_t>(c));
                break;
            case ListenerOp::Unregister:
                program.Unregister(slot);
                break;
            case ListenerOp::Destroy:
                program.Destroy(slot);
                break;
            case ListenerOp::Program:
                program.SetAction(slot, c);
                break;
            case ListenerOp::Dispatch:
                program.Dispatch(a, b);
                break;
            case ListenerOp::RegisterRun:
                // Up to 16 * 255 = 4080 registrations in a row, all at one priority. Slots met
                // twice stay where they are.
                for (int k = 0; k < 16 * c; ++k) {
                    program.Register((slot + k) % kListenerSlots, static_cast<std::int8_t>(a));
                }
                break;
            case ListenerOp::Count:
                break;
        }
    }
    return 0;
}
