// The handles by which the operator sizes, reshapes and turns a tool in the image view.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/tools/outline/outline_shapes.h"

namespace kep {

class CEngine;
class CVision;
class ViewWindow;

class CToolOutline {
public:
    explicit CToolOutline(CEngine& engine) : m_engine{engine} {}

    /// An outline that is not enabled never has handles.
    void Enable(bool on) { m_enabled = on; }
    /// The handles have no place until the next `Update`. The active one stays active, since tools
    /// set their shape whenever they draw, also in the middle of a drag.
    void SetShape(OutlineShape shape);
    OutlineShape GetShape() const { return m_shape; }
    void Update(const CTool& tool);
    std::span<const CToolHandle> Handles() const { return m_handles; }

    // The handles of the user shape: list their types, set the shape, then place them.
    void AddMoveType(HandleType type) { m_userTypes.push_back(type); }
    void ClearMoveTypes() { m_userTypes.clear(); }
    void SetHandlePos(int index, Point position);

    /// The first handle under a point of the scaled display, which becomes the active one.
    std::optional<int> HitTest(Point pointer);
    std::optional<HandleType> GetActiveMoveType() const;
    /// Changes the record for a drag of the active handle to a point of the image.
    void MoveSize(CTool& tool, Point to) const;

    /// For a camera that draws itself.
    void ShowHandles(CVision& camera) const;
    /// For any other, on its window.
    void DrawHandles(ViewWindow* window) const;

private:
    bool IsShown() const;
    Point OnDisplay(const CToolHandle& handle) const;

    CEngine& m_engine;
    bool m_enabled = false;
    OutlineShape m_shape = OutlineShape::None;
    std::vector<CToolHandle> m_handles;
    std::vector<HandleType> m_userTypes;
    int m_active = -1;
};

}  // namespace kep
