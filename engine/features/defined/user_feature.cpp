/*
 * Runs a step whose result is computed by the user extension library. While picking, the library
 * says which kinds of source and how many the chosen function takes. Settle then stores the
 * function number, calculates, names the step after the kind of result and hands over to the
 * library's own setup. Compute turns the sources into point lists or shapes and writes the answer
 * into the item as a point, line or circle. The number in m_nSubKind serves teaching; calculation
 * and setup read the one stored in the step.
 */
#include "engine/features/defined/user_feature.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/devices/laser_line.h"
#include "engine/devices/laser_settings.h"
#include "engine/devices/laser_steps.h"
#include "engine/engine.h"
#include "engine/features/defined/user_step.h"
#include "engine/features/fitted/circle_step.h"
#include "engine/features/outline/figures.h"
#include "engine/tools/finders/tool.h"
#include "userext/user_functions.h"

namespace kep {
namespace {

CPoint3 ToUserPoint(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Nullopt, for a source that is no image tool or has no tool record, makes InputsOf give up this
// reading for all sources. Only x and y come from the edges, so each point takes the step's own z.
// A tool without edges gives its position as a single point, so a returned list is never empty.
std::optional<UserPointList> ToolPoints(CEngine& engine, const CItem& source) {
    const CTool* tool = source.Has(KindBit::ImageTool) ? engine.GetTool(source.m_dwTool) : nullptr;
    if (!tool)
        return std::nullopt;
    const CDPoint at = PointOf(source);
    UserPointList points;
    for (const EdgeStruct edge : tool->m_pEdge)
        points.push_back(ToUserPoint(edge.x, edge.y, at.z));
    if (points.empty())
        points.push_back(ToUserPoint(at.x, at.y, at.z));
    return points;
}

std::optional<UserPointList> LaserPoints(CEngine& engine, const CItem& source) {
    const CLaserLine* line = source.Has(KindBit::LaserLine)
                                 ? engine.GetLaserLine(LaserScanStep{source}.LaserLine())
                                 : nullptr;
    if (!line || line->GetDataType() != LaserData::Points)
        return std::nullopt;
    // Read as signed 16 bits, a word of 65535 counts as -1. A sample at z 2.0 with value 0.5 then
    // gives 1.5, and with sign 1 it gives 2.5.
    const int sign = static_cast<std::int16_t>(engine.GetLaser().sign);
    UserPointList points;
    for (int i = 0; i < line->GetSize(); ++i) {
        const CPointObj4& sample = *line->GetAt(i);
        points.push_back(ToUserPoint(sample.x, sample.y, sample.z + sign * sample.value));
    }
    return points;
}

/// A source of any other shape keeps its place among the inputs as an empty list.
UserInput Describe(const CItem& source) {
    const CDPoint at = PointOf(source);
    // Circle is tested before Point because a step can carry both roles, as StoreResult shows; the
    // other order would lose the diameter.
    if (source.Has(KindBit::Circle))
        return CData{UserDataType::PointAndSize, {at.x, at.y, at.z, CircleStep{source}.Diameter()}};
    if (source.Has(KindBit::Line))
        return CData{UserDataType::Vector, {source.m_dA, source.m_dB, source.m_dC}};
    if (source.Has(KindBit::Point))
        return CData{UserDataType::Point, {at.x, at.y, at.z}};
    return UserPointList{};
}

struct UserInputs {
    UserInputMode mode = UserInputMode::Features;
    std::vector<UserInput> list;
};

/// Point lists when the sources are all tools or all laser lines; otherwise their shapes.
UserInputs InputsOf(CEngine& engine, std::span<const CItem* const> sources) {
    // Each reading is all or nothing. Two tools and a circle give two lists for three sources, so
    // the lists are dropped and all three are described by shape. Without sources the result is an
    // empty list in Features mode.
    for (const auto pointsOf : {ToolPoints, LaserPoints}) {
        UserInputs inputs{UserInputMode::PointLists, {}};
        for (const CItem* source : sources)
            if (auto points = pointsOf(engine, *source))
                inputs.list.emplace_back(std::move(*points));
        if (!sources.empty() && inputs.list.size() == sources.size())
            return inputs;
    }
    UserInputs inputs;
    for (const CItem* source : sources)
        inputs.list.push_back(Describe(*source));
    return inputs;
}

/// The step keeps every role that it has ever had, since later steps may rely on it.
void StoreResult(const CData& result, CItem& item) {
    const auto& value = result.value;
    switch (result.type) {
    case UserDataType::PointAndSize:
        item.Set(KindBit::Circle);
        CircleStep{item}.SetDiameter(value[3]);
        // A circle is a point as well, so its centre is stored by the next case from the first
        // three values; the diameter is the fourth, as in Describe.
        [[fallthrough]];
    case UserDataType::Point:
        item.Set(KindBit::Point);
        UserStep{item}.SetPosition({value[0], value[1], value[2]});
        break;
    case UserDataType::Vector:
        item.Set(KindBit::Line);
        item.m_dA = value[0];
        item.m_dB = value[1];
        item.m_dC = value[2];
        break;
    }
}

// Circle goes first because a circle result also has the Point role. None means that the item has
// none of the three roles, which GetSetup relies on.
NameSlot SlotOf(const CItem& item) {
    if (item.Has(KindBit::Circle))
        return NameSlot::Circle;
    if (item.Has(KindBit::Line))
        return NameSlot::Line;
    return item.Has(KindBit::Point) ? NameSlot::Point : NameSlot::None;
}

}  // namespace

TeachResult CUserFeature::Teach(StepKind kind, int argument) {
    // A tool hit taught for this step comes through here too, with its own kind and argument.
    if (kind == IsA())
        m_nSubKind = argument;
    return CComputedFeature::Teach(kind, argument);
}

PickTerms CUserFeature::NextPick() const {
    std::vector<std::uint16_t> bits;
    UserFeatureKindIn(m_nSubKind, bits);
    std::vector<KindBit> accepts;
    for (const std::uint16_t bit : bits)
        accepts.push_back(static_cast<KindBit>(bit));

    // A negative limit leaves the number open, and one source is then enough to finish. Any other
    // limit asks for exactly that many.
    const int limit = UserFeatureLimitIn(m_nSubKind);
    if (limit < 0)
        return {.accepts = std::move(accepts), .hint = " (> 0", .canFinish = PickCount() > 0};
    return Exactly(limit, std::move(accepts), fmt::format(" (= {}", limit));
}

// The step is named after what the library makes of it.
bool CUserFeature::Settle(CItem& item) {
    // The order matters: Compute reads the function number from the step, and SlotOf can only
    // choose a name once the result has set the item's roles.
    UserStep{item}.SetFunction(m_nSubKind);
    if (!Calculation(item, true))
        return false;
    item.m_wNameIndex = SlotOf(item);
    Name(item);
    return Setup(item);
}

bool CUserFeature::CanSetup(const CItem& item) const {
    return IfUserFeatureSetup(UserStep{item}.Function());
}

bool CUserFeature::Setup(CItem& item) {
    UserStep step{item};
    CPara parameters = step.Parameters();
    // The parameters are written back only on success. A false leaves the stored ones alone and
    // becomes the result of Settle as well.
    if (!SetupUserFeature(step.Function(), parameters))
        return false;
    step.SetParameters(parameters);
    return true;
}

bool CUserFeature::Compute(CItem& item, bool) {
    const UserStep step{item};
    const UserInputs inputs = InputsOf(Engine(), Sources(item));
    CPara parameters = step.Parameters();
    CData result;
    // The item is touched only after the library reports success, so a failed calculation keeps
    // the earlier result. Changes that the library makes to these parameters are not stored; only
    // Setup does that.
    if (!DoUserFeature(step.Function(), parameters, inputs.mode, inputs.list, result))
        return false;
    StoreResult(result, item);
    return true;
}

void CUserFeature::Draw(CItem& item) {
    if (item.Has(KindBit::Circle))
        DrawCircle(item, CircleStep{item}.Diameter());
    else if (item.Has(KindBit::Line))
        DrawLineOver(item, GatherPoints(item));
    else if (item.Has(KindBit::Point))
        DrawPoint(item);
}

std::string CUserFeature::Detail(const CItem& item) const {
    return UserFeatureName(UserStep{item}.Function());
}

bool CUserFeature::GetSetup(CItem& item, int layout) {
    // Without a role there is no shape to list, so only the step's name, the item name and the
    // library's name for the function are given.
    if (SlotOf(item) != NameSlot::None)
        return GetShapeSetup(item, "", layout);
    Engine().AddSetupString(item.m_strName);
    Engine().AddSetupString(GetItemName());
    Engine().AddSetupString(Detail(item));
    return true;
}

}  // namespace kep
