// Step and repeat: a block of selected steps copied to new places, each copy with its own name,
// tool record and internal items, and with its references re-pointed to the copies of its block.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "devbase/util/text_helpers.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/message_box.h"
#include "engine/core/program/edit_facet.h"
#include "engine/core/records/item.h"
#include "engine/core/records/item_array.h"
#include "engine/core/records/result.h"
#include "engine/core/records/shape_step.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/point.h"
#include "engine/textprog/steps/math_step.h"
#include "engine/tools/finders/tool.h"
#include "platform/scope_exit.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr int kLastNumber = 5'000'000;          // numbering gives up here
constexpr double kMoved = 0.001;                // the stage has moved when the axes add up to this
constexpr std::uint16_t kResultFlags = 0x0FFF;  // the digits take the top four bits

enum class GridName { BySlot = 0, ByList = 1, NumberFirst = 2, NumberLast = 3 };

/// A name cut before its first digit, and the number that follows, at least 1: Circle12 gives
/// Circle and 12, Line gives Line and 1.
std::pair<std::string, int> SplitName(std::string_view name) {
    const std::size_t digits = std::min(name.find_first_of("0123456789"), name.size());
    long number = 0;
    for (std::size_t n = digits;
         n < name.size() && std::isdigit(static_cast<unsigned char>(name[n])); ++n)
        number = std::min(number * 10 + (name[n] - '0'), static_cast<long>(kLastNumber));
    return {std::string{name.substr(0, digits)}, std::max(static_cast<int>(number), 1)};
}

CDPoint StagePosition(const CItem& item) {
    CDPoint stage;
    stage.GetScale(item);
    return stage;
}

void AddToPoint(CItem& item, double dx, double dy, double dz) {
    ShapeStep{item}.MovePoint(dx, dy, dz);
}

/// Moves a stage position stored in the frame in force at `from` by a machine offset, into the
/// frame in force at `to`.
void MoveStage(CEngine& engine, CItem& item, int from, int to, const CDPoint& offset) {
    CDPoint stage = StagePosition(item);
    engine.GetReverseFrame(from, stage, 0);
    stage.x += offset.x;
    stage.y += offset.y;
    stage.z += offset.z;
    engine.GetFrame(to, stage, 0);
    stage.SetScale(item);
}

/// A new tool record for a copy, like the source's but for its number. Null when either record
/// is missing; the copy then has the record as the engine made it.
CTool* CopyToolRecord(CEngine& engine, CItem& copy, std::uint32_t sourceNumber) {
    const std::uint32_t number = engine.AddTool();
    if (number == 0)
        return nullptr;
    copy.m_dwTool = number;
    CTool* record = engine.GetTool(number);
    const CTool* source = engine.GetTool(sourceNumber);
    if (!record || !source)
        return nullptr;
    *record = *source;
    record->m_dwNumber = number;
    return record;
}

/// A copy of an internal item under a fresh internal name, which also takes the reference's place.
CItem RenamedInternal(CEngine& engine, const CItem& teach, std::string& reference) {
    CItem internal = teach;
    internal.m_strName = engine.GetTeachName();
    reference = internal.m_strName;
    return internal;
}

bool IsImageTool(const CEngine& engine, const CItem& item) {
    const CFeature* handler = engine.GetFeature(item.m_wKind);
    return item.m_dwTool != 0 && handler && handler->IsKind() == StepCategory::Tool;
}

void Draw(CEngine& engine, CItem& item) {
    if (CFeature* handler = engine.GetFeature(item.m_wKind))
        handler->Draw(item);
}

/// The line of a step of the block's copy that stands as far before the copy as `referenced`
/// stands before its source; kNoLine when the reference is outside the block.
int CopiedLine(int firstLine, int sourceLine, int copyLine, int referencedLine) {
    if (referencedLine < firstLine || referencedLine >= sourceLine)
        return kNoLine;
    return copyLine - (sourceLine - referencedLine);
}

}  // namespace

