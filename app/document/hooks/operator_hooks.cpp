// What the engine asks of the operator and of the main window.
#include "app/document/commands/document_commands.h"
#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/frames/main_frame.h"
#include "app/setup/com_port_dialog.h"
#include "app/shell/password.h"
#include "app/ui/desktop/application.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr AccessLevel kLevelsDownwards[] = {AccessLevel::Administrator, AccessLevel::Programmer,
                                            AccessLevel::Operator};

/// Opens the highest level that has this password, and those below it.
std::optional<AccessLevel> OpenLevels(CEngine& engine, std::string_view entry) {
    std::optional<AccessLevel> highest;
    for (const AccessLevel level : kLevelsDownwards) {
        if (!highest && PasswordMatches(engine.GetPass(level), entry))
            highest = level;
        if (highest)
            engine.EnablePass(level, true);
    }
    return highest;
}

std::optional<CommandId> CommandFor(ImageCommand command) {
    switch (command) {
    case ImageCommand::Capture: return CommandId::CaptureImage;
    case ImageCommand::Copy: return CommandId::CopyImage;
    case ImageCommand::Import: return CommandId::ImportImage;
    }
    return std::nullopt;
}

}  // namespace

bool CAppEngine::IfPass(AccessLevel level) {
    if (CEngine::IfPass(level) || GetPass(level).empty())
        return true;

    bool passed = false;
    OnDocument([&](CKEDoc&) {
        CPasswordDlg prompt{"Enter Password"};
        if (!prompt.DoModal())
            return;
        passed = OpenLevels(*this, prompt.m_password) >= level;
        if (!passed)
            ShowMessage(Tr(TextId::InvalidPassword));
    });
    return passed;
}

void CAppEngine::DoContextMenu(Point screenPosition, int menu) {
    OnDocument([&](CKEDoc&) { ShowContextMenu(ContextMenu{menu}, screenPosition); });
}

bool CAppEngine::EditLineSettings(const std::string& port, LineSettings& settings) {
    bool accepted = false;
    OnDocument([&](CKEDoc&) {
        CComPortDlg dialog{port, settings};
        accepted = dialog.DoModal() && dialog.GetSettings(settings);
    });
    return accepted;
}

void CAppEngine::ShowProgressDlg(bool show) {
    OnDocument([&](CKEDoc& doc) { doc.MainFrame().ShowWaitDialog(show); });
}

void CAppEngine::UpdateProgressDlg(int position) {
    OnDocument([&](CKEDoc& doc) { doc.MainFrame().UpdateWaitDialog(position); });
}

bool CAppEngine::HandleImageCommand(ImageCommand command) {
    // The menu's Capture and Copy Image wait for an idle machine; a running program has them all
    // the same.
    if (GetMode() != WorkMode::Idle) {
        switch (command) {
        case ImageCommand::Capture:
            OnDocument([](CKEDoc& doc) { doc.CaptureStillImage(); });
            return true;
        case ImageCommand::Copy: OnDocument([](CKEDoc& doc) { CopyImage(doc); }); return true;
        case ImageCommand::Import: break;
        }
    }
    const auto id = CommandFor(command);
    return !id || Send(*id);
}

bool CAppEngine::HandleProgramCommand(ProgramCommand command, const std::string&) {
    return command != ProgramCommand::Run || Send(CommandId::Run);
}

bool CAppEngine::LoadProgramForPeer(const std::filesystem::path& file, std::string& refusal) {
    bool loaded = false;
    OnDocument([&](CKEDoc& doc) { loaded = doc.OpenForPeer(file, refusal); });
    return loaded;
}

std::string CAppEngine::RefusalForPeer() {
    if (const std::optional<TextId> busy = WhyNotIdle(*this))
        return Tr(*busy);
    // The bus is served inside a dialog's loop and inside a wait, where the program is still
    // the operator's: a set-up dialog edits a step of it, and a wait is a line in progress.
    if (Application::Instance().IsWaiting())
        return Tr(TextId::NotDoneWhileBusy);
    if (QApplication::activeModalWidget())
        return Tr(TextId::NotDoneWhileDialogOpen);
    return {};
}

std::string CAppEngine::RunRefusalForPeer() {
    std::string refusal = RefusalForPeer();
    if (refusal.empty()) {
        OnDocument([&](CKEDoc& doc) {
            if (const std::optional<TextId> reason = WhyNotRun(doc))
                refusal = Tr(*reason);
        });
    }
    return refusal;
}

bool CAppEngine::Send(CommandId command) {
    bool carriedOut = false;
    OnDocument([&](CKEDoc&) { carriedOut = App().SendCommand(command); });
    return carriedOut;
}

}  // namespace kep
