/*
 * Compares OggSoundData with what vorbisfile decodes from the same bytes, both for sounds loaded
 * whole and for sounds opened as streams. The usual path writes an encoded tone, sets the buffer
 * target, calls Load or Open, then creates the buffer and checks its contents or reads from the
 * stream. Lengths, positions and seeks are in bytes, so a stereo frame counts as 4.
 */
#include "sound/OggSoundData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sound/OggEncoder.h"
#include "sound/SoundTestSupport.h"

namespace {

using fixtures::DecodeOgg;
using fixtures::EncodeOgg;
using fixtures::Tone;

class OggSoundDataTest : public fixtures::ScriptedSoundTest {
protected:
    // An encoded tone written as name; what vorbisfile decodes from it.
    std::vector<std::int16_t> WriteTone(const std::string& name, std::size_t frames, int channels,
                                        long rate) {
        const std::vector<std::uint8_t> file =
            EncodeOgg(Tone(frames, channels, rate), channels, rate);
        // ASSERT macros work only in functions that return void, so this helper, which returns
        // samples, uses EXPECT.
        EXPECT_FALSE(file.empty());
        WriteFile(name, file);
        return DecodeOgg(file);
    }

    // The decoder opened for streaming with its ring made.
    void OpenStreaming(OggSoundData& ogg, const std::string& name) {
        // The target comes first because creating the buffer stores its pointer there.
        ogg.SetBufferTarget(&ring_);
        ASSERT_EQ(ogg.Open(name), 0);
        ASSERT_EQ(ogg.CreateStreamBuffer(), 0);
    }
    void TearDown() override {
        if (ring_) {
            ring_->Release();
        }
        fixtures::ScriptedSoundTest::TearDown();
    }
    // Receives static buffers as well as streaming rings. A test that releases the buffer itself
    // must set this to null, or TearDown releases it again.
    platform::DirectSoundBuffer* ring_ = nullptr;
};

TEST_F(OggSoundDataTest, LengthAndFormatComeFromTheStream) {
    struct Case {
        int channels;
        long rate;
        std::size_t frames;
    } cases[] = {{2, 8000, 4000},
                 {1, 8000, 2000},
                 {1, 22050, 11025},
                 {2, 44100, 4410},
                 // A length whose play time times the byte rate lands just under a whole frame.
                 {2, 44100, 30870}};
    // In the last case 30870 / 44100 is 0.7 s, and 0.7 × 176400 comes out in doubles just below
    // 123480. Truncated to 123479 bytes, it would lose the last of the 30870 frames.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        const std::vector<std::int16_t> decoded = WriteTone("t.ogg", c.frames, c.channels, c.rate);
        OggSoundData ogg;
        ogg.SetBufferTarget(&ring_);
        ASSERT_EQ(ogg.Load("t.ogg"), 0);
        const platform::WaveFormat& f = ogg.Format();
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.samplesPerSec, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(f.bitsPerSample, 16);
        EXPECT_EQ(f.blockAlign, 2 * c.channels);
        EXPECT_EQ(f.avgBytesPerSec, static_cast<std::uint32_t>(2 * c.channels * c.rate));
        EXPECT_EQ(ogg.DataLength(), c.frames * c.channels * 2);
        EXPECT_EQ(decoded.size(), c.frames * c.channels);

        // The whole sound reaches its DirectSound buffer.
        ASSERT_EQ(ogg.CreateStaticBuffer(), 0);
        // The cast holds because the buffers come from the scripted device, which keeps the
        // written bytes for reading back.
        auto* buffer = static_cast<fixtures::ScriptedBuffer*>(ring_);
        const std::vector<std::uint8_t> data = buffer->Data();
        ASSERT_EQ(data.size(), decoded.size() * 2);
        EXPECT_EQ(std::memcmp(data.data(), decoded.data(), data.size()), 0);
        ring_->Release();
        ring_ = nullptr;
    }
}

TEST_F(OggSoundDataTest, RingHoldsTwoSecondsOrTheWholeSound) {
    // The sound takes 66150 × 4 = 264600 bytes and two seconds would take 352800, so the ring is
    // cut to the whole sound.
    WriteTone("long.ogg", 66150, 2, 44100);  // 1.5 s
    OggSoundData ogg;
    OpenStreaming(ogg, "long.ogg");
    EXPECT_EQ(ogg.DataLength(), 264600u);
    EXPECT_EQ(ogg.RingSize(), 264600u);
    EXPECT_EQ(ogg.GetLength(), 1500);
    // Here the sound takes 48000 bytes and two seconds of 8000 Hz mono take 32000, so the
    // two-second limit decides. The ring size is known after Open, before any buffer is made.
    WriteTone("longer.ogg", 24000, 1, 8000);  // 3 s
    OggSoundData longer;
    longer.SetBufferTarget(&ring_);
    ASSERT_EQ(longer.Open("longer.ogg"), 0);
    EXPECT_EQ(longer.RingSize(), 32000u);
}

