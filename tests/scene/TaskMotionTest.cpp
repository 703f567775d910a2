// Positions, depths and motion: 16.16 values and 1/256 velocities, all 32-bit wrap-around.
#include <gtest/gtest.h>

#include <climits>

#include "scene/Task.h"

namespace {

// A bare task without a parent. The tests keep it on the stack and outside the task list, so it
// moves only when they call Move themselves.
class Mover : public Task {
public:
    Mover() : Task(nullptr) {}
};

// The position passed in, the 16.16 value expected from GetPosFixed, and the whole number expected
// from GetPos.
struct PosCase {
    int x, y;
    int rawX, rawY;
    int intX, intY;
};

TEST(TaskMotion, SetPosKeepsTheLow16BitsAndGetPosSignExtends) {
    // SetPos shifts by 16, so the upper half of the number is lost: 65541 becomes 0x50000 and
    // reads back as 5. Bit 15 becomes the sign, so 32768 is stored as INT_MIN and reads back as
    // -32768.
    const PosCase cases[] = {
        {-1, 65536 + 5, static_cast<int>(0xFFFF0000u), 0x50000, -1, 5},
        {32767, 32768, 0x7FFF0000, INT_MIN, 32767, -32768},
        {0x12345678, -65536, 0x56780000, 0, 0x5678, 0},
        {INT_MIN, INT_MAX, 0, static_cast<int>(0xFFFF0000u), 0, -1},
    };
    for (const PosCase& c : cases) {
        Mover t;
        t.SetPos(c.x, c.y);
        int x = 0;
        int y = 0;
        t.GetPosFixed(x, y);
        EXPECT_EQ(x, c.rawX) << c.x;
        EXPECT_EQ(y, c.rawY) << c.y;
        t.GetPos(x, y);
        EXPECT_EQ(x, c.intX) << c.x;
        EXPECT_EQ(y, c.intY) << c.y;
    }
}

TEST(TaskMotion, SetZAndVelocitiesWrap) {
    const std::pair<int, int> zCases[] = {
        {1, 0x10000}, {0x10000, 0}, {-1, -65536}, {0x7FFF, 0x7FFF0000}, {0x8000, INT_MIN},
    };
    for (const auto& [z, raw] : zCases) {
        Mover t;
        t.SetZ(z);
        EXPECT_EQ(t.GetZ(), raw) << z;
    }

    Mover t;
    int vx = 0;
    int vy = 0;
    int vz = 0;
    // Velocities take the low 16 bits as a signed number, times 256: 0x18000 gives 0x8000, or
    // -32768, and so -8388608. In the same way the accelerations 0x10001 and 0xFFFF give 256 and
    // -256.
    t.SetVelocity(0x18000, -1);
    t.GetVelocity(vx, vy, vz);
    EXPECT_EQ(vx, -32768 * 256);
    EXPECT_EQ(vy, -256);
    t.SetAccel(0x10001, 0xFFFF);
    int ax = 0;
    int ay = 0;
    int az = 0;
    t.GetAccel(ax, ay, az);
    EXPECT_EQ(ax, 256);
    EXPECT_EQ(ay, -256);
    t.SetZMotion(0x01000001, -2);
    t.GetVelocity(vx, vy, vz);
    t.GetAccel(ax, ay, az);
    EXPECT_EQ(vz, 256);
    EXPECT_EQ(az, -512);
}

TEST(TaskMotion, MoveAndMoveByWrapAroundAt32Bits) {
    Mover t;
    t.SetPos(0, 0);
    // MoveBy adds raw 16.16 units. INT_MAX + 1 wraps to INT_MIN, and on the other axis INT_MIN - 1
    // wraps to INT_MAX.
    t.MoveBy(INT_MAX, INT_MIN);
    t.MoveBy(1, -1);
    int x = 0;
    int y = 0;
    t.GetPosFixed(x, y);
    EXPECT_EQ(x, INT_MIN);
    EXPECT_EQ(y, INT_MAX);

    t.SetVelocity(-32768, 0);  // the most negative velocity, with acceleration to match
    t.SetAccel(-32768, 0);
    for (int i = 0; i < 300; ++i) {
        t.Move(0);
    }
    t.GetPosFixed(x, y);
    int vx = 0;
    int vy = 0;
    int vz = 0;
    t.GetVelocity(vx, vy, vz);
    // -2^23 per step and per step squared: 300 steps wrap the velocity and the position.
    const std::uint32_t step = 1u << 23;
    // The expected values are worked out unsigned, because signed overflow is undefined in C++. x
    // starts at INT_MIN, where the moves above have left it.
    std::uint32_t expectX = static_cast<std::uint32_t>(INT_MIN);
    std::uint32_t expectV = 0u - step;
    for (int i = 0; i < 300; ++i) {
        // The order counts: a step moves by the old velocity and only then changes it. The first
        // step therefore moves by 2^23 and leaves a velocity of -2^24.
        expectX += expectV;
        expectV -= step;
    }
    EXPECT_EQ(static_cast<std::uint32_t>(x), expectX);
    EXPECT_EQ(static_cast<std::uint32_t>(vx), expectV);
}

// velocity and accel are the numbers given to the setters; the three expected values are raw, with
// 256 for one unit.
struct MoveCase {
    const char* what;
    int velocity, accel;
    unsigned flags;
    int steps;
    int position, velocityAfter, accelAfter;
};

TEST(TaskMotion, StopFlagsEndAnAxisWhoseVelocityChangesSign) {
    // In the first case the step moves by 256 and the velocity falls from 256 to 0. That ends the
    // axis, its acceleration is cleared too, and the position stays at 256. Without the flag the
    // steps add 256, 0 and -256.
    const MoveCase cases[] = {
        {"stops after one step", 1, -1, 1, 3, 256, 0, 0},
        {"without the flag goes on", 1, -1, 0, 3, 256 + 0 - 256, -512, -256},
        {"at rest never starts", 0, 1, 1, 3, 0, 0, 0},
        {"at rest without the flag starts", 0, 1, 0, 3, 0 + 256 + 512, 768, 256},
        {"negative slows to zero and stops", -2, 1, 1, 3, -512 - 256, 0, 0},
        {"a flag of another axis does nothing", 1, -1, 6, 2, 256, -256, -256},
    };
    for (const MoveCase& c : cases) {
        for (int axis = 0; axis < 3; ++axis) {
            Mover t;
            t.SetPos(0, 0);
            t.SetZ(0);
            // Turns the case's flags into those for the axis under test: bit 0 becomes that axis's
            // own bit, and 6 becomes the bits of the other two. For axis 1 these are 2 and 5.
            const unsigned flags =
                ((c.flags & 1) ? 1u << axis : 0u) | ((c.flags & 6) ? (7u & ~(1u << axis)) : 0u);
            if (axis == 0) {
                t.SetVelocity(c.velocity, 0);
                t.SetAccel(c.accel, 0);
            } else if (axis == 1) {
                t.SetVelocity(0, c.velocity);
                t.SetAccel(0, c.accel);
            } else {
                t.SetZMotion(c.velocity, c.accel);
            }
            for (int i = 0; i < c.steps; ++i) {
                t.Move(flags);
            }
            int pos[3];
            int vel[3];
            int acc[3];
            t.GetPosFixed(pos[0], pos[1]);
            pos[2] = t.GetZ();
            t.GetVelocity(vel[0], vel[1], vel[2]);
            t.GetAccel(acc[0], acc[1], acc[2]);
            EXPECT_EQ(pos[axis], c.position) << c.what << ", axis " << axis;
            EXPECT_EQ(vel[axis], c.velocityAfter) << c.what << ", axis " << axis;
            EXPECT_EQ(acc[axis], c.accelAfter) << c.what << ", axis " << axis;
        }
    }
}

TEST(TaskMotion, PolarVelocityFollowsTheSineTable) {
    struct PolarCase {
        int angle, speed;
        int vx, vy;
    };
    // A full turn is 256 units, so 64 points up and -64, taken as the byte 192, points down. The
    // vertical part is negated after the shift, which is why up gives -255 while down gives 256:
    // -65535 * 256 >> 16 floors to -256.
    const PolarCase cases[] = {
        {0, 1, 255, 0},        // (65535 * 256) >> 16
        {64, 1, 0, -255},      // up is negative y
        {128, 2, -512, 0},     // the shift floors: -65535 * 512 >> 16
        {32, 2, 362, -362},    // 46340 * 512 >> 16
        {0, 0x10001, 255, 0},  // only the low 16 bits of the speed
        {-64, 1, 0, 256},      // the angle is a byte
    };
    for (const PolarCase& c : cases) {
        Mover t;
        t.SetVelocityPolar(c.angle, c.speed);
        int vx = 0;
        int vy = 0;
        int vz = 0;
        t.GetVelocity(vx, vy, vz);
        EXPECT_EQ(vx, c.vx) << c.angle;
        EXPECT_EQ(vy, c.vy) << c.angle;
    }
}

TEST(TaskMotion, PreviousPositionIsTakenBeforeEachUpdate) {
    Mover t;
    t.SetPos(10, 20);
    // The previous position is a copy made by this call. The later move by 0x10000, one whole
    // pixel, does not touch it.
    t.SavePrevPos();
    t.MoveBy(0x10000, 0);
    int px = 0;
    int py = 0;
    t.GetPrevPosFixed(px, py);
    EXPECT_EQ(px, 10 << 16);
    EXPECT_EQ(py, 20 << 16);
}

}  // namespace