std::string EditFacet::DuplicateName(const CItem& source, int index, int copy, int naming) {
    CEngine& engine = Engine();
    const CItemArray& items = engine.GetProgramItems();
    DuplicateNames& names = DuplicateList();
    const auto entry = static_cast<std::size_t>(index);
    switch (static_cast<GridName>(naming)) {
    case GridName::ByList: {
        if (entry >= names.bases.size())
            return engine.AssignItemName(source.m_wNameIndex, true);
        int& number = names.numbers[entry];
        std::string name = names.bases[entry];
        for (; number < kLastNumber; ++number) {
            name = names.bases[entry] + std::to_string(number);
            if (!items.IfItemExist(name))
                break;
        }
        ++number;
        return name;
    }
    case GridName::NumberFirst:
    case GridName::NumberLast: {
        const bool first = static_cast<GridName>(naming) == GridName::NumberFirst;
        std::string name = source.m_strName;
        for (int number = copy + 1; number < kLastNumber; ++number) {
            name = first ? std::to_string(number) + "-" + source.m_strName
                         : source.m_strName + "-" + std::to_string(number);
            if (!items.IfItemExist(name))
                break;
        }
        return name;
    }
    default: return engine.AssignItemName(source.m_wNameIndex, false);
    }
}

void EditFacet::FillDuplicateNames(bool byName) {
    CEngine& engine = Engine();
    DuplicateNames& names = DuplicateList();
    names = {};
    for (int n = 0; n < engine.GetSelectionTotal(); ++n) {
        const CItem* step = engine.GetItem(engine.GetSelection(n));
        if (!step) {
            names.bases.emplace_back();
            names.numbers.push_back(1);
        } else if (byName) {
            auto [base, number] = SplitName(step->m_strName);
            names.bases.push_back(std::move(base));
            names.numbers.push_back(number);
        } else {
            names.bases.push_back(engine.GetFeatureName(step->m_wNameIndex));
            names.numbers.push_back(engine.GetItemCount(step->m_wNameIndex));
        }
    }
}

namespace {

/// What a single copy is placed by: the block's first Tool step, or the internal item that one of
/// its steps refers to, with the step that led to it.
struct BlockReference {
    const CItem* reference = nullptr;
    const CItem* step = nullptr;
    int line = kNoLine;
};

BlockReference FindBlockReference(CEngine& engine, int total) {
    BlockReference found;
    for (int n = 0; n < total && !found.reference; ++n) {
        const int line = engine.GetSelection(n);
        const CItem* step = engine.GetItem(line);
        if (!step)
            continue;
        if (step->m_wKind == StepKind::Tool) {
            found.reference = step;
        } else {
            const auto internal = std::ranges::find_if(step->m_arrName, is_internal_item);
            if (internal != step->m_arrName.end())
                found.reference = engine.GetTeachItem(*internal);
        }
        found.step = step;
        found.line = line;
    }
    return found;
}

/// Whether the stage has left the place where the reference was taught, on a machine that moves
/// the stage to copy.
bool StageHasMoved(CEngine& engine, const BlockReference& block) {
    if (!block.reference)
        return false;
    CDPoint stage = StagePosition(*block.reference);
    engine.GetReverseFrame(block.line, stage, 0);
    engine.ReadCurrentFlyPos(true);
    const CDPoint moved{engine.GetCurrentFlyPos(0) - stage.x, engine.GetCurrentFlyPos(1) - stage.y,
                        engine.GetCurrentFlyPos(2) - stage.z};
    return std::abs(moved.x) + std::abs(moved.y) + std::abs(moved.z) >= kMoved &&
           engine.Machine().HasStage();
}

/// Counts the places of a grid or a ring as they are filled, for the progress window.
class CopyProgress {
public:
    CopyProgress(CEngine& engine, int places) : m_engine(engine), m_places(places) {}

    void Advance() {
        ++m_done;
        if (m_done > m_reported + m_places / 100) {
            m_reported = m_done;
            m_engine.UpdateProgressDlg(m_done * 100 / m_places);
        }
    }

private:
    CEngine& m_engine;
    int m_places;
    int m_done = 0;
    int m_reported = 0;
};

}  // namespace

