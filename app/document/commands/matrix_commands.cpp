// The run matrix's commands: its files, its set-up sheet and a run over it.
#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/files/program_folder.h"
#include "app/measpages/result_rows.h"
#include "app/rundialogs/list_enter_dialog.h"
#include "app/rundialogs/matrix_pages.h"
#include "app/setup/scan_setting_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/machine/travel_check.h"
#include "engine/engine.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/scope_exit.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using Path = std::filesystem::path;

constexpr int kMatrixOperation = 2;

bool InMatrixOperation(const CKEDoc& doc) {
    return doc.Settings().general.operation == kMatrixOperation;
}

/// The program comes as Open and Load Part bring one: after the save question, and named in the
/// window as the file it came from.
bool OpenMatrixProgram(CKEDoc& doc, const MatrixProgram& program) {
    return program.isText ? OpenPart(doc, program.file, false) : doc.OpenPartFile(program.file);
}

/// A file that fails to load is named and leaves the engine's matrix, which the sheet then shows.
/// A matrix whose program is kept back, or cannot be opened, would run over the wrong program, so
/// it is not taken either.
void LoadMatrix(CKEDoc& doc) {
    const auto files = ProgramsIn(doc.GetProgramFolder(), ".mtx");
    CListSelectDlg list{Id::Matrix, ProgramNames(files)};
    if (!list.DoModal() || list.m_index < 0 || list.m_index >= std::ssize(files))
        return;
    CEngine& engine = doc.Engine();
    const CRunMatrix before = engine.GetRunMatrix();
    const std::filesystem::path& file = files[static_cast<std::size_t>(list.m_index)];
    if (std::string problem; !engine.ReadRunMatrix(file, problem)) {
        TellFileFailed(TextId::FailToOpen, file, OpenFailureCause(file, problem));
    } else {
        const std::optional<MatrixProgram> program = engine.RunMatrixProgram();
        if (program && !OpenMatrixProgram(doc, *program)) {
            engine.GetRunMatrix() = before;
            return;
        }
    }
    SetUpMatrixCommand(doc);
    doc.UpdateAllViews(Hint::Display);
}

void SaveMatrix(CKEDoc& doc) {
    if (!doc.Settings().CheckPassword(PasswordLevel::Programming))
        return;
    const std::optional<Path> file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = "*.mtx ||",
        .defaultExtension = "mtx",
        .folder = doc.GetProgramFolder(),
        .name = "*.mtx",
    });
    if (file && !doc.Engine().SaveRunMatrix(*file))
        TellSaveFailed(*file, errno);
}

bool RunOverMatrix(CKEDoc& doc) {
    doc.Engine().SetActiveSection(kNoLine);
    doc.Engine().InitRunMatrix();
    return StartRun(doc, RunType::Matrix);
}

/// The name of each part, from the first part on.
std::vector<std::string> PartNames(CRunMatrix& matrix) {
    std::vector<std::string> names;
    matrix.SetFirstPart();
    for (int n = 0; n < matrix.GetMaxPartCount(); ++n) {
        if (const CPart* part = matrix.GetActivePart())
            names.push_back(part->name);
        matrix.SetNextPart();
    }
    return names;
}

void FillDataEntry(CListEnterDlg& dialog, const DataEntryRecord& record) {
    const auto& texts = record.texts;
    for (auto [n, text] : {std::pair{0U, &dialog.m_technician},
                           {1U, &dialog.m_partNumber},
                           {2U, &dialog.m_option4Text}}) {
        if (n < texts.size())
            *text = texts[n];
    }
    if (texts.size() > 3 && !texts[3].empty())
        dialog.m_extraText = texts[3];
    const auto& numbers = record.numbers;
    if (!numbers.empty())
        dialog.m_test = numbers[0];
    for (std::size_t n = 0; n < dialog.m_options.size() && n + 1 < numbers.size(); ++n)
        dialog.m_options[n] = numbers[n + 1] != 0;
    dialog.m_printSummary = record.printSummary;
    dialog.m_printSlide = record.printSlide;
}

void KeepDataEntry(const CListEnterDlg& dialog, DataEntryRecord& record) {
    record.texts = {dialog.m_technician, dialog.m_partNumber, dialog.m_option4Text,
                    dialog.m_extraText};
    record.numbers = {dialog.m_test};
    for (const bool option : dialog.m_options)
        record.numbers.push_back(option ? 1 : 0);
    record.printSummary = dialog.m_printSummary;
    record.printSlide = dialog.m_printSlide;
}

