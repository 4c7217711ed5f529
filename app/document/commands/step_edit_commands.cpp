// Setting a taught step up again: the current one, or several tools or measurements at once.
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/measpages/bulk/measure_bulk_pages.h"
#include "app/measpages/bulk/tool_bulk_pages.h"
#include "app/shell/system_settings.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/program/step.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// A tool step is set up on the image: its tool becomes the active one, on the page that shows it.
void ShowStepTool(CKEDoc& doc, const CItem& item) {
    doc.Engine().ShowTool(item.m_dwTool);
    Page& page = doc.Settings().system.page;
    if (page == Page::Measure)
        return;
    page = Page::Measure;
    doc.MainFrame().ArrangeWindows();
}

// A bare OK in a bulk edit sheet leaves the program unmodified.

bool ToolsEdited(CEngine& engine) {
    for (int type = 0; type < kToolTypeCount; ++type) {
        for (const CTool& copy : engine.GetListTools(static_cast<ToolType>(type))) {
            const CTool* stored = engine.GetTool(copy.m_dwNumber);
            if (!stored || !(static_cast<const ToolFields&>(*stored) == copy))
                return true;
        }
    }
    return false;
}

bool MeasurementsEdited(CEngine& engine) {
    for (int kind = static_cast<int>(StepKind::MeasureDistance);
         kind <= static_cast<int>(StepKind::MeasureLinewidth); ++kind) {
        for (const CItem& copy : engine.GetListMeas(static_cast<StepKind>(kind))) {
            const CItem* stored = engine.GetItem(copy.m_strName);
            if (!stored || !(*stored == copy))
                return true;
        }
    }
    return false;
}

/// One page a tool type that the program has; the sheet's OK stores the pages' copies over the
/// program's tools, and Cancel forgets them.
void EditToolsSheet(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    engine.ListAllTools();
    std::vector<std::unique_ptr<CSelToolPage>> pages;
    pages.push_back(std::make_unique<CSelToolEdgePage>(engine));
    pages.push_back(std::make_unique<CSelToolCirclePage>(engine));
    pages.push_back(std::make_unique<CSelToolArcPage>(engine));
    pages.push_back(std::make_unique<CSelToolLinewidthPage>(engine));
    pages.push_back(std::make_unique<CSelToolAreaPage>(engine));
    std::erase_if(pages, [](const auto& page) { return !page->HasTools(); });
    if (pages.empty()) {
        ShowMessage(Tr(TextId::NothingToEdit));
        engine.ClearListTools();
        return;
    }
    CKESheet sheet{TextId::EditTool};
    for (const auto& page : pages)
        sheet.AddPage(*page);
    if (sheet.DoModal() && ToolsEdited(engine)) {
        engine.UpdateListTool();
        doc.SetModifiedFlag();
    }
    engine.ClearListTools();
    doc.UpdateAllViews(Hint::Overlay);
}

/// One page a kind of measurement that the program has, and the page of all; as the tool sheet.
void EditTolerances(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    engine.ListAllMeas();
    std::vector<std::unique_ptr<FormPage>> pages;
    const auto listedAny = [&](StepKind kind) { return engine.GetListMeasCount(kind) > 0; };
    if (listedAny(StepKind::MeasureDistance))
        pages.push_back(std::make_unique<CSelMeasDistPage>(engine));
    // In the order of the kinds: circles, positions, then the others of plus and minus.
    if (listedAny(StepKind::MeasureCircle))
        pages.push_back(std::make_unique<CSelMeasPMPage>(engine, StepKind::MeasureCircle));
    if (listedAny(StepKind::MeasurePosition))
        pages.push_back(std::make_unique<CSelMeasPosPage>(engine));
    for (const StepKind kind :
         {StepKind::MeasureAngle, StepKind::MeasureArea, StepKind::MeasureLinewidth}) {
        if (listedAny(kind))
            pages.push_back(std::make_unique<CSelMeasPMPage>(engine, kind));
    }
    pages.push_back(std::make_unique<CSelMeasAllPage>(engine));
    CKESheet sheet{TextId::EditTolerance};
    for (const auto& page : pages)
        sheet.AddPage(*page);
    if (sheet.DoModal() && MeasurementsEdited(engine)) {
        engine.UpdateListMeas();
        doc.SetModifiedFlag();
    }
    engine.ClearListMeas();
    doc.UpdateAllViews(Hint::Overlay);
}