bool EditFacet::DuplicateSingle(DuplicateNaming naming) {
    CEngine& engine = Engine();
    FillDuplicateNames(naming == DuplicateNaming::ByName);
    const int total = engine.GetSelectionTotal();
    if (total == 0)
        return true;
    const int firstLine = engine.GetSelection(0);
    const BlockReference block = FindBlockReference(engine, total);
    if (StageHasMoved(engine, block))
        return CopyBlockOnStage(*block.reference, firstLine, naming);
    return CopyBlockInImage(block.reference, block.step, firstLine);
}

bool EditFacet::CopyBlockOnStage(const CItem& reference, int firstLine, DuplicateNaming naming) {
    CEngine& engine = Engine();
    const CDPoint taught = PointOf(reference);
    StepCopy copy{.firstLine = firstLine,
                  .offset = {engine.GetPos(0) - taught.x, engine.GetPos(1) - taught.y,
                             engine.GetPos(2) - taught.z},
                  .copy = static_cast<int>(naming)};
    int& gridName = engine.GetControl().gridName;
    const ScopeExit restore{[&gridName, saved = gridName] { gridName = saved; }};
    gridName = static_cast<int>(GridName::ByList);
    const int total = engine.GetSelectionTotal();
    for (int n = 0; n < total; ++n) {
        const CItem* step = engine.GetItem(engine.GetSelection(n));
        if (!step)
            continue;
        // From a new frame on, the copies stand where their sources do in it.
        if (step->m_wKind == StepKind::Frame || step->m_wKind == StepKind::Zero)
            copy.frame = -1;
        copy.index = n;
        if (!DuplicateItem(*step, copy))
            return false;
    }
    return true;
}

bool EditFacet::CopyBlockInImage(const CItem* reference, const CItem* referenceStep,
                                 int firstLine) {
    CEngine& engine = Engine();
    CDPoint offset;
    if (reference && engine.GetTool()) {
        const Point centre = engine.GetToolPos();
        const CItem* owner =
            referenceStep->m_wKind == StepKind::Tool && IsImageTool(engine, *referenceStep)
                ? referenceStep
                : (reference != referenceStep ? reference : nullptr);
        const CTool* record = owner ? engine.GetTool(owner->m_dwTool) : nullptr;
        offset.x = centre.x - (record ? record->m_wX : 0);
        offset.y = centre.y - (record ? record->m_wY : 0);
    }
    const int total = engine.GetSelectionTotal();
    for (int n = 0; n < total; ++n) {
        const CItem* step = engine.GetItem(engine.GetSelection(n));
        if (step && !DuplicateTool(*step, firstLine, offset, n))
            return false;
    }
    return true;
}

bool EditFacet::DuplicateGroups(const DuplicateLayout& layout) {
    CEngine& engine = Engine();
    const int naming = engine.GetControl().gridName;
    if (naming == static_cast<int>(GridName::BySlot) ||
        naming == static_cast<int>(GridName::ByList))
        FillDuplicateNames(naming == static_cast<int>(GridName::ByList));
    else
        DuplicateList() = {};
    const int total = engine.GetSelectionTotal();
    const StepCopy copy{.firstLine = total > 0 ? engine.GetSelection(0) : 0,
                        .frame = layout.frame,
                        .copy = 1,
                        .references = layout.references};
    const bool ring = layout.pattern == DuplicateLayout::Pattern::Ring;

    if (!ring && layout.columns <= 1 && layout.rows <= 1) {
        const CDPoint at{layout.offset.x, layout.offset.y, layout.offset.z};
        return CopyBlock(copy, std::vector<CDPoint>(static_cast<std::size_t>(total), at));
    }

    engine.ShowProgressDlg(true);
    engine.UpdateProgressDlg(0);
    const ScopeExit hideProgress{[&engine] { engine.ShowProgressDlg(false); }};
    if (!(ring ? CopyRing(layout, copy) : CopyGrid(layout, copy)))
        return false;
    DuplicateList() = {};
    return true;
}

