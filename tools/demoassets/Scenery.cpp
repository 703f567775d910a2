/*
 * Paints three 640 x 480 backgrounds from back to front; later shapes cover or tint earlier ones,
 * so the order of the calls is part of the picture. The stars and the street's buildings take
 * their measures from a Sequence, whose values depend on its seed and on how many draws came
 * before. One draw more or less therefore changes everything taken from that sequence afterwards.
 */
#include <cmath>
#include <cstdint>
#include <string>

#include "demoassets/Lettering.h"
#include "demoassets/Pictures.h"

namespace demoassets {
namespace {

std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// Centred lettering with a soft dark shadow behind it.
void Title(Canvas& c, int centreX, int y, int height, const std::string& text, Rgba colour) {
    const int x = centreX - LetteringWidth(height, text) / 2;
    // The copies run from the farthest to the nearest, with alpha 130, 110, 90 and 70, and the
    // text itself goes over them last.
    for (int d = 4; d >= 1; --d) {
        Letter(c, x + d, y + d, height, text, {10, 6, 30, static_cast<std::uint8_t>(50 + 20 * d)});
    }
    Letter(c, x, y, height, text, colour);
}

// A fixed sequence, so every build paints the same stars and windows.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : state_(seed) {}
    double Next() {
        // Unsigned arithmetic wraps modulo 2^32. The low 8 bits, which repeat soonest in a
        // generator of this kind, are dropped, and the other 24 divided by 2^24 give 0 up to but
        // not including 1. Seed 7 first yields 4006077 / 16777216, about 0.239.
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / double(1u << 24);
    }

private:
    std::uint32_t state_;
};

void Hills(Canvas& c, int baseY, double amplitude, double wavelength, double phase, Rgba colour) {
    for (int x = 0; x < c.Width(); ++x) {
        // The weights 0.6 and 0.4 add up to 1, so the ridge stays within amplitude of baseY. Its
        // top pixel is blended by the part that lies below the ridge: a top of 340.25 gives pixel
        // 340 a coverage of 0.75.
        const double top =
            baseY - amplitude * (0.6 * std::sin(x / wavelength + phase) +
                                 0.4 * std::sin(x / (wavelength * 0.37) + 2 * phase));
        for (int y = static_cast<int>(std::floor(top)); y < c.Height(); ++y) {
            c.Blend(x, y, colour, y == static_cast<int>(std::floor(top)) ? 1 - (top - y) : 1);
        }
    }
}

}  // namespace

Canvas PaintTitleBackground() {
    Canvas c(640, 480);
    c.VerticalGradient(0, 0, 640, 480, {12, 16, 48, 255}, {88, 52, 120, 255});
    Sequence stars(7);
    // Each star uses four draws: x, y, radius and alpha. With y below 300 and a radius below 1.5
    // the stars stay clear of the far hills, which rise no higher than 320.
    for (int i = 0; i < 180; ++i) {
        const double x = stars.Next() * 640, y = stars.Next() * 300, r = 0.4 + stars.Next() * 1.1;
        c.FillCircle(x, y, r, {255, 250, 230, static_cast<std::uint8_t>(120 + stars.Next() * 135)});
    }
    c.Glow(470, 120, 110, {255, 240, 200, 90});
    c.FillCircle(470, 120, 46, {250, 244, 222, 255});
    c.FillCircle(488, 108, 40, {205, 196, 214, 70});
    Hills(c, 360, 40, 90, 0.3, {40, 30, 70, 255});
    Hills(c, 410, 30, 60, 1.7, {24, 18, 44, 255});
    c.FillRect(0, 440, 640, 40, {14, 10, 28, 255});
    Title(c, 230, 96, 80, Utf8(u8"ホロメキ"), {246, 238, 255, 255});
    Title(c, 230, 190, 28, Utf8(u8"体験版"), {214, 200, 246, 255});
    return c;
}

