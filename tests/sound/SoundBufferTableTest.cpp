/*
 * Exercises the global table that hands out integer handles for static and streaming sound
 * buffers. The tests create buffers, look them up by handle and delete them, checking which handle
 * comes next and that a freed or out-of-range handle yields null. No sound device is installed
 * here, so the buffers stay empty throughout.
 */
#include "sound/SoundBufferTable.h"

#include <gtest/gtest.h>

#include <string>

#include "sound/StaticSoundBuffer.h"
#include "sound/StreamSoundBuffer.h"

namespace {

class SoundBufferTableTest : public ::testing::Test {
protected:
    // The table outlives a test, so it is emptied here; otherwise the next test's first handle
    // would not be 0.
    void TearDown() override { DeleteAllSoundBuffers(); }
};

TEST_F(SoundBufferTableTest, HandlesAreReusedLastFreedFirst) {
    // A script of operations: 'c' creates (expecting the handle), 'd' deletes.
    struct Step {
        char op;
        int handle;
    } steps[] = {{'c', 0},  {'c', 1}, {'c', 2}, {'d', 1},
                 {'d', 0},  {'d', 0},  // a second delete of the same handle frees nothing
                 {'d', 7},             // out of range: nothing
                 {'d', -1}, {'c', 0}, {'c', 1}, {'c', 3}};
    // Deleting 1 and then 0 leaves 0 as the most recently freed, so the creates return 0, then 1,
    // and then the table grows to 3. Had the second delete of 0 freed it again, 0 would be handed
    // out twice.
    for (const Step& s : steps) {
        if (s.op == 'c') {
            EXPECT_EQ(CreateStaticSoundBuffer(), s.handle);
        } else {
            DeleteSoundBuffer(s.handle);
            EXPECT_EQ(GetSoundBuffer(s.handle), nullptr) << s.handle;
        }
    }
    DeleteAllSoundBuffers();
    EXPECT_EQ(CreateStaticSoundBuffer(), 0);
}

TEST_F(SoundBufferTableTest, LookupsOutsideTheTableFindNothing) {
    const int a = CreateStaticSoundBuffer();
    const int b = CreateStreamSoundBuffer();
    EXPECT_NE(dynamic_cast<StaticSoundBuffer*>(GetSoundBuffer(a)), nullptr);
    EXPECT_NE(dynamic_cast<StreamSoundBuffer*>(GetSoundBuffer(b)), nullptr);
    EXPECT_EQ(GetSoundBuffer(-1), nullptr);
    EXPECT_EQ(GetSoundBuffer(2), nullptr);
    DeleteSoundBuffer(a);
    EXPECT_EQ(GetSoundBuffer(a), nullptr);
    EXPECT_EQ(CreateStaticSoundBuffer(), a);
    EXPECT_NE(GetSoundBuffer(a), nullptr);
}

TEST_F(SoundBufferTableTest, EmptyBuffersAreNotReady) {
    // Both buffers are created before the first pass, so the loop sees two different handles.
    for (int handle : {CreateStaticSoundBuffer(), CreateStreamSoundBuffer()}) {
        SoundBuffer* buffer = GetSoundBuffer(handle);
        EXPECT_EQ(buffer->IsReady(), 0);
        EXPECT_EQ(buffer->IsLoaded(), 0);
        EXPECT_EQ(buffer->GetLength(), 0);
        // No device: nothing to load, and every other operation does nothing.
        EXPECT_EQ(buffer->Load("a.wav", 1), 1);
        buffer->Play();
        buffer->Stop();
        EXPECT_EQ(buffer->IsPlaying(), 0);
    }
}

}  // namespace
