// What earlier runs left for the next: the statistics file, the result worksheet, the run matrix,
// and the coordinate files that a loop visits.
#include <optional>
#include <string>
#include <vector>

#include "engine/output/channels/worksheet.h"
#include "engine/steps/flow/loop_positions.h"
#include "engine/steps/matrix/run_matrix.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "platform/files/files.h"

namespace kep::fuzz {
namespace {

/// A matrix may name a million parts; a few hundred show how its walk goes.
constexpr int kMostParts = 500;

/// Taken up, worked out as a report does, and let go again, so that no later run saves into it.
void ReadStatistics(Workstation& machine, Input input) {
    CEngine& engine = machine.engine;
    if (engine.OpenStatistics(AsFile(input, "program.sta"))) {
        engine.GenerateStatResults();
        engine.CalculateStat();
        for (int index = 0; index < engine.GetStatSize(); ++index)
            (void)engine.GetStat(index);
    }
    engine.ClearStat();
    (void)engine.OpenStatistics({});
}

/// Read, given the next case as a run gives it, and saved beside.
void ReadWorksheet(Input input) {
    std::optional<Worksheet> sheet = Worksheet::Open(AsFile(input, "result.xls"));
    if (!sheet)
        return;
    const std::size_t diameter = sheet->FindVariable("Diameter");
    sheet->AddCase();
    sheet->SetValue(diameter, "Diameter", 0.125);
    sheet->SetValue(sheet->GetVariableCount(), "Pitch", 0.5);
    (void)sheet->Save(Folder() / "saved.xls");
}

/// Read, and then run through from its first part as a run does; the machine's own comes back.
void ReadRunMatrix(Workstation& machine, Input input) {
    CEngine& engine = machine.engine;
    const CRunMatrix kept = engine.GetRunMatrix();
    if (engine.OpenRunMatrix(AsFile(input, "matrix.pst")) && engine.InitRunMatrix() &&
        engine.FirstRunMatrixPart()) {
        for (int part = 0; part < kMostParts && engine.NextRunMatrixPart(); ++part) {
        }
        (void)engine.EndRunMatrix();
    }
    engine.GetRunMatrix() = kept;
    engine.FileNew();
}

void ReadLoopPositions(Input input) {
    if (const auto lines = ReadLines(AsFile(input, "positions.txt"))) {
        std::string problem;
        (void)ParseCoordinateFile(*lines, problem);
    }
}

}  // namespace

void ReadResults(Input input) {
    const auto [reader, rest] = Choose(input, 4);
    switch (reader) {
    case 0: ReadStatistics(Machine(), rest); break;
    case 1: ReadWorksheet(rest); break;
    case 2: ReadRunMatrix(Machine(), rest); break;
    default: ReadLoopPositions(rest); break;
    }
}

}  // namespace kep::fuzz
