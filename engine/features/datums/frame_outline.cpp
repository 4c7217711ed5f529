#include "engine/features/datums/frame_outline.h"

#include <cmath>
#include <utility>

#include "devbase/util/constants.h"
#include "engine/core/frames/frame_table.h"
#include "engine/engine.h"
#include "engine/features/outline/figures.h"
#include "engine/geometry/degeneracy.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr std::size_t kFewestPlanePoints = 3;

KindMask RolesOf(const FrameKind& kind) {
    KindMask roles{KindBit::Frame};
    roles.Set(KindBit::Point, kind.givesPoint);
    return roles;
}

}  // namespace

// What the kinds build with

std::vector<CDPoint> DatumBasis::Points() const {
    std::vector<CDPoint> points;
    for (const CItem* source : sources)
        points.push_back(PointOf(*source));
    return points;
}

CDPoint DatumBasis::InParent(CDPoint onMachine) const {
    parent.Transform(onMachine);
    return onMachine;
}

CFrame DatumBasis::OnMachine(CFrame inParent) const {
    parent.InverseTransform(inParent);
    return inParent;
}

Bearing Bearing::Between(const CDPoint& from, const CDPoint& to) {
    return {std::atan2(to.y - from.y, to.x - from.x)};
}

Bearing Bearing::Of(const CDLine& line) {
    return {.angle = std::atan(line.GetSlope()), .ofLine = true};
}

double Bearing::TurnSince(double earlier) const {
    return std::remainder(angle - earlier, ofLine ? kPi : kTwoPi);
}

std::optional<CFrame> FrameAlong(const CDPoint& from, const CDPoint& to, const FrameStep& step) {
    if (!(from.Distance(to, ProjectionPlane::XY) >= kShortestDirection))
        return std::nullopt;
    CFrame frame;
    frame.Create(from, to, step.Axis(), step.IsReversed());
    return frame;
}

std::optional<CFrame> FrameThrough(std::span<const CDPoint> points) {
    CFrame frame;
    if (points.size() < kFewestPlanePoints || !frame.Create(points, FrameAxis::X, false))
        return std::nullopt;
    return frame;
}

std::optional<Datum> DatumOnPlane(const CItem& plane, const CItem* point) {
    CFrame frame;
    if (!plane.Has(KindBit::Plane) ||
        !(point ? frame.Create(PointOf(*point), PlaneOf(plane)) : frame.Create(PlaneOf(plane))))
        return std::nullopt;
    return Datum{frame};
}

// Making a step

CFrameBaseFeature::CFrameBaseFeature(CEngine& engine, const FrameKind& kind)
    : CGeometryBaseFeature(engine, kind.kind, kind.slot, RolesOf(kind)), m_kind(kind) {}

bool CFrameBaseFeature::EndTeach(bool confirmed) {
    Engine().ClearTeachArray();
    CItem item;
    item.m_arrName = Engine().GetPickedNames();
    const bool hasDialog =
        m_kind.firstDialog == FirstDialog::Always ||
        (m_kind.firstDialog == FirstDialog::OutsideWizard && Engine().GetMode() != WorkMode::Pick);
    return Establish(std::move(item), confirmed && hasDialog);
}

bool CFrameBaseFeature::Establish(CItem item, bool withDialog) {
    if (!Prepare(item))
        return Discard(item);
    item.m_strName = Engine().AssignItemName(m_kind.namedIn.value_or(m_kind.slot));
    if (withDialog && !AskSetup(item))
        return Discard(item);
    return Admit(std::move(item));
}

bool CFrameBaseFeature::Create(CItem item) {
    return Prepare(item) ? Admit(std::move(item)) : Discard(item);
}

/// The frame follows its step into the program, because a program's first step brings the base
/// frame with it. It is tried out before, so that no step is ever left without its frame.
bool CFrameBaseFeature::Admit(CItem item) {
    if (!Lay(item, true)) {
        if (!item.m_arrName.empty())
            Fail(EngineText::FitFailed);
        return Discard(item);
    }
    CItem* step = AddToProgram(std::move(item));
    if (!step || !AddFrameOf(*step))
        return false;
    CheckValid(*step);
    Draw(*step);
    return true;
}

