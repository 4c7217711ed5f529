#include "capture/vgagrab/capture.h"

#include <sys/eventfd.h>

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/drawing/canvas.h"
#include "platform/threads/clock.h"

namespace kep::vga {
namespace {

constexpr std::int64_t kFrameBufferSize = 16 << 20;
constexpr int kLeadingPixels = 2;

/// Bottom row first. An interlaced frame holds its even lines, then its odd ones.
void TurnUpright(const std::uint8_t* frame, const Geometry& geometry, Bytes& upright) {
    const std::size_t rowSize = geometry.width * geometry.bits / 8;
    for (int line = 0; line < geometry.height; ++line) {
        const int row =
            geometry.interlace ? line / 2 + line % 2 * ((geometry.height + 1) / 2) : line;
        std::copy_n(frame + row * rowSize, rowSize,
                    &upright[(geometry.height - 1 - line) * rowSize]);
    }
}

}  // namespace

VGA_FRAME_INFO FrameInfo(const Geometry& geometry) {
    const auto [bits, height, width] = std::tie(geometry.bits, geometry.height, geometry.width);
    if (!Picture::IsValidSize({width, height}) || bits % 8 != 0 || bits > 32)
        return {};
    const std::int64_t bytes = std::int64_t{width} * height * (bits / 8);
    if (2 * bytes + kLeadingPixels * bits / 8 > kFrameBufferSize)
        return {};
    return {static_cast<std::int32_t>(bytes), bits, height, width};
}

void Capture::Start(const Settings& settings, ViewWindow* window) {
    Stop();
    m_info = FrameInfo(settings);
    m_frames.resize(kFrameBufferSize);
    m_upright.resize(m_info.bytes);
    m_frameEvent = Descriptor{eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)};
    m_driver.Control(Request::ProgramRegisters, settings.Registers().data());
    CaptureRecord record{m_frameEvent.Get(), m_frames.data(), 2 * m_info.bytes, settings};
    if (m_info.bytes > 0)
        m_driver.Control(Request::StartCapture, &record);
    m_thread.emplace("vga capture",
                     [this, geometry = record.geometry, window] { Run(geometry, window); });
}

void Capture::Stop() {
    if (!IsRunning())
        return;
    m_thread.reset();
    m_driver.Control(Request::StopCapture, nullptr);
}

// Frames that were missed count too, or the slot read would be the one being written.
void Capture::Run(const Geometry& geometry, ViewWindow* window) {
    eventfd_t arrived = 0;
    eventfd_t total = 0;
    while (!StopRequested() &&
           WaitUntil([&] { return eventfd_read(m_frameEvent.Get(), &arrived) == 0; }, kForever)) {
        total += arrived;
        Deliver(&m_frames[kLeadingPixels * geometry.bits / 8 + (total - 1) % 2 * m_info.bytes],
                geometry, window);
    }
}

void Capture::Deliver(std::uint8_t* frame, const Geometry& geometry, ViewWindow* window) {
    const auto display = [this] {
        const std::lock_guard guard{m_mutex};
        return m_display;
    }();
    if (!Offer(VGA_RAW_FRAMES, frame) || !display)
        return;
    if (!geometry.upDown) {
        TurnUpright(frame, geometry, m_upright);
        frame = m_upright.data();
    }
    if (!Offer(VGA_DISPLAY_FRAMES, frame) || !window)
        return;
    const std::ptrdiff_t rowSize = m_info.bytes / m_info.height;
    Canvas{window->Client()}.Blit(
        {frame + m_info.bytes - rowSize, -rowSize, {m_info.width, m_info.height}, m_info.bits},
        *display);
}

bool Capture::Offer(int path, std::uint8_t* pixels) {
    std::unique_lock guard{m_mutex};
    if (const auto snap = std::exchange(m_snaps[path], {}); !snap.empty()) {
        std::copy_n(pixels, m_info.bytes, snap.begin());
        return true;
    }
    const auto [function, user] = m_callbacks[path];
    guard.unlock();
    VGA_FRAME_INFO info = m_info;
    return !function || function(pixels, &info, user, 0) != 0;
}

void Capture::SetDisplay(bool enabled, const Rect& place) {
    const std::lock_guard guard{m_mutex};
    m_display = enabled ? std::optional{place} : std::nullopt;
}

void Capture::SetCallback(int path, Callback callback) {
    const std::lock_guard guard{m_mutex};
    if (path == VGA_RAW_FRAMES || path == VGA_DISPLAY_FRAMES)
        m_callbacks[path] = callback;
}

Capture::Callback Capture::GetCallback(int path) {
    const std::lock_guard guard{m_mutex};
    return path == VGA_RAW_FRAMES || path == VGA_DISPLAY_FRAMES ? m_callbacks[path] : Callback{};
}

bool Capture::Snap(int path, std::span<std::uint8_t> destination) {
    const auto replace = [&](std::span<std::uint8_t> snap) {
        const std::lock_guard guard{m_mutex};
        return std::exchange(m_snaps[path], snap);
    };
    const auto taken = [&] {
        const std::lock_guard guard{m_mutex};
        return m_snaps[path].empty();
    };
    replace(destination);
    WaitUntil(taken, 50ms, 1ms);
    return replace({}).empty();
}

}  // namespace kep::vga
