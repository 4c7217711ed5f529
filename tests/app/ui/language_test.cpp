/*
 * Drives CLangText with files in a temporary folder and checks which text a lookup gives: the
 * selected language's, the built-in English one, or "---" when neither has any. A test writes its
 * files first, then calls Start, which scans the folder, and then picks a language by index, 0
 * being English. What CLangText sends to the engine lands in a vector of the fixture, and its
 * messages are collected by the scripted desktop, so both can be compared. Hand-built bytes fix
 * the binary format, while export, import and save are checked by feeding their output back in.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "app/ui/language/built_in_texts.h"
#include "app/ui/language/lang_text.h"
#include "platform/files/files.h"
#include "platform/text/code_page.h"
#include "platform/text/text.h"
#include "tests/kit/platform/hand_bytes.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::string AsText(const HandBytes& file) {
    return {file.bytes.begin(), file.bytes.end()};
}

/// Engine text 1, the menu entry of Save, and text 200.
std::string GermanFile(std::string_view tag = "KEP LANG") {
    HandBytes file;
    file.Str(tag).U16(0);
    // A table is a count followed by its entries: the number as key, the class of the object, the
    // number again and the text. The tables come in the order of an export, so the lone zeros
    // below are empty tables: tips after the engine texts, then controls and dialogs after the
    // menu.
    file.U16(1).U16(1).NewClass("CText", 1).U16(1).Str("Kreis");
    file.U16(0);
    file.U16(1).U16(57603).KnownClass(1).U16(57603).Str("Speichern");
    file.U16(0).U16(0);
    // The literal is split after \xD6 because a hex escape takes every hex digit that follows, and
    // the two letters f of "ffnen" would become part of it. The byte is the Western code for Ö.
    file.U16(1).U16(200).KnownClass(1).U16(200).Str(
        "\xD6"
        "ffnen misslungen");
    return AsText(file.U16(0));
}

/// How many entries each table of an exported file holds in English, in the order of the file:
/// one for every number that the built-in texts of the table give.
std::vector<int> BuiltInTableSizes(std::size_t engineTexts) {
    // Sets, because a number given by several rows makes only one entry in the file.
    std::set<std::uint32_t> tips;
    std::set<std::uint32_t> menu;
    std::set<std::uint32_t> controls;
    std::set<std::uint32_t> dialogs;
    std::set<std::uint32_t> texts;
    for (const auto& title : BuiltInMenuTitles())
        menu.insert(static_cast<std::uint32_t>(title.id));
    for (const BuiltInCommand& command : BuiltInCommands()) {
        // A command counts for the menu and for the tips separately: each needs its own listed
        // flag and a text that is not null.
        if (command.textListed && command.text)
            menu.insert(static_cast<std::uint32_t>(command.id));
        if (command.tipListed && command.tip)
            tips.insert(static_cast<std::uint32_t>(command.id));
    }
    for (const auto& row : BuiltInFormTexts()) {
        // One built-in list feeds two tables. The bit only tells which one a row belongs to and is
        // cleared before the insert, so the number counted is the plain one.
        const auto number = static_cast<std::uint32_t>(row.id);
        (number & kControlTableBit ? controls : dialogs).insert(number & ~kControlTableBit);
    }
    for (const auto& row : BuiltInTexts())
        texts.insert(static_cast<std::uint32_t>(row.id));
    const auto size = [](const auto& table) { return static_cast<int>(table.size()); };
    return {static_cast<int>(engineTexts),
            size(tips),
            size(menu),
            size(controls),
            size(dialogs),
            size(texts)};
}

// The engine's text table is played by a vector here. The callbacks capture the fixture and not
// the CLangText, so they stay valid when Start returns the object by value, and two objects
// started in one test write to the same vector.
class Language : public testing::Test {
protected:
    // The active code page is set outside the CLangText and outlives it. Without this reset, a
    // test that selects Russian would leave its code page to the next one.
    ~Language() override { SetActiveCodePage(CodePage::Western); }

    // The folder is scanned here, so a file that is to be listed must be written before the call.
    CLangText Start(LanguageHost host = {.formMeasures = true}) {
        CLangText lang;
        // Puts the three English texts back and returns a copy of them. The third is empty on
        // purpose: it is the case of an engine text without English.
        host.resetEngineTexts = [this] { return engine = {"Point", "Circle", ""}; };
        // The bounds check of at() makes an index outside the three texts throw instead of writing
        // past the vector.
        host.setEngineText = [this](int index, const std::string& text) {
            engine.at(index) = text;
        };
        lang.SetHost(std::move(host));
        lang.ScanLanguageFiles(folder.Path());
        lang.SetLanguageFolder(folder.Path());
        return lang;
    }

    TempFolder folder;
    ScriptedDesktop desktop;
    std::vector<std::string> engine;
};

TEST_F(Language, WithoutFilesEveryIndexIsSilentlyEnglishWithEveryText) {
    // English itself, an index past the list and a negative one must all give the same: false,
    // English texts and no message.
    for (const int index : {0, 2, -1}) {
        CLangText lang = Start();
        EXPECT_FALSE(lang.SelectLanguage(index));
        EXPECT_EQ(lang.GetText(TextId::Measure), "Measure");
        EXPECT_EQ(lang.GetText(TextId{151}), "---");
        EXPECT_EQ(lang.GetFormText(Id::OffsetZ), "Offset Z");
        EXPECT_EQ(lang.GetFormText(Id::FastProcess), "Fast Process");
        EXPECT_EQ(lang.GetFormText(Id::Language), "Language");
        EXPECT_EQ(lang.GetFormText(Id::SamplePlane), "Sample Plane");
        EXPECT_EQ(lang.GetText(TextId::Spanish), "Spanish");
        EXPECT_EQ(lang.GetMenuText(CommandId::BallTool), "Ball Tool\tShift-B");
        EXPECT_EQ(lang.GetTipText(CommandId::SendLaserData), "");
        EXPECT_EQ(lang.GetFeatureText(EngineText{1}), "Circle");

        ASSERT_TRUE(lang.ExportText(folder / "all.txt"));
        // A line without a space is a heading and opens a new count; any other line is an entry
        // and raises the last count. An entry with an empty text still has the space after its
        // number, so the engine table counts 3 although its last text is empty. The cast to void
        // gives both branches of the conditional the same type.
        std::vector<int> sizes;
        for (const std::string& line : SplitLines(folder.Read("all.txt")))
            Contains(line, " ") ? void(++sizes.back()) : sizes.push_back(0);
        EXPECT_EQ(sizes, BuiltInTableSizes(engine.size()));
    }
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_F(Language, TwoMenuTextsDependOnTheMachine) {
    // The two hosts differ in both flags, and no language is selected: LoadDefaultTexts alone has
    // to fill the tables according to the host.
    CLangText small = Start({.formMeasures = false, .measuresWithoutImage = true});
    CLangText large = Start({.formMeasures = true, .measuresWithoutImage = false});
    small.LoadDefaultTexts();
    large.LoadDefaultTexts();
    EXPECT_EQ(small.GetMenuText(MenuTitle::MeasureForm), "Measure");
    EXPECT_EQ(large.GetMenuText(MenuTitle::MeasureForm), "Measure/Form");
    EXPECT_EQ(small.GetMenuText(CommandId::EnterTool), "Create Point");
    EXPECT_EQ(large.GetMenuText(CommandId::EnterTool), "Tool");
}

TEST_F(Language, AFileReplacesTheTablesAndTheEnginesTextsAndSavesBackTheSame) {
    folder.Write("My German.lng", GermanFile());
    folder.Write("French.txt", "");
    CLangText lang = Start();
    ASSERT_TRUE(lang.SelectLanguage(1));
    EXPECT_EQ(lang.GetText(TextId::FailToOpen), "Öffnen misslungen");
    EXPECT_EQ(lang.GetMenuText(CommandId::Save), "Speichern");
    EXPECT_EQ(lang.GetMenuText(MenuTitle::Enhance), "Enhance");
    EXPECT_EQ(lang.GetText(TextId::Measure), "Measure");
    // Text 0 is not in the file and falls back to English, text 1 comes from the file, and text 2
    // is in neither, its English being empty, so the engine gets "---".
    EXPECT_THAT(engine, ElementsAre("Point", "Kreis", "---"));

    // Only the entries read from the file are written. If the English fallbacks had been copied
    // into the tables, the copy would be longer than the original.
    ASSERT_TRUE(lang.SaveLanguageFile(folder / "copy"));
    EXPECT_EQ(folder.Read("copy"), GermanFile());

    // Selecting the current language again does not read its file: the spoilt content gives
    // neither a failure nor a message. Index 2 has no file, as French.txt is not listed, and leads
    // back to English, with the engine's own empty text in place of "---".
    folder.Write("My German.lng", "spoilt");
    EXPECT_TRUE(lang.SelectLanguage(1));
    EXPECT_FALSE(lang.SelectLanguage(2));
    EXPECT_THAT(engine, ElementsAre("Point", "Circle", ""));
    EXPECT_THAT(lang.GetLanguageNames(), ElementsAre("English", "German"));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

// A file holds only the numbers that it was written with, and the program has texts of its own
// past them. What the language lacks is said in English; "---" is left for what nobody has.
TEST_F(Language, WhatTheLanguageLacksIsShownInEnglish) {
    folder.Write("German.lng", GermanFile());
    CLangText lang = Start();
    ASSERT_TRUE(lang.SelectLanguage(1));
    // The lookups run while the array is being built, so the loop only compares results; the first
    // member names the failing row.
    struct Lookup {
        std::string_view what;
        std::string shown;
        std::string expected;
    };
    const Lookup lookups[] = {
        {"text in the file", lang.GetText(TextId::FailToOpen), "Öffnen misslungen"},
        {"text of the file's range missing", lang.GetText(TextId::Measure), "Measure"},
        {"language name missing", lang.GetText(TextId::German), "German"},
        {"text past the file's range", lang.GetText(TextId::NotDoneWhileDialogOpen),
         "Not done: a dialog is open; close it first"},
        {"text with a placeholder", lang.GetText(TextId::DrawingUnitConverted),
         "The file gives its lengths in %s: they were converted to %s"},
        {"text that nobody has", lang.GetText(TextId{151}), "---"},
        {"feature in the file", lang.GetFeatureText(EngineText{1}), "Kreis"},
        {"feature missing", lang.GetFeatureText(EngineText{0}), "Point"},
        {"feature without English", lang.GetFeatureText(EngineText{2}), "---"},
        {"feature past the engine's table", lang.GetFeatureText(EngineText{3}), "---"},
        {"menu entry in the file", lang.GetMenuText(CommandId::Save), "Speichern"},
        {"menu entry missing", lang.GetMenuText(CommandId::New), "New"},
        {"menu title missing", lang.GetMenuText(MenuTitle::File), "File"},
        {"tip missing", lang.GetTipText(CommandId::Open), "Open"},
        {"label missing", lang.GetFormText(Id::Language), "Language"},
    };
    for (const Lookup& lookup : lookups)
        EXPECT_EQ(lookup.shown, lookup.expected) << lookup.what;
    EXPECT_THAT(engine, ElementsAre("Point", "Kreis", "---"));
    EXPECT_THAT(lang.GetLanguageNames(), ElementsAre("English", "German"));

    // The tables stay what the file holds: saved back, the file is the same.
    ASSERT_TRUE(lang.SaveLanguageFile(folder / "copy"));
    EXPECT_EQ(folder.Read("copy"), GermanFile());
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_F(Language, ADamagedFileFallsBackToEnglishAndSaysSo) {
    const std::string whole = GermanFile();
    // Cuts the file at every length from nothing to one byte short. Wherever the cut falls, in the
    // tag, a count or a text, the result must be English and exactly this one message. A new
    // CLangText each time scans the file just written.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        folder.Write("German.lng", whole.substr(0, size));
        CLangText lang = Start();
        ASSERT_FALSE(lang.SelectLanguage(1)) << size;
        ASSERT_EQ(lang.GetMenuText(CommandId::Save), "Save");
        ASSERT_THAT(desktop.TakeMessages(),
                    ElementsAre("Fail to open: GERMAN.LNG: it is not a whole language file"));
    }

    // Here the length is right and only the case of the tag differs. That gives two messages, and
    // the selection falls back to index 0.
    folder.Write("German.lng", GermanFile("kep lang"));
    CLangText lang = Start();
    EXPECT_FALSE(lang.SelectLanguage(1));
    EXPECT_EQ(lang.GetLanguageIndex(), 0);
    EXPECT_THAT(engine, ElementsAre("Point", "Circle", ""));
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Invalidate language file!",
                            "Fail to open: GERMAN.LNG: it is not a whole language file"));
}

TEST_F(Language, AFileOfAnotherKindIsRefusedAndTheTablesStayAsTheyWere) {
    folder.Write("German.lng", GermanFile());
    folder.Write("Russian.lng", GermanFile("KEP LANH"));
    CLangText lang = Start();
    ASSERT_TRUE(lang.SelectLanguage(1));
    // Overwrites the engine's texts by hand, so that finding "Kreis" there afterwards proves that
    // the second selection sent the texts again and did not merely leave them alone.
    engine = {"a", "b", "c"};

    // Unlike a damaged file, a refused one counts as selected: the result is true and the index
    // moves to 2, while tables and code page remain those of German.
    EXPECT_TRUE(lang.SelectLanguage(2));
    EXPECT_EQ(lang.GetLanguageIndex(), 2);
    EXPECT_EQ(lang.GetMenuText(CommandId::Save), "Speichern");
    EXPECT_EQ(lang.GetText(TextId::FailToOpen), "Öffnen misslungen");
    EXPECT_THAT(engine, ElementsAre("Point", "Kreis", "---"));
    EXPECT_EQ(ActiveCodePage(), CodePage::Western);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Invalidate language file!"));
}

TEST_F(Language, AnExportTranslatedIntoRussianShowsAfterARestart) {
    CLangText english = Start();
    english.SelectLanguage(0);
    ASSERT_TRUE(english.ExportText(folder / "texts.txt"));
    std::string text = folder.Read("texts.txt");
    // The newline before the number and the carriage return after the text pin the match to a
    // whole line, so a longer number ending in 61454 or a longer text starting with "File" is left
    // alone. The new bytes are Windows-1251 and spell "Файл"; those below spell "Круг".
    text = ReplaceAll(text, "\n61454 File\r", "\n61454 \xD4\xE0\xE9\xEB\r");
    text = ReplaceAll(text, "\n1 Circle\r", "\n1 \xCA\xF0\xF3\xE3\r");
    ASSERT_TRUE(english.ImportText(folder.Write("texts.txt", text)));
    ASSERT_TRUE(english.SaveLanguageFile(folder / "Russian.lng"));

    // A new object stands for the restart. The bytes went through import and save under English
    // and must arrive unchanged, since they become Cyrillic letters only when the file is read as
    // Russian.
    CLangText russian = Start();
    ASSERT_TRUE(russian.SelectLanguage(1));
    EXPECT_EQ(russian.GetMenuText(MenuTitle::File), "Файл");
    // The last text is empty and not "---", because the export wrote an entry for it and the file
    // therefore holds it.
    EXPECT_THAT(engine, ElementsAre("Point", "Круг", ""));
    EXPECT_EQ(russian.GetText(TextId::Summary), "Summary");
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_F(Language, ImportSkipsWhatIsNoEntryAndKeepsTheFirstOfTwo) {
    CLangText lang = Start();
    // Lines before the first heading belong to the engine texts. The number 65537 lands on entry
    // 1, which is what its low 16 bits give (65537 - 65536), and the blanks around "one" are
    // dropped. The line that starts with a blank and the bare word are passed over. A number
    // followed by a blank and nothing else is a valid entry with an empty text, as 106 shows.
    ASSERT_TRUE(lang.ImportText(folder.Write(
        "t.txt", "65537  one \n 2 indented\nword\n22222\n57600 " + std::string(200, 'x') +
                     "\n33333\n57603 A\n57603 B\n44444\n55555\n6666\n106 \n")));
    EXPECT_EQ(lang.GetFeatureText(EngineText{1}), "one");
    EXPECT_EQ(lang.GetFeatureText(EngineText{2}), "---");
    // The text of 200 characters is cut to 79.
    EXPECT_EQ(lang.GetToolTipText(CommandId::New), std::string(79, 'x'));
    EXPECT_EQ(lang.GetText(TextId::Ok), "");
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Same menu ID for B"));

    // A file that cannot be read gives false and leaves the imported tables in place, so Save
    // still has the first of its two texts.
    EXPECT_FALSE(lang.ImportText(folder / "missing.txt"));
    EXPECT_EQ(lang.GetMenuText(CommandId::Save), "A");
}

TEST_F(Language, AFailedSaveSaysSo) {
    CLangText lang = Start();
    lang.LoadDefaultTexts();
    // The parent of the path is a regular file, so opening it fails with "Not a directory"
    // whatever rights the user has.
    const std::filesystem::path file = folder.Write("file", "") / "x.lng";
    EXPECT_FALSE(lang.SaveLanguageFile(file));
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("CLangText:Fail to save: " + file.string() + ": Not a directory"));
}

}  // namespace
}  // namespace kep
