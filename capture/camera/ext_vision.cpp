#include "capture/camera/ext_vision.h"

#include <fmt/format.h>

#include <utility>

#include "capture/video/capture_graph.h"

namespace kep {
namespace {

constexpr Size kSizeWithoutDevice{1280, 1024};
constexpr int kResolutionSlots = 10;

/// This camera's own meanings of adjustment numbers.
enum Code {
    kListCountToo = 71,
    kOption = 98,
    kFirstWidth = 100,
    kFirstHeight = 110,
    kResolutionCountToo = 120,
    kResolutionIndex = 125,
    kLists = 200,
    kDeviceCount = 201,
    kResolutionCount = 202,
    kOffersLists = 205,
};
enum StringPage { kTitles, kDeviceNames, kResolutionNames };

}  // namespace

CExtVision::CExtVision(std::string devices) : m_named{std::move(devices)} {
    SetFrameFormat(kSizeWithoutDevice, 24);
}

CExtVision::~CExtVision() = default;

int CExtVision::Initialization(bool enable, int mode) {
    SetFormat(mode);
    m_devices = EnumerateDevices(m_named);
    m_resolutionIndex = -1;
    BuildCaptureGraph(0);
    m_resolutions.clear();
    if (m_graph)
        m_resolutions.push_back(m_graph->GetResolution());
    return CLiveVision::Initialization(enable, mode);
}

void CExtVision::Close() {
    CLiveVision::Close();
    m_graph.reset();
    m_devices.clear();
}

void CExtVision::SetWnd(ViewWindow* window) {
    if (window && !m_resolutions.empty() && std::exchange(m_resolutionIndex, 0) != 0 &&
        m_resolutions[0] != m_imageSize)
        BuildCaptureGraph(GetInput());
    CLiveVision::SetWnd(window);
    if (window)
        Live(true);
}

void CExtVision::ChangeInput(int input) {
    CLiveVision::ChangeInput(input);
    if (!m_enabled)
        return;
    BuildCaptureGraph(input);
    Live(true);
}

void CExtVision::BuildCaptureGraph(int device) {
    if (device < 0 || device >= GetInputTotal())
        return;
    if (m_graph)
        std::exchange(m_graph, nullptr)->StopGraph();
    const auto show = [this](std::shared_ptr<const Picture> frame) { ShowFrame(std::move(frame)); };
    if (const Size wanted = Resolution(m_resolutionIndex); !wanted.IsEmpty())
        m_graph = CCaptureGraph::Build(m_devices[device], wanted, show);
    if (!m_graph)
        m_graph = CCaptureGraph::Build(m_devices[device], std::nullopt, show);
    if (!m_graph)
        return;
    SetFrameFormat(m_graph->GetFrameSize(), 24);
    SetStreaming(m_wantsVideo);
}

void CExtVision::SetStreaming(bool on) {
    m_wantsVideo = on;
    if (m_graph)
        on ? m_graph->RunGraph() : m_graph->StopGraph();
}

std::shared_ptr<const Picture> CExtVision::FetchFrame() {
    const auto graph = m_graph;
    auto frame = graph ? graph->FetchFrame() : nullptr;
    return graph == m_graph ? frame : nullptr;
}

int CExtVision::GetInputTotal() const {
    return static_cast<int>(m_devices.size());
}

Size CExtVision::Resolution(int index) const {
    return index >= 0 && index < std::ssize(m_resolutions) ? m_resolutions[index] : Size{};
}

int CExtVision::GetAdjustment(CameraAdjustment what) const {
    using enum CameraAdjustment;
    const int code = static_cast<int>(what);
    // Live video paints over the whole window, so handles last only among the camera's own marks.
    if (what == SetupKind || what == PreviewType || what == MapPointY || what == DrawsHandles ||
        code == kOffersLists)
        return 1;
    if (code >= kFirstWidth && code < kFirstWidth + kResolutionSlots)
        return Resolution(code - kFirstWidth).width;
    if (code >= kFirstHeight && code < kFirstHeight + kResolutionSlots)
        return Resolution(code - kFirstHeight).height;
    switch (code) {
    case kLists:
    case kListCountToo: return 2;
    case kOption: return m_option;
    case kResolutionCount:
    case kResolutionCountToo: return static_cast<int>(m_resolutions.size());
    case kResolutionIndex: return m_resolutionIndex;
    case kDeviceCount: return GetInputTotal();
    default: return CLiveVision::GetAdjustment(what);
    }
}

void CExtVision::SetAdjustment(CameraAdjustment what, int value) {
    switch (static_cast<int>(what)) {
    case kOption: m_option = value; break;
    case kResolutionIndex: m_resolutionIndex = value; break;
    case kLists: m_stringPage = value; break;
    default: CLiveVision::SetAdjustment(what, value);
    }
}

std::string CExtVision::GetString(int index) const {
    switch (m_stringPage) {
    case kTitles: return index == 0 ? "Devices" : index == 1 ? "Resolution" : "";
    case kDeviceNames: return index >= 0 && index < GetInputTotal() ? m_devices[index].name : "";
    case kResolutionNames:
        return fmt::format("{} x {}", Resolution(index).width, Resolution(index).height);
    default: return {};
    }
}

std::vector<DeviceProperty> CExtVision::GetProperties(PropertyPage page) const {
    const auto graph = m_graph;
    std::vector<DeviceProperty> properties;
    if (!graph || page != PropertyPage::Device)
        return properties;
    for (const VideoControl& control : graph->GetControls())
        properties.push_back({control.name, control.minimum, control.maximum, control.value});
    return properties;
}

bool CExtVision::SetProperty(PropertyPage page, const std::string& name, int value) {
    const auto graph = m_graph;
    return graph && page == PropertyPage::Device && graph->SetControl(name, value);
}

}  // namespace kep
