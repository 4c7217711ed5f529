// For tests of steps that are built on other steps. It stands in for the tools with hand-made
// sources, teaches as the operator does, and runs one step at a time.
//
//     CItem& circle = Teach(StepKind::Circle, AddPoints({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}));
//     MoveSources({0.5, 0, 0});  // the next part
//     ASSERT_TRUE(Rerun(circle));
#pragma once

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/handlers/feature.h"
#include "engine/core/lists/buffer_set.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/item_geometry.h"
#include "engine/tools/finders/tool_array.h"
#include "tests/kit/engine/exact_shapes.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {

using Names = std::vector<std::string>;

class FeatureFixture : public HandlerFixture {
protected:
    /// The stage, and with it the base frame, lies away from the machine's origin.
    static constexpr CDPoint kStage{0.75, 1.25, 0.5};

    FeatureFixture() {
        ws.StandAt(kStage.x, kStage.y, kStage.z);
        CFrame base;
        base.name = kBaseFrameName;
        base.origin = kStage;
        ws.engine.AddFrame(base);
        ws.engine.RegisterFeature(std::make_unique<HandMade>(ws.engine));
    }

    // Sources, in machine coordinates. Each returns the name of a valid step, "S1", "S2"...

    std::string AddPoint(const CDPoint& at) { return AddSource({KindBit::Point}, at).m_strName; }

    Names AddPoints(const std::vector<CDPoint>& points) {
        Names names;
        for (const CDPoint& point : points)
            names.push_back(AddPoint(point));
        return names;
    }

    std::string AddLine(const CDPoint& from, const CDPoint& to) {
        CItem& item = AddSource({KindBit::Line}, Midpoint(from, to));
        CDLine line;
        EXPECT_TRUE(line.Fit(from, to, ProjectionPlane::XY));
        line.SetLine(item);
        return item.m_strName;
    }

    std::string AddCircle(const CDPoint& centre, double diameter) {
        CItem& item = AddSource({KindBit::Point, KindBit::Circle}, centre);
        CDCircle{centre, diameter / 2}.SetCircle(item);
        return item.m_strName;
    }

    /// A Tool step with its record, at the centroid of its edge points. Or a hit: an internal item.
    std::string AddTool(ToolType type, const std::vector<CDPoint>& edge, bool asHit = false) {
        const KindMask roles{KindBit::Point, KindBit::ImageTool};
        CItem& item = asHit ? AddStep(ws.engine.GetTeachName(), roles, Centroid(edge))
                            : AddSource(roles, Centroid(edge));
        item.m_wKind = StepKind::Tool;
        item.m_dwTool = ws.engine.GetToolNumber();
        CTool tool;
        tool.m_wType = type;
        for (const CDPoint& point : edge)
            tool.m_pEdge.push_back({point.x, point.y});
        ws.engine.GetProgramTools().SetAt(item.m_dwTool, tool);
        return item.m_strName;
    }

    std::string AddBuffer(const std::vector<CDPoint>& points) {
        CItem& item = AddSource({KindBit::PointBuffer}, {});
        item.m_wKind = StepKind::CreatePointBuffer;
        item.m_wLight[0] = static_cast<std::uint16_t>(ws.engine.CreatePointBuffer());
        for (const CDPoint& point : points) {
            CBufferPoint entry;
            point.SetPoint(entry);
            ws.engine.AddPointBuffer(entry, item.m_wLight[0], false);
        }
        return item.m_strName;
    }

    CItem& AddSource(KindMask roles, const CDPoint& at) {
        m_sources.push_back(fmt::format("S{}", m_sources.size() + 1));
        return AddStep(m_sources.back(), roles, at);
    }

    /// A frame step, in force from here on, at `origin` and turned so that X points `towards`.
    std::string AddDatum(const CDPoint& origin, const CDPoint& towards) {
        CItem& item = AddSource({KindBit::Point, KindBit::Frame}, origin);
        CFrame frame;
        frame.Create(origin, towards, FrameAxis::X, false);
        frame.name = item.m_strName;
        ws.engine.AddFrame(frame);
        return item.m_strName;
    }

    /// The next part lies elsewhere: moves the points, circles and lines, and the tools' points.
    void MoveSources(const CDPoint& by) {
        for (const std::string& name : m_sources) {
            CItem& item = ws.Item(name);
            (PointOf(item) + by).SetPoint(item);
            if (item.Has(KindBit::Line))
                item.m_dC -= item.m_dA * by.x + item.m_dB * by.y;
            if (item.Has(KindBit::ImageTool))
                for (EdgeStruct& point : ws.engine.GetTool(item.m_dwTool)->m_pEdge)
                    point += {by.x, by.y};
        }
    }

    // Teaching and running

    /// Begins a step and picks these items, each of which must be accepted.
    void BeginTeach(StepKind kind, const Names& picks, int argument = 0) {
        ws.engine.ClearNameArray();
        ws.engine.SetMode(WorkMode::Teach);
        ws.engine.Teach(kind, argument);
        for (const std::string& name : picks)
            EXPECT_TRUE(ws.engine.AddActiveToTeach(name)) << name << " is refused";
    }

    /// The new step, or null when none was made.
    CItem* TryTeach(StepKind kind, const Names& picks, int argument = 0) {
        BeginTeach(kind, picks, argument);
        return ws.engine.TeachDone() ? ws.engine.GetItem(ws.engine.GetTotal() - 1) : nullptr;
    }

    /// Throws when no step was made, which fails the test.
    CItem& Teach(StepKind kind, const Names& picks, int argument = 0) {
        if (CItem* step = TryTeach(kind, picks, argument))
            return *step;
        throw std::runtime_error{"no " + ItemNameOf(kind) + " step was made"};
    }

    /// What the operator does in every set-up dialog from now on, through the kind's view.
    template <class View>
    void InSetup(auto edit) {
        ws.engine.onSetup = [edit](CItem& item) {
            View step{item};
            edit(step);
            return true;
        };
    }

    CFeature& HandlerOf(const CItem& step) { return *ws.engine.GetFeature(step); }

    /// Runs this step alone, as a run does. True when it has valid data afterwards.
    bool Rerun(CItem& step) {
        RUN_STRUCT run{.m_nLine = ws.engine.FindItem(step.m_strName)};
        ws.engine.SetMode(WorkMode::Run);
        ws.engine.SetRunLine(run.m_nLine);
        HandlerOf(step).Run(step, run);
        ws.engine.SetMode(WorkMode::Idle);
        return step.IsValid();
    }

private:
    /// Serves the sources that have no kind. A run leaves them as the test has put them.
    struct HandMade : CFeature {
        explicit HandMade(CEngine& engine) : CFeature(engine, StepKind::None) {}
        bool Run(CItem&, RUN_STRUCT&) override { return true; }
    };

    Names m_sources;
};

}  // namespace kep
