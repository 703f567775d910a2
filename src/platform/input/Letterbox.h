// The 640 x 480 client space shown in an output of another size: scaled as large as fits,
// keeping the aspect, centred with bars. Maps cursor positions both ways.
#pragma once

namespace platform {

inline constexpr int kClientWidth = 640;
inline constexpr int kClientHeight = 480;

struct Letterbox {
    double scale = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
};

// An empty output maps one to one.
Letterbox LetterboxFor(int outputWidth, int outputHeight);

// The client pixel under an output position; outside the frame gives positions outside
// 0..639 and 0..479.
void OutputToClient(const Letterbox& box, double outputX, double outputY, int& x, int& y);

// The output position at the centre of a client pixel.
void ClientToOutput(const Letterbox& box, int x, int y, double& outputX, double& outputY);

}  // namespace platform
