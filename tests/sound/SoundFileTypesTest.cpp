/*
 * Checks how opening a sound by file name picks a WAV or Ogg decoder, and what the caller gets
 * back when that fails. Real files are written to the program folder and opened both as static
 * sounds and as streams against the scripted device. A successful open returns the decoder and
 * passes a DirectSound buffer out through the pointer argument, which the test must release.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform_sound/RiffFixtures.h"
#include "sound/OggEncoder.h"
#include "sound/OggSoundData.h"
#include "sound/SoundData.h"
#include "sound/SoundTestSupport.h"
#include "sound/WavSoundData.h"

namespace {

class SoundFileTypesTest : public fixtures::ScriptedSoundTest {};

TEST_F(SoundFileTypesTest, TheExtensionChoosesTheDecoder) {
    const std::vector<std::uint8_t> wav =
        fixtures::Wav(fixtures::PcmShape{}, std::vector<std::uint8_t>(64, 0));
    const std::vector<std::uint8_t> ogg =
        fixtures::EncodeOgg(fixtures::Tone(800, 1, 8000), 1, 8000);
    struct Case {
        const char* name;
        bool isWav;
        int kind;  // 0 WAV, 1 Ogg, -1 none
    } cases[] = {
        {"a.wav", true, 0},  {"b.WAV", true, 0},   {"c.ogg", false, 1},
        {"d.OGG", false, 1}, {"e.Wav", true, -1},  {"f.mp3", true, -1},
        {"noext", true, -1}, {"g.b.wav", true, 0}, {"h.wav.ogg", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rejected names hold valid WAV bytes, so they can fail because of the name alone.
        WriteFile(c.name, c.isWav ? wav : ogg);
        platform::DirectSoundBuffer* buffer = nullptr;
        std::unique_ptr<SoundData> whole(OpenStaticSound(c.name, &buffer));
        EXPECT_EQ(whole != nullptr, c.kind >= 0);
        if (whole) {
            EXPECT_EQ(dynamic_cast<WavSoundData*>(whole.get()) != nullptr, c.kind == 0);
            EXPECT_EQ(dynamic_cast<OggSoundData*>(whole.get()) != nullptr, c.kind == 1);
            EXPECT_FALSE(whole->IsStreaming());
            ASSERT_NE(buffer, nullptr);
            buffer->Release();
            // Cleared so that the check after the stream open cannot pass on the old static
            // buffer.
            buffer = nullptr;
        }
        std::unique_ptr<SoundData> stream(OpenStreamSound(c.name, &buffer));
        EXPECT_EQ(stream != nullptr, c.kind >= 0);
        if (stream) {
            EXPECT_TRUE(stream->IsStreaming());
            ASSERT_NE(buffer, nullptr);
            buffer->Release();
        }
    }
}

TEST_F(SoundFileTypesTest, FailuresLeaveNoBuffer) {
    fixtures::PcmShape adpcm;
    adpcm.tag = 2;
    WriteFile("adpcm.wav", fixtures::Wav(adpcm, std::vector<std::uint8_t>(64, 0)));
    // A WAV with no sample bytes at all, which must fail just like an unsupported format or a
    // missing file.
    WriteFile("tiny.wav", fixtures::Wav(fixtures::PcmShape{}, {}));
    for (const char* name : {"adpcm.wav", "tiny.wav", "missing.wav"}) {
        SCOPED_TRACE(name);
        platform::DirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(OpenStaticSound(name, &buffer), nullptr);
        EXPECT_EQ(buffer, nullptr);
    }
    // The null pointers alone would not reveal a buffer that was created and then leaked, so the
    // device's own count is checked too.
    EXPECT_EQ(device_.LiveBuffers(), 0);
}

TEST_F(SoundFileTypesTest, StaticBufferCreationFailures) {
    WriteFile("a.wav", fixtures::Wav(fixtures::PcmShape{}, std::vector<std::uint8_t>(64, 0)));
    // The file itself is valid, so the failure can come from the device's buffer creation alone.
    device_.FailNextBuffer();
    platform::DirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(OpenStaticSound("a.wav", &buffer), nullptr);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(device_.LiveBuffers(), 0);
}

}  // namespace
