#include "capture/video/capture_graph.h"

#include <fmt/format.h>
#include <gst/app/gstappsink.h>
#include <gst/video/colorbalance.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>

#include "platform/scope_exit.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"

namespace kep {

struct GstUnref {
    void operator()(void* object) const { gst_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, GstUnref>;

namespace {

constexpr Milliseconds kFirstFrameTimeout = 5s;

CaptureDevice CameraAt(const std::string& path) {
    std::string name = path;
    std::ifstream description{
        fmt::format("/sys/class/video4linux/{}/name", path.substr(path.rfind('/') + 1))};
    if (description)
        std::getline(description, name);
    return {name, fmt::format("v4l2src device=\"{}\"", path)};
}

/// A camera's further nodes carry data about its frames, not frames.
void AddCameras(std::vector<CaptureDevice>& devices) {
    constexpr int kNodes = 64;
    for (int node = 0; node < kNodes; ++node) {
        int index = -1;
        if (std::ifstream{fmt::format("/sys/class/video4linux/video{}/index", node)} >> index &&
            index == 0)
            devices.push_back(CameraAt(fmt::format("/dev/video{}", node)));
    }
}

CCaptureGraph::Frame ToPicture(GstSample* sample) {
    GstVideoInfo info;
    GstVideoFrame frame;
    if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
        !gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ))
        return nullptr;
    const ScopeExit unmap{[&] { gst_video_frame_unmap(&frame); }};
    const PictureView view{static_cast<const std::uint8_t*>(frame.data[0]),
                           frame.info.stride[0],
                           {info.width, info.height}};
    return std::make_shared<const Picture>(view, 24);
}

Size LargestOffered(GstElement* consumer) {
    const Owned<GstPad> pad{gst_element_get_static_pad(consumer, "sink")};
    GstCaps* offers = gst_pad_peer_query_caps(pad.get(), nullptr);
    Size largest;
    for (guint i = 0; i < gst_caps_get_size(offers); ++i) {
        const GstStructure* offer = gst_caps_get_structure(offers, i);
        Size size;
        if (gst_structure_has_name(offer, "video/x-raw") &&
            gst_structure_get_int(offer, "width", &size.width) &&
            gst_structure_get_int(offer, "height", &size.height))
            largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
    }
    gst_caps_unref(offers);
    return largest;
}

}  // namespace

std::vector<CaptureDevice> EnumerateDevices(std::string_view named) {
    std::vector<CaptureDevice> devices;
    for (const std::string& entry : Split(named, ';')) {
        const std::string source = Trim(entry);
        if (EqualNoCase(source, "v4l2"))
            AddCameras(devices);
        else if (source.starts_with('/'))
            devices.push_back(CameraAt(source));
        else if (!source.empty())
            devices.push_back({source, source});
    }
    return devices;
}

struct CCaptureGraph::Pipeline {
    static GstFlowReturn OnSample(GstAppSink* sink, gpointer self) {
        if (GstSample* sample = gst_app_sink_pull_sample(sink)) {
            static_cast<Pipeline*>(self)->Deliver(ToPicture(sample));
            gst_sample_unref(sample);
        }
        return GST_FLOW_OK;
    }

    /// Also keeps the bus, which nobody else reads, from filling up.
    static GstBusSyncReply OnMessage(GstBus* /*bus*/, GstMessage* message, gpointer self) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR)
            static_cast<Pipeline*>(self)->failed = true;
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    void Deliver(const Frame& frame) {
        const std::lock_guard guard{mutex};
        if (!frame || frame->IsEmpty())
            return;
        latest = frame;
        ++frames;
        if (onFrame)
            onFrame(frame);
    }

    Frame Await(std::uint64_t count, Milliseconds timeout) {
        WaitUntil([&] { return frames >= count || failed; }, timeout);
        const std::lock_guard guard{mutex};
        return frames >= count ? latest : nullptr;
    }

    Owned<GstElement> elements;
    Size frameSize;
    Size resolution;
    bool running = false;

    std::atomic<bool> failed = false;
    std::atomic<std::uint64_t> frames = 0;
    std::mutex mutex;
    Frame latest;
    std::function<void(Frame)> onFrame;
};

CCaptureGraph::CCaptureGraph() : m_pipeline{std::make_unique<Pipeline>()} {}

CCaptureGraph::~CCaptureGraph() {
    StopGraph();
}

std::unique_ptr<CCaptureGraph> CCaptureGraph::Build(const CaptureDevice& device,
                                                    std::optional<Size> resolution,
                                                    std::function<void(Frame)> onFrame) {
    gst_init(nullptr, nullptr);
    auto graph = std::make_unique<CCaptureGraph>();
    if (!graph->Open(device.source, resolution))
        return nullptr;
    graph->m_pipeline->onFrame = std::move(onFrame);
    return graph;
}

