/*
 * Emulates DirectInput devices on top of events that a backend feeds in. The source, its input
 * objects and their devices share one InputFeed by shared_ptr: key, button and focus state live
 * there, while each mouse adds up its own movement and each controller caches what its last Poll
 * read. Feed calls go down to the registered devices; device calls go back up through the feed to
 * the source's virtual hooks while the source exists. A device needs SetDataFormat and then a
 * successful Acquire before GetDeviceState gives data, and a controller also needs Poll for fresh
 * values.
 */
#include "platform/input/FeedInputSource.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace detail {

class FeedDevice;

// What the backend fed in, shared with the devices so that they may outlive the source.
struct InputFeed {
    FeedInputSource* source = nullptr;  // null once the source is gone
    bool focused = true;
    std::array<std::uint8_t, kKeyboardStateSize> keys{};
    std::array<bool, 4> buttons{};
    // Not owned: a device adds itself when constructed and must remove itself when destroyed, or
    // the feeding loops would call a dead object.
    std::vector<FeedDevice*> devices;
    int objects = 0;

    // kDiOk is 0, so callers test the result as a condition and return any nonzero value at once.
    // Without a source the call goes on to its own checks.
    InputResult FaultOf(InputDeviceKind kind, InputCall call) {
        return source ? source->Fault(kind, call) : kDiOk;
    }
    std::vector<int> Controllers() {
        return source ? source->ListControllers() : std::vector<int>{};
    }
    bool IsAttached(int instance) {
        const std::vector<int> attached = Controllers();
        return std::find(attached.begin(), attached.end(), instance) != attached.end();
    }
    bool ReadController(int instance, ControllerReading& reading) {
        return source && source->ReadController(instance, reading);
    }
    void KeyboardPolled() {
        if (source) {
            source->OnKeyboardPoll();
        }
    }
};

namespace {

constexpr InputResult kDiErrAcquired = static_cast<InputResult>(0x800700AAu);

std::size_t FormatSize(InputDeviceKind kind) {
    switch (kind) {
        case InputDeviceKind::Keyboard:
            return kKeyboardStateSize;
        case InputDeviceKind::Mouse:
            return kMouseStateSize;
        case InputDeviceKind::GameController:
            return kJoystickStateSize;
    }
    return 0;
}

// Shifts the bytes out lowest first, so the layout is little-endian on any host: 0x01020304
// becomes 04 03 02 01.
void PutInt32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

struct AxisRange {
    std::int32_t min = 0;
    std::int32_t max = 65535;
};

// A host axis value (-32768 to 32767) in the range the engine asked for, rounded.
std::int32_t ScaleAxis(std::int32_t value, const AxisRange& range) {
    const std::int64_t clamped = std::clamp<std::int64_t>(value, -32768, 32767);
    // 64-bit because even the default range gives a product of 65535 * 65535, too large for int32.
    // Adding 32767, half the divisor, rounds to nearest: value 0 in -1000..1000 gives (32768 *
    // 2000 + 32767) / 65535 = 1000, so the result is 0.
    const std::int64_t span = static_cast<std::int64_t>(range.max) - range.min;
    return static_cast<std::int32_t>(range.min + ((clamped + 32768) * span + 32767) / 65535);
}

}  // namespace

class FeedDevice final : public DirectInputDevice {
public:
    FeedDevice(std::shared_ptr<InputFeed> feed, const InputDeviceId& id)
        : feed_(std::move(feed)), id_(id) {
        feed_->devices.push_back(this);
    }

    ~FeedDevice() override {
        auto& devices = feed_->devices;
        devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    }

    InputDeviceKind Kind() const { return id_.kind; }
    bool IsAcquired() const { return acquired_; }
    bool IsForeground() const { return (cooperative_ & kCoopForeground) != 0; }

    // Until Acquire succeeds or Unacquire is called, the loss makes Poll and state reads give
    // kDiErrInputLost instead of kDiErrNotAcquired.
    void TakeAway() {
        acquired_ = false;
        lost_ = true;
    }

