/*
 * Fits the client space into an output by the smaller of the two size ratios and converts
 * positions with the resulting scale and offsets. For 1920 x 1080 the scale is min(3, 2.25) =
 * 2.25, leaving bars of 240 at the left and right.
 */
#include "platform/input/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox LetterboxFor(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) {
        return {};
    }
    const double scale = std::min(static_cast<double>(outputWidth) / kClientWidth,
                                  static_cast<double>(outputHeight) / kClientHeight);
    return {scale, (outputWidth - kClientWidth * scale) / 2.0,
            (outputHeight - kClientHeight * scale) / 2.0};
}

void OutputToClient(const Letterbox& box, double outputX, double outputY, int& x, int& y) {
    // Floor, not a plain cast, which would turn -0.5 into 0 and put a bar position inside the
    // frame.
    x = static_cast<int>(std::floor((outputX - box.offsetX) / box.scale));
    y = static_cast<int>(std::floor((outputY - box.offsetY) / box.scale));
}

void ClientToOutput(const Letterbox& box, int x, int y, double& outputX, double& outputY) {
    outputX = box.offsetX + (x + 0.5) * box.scale;
    outputY = box.offsetY + (y + 0.5) * box.scale;
}

}  // namespace platform