// Only a frame tells the size for certain, so the graph runs until one has come.
bool CCaptureGraph::Open(const std::string& source, std::optional<Size> resolution) {
    Pipeline& p = *m_pipeline;
    const std::string size =
        resolution ? fmt::format(",width={},height={}", resolution->width, resolution->height) : "";
    const std::string description = fmt::format(
        "{} ! capsfilter name=size caps=\"video/x-raw{}\" ! videoconvert ! video/x-raw,format=BGR"
        " ! appsink name=grabber max-buffers=1 drop=true",
        source, size);
    GError* error = nullptr;
    GstElement* parsed =
        gst_parse_launch_full(description.c_str(), nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &error);
    g_clear_error(&error);
    if (!parsed)
        return false;
    p.elements.reset(GST_ELEMENT(gst_object_ref_sink(parsed)));

    const auto element = [&](const char* name) {
        return Owned<GstElement>{gst_bin_get_by_name(GST_BIN(parsed), name)};
    };
    GstAppSinkCallbacks callbacks{.new_sample = Pipeline::OnSample};
    gst_app_sink_set_callbacks(GST_APP_SINK(element("grabber").get()), &callbacks, &p, nullptr);
    gst_bus_set_sync_handler(Owned<GstBus>{gst_element_get_bus(parsed)}.get(), Pipeline::OnMessage,
                             &p, nullptr);

    const Frame first = RunGraph() ? p.Await(1, kFirstFrameTimeout) : nullptr;
    if (!first)
        return false;
    p.frameSize = first->GetSize();
    const Size largest = LargestOffered(element("size").get());
    p.resolution = largest.IsEmpty() ? p.frameSize : largest;
    return StopGraph();
}

Size CCaptureGraph::GetFrameSize() const {
    return m_pipeline->frameSize;
}

Size CCaptureGraph::GetResolution() const {
    return m_pipeline->resolution;
}

bool CCaptureGraph::RunGraph() {
    m_pipeline->failed = false;
    m_pipeline->running = gst_element_set_state(m_pipeline->elements.get(), GST_STATE_PLAYING) !=
                          GST_STATE_CHANGE_FAILURE;
    return m_pipeline->running;
}

bool CCaptureGraph::StopGraph() {
    m_pipeline->running = false;
    return !m_pipeline->elements ||
           gst_element_set_state(m_pipeline->elements.get(), GST_STATE_NULL) !=
               GST_STATE_CHANGE_FAILURE;
}

// The next frame to arrive was already being exposed, perhaps while the stage still moved.
CCaptureGraph::Frame CCaptureGraph::FetchFrame() {
    Pipeline& p = *m_pipeline;
    const Milliseconds timeout =
        std::max(Milliseconds{p.frameSize.width * p.frameSize.height / 100}, 1000ms);
    Frame frame = p.running ? p.Await(p.frames + 2, timeout) : nullptr;
    return frame && frame->GetSize() == p.frameSize ? frame : nullptr;
}

namespace {

/// A device opens its controls only once it is ready; a stopped graph is brought that far.
template <class Work>
auto WithColorBalance(GstElement* elements, bool running, Work work) {
    if (!running)
        gst_element_set_state(elements, GST_STATE_READY);
    const ScopeExit stop{[&] {
        if (!running)
            gst_element_set_state(elements, GST_STATE_NULL);
    }};
    const Owned<GstElement> found{
        gst_bin_get_by_interface(GST_BIN(elements), GST_TYPE_COLOR_BALANCE)};
    return work(found ? GST_COLOR_BALANCE(found.get()) : nullptr);
}

}  // namespace

std::vector<VideoControl> CCaptureGraph::GetControls() const {
    const Pipeline& p = *m_pipeline;
    return WithColorBalance(p.elements.get(), p.running, [](GstColorBalance* balance) {
        std::vector<VideoControl> controls;
        if (!balance)
            return controls;
        for (const GList* n = gst_color_balance_list_channels(balance); n; n = n->next) {
            GstColorBalanceChannel* channel = GST_COLOR_BALANCE_CHANNEL(n->data);
            controls.push_back({.name = channel->label,
                                .minimum = channel->min_value,
                                .maximum = channel->max_value,
                                .value = gst_color_balance_get_value(balance, channel)});
        }
        return controls;
    });
}

bool CCaptureGraph::SetControl(const std::string& name, int value) {
    const Pipeline& p = *m_pipeline;
    return WithColorBalance(p.elements.get(), p.running, [&](GstColorBalance* balance) {
        if (!balance)
            return false;
        for (const GList* n = gst_color_balance_list_channels(balance); n; n = n->next) {
            GstColorBalanceChannel* channel = GST_COLOR_BALANCE_CHANNEL(n->data);
            if (name == channel->label) {
                gst_color_balance_set_value(
                    balance, channel, std::clamp(value, channel->min_value, channel->max_value));
                return true;
            }
        }
        return false;
    });
}

}  // namespace kep
