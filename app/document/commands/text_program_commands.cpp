// Loading, saving and running text programs (*.pxt).
#include "app/document/commands/document_commands.h"
#include "app/document/commands/text_program_dialogs.h"
#include "app/document/document.h"
#include "app/document/files/program_folder.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/language/save_failure.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using Path = std::filesystem::path;

// SavePart passes an empty path here, SavePartAs the chosen one. errno is read straight after the
// failed call, because any library call in between could overwrite it.
void Save(CKEDoc& doc, const Path& file) {
    if (!doc.Engine().SaveTextProgram(file))
        TellSaveFailed(file, errno);
}

/// A program of steps has no text: saved as a part it would leave an empty file, or empty the part
/// file that was loaded before it.
bool HasPartText(CKEDoc& doc) {
    if (doc.Engine().GetTextProgramTotal() > 0)
        return true;
    ShowMessage(Tr(TextId::NoPartText), Buttons::Ok, Severity::Warning);
    return false;
}

// The password comes first, so an operator who is refused never sees the message about missing
// text. No file is asked for.
void SavePart(CKEDoc& doc) {
    if (doc.Settings().CheckPassword(PasswordLevel::Programming) && HasPartText(doc))
        Save(doc, {});
}

void SavePartAs(CKEDoc& doc) {
    if (!doc.Settings().CheckPassword(PasswordLevel::Programming) || !HasPartText(doc))
        return;
    const auto file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = "Program Text Files (*.pxt)|*.pxt||",
        .defaultExtension = "pxt",
        .folder = doc.GetProgramFolder(),
    });
    if (file)
        Save(doc, *file);
}

std::optional<Path> PickPart(CKEDoc& doc) {
    const auto files = ProgramsIn(doc.GetProgramFolder(), ".pxt");
    if (files.empty()) {
        ShowMessage(Tr(TextId::NoPartPrograms));
        return std::nullopt;
    }
    CListSelectDlg list{TextId::Part, ProgramNames(files)};
    // The index is used as a subscript below, so it must lie within files: with three programs
    // only 0 to 2 pass. std::ssize gives a signed count, which keeps a negative index from
    // comparing as a huge one.
    if (!list.DoModal() || list.m_index < 0 || list.m_index >= std::ssize(files))
        return std::nullopt;
    return files[list.m_index];
}

// A program without modifiers counts as Confirmed with no dialog, so RunPart goes straight on to
// the run. Repeat refreshes the lens and views just as Confirmed does; only Cancelled skips that.
ModifierAnswer EditModifiers(CKEDoc& doc) {
    if (doc.Engine().GetModifierArraySize() == 0)
        return ModifierAnswer::Confirmed;
    const ModifierAnswer answer = AskModifiers(doc);
    if (answer != ModifierAnswer::Cancelled) {
        doc.MainFrame().SyncLens(false);
        doc.UpdateAllViews(Hint::Display);
    }
    return answer;
}

void LoadPart(CKEDoc& doc) {
    if (const auto file = PickPart(doc); file && OpenPart(doc, *file, false))
        EditModifiers(doc);
}

void RunPart(CKEDoc& doc) {
    // The loop goes round in two cases. Asking for another program picks again, and a cancelled
    // pick leaves file empty, which ends the loop. Repeat keeps the file, so the same program is
    // asked about and opened once more.
    for (auto file = PickPart(doc); file;) {
        const auto choice = AskHowToRunPart();
        if (choice && choice->anotherProgram) {
            file = PickPart(doc);
            continue;
        }
        if (!choice || !OpenPart(doc, *file, choice->showInstruction))
            return;

        const ModifierAnswer answer = EditModifiers(doc);
        if (answer == ModifierAnswer::Repeat)
            continue;
        // Cancelled matches neither branch: the part stays open but is not run.
        if (answer == ModifierAnswer::Confirmed && choice->multipleParts)
            SetUpAndRunMatrix(doc);
        else if (answer == ModifierAnswer::Confirmed)
            App().SendCommand(CommandId::Run);
        return;
    }
}

}  // namespace

// Returns true only once the program is open and shown. A refusal by NewProgram comes before the
// file is touched, and either failure skips the refresh below.
bool OpenPart(CKEDoc& doc, const Path& file, bool showInstruction) {
    doc.UpdateAllViews(Hint::Overlay);
    if (!doc.NewProgram())
        return false;
    doc.Engine().EnableShowInstruction(showInstruction);
    // The wait cursor lives as long as this if statement, so it is gone before the views are
    // refreshed.
    if (const WaitCursor waiting; !doc.Engine().OpenTextProgram(file))
        return false;
    doc.SetModifiedFlag(false);
    doc.MainFrame().SyncLens(false);
    doc.ShowLoadedProgram(Hint::Display);
    return true;
}

// The handlers hold doc by reference, so they must not be called after the document is gone.
void AddTextProgramCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::SavePart, [&doc] { SavePart(doc); }, IsEngineIdle},
        {CommandId::SavePartAs, [&doc] { SavePartAs(doc); }, IsEngineIdle},
        {CommandId::LoadPart, [&doc] { LoadPart(doc); }, IsEngineIdle},
        {CommandId::RunPart, [&doc] { RunPart(doc); }, IsEngineIdle},
        {CommandId::PartProperties, [&doc] { EditModifiers(doc); },
         [&doc] { return IsEngineIdle() && doc.Engine().GetModifierArraySize() > 0; }},
    });
}

}  // namespace kep