// The room at sunset: an evening sky in the window, the room lit orange by it.
Canvas PaintRoomBackground() {
    Canvas c(640, 480);
    c.VerticalGradient(0, 0, 640, 340, {244, 206, 164, 255}, {222, 170, 126, 255});
    c.VerticalGradient(0, 340, 640, 140, {150, 96, 60, 255}, {110, 66, 40, 255});
    for (int x = 0; x < 640; x += 80) {
        c.FillRect(x, 340, 2, 140, {96, 58, 36, 255});
    }
    c.FillRect(0, 336, 640, 6, {120, 78, 50, 255});
    // The window: the sunset sky with the sun low beside pink clouds, seen through a frame with a
    // cross bar; its light warms the wall around it.
    c.Glow(480, 150, 300, {255, 160, 80, 70});
    // The sky gets its own canvas so that the pane's edges cut off the sun and clouds: the sun's
    // disc reaches y 174 on a canvas 170 high. Painted straight onto the wall, it would spill
    // over.
    Canvas sky(200, 170);
    sky.VerticalGradient(0, 0, 200, 170, {236, 120, 96, 255}, {255, 196, 128, 255});
    sky.Glow(140, 154, 50, {255, 236, 170, 200});
    sky.FillCircle(140, 154, 20, {255, 242, 200, 255});
    sky.FillCircle(50, 140, 40, {255, 190, 176, 190});
    sky.FillCircle(90, 136, 32, {255, 190, 176, 190});
    c.Draw(sky, 380, 60);
    c.StrokeRoundRect(374, 54, 212, 182, 4, 8, {250, 236, 216, 255});
    // The bars cross at the pane's middle, (480, 145), and run 2 pixels past the pane at both
    // ends. They must move along with the sky and the frame.
    c.FillRect(476, 58, 8, 174, {250, 236, 216, 255});
    c.FillRect(378, 142, 204, 6, {250, 236, 216, 255});
    // A shelf with books and a lamp.
    c.FillRect(60, 150, 220, 12, {130, 90, 60, 255});
    const Rgba books[] = {{180, 60, 60, 255},
                          {60, 110, 170, 255},
                          {90, 150, 90, 255},
                          {200, 170, 80, 255},
                          {120, 80, 150, 255}};
    for (int i = 0; i < 10; ++i) {
        // The remainder varies the heights without a Sequence: 50, 65, 58 and so on, at most 71.
        // Subtracting h from 150 stands each book on the shelf's top.
        const int h = 50 + (i * 37) % 22;
        c.FillRect(70 + i * 20, 150 - h, 17, h, books[i % 5]);
    }
    c.Glow(120, 260, 90, {255, 230, 170, 80});
    c.FillPolygon({{95, 230}, {145, 230}, {158, 270}, {82, 270}}, {250, 236, 200, 255});
    c.FillRect(116, 270, 8, 60, {90, 70, 50, 255});
    return c;
}

Canvas PaintStreetBackground() {
    Canvas c(640, 480);
    c.VerticalGradient(0, 0, 640, 330, {250, 150, 110, 255}, {255, 214, 160, 255});
    c.Glow(200, 300, 160, {255, 230, 170, 120});
    c.FillCircle(200, 300, 36, {255, 236, 190, 255});
    Sequence windows(11);
    int x = 0;
    while (x < 640) {
        // Widths run from 50 to 109, so x always advances and the loop ends; the last building may
        // pass the right edge, where it is clipped. Walls are 4 pixels narrower than the step,
        // which leaves a gap between neighbours.
        const int w = 50 + static_cast<int>(windows.Next() * 60);
        const int h = 120 + static_cast<int>(windows.Next() * 160);
        const std::uint8_t shade = static_cast<std::uint8_t>(50 + windows.Next() * 30);
        c.FillRect(x, 340 - h, w - 4, h, {shade, static_cast<std::uint8_t>(shade - 20), 70, 255});
        for (int wy = 340 - h + 14; wy < 320; wy += 22) {
            for (int wx = x + 8; wx < x + w - 16; wx += 16) {
                // A draw is spent on each window place, lit or not, so changing the spacing of the
                // windows also changes the buildings that follow.
                if (windows.Next() < 0.45) {
                    c.FillRect(wx, wy, 8, 10, {255, 220, 140, 230});
                }
            }
        }
        x += w;
    }
    c.VerticalGradient(0, 340, 640, 140, {90, 84, 96, 255}, {60, 56, 66, 255});
    // Dashes of 36 pixels every 64 leave gaps of 28; the last one ends at 622, inside the picture.
    for (int i = 0; i < 640; i += 64) {
        c.FillRect(i + 10, 408, 36, 5, {220, 214, 200, 255});
    }
    return c;
}

}  // namespace demoassets
