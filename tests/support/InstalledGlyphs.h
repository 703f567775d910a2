// A glyph source installed in the platform bundle while the object lives; the bundle it found
// comes back when it goes. Declare it after whatever installs the rest of the bundle.
#pragma once

#include "platform/Platform.h"

namespace test_support {

template <typename Source>
class InstalledGlyphs {
public:
    InstalledGlyphs() : previous_(platform::Current()) {
        platform::Platform bundle = previous_;
        bundle.glyphs = &source_;
        platform::Install(bundle);
    }
    ~InstalledGlyphs() { platform::Install(previous_); }
    InstalledGlyphs(const InstalledGlyphs&) = delete;
    InstalledGlyphs& operator=(const InstalledGlyphs&) = delete;

    Source& Glyphs() { return source_; }

private:
    Source source_;
    platform::Platform previous_;
};

}  // namespace test_support