bool CFrameBaseFeature::AddFrameOf(CItem& step) {
    std::optional<Datum> datum = Lay(step, true);
    if (!datum)
        return false;
    Engine().AddFrame(std::move(datum->frame));
    // Inserting a frame runs the later frame steps, and so moves the active line.
    Engine().SetActiveLine(Engine().FindItem(step.m_strName));
    return true;
}

// Modifying

/// A source is pointed to another step: the frame is laid as if taught on its new sources. They
/// hold what the last run found, so the part is taken to lie as turned as the old sources show it
/// then. A choice that gives no frame is not taken, as no step is ever left without its frame.
bool CFrameBaseFeature::Modify(int index, CItem& item) {
    const std::vector<std::string> before = item.m_arrName;
    const std::optional<Datum> asRun = Lay(item, false);
    if (!CGeometryBaseFeature::Modify(index, item))
        return false;
    if (item.m_arrName != before && !Lay(item, true, asRun ? asRun->turn : 0)) {
        item.m_arrName = before;
        return Fail(EngineText::FitFailed);
    }
    return true;
}

// Calculating

/// The number of the frame before the step's own, whether that is in the chain yet or not.
int CFrameBaseFeature::ParentOf(const CItem& item) const {
    CEngine& engine = Engine();
    if (const int own = engine.FindFrame(item.m_strName); own > 0)
        return own - 1;
    const int line = engine.FindItem(item.m_strName);
    return engine.FindFrameBefore(line != kNoLine ? line : engine.GetEditLine());
}

/// Builds the datum and notes it in the item. The chain of frames is left alone.
std::optional<Datum> CFrameBaseFeature::Lay(CItem& item, bool teaching, double turn) const {
    const auto [x, y, z] = m_RunStruct.m_dOffset;
    DatumBasis basis{.sources = Sources(item),
                     .parent = {},
                     .loopShift = {x, y, z},
                     .teaching = teaching,
                     .turn = turn};
    if (basis.sources.size() != item.m_arrName.size())
        return std::nullopt;
    Engine().GetFrameTable().CarryBack(basis.parent, ParentOf(item));

    std::optional<Datum> datum = Build(item, basis);
    if (!datum)
        return std::nullopt;
    datum->frame.name = item.m_strName;
    datum->frame.type = m_kind.type;
    datum->point.SetPoint(item);
    if (datum->bearing) {
        FrameStep step{item};
        if (teaching)
            step.SetTaughtAngle(datum->bearing->angle - turn);
        datum->turn = datum->bearing->TurnSince(step.TaughtAngle());
    }
    return datum;
}

bool CFrameBaseFeature::Compute(CItem& item, bool showMessages) {
    if (std::exchange(m_nTask, 0) == kCopying)
        return AddFrameOf(item);

    std::optional<Datum> datum = Lay(item, false);
    if (!datum)
        return Fail(EngineText::FitFailed, showMessages);
    if (datum->bearing)
        Engine().SetPartAngle(datum->turn);
    Engine().ModifyFrame(Engine().FindItem(item.m_strName), datum->frame);
    return true;
}

bool CFrameBaseFeature::Run(CItem& item, RUN_STRUCT& run) {
    const ScopedValue shifted{m_RunStruct.m_dOffset, run.m_dOffset};
    if (m_kind.endsLoopShift)
        run.m_dOffset = {};
    Engine().SetToolProcessFlag(false);

    // The engine also runs these steps to rebuild the chain after an edit, which is done quietly.
    const bool built = Calculation(item, Engine().GetMode() == WorkMode::Run);
    item.SetSucceeded(item.IsValid());
    return built;
}

void CFrameBaseFeature::Draw(CItem& item) {
    DrawPoint(item);
    item.m_Draw.m_wType = EntityType::Frame;
    if (m_kind.figure)
        item.m_Draw.m_nMode = static_cast<int>(*m_kind.figure);
}

}  // namespace kep
