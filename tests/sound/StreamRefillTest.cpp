#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform_sound/RiffFixtures.h"
#include "sound/SoundTestSupport.h"
#include "sound/StreamSoundBuffer.h"

namespace {

using fixtures::PcmShape;
using fixtures::ScriptedBuffer;

// 8000 Hz mono 16-bit: 16000 bytes a second, so rings of 32000 bytes.
constexpr std::uint32_t kRing = 32000;

class StreamRefillTest : public fixtures::ScriptedSoundTest {
protected:
    // A streamed WAV of dataBytes loaded into buffer_; the ring it made.
    ScriptedBuffer* LoadSound(std::uint32_t dataBytes) {
        PcmShape shape;
        shape.channels = 1;
        source_ = fixtures::BytesOf(fixtures::Pattern(dataBytes / 2, 3));
        WriteFile("m.wav", fixtures::Wav(shape, source_));
        EXPECT_EQ(buffer_.Load("m.wav", 1), 0);
        return device_.Last();
    }

    // The write's first count bytes are the sound's bytes from `from` on.
    void ExpectSource(const ScriptedBuffer::Write& write, std::uint32_t from, std::uint32_t count) {
        ASSERT_GE(write.bytes.size(), count);
        ASSERT_LE(from + count, source_.size());
        EXPECT_EQ(std::memcmp(write.bytes.data(), source_.data() + from, count), 0)
            << "source from " << from;
    }

    // Sets the cursors and waits until the refill thread has seen them and finished its pass.
    void MoveCursors(ScriptedBuffer* ring, std::uint32_t play, std::uint32_t write) {
        ring->SetCursors(play, write);
        ASSERT_TRUE(ring->WaitForQueries(ring->Queries() + 3));
    }

    std::vector<std::uint8_t> source_;
    StreamSoundBuffer buffer_;
};

TEST_F(StreamRefillTest, PrepareFillsTheWholeRing) {
    ScriptedBuffer* ring = LoadSound(80000);
    ASSERT_EQ(ring->Size(), kRing);
    EXPECT_EQ(ring->Flags(), 0x48080u);
    ASSERT_EQ(buffer_.Prepare(0), 0);
    const auto writes = ring->Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].offset, 0u);
    EXPECT_EQ(writes[0].bytes.size(), kRing);
    ExpectSource(writes[0], 0, kRing);
    // From 250 ms on.
    ASSERT_EQ(buffer_.Prepare(250), 0);
    ExpectSource(ring->Writes().back(), 4000, kRing);
}

TEST_F(StreamRefillTest, PrepareResults) {
    EXPECT_EQ(buffer_.Prepare(0), 1);  // nothing loaded
}

