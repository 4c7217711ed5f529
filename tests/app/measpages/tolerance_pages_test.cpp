/*
 * Opens the set-up sheets of measuring steps, reads and types in them through a window driver, and
 * compares the step before and after. The usual path is to build a CItem with values in inches and
 * radians, queue an answer for each sheet with dialogs.Expect, call a set-up routine directly or
 * through DoSetup, and read the item back. The answer must be queued first, since the routine
 * returns only when its sheet is closed: true for OK, false for Cancel. JudgedFeature replaces
 * real measuring, so the actual values stay as given and only the verdict follows the limits.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>
#include <array>

#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "app/measpages/basic_pages.h"
#include "app/measpages/math_page.h"
#include "app/measpages/pm_page.h"
#include "app/measpages/result_rows.h"
#include "app/measpages/rows_page.h"
#include "app/measpages/zone_page.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/measure/distance_step.h"
#include "platform/drawing/pdf_printer.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/same_limits.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::DoubleEq;
using testing::Each;
using testing::Eq;

/// A measurement whose actual values are whatever the test gives them, judged by the engine.
class JudgedFeature : public CMeasureFeature {
public:
    using CMeasureFeature::CMeasureFeature;

    // Leaves the actual values alone and only has the engine judge each result against its present
    // limits. It reports success whatever the verdict, so a FAIL does not look like a measurement
    // that could not be made.
    bool Calculation(CItem& item, bool) override {
        ++calculations;
        for (CResult& result : item.m_arrResult)
            Engine().CalTolerance(result);
        return true;
    }

    // Lets a test tell whether a page had the step calculated again: at least once on OK, and not
    // at all when a sheet is opened and cancelled untouched.
    int calculations = 0;
};

// The values are in inches, square inches or radians, whatever unit the page will show. `digits`
// is the result's own number of decimals. For a zone the width goes into `plus`, with nominal and
// minus at 0. The result is marked as shown, since Send and Print pass over those that are not.
CResult Result(std::string title, ResultUnit unit, double actual, double nominal, double plus,
               double minus, int digits, ResultType type = ResultType::PlusMinus) {
    CResult result{type, unit, 0, actual, nominal, plus, minus};
    result.m_strTitle = std::move(title);
    result.SetDigit(digits);
    result.SetOutput(OutputFlag::Shown);
    return result;
}

/// The values that a box shows only in part: a limit must be read whole without scrolling it.
std::vector<std::string> CutValues(const QWidget& window) {
    std::vector<std::string> cut;
    for (const QLineEdit* box : window.findChildren<QLineEdit*>()) {
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        constexpr int kTextMargin = 2;  // on each side, inside the frame
        // What is left for the text: a box 80 pixels wide with a frame of 2 has 80 - 2 * (2 + 2) =
        // 72.
        const int room = box->width() - 2 * (frame + kTextMargin);
        // Hidden boxes are passed over, as nobody can read them. The entry holds the box's name
        // and its text, so that a failed check says which value is cut.
        if (box->isVisible() && box->fontMetrics().horizontalAdvance(box->text()) > room)
            cut.push_back(box->objectName().toStdString() + " " + box->text().toStdString());
    }
    return cut;
}

/// A step with awkward stored values: more decimals than its digits ask for.
CItem AwkwardStep(StepKind kind) {
    CItem item;
    item.m_wKind = kind;
    item.m_strName = "Awkward";
    // Entry 2 holds the step's tolerance mode, the one that ToleranceMode() reads back.
    item.SetLight(2, MeasureStep::kPlusMinus);
    // The basic angle of an angularity, 30.125 degrees in radians. Pages without such an angle do
    // not show it.
    item.m_dScale[0] = 30.125 * 3.14159265358979 / 180;
    // Lengths, an angle, a zone and an area in one step, so that the same step serves each page.
    // The order matters: tests address rows by index, with the angle at 1, the zone at 2 and the
    // area, with its three digits, at 3.
    item.m_arrResult = {
        Result("Diameter", ResultUnit::Length, 1.0003, 1.00025, 0.005, 0.0025, 2),
        Result("Angle", ResultUnit::Angle, 0.52, 30.125 * 3.14159265358979 / 180, 0.00123, 0.00045,
               1),
        Result("Circularity", ResultUnit::Length, 0.0004, 0, 0.005, 0, 1, ResultType::Zone),
        Result("Area", ResultUnit::Area, 0.7854, 0.785398, 0.0011, 0.0012, 3),
        Result("X", ResultUnit::Length, 2.5, 2.50001, 0.0004, 0.0004, 4),
    };
    return item;
}

/// The awkward circle with its results named "Bore.Diameter" and so on, and X not shown.
CItem BoreWithXHidden() {
    CItem item = AwkwardStep(StepKind::MeasureCircle);
    for (CResult& result : item.m_arrResult)
        result.m_strName = "Bore." + result.m_strTitle;
    // The last result is X. Hiding it leaves four for Send and Print to put out.
    item.m_arrResult.back().SetOutput(OutputFlag::Shown, false);
    return item;
}

using Setup = std::function<bool(CEngine&, CFeature&, CItem&)>;

struct PageCase {
    const char* name;
    StepKind kind;
    // One signature for the set-up routines: it changes the item in place and returns true when
    // the sheet is answered with OK.
    Setup setup;
};

// The position in this list counts as well: StoresATypedAngleInTheAngleUnit picks the distance
// page as entry 1 and the circle page as entry 3. Add new pages at the end.
const std::vector<PageCase> kPages{
    {"zone", StepKind::MeasureAngularity, SetupFormStep},
    {"distance", StepKind::MeasureDistance, SetupDistanceStep},
    {"slot", StepKind::MeasureSlot, SetupSlotStep},
    {"circle", StepKind::MeasureCircle, SetupCircleMeasureStep},
    {"line", StepKind::MeasureLine, SetupLineMeasureStep},
    {"point", StepKind::MeasurePoint, SetupPointMeasureStep},
    {"thickness", StepKind::MeasureThickness, SetupLinewidthStep},
    {"area", StepKind::MeasureArea, SetupPMStep},
    {"curve", StepKind::MeasureCurve, SetupCurveStep},
    {"math", StepKind::MeasureSize, SetupSizeStep},
};

class TolerancePages : public ProgramTest {
protected:
    void SetUp() override { Start(); }

    // Returns a reference to the live settings. A unit set in one round of a loop stays in force
    // for the next, so a loop over units sets it each time.
    CONTROL_STRUCT& Control() { return Engine().GetControl(); }
};

// Guards against a page that reads its boxes back on OK. The stored values have more decimals than
// the boxes may show, and changing units adds rounding of its own, so limits may be written only
// where something was typed.
TEST_F(TolerancePages, ABareOkChangesNoLimitInAnyUnit) {
    for (const PageCase& page : kPages) {
        for (const auto& [unit, angle] :
             {std::pair{LengthUnit::Inch, AngleUnit::Degrees},
              {LengthUnit::Millimetre, AngleUnit::Radians},
              {LengthUnit::Micrometre, AngleUnit::DegreesMinutesSeconds}}) {
            SCOPED_TRACE(page.name + std::string{" "} + std::string{UnitText(unit)});
            Control().SetUnit(unit);
            Control().angleUnit = angle;
            JudgedFeature feature{Engine(), page.kind};
            CItem item = AwkwardStep(page.kind);
            // Judged before the copy is taken, so that the copy and the step start from the same
            // state when OK has the step calculated again.
            for (CResult& result : item.m_arrResult)
                Engine().CalTolerance(result);
            const CItem before = item;
            dialogs.Expect([&](WindowDriver& sheet) {
                sheet.Screenshot(std::string{"tolerance_"} + page.name);
                EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
                EXPECT_THAT(CutValues(sheet.Window()), testing::IsEmpty());
                sheet.Ok();
            });
            EXPECT_TRUE(page.setup(Engine(), feature, item));
            ExpectSameLimits(before, item);
            // OK has the step calculated again even when nothing was typed.
            EXPECT_GE(feature.calculations, 1);
        }
    }
}

/// Send puts out, on the routes just ticked, each result that is shown, in the display unit; the
/// clipboard keeps the last. What Send applied stays in the step after a Cancel.
TEST_F(TolerancePages, SendPutsOutTheShownResultsOnTheRoutesTicked) {
    Control().SetUnit(LengthUnit::Millimetre);
    JudgedFeature feature{Engine(), StepKind::MeasureCircle};
    CItem item = BoreWithXHidden();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.SetChecked(Id::Clipboard);
        sheet.Click(TextId::Send);
        sheet.Cancel();
    });
    // Cancel makes the answer false, yet the clipboard has been filled. The pattern must match the
    // whole text, so it also proves that only the last shown result is left: 0.7854 * 645.16 =
    // 506.7087.
    EXPECT_FALSE(SetupCircleMeasureStep(Engine(), feature, item));
    // The area of 0.7854 square inches, in square millimetres; X is not shown.
    EXPECT_THAT(desktop.ClipboardText(),
                testing::MatchesRegex("Bore\\.Area +Area +506\\.7087 *\n"));
    // The tick reaches each result of the step, including X, which is not put out. It also shows
    // that Send wrote the route into the step before the Cancel.
    for (const CResult& result : item.m_arrResult)
        EXPECT_TRUE(result.GetOutput(OutputFlag::Clipboard)) << result.m_strName;
}

/// Print gives each shown result its teach block, one page each, in the display unit and with what
/// was just typed.
TEST_F(TolerancePages, PrintGivesEachShownResultItsTeachBlock) {
    Control().SetUnit(LengthUnit::Millimetre);
    JudgedFeature feature{Engine(), StepKind::MeasureCircle};
    CItem item = BoreWithXHidden();
    PdfPrinter printer;
    // Puts the PDF printer in place for this scope. It is declared after `printer` and therefore
    // goes first, so no printer that has been destroyed stays installed.
    const ScopedPrinter installed{printer};
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type(Id::Nominal, "25.4000");
        sheet.Click({TextId::Print, 1});  // the button, after the output group's list
        sheet.Cancel();
    });
    EXPECT_FALSE(SetupCircleMeasureStep(Engine(), feature, item));
    // Collects the texts of each page in the order they were placed, over all documents, so that
    // the checks can count on one list of pages whether or not the results were printed as
    // separate documents.
    std::vector<std::vector<std::string>> pages;
    for (const auto& document : printer.Documents()) {
        for (const auto& page : document.pages) {
            auto& lines = pages.emplace_back();
            for (const PdfPrinter::PlacedText& placed : page)
                lines.push_back(placed.text);
        }
    }
    // An ASSERT, because the lines below index the pages; the loop asserts the number of lines for
    // the same reason.
    ASSERT_EQ(pages.size(), 4u) << "X is not shown";
    for (std::size_t n = 0; const char* title : {"Diameter", "Angle", "Circularity", "Area"}) {
        ASSERT_EQ(pages[n].size(), 7u);
        EXPECT_EQ(pages[n][2], "  2  mm");
        // The increment belongs to the last check of the round and moves on to the next page.
        EXPECT_EQ(pages[n++][3], fmt::format("  3  Bore.{}", title));
    }
    // 1.0003 inches is 25.4076 mm, 0.0076 over the nominal typed.
    EXPECT_EQ(pages[0][5],
              "  5  Diameter       25.4076  25.4000  0.1270   0.0635   0.0076   0.0000   PASS");
    // 0.52 radians is 29.7938 degrees, 0.3312 below 30.125 and 0.3054 beyond its minus 0.0258.
    EXPECT_EQ(pages[1][5],
              "  5  Angle       29.7938  30.1250  0.0705   0.0258   -0.3312  -0.3054  FAIL");
}

// Unlike the test of a bare OK, the step is not judged beforehand. With no calculation counted,
// neither opening a page nor Cancel may have called the feature.
TEST_F(TolerancePages, CancelAfterNothingLeavesTheStepAsItWas) {
    for (const PageCase& page : kPages) {
        SCOPED_TRACE(page.name);
        JudgedFeature feature{Engine(), page.kind};
        CItem item = AwkwardStep(page.kind);
        const CItem before = item;
        dialogs.Expect([](WindowDriver& sheet) { sheet.Cancel(); });
        EXPECT_FALSE(page.setup(Engine(), feature, item));
        ExpectSameLimits(before, item);
        EXPECT_EQ(feature.calculations, 0);
    }
}

/// A nominal taught at 10.0002 mm is shown as it is kept, not at the result's three digits; the
/// digits change only by what is typed.
TEST_F(TolerancePages, ShowsATaughtNominalAsItIsKept) {
    Control().SetUnit(LengthUnit::Millimetre);
    const double taught = 10.0002 / 25.4;
    // The nominal needs four decimals, although the result has three digits. Typing 0.06 does not
    // lower the three, as the untouched minus tolerance still stands at 0.050, while 0.0600 raises
    // them to four. The four decimals of the untouched nominal do not count.
    for (const auto& [typedPlus, digits] : {std::pair{"", 3}, {"0.06", 3}, {"0.0600", 4}}) {
        SCOPED_TRACE(typedPlus);
        JudgedFeature feature{Engine(), StepKind::MeasureDistance};
        CItem item;
        item.m_wKind = StepKind::MeasureDistance;
        item.SetLight(2, MeasureStep::kPlusMinus);
        item.m_arrResult = {
            Result("Distance", ResultUnit::Length, 10.15 / 25.4, taught, 0.05 / 25.4, 0.05 / 25.4,
                   3),
        };
        dialogs.Expect([&](WindowDriver& sheet) {
            sheet.Screenshot("tolerance_taught_nominal");
            EXPECT_EQ(sheet.TextOf(Id::Nominal), "10.0002");
            EXPECT_EQ(sheet.TextOf(Id::PlusTolerance), "0.050");
            if (*typedPlus)
                sheet.Type(Id::PlusTolerance, typedPlus);
            sheet.Ok();
        });
        ASSERT_TRUE(SetupDistanceStep(Engine(), feature, item));
        // Compared exactly: the box was not typed into, so the nominal may not pass through
        // millimetres and back.
        EXPECT_EQ(item.m_arrResult[0].m_dNominal, taught);
        EXPECT_EQ(item.m_arrResult[0].GetDigit(), digits);
    }
}

// A nominal taught from the part has all the decimals of the measured value; each page offers it
// as the result list shows it: at the display digits, or at the result's own where each result is
// shown at its own.
TEST_F(TolerancePages, OffersATaughtNominalAtTheDecimalsOfTheResultList) {
    Control().SetUnit(LengthUnit::Millimetre);
    const double length = 12.3456789 / 25.4;
    const double angle = 1.0;  // 57.2957795 degrees
    // The set-ups are wrapped in one type so that the three tuples match. The qualified name is
    // needed because testing::Test has a member called Setup, which would be found first inside a
    // TEST_F body.
    for (const auto& [kind, setup, unit, taught, listed, own] :
         {std::tuple{StepKind::MeasureDistance, kep::Setup{SetupDistanceStep}, ResultUnit::Length,
                     length, "12.3457", "12.346"},
          {StepKind::MeasureAngle, kep::Setup{SetupPMStep}, ResultUnit::Angle, angle, "57.2958",
           "57.296"},
          {StepKind::MeasureSize, kep::Setup{SetupSizeStep}, ResultUnit::Length, length, "12.3457",
           "12.346"}}) {
        for (const bool perResult : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << (perResult ? " own" : ""));
            Control().perResultDigits = perResult;
            JudgedFeature feature{Engine(), kind};
            CItem item;
            item.m_wKind = kind;
            item.SetLight(2, MeasureStep::kPlusMinus);
            item.m_arrResult = {Result("Taught", unit, taught, taught, 0.001, 0.001, 3)};
            // The math page takes its measured value from here and not from the result. The other
            // two kinds simply carry it along.
            item.m_dValue[0] = taught;
            std::string offered;
            dialogs.Expect([&offered](WindowDriver& sheet) {
                sheet.Screenshot("tolerance_taught_offered");
                offered = sheet.TextOf(Id::Nominal);
                sheet.Ok();
            });
            ASSERT_TRUE(setup(Engine(), feature, item));
            // The box holds a rounded value, 12.3457 or 12.346 for 12.3456789 mm, but the nominal
            // below must still be the taught one: storing the text shown would shift it.
            EXPECT_EQ(offered, perResult ? own : listed);
            EXPECT_EQ(item.m_arrResult[0].m_dNominal, taught) << "kept exactly";
        }
    }
}

// Likewise the basic angle of an angularity, taught as the angle the feature stands at.
TEST_F(TolerancePages, OffersATaughtBasicAngleAtTheDecimalsOfTheResultList) {
    // Both set-ups offer the box for the basic angle, so both must round it alike.
    for (const kep::Setup& setup : {kep::Setup{SetupFormStep}, kep::Setup{SetupBasicFormStep}}) {
        for (const bool perResult : {false, true}) {
            SCOPED_TRACE(perResult ? "own digits" : "display digits");
            Control().perResultDigits = perResult;
            JudgedFeature feature{Engine(), StepKind::MeasureAngularity};
            CItem item = AwkwardStep(StepKind::MeasureAngularity);
            item.m_dScale[0] = 1.0;  // 57.2957805 degrees
            // The page's own digits come from the first result, which AwkwardStep makes with two;
            // three of them give 57.296 instead of 57.2958.
            item.m_arrResult[0].SetDigit(3);
            std::string offered;
            dialogs.Expect([&offered](WindowDriver& sheet) {
                offered = sheet.TextOf("Basic Angle");
                sheet.Ok();
            });
            ASSERT_TRUE(setup(Engine(), feature, item));
            EXPECT_EQ(offered, perResult ? "57.296" : "57.2958");
        }
    }
}

// A plain TEST, as the function needs no running program. The stored value asks for as many
// decimals as it has, 4 for 10.0002, and the caller's number is the least: 10.0 at 3 stays at 3. A
// third never ends and stops at 10. The sign does not count, as -0.00123456 gives 8.
TEST(DigitsToShow, AreThoseTheStoredValueNeedsButAtLeastThoseAskedFor) {
    const struct {
        double value;
        int digits, shown;
    } cases[] = {
        {10.0002, 3, 4}, {10.0, 3, 3},  {-0.00123456, 3, 8}, {1.0 / 3.0, 2, 10},
        {25.4, 0, 1},    {-12.5, 4, 4}, {0.0, 2, 2},         {123456.789, 1, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigitsToShow(c.value, c.digits), c.shown) << c.value;
}

/// What is shown and what typing stores, in each display unit.
TEST_F(TolerancePages, StoresATypedLimitInInchesFromTheDisplayUnit) {
    struct Case {
        LengthUnit unit;
        const char* shownPlus;
        const char* typed;
        double stored;
        int digits;
    };
    // The stored plus tolerance of 0.005 in shows as 0.127 mm or 127.00 micrometres. On the way
    // back 0.254 mm gives 0.01 in and 508.0 micrometres give 0.02. The single decimal of 508.0
    // does not bring the digits below the two that the result had.
    for (const Case& unit : {Case{LengthUnit::Inch, "0.005", "0.020", 0.02, 3},
                             Case{LengthUnit::Millimetre, "0.127", "0.254", 0.01, 3},
                             Case{LengthUnit::Micrometre, "127.00", "508.0", 0.02, 2}}) {
        SCOPED_TRACE(UnitText(unit.unit));
        Control().SetUnit(unit.unit);
        JudgedFeature feature{Engine(), StepKind::MeasureCircle};
        CItem item = AwkwardStep(StepKind::MeasureCircle);
        dialogs.Expect([&](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf(Id::PlusTolerance), unit.shownPlus);
            sheet.Type(Id::PlusTolerance, unit.typed);
            sheet.Ok();
        });
        ASSERT_TRUE(SetupCircleMeasureStep(Engine(), feature, item));
        const CResult& diameter = item.m_arrResult[0];
        EXPECT_THAT(diameter.m_dPlus, DoubleEq(unit.stored));
        // The nominal was not typed into and stays exact, although the same OK stored a new
        // tolerance beside it.
        EXPECT_EQ(diameter.m_dNominal, 1.00025);
        EXPECT_EQ(diameter.GetDigit(), unit.digits);
        // Set for micrometres as well as for millimetres; inches clear it.
        EXPECT_EQ(item.Has(ItemFlag::Metric), unit.unit != LengthUnit::Inch);
    }
}

TEST_F(TolerancePages, StoresATypedAngleInTheAngleUnit) {
    // The page converts with pi cut to seven decimals. DoubleEq allows only 4 units in the last
    // place, so an expectation made with the full pi, about 2 parts in 100 million larger, would
    // fail.
    constexpr double kPerDegree = 3.1415926 / 180;
    for (const auto& [unit, shown, typed, stored] :
         {std::tuple{AngleUnit::Degrees, "30.125", "45.00", 45 * kPerDegree},
          {AngleUnit::Radians, "0.5258", "0.75", 0.75}}) {
        Control().angleUnit = unit;
        // The two pages that show several rows with an angle as the second, hence index 1 in the
        // boxes and in the results.
        for (const PageCase& page : {kPages[1], kPages[3]}) {
            SCOPED_TRACE(page.name + std::string{" "} + shown);
            JudgedFeature feature{Engine(), page.kind};
            CItem item = AwkwardStep(page.kind);
            dialogs.Expect([&](WindowDriver& sheet) {
                EXPECT_EQ(sheet.TextOf({Id::Nominal, 1}), shown);
                sheet.Type({Id::PlusTolerance, 1}, typed);
                sheet.Ok();
            });
            ASSERT_TRUE(page.setup(Engine(), feature, item));
            EXPECT_THAT(item.m_arrResult[1].m_dPlus, DoubleEq(stored));
            EXPECT_EQ(item.m_arrResult[1].m_dNominal,
                      AwkwardStep(page.kind).m_arrResult[1].m_dNominal);
        }
    }
}

TEST_F(TolerancePages, StoresATypedBasicAngleAndZone) {
    Control().SetUnit(LengthUnit::Millimetre);
    JudgedFeature feature{Engine(), StepKind::MeasureAngularity};
    CItem item = AwkwardStep(StepKind::MeasureAngularity);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type("Basic Angle", "45");
        sheet.Type(Id::Zone, "0.050");
        sheet.Ok();
    });
    ASSERT_TRUE(SetupFormStep(Engine(), feature, item));
    // The factor is 3.1415926 / 180, the same shortened pi as for the angle limits. 45 degrees are
    // stored as about 0.785398 radians.
    EXPECT_THAT(item.m_dScale[0], DoubleEq(45 * 0.017453292222222222));
    EXPECT_THAT(item.m_arrResult[0].m_dPlus, DoubleEq(0.05 / 25.4));
    // The result came with two digits, and the three decimals of 0.050 raise them. The nominal
    // beside the zone was not typed into and stays as it was.
    EXPECT_EQ(item.m_arrResult[0].GetDigit(), 3);
    EXPECT_EQ(item.m_arrResult[0].m_dNominal, 1.00025);
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

TEST_F(TolerancePages, RfsJudgesAFormErrorAsAZoneAndNoneLeavesItUnjudged) {
    // Mode 0 is no tolerance and mode 1 is RFS. Choosing RFS turns a result that is not judged
    // into a zone, but one already judged as plus/minus keeps its type.
    for (const auto& [mode, was, becomes] : {std::tuple{0, ResultType::Zone, ResultType::None},
                                             {1, ResultType::None, ResultType::Zone},
                                             {1, ResultType::Zone, ResultType::Zone},
                                             {1, ResultType::PlusMinus, ResultType::PlusMinus}}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " from " << int(was));
        JudgedFeature feature{Engine(), StepKind::MeasureCircularity};
        CItem item = AwkwardStep(StepKind::MeasureCircularity);
        item.m_arrResult[0].m_wType = was;
        dialogs.Expect([mode](WindowDriver& sheet) {
            // Both sides are made a Phrase because a TextId and a string literal have no common
            // type for the conditional.
            sheet.Click(mode == 0 ? Phrase(TextId::NoTolerance) : Phrase("RFS"));
            sheet.Ok();
        });
        ASSERT_TRUE(SetupFormStep(Engine(), feature, item));
        EXPECT_EQ(item.m_arrResult[0].m_wType, becomes);
        EXPECT_EQ(MeasureStep{item}.ToleranceMode(), mode);
    }
}

TEST_F(TolerancePages, TheSeventhRowOfACircleStaysEditableWithoutATolerance) {
    JudgedFeature feature{Engine(), StepKind::MeasureCone};
    CItem item = AwkwardStep(StepKind::MeasureCone);
    item.SetLight(2, MeasureStep::kNoTolerance);
    // Two more results after the five of AwkwardStep make seven, so the last angle lands in row 6,
    // the only one that stays editable.
    item.m_arrResult.push_back(Result("Z", ResultUnit::Length, 1, 1, 0.01, 0.01, 3));
    item.m_arrResult.push_back(Result("Angle", ResultUnit::Angle, 0.1, 0.1, 0.01, 0.01, 3));
    dialogs.Expect([](WindowDriver& sheet) {
        for (int row = 0; row < 6; ++row)
            EXPECT_FALSE(sheet.IsEnabled({Id::PlusTolerance, row})) << row;
        EXPECT_TRUE(sheet.IsEnabled({Id::PlusTolerance, 6}));
        // The row can be edited but is not judged, so its deviation stays blank like the tolerance
        // mode asks.
        EXPECT_EQ(sheet.TextOf({Id::Deviation, 6}), "");
        sheet.Type({Id::PlusTolerance, 6}, "1.500");
        sheet.Ok();
    });
    ASSERT_TRUE(SetupConeStep(Engine(), feature, item));
    // 1.500 is read as degrees and stored in radians with the page's shortened pi, even though the
    // step has no tolerance.
    EXPECT_THAT(item.m_arrResult[6].m_dPlus, DoubleEq(1.5 * 3.1415926 / 180));
}

TEST_F(TolerancePages, OffersTheSizeOnlyWithMoreThanThreeAxes) {
    Control().SetUnit(LengthUnit::Millimetre);
    JudgedFeature feature{Engine(), StepKind::MeasureCylinder};
    for (const int axes : {3, 4}) {
        SCOPED_TRACE(axes);
        // Set before the sheet opens, because the number of axes decides whether the page has a
        // size box. With three axes the stored 0.5 must survive an OK; with four, 0.5 in shows as
        // 12.700 mm and a typed 25.4 becomes 1 in.
        Control().axes = axes;
        CItem item = AwkwardStep(StepKind::MeasureCylinder);
        item.m_dData = 0.5;
        dialogs.Expect([axes](WindowDriver& sheet) {
            ASSERT_EQ(sheet.IsShown(Id::Size), axes > 3);
            if (axes == 3)
                return sheet.Ok();
            // A length, with the digits of row 3.
            EXPECT_EQ(sheet.TextOf(Id::Size), "12.700");
            sheet.Type(Id::Size, "25.4");
            sheet.Ok();
        });
        ASSERT_TRUE(SetupCylinderStep(Engine(), feature, item));
        EXPECT_EQ(item.m_dData, axes > 3 ? 1.0 : 0.5);
    }
}

/// A point shows X, Y and Z; a line width shows its results' own titles. Each row keeps its own
/// digits.
TEST_F(TolerancePages, CaptionsThePointRowsByAxis) {
    for (const auto& [kind, first] :
         {std::pair{StepKind::MeasurePoint, "X"}, {StepKind::MeasureLinewidth, "Diameter"}}) {
        JudgedFeature feature{Engine(), kind};
        CItem item = AwkwardStep(kind);
        dialogs.Expect([first](WindowDriver& sheet) {
            EXPECT_TRUE(sheet.IsShown(first));
            EXPECT_EQ(sheet.TextOf({Id::Nominal, 0}), "1.0003") << "as the result list shows it";
            EXPECT_EQ(sheet.TextOf({Id::PlusTolerance, 2}), "0.005");
            // Row 2 is the circularity, a zone: it has its width in the plus box but no nominal.
            EXPECT_FALSE(sheet.IsShown({Id::Nominal, 2}));
            sheet.Ok();
        });
        ASSERT_TRUE((kind == StepKind::MeasurePoint ? SetupPointMeasureStep : SetupLinewidthStep)(
            Engine(), feature, item));
    }
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

// In millimetres, each page shows a stored inch value in millimetres at its digits, and what is
// typed gives the result its digits, its value in inches and its verdict. The part is 1.002 in
// (25.4508 mm) where a nominal is judged, so 25.4 +0.05 fails by 0.0008 mm and +0.1 passes.
TEST_F(TolerancePages, TypedLimitsInMillimetresGiveTheDigitsValueAndVerdictOfEachPage) {
    // One table covers three pages, so that each is held to the same rules for value, digits and
    // verdict. Each case opens the sheet twice, first to type and then to see what was kept.
    Control().SetUnit(LengthUnit::Millimetre);
    struct Typed {
        const char* nominal;
        const char* plus;
        const char* minus;
    };
    struct Page {
        const char* name;
        StepKind kind;
        SetupRoutine setup;
        int results;
        int digits;
        const char* shown;  // the stored 1 in as the page shows it
    };
    const Page distance{"distance", StepKind::MeasureDistance, SetupDistanceStep, 1, 3, "25.400"};
    const Page circle{"circle", StepKind::MeasureCircle, SetupCircleMeasureStep, 1, 3, "25.400"};
    const Page point{"point", StepKind::MeasurePoint, SetupPointMeasureStep, 3, 4, "25.4000"};
    // Each case refers to one of the pages above and does not copy it, so those must stay alive
    // for the whole loop.
    const struct {
        const Page& page;
        Typed typed;
        // In each of these cases it is the most decimals among the three typed texts: 25.4, 0.1
        // and 0.05 give 2, while 25.4000, 0.10 and 0.10 give 4. The digits can therefore fall
        // below those the result had.
        int digitsAfter;
        const char* verdict;
    } cases[] = {
        {distance, {"25.400", "0.05", "0.1"}, 3, "FAIL"},
        {distance, {"25.4", "0.1", "0.05"}, 2, "PASS"},
        {distance, {"10", "0.05", "0.05"}, 2, "FAIL"},
        {circle, {"10.125", "0.1", "0.05"}, 3, "FAIL"},
        {point, {"25.4", "0.05", "0.05"}, 2, "FAIL"},
        {point, {"25.4000", "0.10", "0.10"}, 4, "PASS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.page.name << " " << c.typed.nominal << " " << c.typed.plus);
        JudgedFeature feature{Engine(), c.page.kind};
        CItem item;
        item.m_wKind = c.page.kind;
        item.SetLight(2, MeasureStep::kPlusMinus);
        // The point page has a row for each axis and so needs three results. Only the first is
        // typed into and checked.
        for (int index = 0; index < c.page.results; ++index)
            item.m_arrResult.push_back(Result(index == 0 ? "Value" : "Other", ResultUnit::Length,
                                              1.002, 1.0, 0.001, 0.001, c.page.digits));
        dialogs.Expect([&](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf({Id::Nominal, 0}), c.page.shown);
            sheet.Type({Id::Nominal, 0}, c.typed.nominal);
            sheet.Type({Id::PlusTolerance, 0}, c.typed.plus);
            sheet.Type({Id::MinusTolerance, 0}, c.typed.minus);
            sheet.Ok();
        });
        ASSERT_TRUE(c.page.setup(Engine(), feature, item));
        const CResult& value = item.m_arrResult[0];
        // Parsing the same text and dividing by 25.4 gives the inches to expect, so a new case
        // needs no stored value worked out by hand.
        EXPECT_THAT(value.m_dNominal, DoubleEq(std::strtod(c.typed.nominal, nullptr) / 25.4));
        EXPECT_THAT(value.m_dPlus, DoubleEq(std::strtod(c.typed.plus, nullptr) / 25.4));
        EXPECT_EQ(value.GetDigit(), c.digitsAfter);
        EXPECT_EQ(Tr(value.Passed() ? EngineText::Pass : EngineText::Fail), c.verdict);
        // Opened again, the page shows what was typed at the digits it gave; Cancel keeps it.
        dialogs.Expect([&](WindowDriver& sheet) {
            // All three boxes were typed into, but the tolerance comes back at the result's digits
            // and not as typed: 0.1 in a result of two digits shows as 0.10.
            EXPECT_EQ(sheet.TextOf({Id::PlusTolerance, 0}),
                      fmt::format("{:.{}f}", std::strtod(c.typed.plus, nullptr), c.digitsAfter));
            sheet.Cancel();
        });
        const CItem kept = item;
        EXPECT_FALSE(c.page.setup(Engine(), feature, item));
        ExpectSameLimits(kept, item);
    }
}

// The zone page in millimetres: a stored zone of 0.002 in shows as kept (0.0508, not rounded to
// its two digits, so that a bare OK stores nothing), and the decimals of a typed zone become the
// result's digits.
TEST_F(TolerancePages, TheZonePageShowsAndTakesTheZoneInMillimetres) {
    Control().SetUnit(LengthUnit::Millimetre);
    // The actual 0.0008 in is 0.0203 mm, within a zone of 0.050 or 10 but not of 0.010. The typed
    // 10 has no decimals, and the result keeps its two digits.
    for (const auto& [typed, digits, verdict] :
         {std::tuple{"0.050", 3, "Pass"}, {"10", 2, "Pass"}, {"0.010", 3, "FAIL"}}) {
        SCOPED_TRACE(typed);
        JudgedFeature feature{Engine(), StepKind::MeasureFlatness};
        CItem item;
        item.m_wKind = StepKind::MeasureFlatness;
        item.SetLight(2, 1);
        item.m_arrResult = {
            Result("Flatness", ResultUnit::Length, 0.0008, 0, 0.002, 0, 2, ResultType::Zone)};
        dialogs.Expect([&](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf(Id::Zone), "0.0508");
            sheet.Type(Id::Zone, typed);
            sheet.Ok();
        });
        ASSERT_TRUE(SetupFormStep(Engine(), feature, item));
        // Wrapping one side in std::string compares the texts; two plain character pointers would
        // compare addresses.
        EXPECT_EQ(item.m_arrResult[0].Passed() ? "Pass" : "FAIL", std::string{verdict})
            << "0.0203 mm flat";
        EXPECT_THAT(item.m_arrResult[0].m_dPlus, DoubleEq(std::strtod(typed, nullptr) / 25.4));
        EXPECT_EQ(item.m_arrResult[0].GetDigit(), digits);
    }
}

// The adjust page shows each result's offset in its display unit, at the result's digits or as
// many more as the stored value needs, and stores what is typed back in inches or radians; its
// scale is a plain factor. Seven rows at most.
TEST_F(TolerancePages, TheAdjustPageTakesOffsetsInTheDisplayUnitOfEachResult) {
    Control().SetUnit(LengthUnit::Millimetre);
    // The stored 0.1 radians are 5.729577951308... degrees, more decimals than a box takes, so
    // they stop at ten. In radians 0.1 fits into the result's four digits. This page converts with
    // the full pi, unlike the limits of the pages before it.
    for (const auto& [angleUnit, shownAngle, angleStored] :
         {std::tuple{AngleUnit::Degrees, "5.7295779513", 2 / 57.29577951308232},
          {AngleUnit::Radians, "0.1000", 2.0}}) {
        SCOPED_TRACE(shownAngle);
        Control().angleUnit = angleUnit;
        JudgedFeature feature{Engine(), StepKind::MeasureDistance};
        CItem item;
        item.m_wKind = StepKind::MeasureDistance;
        item.SetLight(2, MeasureStep::kPlusMinus);
        item.m_arrResult = {Result("Distance", ResultUnit::Length, 1, 1, 0.001, 0.001, 4),
                            Result("Angle", ResultUnit::Angle, 0.1, 0.1, 0.01, 0.01, 4)};
        // Seven more results make nine in all, two beyond what the page can show.
        for (int extra = 2; extra < 9; ++extra)
            item.m_arrResult.push_back(
                Result("R" + std::to_string(extra), ResultUnit::Length, 1, 1, 0.001, 0.001, 4));
        // The same number stands for 0.1 in here and for 0.1 radians in the angle below, which
        // shows that each row follows its own unit.
        item.m_arrResult[0].m_dOffset = 0.1;
        item.m_arrResult[1].m_dOffset = 0.1;
        dialogs.Expect([&](WindowDriver& sheet) {
            // The offsets sit on another page of the sheet, which has to be opened before its
            // boxes can be read or typed into.
            sheet.OpenPage(TextId::Special);
            EXPECT_EQ(sheet.TextOf({TextId::Offset, 0}), "2.5400");
            EXPECT_EQ(sheet.TextOf({TextId::Offset, 1}), shownAngle);
            EXPECT_TRUE(sheet.IsShown({TextId::Offset, 6}));
            EXPECT_FALSE(sheet.IsShown({TextId::Offset, 7})) << "no eighth row";
            sheet.Type({TextId::Offset, 0}, "5.08");
            sheet.Type({TextId::Offset, 1}, "2");
            sheet.Type({Id::Scale, 0}, "1.5");
            sheet.Ok();
        });
        ASSERT_TRUE(SetupDistanceStep(Engine(), feature, item));
        EXPECT_THAT(item.m_arrResult[0].m_dOffset, DoubleEq(0.2));
        EXPECT_THAT(item.m_arrResult[1].m_dOffset, DoubleEq(angleStored));
        // Stored as typed: the unit of length has no part in a factor.
        EXPECT_EQ(item.m_arrResult[0].m_dFactor, 1.5);
    }
}

// The zone page offers the flatness methods to a flatness alone, and the distance page the types
// that the distance's sources allow. A choice that a page does not show is left as it was: from a
// line to a point, that state says whether the farthest edge point is taken.
TEST_F(TolerancePages, TheMethodAndTypeListsFollowTheKindOfStep) {
    {
        JudgedFeature feature{Engine(), StepKind::MeasureFlatness};
        CItem item = AwkwardStep(StepKind::MeasureFlatness);
        dialogs.Expect([](WindowDriver& sheet) {
            EXPECT_THAT(sheet.EntriesOf(TextId::Measure),
                        testing::ElementsAre("Flatness", "Co-Plane", "Max", "Min"));
            sheet.Choose(TextId::Measure, "Max");
            sheet.Ok();
        });
        ASSERT_TRUE(SetupFormStep(Engine(), feature, item));
        // The state is the position in the list, counted from 0, so Max is 2.
        EXPECT_EQ(item.GetState(0), 2);
    }
    {
        JudgedFeature feature{Engine(), StepKind::MeasureStraightness};
        CItem item = AwkwardStep(StepKind::MeasureStraightness);
        // Set to values that a page would spoil if it wrote back an empty reference or the first
        // entry of a list that it does not show.
        item.m_strRefName = "Datum";
        item.SetState(0, 3);
        dialogs.Expect([](WindowDriver& sheet) {
            EXPECT_FALSE(sheet.IsShown(TextId::Measure));
            EXPECT_FALSE(sheet.IsShown(Id::Frame));
            sheet.Ok();
        });
        ASSERT_TRUE(SetupFormStep(Engine(), feature, item));
        EXPECT_EQ(item.m_strRefName, "Datum");
        EXPECT_EQ(item.GetState(0), 3);
    }
    // Sources of 3 offer nine types, from a line to a point none. The stored type 5 is a valid
    // entry of the nine and must also outlive an OK on the page that has no list.
    for (const auto& [sources, types] :
         {std::pair{3, 9}, {static_cast<int>(DistanceCase::LinePoint), 0}}) {
        SCOPED_TRACE(sources);
        JudgedFeature feature{Engine(), StepKind::MeasureDistance};
        CItem item = AwkwardStep(StepKind::MeasureDistance);
        item.SetState(2, sources);
        item.SetState(1, 5);
        dialogs.Expect([types](WindowDriver& sheet) {
            EXPECT_EQ(sheet.IsShown(Id::Type), types > 0);
            if (types > 0) {
                const std::vector<std::string> entries = sheet.EntriesOf(Id::Type);
                // An ASSERT, since front() and back() may not be called on an empty list.
                ASSERT_EQ(std::ssize(entries), types);
                EXPECT_EQ(entries.front(), "Centers");
                EXPECT_EQ(entries.back(), "Far/Near");
            }
            sheet.Ok();
        });
        ASSERT_TRUE(SetupDistanceStep(Engine(), feature, item));
        EXPECT_EQ(item.GetState(1), 5);
    }
}

// Goes through DoSetup and not through a named routine, so that the choice of the page by the
// step's kind is tested too. A box that only the right sort of page has tells which one opened.
TEST_F(TolerancePages, TheSetUpOfEachMeasurementOpensItsPage) {
    for (const auto& [kind, shows] : {std::pair{StepKind::MeasureFlatness, Phrase(Id::Zone)},
                                      {StepKind::MeasureDistance, Phrase(Id::Nominal)},
                                      {StepKind::MeasureCircle3D, Phrase(Id::Nominal)},
                                      {StepKind::MeasureThickness, Phrase(Id::Nominal)},
                                      {StepKind::MeasureLinewidth, Phrase(Id::Nominal)},
                                      {StepKind::MeasureHeight, Phrase(Id::Nominal)}}) {
        SCOPED_TRACE(static_cast<int>(kind));
        JudgedFeature feature{Engine(), kind};
        CItem item = AwkwardStep(kind);
        dialogs.Expect([&](WindowDriver& sheet) {
            EXPECT_TRUE(sheet.IsShown(shows));
            sheet.Type(Id::Name, "Edited");
            sheet.SetChecked(Id::Clipboard);
            sheet.Ok();
        });
        EXPECT_TRUE(Engine().DoSetup(SetupScope::OneStep, feature, item));
        EXPECT_EQ(item.m_strName, "Edited");
        EXPECT_TRUE(item.m_arrResult[0].GetOutput(OutputFlag::Clipboard));
        // Ticking one route must not switch on another.
        EXPECT_FALSE(item.m_arrResult[0].GetOutput(OutputFlag::DataFile));
    }
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

TEST_F(TolerancePages, ShowsAndStoresAnAngleStepInItsAngleUnit) {
    constexpr double kPerDegree = 3.1415926 / 180;
    // One radian shows as 57.2958 degrees, and 90.0000 typed is stored as 90 times the shortened
    // pi over 180. In radians the typed 1.5 is stored as it stands.
    for (const auto& [unit, shown, typed, stored] :
         {std::tuple{AngleUnit::Degrees, "57.2958", "90.0000", 90 * kPerDegree},
          {AngleUnit::Radians, "1.0000", "1.5", 1.5}}) {
        SCOPED_TRACE(shown);
        Control().angleUnit = unit;
        JudgedFeature feature{Engine(), StepKind::MeasureAngle};
        CItem item;
        item.m_wKind = StepKind::MeasureAngle;
        item.SetLight(2, MeasureStep::kPlusMinus);
        item.m_arrResult = {Result("Angle", ResultUnit::Angle, 1, 1, 0.01, 0.01, 4)};
        dialogs.Expect([&](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf(Id::Nominal), shown);
            // One more than on the page for degrees, minutes and seconds, which offers six.
            EXPECT_EQ(sheet.EntriesOf(TextId::Measure).size(), 7u);
            sheet.Type(Id::Nominal, typed);
            sheet.Ok();
        });
        ASSERT_TRUE(SetupPMStep(Engine(), feature, item));
        EXPECT_THAT(item.m_arrResult[0].m_dNominal, DoubleEq(stored));
        // The tolerance was not typed into, so it is compared exactly.
        EXPECT_EQ(item.m_arrResult[0].m_dPlus, 0.01);
    }
}

/// A program read from its file keeps each result's actual and limits but not its deviation,
/// which the page shows from those.
TEST_F(TolerancePages, AReadStepShowsTheDeviationOfItsActualFromItsLimits) {
    constexpr double kPerDegree = 3.14159265358979 / 180;
    // The results come straight from Result() and nothing judges them before the sheet opens, so
    // the page has to work out the deviation by itself. 89.9 against 90 is -0.1, which is 0.05
    // beyond the minus limit of 0.05 and is shown with its sign. The straightness of 0.0014 lies
    // 0.0004 outside its zone of 0.001.
    const struct {
        StepKind kind;
        kep::Setup setup;
        CResult result;
        const char* actual;
        const char* deviation;
        const char* out;
    } cases[] = {
        {StepKind::MeasureAngle, SetupPMStep,
         Result("Angle", ResultUnit::Angle, 89.9 * kPerDegree, 90 * kPerDegree, 0.05 * kPerDegree,
                0.05 * kPerDegree, 4),
         "89.9000", "-0.1000", "-0.0500"},
        {StepKind::MeasureStraightness, SetupFormStep,
         Result("Straightness", ResultUnit::Length, 0.0014, 0, 0.001, 0, 4, ResultType::Zone),
         "0.0014", "0.0014", "0.0004"},
    };
    for (const auto& [kind, setup, result, actual, deviation, out] : cases) {
        SCOPED_TRACE(result.m_strTitle);
        JudgedFeature feature{Engine(), kind};
        CItem item;
        item.m_wKind = kind;
        item.SetLight(2, MeasureStep::kPlusMinus);
        item.m_arrResult = {result};
        dialogs.Expect([&](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf(Id::Actual), actual);
            EXPECT_EQ(sheet.TextOf(Id::Deviation), deviation);
            EXPECT_EQ(sheet.TextOf(EngineText::Out), out);
            // Cancel is enough, because only what the open page shows is tested.
            sheet.Cancel();
        });
        EXPECT_FALSE(setup(Engine(), feature, item));
    }
}

/// The chosen measure names the result on the adjust page; without a tolerance the result is not
/// judged, and the limits can still be typed once one is chosen.
bool ShowsLabel(const WindowDriver& window, const char* text) {
    // Looks through the labels at any depth of the window and wants the whole text to match.
    // Labels on a page of the sheet that is not open are not visible and do not count, so that
    // page must be opened first.
    const auto labels = window.Window().findChildren<QLabel*>();
    return std::ranges::any_of(labels, [text](const QLabel* label) {
        return label->isVisible() && label->text() == text;
    });
}

TEST_F(TolerancePages, APlusMinusStepTakesItsMeasureAndMode) {
    JudgedFeature feature{Engine(), StepKind::MeasureArea};
    CItem item = AwkwardStep(StepKind::MeasureArea);
    // Cut down to the one result that this page sets up.
    item.m_arrResult.resize(1);
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.EntriesOf(TextId::Measure),
                  (std::vector<std::string>{"Area", "Diameter", "Perimeter"}));
        // Chosen by position: entry 2 is Perimeter, the name expected on the adjust page below and
        // the number expected in the state.
        sheet.Choose(TextId::Measure, 2);
        sheet.Click(TextId::NoTolerance);
        // No tolerance locks the limits and blanks the deviation at once, while the sheet is still
        // open.
        EXPECT_FALSE(sheet.IsEnabled(Id::Nominal));
        EXPECT_EQ(sheet.TextOf(Id::Deviation), "");
        sheet.OpenPage(TextId::Special);
        sheet.Screenshot("tolerance_area_adjust");
        EXPECT_TRUE(ShowsLabel(sheet, "Perimeter"));
        sheet.Ok();
    });
    ASSERT_TRUE(SetupPMStep(Engine(), feature, item));
    EXPECT_EQ(item.GetState(0), 2);
    EXPECT_EQ(MeasureStep{item}.ToleranceMode(), MeasureStep::kNoTolerance);
    EXPECT_EQ(item.m_arrResult[0].m_wType, ResultType::None);
    EXPECT_GE(feature.calculations, 1);
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

// Runs the same tools on model 5, whose sheets are the basic ones. Its SetUp replaces the one it
// inherits and does not call it, so the program is started only once.
class BasicPages : public TolerancePages {
protected:
    void SetUp() override { Start({.model = 5}); }
};

TEST_F(BasicPages, ADistanceIsSetUpUntolerancedEvenWhenCancelled) {
    JudgedFeature feature{Engine(), StepKind::MeasureDistance};
    CItem item = AwkwardStep(StepKind::MeasureDistance);
    // Another plane than the one expected afterwards, so that the set-up can be seen to change it.
    MeasureStep{item}.SetPlane(ProjectionPlane::ZX);
    dialogs.Expect([](WindowDriver& sheet) {
        // A small model chooses neither frame nor type.
        EXPECT_FALSE(sheet.IsShown(Id::Frame));
        EXPECT_FALSE(sheet.IsShown(Id::Type));
        EXPECT_EQ(sheet.EntriesOf(TextId::Measure),
                  (std::vector<std::string>{"L Dist", "X Dist", "Y Dist"}));
        sheet.Screenshot("basic_distance");
        EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
        sheet.Cancel();
    });
    // Cancel gives false, but the step has already been prepared: its plane is XY and its first
    // result is no longer judged. The tolerance mode of the step and the stored nominal are left
    // alone.
    EXPECT_FALSE(Engine().DoSetup(SetupScope::OneStep, feature, item));
    EXPECT_EQ(MeasureStep{item}.ToleranceMode(), MeasureStep::kPlusMinus);
    EXPECT_EQ(MeasureStep{item}.Plane(), ProjectionPlane::XY);
    EXPECT_EQ(item.m_arrResult[0].m_wType, ResultType::None);
    EXPECT_EQ(item.m_arrResult[0].m_dNominal, 1.00025);
}

TEST_F(BasicPages, ShowsAnAngleInTheAngleUnit) {
    for (const auto& [unit, shown] : {std::pair{AngleUnit::Degrees, "45.000"},
                                      {AngleUnit::DegreesMinutesSeconds, "45°0' 0\""}}) {
        Control().angleUnit = unit;
        JudgedFeature feature{Engine(), StepKind::MeasureAngle};
        CItem item;
        item.m_wKind = StepKind::MeasureAngle;
        // A hair under 45 degrees, by about a hundredth of a second. Rounding to whole seconds has
        // to carry through the minutes into the degrees, or the text would read 44 degrees, 59
        // minutes and 60 seconds.
        item.m_arrResult = {Result("Angle", ResultUnit::Angle, 0.7853981, 0, 0.01, 0.01, 3)};
        dialogs.Expect([shown](WindowDriver& sheet) {
            EXPECT_EQ(sheet.TextOf(Id::Actual), shown);
            sheet.Ok();
        });
        EXPECT_TRUE(SetupBasicMeasureStep(Engine(), feature, item));
        // A basic page also sets the result to be printed in any case when it is answered with OK.
        EXPECT_EQ(item.m_arrResult[0].m_wPrint, PrintCondition::Always);
    }
}

TEST_F(BasicPages, ABareOkChangesNoLimitNorBasicAngle) {
    for (const PageCase& page : {PageCase{"zone", StepKind::MeasureAngularity, SetupBasicFormStep},
                                 {"flatness", StepKind::MeasureFlatness, SetupBasicFormStep},
                                 {"distance", StepKind::MeasureDistance, SetupBasicDistanceStep},
                                 {"circle", StepKind::MeasureCircle, SetupBasicMeasureStep},
                                 {"angle", StepKind::MeasureAngle, SetupBasicAngleStep},
                                 {"position", StepKind::MeasurePosition, SetupBasicPositionStep}}) {
        SCOPED_TRACE(page.name);
        JudgedFeature feature{Engine(), page.kind};
        CItem item = AwkwardStep(page.kind);
        // A third has no finite decimals, so any trip through a text box would change it.
        item.m_dScale[1] = 1.0 / 3.0;
        const CItem before = item;
        dialogs.Expect([&](WindowDriver& sheet) {
            // Only the angularity has a basic angle to show; the flatness goes through the same
            // set-up without it.
            EXPECT_EQ(sheet.IsShown("Basic Angle"), page.kind == StepKind::MeasureAngularity);
            sheet.Screenshot(std::string{"basic_"} + page.name);
            EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
            sheet.Ok();
        });
        EXPECT_TRUE(page.setup(Engine(), feature, item));
        ExpectSameLimits(before, item);
        EXPECT_EQ(item.m_dScale[1], before.m_dScale[1]);
        // The result's cell is not among the limits compared above, so it is checked on its own.
        EXPECT_EQ(item.m_arrResult[0].m_strCell, before.m_arrResult[0].m_strCell);
    }
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

TEST_F(BasicPages, StoresAPolarPositionFromRadiusAndDegrees) {
    Control().SetUnit(LengthUnit::Millimetre);
    JudgedFeature feature{Engine(), StepKind::MeasurePosition};
    CItem item;
    item.m_wKind = StepKind::MeasurePosition;
    item.m_strName = "Hole";
    item.Set(ItemFlag::Polar);
    // Stored as X and Y even for a polar step; the page turns them into a radius and an angle. A
    // bare OK may not turn them back, since the rounded radius and angle would not give exactly
    // 0.25 and 0.125.
    item.m_dScale = {0.25, 0.125, 0, 0};
    item.m_arrResult = {Result("Position", ResultUnit::Length, 0, 0, 0.01, 0.01, 3)};
    const CItem untouched = item;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_TRUE(sheet.IsShown(Id::BasicR));
        sheet.Screenshot("basic_position");
        EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
        sheet.Ok();
    });
    ASSERT_TRUE(Engine().DoSetup(SetupScope::OneStep, feature, item));
    EXPECT_EQ(item.m_dScale, untouched.m_dScale) << "a bare OK";

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type({Id::BasicR, 0}, "10");
        sheet.Type({Id::BasicA, 0}, "90");
        sheet.Ok();
    });
    ASSERT_TRUE(Engine().DoSetup(SetupScope::OneStep, feature, item));
    // Radius 10 mm at 90 degrees lies on the Y axis, at 10 / 25.4 = 0.3937 in. X comes from the
    // cosine of a rounded angle, which is not quite zero, hence the tolerance.
    EXPECT_NEAR(item.m_dScale[0], 0, 1e-7);
    EXPECT_NEAR(item.m_dScale[1], 10 / 25.4, 1e-9);
    dialogs.Expect([](WindowDriver& sheet) {
        // Opened once more, the page works radius and angle out of the stored X and Y and arrives
        // at what was typed, with the result's three digits.
        EXPECT_EQ(sheet.TextOf({Id::BasicR, 0}), "10.000");
        EXPECT_EQ(sheet.TextOf({Id::BasicA, 0}), "90.000");
        sheet.Cancel();
    });
    EXPECT_FALSE(Engine().DoSetup(SetupScope::OneStep, feature, item));
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

/// An angle of one result whose stored values have more decimals than whole seconds show.
CItem AngleStep() {
    CItem item;
    item.m_wKind = StepKind::MeasureAngle;
    item.m_strName = "Corner";
    item.SetLight(2, MeasureStep::kPlusMinus);
    item.m_arrResult = {Result("Angle", ResultUnit::Angle, 0.20972555031117418, 0.5123456789,
                               0.00012345678, 0.0002345678, 4)};
    // Factor and offset also get more decimals than a box would show, so that a sheet which
    // rewrites them on OK is caught.
    item.m_arrResult[0].m_dFactor = 1.0000001234;
    item.m_arrResult[0].m_dOffset = 0.0000123456789;
    return item;
}

/// Of the three rows of whole numbers, in order.
std::vector<std::string> TypedAngles(const WindowDriver& sheet) {
    // Gives nine texts: degrees, minutes and seconds of the nominal first, then those of the plus
    // and the minus tolerance. Entries 0 to 2 are thus the nominal.
    std::vector<std::string> texts;
    for (const Id row : {Id::Nominal, Id::PlusTolerance, Id::MinusTolerance}) {
        for (int part = 0; part < 3; ++part)
            texts.push_back(sheet.TextOf({row, part}));
    }
    return texts;
}

TEST_F(TolerancePages, AnAngleInDegreesMinutesAndSecondsHasAPageOfItsOwn) {
    for (const AngleUnit unit :
         {AngleUnit::Degrees, AngleUnit::Radians, AngleUnit::DegreesMinutesSeconds}) {
        Control().angleUnit = unit;
        const bool own = unit == AngleUnit::DegreesMinutesSeconds;
        SCOPED_TRACE(own);
        JudgedFeature feature{Engine(), StepKind::MeasureAngle};
        CItem item = AngleStep();
        const CItem before = item;
        dialogs.Expect([&](WindowDriver& sheet) {
            // The third nominal box holds the seconds, so it tells which of the two pages DoSetup
            // has opened for the unit.
            EXPECT_EQ(sheet.IsShown({Id::Nominal, 2}), own);
            if (own) {
                sheet.Screenshot("tolerance_angle_dms");
                EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
                // 0.20972555031117418 rad is 12°0'59.000000000006".
                EXPECT_EQ(sheet.TextOf(Id::Actual), "12°0' 59\"");
                EXPECT_EQ(sheet.EntriesOf(TextId::Measure).size(), 6u);
            }
            sheet.Ok();
        });
        ASSERT_TRUE(Engine().DoSetup(SetupScope::OneStep, feature, item));
        ExpectSameLimits(before, item);
        // Checked apart from the limits, as the sheet also holds the page for factor and offset.
        EXPECT_EQ(item.m_arrResult[0].m_dFactor, before.m_arrResult[0].m_dFactor);
        EXPECT_EQ(item.m_arrResult[0].m_dOffset, before.m_arrResult[0].m_dOffset);

        dialogs.Expect([](WindowDriver& sheet) {
            // Box 0 is there on either page, for the degrees or for the whole angle, so one answer
            // serves all three units. What was typed must be dropped on Cancel.
            sheet.Type({Id::Nominal, 0}, "3");
            sheet.Cancel();
        });
        EXPECT_FALSE(Engine().DoSetup(SetupScope::OneStep, feature, item));
        ExpectSameLimits(before, item);
    }
}

/// Typed whole numbers are stored with pi itself, and show again as typed; minutes beyond 59
/// carry into the degrees, and a minus on the degrees holds for the whole angle.
TEST_F(TolerancePages, StoresAnAngleTypedInDegreesMinutesAndSeconds) {
    Control().angleUnit = AngleUnit::DegreesMinutesSeconds;
    struct Case {
        std::array<const char*, 3> typed;
        double radians;
        std::vector<std::string> reopened;
    };
    // 45 degrees 30 minutes 15 seconds is 45.504167 degrees or 0.794198 radians. 90 minutes come
    // back as 1 degree 30. In the last case the minus can only be taken from the text, because -0
    // as a number equals 0; it has to show again as -0, or the angle would change sign on the next
    // OK.
    for (const Case& angle :
         {Case{{"45", "30", "15"}, 0.7941975317095864, {"45", "30", "15"}},
          Case{{"12", "0", "59"}, 0.20972555031117418, {"12", "0", "59"}},
          Case{{"0", "90", "0"}, 1.5 * std::numbers::pi / 180, {"1", "30", "0"}},
          Case{{"-0", "30", "0"}, -0.5 * std::numbers::pi / 180, {"-0", "30", "0"}}}) {
        SCOPED_TRACE(angle.radians);
        JudgedFeature feature{Engine(), StepKind::MeasureAngle};
        CItem item = AngleStep();
        // Kept aside to show that typing the nominal does not rewrite the tolerance, whose stored
        // value falls between whole seconds.
        const double plus = item.m_arrResult[0].m_dPlus;
        dialogs.Expect([&](WindowDriver& sheet) {
            for (int part = 0; part < 3; ++part)
                sheet.Type({Id::Nominal, part}, angle.typed[part]);
            sheet.Ok();
        });
        ASSERT_TRUE(Engine().DoSetup(SetupScope::OneStep, feature, item));
        EXPECT_THAT(item.m_arrResult[0].m_dNominal, DoubleEq(angle.radians));
        EXPECT_EQ(item.m_arrResult[0].m_dPlus, plus);
        // Whole numbers have no decimals to count, so the digits stay at four.
        EXPECT_EQ(item.m_arrResult[0].GetDigit(), 4);

        dialogs.Expect([&](WindowDriver& sheet) {
            EXPECT_EQ(TypedAngles(sheet)[0], angle.reopened[0]);
            EXPECT_EQ(TypedAngles(sheet)[1], angle.reopened[1]);
            EXPECT_EQ(TypedAngles(sheet)[2], angle.reopened[2]);
            sheet.Cancel();
        });
        // The answer is not looked at: this second sheet is opened only to read its boxes and is
        // then cancelled.
        Engine().DoSetup(SetupScope::OneStep, feature, item);
    }
}

TEST_F(TolerancePages, AnAngleWithoutAToleranceIsNotJudged) {
    Control().angleUnit = AngleUnit::DegreesMinutesSeconds;
    JudgedFeature feature{Engine(), StepKind::MeasureAngle};
    CItem item = AngleStep();
    dialogs.Expect([&](WindowDriver& sheet) {
        // The actual of about 12 degrees lies far from the nominal of about 29, so there is a
        // verdict to be cleared and brought back as the mode is switched.
        EXPECT_EQ(sheet.TextOf(Id::PassFail), "FAIL");
        sheet.Click(TextId::NoTolerance);
        EXPECT_FALSE(sheet.IsEnabled({Id::PlusTolerance, 1}));
        EXPECT_EQ(sheet.TextOf(Id::Deviation), "");
        EXPECT_EQ(sheet.TextOf(EngineText::Out), "");
        EXPECT_EQ(sheet.TextOf(Id::PassFail), "");
        sheet.Click(Id::PlusMinusTolerance);
        EXPECT_TRUE(sheet.IsEnabled({Id::PlusTolerance, 1}));
        EXPECT_NE(sheet.TextOf(Id::Deviation), "");
        // Switched off a second time, so that OK stores no tolerance and the checks after the
        // sheet do not depend on the mode it opened with.
        sheet.Click(TextId::NoTolerance);
        sheet.Choose(TextId::Measure, 3);
        sheet.Ok();
    });
    ASSERT_TRUE(Engine().DoSetup(SetupScope::OneStep, feature, item));
    EXPECT_EQ(MeasureStep{item}.ToleranceMode(), MeasureStep::kNoTolerance);
    EXPECT_EQ(item.m_arrResult[0].m_wType, ResultType::None);
    EXPECT_EQ(item.GetState(0), 3);
    EXPECT_GE(feature.calculations, 2);
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

/// A value of one inch taken from elsewhere, judged in millimetres against the limits typed.
TEST_F(TolerancePages, TheMathPageJudgesTheValueAgainstTheTypedLimits) {
    Control().SetUnit(LengthUnit::Millimetre);
    struct Case {
        const char* nominal;
        const char* verdict;
        const char* out;
    };
    JudgedFeature feature{Engine(), StepKind::MeasureSize};
    CItem item = AwkwardStep(StepKind::MeasureSize);
    // The page judges this value and not the result's actual, which is 1.0003 in and would show as
    // 25.41.
    item.m_dValue[0] = 1;
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type(Id::PlusTolerance, "0.05");
        sheet.Type(Id::MinusTolerance, "0.05");
        // The value is 25.40 mm and the tolerance 0.05 either way. Nominals of 25.35 and 25.45 put
        // it right on a limit, which still passes; 25.30 and 25.50 put it 0.05 beyond. Here the
        // excess is shown without a sign on both sides.
        for (const Case& limit : {Case{"25.40", "PASS", "0.00"}, Case{"25.30", "FAIL", "0.05"},
                                  Case{"25.50", "FAIL", "0.05"}, Case{"25.35", "PASS", "0.00"},
                                  Case{"25.45", "PASS", "0.00"}}) {
            SCOPED_TRACE(limit.nominal);
            sheet.Type(Id::Nominal, limit.nominal);
            EXPECT_EQ(sheet.TextOf(Id::Actual), "25.40");
            // The verdict follows each typed nominal without an OK.
            EXPECT_TRUE(ShowsLabel(sheet, limit.verdict));
            EXPECT_EQ(sheet.TextOf(EngineText::Out), limit.out);
        }
        sheet.Click(TextId::NoTolerance);
        EXPECT_FALSE(sheet.IsEnabled(Id::Nominal));
        EXPECT_EQ(sheet.TextOf(Id::Deviation), "");
        EXPECT_FALSE(ShowsLabel(sheet, "PASS"));
        sheet.Click(Id::PlusMinusTolerance);
        // These are the limits that OK stores; those typed in the loop were only shown and judged.
        // The most decimals, three in 12.345, become the result's digits.
        sheet.Type(Id::Nominal, "12.345");
        sheet.Type(Id::PlusTolerance, "0.1");
        sheet.Type(Id::MinusTolerance, "0.1");
        sheet.Ok();
    });
    ASSERT_TRUE(Engine().DoSetup(SetupScope::OneStep, feature, item));
    const CResult& result = item.m_arrResult[0];
    EXPECT_THAT(result.m_dNominal, DoubleEq(12.345 / 25.4));
    EXPECT_THAT(result.m_dPlus, DoubleEq(0.1 / 25.4));
    EXPECT_EQ(result.GetDigit(), 3);
    EXPECT_EQ(result.m_wType, ResultType::PlusMinus);
}

// The step's tolerance word also holds its unit type, so a mode above 1 is still plus/minus.
TEST_F(TolerancePages, TheMathPageShowsAnyModeButNoneAsPlusMinusAndKeepsIt) {
    JudgedFeature feature{Engine(), StepKind::MeasureSize};
    for (const int stored : {2, 3}) {
        SCOPED_TRACE(stored);
        CItem item = AwkwardStep(StepKind::MeasureSize);
        item.SetLight(2, stored);
        // Nothing is clicked, so the page must leave the stored mode alone. Writing back the plain
        // value for plus/minus would lose the unit type held in the same word.
        dialogs.Expect([](WindowDriver& sheet) {
            EXPECT_TRUE(sheet.IsChecked(Id::PlusMinusTolerance));
            EXPECT_FALSE(sheet.IsChecked(TextId::NoTolerance));
            EXPECT_TRUE(sheet.IsEnabled(Id::Nominal));
            sheet.Ok();
        });
        ASSERT_TRUE(Engine().DoSetup(SetupScope::OneStep, feature, item));
        EXPECT_EQ(MeasureStep{item}.ToleranceMode(), stored) << "a bare OK keeps it";

        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Click(TextId::NoTolerance);
            sheet.Ok();
        });
        ASSERT_TRUE(Engine().DoSetup(SetupScope::OneStep, feature, item));
        // A click on no tolerance, by contrast, does replace the whole mode.
        EXPECT_EQ(MeasureStep{item}.ToleranceMode(), MeasureStep::kNoTolerance);
    }
}

/// An input is set up on its plus/minus sheet first, and then on the math sheet, whose answer
/// is the set-up's.
TEST_F(TolerancePages, AnInputOpensTwoSheetsAndTheSecondDecides) {
    JudgedFeature feature{Engine(), StepKind::MeasureInput};
    CItem item = AwkwardStep(StepKind::MeasureInput);
    item.m_arrResult.resize(1);
    std::vector<std::string> opened;
    // The two answers are used in the order in which they are queued, the first for the plus/minus
    // sheet and the second for the math sheet. The name box, found only on the first, tells them
    // apart.
    dialogs.Expect([&](WindowDriver& sheet) {
        opened.push_back("plus/minus");
        EXPECT_TRUE(sheet.IsShown(Id::Name));
        sheet.Type(Id::PlusTolerance, "0.02");
        sheet.Ok();
    });
    dialogs.Expect([&](WindowDriver& sheet) {
        opened.push_back("math");
        EXPECT_FALSE(sheet.IsShown(Id::Name));
        // The second sheet already shows the tolerance typed in the first, so the OK there was
        // applied to the step before this one opened.
        EXPECT_EQ(sheet.TextOf(Id::PlusTolerance), "0.02");
        sheet.Screenshot("tolerance_math");
        EXPECT_THAT(LayoutFaults(sheet.Window()), testing::IsEmpty());
        sheet.Cancel();
    });
    // False because the second sheet was cancelled, although the first was answered with OK. A
    // caller cannot take false to mean that the step is unchanged.
    EXPECT_FALSE(Engine().DoSetup(SetupScope::OneStep, feature, item));
    // Proves that both sheets opened, and in this order; the answer alone would not show it.
    EXPECT_EQ(opened, (std::vector<std::string>{"plus/minus", "math"}));
}

}  // namespace
}  // namespace kep
