// For tests of measurements: exact features to measure, and an operator who teaches and runs them.
#pragma once

#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/buffer_entries.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/item_geometry.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_array.h"
#include "tests/kit/engine/handler_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace kep {

/// The features are given relative to `kAt`, so that nothing is measured near the machine's zero.
class MeasureFixture : public HandlerFixture {
protected:
    using Names = std::vector<std::string>;
    using Settings = std::function<void(CItem&)>;

    static constexpr CDPoint kAt{31.5, -17.25, 4.75};

    MeasureFixture() { ws.StandAt(2, 1); }

    void UseCmmForm(bool cmm = true) { ws.engine.SetType(cmm ? 1 : 0); }

    /// A step whose geometry stays whatever the test puts into it.
    CItem& Given(const std::string& name, KindMask kinds, const CDPoint& at = {}) {
        CItem item;
        item.m_wKind = StepKind::Point;
        item.m_strName = name;
        item.Set(kinds);
        ws.engine.AddItem(std::move(item));
        Move(name, at);
        return ws.Item(name);
    }
    void Move(const std::string& name, const CDPoint& to) { (kAt + to).SetPoint(ws.Item(name)); }

    CItem& GivenPoint(const std::string& name, const CDPoint& at) {
        return Given(name, {KindBit::Point}, at);
    }
    CItem& GivenCircle(const std::string& name, const CDPoint& centre, double diameter) {
        CItem& circle = Given(name, {KindBit::Point, KindBit::Circle}, centre);
        circle.m_dValue[0] = diameter;
        return circle;
    }
    /// What a tool has found.
    CItem& WithEdgePoints(CItem& item, const std::vector<CDPoint>& points) {
        CTool tool;
        for (const CDPoint& point : points)
            tool.m_pEdge.push_back({kAt.x + point.x, kAt.y + point.y});
        item.Set(KindBit::ImageTool);
        item.m_dwTool = ws.engine.GetToolNumber();
        ws.engine.GetProgramTools().SetAt(item.m_dwTool, std::move(tool));
        return item;
    }
    /// The line of an edge tool, which is a point as well. Its normal points left of the way.
    CItem& GivenEdge(const std::string& name, const CDPoint& from, const CDPoint& to) {
        CItem& edge =
            Given(name, {KindBit::Point, KindBit::Line, KindBit::EdgeTool}, Midpoint(from, to));
        const CDPoint normal = Normalized({from.y - to.y, to.x - from.x, 0});
        CDLine{normal.x, normal.y, -Dot(normal, kAt + from)}.SetLine(edge);
        return WithEdgePoints(edge, {from, Midpoint(from, to), to});
    }
    CItem& GivenAxis(const std::string& name, KindBit kind, const CDPoint& through,
                     const CDPoint& direction) {
        CItem& item = Given(name, {kind}, through);
        CD3Line axis;
        axis.point = kAt + through;
        axis.direction = direction;
        axis.SetD3Line(item);
        return item;
    }
    /// Through `kAt` raised by `height`.
    CItem& GivenPlane(const std::string& name, double slopeX, double slopeY, double height) {
        CItem& item = Given(name, {KindBit::Plane}, {0, 0, height});
        CDPlane{slopeX, slopeY, kAt.z + height - slopeX * kAt.x - slopeY * kAt.y}.SetPlane(item);
        return item;
    }
    CItem& GivenBuffer(const std::string& name, const std::vector<CDPoint>& points) {
        CItem& item = Given(name, {KindBit::PointBuffer});
        item.m_wLight[0] = static_cast<std::uint16_t>(ws.engine.CreatePointBuffer());
        for (const CDPoint& point : points) {
            CBufferPoint entry;
            (kAt + point).SetPoint(entry);
            ws.engine.AddPointBuffer(entry, item.m_wLight[0], false);
        }
        return item;
    }
    /// A datum with its X axis towards another point. It is in force from now on.
    void GivenFrame(const std::string& name, const CDPoint& origin, const CDPoint& towards) {
        Given(name, {KindBit::Point, KindBit::Frame}, origin);
        CFrame frame;
        frame.Create(kAt + origin, kAt + towards, FrameAxis::X, false);
        frame.name = name;
        frame.line = ws.engine.FindItem(name);
        ws.engine.AddFrame(std::move(frame));
    }

    /// Begins a step and picks its sources, whether they are on offer or not.
    void Pick(StepKind kind, const Names& sources) {
        ws.engine.SetMode(WorkMode::Teach);
        ws.engine.ClearNameArray();
        for (const std::string& name : sources)
            ws.engine.AddNameString(name, true);
        ws.engine.Teach(kind);
    }
    /// Null when no step was made. `settings` is what the operator changes in the dialog.
    CItem* Teach(StepKind kind, const Names& sources, const Settings& settings = {}) {
        ws.engine.onSetup = [&](CItem& item) {
            if (settings)
                settings(item);
            return true;
        };
        Pick(kind, sources);
        const bool made = ws.engine.TeachDone();
        ws.engine.onSetup = nullptr;
        return made ? &LastStep() : nullptr;
    }
    /// As a text program makes a step.
    CItem* Create(StepKind kind, Names sources) {
        CItem item = BuiltOn(std::move(sources));
        item.m_strName += std::to_string(ws.StepNames().size());
        return ws.engine.GetFeature(kind)->Create(std::move(item)) ? &LastStep() : nullptr;
    }
    CItem& LastStep() { return ws.Item(ws.StepNames().back()); }
    CFeature& HandlerOf(const CItem& item) { return *ws.engine.GetFeature(item.m_wKind); }

    /// Runs one step and returns what it lists.
    std::vector<CResult> Run(CItem& item, RUN_STRUCT run = {}) {
        ws.engine.ClearResults();
        ws.engine.SetMode(WorkMode::Run);
        run.m_nLine = ws.engine.FindItem(item.m_strName);
        HandlerOf(item).Run(item, run);
        ws.engine.SetMode(WorkMode::Idle);
        std::vector<CResult> listed;
        for (int i = 0; i < ws.engine.GetResultTotal(); ++i)
            listed.push_back(*ws.engine.GetResult(i));
        return listed;
    }

    /// One field of each result: `Each(results, &CResult::m_strTitle)`.
    template <class Field>
    static std::vector<Field> Each(const std::vector<CResult>& results, Field CResult::*field) {
        std::vector<Field> fields;
        for (const CResult& result : results)
            fields.push_back(result.*field);
        return fields;
    }
    static auto Near(const std::vector<double>& values, double tolerance = 1e-9) {
        return testing::Pointwise(testing::DoubleNear(tolerance), values);
    }
    static std::vector<double> Actuals(const std::vector<CResult>& results) {
        return Each(results, &CResult::m_dActual);
    }
    static void ShowAllResults(CItem& item) {
        for (CResult& result : item.m_arrResult)
            result.SetOutput(OutputFlag::Shown);
    }
};

}  // namespace kep