bool EditFacet::CopyBlock(StepCopy copy, std::span<const CDPoint> offsets) {
    CEngine& engine = Engine();
    for (std::size_t n = 0; n < offsets.size(); ++n) {
        const CItem* step = engine.GetItem(engine.GetSelection(static_cast<int>(n)));
        if (!step)
            continue;
        copy.index = static_cast<int>(n);
        copy.offset = offsets[n];
        if (!DuplicateItem(*step, copy))
            return false;
    }
    return true;
}

/// Along a row first; the source stands at the first place.
bool EditFacet::CopyGrid(const DuplicateLayout& layout, const StepCopy& copy) {
    CEngine& engine = Engine();
    const auto total = static_cast<std::size_t>(engine.GetSelectionTotal());
    CopyProgress progress{engine, std::max(layout.rows * layout.columns, 1)};
    StepCopy next = copy;
    for (int r = 0; r < layout.rows; ++r) {
        for (int c = 0; c < layout.columns; ++c) {
            if (r == 0 && c == 0)
                continue;
            const CDPoint at{c * layout.offset.x, r * layout.offset.y, layout.offset.z};
            if (!CopyBlock(next, std::vector<CDPoint>(total, at)))
                return false;
            ++next.copy;
            progress.Advance();
        }
    }
    return true;
}

/// Only Tool steps turn about the frame's origin; the others keep their places but for the z
/// offset. The turn is in the angle unit, unless that is radians.
bool EditFacet::CopyRing(const DuplicateLayout& layout, const StepCopy& copy) {
    CEngine& engine = Engine();
    CDPoint centre;
    engine.GetReverseFrame(centre, layout.frame);
    std::vector<std::pair<double, double>> polar;
    bool anyTool = false;
    const int total = engine.GetSelectionTotal();
    for (int n = 0; n < total; ++n) {
        const CItem* step = engine.GetItem(engine.GetSelection(n));
        if (step && step->m_wKind == StepKind::Tool) {
            anyTool = true;
            const CDPoint at = PointOf(*step);
            const double dx = at.x - centre.x;
            const double dy = at.y - centre.y;
            polar.emplace_back(std::hypot(dx, dy), std::atan2(dy, dx));
        } else {
            polar.emplace_back(0.0, 0.0);
        }
    }
    double angleStep = 0.0;
    if (anyTool)
        angleStep = engine.GetControl().angleUnit < AngleUnit::Radians
                        ? layout.offset.x * std::numbers::pi / 180
                        : layout.offset.x;

    CopyProgress progress{engine, std::max(layout.columns, 1)};
    StepCopy next = copy;
    next.ring = true;
    for (int k = 1; k <= layout.columns; ++k) {
        const double turn = k * angleStep;
        std::vector<CDPoint> offsets;
        for (const auto& [r, a] : polar)
            offsets.emplace_back(r * std::cos(a + turn) - r * std::cos(a),
                                 r * std::sin(a + turn) - r * std::sin(a), layout.offset.z, turn);
        if (!CopyBlock(next, offsets))
            return false;
        ++next.copy;
        progress.Advance();
    }
    return true;
}

