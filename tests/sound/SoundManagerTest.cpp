/*
 * Drives the sound manager against a scripted device that records plays, volumes and buffers, so
 * that no audio has to be rendered. Each test loads sounds into the music channel, the voice
 * channel or the numbered effects, then calls Update as a game loop would, once per frame. Update
 * carries out queued effects, advances fades and applies the current volume settings, so many
 * checks look at the device before and after it. Volumes are compared in hundredths of a decibel,
 * 2000 * log10(volume / scale) cut towards zero.
 */
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform_sound/RiffFixtures.h"
#include "sound/SoundBufferTable.h"
#include "sound/SoundTestSupport.h"
#include "sound/Volume.h"

namespace {

using fixtures::ScriptedBuffer;

class SoundManagerTest : public fixtures::ScriptedSoundTest {
protected:
    void SetUp() override {
        fixtures::ScriptedSoundTest::SetUp();
        // 16000 samples of stereo at 8000 Hz last one second, which is where the voice length of
        // 1000 ms comes from.
        const std::vector<std::uint8_t> wav =
            fixtures::Wav(fixtures::PcmShape{}, fixtures::BytesOf(fixtures::Pattern(16000)));
        for (const char* name : {"a.wav", "b.wav", "c.wav", "m.wav"}) {
            WriteFile(name, wav);
        }
        SetSetting("SEVolume", 10);
        SetSetting("VoiceVolume", 10);
        SetSetting("BGMVolume", 10);
        manager_ = SoundManager::Instance();
        ASSERT_NE(manager_, nullptr);
        // The voice and music channels must exist before anything is loaded into them. Settings
        // and scales are all 10, so a test starts at full volume, 0 dB.
        manager_->CreateChannels();
        manager_->SetVolumeScales(10, 10, 10);
    }
    // The DirectSound buffer behind a registry handle: the newest one made for it.
    ScriptedBuffer* Newest() { return device_.Last(); }

