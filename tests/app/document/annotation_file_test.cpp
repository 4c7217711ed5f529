/*
 * Checks how the text style and defect names live on between sessions in Settings/annot.pst, and
 * how a measured result becomes a label on the camera picture. The file tests start, exit and
 * restart the program, or hand prepared bytes straight to the loader, and then look at the
 * document. The file holds a version, the style and, from version 2, the names; the style is taken
 * without the names when those are absent or cut. The label tests add steps to the engine and read
 * back the annotation that each call appends.
 */
#include <gmock/gmock.h>

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "devbase/vision/vision.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "platform/archive/archive.h"
#include "platform/files/files.h"
#include "support/annotation/draw_text.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using ::testing::ElementsAre;

class AnnotationFile : public ProgramTest {
protected:
    // The font height of 32 differs from the 20 of a default CDrawText, so a test can tell a
    // loaded style from one left alone.
    static CDrawText Style() {
        CDrawText style;
        style.kind = AnnotationKind::Text;
        style.color = {0, 0, 254};
        style.fontHeight = 32;
        style.fontFlags = kFontItalic;
        style.fontFace = "DejaVu Sans Mono";
        style.styleFlags = kTextFrame;
        return style;
    }

    /// A file of `version` with the style, and the names from version 2 on.
    static std::string FileOf(std::uint16_t version, CDrawText style,
                              std::vector<std::string> names = {}) {
        // Writing the bytes here rather than through a session makes it possible to produce a
        // version 1 file, which ends after the style.
        Archive ar = Archive::ForStoring();
        ar(version, style);
        if (version > 1)
            ar(names);
        return {ar.Stored().begin(), ar.Stored().end()};
    }
};

TEST_F(AnnotationFile, ASessionThatChangesNoStyleLeavesTheFileAlone) {
    Start({.model = 30});
    Exit();
    EXPECT_FALSE(FileExists(home / "Settings/annot.pst"));

    // One left by an earlier session is read at start and not written over at exit.
    const std::string kept{"\x02\x00kept style", 12};
    // The explicit length is needed because the version's second byte is zero and would otherwise
    // end the string: 2 version bytes and 10 characters make 12.
    home.Write("Settings/annot.pst", kept);
    Restart();
    Exit();
    EXPECT_EQ(home.Read("Settings/annot.pst"), kept);
}

TEST_F(AnnotationFile, KeepsAChangedStyleAndTheDefectNamesForTheNextSession) {
    Start({.model = 30});
    Doc().GetTextTemplate() = Style();
    // A name of 300 characters is longer than a one-byte length could count, so it checks that
    // long names survive as well.
    Doc().GetDefectNames() = {"Scratch", "Burr", std::string(300, 'x')};
    // The edits above go through references, so the test itself marks the annotations as changed
    // before Exit.
    Doc().SetAnnotationsChanged(true);
    Exit();
    const std::string stored = home.Read("Settings/annot.pst");
    // The version is stored as two bytes, low byte first, so version 2 reads 02 00.
    EXPECT_EQ(stored.substr(0, 2), std::string("\x02\x00", 2));

    Restart();
    const CDrawText& style = Doc().GetTextTemplate();
    EXPECT_EQ(style.color, (Color{0, 0, 254}));
    EXPECT_EQ(style.fontHeight, 32);
    EXPECT_EQ(style.fontFlags, kFontItalic);
    EXPECT_EQ(style.fontFace, "DejaVu Sans Mono");
    EXPECT_EQ(style.styleFlags, kTextFrame);
    EXPECT_THAT(Doc().GetDefectNames(), ElementsAre("Scratch", "Burr", std::string(300, 'x')));
}

