// The Crosshair: a point that the operator marks by eye, under one of several reticles.
//
// Its result is its own position. With the "expected" switch, the bench models move the result onto
// a straight edge nearby. The outlier switch draws a tolerance band, whose half width in inches is
// the outlier value, and has a Tool step read the laser.
#pragma once

#include <optional>

#include "engine/toolkinds/crosshair/crosshair_style.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/edge_scanner.h"

namespace kep {

class CCrosshairTool : public CImageToolFeature {
public:
    explicit CCrosshairTool(CEngine& engine);

    /// Goes back to the middle of the image, unless tools keep their places.
    bool Edit(ToolType type, int argument) override;
    void Reset() override;
    /// Only the user's tool can fail.
    bool Process() override;
    bool DoWizard() override;
    void Show() override;

    /// The size plays no part.
    bool IfInBound(const CTool& record) const override;
    /// Also decides which cross of the double cross the moves that follow apply to.
    bool IfMove(Point pointer) const override;
    /// Goes as far as the border allows.
    void Move(Point position) override;
    ImageBorder MoveRelative(Point by) override;
    void Resize(ToolSize size) override;
    void SizeRelative(Point by) override;
    void Direction(double direction) override;

protected:
    std::optional<Overshoot> FindOvershoot(const ToolPlacement& place) const override;
    /// Its region stays, and its result follows.
    void CarryRegion() override { MarkPosition(); }

private:
    CrosshairStyle Style() const { return StyleOf(m_Tool); }
    void MarkPosition() { m_Tool.SetCenter(ToEdge(GetPos())); }
    Point WithinReachOfMiddle(Point by) const;
    void SizeCircles(ToolSize wanted);

    bool SnapsToEdge() const;
    int FindSteepestGradient();
    std::optional<EdgeStruct> FindNearestEdgePoint();

    void DrawHandles(ToolPainter& painter);

    // The user's tool: user_tool_bridge.cpp
    bool ProcessUserTool();
    void DrawUserToolHandles(ToolPainter& painter);
    void DrawUserTool(ToolPainter& painter);

    CEdgeScanner m_scanner;
    mutable bool m_bOffsetGrabbed = false;
};

}  // namespace kep
