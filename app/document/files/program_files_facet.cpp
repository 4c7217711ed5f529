/*
 * Carries part programs between disk, engine and document. The open commands obtain a file, let
 * SaveModified ask about unsaved work, and then go through ReplaceProgram, which loads into the
 * engine, resets the document and sets the new path; ShowLoadedProgram brings the windows up to
 * date afterwards. A peer's request is refused instead of asking. Saving runs through
 * OnSaveDocument, which clears the modified mark only once the engine has written the file.
 */
#include "app/document/files/program_files_facet.h"

#include <fmt/format.h>

#include <cerrno>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/files/load_program_dialog.h"
#include "app/document/files/program_calibration.h"
#include "app/document/files/program_folder.h"
#include "app/document/files/program_picture.h"
#include "app/document/session_files.h"
#include "app/document/view_roles.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/file_failure.h"
#include "app/views/stat_view.h"
#include "engine/core/control.h"
#include "engine/core/program/step.h"
#include "engine/engine.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr std::string_view kFilter = "*.prg|*.prg||";
constexpr std::string_view kEndsATitle = " #%;/\\";

// Drops the second of two endings, whatever the case of the letters: "gear.prg.PRG" becomes
// "gear.prg".
std::filesystem::path WithoutDoubledExtension(std::filesystem::path file) {
    if (EndsWithNoCase(file.string(), ".prg.prg"))
        file.replace_extension();
    return file;
}

void DrawSteps(CEngine& engine) {
    for (const int line : LinesFrom(engine, 0)) {
        if (const auto step = StepAt(engine, line))
            step->handler.Draw(step->item);
    }
}

void TakePositionExtent(const CEngine& engine, VIEWPORT_STRUCT& viewport) {
    const PositionExtent extent = engine.GetPosObjMinMax();
    viewport.extentMin[kAxisX] = extent.xMin;
    viewport.extentMax[kAxisX] = extent.xMax;
    viewport.extentMin[kAxisY] = extent.yMin;
    viewport.extentMax[kAxisY] = extent.yMax;
}

// Returns false so that a caller can report and fail in one expression.
bool Fail(TextId text, const std::filesystem::path& file, std::string_view cause) {
    TellFileFailed(text, file, cause);
    return false;
}

}  // namespace

void ProgramFilesFacet::MarkProgramChanged() {
    Doc().SetModifiedFlag(Settings().KeepsPrograms());
}

// A program with no lines has nothing to lose, even when it is marked as changed.
bool ProgramFilesFacet::HasUnsavedChanges() const {
    return Doc().IsModified() && Engine().GetTotal() > 0 && Settings().KeepsPrograms();
}

bool ProgramFilesFacet::SaveModified() {
    if (!HasUnsavedChanges())
        return true;
    const Answer answer =
        ShowMessage(Tr(TextId::AskSaveProgram), Buttons::YesNoCancel, Severity::Question);
    // Yes lets the program go only if the save succeeds, so a cancelled file dialog or a failed
    // password check keeps it open just as Cancel does.
    return answer == Answer::No || (answer == Answer::Yes && SaveProgram());
}

bool ProgramFilesFacet::NewProgram() {
    if (!SaveModified())
        return false;
    Engine().FileNew();
    StartDocumentAfresh();
    return true;
}

// Runs after the engine has its new content. The empty path leaves the old title standing, hence
// the SetTitle; ReplaceProgram then sets path and title again from the file.
void ProgramFilesFacet::StartDocumentAfresh() {
    CKEDoc& doc = Doc();
    ClearAnnotationTexts(doc);
    doc.ClearSelection();
    doc.ClearGraphViews();
    doc.SetPathName({});
    doc.SetTitle(std::string{kUntitled});
    doc.SetModifiedFlag(false);
    MainFrame().ShowWhereResultsGo();

    doc.UpdateAllViews(Hint::Display);
    doc.ClearPartDrawers();
    doc.SendViewMessage(&ReadOutRole::FramesChanged);
}

bool ProgramFilesFacet::OpenProgram() {
    const auto file = Desktop::Current().ChooseFile({
        .filter = std::string{kFilter},
        .defaultExtension = "prg",
        .folder = GetProgramFolder(),
    });
    Doc().UpdateAllViews(Hint::Overlay);
    // The order matters: backing out of the file dialog asks nothing about saving, and the load
    // starts only when the old program may go.
    if (!file || !SaveModified() || !OnOpenDocument(*file))
        return false;
    ShowLoadedProgram(Hint::Reloaded);
    return true;
}

bool ProgramFilesFacet::LoadProgram() {
    CLoadProgramDlg dialog{Engine(), ProgramsIn(GetProgramFolder(), ".prg")};
    const auto file = dialog.DoModal() ? dialog.ChosenFile() : std::nullopt;
    if (!file || !SaveModified() || !OnOpenDocument(*file))
        return false;
    ShowLoadedProgram(Hint::Display);
    return true;
}