namespace {

/// A stage offset in the axes of frame `frame` made a machine offset; the turn stays.
CDPoint OffsetOnMachine(CEngine& engine, int frame, const CDPoint& offset) {
    if (frame <= 0)
        return offset;
    CDPoint moved{offset.x, offset.y, offset.z};
    CDPoint origin;
    for (int k = frame; k >= 0; --k) {
        if (const CFrame* f = engine.GetFrameStruct(k)) {
            f->InverseTransform(moved);
            f->InverseTransform(origin);
        }
    }
    return {moved.x - origin.x, moved.y - origin.y, moved.z - origin.z, offset.w};
}

/// The result that a Tool step has just reported moves with it, when it is a feature's.
void ShiftLatestFeatureResult(CEngine& engine, const CDPoint& offset) {
    const int results = engine.GetResultTotal();
    CResult* last = results > 0 ? engine.GetResult(results - 1) : nullptr;
    if (!last || static_cast<int>(last->m_wType) < 1000)
        return;
    last->m_dPos[0] += offset.x;
    last->m_dPos[1] += offset.y;
    last->m_dPos[2] += offset.z;
}

/// A ring's copy of a tool turns with the ring.
void TurnRecord(CTool& record, double turn) {
    record.m_dDirection += 4 * turn / std::numbers::pi;
    if (record.m_dDirection > kFullTurn)
        record.m_dDirection -= kFullTurn;
}

/// The copy's own internal item in place of the source's, moved as the copy is.
void CopyInternalOnStage(CEngine& engine, std::string& name, int sourceLine, int line,
                         const CDPoint& offset) {
    const CItem* teach = engine.GetTeachItem(name);
    if (!teach)
        return;
    CItem internal = RenamedInternal(engine, *teach, name);
    // The internal item's stage position is stored in the frame of its step's line.
    MoveStage(engine, internal, sourceLine, line, offset);
    AddToPoint(internal, offset.x, offset.y, offset.z);
    if (internal.m_dwTool != 0)
        CopyToolRecord(engine, internal, teach->m_dwTool);
    engine.AddTeachItem(std::move(internal));
}

/// A name of a step before the block, numbered on by the copy number when such a step exists, or
/// a name of the block's own step turned to the copy's.
void RepointName(CEngine& engine, std::string& name, const StepCopy& place, int sourceLine,
                 int line) {
    const int referenced = engine.GetProgramItems().FindItem(name);
    if (referenced == kNoLine)
        return;
    if (place.references == CopyReferences::NumberedOn && referenced < place.firstLine) {
        auto [base, number] = SplitName(name);
        const std::string moved = base + std::to_string(number + place.copy);
        if (engine.GetProgramItems().FindItem(moved) > 0)
            name = moved;
    } else if (place.references == CopyReferences::WithinBlock ||
               place.references == CopyReferences::NumberedOn) {
        if (const int at = CopiedLine(place.firstLine, sourceLine, line, referenced); at != kNoLine)
            if (const CItem* target = engine.GetItem(at))
                name = target->m_strName;
    }
}

/// A Math step that assigns to a step before it names that step's copy instead.
void RepointMathTarget(CEngine& engine, CItem& copy, const StepCopy& place, int sourceLine,
                       int line) {
    MathStep math{copy};
    const std::string& assignment = math.Assignment();
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
        return;
    const std::string target = Trim(assignment.substr(equals + 1));
    const int s = engine.GetProgramItems().FindItem(target);
    const bool repointed =
        (place.references == CopyReferences::WithinBlock && s >= place.firstLine) ||
        place.references == CopyReferences::NumberedOn;
    if (s == kNoLine || !repointed || s >= sourceLine)
        return;
    if (const CItem* at = engine.GetItem(line - (sourceLine - s)))
        math.SetAssignment(assignment.substr(0, equals + 1) + at->m_strName);
}

/// A copied frame is worked out anew; every copy is drawn.
void RecalculateCopy(CEngine& engine, CItem& copy, int line) {
    CFeature* handler = engine.GetFeature(copy.m_wKind);
    if (!handler)
        return;
    if (handler->IsKind() == StepCategory::Frame) {
        engine.SetActiveLine(line);
        handler->SetTask(1);
        handler->CFeature::Calculation(copy, true);
        handler->Calculation(copy, true);
    }
    handler->Draw(copy);
}

}  // namespace