TEST_F(OggSoundDataTest, RefusesWhatIsNotOggVorbis) {
    WriteFile("empty.ogg", {});
    WriteFile("noise.ogg", std::vector<std::uint8_t>(3000, 0x4F));
    struct Case {
        const char* name;
        // Expected results: 1 when the file is missing, 2 when it exists but holds no Vorbis
        // stream. Load and Open must agree.
        int load, open;
    } cases[] = {{"missing.ogg", 1, 1}, {"empty.ogg", 2, 2}, {"noise.ogg", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OggSoundData whole;
        EXPECT_EQ(whole.Load(c.name), c.load);
        OggSoundData stream;
        EXPECT_EQ(stream.Open(c.name), c.open);
    }
}

TEST_F(OggSoundDataTest, LengthHoldsEveryFrameWhereThePlayTimeFallsShort) {
    // A frame count whose seconds × byte rate truncates to less than its bytes: the length still
    // holds the last frame, whole and streamed.
    const long rate = 44100;
    std::size_t frames = 0;
    // Takes the first frame count whose computed byte length is not a multiple of 4, which means
    // rounding fell below a whole stereo frame. The search uses the same floating-point arithmetic
    // instead of a fixed number; finding none leaves frames at 0 and fails the assertion below.
    for (std::size_t s = 4410; s < 8820 && frames == 0; ++s) {
        const double bytes = std::trunc(static_cast<double>(s) / rate * (4.0 * rate));
        if (static_cast<std::uint64_t>(bytes) % 4 != 0) {
            frames = s;
        }
    }
    ASSERT_NE(frames, 0u);
    const std::vector<std::int16_t> decoded = WriteTone("odd.ogg", frames, 2, rate);

    OggSoundData whole;
    whole.SetBufferTarget(&ring_);
    ASSERT_EQ(whole.Load("odd.ogg"), 0);
    EXPECT_EQ(whole.DataLength(), frames * 4);

    OggSoundData stream;
    OpenStreaming(stream, "odd.ogg");
    // Fewer than 8820 frames last under 0.2 s, so the ring size equals the whole sound and this
    // buffer can take all of it.
    std::vector<std::uint8_t> buffer(stream.RingSize() + 64);
    std::uint32_t total = 0;
    // At most 8819 × 4 = 35276 bytes arrive in pieces of 1000, so 36 reads are enough. The limit
    // of 100 keeps a stream that never reports its end from hanging the test.
    for (int reads = 0; reads < 100; ++reads) {
        // The length goes in as the bytes wanted and comes back as the bytes delivered, so the
        // total must be advanced before the end result leaves the loop.
        std::uint32_t length = 1000;
        const std::uint8_t result = stream.Read(buffer.data() + total, length);
        total += length;
        if (result == 1) {
            break;
        }
    }
    EXPECT_EQ(total, frames * 4);
    EXPECT_EQ(std::memcmp(buffer.data(), decoded.data(), total), 0);
}

TEST_F(OggSoundDataTest, DecodedShortOfItsLengthEndsInSilence) {
    const std::vector<std::uint8_t> file = EncodeOgg(Tone(600, 2, 8000), 2, 8000, 200);
    // The stream holds about 600 frames (its last block no longer trimmed) but claims 800.
    const std::vector<std::int16_t> decoded = DecodeOgg(file);
    const std::size_t decodedBytes = decoded.size() * 2;
    // Without this gap there would be no tail, and the silence check below would pass without
    // testing anything.
    ASSERT_LT(decodedBytes, 800u * 4);
    WriteFile("short.ogg", file);
    OggSoundData ogg;
    ogg.SetBufferTarget(&ring_);
    ASSERT_EQ(ogg.Load("short.ogg"), 0);
    ASSERT_EQ(ogg.DataLength(), 800u * 4);
    ASSERT_EQ(ogg.CreateStaticBuffer(), 0);
    const std::vector<std::uint8_t> data = static_cast<fixtures::ScriptedBuffer*>(ring_)->Data();
    EXPECT_EQ(std::memcmp(data.data(), decoded.data(), decodedBytes), 0);
    for (std::size_t i = decodedBytes; i < data.size(); ++i) {
        ASSERT_EQ(data[i], 0) << "byte " << i;
    }
}

TEST_F(OggSoundDataTest, StreamReadsAndSeeksInBytes) {
    const std::vector<std::int16_t> decoded = WriteTone("s.ogg", 4000, 2, 8000);
    OggSoundData ogg;
    OpenStreaming(ogg, "s.ogg");
    std::vector<std::uint8_t> buffer(16000);

    // Byte 4000 is frame 1000, which is sample 2000 of the interleaved reference. Reading 4000
    // bytes from there leaves the position at 8000 of 16000.
    ASSERT_EQ(ogg.Seek(4000), 0);  // 0.125 s
    std::uint32_t length = 4000;
    EXPECT_EQ(ogg.Read(buffer.data(), length), 0);
    EXPECT_EQ(length, 4000u);
    EXPECT_EQ(std::memcmp(buffer.data(), decoded.data() + 2000, 4000), 0);
    EXPECT_EQ(ogg.GetPosition(), 8000);

    length = 16000;
    EXPECT_EQ(ogg.Read(buffer.data(), length), 1);  // cut by the end
    EXPECT_EQ(length, 8000u);
    EXPECT_EQ(std::memcmp(buffer.data(), decoded.data() + 4000, 8000), 0);
    length = 400;
    EXPECT_EQ(ogg.Read(buffer.data(), length), 1);  // exactly at the end
    EXPECT_EQ(length, 0u);

    ASSERT_EQ(ogg.Seek(0), 0);
    // The data length itself is already out of range. The refused seek leaves the position where
    // the previous one put it.
    EXPECT_EQ(ogg.Seek(16000), 2);
    EXPECT_EQ(ogg.GetPosition(), 0);
}

TEST_F(OggSoundDataTest, WholeDecodedFilesDoNotStream) {
    WriteTone("w.ogg", 800, 1, 8000);
    OggSoundData ogg;
    ASSERT_EQ(ogg.Load("w.ogg"), 0);
    std::uint8_t buffer[8];
    std::uint32_t length = 8;
    // After Load there is no stream to read: Read reports the end with no bytes, and Seek is
    // refused even for an offset inside the sound.
    EXPECT_EQ(ogg.Read(buffer, length), 1);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(ogg.Seek(4), 1);
}

TEST_F(OggSoundDataTest, MemoryCallbacksStayInsideTheFile) {
    const std::vector<std::uint8_t> file = EncodeOgg(Tone(800, 1, 8000), 1, 8000);
    WriteFile("m.ogg", file);
    OggSoundData ogg;
    ASSERT_EQ(ogg.Load("m.ogg"), 0);
    // The callbacks take the OggSoundData object itself as their source, and the file bytes are
    // still held after Load.
    void* source = &ogg;
    struct Case {
        std::int64_t offset;
        int origin;
        int result;
        long position;  // after the call
    } cases[] = {
        {10, SEEK_SET, 0, 10},
        {-11, SEEK_CUR, -1, 10},
        {-10, SEEK_CUR, 0, 0},
        {-1, SEEK_SET, -1, 0},
        {0, SEEK_END, 0, static_cast<long>(file.size())},
        {-static_cast<std::int64_t>(file.size()) - 1, SEEK_END, -1, static_cast<long>(file.size())},
        {5, 3, -1, static_cast<long>(file.size())},
    };
    // The cases form one sequence, each starting where the last one ended. From 10, a step of -11
    // is refused and leaves 10, while -10 reaches 0. An unknown origin is refused too, and the
    // position then stays at the end for the read below.
    for (const Case& c : cases) {
        EXPECT_EQ(OggSoundData::MemorySeek(source, c.offset, c.origin), c.result)
            << c.offset << " from " << c.origin;
        EXPECT_EQ(OggSoundData::MemoryTell(source), c.position);
    }
    std::uint8_t byte = 0;
    EXPECT_EQ(OggSoundData::MemoryRead(&byte, 1, 1, source), 0u);  // at the end
    ASSERT_EQ(OggSoundData::MemorySeek(source, 0, SEEK_SET), 0);
    EXPECT_EQ(OggSoundData::MemoryRead(&byte, 1, 1, source), 1u);
    EXPECT_EQ(byte, file[0]);
    EXPECT_EQ(OggSoundData::MemorySeek(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(OggSoundData::MemoryTell(nullptr), -1);
    // Closing frees the bytes once, however often it is asked.
    ogg.Close();
    ogg.Close();
    // The position was 1 before closing, not the end, so the empty read comes from the bytes being
    // gone.
    EXPECT_EQ(OggSoundData::MemoryRead(&byte, 1, 1, source), 0u);
}

}  // namespace
