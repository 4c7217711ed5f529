#include <optional>
#include <string>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

std::optional<std::string> Ask(CKEDoc& doc, TextId question) {
    CPasswordDlg prompt{question};
    const bool confirmed = prompt.DoModal();
    doc.UpdateAllViews(Hint::Overlay);
    return confirmed ? std::optional{prompt.m_password} : std::nullopt;
}

/// What the operator is told; nothing after Cancel.
std::optional<TextId> TryToChange(CKEDoc& doc, StoredPassword& password) {
    if (password.IsSet()) {
        const auto old = Ask(doc, TextId::EnterOldPassword);
        if (!old)
            return std::nullopt;
        if (!password.Matches(*old))
            return TextId::WrongOldPassword;
    }
    const auto first = Ask(doc, TextId::EnterNewPassword);
    const auto second = first ? Ask(doc, TextId::EnterNewPasswordAgain) : std::nullopt;
    if (!second)
        return std::nullopt;
    if (first != second)
        return TextId::EntriesDoNotMatch;
    return password.Set(*first) ? TextId::PasswordChanged : TextId::FailToSave;
}

void ChangePassword(CKEDoc& doc, StoredPassword& password) {
    if (const auto outcome = TryToChange(doc, password))
        ShowMessage(Tr(*outcome));
}

}  // namespace

void AddPasswordCommands(CKEDoc& doc) {
    CSystemSettings& settings = doc.Settings();
    Passwords& passwords = settings.passwords;
    const auto unlocked = [&settings] {
        return settings.IsPasswordUnlocked(PasswordLevel::Programming);
    };

    doc.AddCommands({
        {CommandId::EnterPassword,
         [&settings] { settings.CheckPassword(PasswordLevel::Programming); },
         [=] { return IsEngineIdle() && !unlocked(); }},
        {CommandId::RestorePassword, [&settings] { settings.RestorePassword(); },
         [=] { return IsEngineIdle() && unlocked(); }},
        {CommandId::ChangeOperatorPassword, [&] { ChangePassword(doc, passwords.forOperator); },
         IsEngineIdle},
        {CommandId::ChangeSupervisorPassword, [&] { ChangePassword(doc, passwords.forSupervisor); },
         IsEngineIdle},
    });
}

}  // namespace kep