TEST_F(StreamRefillTest, EachPassRefillsWhatWasPlayed) {
    struct Step {
        std::uint32_t play, write;
        int result;
        bool writes;
        std::uint32_t offset, bytes, fresh, from;  // fresh bytes equal the sound from `from`
    };
    struct Scenario {
        const char* what;
        std::uint32_t dataBytes;
        std::vector<Step> steps;
    };
    const Scenario scenarios[] = {
        {"no cursor move", 80000, {{0, 0, 0, false, 0, 0, 0, 0}}},
        {"advance",
         80000,
         {{0, 320, 0, true, 0, 320, 320, 32000}, {320, 640, 0, true, 320, 320, 320, 32320}}},
        {"play cursor protection",
         80000,
         {{900, 2000, 0, true, 0, 900, 900, 32000}, {2000, 2100, 0, true, 900, 100, 100, 32900}}},
        {"shortfall at the ring's end",
         80000,
         {{0, 31800, 0, true, 0, 31800, 31800, 32000},
          {100, 400, 0, true, 31800, 200, 200, 63800},
          {0, 500, 0, true, 0, 500, 500, 64000}}},
        {"end of data",
         40000,
         {{0, 10000, 1, true, 0, 10000, 8000, 32000}, {0, 10400, 1, true, 8000, 2400, 0, 0}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        ScriptedBuffer* ring = LoadSound(s.dataBytes);
        ASSERT_EQ(buffer_.Prepare(0), 0);
        for (const Step& step : s.steps) {
            SCOPED_TRACE(testing::Message() << "cursors " << step.play << ", " << step.write);
            const std::size_t before = ring->Writes().size();
            ring->SetCursors(step.play, step.write);
            EXPECT_EQ(buffer_.Fill(), step.result);
            const auto writes = ring->Writes();
            ASSERT_EQ(writes.size(), before + (step.writes ? 1 : 0));
            if (step.writes) {
                EXPECT_EQ(writes.back().offset, step.offset);
                EXPECT_EQ(writes.back().bytes.size(), step.bytes);
                ExpectSource(writes.back(), step.from, step.fresh);
            }
        }
    }
}

TEST_F(StreamRefillTest, LoopingGoesOnFromTheLoopPoint) {
    ScriptedBuffer* ring = LoadSound(40000);
    buffer_.PlayLoop();
    ASSERT_TRUE(ring->Playing());
    EXPECT_TRUE(ring->Looping());
    MoveCursors(ring, 0, 10000);  // the last 8000 bytes, and 2000 owed
    MoveCursors(ring, 0, 10400);
    ASSERT_TRUE(ring->WaitForWrites(3));
    const auto writes = ring->Writes();
    EXPECT_EQ(writes[1].offset, 0u);
    ExpectSource(writes[1], 32000, 8000);
    EXPECT_EQ(writes[2].offset, 8000u);
    EXPECT_EQ(writes[2].bytes.size(), 2400u);
    ExpectSource(writes[2], 0, 2400);
    EXPECT_EQ(buffer_.IsPlaying(), 1);
    buffer_.Stop();
}

TEST_F(StreamRefillTest, ShortLoopRefillsTheWholeSoundAgain) {
    ScriptedBuffer* ring = LoadSound(16000);  // one second: the ring is the whole sound
    ASSERT_EQ(ring->Size(), 16000u);
    buffer_.PlayLoop();
    MoveCursors(ring, 0, 4000);  // at the end already: 4000 owed
    MoveCursors(ring, 0, 4400);
    ASSERT_TRUE(ring->WaitForWrites(3));
    const auto writes = ring->Writes();
    EXPECT_EQ(writes.back().offset, 0u);
    EXPECT_EQ(writes.back().bytes.size(), 4400u);
    ExpectSource(writes.back(), 0, 4400);
    EXPECT_EQ(buffer_.IsPlaying(), 1);
    buffer_.Stop();
}

TEST_F(StreamRefillTest, DrainStopsTwentyMillisecondsBeforeTheEnd) {
    ScriptedBuffer* ring = LoadSound(40000);
    buffer_.Play();
    EXPECT_TRUE(ring->Looping());  // the ring always loops; the thread ends the sound
    // The last 8000 bytes go to 0..8000: the stop point is 8000 - 320. The play cursor is past
    // it, so the drain first waits for it to wrap.
    MoveCursors(ring, 9600, 10000);
    struct Step {
        std::uint32_t play;
        bool playing;
    } steps[] = {{20000, true}, {31990, true}, {100, true}, {7679, true}, {7680, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.play);
        ring->SetCursors(s.play, s.play);
        if (s.playing) {
            ASSERT_TRUE(ring->WaitForQueries(ring->Queries() + 2));
            EXPECT_TRUE(ring->Playing());
        } else {
            ASSERT_TRUE(ring->WaitForStopped());
        }
    }
    EXPECT_EQ(buffer_.IsPlaying(), 0);
    EXPECT_EQ(ring->Position(), 0u);
}

TEST_F(StreamRefillTest, DrainNearTheRingStart) {
    // The data ends 100 bytes into the ring: the stop point, 31780, lies near the ring's end.
    struct Case {
        const char* what;
        std::uint32_t last;  // where the play cursor is seen after 31700
    } cases[] = {{"seen at the stop point", 31780},
                 {"seen only after the ring's end", 50}};  // stale sound follows otherwise
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBuffer* ring = LoadSound(32100);
        buffer_.Play();
        MoveCursors(ring, 0, 500);
        ring->SetCursors(31700, 31700);
        ASSERT_TRUE(ring->WaitForQueries(ring->Queries() + 2));
        EXPECT_TRUE(ring->Playing());
        ring->SetCursors(c.last, c.last);
        ASSERT_TRUE(ring->WaitForStopped(1000));
    }
}

TEST_F(StreamRefillTest, StopEndsTheDrainAtOnce) {
    ScriptedBuffer* ring = LoadSound(40000);
    buffer_.Play();
    MoveCursors(ring, 9600, 10000);  // draining, and the cursor never moves again
    const Uint64 start = SDL_GetTicks64();
    buffer_.Stop();
    EXPECT_LT(SDL_GetTicks64() - start, 1000u);
    EXPECT_FALSE(ring->Playing());
    EXPECT_EQ(ring->Position(), 0u);
    // Stopped means rewound: the next play starts from the beginning of the sound.
    buffer_.PlayLoop();
    ExpectSource(ring->Writes().back(), 0, kRing);
    buffer_.Stop();
}

TEST_F(StreamRefillTest, ReleaseStopsTheThreadAndFreesTheRing) {
    ScriptedBuffer* ring = LoadSound(80000);
    buffer_.PlayLoop();
    MoveCursors(ring, 0, 320);
    buffer_.Release();
    EXPECT_TRUE(ring->Released());
    EXPECT_EQ(buffer_.IsReady(), 0);
    EXPECT_EQ(buffer_.Name(), "");
    EXPECT_EQ(buffer_.IsRunning(), 0);
}

TEST_F(StreamRefillTest, LoadResults) {
    LoadSound(80000);
    EXPECT_EQ(buffer_.Load("", 1), 1);
    EXPECT_EQ(buffer_.IsReady(), 1);
    EXPECT_EQ(buffer_.GetLength(), 5000);
    EXPECT_EQ(buffer_.Load("missing.wav", 1), 2);
    EXPECT_EQ(buffer_.IsReady(), 0);
    // A streamed WAV must be PCM.
    PcmShape adpcm;
    adpcm.tag = 2;
    WriteFile("adpcm.wav", fixtures::Wav(adpcm, std::vector<std::uint8_t>(64)));
    EXPECT_EQ(buffer_.Load("adpcm.wav", 1), 2);
}

TEST_F(StreamRefillTest, RestoreReloadsAndPlaysAgain) {
    ScriptedBuffer* ring = LoadSound(80000);
    buffer_.PlayLoop();
    buffer_.Restore();
    EXPECT_TRUE(ring->Released());
    ScriptedBuffer* again = device_.Last();
    ASSERT_NE(again, ring);
    EXPECT_EQ(buffer_.Name(), "m.wav");
    EXPECT_TRUE(again->Playing());
    EXPECT_TRUE(again->Looping());
    buffer_.Stop();
}

}  // namespace
