#include "devbase/vision/compositor.h"

#include "platform/drawing/canvas.h"
#include "platform/drawing/view_window.h"

#include <mutex>
#include <utility>

namespace kep {

struct Compositor::Stack {
    struct LiveLayer {
        std::shared_ptr<const Picture> frame;
        Rect target;
    };

    Color surround;
    Surface tools;
    Surface graphics;
    std::mutex liveMutex;
    LiveLayer live;

    LiveLayer CurrentLive() {
        const std::scoped_lock lock{liveMutex};
        return live;
    }

    void Compose(Surface& target, Layers layers) {
        Canvas canvas{target};
        const LiveLayer shown = CurrentLive();
        const auto layOver = [&](const PictureView& layer) {
            canvas.Blit(layer, Rect::At(shown.target.TopLeft(), layer.size), kTransparent);
        };
        target.Clear(surround);
        if (shown.frame)
            canvas.Blit(shown.frame->View(), shown.target);
        if (layers.tools)
            tools.Read(layOver);
        if (layers.graphics)
            graphics.Read(layOver);
    }
};

Compositor::Compositor(Size layerSize, Color surround) : m_stack(std::make_shared<Stack>()) {
    m_stack->surround = surround;
    Resize(layerSize);
}

void Compositor::Resize(Size layerSize) {
    Tools().Resize(layerSize, kTransparent);
    Graphics().Resize(layerSize, kTransparent);
}

Surface& Compositor::Tools() {
    return m_stack->tools;
}

Surface& Compositor::Graphics() {
    return m_stack->graphics;
}

void Compositor::SetLiveFrame(std::shared_ptr<const Picture> frame) {
    const std::scoped_lock lock{m_stack->liveMutex};
    m_stack->live.frame = std::move(frame);
}

void Compositor::PlaceLiveFrame(const Rect& target) {
    const std::scoped_lock lock{m_stack->liveMutex};
    m_stack->live.target = target;
}

void Compositor::Compose(Surface& target, Layers layers) const {
    m_stack->Compose(target, layers);
}

void Compositor::Present(ViewWindow& window, Layers layers) const {
    window.Post([stack = m_stack, layers](Surface& client) { stack->Compose(client, layers); });
}

}  // namespace kep
