// Handlers just large enough to keep to the engine's protocol, and a fixture that builds programs
// of their steps. They replace the real handlers, so that these tests see the engine alone.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handlers/feature.h"
#include "engine/core/records/item_array.h"
#include "engine/geometry/frame.h"
#include "engine/tools/finders/tool_array.h"
#include "tests/kit/engine/workstation.h"

namespace kep {

using testing::ElementsAre;
using testing::IsEmpty;

/// Built on points, and complete at the second pick. Its x is the sum of its sources'.
class SumStep : public CFeature {
public:
    SumStep(CEngine& engine, StepKind kind, NameSlot slot) : CFeature{engine, kind}, m_slot{slot} {}

    TeachResult Teach(StepKind kind, int) override {
        if (kind == IsA()) {
            Engine().ClearNameArray();
            Engine().AddTeachMask(KindBit::Point);
            Engine().EnableAddTeachItem(true);
        }
        const bool complete = Engine().GetNameArraySize() == 2 && EndTeach(true);
        return complete ? TeachResult::Completed : TeachResult::Continuing;
    }

    bool EndTeach(bool confirmed) override {
        CItem item = NewItem(m_slot);
        item.m_arrName = Engine().GetPickedNames();
        if (const CItem* model = Engine().GetLatestItem(IsA()); model && Engine().IfOffline())
            item.m_dData = model->m_dData;
        if (confirmed && !Setup(item))
            return Discard(item);
        Calculation(item, false);
        return AddToProgram(std::move(item)) != nullptr;
    }

    bool Setup(CItem& item) override { return AskSetup(item); }

    bool Calculation(CItem& item, bool) override {
        item.m_dPoint[0] = 0;
        for (const std::string& source : item.m_arrName)
            item.m_dPoint[0] += Engine().GetItem(source)->m_dPoint[0];
        return true;
    }

private:
    NameSlot m_slot;
};

/// Each Teach is a hit: an internal item with a tool of its own.
class HitStep : public CFeature {
public:
    explicit HitStep(CEngine& engine) : CFeature{engine, StepKind::Tool} {}

    TeachResult Teach(StepKind, int) override {
        CItem hit;
        hit.m_wKind = IsA();
        hit.m_strName = Engine().GetTeachName();
        hit.Set({KindBit::Point, KindBit::ImageTool});
        hit.m_dwTool = Engine().GetToolNumber();
        Engine().GetProgramTools().SetAt(hit.m_dwTool, {});
        Engine().AddNameString(hit.m_strName, true);
        Engine().AddTeachItem(std::move(hit));
        return TeachResult::Continuing;
    }

    bool Run(CItem& item, RUN_STRUCT& run) override {
        runs.emplace_back(item.m_strName, run);
        return true;
    }

    std::vector<std::pair<std::string, RUN_STRUCT>> runs;
};

/// A frame at the item's point, with its X axis towards the item's values; all on the machine.
class FrameStep : public CFeature {
public:
    explicit FrameStep(CEngine& engine) : CFeature{engine, StepKind::Frame} {}

    static CFrame FrameOf(const CItem& item) {
        CFrame frame;
        frame.Create({item.m_dPoint[0], item.m_dPoint[1], 0},
                     {item.m_dValue[0], item.m_dValue[1], 0}, FrameAxis::X, false);
        frame.name = item.m_strName;
        return frame;
    }

    bool Run(CItem& item, RUN_STRUCT& run) override {
        CFrame frame = FrameOf(item);
        Engine().ModifyFrame(run.m_nLine, frame);
        return true;
    }

    bool Delete(CItem& item) override { return DeleteFrame(item); }
};

class SketchProgram : public testing::Test {
protected:
    SketchProgram() {
        engine.RegisterFeature(std::make_unique<SumStep>(engine, StepKind::Line, NameSlot::Line));
        engine.RegisterFeature(
            std::make_unique<SumStep>(engine, StepKind::MeasureCircle, NameSlot::Circle));
        engine.RegisterFeature(std::make_unique<CFeature>(engine, StepKind::Point));
        engine.RegisterFeature(std::make_unique<HitStep>(engine));
        engine.RegisterFeature(std::make_unique<FrameStep>(engine));
        ws.StandAt(3.0, -2.0, 0.5);
    }

    static CItem Sketch(StepKind kind, std::string name, KindMask bits = {},
                        std::vector<std::string> sources = {}) {
        CItem item;
        item.m_wKind = kind;
        item.m_strName = std::move(name);
        item.Set(bits);
        item.m_arrName = std::move(sources);
        return item;
    }

    CItem& Add(CItem item) { return *engine.GetItem(engine.AddItem(std::move(item))); }

    CItem& AddPoint(std::string name, double x = 0) {
        CItem& point = Add(Sketch(StepKind::Point, std::move(name), {KindBit::Point}));
        point.m_dPoint[0] = x;
        return point;
    }

    CItem& AddLine(std::string name, std::vector<std::string> sources) {
        return Add(Sketch(StepKind::Line, std::move(name), {KindBit::Line}, std::move(sources)));
    }

    CItem& AddToolStep(std::string name) {
        CItem& step = Add(Sketch(StepKind::Tool, std::move(name), {KindBit::ImageTool}));
        step.m_dwTool = engine.GetToolNumber();
        engine.GetProgramTools().SetAt(step.m_dwTool, {});
        return step;
    }

    void AddFrameStep(std::string name, double x, double y, double towardsX, double towardsY) {
        CItem item = Sketch(StepKind::Frame, std::move(name), {KindBit::Frame});
        item.m_dPoint = {x, y};
        item.m_dValue = {towardsX, towardsY};
        engine.AddFrame(FrameStep::FrameOf(Add(std::move(item))));
    }

    void BeginLine() {
        engine.SetMode(WorkMode::Teach);
        ASSERT_EQ(engine.Teach(StepKind::Line), TeachResult::Continuing);
    }

    /// A line through two tool hits.
    void TeachLineByTools() {
        BeginLine();
        ASSERT_EQ(engine.Edit(StepKind::Tool), TeachResult::Continuing);
        ASSERT_EQ(engine.Edit(StepKind::Tool), TeachResult::Completed);
    }

    void Select(std::initializer_list<int> lines) {
        engine.ClearSelection();
        for (const int line : lines)
            engine.AddSelection(line);
    }

    Workstation ws;
    ScriptedEngine& engine = ws.engine;
};

}  // namespace kep
