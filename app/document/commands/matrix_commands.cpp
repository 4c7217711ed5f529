// The run matrix's commands: its files, its set-up sheet and a run over it.
#include <filesystem>
#include <optional>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/files/program_folder.h"
#include "app/measpages/result_rows.h"
#include "app/rundialogs/matrix_pages.h"
#include "app/setup/scan_setting_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using Path = std::filesystem::path;

constexpr int kMatrixOperation = 2;

bool InMatrixOperation(const CKEDoc& doc) {
    return doc.Settings().general.operation == kMatrixOperation;
}

/// A file that fails to load leaves the engine's matrix, which the sheet then shows.
void LoadMatrix(CKEDoc& doc) {
    const auto files = ProgramsIn(doc.GetProgramFolder(), ".mtx");
    CListSelectDlg list{Id::Matrix, ProgramNames(files)};
    if (!list.DoModal() || list.m_index < 0 || list.m_index >= std::ssize(files))
        return;
    doc.Engine().OpenRunMatrix(files[list.m_index]);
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
        ShowMessage(Tr(TextId::FailToSave), Buttons::Ok, Severity::Warning);
}

bool RunOverMatrix(CKEDoc& doc) {
    doc.Engine().SetActiveSection(kNoLine);
    doc.Engine().InitRunMatrix();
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
        {CommandId::LoadMatrix, [&doc] { LoadMatrix(doc); }},
        {CommandId::SaveMatrix, [&doc] { SaveMatrix(doc); }, IsEngineIdle},
        {CommandId::ArrayRun, [&doc] { RunOverMatrix(doc); }},
        {CommandId::ScanSetting, [&doc] { SetUpInspection(doc); }},
        // In the matrix operation the parts are named first, which the data entry does.
        {CommandId::RunMatrix, [&doc] { RunOverMatrix(doc); },
         [&doc] { return IsFreeToRun(doc) && !InMatrixOperation(doc); }},
    });
}

}  // namespace kep