bool EditFacet::DuplicateItem(const CItem& sourceStep, const StepCopy& place) {
    CEngine& engine = Engine();
    const CItem source = sourceStep;
    const int sourceLine = engine.GetProgramItems().FindItem(source.m_strName);

    CItem made = source;
    made.m_strName = DuplicateName(source, place.index, place.copy, engine.GetControl().gridName);
    const int line = engine.AddItem(std::move(made));
    // A copy that the program refused was reported there, and the run goes on without it.
    if (line == kNoLine)
        return true;
    CItem& copy = *engine.GetItem(line);

    const CDPoint offset = OffsetOnMachine(engine, place.frame, place.offset);
    if (place.frame >= 0 && copy.m_wKind != StepKind::RelativeTool)
        MoveStage(engine, copy, sourceLine, line, offset);
    AddToPoint(copy, offset.x, offset.y, offset.z);
    if (engine.IfFeatureAddResults() && copy.m_wKind == StepKind::Tool)
        ShiftLatestFeatureResult(engine, offset);
    if (copy.m_dwTool != 0)
        if (CTool* record = CopyToolRecord(engine, copy, source.m_dwTool); record && place.ring)
            TurnRecord(*record, offset.w);

    for (std::string& name : copy.m_arrName) {
        if (is_internal_item(name))
            CopyInternalOnStage(engine, name, sourceLine, line, offset);
        else
            RepointName(engine, name, place, sourceLine, line);
    }
    if (copy.m_wKind == StepKind::Math)
        RepointMathTarget(engine, copy, place, sourceLine, line);
    RecalculateCopy(engine, copy, line);
    ShiftCopiedResults(copy, place.firstLine, offset);
    return true;
}

void EditFacet::ShiftCopiedResults(CItem& copy, int firstLine, const CDPoint& offset) {
    CEngine& engine = Engine();
    if (copy.m_arrResult.empty())
        return;
    CItemArray& items = engine.GetProgramItems();
    if (!copy.m_strRefName.empty()) {
        const int frameLine = items.FindItem(copy.m_strRefName);
        if (frameLine != kNoLine && frameLine >= firstLine && engine.GetFrameTotal() > 0)
            if (const CFrame* last = engine.GetFrameStruct(engine.GetFrameTotal() - 1))
                copy.m_strRefName = last->name;
    }
    for (CResult& result : copy.m_arrResult)
        result.m_strName = copy.m_strName;
    copy.m_arrResult[0].m_dPos[0] += offset.x;
    copy.m_arrResult[0].m_dPos[1] += offset.y;
    copy.m_arrResult[0].m_dPos[2] += offset.z;

    const auto shift = [&copy](std::size_t n, double amount) {
        if (n < copy.m_arrResult.size()) {
            copy.m_arrResult[n].m_dActual += amount;
            copy.m_arrResult[n].m_dNominal += amount;
        }
    };
    const auto distance = [&] {
        switch (copy.m_dwState & 0xF) {
        case 1: return offset.x;
        case 2: return offset.y;
        default: return std::hypot(offset.x, offset.y);
        }
    };
    switch (copy.m_wKind) {
    case StepKind::MeasurePoint: shift(0, offset.x), shift(1, offset.y); break;
    case StepKind::MeasureLine: shift(4, offset.x), shift(5, offset.y); break;
    case StepKind::MeasureCircle: shift(3, offset.x), shift(4, offset.y); break;
    case StepKind::MeasureAngle: shift(0, offset.w); break;
    case StepKind::MeasureDistance: {
        // Only a distance to something outside the block changes.
        int inside = 0;
        int found = 0;
        for (const std::string& name : copy.m_arrName) {
            const int at = items.FindItem(name);
            found += at != kNoLine;
            inside += at != kNoLine && at >= firstLine;
        }
        const bool oneOutside =
            copy.m_arrName.size() == 2
                ? found == 2 && inside == 1
                : copy.m_arrName.size() == 1 && engine.GetFrameTotal() > 0 &&
                      engine.GetFrameLine(engine.GetFrameTotal() - 1) < firstLine;
        if (oneOutside)
            shift(0, distance());
        break;
    }
    default: break;
    }
}