TEST_F(AnnotationFile, TakesWhatAnOldOrCutFileHoldsWhole) {
    Start({.model = 30});
    const std::vector<std::string> current{"Chip"};
    struct Case {
        const char* what;
        std::string bytes;
        int fontHeight;  ///< of the style afterwards
    };
    // Losing its last byte leaves "Burr" incomplete while "Scratch" is still whole. The list is
    // taken entirely or not at all, so even "Scratch" is not loaded, but the style before it is.
    std::string cut = FileOf(2, Style(), {"Scratch", "Burr"});
    cut.pop_back();
    const Case cases[] = {
        {"version 1 holds the style alone", FileOf(1, Style()), 32},
        {"names cut short", cut, 32},
        {"style cut short", FileOf(1, Style()).substr(0, 12), 20},
        {"empty", "", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Style and names are reset for each case, so that nothing loaded by the case before can
        // satisfy the checks.
        Doc().GetTextTemplate() = CDrawText{};
        Doc().GetDefectNames() = current;
        home.Write("Settings/annot.pst", c.bytes);
        LoadAnnotations(Doc());
        EXPECT_EQ(Doc().GetTextTemplate().fontHeight, c.fontHeight);
        // No case delivers a complete list of names, so "Chip" has to remain in all of them.
        EXPECT_EQ(Doc().GetDefectNames(), current);
    }
}

// A new program clears the annotations together with their undo history, while the defect names
// stay.
TEST_F(AnnotationFile, ANewProgramStartsWithoutAnnotations) {
    Start({.model = 30});
    CDrawText line;
    line.kind = AnnotationKind::Line;
    Doc().GetAnnotations().AddTail(line);
    Doc().GetDefectNames() = {"Scratch"};
    ASSERT_TRUE(Doc().NewProgram());
    EXPECT_TRUE(Doc().GetAnnotations().empty());
    EXPECT_FALSE(Doc().GetAnnotations().CanUndo()) << "the last program's marks stay gone";
    EXPECT_THAT(Doc().GetDefectNames(), ElementsAre("Scratch"));
}

// The camera's picture is 640 by 480 pixels of 0.01 inch: (0.5, 0.2) in is 50 pixels right of the
// centre and 20 up.
class ResultLabel : public ProgramTest {
protected:
    // Returns the item held by the engine, not the local one that was moved from, so a test can
    // still give the step its results.
    static CItem& Add(StepKind kind, std::string name, double x, double y,
                      std::vector<std::string> sources = {}) {
        CItem item;
        item.m_wKind = kind;
        item.m_strName = std::move(name);
        item.m_dPoint = {x, y, 0, 0};
        item.m_arrName = std::move(sources);
        return *Engine().GetItem(Engine().AddItem(std::move(item)));
    }
};

TEST_F(ResultLabel, ADistanceIsLabelledBetweenItsFeaturesReachingTowardsTheMiddle) {
    Start({.model = 30});
    Settings().program.autoAddText = 1;
    Engine().GetControl().pixelX = 0.01;
    Engine().GetControl().pixelY = 0.01;
    Engine().GetControl().displayDigits = 3;
    const CVision& camera = App().Camera();
    const int cx = camera.GetCenterX();
    const int cy = camera.GetCenterY();
    Add(StepKind::Point, "P1", 0.5, 0.2);
    Add(StepKind::Point, "P2", 0.7, 0.4);
    // The distance's own point is (0, 0), so the label's place has to come from the features it
    // names as sources.
    CItem& distance = Add(StepKind::MeasureDistance, "D1", 0, 0, {"P1", "P2"});
    CResult length{ResultType::PlusMinus, ResultUnit::Length, 0, 0.2828, 0.28, 0.01, 0.01};
    length.m_strName = "D1";
    distance.m_arrResult = {length};

    AddResultLabel(Doc());
    ASSERT_EQ(Doc().GetAnnotations().size(), 1u);
    const CDrawText& label = Doc().GetAnnotations()[0];
    // Three display digits round 0.2828 to 0.283.
    EXPECT_EQ(label.text, "D1 = 0.283 in");
    // The mean of (cx + 50, cy - 20) and (cx + 70, cy - 40), right of and above the centre.
    EXPECT_EQ(label.start, (Point{cx + 60, cy - 30}));
    // The end lies 50 pixels left of the start and 50 below it, since picture y grows downwards:
    // 60 - 50 = 10 and -30 + 50 = 20.
    EXPECT_EQ(label.end, (Point{cx + 10, cy + 20}));

    // The newest step is the one labelled. A comment still gets an annotation, but with empty
    // text.
    Add(StepKind::Comment, "Note", 0, 0);
    AddResultLabel(Doc());
    ASSERT_EQ(Doc().GetAnnotations().size(), 2u);
    EXPECT_EQ(Doc().GetAnnotations()[1].text, "") << "a kind without a place";

    // With the setting at 0 the call adds nothing, so the count stays at 2.
    Settings().program.autoAddText = 0;
    AddResultLabel(Doc());
    EXPECT_EQ(Doc().GetAnnotations().size(), 2u);
}

}  // namespace
}  // namespace kep
