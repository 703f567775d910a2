// A program folder with a fake clock, a headless window facility on that clock and an
// in-process instance guard, all installed in the platform bundle while the object lives.
#pragma once

#include <ostream>

#include "platform/Platform.h"
#include "platform/graphics/HeadlessGraphics.h"
#include "platform/headless/HeadlessInstanceGuard.h"
#include "platform/headless/HeadlessWindow.h"
#include "platform/input/headless/HeadlessInputSource.h"
#include "platform/sound/HeadlessSoundDevice.h"
#include "support/TempProgramFolder.h"

namespace platform {

// Must stand in the namespace of Rect: GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << "}";
}

}  // namespace platform

namespace test_support {

// Objects may be nested if they end in reverse order, since each puts back the bundle it found.
class HeadlessWindowPlatform {
public:
    HeadlessWindowPlatform() : window_(&folder_.Clock()) {
        // The folder_ member is built by now, so the bundle read here already holds its services;
        // the copy keeps them and replaces just the five set below.
        previous_ = platform::Current();
        platform::Platform bundle = previous_;
        bundle.window = &window_;
        bundle.instance = &guard_;
        bundle.sound = &sound_;
        bundle.graphics = graphics_.get();
        bundle.input = &input_;
        platform::Install(bundle);
    }
    // Runs before the members are destroyed, so the bundle does not point at dead objects.
    ~HeadlessWindowPlatform() { platform::Install(previous_); }
    // A copy would restore the old bundle a second time, while the installed pointers still led to
    // the first object.
    HeadlessWindowPlatform(const HeadlessWindowPlatform&) = delete;
    HeadlessWindowPlatform& operator=(const HeadlessWindowPlatform&) = delete;

    TempProgramFolder& Folder() { return folder_; }
    platform::headless::FakeClock& Clock() { return folder_.Clock(); }
    platform::headless::HeadlessWindow& Window() { return window_; }
    platform::headless::HeadlessInstanceGuard& Guard() { return guard_; }
    platform::HeadlessGraphics& Graphics() { return *graphics_; }
    platform::headless::HeadlessInputSource& Input() { return input_; }
    platform::HeadlessSoundDevice& Sound() { return sound_; }

private:
    // Declared before window_, which takes its clock: members are built in this order and
    // destroyed in reverse, so the clock outlives the window.
    TempProgramFolder folder_;
    platform::headless::HeadlessWindow window_;
    platform::headless::HeadlessInstanceGuard guard_;
    platform::HeadlessSoundDevice sound_;
    std::unique_ptr<platform::HeadlessGraphics> graphics_ = platform::CreateHeadlessGraphics();
    platform::headless::HeadlessInputSource input_;
    platform::Platform previous_;
};

}  // namespace test_support
