// One play of the built demo game on the headless platform: the game's own application with
// the demo's archive and music in a temporary program folder, real fonts, and a script of steps
// on frame numbers of the fake clock. Frame n is the n-th run of the game's frame; a step of
// frame n runs after that frame's input poll, so input it gives is seen from frame n + 1 on, and
// a capture it takes is the picture on screen as frame n begins (the one frame n - 1 presented).
// The sound mixer is pumped one frame period at every frame, so sounds advance with the game.
//
//     e2e::DemoPlay play;
//     play.At(100).Capture("title");
//     play.At(120).Click(320, 300);
//     play.At(200).Quit();
//     ASSERT_EQ(play.Run(), 0);
//     EXPECT_TRUE(e2e::MatchesReference("title", play.Frame("title")));
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/HeadlessWindowPlatform.h"
#include "platform/glyphs/FreeTypeGlyphSource.h"
#include "support/InstalledGlyphs.h"

namespace e2e {

class DemoPlay {
public:
    // Output samples mixed per frame: 44100 Hz at 60 frames a second.
    static constexpr std::size_t kSamplesPerFrame = 735;
    // A play that has not quit by then is ended, and Run reports it.
    static constexpr int kFrameLimit = 6000;

    // The steps of one frame, in the order they were added.
    class Steps {
    public:
        Steps& Capture(const std::string& name);
        // The cursor placed at a screen position.
        Steps& MoveTo(int x, int y);
        // The cursor placed, the left button pressed now and released three frames later.
        Steps& Click(int x, int y);
        Steps& RightClick();
        // A key (DirectInput scan code) pressed now and released after the frames given.
        Steps& Key(std::uint8_t code, int holdFrames = 3);
        Steps& Quit();
        Steps& Do(std::function<void()> action);

    private:
        friend class DemoPlay;
        // Presses (true) or releases (false) a button or a key.
        using Press = std::function<void(platform::headless::HeadlessInputSource&, bool)>;

        Steps(DemoPlay& play, int frame) : play_(play), frame_(frame) {}
        // Pressed now, released the frames given later.
        Steps& Hold(int frames, Press press);
        DemoPlay& play_;
        int frame_;
    };

    // A fresh program folder holding the built demo's archive and music files.
    DemoPlay();
    DemoPlay(const DemoPlay&) = delete;
    DemoPlay& operator=(const DemoPlay&) = delete;

    // The settings and save files an earlier play left, as a later start of the game finds them.
    void CarryFilesFrom(DemoPlay& earlier);

    Steps At(int frame) { return Steps(*this, frame); }
    // The output mixed during count frames from the frame given, interleaved left and right.
    void RecordAudio(int fromFrame, int count);

    // Runs the game until it quits; its exit code, or -1 when the frame limit ended it.
    int Run();

    int FramesRun() const { return frame_; }
    // A captured picture, 640 x 480 rows of 0xFFRRGGBB; empty when it was never taken.
    const std::vector<std::uint32_t>& Frame(const std::string& name) const;
    const std::vector<std::int16_t>& Audio() const { return audio_; }

    test_support::HeadlessWindowPlatform& Platform() { return platform_; }
    test_support::TempProgramFolder& Folder() { return platform_.Folder(); }

private:
    class PlayedGame;

    void Add(int frame, std::function<void()> action);
    // Once per game frame, from the game's own drawable update.
    void OnFrame();

    test_support::HeadlessWindowPlatform platform_;
    test_support::InstalledGlyphs<platform::FreeTypeGlyphSource> glyphs_;
    std::multimap<int, std::function<void()>> steps_;
    std::map<std::string, std::vector<std::uint32_t>> frames_;
    int audioFrom_ = -1;
    int audioCount_ = 0;
    std::vector<std::int16_t> audio_;
    int frame_ = 0;
    bool limitReached_ = false;
};

// The level of interleaved 16-bit samples: the root mean square in decibels of full scale,
// -200 for silence.
double RmsDecibels(const std::vector<std::int16_t>& samples);

}  // namespace e2e