    // Movement that arrives while the mouse is not acquired is dropped, not saved up. Unsigned
    // sums wrap without undefined behaviour, and -3, held as 0xFFFFFFFD, is written out as -3.
    void AddMovement(int dx, int dy, int dz) {
        if (acquired_ && id_.kind == InputDeviceKind::Mouse) {
            movement_[0] += static_cast<std::uint32_t>(dx);
            movement_[1] += static_cast<std::uint32_t>(dy);
            movement_[2] += static_cast<std::uint32_t>(dz);
        }
    }

    InputResult SetDataFormat(InputDeviceKind format) override {
        if (const InputResult fault = feed_->FaultOf(id_.kind, InputCall::SetDataFormat)) {
            return fault;
        }
        if (acquired_) {
            return kDiErrAcquired;
        }
        if (format != id_.kind) {
            return kDiErrInvalidParam;
        }
        formatSet_ = true;
        return kDiOk;
    }

    InputResult SetCooperativeLevel(WindowHandle window, std::uint32_t flags) override {
        if (const InputResult fault = feed_->FaultOf(id_.kind, InputCall::SetCooperativeLevel)) {
            return fault;
        }
        const std::uint32_t access = flags & (kCoopExclusive | kCoopNonExclusive);
        const std::uint32_t scope = flags & (kCoopForeground | kCoopBackground);
        // Exactly one flag of each pair is required: exclusive with foreground (5) passes, while 1
        // has no scope and 7 names both access modes.
        if (access == 0 || access == (kCoopExclusive | kCoopNonExclusive) || scope == 0 ||
            scope == (kCoopForeground | kCoopBackground)) {
            return kDiErrInvalidParam;
        }
        if (scope == kCoopForeground && window == kNoWindow) {
            return kDiErrHandle;
        }
        if (acquired_) {
            return kDiErrAcquired;
        }
        cooperative_ = flags;
        return kDiOk;
    }

    InputResult SetAxisRange(std::uint32_t offset, std::int32_t min, std::int32_t max) override {
        // An axis takes four bytes: offset 4 is axis 1, 6 is rejected as misaligned, and 32, where
        // the hats begin, gives axis 8, past the last range.
        const std::uint32_t axis = offset / 4;
        if (id_.kind != InputDeviceKind::GameController || offset % 4 != 0 ||
            axis >= ranges_.size() || min >= max) {
            return kDiErrInvalidParam;
        }
        if (acquired_) {
            return kDiErrAcquired;
        }
        ranges_[axis] = {min, max};
        return kDiOk;
    }

    InputResult Acquire() override {
        // Not a poll: the acquisition that completes the set-up, the one in the same poll as a
        // failed read, and that of a device still acquired (activation acquires again).
        const bool newPoll = !setUpAcquire_ && !afterFailedRead_ && !acquired_;
        // Both marks are used up even when this call fails below, so a retry straight after it on
        // an unacquired keyboard counts as a new poll.
        setUpAcquire_ = false;
        afterFailedRead_ = false;
        // Runs before the checks because the hook may feed events: a focus gain delivered here
        // lets this same call succeed.
        if (id_.kind == InputDeviceKind::Keyboard && newPoll) {
            feed_->KeyboardPolled();
        }
        if (const InputResult fault = feed_->FaultOf(id_.kind, InputCall::Acquire)) {
            return fault;
        }
        if (!formatSet_) {
            return kDiErrInvalidParam;
        }
        if (!feed_->source ||
            (id_.kind == InputDeviceKind::GameController && !feed_->IsAttached(id_.instance))) {
            return kDiErrUnplugged;
        }
        if (IsForeground() && !feed_->focused) {
            return kDiErrOtherAppHasPrio;
        }
        if (acquired_) {
            return kDiNoEffect;
        }
        // A fresh acquisition discards old movement, and a controller reads centred until its
        // first Poll. A device already acquired has returned above and keeps both.
        acquired_ = true;
        lost_ = false;
        movement_ = {};
        reading_ = ControllerReading{};
        return kDiOk;
    }

