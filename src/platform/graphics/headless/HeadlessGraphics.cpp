/*
 * Runs the software device with no window. CreateDirect3D hands the shared State to the device
 * side, which asks it for capabilities and faults and reports its devices, trace lines and
 * presented frames to it. The HeadlessGraphics methods set those answers beforehand and read the
 * record afterwards. No lock guards State, so set-up, drawing and reading need an order from
 * outside.
 */
#include "platform/graphics/HeadlessGraphics.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/graphics/DeviceHost.h"
#include "platform/graphics/SoftDevice.h"

namespace platform {

struct HeadlessGraphics::State final : DeviceHost {
    bool available = true;
    D3DDISPLAYMODE desktop{1920, 1080, 60, D3DFMT_X8R8G8B8};
    std::uint32_t vertexShaderVersion = D3DVS_VERSION_1_1;
    std::set<D3DFORMAT> unusableFormats;
    // For each kind of call, the result to return and how many more times to return it.
    std::map<DeviceCall, std::pair<HRESULT, int>> faults;

    // Not owned, in order of creation. A device has to leave the list before it dies, or
    // LoseDevice and BackBuffer would follow a dead pointer.
    std::vector<SoftDevice*> liveDevices;
    D3DPRESENT_PARAMETERS parameters;
    std::uint32_t behaviorFlags = 0;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;

    int presentCount = 0;
    int changedPresentCount = 0;
    std::function<void()> presentListener;
    std::vector<std::uint32_t> frame;
    // Only compared by address, never followed.
    const Presenter* framePresenter = nullptr;  // which presenter the frame came from
    int frameWidth = 0;
    int frameHeight = 0;

    bool tracing = false;
    std::vector<std::string> trace;

