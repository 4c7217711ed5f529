// Where the edge finders get their pictures. An engine keeps one and lends it to all its finders.
#pragma once

#include "devbase/vision/frame_view.h"
#include "engine/tools/finders/grey_copy.h"

#include <memory>
#include <utility>

namespace kep {

class CVision;

class FinderSource {
public:
    FinderSource() = default;
    /// A fixed picture, with no camera behind it.
    explicit FinderSource(FrameView still) : m_still(std::move(still)) {}

    /// The camera is lent, and may be null.
    void SetVision(CVision* vision) { m_vision = vision; }

    /// For work without a part: every scan line then has an edge in its middle.
    void EnableToolSimulation(bool on) { m_simulation = on; }
    bool IfToolSimulation() const { return m_simulation; }

    FrameView PinFrame() const;
    /// Where a search reads `area` of a frame that it has pinned: a plane kept for the finders of
    /// the engine, or null for the frame itself.
    std::shared_ptr<const GreyCopy> PlaneFor(const FrameView& frame, const Rect& area) const {
        return m_planes.PlaneFor(frame, area);
    }
    /// A camera has a size even while it has no frame.
    Size GetImageSize() const;
    Point GetImageCenter() const;
    void SetROI(const Rect& region) const;

private:
    CVision* m_vision = nullptr;
    FrameView m_still;
    bool m_simulation = false;
    // The finders search under the engine lock, one at a time.
    mutable GreyCopyCache m_planes;
};

}  // namespace kep
