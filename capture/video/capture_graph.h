// Video from a camera, or from any other GStreamer source, as 24-bit pictures.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/picture.h"

namespace kep {

/// A picture control of a device, in its driver's units.
struct VideoControl {
    std::string name;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

struct CaptureDevice {
    std::string name;
    std::string source;  ///< a GStreamer description
};

/// The devices that an installation names, separated by ';'. Each is "v4l2" for every camera of the
/// computer, a path such as /dev/video0, or a description such as "videotestsrc is-live=true".
std::vector<CaptureDevice> EnumerateDevices(std::string_view named);

class CCaptureGraph {
public:
    using Frame = std::shared_ptr<const Picture>;

    /// `onFrame` is called on the streaming thread. The graph is left stopped. Null when the device
    /// gives no picture, at `resolution` if one is asked for.
    static std::unique_ptr<CCaptureGraph> Build(const CaptureDevice& device,
                                                std::optional<Size> resolution,
                                                std::function<void(Frame)> onFrame);
    /// For Build alone.
    CCaptureGraph();
    ~CCaptureGraph();

    Size GetFrameSize() const;
    /// The largest width and the largest height that the device offers.
    Size GetResolution() const;

    bool RunGraph();
    /// Once it has returned, `onFrame` is not called any more.
    bool StopGraph();

    /// A frame exposed after the call began. Null when stopped, or when none comes in time.
    Frame FetchFrame();

    /// The picture controls of the device, such as brightness and contrast, as its driver names
    /// them; none when no element of the graph has any.
    std::vector<VideoControl> GetControls() const;
    /// False when the graph has no control of that name.
    bool SetControl(const std::string& name, int value);

private:
    struct Pipeline;

    bool Open(const std::string& source, std::optional<Size> resolution);

    std::unique_ptr<Pipeline> m_pipeline;
};

}  // namespace kep
