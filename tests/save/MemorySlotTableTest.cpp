/*
 * Checks the in-memory save slots, the registry that counts references to buffers by id, and the
 * conversion of UTC seconds to local time. The slot table and the registry are shared by the whole
 * process, so the registry tests reset it before and after themselves. ImageBufferHolder works on
 * top of that registry: it takes a reference when built and deletes the buffer when its release is
 * the last one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "SaveTestSupport.h"

namespace {

class MemorySlotTableTest : public save_test::SavingTest {
protected:
    MemorySlotTable& table_ = MemorySlotTable::Instance();
};

TEST_F(MemorySlotTableTest, SetupMakesEmptySlots) {
    EXPECT_EQ(table_.Count(), 0);
    MemorySlotTable::Setup(10);
    EXPECT_EQ(table_.Count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(table_.GetData(i), nullptr);
        EXPECT_EQ(table_.GetSize(i), 0u);
    }
    // A negative count acts as 0.
    table_.Resize(-4);
    EXPECT_EQ(table_.Count(), 0);
}

TEST_F(MemorySlotTableTest, AllocRecordsSizeAndLocalTime) {
    MemorySlotTable::Setup(10);
    // Index 9 is the last of the ten slots.
    std::uint8_t* buffer = table_.Alloc(9, 6);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(table_.GetData(9), buffer);
    EXPECT_EQ(table_.GetSize(9), 6u);
    // The fixed date shows that the stamp comes from the fixture's clock. The third field is the
    // weekday, 2 for Tuesday.
    EXPECT_EQ(table_.Slot(9)->storedAt, (platform::DateTime{2005, 3, 2, 8, 21, 5, 9, 0}));
}

TEST_F(MemorySlotTableTest, RefusedAllocKeepsTheOldImage) {
    MemorySlotTable::Setup(10);
    std::uint8_t* old = table_.Alloc(2, 4);
    old[0] = 0xAB;
    for (int index : {-1, 10, 1000}) {
        EXPECT_EQ(table_.Alloc(index, 4), nullptr) << index;
        EXPECT_EQ(table_.GetData(index), nullptr);
        EXPECT_EQ(table_.GetSize(index), 0u);
    }
    // Size 0 has to be refused before the old buffer is let go, or the image saved earlier would
    // be lost.
    EXPECT_EQ(table_.Alloc(2, 0), nullptr);
    ASSERT_EQ(table_.GetData(2), old);
    EXPECT_EQ(table_.GetData(2)[0], 0xAB);
    EXPECT_EQ(table_.GetSize(2), 4u);
}

TEST_F(MemorySlotTableTest, ClearFreesEverySlot) {
    MemorySlotTable::Setup(3);
    table_.Alloc(0, 1);
    table_.Clear();
    EXPECT_EQ(table_.Count(), 0);
    EXPECT_EQ(table_.GetData(0), nullptr);
}

TEST(IdRegistryTest, CountsReferencesAndNeverReusesIds) {
    IdRegistry::Reset();
    int a = 0, b = 0;
    EXPECT_EQ(IdRegistry::Acquire(&a), 1);
    EXPECT_EQ(IdRegistry::Acquire(&b), 2);
    EXPECT_EQ(IdRegistry::Acquire(&a), 1);
    // Release returns 1 just for the last reference. The buffer at &a was acquired twice, so the
    // results are 0, then 1, then 0 for an id that is spent.
    EXPECT_EQ(IdRegistry::Release(1), 0);
    EXPECT_EQ(IdRegistry::Release(1), 1);
    EXPECT_EQ(IdRegistry::Release(1), 0);
    EXPECT_EQ(IdRegistry::Release(99), 0);
    // Ids 1 and 2 were handed out before, so &a comes back as 3 and a stale id 1 cannot reach it.
    EXPECT_EQ(IdRegistry::Acquire(&a), 3);
    IdRegistry::Reset();
}

TEST(IdRegistryTest, HolderDeletesTheBufferWithItsLastReference) {
    IdRegistry::Reset();
    auto* buffer = new unsigned char[8];
    {
        ImageBufferHolder first(buffer);
        const int extra = IdRegistry::Acquire(buffer);
        EXPECT_EQ(extra, first.Id());
        // The count drops from 2 to 1, so the holder lets go of its pointer without deleting the
        // buffer.
        first.Release();
        EXPECT_EQ(first.Get(), nullptr);
        // The extra reference is the last: the buffer was not deleted.
        buffer[0] = 1;
        ImageBufferHolder second(buffer);
        EXPECT_EQ(second.Id(), extra);
        // Holder and extra reference made 2; this leaves 1 for the destructor of the second
        // holder.
        EXPECT_EQ(IdRegistry::Release(extra), 0);
    }  // second goes, with the last reference: the buffer is deleted (the sanitizer checks)
    EXPECT_EQ(IdRegistry::Release(1), 0);
    IdRegistry::Reset();
}

TEST(LocalTimeTest, HostConvertsUtcSecondsToLocalFields) {
    const char* previous = std::getenv("TZ");
    // The value is copied because setenv may overwrite or move the string getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 2005-03-08 21:05:09 UTC, a Tuesday.
    const platform::DateTime time = platform::LocalTimeFromUtc(1110315909);
    EXPECT_EQ(time, (platform::DateTime{2005, 3, 2, 8, 21, 5, 9, 0}));
    const platform::DateTime now = platform::LocalNow();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    // An unset TZ and an empty one mean different zones, so the two cases are restored
    // differently.
    if (previous != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // The C library has to read TZ again, or later tests would run in UTC.
    tzset();
}

}  // namespace
