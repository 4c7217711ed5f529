#include "capture/vidcap/vid_cap.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "capture/video/capture_graph.h"
#include "platform/files/installation.h"
#include "platform/text/code_page.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

using namespace kep;

namespace {

constexpr std::size_t kNameSize = 255;

struct Capture {
    void Receive(const CCaptureGraph::Frame& frame) {
        const std::lock_guard guard{mutex};
        if (frame->GetSize() != size)
            return;
        latest = frame;
        if (destination)
            std::ranges::copy(frame->Bytes(), destination);
    }

    void Deliver(unsigned char* into, bool keep) {
        const std::lock_guard guard{mutex};
        destination = into;
        keepsLatest = keep;
        latest.reset();
    }

    std::mutex mutex;
    unsigned char* destination = nullptr;
    bool keepsLatest = false;
    CCaptureGraph::Frame latest;
    Size size;
    std::optional<std::string> selectedName;
    std::unique_ptr<CCaptureGraph> graph;  ///< last, so that it stops first
} g_capture;

std::vector<CaptureDevice> Devices() {
    const std::string named = Installation::Current().Machine().camera;
    return EnumerateDevices(named.empty() || EqualNoCase(named, "simulated") ? "v4l2" : named);
}

/// The operator is offered each in turn; declining all takes the first.
const CaptureDevice& Choose(const std::vector<CaptureDevice>& devices, const char* name) {
    const std::string wanted = Decode(name ? name : "");
    if (std::ranges::count(devices, wanted, &CaptureDevice::name) == 1)
        return *std::ranges::find(devices, wanted, &CaptureDevice::name);
    for (const CaptureDevice& device : devices) {
        const Answer answer =
            Desktop::Current().Show({device.name, Buttons::YesNoCancel, Severity::Question,
                                     "Choose DirectX Video Capture Device:"});
        if (answer == Answer::Yes)
            return device;
        if (answer == Answer::Cancel)
            break;
    }
    return devices.front();
}

int Open(const CaptureDevice& device) {
    g_capture.graph = CCaptureGraph::Build(device, std::nullopt,
                                           [](const auto& frame) { g_capture.Receive(frame); });
    if (!g_capture.graph)
        return DIRECTX_NOT_CONNECTED;
    g_capture.size = g_capture.graph->GetFrameSize();
    return DIRECTX_OK;
}

int Start(unsigned char* destination, bool keepLatest) {
    if (!g_capture.graph)
        return DIRECTX_FAILED;
    g_capture.Deliver(destination, keepLatest);
    return g_capture.graph->RunGraph() ? DIRECTX_OK : DIRECTX_FAILED;
}

}  // namespace

int DirectXInitSelectedDeviceGraph(void* /*owner*/, void* /*module*/, const char* name) {
    DirectXShutdownDevice();
    const std::vector<CaptureDevice> devices = Devices();
    g_capture.selectedName.reset();
    if (devices.empty())
        return DIRECTX_NO_DEVICE;
    const CaptureDevice& device = Choose(devices, name);
    g_capture.selectedName = device.name;
    return Open(device);
}

int DirectXInitDefaultDeviceGraph() {
    DirectXShutdownDevice();
    for (const CaptureDevice& device : Devices()) {
        if (Open(device) == DIRECTX_OK)
            return DIRECTX_OK;
    }
    return DIRECTX_NO_DEVICE;
}

int DirectXGetCurrentDeviceName(char* name) {
    if (!g_capture.selectedName || !name)
        return DIRECTX_FAILED;
    std::snprintf(name, kNameSize, "%s", Encode(*g_capture.selectedName).c_str());
    return DIRECTX_OK;
}

int DirectXGetCapBufferWidth() {
    return g_capture.size.width;
}

int DirectXGetCapBufferHeight() {
    return g_capture.size.height;
}

int DirectXStartCaptureLiveVideo(unsigned char* frame) {
    return frame ? Start(frame, false) : DIRECTX_FAILED;
}

int DirectXStartLiveVideo() {
    return Start(nullptr, true);
}

int DirectXGetImageDuringLiveVideo(unsigned char* frame) {
    const std::lock_guard guard{g_capture.mutex};
    if (!g_capture.keepsLatest || !g_capture.latest || !frame)
        return DIRECTX_FAILED;
    std::ranges::copy(g_capture.latest->Bytes(), frame);
    return DIRECTX_OK;
}

int DirectXStopDevice() {
    const bool stopped = !g_capture.graph || g_capture.graph->StopGraph();
    g_capture.Deliver(nullptr, !stopped);
    return stopped ? DIRECTX_OK : DIRECTX_NOT_STOPPED;
}

int DirectXShutdownDevice() {
    const int result = DirectXStopDevice();
    g_capture.graph.reset();
    return result;
}

// Video4Linux drivers bring no dialogs of their own.
int DirectXShowDevicePropertyPage(void* /*owner*/) {
    return DIRECTX_NO_PROPERTY_PAGES;
}
