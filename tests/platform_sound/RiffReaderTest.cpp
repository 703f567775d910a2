#include "platform/sound/RiffReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "platform_sound/RiffFixtures.h"

namespace {

using fixtures::Riff;
using platform::FourCc;
using platform::RiffChunk;
using platform::RiffReader;

constexpr std::uint32_t kWave = FourCc('W', 'A', 'V', 'E');
constexpr std::uint32_t kFmt = FourCc('f', 'm', 't', ' ');
constexpr std::uint32_t kData = FourCc('d', 'a', 't', 'a');

struct StreamCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Every case runs over memory and over a C stream: the two must agree.
class RiffReaderTest : public ::testing::TestWithParam<bool> {
protected:
    std::unique_ptr<RiffReader> Reader(const std::vector<std::uint8_t>& bytes) {
        if (!GetParam()) {
            return std::make_unique<RiffReader>(bytes.data(), bytes.size());
        }
        stream_.reset(std::tmpfile());
        if (!bytes.empty()) {
            std::fwrite(bytes.data(), 1, bytes.size(), stream_.get());
        }
        return std::make_unique<RiffReader>(stream_.get());
    }
    std::unique_ptr<std::FILE, StreamCloser> stream_;
};

TEST_P(RiffReaderTest, FindsChunksWithinTheirParentPastPaddedOddChunks) {
    const std::vector<std::uint8_t> bytes =
        Riff({{"LIST", {1, 2, 3}, {}}, {"fmt ", {9, 8, 7, 6}, {}}, {"data", {5, 5}, {}}});
    auto reader = Reader(bytes);
    ASSERT_TRUE(reader->IsOpen());
    RiffChunk riff, fmt, data;
    ASSERT_TRUE(reader->FindRiff(kWave, riff));
    EXPECT_EQ(riff.dataOffset, 8u);
    EXPECT_EQ(reader->Position(), 12u);
    ASSERT_TRUE(reader->FindChunk(kFmt, riff, fmt));
    EXPECT_EQ(fmt.dataOffset, 12u + 8 + 4 + 8);  // the 3-byte LIST and its pad byte skipped
    EXPECT_EQ(fmt.size, 4u);
    std::uint8_t got[4] = {};
    EXPECT_EQ(reader->Read(got, 4), 4u);
    EXPECT_EQ(got[0], 9);
    EXPECT_EQ(got[3], 6);
    reader->Ascend(fmt);
    ASSERT_TRUE(reader->FindChunk(kData, riff, data));
    EXPECT_EQ(data.size, 2u);
}

TEST_P(RiffReaderTest, RefusesWhatIsNotThere) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool riff;
        bool fmt;
    };
    const Case cases[] = {
        {"no RIFF header", Riff({{"fmt ", {1, 2}, {}}}, "WAVE", std::nullopt, "RIFX"), false,
         false},
        {"another form", Riff({{"fmt ", {1, 2}, {}}}, "AVI "), false, false},
        {"empty file", {}, false, false},
        {"header cut short", {'R', 'I', 'F', 'F', 4, 0}, false, false},
        {"no fmt chunk", Riff({{"data", {1, 2}, {}}}), true, false},
        // A chunk whose size runs past the file ends the search instead of reading beyond it.
        {"chunk before fmt claims too much",
         Riff({{"junk", {1, 2}, 0x7FFFFFF0u}, {"fmt ", {1, 2}, {}}}), true, false},
        // The RIFF chunk holds only its form type: the fmt chunk behind it is not its child.
        {"fmt past the RIFF chunk's end", Riff({{"fmt ", {1, 2}, {}}}, "WAVE", 4u), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reader = Reader(c.bytes);
        RiffChunk riff, fmt;
        ASSERT_EQ(reader->FindRiff(kWave, riff), c.riff);
        if (c.riff) {
            EXPECT_EQ(reader->FindChunk(kFmt, riff, fmt), c.fmt);
        }
    }
}

TEST_P(RiffReaderTest, SearchGoesOnFromTheCurrentPosition) {
    // data before fmt: after ascending out of fmt, no data chunk lies ahead.
    const std::vector<std::uint8_t> bytes = Riff({{"data", {1, 2}, {}}, {"fmt ", {3, 4}, {}}});
    auto reader = Reader(bytes);
    RiffChunk riff, fmt, data;
    ASSERT_TRUE(reader->FindRiff(kWave, riff));
    ASSERT_TRUE(reader->FindChunk(kFmt, riff, fmt));
    reader->Ascend(fmt);
    EXPECT_FALSE(reader->FindChunk(kData, riff, data));
}

TEST_P(RiffReaderTest, ChunksAreCutToTheFile) {
    // Both the RIFF chunk and the data chunk claim more than the file holds.
    const std::vector<std::uint8_t> bytes =
        Riff({{"fmt ", {1, 2}, {}}, {"data", {1, 2, 3, 4, 5, 6}, 100000u}}, "WAVE", 0x7FFFFFFFu);
    auto reader = Reader(bytes);
    RiffChunk riff, fmt, data;
    ASSERT_TRUE(reader->FindRiff(kWave, riff));
    EXPECT_EQ(riff.size, bytes.size() - 8);
    ASSERT_TRUE(reader->FindChunk(kFmt, riff, fmt));
    reader->Ascend(fmt);
    ASSERT_TRUE(reader->FindChunk(kData, riff, data));
    EXPECT_EQ(data.declaredSize, 100000u);
    EXPECT_EQ(data.size, 6u);
    std::uint8_t buffer[64];
    EXPECT_EQ(reader->Read(buffer, sizeof buffer), 6u);
    EXPECT_EQ(reader->Read(buffer, sizeof buffer), 0u);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndStream, RiffReaderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Stream" : "Memory"; });

}  // namespace
