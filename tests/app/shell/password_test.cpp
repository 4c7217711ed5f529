/*
 * Drives the password prompts of a running program from the typed entry to the level it opens. A
 * test starts the program, queues answers for the dialogs to come, then runs a check or a command
 * that opens them. The queue must be filled first, in the order the prompts appear, since the call
 * returns after they are answered. An opened level stays open until it is restored, so a later
 * check without queued answers shows that no prompt is needed.
 */
#include <gmock/gmock.h>

#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Password : public ProgramTest {
protected:
    // The profile holds the passwords in clear capitals while the tests type small letters, so the
    // tests also rely on case being ignored.
    void StartGuarded(int model, bool simulated = false) {
        Start({.model = model,
               .simulated = simulated,
               .profile = "[System]\nCheck1=OPERATOR7\nCheck2=CHIEF7\nMasterPassword=MASTER7\n"});
    }

    void WillType(std::initializer_list<std::string> entries) {
        // One answer is queued per entry, so the list's length is the number of prompts expected.
        // The entry is captured by copy because the dialog runs after this loop has ended.
        for (const std::string& entry : entries) {
            dialogs.Expect([entry](WindowDriver& prompt) {
                // An empty entry presses OK with the field left untouched.
                if (!entry.empty())
                    prompt.Type(Id::EnterYourPassword, entry);
                prompt.Ok();
            });
        }
    }

    // A wrong password brings the prompt back, so a check that is to fail has to end with a
    // cancel.
    void WillCancel() {
        dialogs.Expect([](WindowDriver& prompt) { prompt.Cancel(); });
    }

    static bool Check(PasswordLevel level) { return Settings().CheckPassword(level); }
};

TEST_F(Password, AsksUntilAWholePasswordOfTheLevelIsGiven) {
    StartGuarded(30);
    // Nothing, a part of the password and the password with one character more are all refused;
    // the fourth entry fits.
    WillType({"", "operator", "operator77", "operator7"});
    EXPECT_TRUE(Check(PasswordLevel::Programming));
    EXPECT_TRUE(Check(PasswordLevel::Programming));

    WillType({"operator7"});
    WillCancel();
    EXPECT_FALSE(Check(PasswordLevel::Supervisor));
}

TEST_F(Password, TheSupervisorsAndTheMasterOpenBothLevelsUntilRestored) {
    StartGuarded(30);
    for (const std::string entry : {"chief7", "master7"}) {
        EXPECT_FALSE(IsEnabled(CommandId::RestorePassword));
        WillType({entry});
        Command(CommandId::EnterPassword);
        EXPECT_TRUE(Check(PasswordLevel::Supervisor));
        EXPECT_FALSE(IsEnabled(CommandId::EnterPassword));
        // Locks the level again, without which the second round would find it already open.
        Command(CommandId::RestorePassword);
    }
}

TEST_F(Password, FromModel1000ProgrammingNeedsTheSupervisor) {
    StartGuarded(3000);
    // The same entry opens this level on model 30.
    WillType({"operator7"});
    WillCancel();
    EXPECT_FALSE(Check(PasswordLevel::Programming));
}

TEST_F(Password, TeachingWaitsForTheProgrammingLevel) {
    StartGuarded(3000, true);
    WillCancel();
    Window().Command(CommandId::Circle);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_FALSE(Engine().GetTeachFeature());

    WillType({"chief7"});
    Window().Command(CommandId::Circle);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
}

TEST_F(Password, ClearTextIsUpgradedAndStillOpens) {
    StartGuarded(30);
    Restart();
    for (const char* secret : {"OPERATOR7", "CHIEF7", "MASTER7"})
        EXPECT_THAT(home.Read("Settings/kep.ini"), Not(HasSubstr(secret)));

    // The stored verifier, typed as a password, is refused, so the prompt returns and takes the
    // master's.
    WillType({Settings().passwords.forSupervisor.verifier, "master7"});
    EXPECT_TRUE(Check(PasswordLevel::Supervisor));
}

TEST_F(Password, ChangesOnlyWithTheOldOneAndTwoEqualEntries) {
    Start();
    const auto change = [&](std::initializer_list<std::string> entries, const char* message) {
        WillType(entries);
        Command(CommandId::ChangeOperatorPassword);
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(message));
    };
    // With no password set there is no old one to ask for: two entries suffice here, three later.
    change({"secret9", "secret9"}, "Password has been changed");
    change({"wrong"}, "Invalidate password");
    change({"secret9", "a", "b"}, "Two entries do not match");

    Restart();
    EXPECT_THAT(home.Read("Settings/kep.ini"), Not(HasSubstr("SECRET9")));
    EXPECT_FALSE(Settings().passwords.forSupervisor.IsSet());
    WillCancel();
    EXPECT_FALSE(Check(PasswordLevel::Programming));

    // Two empty entries remove the password, so the check after it passes without a prompt.
    change({"SECRET9", "", ""}, "Password has been changed");
    EXPECT_TRUE(Check(PasswordLevel::Programming));
}

/// A changed password replaces the old one for its level only, is kept hashed, and does not open
/// the level by itself; a cancelled change keeps the password it started from.
TEST_F(Password, AChangedPasswordReplacesTheOldOneOfItsLevelOnly) {
    StartGuarded(30);
    WillType({"chief7", "boss3"});
    WillCancel();
    Command(CommandId::ChangeSupervisorPassword);
    // The old password is still accepted here, which shows that the change cancelled at its third
    // prompt stored nothing.
    WillType({"chief7", "boss3", "boss3"});
    Command(CommandId::ChangeSupervisorPassword);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Password has been changed"));
    EXPECT_FALSE(Settings().IsPasswordUnlocked(PasswordLevel::Supervisor));

    Restart();
    for (const char* secret : {"BOSS3", "CHIEF7"})
        EXPECT_THAT(home.Read("Settings/kep.ini"), Not(HasSubstr(secret)));
    WillType({"chief7"});
    WillCancel();
    EXPECT_FALSE(Check(PasswordLevel::Supervisor));
    WillType({"boss3"});
    EXPECT_TRUE(Check(PasswordLevel::Supervisor));

    Command(CommandId::RestorePassword);
    WillType({"master7"});
    EXPECT_TRUE(Check(PasswordLevel::Supervisor));
    Command(CommandId::RestorePassword);
    WillType({"operator7"});
    EXPECT_TRUE(Check(PasswordLevel::Programming));
}

TEST_F(Password, TheEnginesLevelsOpenFromTheOneWhosePasswordIsGivenDownwards) {
    Start();
    for (const auto& [level, password] : {std::pair{AccessLevel::Operator, "LOW"},
                                          {AccessLevel::Programmer, "MID"},
                                          {AccessLevel::Administrator, "TOP"}}) {
        Engine().SetPass(level, password);
        Engine().EnablePass(level, false);
    }
    Engine().SetPass(AccessLevel::Operator, "");
    EXPECT_TRUE(Engine().IfPass(AccessLevel::Operator)) << "no password, no question";
    // Set again so that the last check cannot pass merely for want of a password.
    Engine().SetPass(AccessLevel::Operator, "LOW");
    // One entry serves three checks: "mid" is too low for Administrator, which fails without
    // asking again, yet it opens Programmer and Operator below it.
    WillType({"mid"});
    EXPECT_FALSE(Engine().IfPass(AccessLevel::Administrator));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Invalid password!"));
    EXPECT_TRUE(Engine().IfPass(AccessLevel::Programmer));
    EXPECT_TRUE(Engine().IfPass(AccessLevel::Operator));
}

}  // namespace
}  // namespace kep
