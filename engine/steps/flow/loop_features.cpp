#include "engine/steps/flow/loop_features.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/steps/flow/loop_positions.h"
#include "platform/drawing/rect.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"

namespace kep {
namespace {

constexpr int kUncounted = -1;

bool VisitsPositions(const WhileStep& step) {
    return !step.IsConditional() && step.Type() != LoopType::Counted;
}

LoopOffset Times(const LoopOffset& offset, double factor) {
    return {offset[0] * factor, offset[1] * factor, offset[2] * factor};
}

/// A file that cannot be used leaves the one pass that has been run.
LoopPositions ReadPositions(const CEngine& engine, const std::string& file) {
    const auto folder = RealPath(engine.GetControl().programFolder, engine.GetPath());
    const auto path = RealPath(file, folder);
    const auto lines = ReadLines(path);
    if (!lines) {
        EngineMessageBox(fmt::format("{}: {}: {}", GetTextEntry(EngineText::OpenFileFailed), file,
                                     OpenFailureCause(path, "it is not a text file")));
        return {};
    }
    std::string problem;
    if (std::optional<LoopPositions> positions = ParseCoordinateFile(*lines, problem))
        return std::move(*positions);
    EngineMessageBox(fmt::format("Fail to convert the coordinate file!: {}: {}", file, problem));
    return {};
}

std::optional<LoopPositions> PatternPositions(WhileStep step) {
    const LoopOffset pitch = step.Step();
    const bool round = step.Pattern() == LoopPattern::Circle;
    const int columns = round ? PitchesAcross(step.Diameter(), pitch[0]) : step.Columns();
    const int rows = round ? PitchesAcross(step.Diameter(), pitch[1]) : step.Rows();
    if (static_cast<double>(columns) * rows > kMostPatternPositions)
        return std::nullopt;
    if (!round)
        return RectanglePattern(columns, rows, pitch);
    step.SetGrid(columns, rows);
    return CirclePattern(columns, rows, pitch, step.Diameter());
}

}  // namespace

bool CDoFeature::Run(CItem&, RUN_STRUCT& run) {
    Engine().AddStartLoop(run.m_nLine, run.m_dOffset);
    return true;
}

CWhileFeature::CWhileFeature(CEngine& engine)
    : CConditionFeature{engine, StepKind::While, {.picks = OperandRule(" (= 0, 1", 0)}} {}

bool CWhileFeature::Prepare(CItem& item, Origin origin) {
    TakeOperand(item);
    if (origin != Origin::Taught)
        return true;
    WhileStep step{item};
    if (!step.IsConditional())
        step.SetCount(1);
    const Size image = Engine().GetCameraImageSize();
    const CONTROL_STRUCT& control = Engine().GetControl();
    step.SetStep({image.width * control.pixelX, image.height * control.pixelY, 0});
    return true;
}

bool CWhileFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    if (!engine.IfInLoop() || (!engine.GetLoopFlag() && !PlanLoop(WhileStep{item}, run.m_nLine)))
        return false;

    run.m_dOffset = engine.GetLoopOrigin();
    if (const std::optional<LoopPass> pass = NextPass(item)) {
        run.m_nLine = pass->line;
        for (std::size_t axis = 0; axis < run.m_dOffset.size(); ++axis)
            run.m_dOffset[axis] += pass->offset[axis];
    } else {
        engine.CalculateStat();
        engine.RemoveLastLoop();
    }
    return true;
}

/// When the first pass arrives here.
bool CWhileFeature::PlanLoop(WhileStep step, int line) {
    CEngine& engine = Engine();
    if (VisitsPositions(step)) {
        const std::optional<LoopPositions> positions = step.Type() == LoopType::CoordinateFile
                                                           ? ReadPositions(engine, step.File())
                                                           : PatternPositions(step);
        if (!positions)
            return Fail(EngineText::IllegalLoop);
        engine.ClearFileLoop();
        for (const LoopOffset& point : positions->points)
            engine.AddFileLoopPoint(point);
        engine.AddEndLoop(line, positions->passes, {});
    } else {
        engine.AddEndLoop(line, step.IsConditional() ? kUncounted : step.Count(), step.Step());
    }
    engine.SetLoopFlag(true);
    return true;
}

std::optional<LoopPass> CWhileFeature::NextPass(CItem& item) {
    CEngine& engine = Engine();
    const WhileStep step{item};
    if (step.IsConditional() ? !Decide(item) : engine.IfLastLoopDone())
        return std::nullopt;

    const int passesRun = engine.GetLoopNumber().current;
    if (VisitsPositions(step)) {
        const bool listsFirstPass =
            step.Type() != LoopType::CoordinateFile && step.Pattern() == LoopPattern::Rectangle;
        return engine.GetFileLoopPoint(listsFirstPass ? passesRun : passesRun - 1);
    }
    std::optional<LoopPass> pass = engine.GetLoopOffset();
    if (pass)
        pass->offset = Times(step.Step(), passesRun);
    return pass;
}

LoopOffset CWhileFeature::StepInDisplayUnits(const WhileStep& step) const {
    return Times(step.Step(), Engine().GetControl().unitFactor);
}

std::string CWhileFeature::GetString(int, const CItem& item) const {
    const WhileStep step{item};
    if (step.IsConditional())
        return GetItemName() + GetConditionText(item);
    if (VisitsPositions(step))
        return fmt::format("{} ({})", GetItemName(), step.File());
    return fmt::format("{} ({}, {:.4f})", GetItemName(), step.Count(),
                       fmt::join(StepInDisplayUnits(step), ", "));
}

std::vector<std::string> CWhileFeature::Describe(const CItem& item) const {
    const WhileStep step{item};
    if (VisitsPositions(step))
        return {GetItemName(), " " + step.File()};
    if (!step.IsConditional()) {
        return {GetItemName(),
                fmt::format(" {} =    {}", GetTextEntry(EngineText::Repeat), step.Count())};
    }
    const auto line = [](EngineText label, double value) {
        return fmt::format(" {} =  {:.4f}", GetTextEntry(label), value);
    };
    const auto [x, y, z] = StepInDisplayUnits(step);
    return {GetItemName(), " " + GetConditionText(item), line(EngineText::OffsetX, x),
            line(EngineText::OffsetY, y), line(EngineText::OffsetZ, z)};
}

}  // namespace kep
