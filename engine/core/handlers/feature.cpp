/*
 * Supplies the default behaviour of a step kind and the helpers that its overrides build on. Run
 * passes through Recalculate to the kind's own Calculation and notes the outcome in the item. A
 * new step is made by NewItem, may take its sources from TakePicks and enters the program through
 * AddToProgram, which discards it when the engine refuses it.
 */
#include "engine/core/handlers/feature.h"

#include "engine/core/control.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"

#include <algorithm>

namespace kep {

CFeature::CFeature(CEngine& engine, StepKind kind) : CMyObject(kind), m_engine(engine) {}

StepCategory CFeature::IsKind() const {
    return CategoryOf(IsA());
}

std::string CFeature::GetItemName() const {
    return ItemNameOf(IsA());
}

bool CFeature::Modify(int index, CItem& item) {
    m_bRunFlag = false;
    return m_engine.DoModify(index, *this, item);
}

bool CFeature::CheckDependence(const CItem& item, std::string_view name) const {
    return std::ranges::find(item.m_arrName, name) != item.m_arrName.end();
}

bool CFeature::Calculation(CItem&, bool) {
    m_bRunFlag = false;
    return true;
}

bool CFeature::CheckValid(CItem& item) {
    // The first bad source decides. An invalid source ahead of a missing one clears the item's
    // validity, while in the other order the item keeps the validity it had.
    for (const std::string& name : item.m_arrName) {
        const CItem* source = m_engine.GetItem(name);
        if (!source)
            return false;
        if (!source->IsValid()) {
            item.SetValid(false);
            return false;
        }
    }
    item.SetValid(true);
    return true;
}

bool CFeature::Run(CItem& item, RUN_STRUCT&) {
    item.SetSucceeded(Recalculate(item));
    return true;
}

bool CFeature::Recalculate(CItem& item) {
    // Cleared first, so that a Calculation that returns true without marking the item, as the
    // default one does, leaves it invalid instead of keeping the mark of an earlier run.
    item.SetValid(false);
    if (Calculation(item, true))
        return true;
    item.SetValid(false);  // CheckValid may have set it before the fit failed.
    return false;
}

Resolution CFeature::ResolutionOf(const CResult& result) const {
    return m_engine.GetResolution(result);
}

void CFeature::CalResultPF(ResultType type, CResult& result) const {
    Judge(type, result, ResolutionOf(result));
}

void CFeature::CalResultPF(int toleranceMode, FeatureOfSize feature, const CDPoint& deviation,
                           const CResult& size, CResult& position) const {
    JudgePosition(ConditionOfMode(toleranceMode), feature, deviation, size, position,
                  {m_engine.GetUnit(position), position.GetDigit()});
}

CItem* CFeature::Source(const CItem& item, std::size_t index) const {
    // An index past the end gives null, so a caller may ask for the second source of a step that
    // has only one.
    return index < item.m_arrName.size() ? m_engine.GetItem(item.m_arrName[index]) : nullptr;
}

bool CFeature::GetFlag(const CItem& item, ItemFlag flag) const {
    const CONTROL_STRUCT& control = m_engine.GetControl();
    // While overCoordinate is set the item's own Polar flag is ignored, and any mode but Cartesian
    // counts as polar. Otherwise the test falls through to the item's flag.
    if (flag == ItemFlag::Polar && control.overCoordinate)
        return control.coordinate != CoordinateMode::Cartesian;
    if (flag == ItemFlag::Metric)
        return control.unit != LengthUnit::Inch;
    return item.Has(flag);
}

void CFeature::SetSysFlag(CItem& item) const {
    // GetFlag answers Metric from the engine's unit and not from the item, so this stores the
    // current setting; it does not write the old flag back.
    item.Set(ItemFlag::Metric, GetFlag(item, ItemFlag::Metric));
}

bool CFeature::Fail(EngineText text, bool showMessages) {
    if (showMessages)
        EngineMessageBox(GetTextEntry(text));
    return false;
}

void CFeature::TakePicks(CItem& item) {
    // The span owns no data, so the lines are copied into the item before the selection is
    // cleared.
    const std::span<const int> lines = m_engine.GetSelectedLines();
    item.m_arrName = m_engine.GetPickedNames();
    item.m_arrLine.assign(lines.begin(), lines.end());
    m_engine.ClearSelection();
    m_engine.ClearTeachArray();
}

CItem CFeature::NewItem(NameSlot slot) {
    CItem item;
    Adopt(item, slot);
    item.m_strName = m_engine.AssignItemName(slot);
    return item;
}

void CFeature::Adopt(CItem& item, NameSlot slot) {
    item.m_pFeature = this;
    item.m_wKind = IsA();
    item.m_wNameIndex = slot;
}

CItem* CFeature::AddToProgram(CItem item) {
    // The step is looked up again by name because the caller needs the one in the program; the
    // local item ends with this call.
    if (m_engine.AddItem(item) != kNoLine)
        return m_engine.GetItem(item.m_strName);
    Discard(item);
    return nullptr;
}

bool CFeature::Discard(const CItem& item) {
    m_engine.ClearItem(item);
    return false;
}

bool CFeature::AskSetup(CItem& item) {
    return m_engine.DoSetup(SetupScope::OneStep, *this, item);
}

// The offset is subtracted: a point at x = 5 with an offset of 2 ends at x = 3. Draw comes last so
// that the figure is made from the new position.
bool CFeature::ShiftPoint(CItem& item, const CDPoint& offset) {
    (PointOf(item) - offset).SetPoint(item);
    Draw(item);
    return true;
}

bool CFeature::DeleteFrame(const CItem& item) {
    m_engine.DeleteFrame(item.m_strName);
    return true;
}

}  // namespace kep
