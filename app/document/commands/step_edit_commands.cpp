// Setting a taught step up again: the current one, or several measurements of one kind at once.
#include <span>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/shell/system_settings.h"
#include "engine/core/program/step.h"
#include "platform/not_built.h"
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

void SetupStep(CKEDoc& doc) {
    if (!doc.Settings().CheckPassword(PasswordLevel::Programming))
        return;
    if (!doc.GetSelectedLines().empty()) {
        NotBuilt("setting up the selected steps together");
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
    if (!engine.Setup())
        return;
    doc.SetModifiedFlag();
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
        NotBuilt("the sheet of the selected measurements");
        return;
    }
    if (const auto other = OtherKind(engine, lines)) {
        ShowMessage(Printf("Line %d is a different type of measurement", *other + 1));
        NotBuilt("the sheet of the selected measurements");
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
    });
}

}  // namespace kep
