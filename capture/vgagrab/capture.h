// Takes the frames that the driver writes, hands them to the callbacks and shows them.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <span>

#include "capture/vgagrab/settings.h"
#include "platform/bytes.h"
#include "platform/drawing/view_window.h"
#include "platform/io/descriptor.h"
#include "platform/threads/worker.h"

namespace kep::vga {

/// All zeros for a geometry that does not fit the frame buffer.
VGA_FRAME_INFO FrameInfo(const Geometry& geometry);

class Capture {
public:
    struct Callback {
        VGA_CALLBACK function = nullptr;
        void* user = nullptr;
    };

    explicit Capture(Driver& driver) : m_driver{driver} {}
    ~Capture() { Stop(); }

    void Start(const Settings& settings, ViewWindow* window);
    void Stop();
    bool IsRunning() const { return m_thread.has_value(); }
    const VGA_FRAME_INFO& Info() const { return m_info; }

    void SetDisplay(bool enabled, const Rect& place);
    void SetCallback(int path, Callback callback);
    Callback GetCallback(int path);
    /// Copies the next frame of that path, if one comes soon.
    bool Snap(int path, std::span<std::uint8_t> destination);

private:
    void Run(const Geometry& geometry, ViewWindow* window);
    void Deliver(std::uint8_t* frame, const Geometry& geometry, ViewWindow* window);
    bool Offer(int path, std::uint8_t* pixels);

    Driver& m_driver;
    Descriptor m_frameEvent;
    Bytes m_frames;
    Bytes m_upright;
    VGA_FRAME_INFO m_info{};

    std::mutex m_mutex;  ///< of what follows
    std::array<Callback, 2> m_callbacks;
    std::array<std::span<std::uint8_t>, 2> m_snaps;
    std::optional<Rect> m_display;

    std::optional<Worker> m_thread;
};

}  // namespace kep::vga
