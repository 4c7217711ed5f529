/*
 * Pins the exact bits and bytes of the records behind a program step: the words packed inside an
 * item, its results and its points. Packed values are set through accessors and then checked as
 * whole words, so that a spill into a neighbouring field shows. Stored forms are compared with
 * bytes laid out by hand, because a round trip alone would miss a layout that changed the same way
 * in storing and loading. The text tests at the end share one table that outlives a test, so the
 * one that fills a lasting entry clears it again.
 */
#include "engine/core/records/item.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine_text.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/records/step_view.h"
#include "platform/archive/archive.h"
#include "tests/kit/platform/hand_bytes.h"

#include <array>
#include <tuple>

namespace kep {
namespace {

using testing::ElementsAre;

TEST(Item, PackedSettingsLeaveTheirNeighboursAlone) {
    CItem item;
    item.m_wLight = {0x1234, 0x5678, 0, 0};
    // Four words hold eight byte-sized values: an index below 4 takes the low byte of its word,
    // and 4 to 7 take the high bytes, so 1 and 5 share 0x5678.
    EXPECT_EQ(item.GetLight(1), 0x78);
    EXPECT_EQ(item.GetLight(5), 0x56);
    // 0x1FF is cut to its low byte 0xFF, and index 8, one past the last value, changes nothing.
    item.SetLight(5, 0x1FF);
    item.SetLight(8, 1);
    EXPECT_THAT(item.m_wLight, ElementsAre(0x1234, 0xFF78, 0, 0));

    // With eight words the high bytes start at index 8, so the index that SetLight ignored is
    // valid here.
    item.SetLight1(8, 0xAB);
    item.SetLight1(7, 0xCD);
    EXPECT_THAT(item.m_wLight1, ElementsAre(0xAB00, 0, 0, 0, 0, 0, 0, 0xCD));

    // Field 2 is four bits wide, so 0x15 leaves 5 in bits 8 to 11. Fields 16 and 31 are single
    // bits: the 2 counts as set and is read back as 1.
    item.m_dwState = 0x8000'FFFF;
    item.SetState(2, 0x15);
    item.SetState(16, 2);
    item.SetState(31, 0);
    EXPECT_EQ(item.m_dwState, 0x0001'F5FFU);
    EXPECT_EQ(item.GetState(2), 5);
    EXPECT_EQ(item.GetState(16), 1);
}

TEST(Item, ASecondStepDoesNotShareTheStoredImage) {
    CItem source;
    source.m_strName = "Circle1";
    source.m_wImage = 3;
    source.m_arrResult.resize(3);
    CItem target;
    target.m_wImage = 5;
    target.m_arrResult.resize(5);

    target.CopyFrom(source);
    // The target keeps its own image number. Once that is made to match, the two compare equal, so
    // equality finds no other difference.
    EXPECT_EQ(target.m_wImage, 5);
    target.m_wImage = 3;
    EXPECT_EQ(target, source);
}

TEST(StepView, NamesPackedFieldsByType) {
    enum class Fit { Best = 0, Inner = 2 };
    class RingStep : public StepView {
    public:
        using StepView::StepView;
        Fit GetFit() const { return State<Fit>(1); }
        void SetFit(Fit fit) { SetState(1, fit); }
    };

    CItem item;
    // The view writes through to the item, so a temporary one is enough. Inner is 2, and field 1
    // covers bits 4 to 7, which gives 0x20.
    RingStep{item}.SetFit(Fit::Inner);
    EXPECT_EQ(item.m_dwState, 0x20U);
    EXPECT_EQ(RingStep{std::as_const(item)}.GetFit(), Fit::Inner);
}

TEST(Result, DigitsAndOutputFlagsShareAWord) {
    // The top four bits hold the digits. The constructor puts 4 there over what was passed: 0xF0FF
    // becomes 0x40FF, and 0x0408 in the next test becomes 0x4408.
    CResult result{ResultType::PlusMinus, ResultUnit::Length, 0xF0FF, 1.0, 2.0, 0.1, 0.2};
    EXPECT_EQ(result.m_wOutput.word, 0x40FF);
    EXPECT_EQ(result.m_dBaseNominal, 2.0);
    result.SetDigit(-3);
    EXPECT_EQ(result.m_wOutput.word, 0x00FF);
    // 17 leaves 1 in the four bits, while -3 above gave 0. Switching Dde off clears 0x20, turning
    // the low byte 0xFF into 0xDF.
    result.SetDigit(17);
    result.SetOutput(OutputFlag::Dde, false);
    EXPECT_EQ(result.m_wOutput.word, 0x10DF);
}

TEST(Result, StoresItsFieldsAndPositionButNotItsEvaluation) {
    CResult result{ResultType::Zone, ResultUnit::Angle, 0x0408, 0.5, 0.25, 0.125, 0.0625};
    result.m_wPrint = PrintCondition::Always;
    result.SetPassed(true);
    result.m_strName = "C1";
    result.m_strTitle = "Dia";
    result.m_strLoop = "1";
    result.m_strCell = "B2";
    result.m_dFactor = 2;
    result.m_dOffset = -1;
    result.m_dPos = {1, 2, 3, 4};
    result.m_nLine = 9;
    result.m_dDeviation = 0.25;
    result.m_dOutTol = 0.125;
    // The part that both file versions share; the current form puts a word before it and the four
    // position values after it.
    const auto body = [](HandBytes bytes) {
        bytes.U16(2).U16(1).U16(0x4408).U16(3).U16(1).Str("C1").Str("Dia").Str("1").Str("B2");
        for (const double value : {2.0, -1.0, 0.5, 0.25, 0.125, 0.0625})
            bytes.F64(value);
        return bytes;
    };
    HandBytes current = body(HandBytes{}.U16(1));
    for (const double value : {1.0, 2.0, 3.0, 4.0})
        current.F64(value);

    Archive stored = Archive::ForStoring();
    // Storing must ignore this older version.
    stored.SetFileVersion(2);
    result.Serialize(stored);
    EXPECT_EQ(stored.Stored(), current.bytes) << "always written in the current form";

    // Version 2 bytes carry no position, so it loads as zeros.
    for (const auto& [version, bytes, position] :
         {std::tuple{3, current.bytes, std::array<double, 4>{1, 2, 3, 4}},
          {2, body({}).bytes, std::array<double, 4>{}}}) {
        SCOPED_TRACE(version);
        CResult loaded;
        Archive archive = Archive::ForLoading(bytes);
        archive.SetFileVersion(version);
        loaded.Serialize(archive);
        CResult expected = result;
        expected.m_dPos = position;
        // The base nominal has no place of its own in the bytes; loading sets it from the stored
        // nominal, 0.25.
        expected.m_dBaseNominal = 0.25;
        expected.m_nLine = 0;
        expected.m_dDeviation = 0;
        expected.m_dOutTol = 0;
        EXPECT_EQ(loaded, expected);
    }

    CResult target;
    // These differ from the source's 9, 0.25 and 0.125, so copying them by mistake would show.
    target.m_nLine = 4;
    target.m_dDeviation = -1;
    target.m_dOutTol = -2;
    target.CopyFrom(result);
    EXPECT_EQ(target.m_strCell, "B2");
    EXPECT_EQ(target.m_dPos[3], 4);
    EXPECT_EQ(std::tuple(target.m_nLine, target.m_dDeviation, target.m_dOutTol),
              std::tuple(4, -1.0, -2.0));
}

TEST(LaserSample, StoresItsReadingBeforeItsFourthValue) {
    CPointObj4 sample{1, 2, 3, 4, 5};
    Archive archive = Archive::ForStoring();
    archive(sample);
    EXPECT_EQ(archive.Stored(), HandBytes{}.F64(1).F64(2).F64(3).F64(5).F64(4).bytes);
    EXPECT_EQ(CPointObj4(1, 2, 3, 9).value, 9);
}

TEST(PointRecords, AreWrittenXYZWAndReadBackWhole) {
    const auto storedAndRead = [](auto point, const HandBytes& expected) {
        Archive archive = Archive::ForStoring();
        archive(point);
        EXPECT_EQ(archive.Stored(), expected.bytes);
        decltype(point) read;
        Archive loading = Archive::ForLoading(archive.Stored());
        loading(read);
        EXPECT_EQ(read, point);
    };
    storedAndRead(CPointObj{1.5, -2, 3, 4}, HandBytes{}.F64(1.5).F64(-2).F64(3).F64(4));
    storedAndRead(CFtObj{1.5F, -2, 3, 4}, HandBytes{}.F32(1.5F).F32(-2).F32(3).F32(4));
    storedAndRead(CPointObj4{1, 2, 3, 4, 5}, HandBytes{}.F64(1).F64(2).F64(3).F64(5).F64(4));
}

// Language files may fill these numbers with texts of their own; a text of ours there would be
// replaced by one of another meaning.
TEST(EngineTexts, HaveNoEnglishAmongTheNumbersThatLanguageFilesFill) {
    InitTextTable();
    for (int number = 287; number <= 335; ++number)
        EXPECT_EQ(GetTextEntry(EngineText{number}), "") << number;
    EXPECT_NE(GetTextEntry(EngineText{286}), "");
}

TEST(EngineTexts, ALanguageRenamesTheStepKinds) {
    EXPECT_EQ(ItemNameOf(StepKind{151}), "Measure Circle");
    EXPECT_EQ(ItemNameOf(StepKind{125}), "");

    // The name of a measuring step is joined from two entries, 224 and 62, while the plain Circle
    // keeps its name when 62 changes.
    SetTextEntry(224, "Messen");
    SetTextEntry(62, "Kreis");
    SetTextEntry(335, "last");
    SetTextEntry(kEngineTextCount, "ignored");
    SetTextEntry(-1, "ignored");
    EXPECT_EQ(ItemNameOf(StepKind::MeasureCircle), "Messen Kreis");
    EXPECT_EQ(ItemNameOf(StepKind::Circle), "Circle");

    InitTextTable();
    EXPECT_EQ(ItemNameOf(StepKind::MeasureCircle), "Measure Circle");
    // Initialising restores the English texts but leaves an entry that has none, so 335 must be
    // emptied by hand or it would leak into the test above when that runs later.
    EXPECT_EQ(GetTextEntry(EngineText{335}), "last");
    EXPECT_EQ(GetTextEntry(EngineText{kEngineTextCount}), "");
    SetTextEntry(335, "");
}

}  // namespace
}  // namespace kep