enum class SelectedSheet { None, Tools, Measurements };

/// Tool steps are set up in the sheet of the tools, and so are distances and circles measured
/// on an internal item, whose tool holds what the measurement can change; other distances and
/// circles in the sheet of the measurements. The tools win.
SelectedSheet SheetForSelection(const CEngine& engine, std::span<const int> lines) {
    SelectedSheet sheet = SelectedSheet::None;
    for (const int line : lines) {
        const CItem* item = engine.GetItem(line);
        if (!item)
            continue;
        const StepKind kind = item->m_wKind;
        if (kind == StepKind::Tool || kind == StepKind::RelativeTool)
            return SelectedSheet::Tools;
        if (kind != StepKind::MeasureDistance && kind != StepKind::MeasureCircle)
            continue;
        const bool onInternal = std::ranges::any_of(item->m_arrName, [&](const std::string& name) {
            const CItem* source = engine.GetItem(name);
            return source && is_internal_item(source->m_strName);
        });
        if (onInternal)
            return SelectedSheet::Tools;
        sheet = SelectedSheet::Measurements;
    }
    return sheet;
}

void EditSelectedSteps(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    const std::vector<int> lines = doc.GetSelectedLines();
    const SelectedSheet sheet = SheetForSelection(engine, lines);
    if (sheet == SelectedSheet::None)
        return;
    engine.ClearSelection();
    for (const int line : lines)
        engine.AddSelection(line);
    if (sheet == SelectedSheet::Tools)
        EditToolsSheet(doc);
    else
        EditTolerances(doc);
}

void SetupStep(CKEDoc& doc) {
    if (!doc.Settings().CheckPassword(PasswordLevel::Programming))
        return;
    if (!doc.GetSelectedLines().empty()) {
        EditSelectedSteps(doc);
        return;
    }
    CAppEngine& engine = App().AppEngine();
    const auto step = StepAt(engine, engine.GetItemLine());
    if (!step)
        return;
    if (step->Is(StepCategory::Tool) && step->item.m_wKind != StepKind::RelativeTool) {
        ShowStepTool(doc, step->item);
        return;
    }
    if (engine.Setup())
        doc.UpdateAllViews(Hint::Display);
}

/// The line of the first selected step that is of another kind than the first; none when all agree.
std::optional<int> OtherKind(const CEngine& engine, std::span<const int> lines) {
    const StepKind kind = engine.GetItem(lines.front())->m_wKind;
    for (const int line : lines.subspan(1)) {
        const CItem* item = engine.GetItem(line);
        if (!item || item->m_wKind != kind)
            return line;
    }
    return std::nullopt;
}

void EditMeasurements(CKEDoc& doc) {
    CAppEngine& engine = App().AppEngine();
    const std::vector<int> lines = doc.GetSelectedLines();
    CItem* first = lines.size() >= 2 ? engine.GetItem(lines.front()) : nullptr;
    CFeature* feature = first ? engine.GetFeature(*first) : nullptr;
    if (!feature || !first->Has(KindBit::Measurement)) {
        EditTolerances(doc);
        return;
    }
    if (const auto other = OtherKind(engine, lines)) {
        ShowMessage(Printf("Line %d is a different type of measurement", *other + 1));
        EditTolerances(doc);
        return;
    }
    if (!engine.DoSetup(SetupScope::SelectedSteps, *feature, *first))
        return;
    engine.ClearSelection();
    for (const int line : lines)
        engine.AddSelection(line);
    engine.UpdateEditMeasurement(*first);
    engine.ClearSelection();
    doc.SetModifiedFlag();
    doc.UpdateAllViews(Hint::Display);
}

}  // namespace

void AddStepEditCommands(CKEDoc& doc) {
    const auto hasSteps = [&doc] { return IsEngineIdle() && doc.Engine().GetTotal() > 0; };
    // A step that has nothing to set up is not offered, lest the program count as changed.
    const auto canSetup = [&doc, hasSteps] { return hasSteps() && doc.Engine().CanSetup(); };
    doc.AddCommands({
        {CommandId::SetupStep, [&doc] { SetupStep(doc); }, canSetup},
        {CommandId::EditMeasurements, [&doc] { EditMeasurements(doc); }, hasSteps},
        {CommandId::EditTools, [&doc] { EditToolsSheet(doc); }, hasSteps},
    });
}

}  // namespace kep
