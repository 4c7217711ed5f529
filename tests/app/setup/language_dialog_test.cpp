/*
 * Ticks and unticks languages in the dialog, types file names, and checks what the dialog object
 * holds after OK. Ticking fills in a usual name only where the field is empty.
 */
#include <gmock/gmock.h>

#include "app/setup/language_dialog.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {
namespace {

class LanguageDialog : public UiTest {};

TEST_F(LanguageDialog, ACheckedLanguageTakesItsUsualFileUnlessOneWasTyped) {
    CLanguageDlg languages;
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Language");
        for (const char* name : {"German", "French", "Italian", "Dutch"}) {
            EXPECT_FALSE(dialog.IsChecked(name)) << name;
            EXPECT_EQ(dialog.TextOf(std::string{name} + " file"), "") << name;
            // The field starts enabled although its box is clear; only unticking a box disables
            // it.
            EXPECT_TRUE(dialog.IsEnabled(std::string{name} + " file")) << name;
        }
        dialog.SetChecked("German");
        EXPECT_EQ(dialog.TextOf("German file"), "German.lng");
        dialog.Screenshot("language");
        dialog.SetChecked("German", false);
        EXPECT_FALSE(dialog.IsEnabled("German file"));
        EXPECT_EQ(dialog.TextOf("German file"), "German.lng");

        dialog.SetChecked("Dutch");
        // Were the typed name not kept, ticking again would bring back a usual one.
        dialog.Type("Dutch file", "Nederlands.lng");
        dialog.SetChecked("Dutch", false);
        dialog.SetChecked("Dutch");
        EXPECT_EQ(dialog.TextOf("Dutch file"), "Nederlands.lng");
        EXPECT_EQ(dialog.TextOf("French file"), "");
        EXPECT_TRUE(dialog.IsEnabled("French file"));
        dialog.Type("Italian file", "Italiano.lng");
        dialog.Ok();
    });
    ASSERT_TRUE(languages.DoModal());
    // The indices follow the order of the names above: 0 German, 2 Italian, 3 Dutch.
    EXPECT_EQ(languages.m_files[0], "German.lng");
    EXPECT_FALSE(languages.m_used[0]);
    EXPECT_TRUE(languages.m_used[3]);
    EXPECT_FALSE(languages.m_used[2]);
    EXPECT_EQ(languages.m_files[2], "Italiano.lng");
}

}  // namespace
}  // namespace kep
