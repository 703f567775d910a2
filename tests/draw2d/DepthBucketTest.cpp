/*
 * Tests a bucket of fixed capacity that keeps its entries linked in key order between a head and a
 * tail sentinel and gives them up from either end. The order is checked by draining the bucket
 * through FarToNear or NearToFar, which leaves it empty, so a count of the filled bucket has to be
 * read first. Separate cases cover a full bucket, where an insertion evicts the nearest entry or
 * is dropped, and keys such as NaN and infinity.
 */
#include "draw2d/DepthBucket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The pool indices in the order the bucket gives them up.
std::vector<int> FarToNear(DepthBucket& bucket) {
    std::vector<int> order;
    DepthEntry entry;
    while (bucket.TakeFarthest(entry)) {
        order.push_back(entry.index);
    }
    return order;
}

// Drains from the other end, so the result is the reverse of FarToNear for the same content.
std::vector<int> NearToFar(DepthBucket& bucket) {
    std::vector<int> order;
    DepthEntry entry;
    while (bucket.TakeNearest(entry)) {
        order.push_back(entry.index);
    }
    return order;
}

class DepthBuckets : public ::testing::Test {
protected:
    // Large: allocated once per test rather than on the stack.
    std::unique_ptr<DepthBucket> bucket_ = std::make_unique<DepthBucket>();
};

TEST_F(DepthBuckets, FarthestFirstNewestFirstAmongEqualKeys) {
    const float keys[] = {0.5f, 0.9f, 0.5f, 0.1f};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(bucket_->Insert(2, i, keys[i]), nullptr);
    }
    // 0.9 is index 1; of the two entries at 0.5 the newer, index 2, precedes index 0; 0.1 is index
    // 3.
    EXPECT_EQ(FarToNear(*bucket_), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(bucket_->Count(), 0);
}

TEST_F(DepthBuckets, NearestFirstFromTheTail) {
    const float keys[] = {3, 7, 5};
    for (int i = 0; i < 3; ++i) {
        bucket_->Insert(0, i, keys[i]);
    }
    EXPECT_EQ(NearToFar(*bucket_), (std::vector<int>{0, 2, 1}));
}

TEST_F(DepthBuckets, EntriesTakeTheLowestFreeIndexFromTwo) {
    EXPECT_EQ(bucket_->Insert(2, 0, 0.5f), &bucket_->Entry(2));
    EXPECT_EQ(bucket_->Insert(2, 1, 0.5f), &bucket_->Entry(3));
    bucket_->Clear();
    EXPECT_EQ(bucket_->Count(), 0);
    // Clear makes the slots available again, so numbering restarts at 2 instead of going on with
    // 4.
    EXPECT_EQ(bucket_->Insert(2, 2, 0.5f), &bucket_->Entry(2));
}

// Starts each test with a bucket at capacity whose single nearest entry is index 9999 with key
// 0.2.
class FullBucket : public DepthBuckets {
protected:
    void SetUp() override {
        for (int i = 0; i < DepthBucket::kCapacity; ++i) {
            // The keys cycle through 0.3, 0.4, 0.5, 0.6 and 0.7, so all of them stay above 0.2.
            ASSERT_NE(bucket_->Insert(2, i, 0.3f + static_cast<float>(i % 5) * 0.1f), nullptr);
        }
        // One entry, the nearest, at 0.2.
        bucket_->TakeNearest(evicted_);
        ASSERT_NE(bucket_->Insert(2, 9999, 0.2f), nullptr);
        ASSERT_EQ(bucket_->Count(), DepthBucket::kCapacity);
    }

    DepthEntry evicted_;
};

TEST_F(FullBucket, AKeyNotBelowTheNearestEvictsIt) {
    // The new key equals the nearest one, and a tie is enough to evict: 9999 goes and 7777 takes
    // its place.
    ASSERT_NE(bucket_->Insert(2, 7777, 0.2f), nullptr);
    EXPECT_EQ(bucket_->Count(), DepthBucket::kCapacity);
    const std::vector<int> order = NearToFar(*bucket_);
    EXPECT_EQ(order.front(), 7777);
    EXPECT_EQ(std::count(order.begin(), order.end(), 9999), 0);
}

TEST_F(FullBucket, ASmallerKeyOrNaNIsDropped) {
    EXPECT_EQ(bucket_->Insert(2, 7777, 0.1f), nullptr);
    // Every ordered comparison with NaN is false, so it cannot pass as "not below" the nearest
    // key.
    EXPECT_EQ(bucket_->Insert(2, 8888, std::numeric_limits<float>::quiet_NaN()), nullptr);
    EXPECT_EQ(bucket_->Count(), DepthBucket::kCapacity);
    const std::vector<int> order = NearToFar(*bucket_);
    EXPECT_EQ(order.front(), 9999);
    EXPECT_EQ(order.size(), static_cast<std::size_t>(DepthBucket::kCapacity));
}

TEST_F(DepthBuckets, ExtremeKeysStayBetweenTheSentinels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    bucket_->Insert(2, 0, 0.5f);
    bucket_->Insert(2, 1, nan);
    bucket_->Insert(2, 2, infinity);
    bucket_->Insert(2, 3, -infinity);
    // By now the order is 2, 0, 1, 3; this key goes between infinity and 0.5, in front of index 0.
    bucket_->Insert(2, 4, 0.7f);
    EXPECT_EQ(bucket_->Count(), 5);
    // NaN stops at the tail: it is drawn as the nearest of the entries before it.
    EXPECT_EQ(FarToNear(*bucket_), (std::vector<int>{2, 4, 0, 1, 3}));
    // After draining, the sentinels must point at each other again, or the next insertion would
    // follow stale links.
    EXPECT_EQ(bucket_->Entry(DepthBucket::kHead).next, DepthBucket::kTail);
    EXPECT_EQ(bucket_->Entry(DepthBucket::kTail).prev, DepthBucket::kHead);
}

TEST_F(DepthBuckets, TakingFromAnEmptyBucketGivesNothing) {
    DepthEntry entry;
    EXPECT_FALSE(bucket_->TakeFarthest(entry));
    EXPECT_FALSE(bucket_->TakeNearest(entry));
    EXPECT_EQ(bucket_->Count(), 0);
}

}  // namespace