bool ProgramFilesFacet::OpenPartFile(const std::filesystem::path& file) {
    // Saving reorders the recent files, of which `file` may be one.
    const std::filesystem::path wanted = file;
    if (!SaveModified() || !OnOpenDocument(wanted))
        return false;
    ShowLoadedProgram(Hint::Reloaded);
    App().SendCommand(CommandId::ZoomAll);
    return true;
}

bool ProgramFilesFacet::OpenForPeer(const std::filesystem::path& file, std::string& refusal) {
    if (HasUnsavedChanges())
        refusal = Tr(TextId::NotLoadedUnsavedChanges);
    else if (std::string problem; !ReplaceProgram(file, problem))
        refusal = FileFailureText(TextId::FailToOpen, file, problem);
    else {
        ShowLoadedProgram(Hint::Reloaded);
        return true;
    }
    Doc().SendViewMessage(&ControlStripRole::ShowNotice, refusal);
    return false;
}

bool ProgramFilesFacet::OnOpenDocument(const std::filesystem::path& file) {
    std::string problem;
    return ReplaceProgram(file, problem) || Fail(TextId::FailToOpen, file, problem);
}

bool ProgramFilesFacet::ReplaceProgram(const std::filesystem::path& file, std::string& problem) {
    CEngine& engine = Engine();
    // Read before FileReplace, which brings the program's own sizes into the control.
    const PixelSize before{engine.GetControl().pixelX, engine.GetControl().pixelY};
    if (!engine.FileReplace(file, problem))
        return false;
    StartDocumentAfresh();
    engine.SetRunCounter(1);

    // Has to follow StartDocumentAfresh, which empties the path.
    Doc().SetPathName(file);
    TakePositionExtent(engine, Doc().GetGraphViewport(0));
    // Needs the sizes held before the load, and runs ahead of DrawSteps so that drawing finds the
    // calibration settled.
    ReconcileCalibration(Doc(), before);
    DrawSteps(engine);
    return true;
}

void ProgramFilesFacet::ShowLoadedProgram(Hint hint) {
    MainFrame().ShowWhereResultsGo();
    MainFrame().ArrangeWindows();
    Engine().SetActiveFrameNumber(0);
    Doc().SendViewMessage(&ReadOutRole::FramesChanged);
    // Auto Fit shows the program, not the whole stage with the program a speck on it.
    if (Settings().system.graphAutoFit) {
        Doc().SetGraphZoomMode(GraphZoom::All);
        Doc().SetZoomWindow(false);
    } else {
        Doc().SetGraphZoomMode(GraphZoom::View);
    }
    // The program before may have stood on a later step, which this one may not even have.
    Engine().SetActiveLine(0);
    ShowCurrentStepTool(Engine());
    Doc().ShowToolPanel();
    Doc().UpdateAllViews(hint);
}

bool ProgramFilesFacet::SaveProgram() {
    // SaveProgramAs checks the password itself, so this branch leaves before the check below and
    // it is not made twice.
    if (Doc().GetPathName().empty())
        return SaveProgramAs();
    return Settings().CheckPassword(PasswordLevel::Programming) &&
           OnSaveDocument(Doc().GetPathName());
}

bool ProgramFilesFacet::SaveProgramAs() {
    if (!Settings().CheckPassword(PasswordLevel::Programming))
        return false;
    const auto file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = std::string{kFilter},
        .defaultExtension = "prg",
        .folder = GetProgramFolder(),
        .name = ProposedName(),
    });
    Doc().UpdateAllViews(Hint::Overlay);
    if (!file)
        return false;
    // The picture has to be set before the file is written. SaveProgram with a known path does not
    // renew it.
    if (Engine().GetControl().saveWithImage)
        SetProgramPicture(Doc());
    return OnSaveDocument(WithoutDoubledExtension(*file));
}

// Cuts the name at the first dot, and a title also at the first character of kEndsATitle: the
// title "Plate #3" proposes "Plate.prg", and the path "jobs/gear.v2.prg" proposes "gear.prg".
std::string ProgramFilesFacet::ProposedName() const {
    const std::string& title = Doc().GetTitle();
    const std::filesystem::path& path = Doc().GetPathName();
    return ProgramName(path.empty() ? title.substr(0, title.find_first_of(kEndsATitle))
                                    : path.string()) +
           ".prg";
}

bool ProgramFilesFacet::OnSaveDocument(const std::filesystem::path& file) {
    // A failure before the disk is reached leaves no cause of its own.
    errno = 0;
    if (!Engine().FileSave(file))
        return Fail(TextId::FailToSave, file, FileErrorText(errno));
    // Reached only after a successful write; a failed one keeps the mark, the path and the title.
    Doc().SetModifiedFlag(false);
    Doc().SetPathName(file);
    // Saved under another name, the program may have taken up that name's statistics.
    if (CStatView* statistics = Doc().FindView<CStatView>())
        statistics->ShowChange();
    return true;
}

std::filesystem::path ProgramFilesFacet::GetProgramFolder() const {
    return RealPath(Engine().GetControl().programFolder, Engine().GetPath());
}

}  // namespace kep
