// The files that the program's window keeps beside the settings and reads back: board placements,
// the operator list, the BGA limits, the blob settings, the stage map, the SPC record and the
// compare list.
#include "app/bga/bga_limits.h"
#include "app/blobpages/blob_setting_page.h"
#include "app/document/commands/board_steps.h"
#include "app/frames/machine/stage_map_file.h"
#include "app/rundialogs/operator_list.h"
#include "app/rundialogs/spc_record_dialog.h"
#include "app/views/compare_list.h"
#include "devbase/motion/motion.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "platform/archive/archive_file.h"
#include "platform/files/files.h"

namespace kep::fuzz {
namespace {

void ReadBoard(Input input) {
    if (const auto lines = ReadLines(AsFile(input, "BOARD.TXT")))
        (void)BoardPoints(*lines, 0.25, -0.5, 1.0);
}

void ReadOperators(Input input) {
    OperatorList list;
    if (ReadOperatorList(AsFile(input, "operator.pst"), list) == LoadResult::Loaded)
        (void)WriteOperatorList(Folder() / "saved.pst", list);
}

void ReadBlobSettings(Workstation& machine, Input input) {
    NeedWidgets();
    CBlobSettingPage page{machine.engine, nullptr};
    LoadArchive(AsFile(input, "blob.pst"), [&page](Archive& ar) { page.Serialize(ar); });
}

/// Into a stage that has a map of its own already, as the stage's is when the file is read.
void ReadStageMap(Input input) {
    CMotion motion;
    motion.CreateMap(3, 3, 0.5, 0.5);
    (void)ReadStageMapFile(AsFile(input, "stagemap.pst"), motion);
}

void ReadSpcRecord(Input input) {
    NeedWidgets();
    const CSpcRecordDlg dialog{AsFile(input, "qctemp.spc")};
}

/// Loaded, laid out in a view and picked in, as the compare view does.
void ReadCompareList(Input input) {
    CompareList list;
    list.Load(AsFile(input, "compare.pst"));
    list.LayOut({0, 0, 640, 480});
    list.PickAt({320, 240});
    list.Delete();
}

}  // namespace

void ReadAppFiles(Input input) {
    const auto [reader, rest] = Choose(input, 7);
    switch (reader) {
    case 0: ReadBoard(rest); break;
    case 1: ReadOperators(rest); break;
    case 2: (void)ReadBgaLimits(AsFile(rest, "bgaside.pst")); break;
    case 3: ReadBlobSettings(Machine(), rest); break;
    case 4: ReadStageMap(rest); break;
    case 5: ReadSpcRecord(rest); break;
    default: ReadCompareList(rest); break;
    }
}

}  // namespace kep::fuzz