    bool Direct3DAvailable() override { return available; }
    D3DDISPLAYMODE DesktopMode() override { return desktop; }
    std::uint32_t VertexShaderVersion() override { return vertexShaderVersion; }
    bool TextureFormatUsable(D3DFORMAT format) override {
        // The set can only take formats away: one that the base class refuses stays refused.
        return DeviceHost::TextureFormatUsable(format) && unusableFormats.count(format) == 0;
    }
    // Each call uses up one fault: after FailCalls with a count of 2, two calls get the result and
    // the third gets D3D_OK. The spent entry stays in the map with a count of 0.
    HRESULT TakeFault(DeviceCall call) override {
        auto found = faults.find(call);
        if (found == faults.end() || found->second.second <= 0) {
            return D3D_OK;
        }
        --found->second.second;
        return found->second.first;
    }
    bool Tracing() const override { return tracing; }
    void Trace(std::string line) override { trace.push_back(std::move(line)); }
    std::unique_ptr<Presenter> CreatePresenter(WindowHandle) override;
    void DeviceCreated(SoftDevice* device, const D3DPRESENT_PARAMETERS& params, D3DDEVTYPE type,
                       std::uint32_t flags) override {
        liveDevices.push_back(device);
        // One set of values for all devices: the latest creation overwrites them, and they remain
        // after the device is destroyed.
        parameters = params;
        deviceType = type;
        behaviorFlags = flags;
    }
    void DeviceReset(SoftDevice*, const D3DPRESENT_PARAMETERS& params) override {
        // A reset replaces the parameters alone; device type and flags stay as they were at
        // creation.
        parameters = params;
    }
    void DeviceDestroyed(SoftDevice* device) override {
        // Keeps the order of the others, so the back of the list is still the newest living
        // device.
        liveDevices.erase(std::remove(liveDevices.begin(), liveDevices.end(), device),
                          liveDevices.end());
    }
};

namespace {

// Takes the place of a window: it copies presented pixels into State and counts the calls. It
// holds a plain reference, so State has to outlive it.
class FrameKeeper final : public Presenter {
public:
    explicit FrameKeeper(HeadlessGraphics::State& state) : state_(state) {}
    ~FrameKeeper() override {
        // Otherwise a later presenter at the same address would pass for this one, and its first
        // frame, if marked unchanged, would not be copied.
        if (state_.framePresenter == this) {
            state_.framePresenter = nullptr;
        }
    }
    bool Configure(const D3DPRESENT_PARAMETERS&) override { return true; }
    void Present(const std::uint32_t* pixels, int width, int height, bool changed) override {
        // The copy may be skipped only when the kept frame is this presenter's own; after another
        // presenter's frame, even an unchanged one is copied.
        if (changed || state_.framePresenter != this) {
            state_.frame.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
            state_.framePresenter = this;
        }
        state_.frameWidth = width;
        state_.frameHeight = height;
        ++state_.presentCount;
        state_.changedPresentCount += changed ? 1 : 0;
        // Comes last, so the listener already finds this frame, its size and both counts in place.
        if (state_.presentListener) {
            state_.presentListener();
        }
    }

private:
    HeadlessGraphics::State& state_;
};

}  // namespace

std::unique_ptr<Presenter> HeadlessGraphics::State::CreatePresenter(WindowHandle) {
    return std::make_unique<FrameKeeper>(*this);
}

HeadlessGraphics::HeadlessGraphics() : state_(std::make_shared<State>()) {}
HeadlessGraphics::~HeadlessGraphics() = default;

IDirect3D8* HeadlessGraphics::CreateDirect3D() {
    return CreateSoftDirect3D(state_);
}

void HeadlessGraphics::SetDirect3DAvailable(bool available) {
    state_->available = available;
}

void HeadlessGraphics::SetDesktopFormat(D3DFORMAT format) {
    state_->desktop.Format = format;
}

void HeadlessGraphics::SetVertexShaderVersion(std::uint32_t version) {
    state_->vertexShaderVersion = version;
}

void HeadlessGraphics::SetTextureFormatUsable(D3DFORMAT format, bool usable) {
    if (usable) {
        state_->unusableFormats.erase(format);
    } else {
        state_->unusableFormats.insert(format);
    }
}

// Counts add up but the result is replaced: 2 failures with one result, then 1 with another, leave
// 3 failures that all return the second. A new entry starts from zero.
void HeadlessGraphics::FailCalls(DeviceCall call, HRESULT result, int count) {
    auto& fault = state_->faults[call];
    fault.first = result;
    fault.second += count;
}

// Reaches the devices alive now; one created later is not affected.
void HeadlessGraphics::LoseDevice(int lostPolls) {
    for (SoftDevice* device : state_->liveDevices) {
        device->Lose(lostPolls);
    }
}

int HeadlessGraphics::PresentCount() const {
    return state_->presentCount;
}

int HeadlessGraphics::ChangedPresentCount() const {
    return state_->changedPresentCount;
}

void HeadlessGraphics::SetPresentListener(std::function<void()> listener) {
    state_->presentListener = std::move(listener);
}

// Refers to the live buffer, which a later present overwrites: copy it to compare two frames.
const std::vector<std::uint32_t>& HeadlessGraphics::LastFrame() const {
    return state_->frame;
}

int HeadlessGraphics::FrameWidth() const {
    return state_->frameWidth;
}

int HeadlessGraphics::FrameHeight() const {
    return state_->frameHeight;
}

// Reads the newest living device, whether or not it has presented. The empty vector is static so
// that the returned reference stays valid when there is no device.
const std::vector<std::uint32_t>& HeadlessGraphics::BackBuffer() const {
    static const std::vector<std::uint32_t> kNone;
    if (state_->liveDevices.empty()) {
        return kNone;
    }
    return state_->liveDevices.back()->BackBuffer();
}

const D3DPRESENT_PARAMETERS& HeadlessGraphics::PresentParameters() const {
    return state_->parameters;
}

int HeadlessGraphics::LiveDeviceCount() const {
    return static_cast<int>(state_->liveDevices.size());
}

std::uint32_t HeadlessGraphics::BehaviorFlags() const {
    return state_->behaviorFlags;
}

D3DDEVTYPE HeadlessGraphics::DeviceType() const {
    return state_->deviceType;
}

// Switching off keeps the lines gathered so far; ClearTrace removes them.
void HeadlessGraphics::SetTracing(bool on) {
    state_->tracing = on;
}

const std::vector<std::string>& HeadlessGraphics::Trace() const {
    return state_->trace;
}

void HeadlessGraphics::ClearTrace() {
    state_->trace.clear();
}

std::unique_ptr<HeadlessGraphics> CreateHeadlessGraphics() {
    return std::make_unique<HeadlessGraphics>();
}

}  // namespace platform
