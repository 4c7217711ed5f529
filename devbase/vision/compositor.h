// Lays the tool and graphics layers over a camera's live frame. Black is transparent in both.
// Any thread may use it.
#pragma once

#include "platform/drawing/picture.h"
#include "platform/drawing/surface.h"

#include <memory>

namespace kep {

class ViewWindow;

class Compositor {
public:
    static constexpr Color kTransparent = kBlack;

    /// Which layers lie over the live frame. The graphics lie on top.
    struct Layers {
        bool tools = true;
        bool graphics = false;
    };

    explicit Compositor(Size layerSize = {}, Color surround = kBlack);

    void Resize(Size layerSize);
    Surface& Tools();
    Surface& Graphics();

    /// Only keeps the frame; null shows the surround alone.
    void SetLiveFrame(std::shared_ptr<const Picture> frame);
    /// Frames are stretched over `target`, and the layers begin at its corner.
    void PlaceLiveFrame(const Rect& target);

    void Compose(Surface& target, Layers layers) const;
    /// Composes when the window is next shown, so it costs the calling thread next to nothing.
    void Present(ViewWindow& window, Layers layers) const;

private:
    struct Stack;
    std::shared_ptr<Stack> m_stack;  // shared with a presentation that is still waiting
};

}  // namespace kep
