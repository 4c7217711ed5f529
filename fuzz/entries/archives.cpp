// Part programs and the other records that kep keeps as archives, report templates and the
// annotations over the image among them.
#include "devbase/zoom/zoom.h"
#include "engine/core/file/program_file.h"
#include "engine/core/records/format.h"
#include "engine/core/records/image_records.h"
#include "engine/devices/probe_rack.h"
#include "engine/output/draw_list.h"
#include "engine/output/statistics/history.h"
#include "engine/tools/tool_facet.h"
#include "engine/tools/tool_group.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "platform/archive/archive_file.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "support/annotation/draw_text.h"
#include "support/report/text_report.h"

namespace kep::fuzz {
namespace {

// Each input gets a newly made record, so nothing carries over from the last one. The load result
// is dropped, since a rejected archive is as good an end as a loaded one.
template <typename Record>
void Load(Input input) {
    Record record;
    LoadArchive(input, [&](Archive& ar) { record.Serialize(ar); });
}

/// The annotations that the operator opens over an image that has one already: drawn, searched,
/// and taken back.
void ReadAnnotations(Input input) {
    CDrawTextList list;
    list.AddTail(CDrawText{.kind = AnnotationKind::Line});
    // A failed load ends here, so only a fully loaded list is drawn and edited.
    if (LoadArchive(input, [&](Archive& ar) { list.Serialize(ar); }) != LoadResult::Loaded)
        return;
    Surface surface{{64, 48}};
    Canvas canvas{surface};
    list.Draw(canvas, 0.5, {3, 2});
    list.DeleteByPos({10, 10});
    // Each state that Undo brings back is drawn too; the loop ends when nothing is left to undo.
    while (list.Undo())
        list.Draw(canvas, 1, {});
}

}  // namespace

// Choose takes the first byte modulo 12, so a byte of 25 picks case 1, and empty input picks case
// 0 with nothing to read. The count must match the cases, with the last one under default;
// changing it also changes which reader existing inputs reach.
void ReadArchives(Input input) {
    const auto [reader, rest] = Choose(input, 12);
    // Fetched for every reader, as this call also puts the shared machine back to its starting
    // state.
    Workstation& machine = Machine();
    switch (reader) {
    case 0:
        // Only a program that opened is run, and RunBriefly limits its timer ticks, so a program
        // that loops still ends.
        if (machine.engine.FileOpen(AsFile(rest, "part.prg")))
            RunBriefly(machine);
        break;
    case 1:
        if (machine.engine.OpenSteps(AsFile(rest, "called.prg")))
            RunBriefly(machine);
        break;
    case 2: machine.engine.ReadProgram(AsFile(rest, "preview.prg")); break;
    case 3: Load<CTotalHistory>(rest); break;
    case 4:
        // Unlike the records given to Load, this reads into the tool group that the shared engine
        // already holds.
        LoadArchive(rest, [&](Archive& ar) { machine.engine.GetToolGroup().Serialize(ar); });
        break;
    case 5: Load<CDataBaseI>(rest); break;
    case 6: CRack{}.Open(AsFile(rest, "probe.cfg")); break;
    case 7: Load<CDrawList>(rest); break;
    case 8: Load<CFormatArray>(rest); break;
    case 9: Load<CZoom>(rest); break;
    case 10: CTextReport{}.Open(AsFile(rest, "report.rpt")); break;
    default: ReadAnnotations(rest); break;
    }
}

}  // namespace kep::fuzz