    // Not owned: the base fixture's TearDown destroys the singleton, so each test gets a new
    // manager.
    SoundManager* manager_ = nullptr;
};

TEST_F(SoundManagerTest, ChannelsAreMadeOnce) {
    EXPECT_NE(GetSoundBuffer(manager_->VoiceHandle()), nullptr);
    EXPECT_NE(GetSoundBuffer(manager_->BgmHandle()), nullptr);
    // Separate handles let a voice be loaded or stopped without touching the music.
    EXPECT_NE(manager_->VoiceHandle(), manager_->BgmHandle());
    EXPECT_EQ(SoundManager::Instance(), manager_);
}

TEST_F(SoundManagerTest, FadeOutStepsTheVolumeDownAndStops) {
    ASSERT_EQ(manager_->LoadBgm("m.wav"), 1);
    ScriptedBuffer* ring = Newest();
    manager_->PlayBgm();
    ASSERT_TRUE(ring->Playing());
    manager_->Update();
    manager_->FadeOutBgm(60);
    const std::size_t before = ring->Volumes().size();
    // A fade of 60 takes 60 updates: the first 59 each set one lower volume while the music plays
    // on, and the last one stops it.
    for (int i = 0; i < 59; ++i) {
        manager_->Update();
        EXPECT_TRUE(ring->Playing()) << "update " << i;
    }
    const std::vector<std::int32_t> volumes = ring->Volumes();
    ASSERT_EQ(volumes.size(), before + 59);
    for (int k = 59; k >= 1; --k) {
        // Update n of the fade sets the volume to (60 - n) / 60. The first gives 2000 * log10(59 /
        // 60) = -14.6, cut to -14, and the 30th gives half volume, -602.
        const int expected = static_cast<int>(std::trunc(2000 * std::log10(k / 60.0)));
        EXPECT_EQ(volumes[before + 59 - k], expected) << "k = " << k;
    }
    EXPECT_EQ(volumes[before], -14);
    EXPECT_EQ(volumes[before + 29], -602);
    EXPECT_EQ(volumes[before + 57], -2954);
    EXPECT_EQ(volumes[before + 58], -3556);
    manager_->Update();
    EXPECT_FALSE(ring->Playing());
    // The channel stays active: its volume goes on being set, at the full set volume.
    manager_->Update();
    EXPECT_EQ(ring->Volumes().back(), 0);
}

TEST_F(SoundManagerTest, FadeEdges) {
    ASSERT_EQ(manager_->LoadBgm("m.wav"), 1);
    ScriptedBuffer* ring = Newest();
    manager_->PlayBgm();
    // A fade of one update has no intermediate step, so the first update already stops the music.
    manager_->FadeOutBgm(1);
    manager_->Update();
    EXPECT_FALSE(ring->Playing());

    // Playing again ends a running fade.
    manager_->PlayBgm();
    manager_->FadeOutBgm(10);
    manager_->Update();
    // One update into a fade of 10 leaves 9 tenths of the volume.
    EXPECT_EQ(ring->Volumes().back(), VolumeToDecibels(9, 10));
    manager_->PlayBgm();
    // Twice the length of the fade: had it survived PlayBgm, the music would have stopped within
    // these updates.
    for (int i = 0; i < 20; ++i) {
        manager_->Update();
    }
    EXPECT_TRUE(ring->Playing());
    EXPECT_EQ(ring->Volumes().back(), 0);
}

TEST_F(SoundManagerTest, PlayBgmStartsAtTheTenScaleThenTheMusicScale) {
    SetSetting("BGMVolume", 5);
    // PlayBgm divides the setting by 10, giving 5 / 10 or -602, while Update divides by the music
    // scale of 20, giving 5 / 20 or -1204. The start volume therefore holds only until the next
    // update.
    manager_->SetVolumeScales(10, 10, 20);
    ASSERT_EQ(manager_->LoadBgm("m.wav"), 1);
    ScriptedBuffer* ring = Newest();
    manager_->PlayBgm();
    EXPECT_EQ(ring->Volumes().back(), -602);
    manager_->Update();
    EXPECT_EQ(ring->Volumes().back(), -1204);
}

TEST_F(SoundManagerTest, NoMusicNoPlay) {
    // The music channel exists but is empty, so playing it must neither fail nor create a device
    // buffer.
    manager_->PlayBgm();
    manager_->Update();
    EXPECT_EQ(device_.Buffers().size(), 0u);
    EXPECT_EQ(manager_->LoadBgm("missing.ogg"), 0);
    manager_->PlayBgm();
    EXPECT_EQ(device_.LiveBuffers(), 0);
}

TEST_F(SoundManagerTest, VoiceVolumeZeroRefusesAndStopsVoices) {
    SetSetting("VoiceVolume", 0);
    EXPECT_EQ(manager_->LoadVoice("a.wav"), 0);
    // The load is refused before a device buffer is made, not made and then dropped.
    EXPECT_EQ(device_.Buffers().size(), 0u);

    SetSetting("VoiceVolume", 10);
    ASSERT_EQ(manager_->LoadVoice("a.wav"), 1);
    ScriptedBuffer* voice = Newest();
    EXPECT_EQ(manager_->GetVoiceLength(), 1000);
    manager_->PlayVoice();
    EXPECT_TRUE(voice->Playing());
    manager_->Update();
    EXPECT_TRUE(voice->Playing());
    SetSetting("VoiceVolume", 0);
    // Update reads the setting again, so turning voices off silences one that is already playing.
    manager_->Update();
    EXPECT_FALSE(voice->Playing());
}

TEST_F(SoundManagerTest, VoiceVolumeFollowsTheSetting) {
    ASSERT_EQ(manager_->LoadVoice("a.wav"), 1);
    ScriptedBuffer* voice = Newest();
    SetSetting("VoiceVolume", 5);
    manager_->PlayVoice();
    EXPECT_EQ(voice->Volumes().back(), -602);
    SetSetting("VoiceVolume", 9);
    manager_->Update();
    // 2000 * log10(9 / 10) is -91.5, cut to -91. The new setting reaches the playing voice without
    // another PlayVoice.
    EXPECT_EQ(voice->Volumes().back(), -91);
    // The voice ends by itself: the next update notices, and stops setting its volume.
    voice->SetPlaying(false);
    manager_->Update();
    // Counted after the update that notices the end, since what matters is that later updates add
    // no volume.
    const std::size_t count = voice->Volumes().size();
    manager_->Update();
    EXPECT_EQ(voice->Volumes().size(), count);
}

TEST_F(SoundManagerTest, TheSameVoiceIsNotLoadedTwice) {
    ASSERT_EQ(manager_->LoadVoice("a.wav"), 1);
    const std::size_t made = device_.Buffers().size();
    EXPECT_EQ(manager_->LoadVoice("a.wav"), 1);
    // Asking for the loaded name again answers 1 straight away and keeps the existing buffer.
    EXPECT_EQ(device_.Buffers().size(), made);
    EXPECT_EQ(manager_->LoadVoice("b.wav"), 1);
    // Buffers() also counts released buffers, so this shows one new creation even though the first
    // voice's buffer is gone.
    EXPECT_EQ(device_.Buffers().size(), made + 1);
}

TEST_F(SoundManagerTest, AFailedVoiceLoadForgetsTheName) {
    ASSERT_EQ(manager_->LoadVoice("a.wav"), 1);
    EXPECT_EQ(manager_->LoadVoice("missing.wav"), 0);
    // The old voice is released before the new file is opened, so a failed load leaves the channel
    // empty rather than keeping the old sound.
    EXPECT_EQ(manager_->GetVoiceLength(), 0);
    EXPECT_EQ(device_.LiveBuffers(), 0);
    // Asked again, the old name is loaded again instead of answering 1 over an empty channel.
    const std::size_t made = device_.Buffers().size();
    EXPECT_EQ(manager_->LoadVoice("a.wav"), 1);
    EXPECT_EQ(device_.Buffers().size(), made + 1);
    EXPECT_EQ(device_.LiveBuffers(), 1);
    EXPECT_EQ(manager_->LoadVoice(""), 0);
}

TEST_F(SoundManagerTest, EffectsAreNumberedInLoadOrder) {
    EXPECT_EQ(manager_->LoadSe("a.wav"), 0);
    // A failed load uses up no number: the next effect that loads gets 1.
    EXPECT_EQ(manager_->LoadSe("missing.wav"), -1);
    EXPECT_EQ(manager_->LoadSe("b.wav"), 1);
    EXPECT_EQ(manager_->LoadSe("nothing.mp3"), -1);
    EXPECT_EQ(manager_->LoadSe("c.wav"), 2);
    // The failed loads made no buffers, so position in this list equals the effect's index.
    const std::vector<ScriptedBuffer*> buffers = device_.Buffers();
    ASSERT_EQ(buffers.size(), 3u);

    SetSetting("SEVolume", 5);
    manager_->PlaySe(2);
    manager_->PlaySe(0);
    manager_->PlaySe(0);  // twice before the update: once
    manager_->PlaySe(3);  // past the table: nothing
    manager_->PlaySe(-1);
    EXPECT_FALSE(buffers[0]->Playing());
    manager_->Update();
    EXPECT_EQ(buffers[0]->Plays(), 1);
    EXPECT_EQ(buffers[1]->Plays(), 0);
    EXPECT_EQ(buffers[2]->Plays(), 1);
    // Queued effects start in index order, not in the order requested: 0 plays before 2 although 2
    // was asked for first.
    EXPECT_LT(buffers[0]->LastPlayStamp(), buffers[2]->LastPlayStamp());
    EXPECT_EQ(buffers[0]->Volumes().back(), -602);
    // The first update consumed the requests, so a second one must not play them again.
    manager_->Update();
    EXPECT_EQ(buffers[0]->Plays(), 1);
}

TEST_F(SoundManagerTest, ReleasedEffectsKeepTheirIndexesSilent) {
    ASSERT_EQ(manager_->LoadSe("a.wav"), 0);
    ASSERT_EQ(manager_->LoadSe("b.wav"), 1);
    manager_->ReleaseAllSe();
    EXPECT_EQ(device_.LiveBuffers(), 0);
    // The next effect continues the count and takes a freed handle.
    EXPECT_EQ(manager_->LoadSe("c.wav"), 2);
    ScriptedBuffer* c = Newest();
    // The new effect may sit behind a handle that index 0 or 1 used before. Playing those indexes
    // must not reach it, so they have to forget their handles on release.
    manager_->PlaySe(0);
    manager_->PlaySe(1);
    manager_->Update();
    EXPECT_EQ(c->Plays(), 0);
    // A released index cannot be brought back by a reload, even with a valid file.
    EXPECT_EQ(manager_->ReloadSe(0, "a.wav"), 0);
    manager_->PlaySe(2);
    manager_->Update();
    EXPECT_EQ(c->Plays(), 1);
}

TEST_F(SoundManagerTest, ReloadKeepsTheIndex) {
    ASSERT_EQ(manager_->LoadSe("a.wav"), 0);
    EXPECT_EQ(manager_->ReloadSe(0, "b.wav"), 1);
    // The failed reload leaves index 0 silent but still assigned, which is why the later reload
    // with c.wav succeeds.
    EXPECT_EQ(manager_->ReloadSe(0, "missing.wav"), 0);
    EXPECT_EQ(manager_->ReloadSe(1, "b.wav"), 0);
    EXPECT_EQ(manager_->ReloadSe(-1, "b.wav"), 0);
    EXPECT_EQ(manager_->ReloadSe(0, "c.wav"), 1);
    manager_->PlaySe(0);
    manager_->Update();
    EXPECT_EQ(Newest()->Plays(), 1);
}

TEST_F(SoundManagerTest, AfterTheDeviceIsReleasedNothingHappens) {
    ASSERT_EQ(manager_->LoadSe("a.wav"), 0);
    ASSERT_EQ(manager_->LoadBgm("m.wav"), 1);
    manager_->PlayBgm();
    // Frees the device's buffers while the manager and its channels live on, so each call below
    // has to cope with sounds that have vanished.
    ReleaseDirectSound();
    manager_->PlaySe(0);
    manager_->PlayVoice();
    manager_->PlayBgm();
    manager_->FadeOutBgm(3);
    manager_->Update();
    EXPECT_EQ(manager_->LoadVoice("a.wav"), 0);
    EXPECT_EQ(manager_->LoadBgm("m.wav"), 0);
    EXPECT_EQ(device_.LiveBuffers(), 0);
}

}  // namespace
