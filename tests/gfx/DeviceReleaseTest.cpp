/*
 * Starts a headless device, fills the registries, calls ReleaseDevice and checks what is left and
 * in which order things went. The two callbacks append to g_events, which the first test compares
 * with the expected order, so it is cleared before they are registered. The later tests go on
 * using the module after a release, with a second start or with stale handles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/Device.h"
#include "gfx/EngineDevice.h"
#include "gfx/IndexBuffer.h"
#include "gfx/Textures.h"

namespace {

std::vector<std::string> g_events;
// A global because FirstCallback takes no argument and has to look the texture up by itself.
int g_texture = -1;

void FirstCallback() {
    // The registries are still full when the callbacks run.
    g_events.push_back(GetTexture(g_texture) != nullptr ? "first, texture alive" : "first");
}

void SecondCallback() {
    g_events.push_back("second");
}

TEST(DeviceRelease, CallbacksFirstThenEveryRegistryThenTheDevice) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    g_events.clear();
    g_texture = CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED);
    // Copied out before the release, so that the later lookup uses the old handle whatever the
    // state holds by then.
    const int buffer = GetDeviceState().quadIndexBuffer;
    AddReleaseCallback(FirstCallback);
    AddReleaseCallback(SecondCallback);
    EXPECT_EQ(engine.Graphics().LiveDeviceCount(), 1);

    ReleaseDevice();

    EXPECT_EQ(g_events, (std::vector<std::string>{"first, texture alive", "second"}));
    EXPECT_EQ(GetTexture(g_texture), nullptr);
    EXPECT_EQ(GetIndexBuffer(buffer), nullptr);
    EXPECT_EQ(GetDevice(), nullptr);
    EXPECT_EQ(GetDeviceState().direct3d, nullptr);
    EXPECT_EQ(GetDeviceState().defaultRenderTarget, nullptr);
    EXPECT_EQ(GetDeviceState().defaultDepthStencil, nullptr);
    EXPECT_EQ(engine.Graphics().LiveDeviceCount(), 0);

    // The callback list is emptied, and a second release does nothing more.
    ReleaseDevice();
    EXPECT_EQ(g_events.size(), 2u);
}

TEST(DeviceRelease, AfterAReleaseHandlesStartAgainAtZero) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED);
    CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED);
    ReleaseDevice();
    engine.StartOrFail();
    // Two textures existed before the release, so a registry that kept its slots would not hand
    // out 0 here.
    EXPECT_EQ(CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED), 0);
}

TEST(DeviceRelease, HandlesHeldAfterTheReleaseAreHarmless) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    const int texture = CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED);
    ReleaseDevice();
    EXPECT_EQ(DeleteTexture(texture), 0);
    BindTexture(texture, 0);
    FillTextureRect(texture, 0, 0, 1, 1, 1, 1, 1, 1);
    // Without a device a frame is refused with a negative result, while deleting the stale handle
    // above returns 0.
    EXPECT_LT(BeginFrame(0, 0, 0), 0);
}

}  // namespace
