/*
 * Checks a holder that builds its object at the first request, hands out the same pointer from
 * then on and deletes the object on demand or with itself. The counters are global atomics because
 * they must outlive the counted objects and may be touched by two threads; tests set the ones they
 * rely on first.
 */
#include "app/SingletonHolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::atomic<int> constructed{0};
std::atomic<int> destroyed{0};

struct SlowToBuild {
    SlowToBuild() {
        ++constructed;
        std::this_thread::sleep_for(20ms);  // widens the window for a second creator
    }
    ~SlowToBuild() { ++destroyed; }
};

TEST(SingletonHolder, TwoThreadsGetTheSameInstance) {
    constructed = 0;
    destroyed = 0;
    SingletonHolder<SlowToBuild> holder;
    // Each thread writes only its own element, and the joins come before the reads, so plain
    // pointers are enough.
    SlowToBuild* seen[2] = {};
    std::thread a([&] { seen[0] = holder.Instance(); });
    std::thread b([&] { seen[1] = holder.Instance(); });
    a.join();
    b.join();
    EXPECT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(constructed, 1);
    holder.DestroyInstance();
    EXPECT_EQ(destroyed, 1);
    EXPECT_NE(holder.Instance(), nullptr);  // created again after a reset
    EXPECT_EQ(constructed, 2);
}

TEST(SingletonHolder, DeletesTheInstanceWithTheHolder) {
    destroyed = 0;
    {
        SingletonHolder<SlowToBuild> holder;
        holder.Instance();
    }
    EXPECT_EQ(destroyed, 1);
}

// Number of allocations still to refuse. At zero the type allocates normally.
std::atomic<int> allocations_to_fail{0};

struct FailsToAllocate {
    // Chosen by a new expression with std::nothrow. As it is noexcept, a null result makes that
    // expression yield null without running a constructor.
    static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
        if (allocations_to_fail > 0) {
            --allocations_to_fail;
            return nullptr;
        }
        return ::operator new(size, tag);
    }
    static void operator delete(void* p) noexcept { ::operator delete(p); }
};

TEST(SingletonHolder, AFailedAllocationIsTriedAgainNextTime) {
    SingletonHolder<FailsToAllocate> holder;
    allocations_to_fail = 1;
    EXPECT_EQ(holder.Instance(), nullptr);
    FailsToAllocate* instance = holder.Instance();
    EXPECT_NE(instance, nullptr);
    EXPECT_EQ(holder.Instance(), instance);
}

TEST(SingletonHolder, GlobalHolderIsOnePerType) {
    EXPECT_EQ(&SingletonHolder<FailsToAllocate>::Global(),
              &SingletonHolder<FailsToAllocate>::Global());
    FailsToAllocate* instance = SingletonHolder<FailsToAllocate>::Global().Instance();
    EXPECT_EQ(SingletonHolder<FailsToAllocate>::Global().Instance(), instance);
    // The global holder outlives the test, so it is emptied here.
    SingletonHolder<FailsToAllocate>::Global().DestroyInstance();
}

}  // namespace
