/*
 * Builds small WAV files byte by byte in a temporary program folder and checks how the sound data
 * class reads them in its two modes. Load takes the whole file at once, while Open leaves the data
 * in the file to be fetched by Seek and Read. The tests cover the result codes for damaged files,
 * the format arithmetic, reading up to the end position, and the refusal of stream calls after
 * Load.
 */
#include "sound/WavSoundData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "platform_sound/RiffFixtures.h"
#include "sound/SoundTestSupport.h"

namespace {

using fixtures::FmtBody;
using fixtures::PcmShape;
using fixtures::Riff;

// Makes n bytes counting up from first and wrapping after 255, so bytes read from a wrong offset
// nearby differ from the expected ones.
std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t first = 1) {
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::uint8_t>(first + i);
    }
    return out;
}

class WavSoundDataTest : public fixtures::ScriptedSoundTest {};

// The two entry points number their failures differently: a bad RIFF header is 4 from Load but 3
// from Open, and a missing or short fmt chunk is 5 against 4. Data that is missing or stands
// before fmt is 6 from both. A format other than PCM passes Load and is refused by Open alone,
// with 5.
TEST_F(WavSoundDataTest, LoadAndOpenResultsAsTheFileIsMade) {
    const PcmShape pcm;  // 8000 Hz stereo 16-bit
    PcmShape adpcm;
    adpcm.tag = 2;
    std::vector<std::uint8_t> shortFmt = FmtBody(pcm);
    // A PCM fmt body has 16 bytes; cutting it to 14 drops the bits per sample, and the result must
    // match that of a file with no fmt chunk.
    shortFmt.resize(14);
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> file;  // none: no such file
        int load, open;
        std::uint32_t dataLength;
    };
    const Case cases[] = {
        {"missing file", std::nullopt, 1, 1, 0},
        {"plain", Riff({{"fmt ", FmtBody(pcm), {}}, {"data", Bytes(400), {}}}), 0, 0, 400},
        {"no RIFF", Riff({{"fmt ", FmtBody(pcm), {}}}, "WAVE", std::nullopt, "RIFX"), 4, 3, 0},
        {"not WAVE", Riff({{"fmt ", FmtBody(pcm), {}}}, "AVI "), 4, 3, 0},
        {"no fmt", Riff({{"data", Bytes(400), {}}}), 5, 4, 0},
        {"fmt of 14 bytes", Riff({{"fmt ", shortFmt, {}}, {"data", Bytes(400), {}}}), 5, 4, 0},
        {"data before fmt", Riff({{"data", Bytes(400), {}}, {"fmt ", FmtBody(pcm), {}}}), 6, 6, 0},
        {"no data", Riff({{"fmt ", FmtBody(pcm), {}}}), 6, 6, 0},
        {"odd-sized chunk first",
         Riff({{"LIST", Bytes(3), {}}, {"fmt ", FmtBody(pcm), {}}, {"data", Bytes(400), {}}}), 0, 0,
         400},
        {"not PCM", Riff({{"fmt ", FmtBody(adpcm), {}}, {"data", Bytes(400), {}}}), 0, 5, 400},
        {"data longer than the file",
         Riff({{"fmt ", FmtBody(pcm), {}}, {"data", Bytes(400), 100000u}}, "WAVE", 0x7FFFFFF0u), 0,
         0, 400},
        {"fmt claims more than the file", Riff({{"fmt ", FmtBody(pcm), 0x7FFFFFF0u}}), 6, 6, 0},
        {"data of part of a frame", Riff({{"fmt ", FmtBody(pcm), {}}, {"data", Bytes(402), {}}}), 0,
         0, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file name, so the last case's file has to go first, or a case
        // without a file would find it.
        folder_.Files().Remove(folder_.EnginePath("a.wav"));
        if (c.file) {
            WriteFile("a.wav", *c.file);
        }
        WavSoundData whole;
        EXPECT_EQ(whole.Load("a.wav"), c.load);
        WavSoundData stream;
        EXPECT_EQ(stream.Open("a.wav"), c.open);
        if (c.load == 0) {
            EXPECT_EQ(whole.IsLoaded(), 1);
            // The length is what can be played, not what the header claims: 100000 claimed bytes
            // with 400 present give 400, and 402 bytes are cut to 400 because a stereo 16-bit
            // frame takes 4.
            EXPECT_EQ(whole.DataLength(), c.dataLength);
            EXPECT_EQ(whole.RingSize(), c.dataLength);
        }
        if (c.open == 0) {
            EXPECT_EQ(stream.DataLength(), c.dataLength);
            EXPECT_EQ(stream.EndPosition(), c.dataLength);
            EXPECT_EQ(stream.IsStreaming(), true);
        }
    }
}