    InputResult Unacquire() override {
        afterFailedRead_ = false;
        lost_ = false;
        if (!acquired_) {
            return kDiNoEffect;
        }
        acquired_ = false;
        return kDiOk;
    }

    InputResult Poll() override {
        if (const InputResult fault = feed_->FaultOf(id_.kind, InputCall::Poll)) {
            return fault;
        }
        if (!acquired_) {
            return lost_ ? kDiErrInputLost : kDiErrNotAcquired;
        }
        if (id_.kind != InputDeviceKind::GameController) {
            return kDiNoEffect;
        }
        // The reading is kept for later state reads, so reads between two polls agree. A
        // controller that cannot be read is taken away and has to be acquired again.
        ControllerReading reading;
        if (!feed_->ReadController(id_.instance, reading) || !reading.attached) {
            TakeAway();
            return kDiErrInputLost;
        }
        reading_ = reading;
        return kDiOk;
    }

    InputResult GetDeviceState(void* data, std::size_t size) override {
        setUpAcquire_ = false;
        // The hook runs first so that its events count in this read. If it feeds a focus loss, an
        // acquired foreground keyboard is taken away here, ReadState fails, and an Acquire right
        // after it does not poll a second time.
        if (id_.kind == InputDeviceKind::Keyboard) {
            feed_->KeyboardPolled();
        }
        const InputResult result = ReadState(data, size);
        afterFailedRead_ = !InputSucceeded(result);
        return result;
    }

private:
    InputResult ReadState(void* data, std::size_t size) {
        if (const InputResult fault = feed_->FaultOf(id_.kind, InputCall::GetDeviceState)) {
            return fault;
        }
        if (!formatSet_ || data == nullptr || size != FormatSize(id_.kind)) {
            return kDiErrInvalidParam;
        }
        if (!acquired_) {
            return lost_ ? kDiErrInputLost : kDiErrNotAcquired;
        }
        auto* out = static_cast<std::uint8_t*>(data);
        switch (id_.kind) {
            case InputDeviceKind::Keyboard:
                std::memcpy(out, feed_->keys.data(), kKeyboardStateSize);
                break;
            case InputDeviceKind::Mouse:
                for (int i = 0; i < 3; ++i) {
                    PutInt32(out + 4 * i, movement_[i]);
                }
                for (int i = 0; i < 4; ++i) {
                    out[12 + i] = feed_->buttons[i] ? 0x80 : 0;
                }
                // Cleared only once written, so the next read gives the movement since this one; a
                // read rejected for its arguments leaves the sums alone. Buttons are states and
                // stay.
                movement_ = {};
                break;
            case InputDeviceKind::GameController:
                WriteJoystickState(out);
                break;
        }
        return kDiOk;
    }

    // Fills all 80 bytes: eight axes at 0 to 31, four hats at 32 to 47 and 32 buttons at 48 to 79.
    // The axes are scaled here, from the reading of the last Poll.
    void WriteJoystickState(std::uint8_t* out) const {
        for (int i = 0; i < kJoystickAxisCount; ++i) {
            PutInt32(out + 4 * i,
                     static_cast<std::uint32_t>(ScaleAxis(reading_.axes[i], ranges_[i])));
        }
        for (int i = 0; i < kJoystickPovCount; ++i) {
            PutInt32(out + 32 + 4 * i, reading_.povs[i]);
        }
        for (int i = 0; i < kJoystickButtonCount; ++i) {
            out[48 + i] = reading_.buttons[i] ? 0x80 : 0;
        }
    }

    std::shared_ptr<InputFeed> feed_;
    InputDeviceId id_;
    bool formatSet_ = false;
    std::uint32_t cooperative_ = kCoopNonExclusive | kCoopBackground;
    // acquired_ and lost_ are never both true.
    bool acquired_ = false;
    bool lost_ = false;
    bool setUpAcquire_ = true;  // the next acquisition is the first, made at creation
    bool afterFailedRead_ = false;
    std::array<std::uint32_t, 3> movement_{};  // wraps as the int32 fields of the format do
    std::array<AxisRange, kJoystickAxisCount> ranges_{};
    ControllerReading reading_;
};

