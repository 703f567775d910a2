/*
 * Checks the mapping between an output window of some size and the 640 x 480 client space, first
 * from output to client against fixed values, then there and back.
 */
#include "platform/input/Letterbox.h"

#include <gtest/gtest.h>

namespace {

struct OutputCase {
    int outputWidth, outputHeight;
    double outputX, outputY;
    int clientX, clientY;
};

TEST(Letterbox, OutputPositionsBecomeClientPixels) {
    const OutputCase cases[] = {
        {640, 480, 0, 0, 0, 0},
        {640, 480, 639.5, 479.5, 639, 479},
        {640, 480, -3, 700, -3, 700},        // outside the window stays outside
        {1280, 960, 1279, 959, 639, 479},    // doubled
        {1920, 1080, 240, 0, 0, 0},          // bars left and right: scale 2.25, offset 240
        {1920, 1080, 239, 540, -1, 240},     // on the left bar
        {1920, 1080, 1680, 1079, 640, 479},  // right bar begins at 1680
        {800, 1000, 0, 200, 0, 0},           // bars above and below: scale 1.25, offset 200
        {0, 0, 12, 34, 12, 34},              // no size yet: one to one
    };
    for (const OutputCase& c : cases) {
        int x = 0;
        int y = 0;
        // Results have to be rounded down: 239 on the left bar gives (239 - 240) / 2.25 = -0.44,
        // hence -1. Cutting off the fraction would give 0 and make the bar part of the picture.
        platform::OutputToClient(platform::LetterboxFor(c.outputWidth, c.outputHeight), c.outputX,
                                 c.outputY, x, y);
        EXPECT_EQ(x, c.clientX) << c.outputWidth << "x" << c.outputHeight << " " << c.outputX;
        EXPECT_EQ(y, c.clientY) << c.outputWidth << "x" << c.outputHeight << " " << c.outputY;
    }
}

TEST(Letterbox, ClientPixelsRoundTripThroughTheOutput) {
    // 333 x 250 shrinks the client space to about 0.52, so neighbouring client pixels can share an
    // output pixel. They survive the round trip only because output positions are kept as doubles.
    const int sizes[][2] = {{640, 480}, {1920, 1080}, {1366, 768}, {1024, 768}, {333, 250}};
    const int points[][2] = {{0, 0}, {639, 479}, {320, 240}, {1, 478}};
    for (const auto& size : sizes) {
        const platform::Letterbox box = platform::LetterboxFor(size[0], size[1]);
        for (const auto& point : points) {
            double ox = 0;
            double oy = 0;
            platform::ClientToOutput(box, point[0], point[1], ox, oy);
            int x = -1;
            int y = -1;
            platform::OutputToClient(box, ox, oy, x, y);
            EXPECT_EQ(x, point[0]) << size[0] << "x" << size[1];
            EXPECT_EQ(y, point[1]) << size[0] << "x" << size[1];
        }
    }
}

}  // namespace
