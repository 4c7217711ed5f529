/*
 * Runs the result format sheet from loading to saving. The pages take their values from the
 * engine's control record and formats, are shown modally, and hand the values back once the sheet
 * is accepted. Reduced models get two short format pages; the others get the output page and four
 * format pages.
 */
#include "app/setup/result_format.h"

#include <memory>
#include <vector>

#include "app/document/document.h"
#include "app/setup/format_pages.h"
#include "app/setup/result_output_page.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {

void EditResultFormat(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    const CSystemSettings& settings = doc.Settings();
    const bool reduced = settings.IsSmallModel() || settings.IsModelSeries1();

    CKESheet sheet{TextId::ResultFormat};
    CFormatResultPage output{settings};
    std::vector<std::unique_ptr<CFormatPage>> pages;
    if (reduced) {
        pages.push_back(std::make_unique<CFormatPage>(ShortFileFormatShape()));
        pages.push_back(std::make_unique<CFormatPage>(ShortSpreadsheetFormatShape()));
    } else {
        output.Load(engine.GetControl());
        sheet.AddPage(output);
        for (auto shape :
             {ScreenFormatShape(), PrintFormatShape(), FileFormatShape(), SpreadsheetFormatShape()})
            pages.push_back(std::make_unique<CFormatPage>(std::move(shape)));
    }
    for (const auto& page : pages) {
        page->Load(engine.GetFormat(page->Shape().target), reduced);
        sheet.AddPage(*page);
    }

    // Cancelling skips every Store below, so the engine keeps its values, but the views are still
    // told to update.
    if (!sheet.DoModal()) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    if (!reduced)
        output.Store(engine.GetControl());
    bool changed = false;
    for (const auto& page : pages) {
        CFormat& format = engine.GetFormat(page->Shape().target);
        // The copy shows whether Store altered the format, so accepting the sheet without an edit
        // does not mark the program as changed.
        const CFormat before = format;
        page->Store(format, reduced);
        changed = changed || format != before;
    }
    // The program keeps its formats too, and opening another one puts that one's in their place.
    if (changed)
        doc.MarkProgramChanged();
    // This runs after each accepted sheet, also when no format differs.
    if (!engine.SaveFormat())
        TellSaveFailed(engine.FormatFile(), errno);
    doc.UpdateAllViews(Hint::Reloaded);
}

}  // namespace kep