TEST_F(WavSoundDataTest, FormatComesFromTheFmtChunk) {
    PcmShape shape;
    shape.channels = 1;
    shape.rate = 22050;
    WriteFile("v.wav", Riff({{"fmt ", FmtBody(shape), {}}, {"data", Bytes(88200), {}}}));
    WavSoundData wav;
    // Without a format there is no byte rate to convert with, so both conversions answer -1 until
    // a file is open.
    EXPECT_EQ(wav.MsToBytes(1000), -1);
    EXPECT_EQ(wav.BytesToMs(44100), -1);
    ASSERT_EQ(wav.Open("v.wav"), 0);
    const platform::WaveFormat& f = wav.Format();
    EXPECT_EQ(f.formatTag, 1);
    EXPECT_EQ(f.channels, 1);
    EXPECT_EQ(f.samplesPerSec, 22050u);
    EXPECT_EQ(f.avgBytesPerSec, 44100u);
    EXPECT_EQ(f.blockAlign, 2);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(wav.MsToBytes(1000), 44100);
    EXPECT_EQ(wav.BytesToMs(44100), 1000);
    // 88200 bytes at 44100 bytes per second last 2000 ms.
    EXPECT_EQ(wav.GetLength(), 2000);
    // Two seconds of ring, or the whole sound when that is shorter.
    EXPECT_EQ(wav.RingSize(), 88200u);
}

TEST_F(WavSoundDataTest, StreamReadsAndSeeksWithinTheData) {
    const std::vector<std::uint8_t> data = Bytes(400, 10);
    WriteFile("s.wav", Riff({{"fmt ", FmtBody(PcmShape{}), {}}, {"data", data, {}}}));
    WavSoundData wav;
    ASSERT_EQ(wav.Open("s.wav"), 0);
    std::uint8_t buffer[512];
    // Read takes the wanted byte count in this variable and overwrites it with the count
    // delivered, so it must be set again before each call.
    std::uint32_t length = 100;

    // Streaming starts with a seek, which places the file.
    ASSERT_EQ(wav.Seek(0), 0);
    EXPECT_EQ(wav.Read(buffer, length), 0);
    EXPECT_EQ(length, 100u);
    EXPECT_EQ(std::memcmp(buffer, data.data(), 100), 0);

    ASSERT_EQ(wav.Seek(360), 0);
    length = 100;
    // From 360 there are 40 bytes left of 400, so the call delivers those 40 and returns 1 instead
    // of 0.
    EXPECT_EQ(wav.Read(buffer, length), 1);  // cut by the end
    EXPECT_EQ(length, 40u);
    EXPECT_EQ(std::memcmp(buffer, data.data() + 360, 40), 0);
    EXPECT_EQ(wav.GetPosition(), 400);
    length = 100;
    EXPECT_EQ(wav.Read(buffer, length), 1);  // at the end: nothing
    EXPECT_EQ(length, 0u);

    ASSERT_EQ(wav.Seek(8), 0);
    // The end itself is not a valid target: the seek fails with 2 and leaves the position at 8.
    EXPECT_EQ(wav.Seek(400), 2);
    EXPECT_EQ(wav.GetPosition(), 8);

    // At 8000 frames of 4 bytes per second a millisecond takes 32 bytes.
    wav.SetEnd(5);  // 5 ms = 160 bytes
    EXPECT_EQ(wav.EndPosition(), 160u);
    wav.ResetEnd();
    EXPECT_EQ(wav.EndPosition(), 400u);
}

TEST_F(WavSoundDataTest, WholeDecodedFilesDoNotStream) {
    WriteFile("w.wav", Riff({{"fmt ", FmtBody(PcmShape{}), {}}, {"data", Bytes(40), {}}}));
    WavSoundData wav;
    ASSERT_EQ(wav.Load("w.wav"), 0);
    std::uint8_t buffer[8];
    std::uint32_t length = 8;
    // After Load both stream calls are refused, each with its own code: 2 from Read and 1 from
    // Seek.
    EXPECT_EQ(wav.Read(buffer, length), 2);
    EXPECT_EQ(wav.Seek(4), 1);
}

}  // namespace