namespace {

class FeedDirectInput final : public DirectInput {
public:
    explicit FeedDirectInput(std::shared_ptr<InputFeed> feed) : feed_(std::move(feed)) {
        ++feed_->objects;
    }
    ~FeedDirectInput() override { --feed_->objects; }

    std::vector<InputDeviceId> EnumGameControllers() override {
        std::vector<InputDeviceId> ids;
        for (const int instance : feed_->Controllers()) {
            ids.push_back({InputDeviceKind::GameController, instance});
        }
        return ids;
    }

    std::unique_ptr<DirectInputDevice> CreateDevice(const InputDeviceId& id) override {
        // The caller sees only null, not the injected code. The fault is asked for before the
        // attachment check, so a missing controller uses up a counted fault too.
        if (!feed_->source || feed_->FaultOf(id.kind, InputCall::Create) != kDiOk) {
            return nullptr;
        }
        if (id.kind == InputDeviceKind::GameController && !feed_->IsAttached(id.instance)) {
            return nullptr;
        }
        return std::make_unique<FeedDevice>(feed_, id);
    }

private:
    std::shared_ptr<InputFeed> feed_;
};

}  // namespace
}  // namespace detail

FeedInputSource::FeedInputSource() : feed_(std::make_shared<detail::InputFeed>()) {
    feed_->source = this;
}

FeedInputSource::~FeedInputSource() {
    // Cleared before anything else, so that devices left alive no longer reach the hooks. The feed
    // itself lives on for as long as a device or input object holds it.
    feed_->source = nullptr;
    for (detail::FeedDevice* device : feed_->devices) {
        if (device->IsAcquired()) {
            device->TakeAway();
        }
    }
}

std::unique_ptr<DirectInput> FeedInputSource::CreateDirectInput(std::uint32_t version) {
    if (version != kDirectInputVersion || !DirectInputAvailable()) {
        return nullptr;
    }
    return std::make_unique<detail::FeedDirectInput>(feed_);
}

int FeedInputSource::LiveDirectInputCount() const {
    return feed_->objects;
}

int FeedInputSource::LiveDeviceCount() const {
    return static_cast<int>(feed_->devices.size());
}

void FeedInputSource::FeedKey(std::uint8_t code, bool down) {
    feed_->keys[code] = down ? 0x80 : 0;
}

void FeedInputSource::FeedButton(int button, bool down) {
    if (button >= 0 && button < static_cast<int>(feed_->buttons.size())) {
        feed_->buttons[button] = down;
    }
}

// Every device is told and filters for itself. Each acquired mouse keeps its own sums, so reading
// one does not drain another.
void FeedInputSource::FeedMotion(int dx, int dy) {
    for (detail::FeedDevice* device : feed_->devices) {
        device->AddMovement(dx, dy, 0);
    }
}

void FeedInputSource::FeedWheel(int dz) {
    for (detail::FeedDevice* device : feed_->devices) {
        device->AddMovement(0, 0, dz);
    }
}

void FeedInputSource::FeedFocus(bool focused) {
    feed_->focused = focused;
    if (focused) {
        return;
    }
    // Keys and buttons are shared, so background devices, which stay acquired, see them released
    // too. A key held throughout reads as up until it is fed again.
    feed_->keys.fill(0);
    feed_->buttons.fill(false);
    for (detail::FeedDevice* device : feed_->devices) {
        if (device->IsAcquired() && device->IsForeground()) {
            device->TakeAway();
        }
    }
}

// Unlike a focus loss, this also takes background devices and leaves keys, buttons and the focus
// flag as they are, so Acquire can succeed at once.
void FeedInputSource::FeedInputLost() {
    for (detail::FeedDevice* device : feed_->devices) {
        if (device->IsAcquired()) {
            device->TakeAway();
        }
    }
}

bool FeedInputSource::DirectInputAvailable() {
    return true;
}

bool FeedInputSource::ReadController(int, ControllerReading&) {
    return false;
}

InputResult FeedInputSource::Fault(InputDeviceKind, InputCall) {
    return kDiOk;
}

}  // namespace platform