namespace {

/// A copy's move in the image: whole pixels for the record, the machine's way for the points.
struct ImageMove {
    int dx = 0;
    int dy = 0;
    MachineOffset machine;
    Size image;
};

/// Moves a copied record's centre and points; false when the centre would leave the image.
bool MoveCopiedRecord(CEngine& engine, CItem& owner, std::uint32_t sourceNumber,
                      const ImageMove& move) {
    CTool* record = CopyToolRecord(engine, owner, sourceNumber);
    const CTool* from = engine.GetTool(sourceNumber);
    if (!record || !from)
        return true;
    const int x = from->m_wX + move.dx;
    const int y = from->m_wY + move.dy;
    if (x < 1 || x > move.image.width || y < 1 || y > move.image.height) {
        EngineMessageBox(GetTextEntry(EngineText::ToolOutOfBounds));
        return false;
    }
    for (EdgeStruct& point : record->m_pEdge) {
        point.x += move.machine.x;
        point.y += move.machine.y;
    }
    record->m_wX = static_cast<std::uint16_t>(x);
    record->m_wY = static_cast<std::uint16_t>(y);
    record->UpdateOffsets(move.image);
    return true;
}

/// The copy's own internal item in place of the source's; false when its tool would leave the
/// image.
bool CopyInternalInImage(CEngine& engine, std::string& name, const ImageMove& move, double dz) {
    const CItem* teach = engine.GetTeachItem(name);
    if (!teach)
        return true;
    CItem internal = RenamedInternal(engine, *teach, name);
    AddToPoint(internal, move.machine.x, move.machine.y, move.machine.z + dz);
    const bool moved =
        internal.m_dwTool == 0 || MoveCopiedRecord(engine, internal, teach->m_dwTool, move);
    const int added = engine.AddTeachItem(internal);
    if (!moved)
        return false;
    if (CItem* stored = engine.GetTeachItem(added))
        Draw(engine, *stored);
    return true;
}

/// A copied distance keeps its nominal wherever that was typed, and takes the new actual value
/// elsewhere.
void RecalculateToolCopy(CEngine& engine, CItem& copy) {
    CFeature* handler = engine.GetFeature(copy.m_wKind);
    if (!handler)
        return;
    if (copy.m_wKind == StepKind::MeasureDistance) {
        handler->Calculation(copy, true);
        for (CResult& result : copy.m_arrResult)
            if ((result.m_wOutput.word & kResultFlags) == 0)
                result.m_dNominal = result.m_dActual;
        handler->Calculation(copy, true);
    }
    handler->Draw(copy);
}

}  // namespace

bool EditFacet::DuplicateTool(const CItem& sourceStep, int firstLine, const CDPoint& imageOffset,
                              int index) {
    CEngine& engine = Engine();
    const CItem source = sourceStep;
    const int sourceLine = engine.GetProgramItems().FindItem(source.m_strName);
    // Image y points down, and the camera may be turned: the shift on the machine says so.
    const ImageMove move{static_cast<int>(imageOffset.x), static_cast<int>(imageOffset.y),
                         engine.ImageShiftToMachine(imageOffset.x, imageOffset.y),
                         engine.ToolCamera().GetImageSize()};

    CItem made = source;
    made.m_strName = DuplicateName(source, index, 0, static_cast<int>(GridName::ByList));
    const int line = engine.AddItem(made);
    if (line == kNoLine)
        return true;
    CItem& copy = *engine.GetItem(line);
    AddToPoint(copy, move.machine.x, move.machine.y, move.machine.z + imageOffset.z);
    for (CResult& result : copy.m_arrResult)
        result.m_strName = copy.m_strName;

    if (IsImageTool(engine, source)) {
        if (!MoveCopiedRecord(engine, copy, source.m_dwTool, move))
            return false;
        Draw(engine, copy);
    }

    const CItemArray& items = engine.GetProgramItems();
    for (std::string& name : copy.m_arrName) {
        if (is_internal_item(name)) {
            if (!CopyInternalInImage(engine, name, move, imageOffset.z))
                return false;
            continue;
        }
        const int referenced = items.FindItem(name);
        if (const int at = CopiedLine(firstLine, sourceLine, line, referenced);
            referenced != kNoLine && at != kNoLine)
            if (const CItem* target = engine.GetItem(at))
                name = target->m_strName;
    }
    RecalculateToolCopy(engine, copy);
    return true;
}

}  // namespace kep
