/*
 * Tests the sound buffer that holds a whole sound in memory, playing it through the headless mixer
 * and comparing the captured samples with the source. A test loads a WAV, starts it, pumps a
 * number of frames and reads back what came out. The later tests cover load results, a released
 * device and injected lock faults.
 */
#include "sound/StaticSoundBuffer.h"

#include <gtest/gtest.h>

#include "platform_sound/RiffFixtures.h"
#include "sound/SoundTestSupport.h"
#include "sound/WavSoundData.h"

namespace {

using fixtures::BytesOf;
using fixtures::Pattern;
using fixtures::PcmShape;

class StaticSoundBufferTest : public fixtures::MixedSoundTest {
protected:
    // 16-bit stereo at the mixer's rate, 100 ms: 800 samples.
    void SetUp() override {
        fixtures::MixedSoundTest::SetUp();
        // 1600 values are 800 stereo frames, which at 8000 Hz gives the length of 100 ms.
        source_ = Pattern(1600);
        WriteFile("a.wav", fixtures::Wav(PcmShape{}, BytesOf(source_)));
        WriteFile("b.wav", fixtures::Wav(PcmShape{}, BytesOf(Pattern(400, 2))));
    }
    std::vector<std::int16_t> Pump(std::size_t frames) {
        // Drops earlier output so that the result holds just these frames, two samples for each.
        device_.ClearCaptured();
        device_.Pump(frames);
        return device_.Captured();
    }
    std::vector<std::int16_t> source_;
};

TEST_F(StaticSoundBufferTest, LoadsPlaysOnceAndStops) {
    StaticSoundBuffer buffer;
    ASSERT_EQ(buffer.Load("a.wav", 1), 0);
    EXPECT_EQ(buffer.IsLoaded(), 1);
    EXPECT_EQ(buffer.IsReady(), 1);
    EXPECT_EQ(buffer.GetLength(), 100);
    EXPECT_EQ(buffer.Name(), "a.wav");
    buffer.Play();
    EXPECT_EQ(buffer.IsPlaying(), 1);
    // 1000 frames run past the 800 of the sound, so it ends by itself. The 400 trailing samples
    // are cut off before comparing.
    std::vector<std::int16_t> out = Pump(1000);
    out.resize(source_.size());
    EXPECT_EQ(out, source_);
    EXPECT_EQ(buffer.IsPlaying(), 0);
}

TEST_F(StaticSoundBufferTest, PlayingAgainRestartsInsteadOfOverlapping) {
    StaticSoundBuffer buffer;
    ASSERT_EQ(buffer.Load("a.wav", 1), 0);
    buffer.Play();
    // 40 ms in, so a second overlapping copy or a resumed sound would differ from the source at
    // the first samples.
    device_.Pump(320);
    buffer.Play();
    std::vector<std::int16_t> out = Pump(800);
    EXPECT_EQ(out, source_);
}

TEST_F(StaticSoundBufferTest, LoopPlaysUntilStopped) {
    StaticSoundBuffer buffer;
    ASSERT_EQ(buffer.Load("a.wav", 1), 0);
    buffer.PlayLoop();
    // 2000 frames are two and a half laps, enough to cross the loop seam twice.
    const std::vector<std::int16_t> out = Pump(2000);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], source_[i % source_.size()]) << i;
    }
    buffer.Stop();
    EXPECT_EQ(buffer.IsPlaying(), 0);
    for (std::int16_t s : Pump(100)) {
        ASSERT_EQ(s, 0);
    }
    // Stopped means rewound: the next play starts from the beginning.
    buffer.Play();
    std::vector<std::int16_t> again = Pump(800);
    EXPECT_EQ(again, source_);
}

TEST_F(StaticSoundBufferTest, LoadResults) {
    StaticSoundBuffer buffer;
    ASSERT_EQ(buffer.Load("a.wav", 1), 0);
    // Nothing to load: the loaded sound stays playable.
    EXPECT_EQ(buffer.Load("", 1), 1);
    EXPECT_EQ(buffer.IsReady(), 1);
    EXPECT_EQ(buffer.Name(), "a.wav");
    // A failed load has released the old sound already.
    EXPECT_EQ(buffer.Load("missing.wav", 1), 2);
    EXPECT_EQ(buffer.IsReady(), 0);
    EXPECT_EQ(buffer.IsLoaded(), 0);
    EXPECT_EQ(buffer.Name(), "");
    buffer.Play();
    EXPECT_EQ(buffer.IsPlaying(), 0);
    // The old buffer is gone from the mixer as well, not just forgotten by the object.
    EXPECT_EQ(device_.Mixer().BufferCount(), 0u);
}

TEST_F(StaticSoundBufferTest, RestoreReloadsTheSameSound) {
    StaticSoundBuffer buffer;
    ASSERT_EQ(buffer.Load("b.wav", 1), 0);
    buffer.Restore();
    EXPECT_EQ(buffer.IsReady(), 1);
    EXPECT_EQ(buffer.Name(), "b.wav");
    // One buffer, not two: the reload released the old one.
    EXPECT_EQ(device_.Mixer().BufferCount(), 1u);
}

TEST_F(StaticSoundBufferTest, PlayFromDoesNothing) {
    StaticSoundBuffer buffer;
    ASSERT_EQ(buffer.Load("a.wav", 1), 0);
    // A static buffer ignores this call even with a sound loaded and ready.
    buffer.PlayFrom(0, 0, 0);
    EXPECT_EQ(buffer.IsPlaying(), 0);
}

TEST_F(StaticSoundBufferTest, NothingLoadsOrPlaysWithoutTheDevice) {
    StaticSoundBuffer buffer;
    ASSERT_EQ(buffer.Load("a.wav", 1), 0);
    ReleaseDirectSound();
    EXPECT_EQ(buffer.IsReady(), 0);
    buffer.Play();
    EXPECT_EQ(buffer.IsPlaying(), 0);
    // Without a device the answer is 1, nothing loaded, even though the file exists; a missing
    // file would give 2.
    EXPECT_EQ(buffer.Load("b.wav", 1), 1);
}

TEST_F(StaticSoundBufferTest, LockAndUnlockFailures) {
    struct Case {
        int locks, unlocks;
        int expected;
    } cases[] = {{1, 0, 0}, {2, 0, 3}, {0, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.locks << " lock and " << c.unlocks << " unlock faults");
        device_.Faults().failLocks = c.locks;
        device_.Faults().failUnlocks = c.unlocks;
        WavSoundData wav;
        platform::DirectSoundBuffer* target = nullptr;
        // The created buffer is handed out through this pointer, which stays null on failure. On
        // success the test holds the reference and must release it, or the count at the end of the
        // pass would not be 0.
        wav.SetBufferTarget(&target);
        ASSERT_EQ(wav.Load("a.wav"), 0);
        EXPECT_EQ(wav.CreateStaticBuffer(), c.expected);
        EXPECT_EQ(target != nullptr, c.expected == 0);
        if (target) {
            target->Release();
        }
        EXPECT_EQ(device_.Mixer().BufferCount(), 0u);
    }
}

}  // namespace
