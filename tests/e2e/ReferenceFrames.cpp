/*
 * Compares a captured 640 x 480 frame with a stored PNG, or stores the frame as that PNG when the
 * environment asks for it. MatchesReference drives the helpers: it turns away a frame of the wrong
 * size first, then either writes the reference or decodes it and counts the differing pixels. When
 * the reference cannot be used, or when pixels differ, the frame goes to e2e_frames/ under the
 * current directory before the failure is returned.
 */
#include "e2e/ReferenceFrames.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/graphics/ImageCodecs.h"
#include "platform_graphics/writers/ImageWriters.h"

namespace e2e {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

bool Writing() {
    const char* value = std::getenv("E2E_WRITE_REFERENCES");
    return value != nullptr && std::string(value) == "1";
}

bool WritePng(const std::filesystem::path& path, const std::vector<std::uint32_t>& frame) {
    const test_images::Bytes png =
        test_images::WritePng(kWidth, kHeight, frame, test_images::PngKind::kRgb);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open sets the stream's fail bit and the write then does nothing, so it comes back
    // as false here.
    return static_cast<bool>(out);
}

bool ReadPng(const std::filesystem::path& path, platform::DecodedImage& image) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    platform::ImageHeader header;
    // A missing file reads as no bytes at all, so the empty check answers false before the decoder
    // is called.
    return !bytes.empty() && platform::DecodeImage(bytes, header, image);
}

std::string Hex(std::uint32_t pixel) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", pixel & 0xFFFFFFu);
    return text;
}

}  // namespace

::testing::AssertionResult MatchesReference(const std::string& name,
                                            const std::vector<std::uint32_t>& frame) {
    // The PNG writer and the comparison loop both rely on exactly 307200 pixels. An empty vector
    // from a failed capture stops here, also when references are being written.
    if (frame.size() != std::size_t{kWidth} * kHeight) {
        return ::testing::AssertionFailure() << name << ": no 640 x 480 frame was captured";
    }
    const std::filesystem::path reference =
        std::filesystem::path(ENGINE_E2E_REFERENCE_DIR) / (name + ".png");
    if (Writing()) {
        if (!WritePng(reference, frame)) {
            return ::testing::AssertionFailure() << "cannot write " << reference;
        }
        return ::testing::AssertionSuccess();
    }
    const std::filesystem::path actual = std::filesystem::path("e2e_frames") / (name + ".png");
    platform::DecodedImage image;
    if (!ReadPng(reference, image) || image.width != kWidth || image.height != kHeight) {
        WritePng(actual, frame);
        return ::testing::AssertionFailure()
               << "no 640 x 480 reference " << reference << "; the frame is in " << actual;
    }
    std::size_t differing = 0;
    std::size_t first = 0;
    // Runs from the last pixel to the first, so the value left in first is the lowest differing
    // index.
    for (std::size_t i = frame.size(); i-- > 0;) {
        // Alpha is forced to 0xFF on both sides: 0x00102030 and 0xFF102030 count as equal.
        if ((frame[i] | 0xFF000000u) != (image.pixels[i] | 0xFF000000u)) {
            ++differing;
            first = i;
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    WritePng(actual, frame);
    // The index is turned back into column and row: 1290 is reported as (10, 2).
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixels differ from " << reference << ", the first at ("
           << first % kWidth << ", " << first / kWidth << "): " << Hex(frame[first])
           << " instead of " << Hex(image.pixels[first]) << "; the frame is in "
           << std::filesystem::absolute(actual);
}

}  // namespace e2e
