// The two levels that guard programming, set-up and calibration. One that has been opened stays
// open for the session.
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"

namespace kep {
namespace {

// The master password opens whatever the supervisor's does.
bool OpensSupervisorLevel(const Passwords& passwords, std::string_view entry) {
    return passwords.forSupervisor.Matches(entry) || passwords.master.Matches(entry);
}

bool PassOperatorGate(Passwords& passwords) {
    // An operator password that is not set guards nothing. An open supervisor level counts only
    // while a supervisor password is set.
    if (passwords.operatorOpen || !passwords.forOperator.IsSet() ||
        (passwords.supervisorOpen && passwords.forSupervisor.IsSet()))
        return true;

    CPasswordDlg prompt{TextId::Password};
    // A wrong entry asks again; only leaving the dialog gives false.
    while (prompt.DoModal()) {
        const bool supervisor = OpensSupervisorLevel(passwords, prompt.m_password);
        if (supervisor || passwords.forOperator.Matches(prompt.m_password)) {
            passwords.operatorOpen = true;
            // The supervisor's entry opens both levels at once, while the operator's leaves the
            // supervisor level as it was.
            passwords.supervisorOpen |= supervisor;
            return true;
        }
    }
    return false;
}

bool PassSupervisorGate(Passwords& passwords) {
    if (passwords.supervisorOpen || !passwords.forSupervisor.IsSet())
        return true;

    CPasswordDlg prompt{TextId::Password};
    while (prompt.DoModal()) {
        if (OpensSupervisorLevel(passwords, prompt.m_password)) {
            passwords.supervisorOpen = true;
            return true;
        }
    }
    return false;
}

}  // namespace

bool CSystemSettings::CheckPassword(PasswordLevel level) {
    // Programming needs the operator's password on some machines and the supervisor's on others.
    // Every other level goes to the supervisor.
    const bool operatorWillDo =
        level == PasswordLevel::Operator ||
        (level == PasswordLevel::Programming && !Machine().GuardsProgrammingBySupervisor());
    return operatorWillDo ? PassOperatorGate(passwords) : PassSupervisorGate(passwords);
}

bool CSystemSettings::IsPasswordUnlocked(PasswordLevel level) const {
    // Machines of other series report every level as unlocked, whatever passwords are set.
    if (!IsModelSeries3() && !IsModelSeries4())
        return true;
    if (level == PasswordLevel::Operator)
        return !passwords.forOperator.IsSet() || passwords.operatorOpen;
    return !passwords.forSupervisor.IsSet() || passwords.supervisorOpen;
}

// Closes both levels, so that the next check asks again where a password is set.
void CSystemSettings::RestorePassword() {
    passwords.operatorOpen = false;
    passwords.supervisorOpen = false;
}

}  // namespace kep