/// The serial numbers go to the parts in the order of the list; parts beyond it keep theirs.
void NameParts(CRunMatrix& matrix, const std::vector<std::string>& names) {
    matrix.InitRun(0);
    const int named = std::min(matrix.GetMaxPartCount(), static_cast<int>(names.size()));
    matrix.SetFirstPart();
    for (int n = 0; n < named; ++n) {
        if (CPart* part = matrix.GetActivePart())
            part->name = names[static_cast<std::size_t>(n)];
        matrix.SetNextPart();
    }
    matrix.InitRun(0);
}

/// In the matrix operation the stage first goes to where the slides are loaded, and the operator
/// names the parts. False when the operator cancels. The load move is not made again as the run
/// begins; the matrix keeps asking for it afterwards, cancelled or not.
bool EnterPartData(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CRunMatrix& matrix = engine.GetRunMatrix();
    const bool loads = matrix.IfOptionEnabled(MatrixOption::LoadPart);
    if (loads) {
        if (CMotion* motion = engine.Motion()) {
            const CDPoint& at = matrix.loadPosition;
            const std::array target{at.x, at.y, at.z};
            const auto axes = static_cast<std::size_t>(std::clamp(engine.GetAxes(), 0, 3));
            // The position comes from the matrix file, and so may lie anywhere.
            if (CheckTravel(*motion, std::span{target}.first(axes)))
                motion->WaitAbsPos(std::span{target}.first(axes));
        }
        matrix.EnableOption(MatrixOption::LoadPart, false);
    }
    const ScopeExit restore{[&matrix, loads] {
        if (loads)
            matrix.EnableOption(MatrixOption::LoadPart, true);
    }};
    engine.SetActiveSection(kNoLine);
    engine.InitRunMatrix();

    CListEnterDlg dialog{"Data Entry"};
    dialog.m_entries = PartNames(matrix);
    FillDataEntry(dialog, doc.GetDataEntry());
    if (!dialog.DoModal())
        return false;
    NameParts(matrix, dialog.m_entries);
    KeepDataEntry(dialog, doc.GetDataEntry());
    return true;
}

/// A matrix with no part, or with every part taken out of its run, measures nothing; on a machine
/// without a run matrix there is never a part.
bool HasPartToMeasure(const CKEDoc& doc) {
    CRunMatrix walk = doc.Engine().GetRunMatrix();
    walk.active = {};
    if (walk.SetFirstPart())
        return true;
    ShowMessage(doc.Settings().Machine().HasRunMatrix()
                    ? "The matrix has no part selected to measure."
                    : "This machine has no run matrix.",
                Buttons::Ok, Severity::Warning);
    return false;
}

bool RunMatrixCommand(CKEDoc& doc) {
    if (!HasPartToMeasure(doc))
        return false;
    if (!InMatrixOperation(doc))
        return RunOverMatrix(doc);
    if (!EnterPartData(doc))
        return false;
    return StartRun(doc, RunType::Matrix);
}

/// The pause between steps and the speed of Scan steps. What is not a number counts as 0, and
/// a value shown rounded and left alone keeps its exact value.
void SetUpInspection(CKEDoc& doc) {
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    const double factor = LengthFactor(doc.Engine());
    CScanSettingDlg dialog;
    const std::string pause = FixedText(doc.Settings().program.delay, 1);
    const std::string speed = FixedText(control.inspectSpeed * factor, 2);
    dialog.m_pauseTime = pause;
    dialog.m_scanSpeed = speed;
    if (!dialog.DoModal())
        return;
    if (dialog.m_pauseTime != pause)
        doc.Settings().program.delay = ParseDouble(dialog.m_pauseTime).value_or(0);
    if (dialog.m_scanSpeed != speed)
        control.inspectSpeed = ParseDouble(dialog.m_scanSpeed).value_or(0) / factor;
}

}  // namespace

void AddMatrixCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::LoadMatrix, [&doc] { LoadMatrix(doc); }, IsEngineIdle},
        {CommandId::SaveMatrix, [&doc] { SaveMatrix(doc); }, IsEngineIdle},
        {CommandId::ArrayRun,
         [&doc] {
             if (HasPartToMeasure(doc))
                 RunOverMatrix(doc);
         }},
        {CommandId::ScanSetting, [&doc] { SetUpInspection(doc); }, IsEngineIdle},
        {CommandId::RunMatrix, [&doc] { RunMatrixCommand(doc); },
         [&doc] { return IsFreeToRun(doc); }},
    });
}

}  // namespace kep
