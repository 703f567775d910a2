/*
 * Plays an effect, a voice and looping music together through the sound manager and compares the
 * captured mixer output sample by sample with a sum computed here. The sounds are written as
 * files, loaded into the manager and started, then the mixer is pumped in steps of 100 ms. Between
 * steps the test waits for the streaming refill thread, because pumping runs much faster than real
 * time.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform_sound/RiffFixtures.h"
#include "sound/OggEncoder.h"
#include "sound/SoundManager.h"
#include "sound/SoundTestSupport.h"

namespace {

using fixtures::kMixRate;

class SoundManagerPlaybackTest : public fixtures::MixedSoundTest {};

// An effect, a voice and looping Ogg music through the manager and the real mixer: what the
// mixer puts out is the three sounds summed, the music repeated without a gap.
TEST_F(SoundManagerPlaybackTest, EffectVoiceAndMusicAreMixedAsTheyAre) {
    const std::vector<std::int16_t> effect = fixtures::Pattern(2 * kMixRate / 5, 7);      // 200 ms
    const std::vector<std::int16_t> voice = fixtures::Pattern(2 * 3 * kMixRate / 10, 8);  // 300 ms
    const std::vector<std::uint8_t> ogg =
        fixtures::EncodeOgg(fixtures::Tone(kMixRate / 2, 2, kMixRate), 2, kMixRate);
    // Ogg is lossy, so the expected music is the decoded file and not the tone that was encoded.
    const std::vector<std::int16_t> music = fixtures::DecodeOgg(ogg);
    ASSERT_EQ(music.size(), kMixRate);  // half a second of stereo
    WriteFile("se.wav", fixtures::Wav(fixtures::PcmShape{}, fixtures::BytesOf(effect)));
    WriteFile("voice.wav", fixtures::Wav(fixtures::PcmShape{}, fixtures::BytesOf(voice)));
    WriteFile("bgm.ogg", ogg);
    // A setting of 10 on a scale of 10 is full volume, which leaves the samples unscaled and lets
    // the sum be compared exactly.
    SetSetting("SEVolume", 10);
    SetSetting("VoiceVolume", 10);
    SetSetting("BGMVolume", 10);

    SoundManager* manager = SoundManager::Instance();
    manager->CreateChannels();
    manager->SetVolumeScales(10, 10, 10);
    const int se = manager->LoadSe("se.wav");
    ASSERT_EQ(se, 0);
    ASSERT_EQ(manager->LoadVoice("voice.wav"), 1);
    EXPECT_EQ(manager->GetVoiceLength(), 300);
    ASSERT_EQ(manager->LoadBgm("bgm.ogg"), 1);
    manager->PlayBgm();
    manager->PlayVoice();
    manager->PlaySe(se);
    // PlaySe only queues the effect and Update starts it, so this must come before the first pump
    // for all three sounds to begin at sample 0.
    manager->Update();

    for (int frame = 0; frame < 25; ++frame) {
        device_.Pump(kMixRate / 10);
        const std::uint64_t seen = device_.Mixer().PositionQueries();
        // Three more cursor queries mean that the refill thread has finished a pass that saw the
        // new position. The limit of 5000 short delays keeps a stalled thread from hanging the
        // test.
        for (int waited = 0; device_.Mixer().PositionQueries() < seen + 3 && waited < 5000;
             ++waited) {
            SDL_Delay(1);
        }
        manager->Update();
    }

    const std::vector<std::int16_t>& out = device_.Captured();
    // 25 steps of 800 stereo frames make 40000 samples, five laps of the 8000-sample music.
    ASSERT_EQ(out.size(), 25u * kMixRate / 10 * 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        int expected = music[i % music.size()];
        expected += i < effect.size() ? effect[i] : 0;
        expected += i < voice.size() ? voice[i] : 0;
        // The mixer saturates at the 16-bit limits, so the expected sum is clamped the same way.
        ASSERT_EQ(out[i], std::clamp(expected, -32768, 32767)) << "sample " << i;
    }
}

}  // namespace
