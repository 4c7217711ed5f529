/*
 * Checks the text the engine makes of results, features and headers for its output targets. A test
 * sets up columns, delimiter and units in the format and control settings, files or builds
 * results, and compares whole lines, so that padding and empty columns count as well. Line formats
 * a single result without filing it, while Listed and Header collect what the engine gives for a
 * target.
 */
#include <numbers>

#include "engine/core/program/run_header.h"
#include "engine/geometry/frame.h"
#include "output_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum OutputColumn;

class ResultText : public OutputFixture {
protected:
    std::string Line(const CResult& result) { return engine.GetStep(FormatTarget::File, result); }

    // Collects into a new list on each call, so back() gives the last line of this header alone.
    Lines Header(FormatTarget target) {
        Lines lines;
        engine.GetHeader(target, lines);
        return lines;
    }

    Lines Listed(FormatTarget target) {
        Lines lines;
        engine.GetResults(target, lines);
        return lines;
    }
};

TEST_F(ResultText, TheColumnsAgreeWithTheVerdict) {
    fileFormat.m_arrOutput = {Actual, Nominal, Deviation, OutOfTolerance, PassFail};
    // 0.8 - 0.7 comes out slightly above 0.1 in binary, so the result passes only because the
    // deviation is rounded first. It is judged again because Measured used a tolerance of 0.01.
    CResult onLimit = Measured("A", "D", 0.8, 0.7);
    onLimit.m_dPlus = 0.1;
    engine.CalTolerance(onLimit);
    // With its sign counted, -5 lies 10 below 5 and 9.99 beyond the limit; judged by size in the
    // line above, the same value passes.
    CResult signCounts = Measured("A", "D", -5, 5);
    engine.CalTolerance(signCounts, SignRule::Always);
    const double degree = std::numbers::pi / 180;

    EXPECT_EQ(Line(onLimit), "0.800,0.700,0.100,0.000,PASS");
    EXPECT_EQ(Line(Measured("A", "D", 9.985, 10)), "9.985,10.000,-0.015,-0.005,FAIL");
    EXPECT_EQ(Line(Measured("A", "X", -2.004, -2)), "-2.004,-2.000,-0.004,0.000,PASS");
    EXPECT_EQ(Line(Measured("A", "D", -5, 5)), "5.000,5.000,0.000,0.000,PASS");
    EXPECT_EQ(Line(signCounts), "-5.000,5.000,-10.000,-9.990,FAIL");
    // 359 degrees turns to -1 against a nominal of 0. The tolerance of 0.01 radian is 0.573
    // degree, which leaves 0.427 beyond it.
    EXPECT_EQ(Line(Measured("A", "A", 359 * degree, 0, ResultUnit::Angle)),
              "-1.000,0.000,-1.000,-0.427,FAIL");
}

// Below one degree the whole degrees are 0 and cannot carry a minus sign, so it has to be written
// in front of them: -0.5 degree reads -0°30'0". An angle of exactly 0 gets none. The position
// shows the same rule in millimetres: -1.27 inches is -32.258.
TEST_F(ResultText, ALabelledValueKeepsTheSignOfAnAngleBelowOneDegree) {
    const double degree = std::numbers::pi / 180;
    control.angleUnit = AngleUnit::DegreesMinutesSeconds;
    control.SetUnit(LengthUnit::Millimetre);
    const CResult angle = Measured("A1", "Angle", -0.5 * degree, -0.25 * degree, ResultUnit::Angle);
    const CResult level = Measured("A1", "Angle", 0, 0, ResultUnit::Angle);
    const CResult position = Measured("P1", "X", -1.27, -1.25);
    const struct {
        ResultLine line;
        const CResult& result;
        std::string_view text;
    } cases[] = {
        {ResultLine::Actual, angle, "Angle:         -0°30'0\""},
        {ResultLine::Nominal, angle, "Nominal:       -0°15'0\""},
        {ResultLine::Deviation, angle, "Dev.:          -0°15'0\""},
        {ResultLine::Actual, level, "Angle:         0°0'0\""},
        {ResultLine::Actual, position, "X:             -32.258"},
        {ResultLine::Deviation, position, "Dev.:          -0.508"},
    };
    for (const auto& [line, result, text] : cases)
        EXPECT_EQ(engine.GetResultString(line, result), text);
}

TEST_F(ResultText, TheFormatDelimitsAndPadsTheColumns) {
    const CResult result = Measured("CIR1", "Diameter of it", 0.5, 0.5);
    // A column value without a meaning to the engine gives an empty field but keeps its delimiter,
    // so later columns hold their places.
    fileFormat.m_arrOutput = {Name, OutputColumn{12}, Type, Actual};
    EXPECT_EQ(Line(result), "CIR1,,Diameter of it,0.500");
    // Fixed length fills a field to 10 characters without cutting the 14 of the title, and an
    // empty field is not filled. The delimiter is still added, except for a value the format does
    // not know, which joins the fields directly.
    fileFormat.m_wFixedLength = 1;
    fileFormat.m_wDelimiter = Delimiter::Tab;
    EXPECT_EQ(Line(result), "CIR1      \t\tDiameter of it\t0.500     ");
    fileFormat.m_wDelimiter = Delimiter{3};
    EXPECT_EQ(Line(result), "CIR1      Diameter of it0.500     ");
}

TEST_F(ResultText, AmongFeaturesAMeasurementStandsUnderTheirTitles) {
    control.resultScope = ResultScope::Both;
    fileFormat.m_wItemTitle = 1;
    // A measurement has no coordinates to show, so the fields under X and Y stay empty and its
    // value stands under Actual. A third axis adds one empty field to the line and one title to
    // the header, which keeps them in step.
    const CResult result = Measured("CIR1", "Diameter", 0.5, 0.5);
    EXPECT_EQ(Header(FormatTarget::File).back(), "Name,X,Y,Actual,Actual1,,Type,");
    EXPECT_EQ(Line(result), "CIR1,,,0.500,,,Diameter,");
    control.axes = 3;
    EXPECT_EQ(Header(FormatTarget::File).back(), "Name,X,Y,Z,Actual,Actual1,,Type,");
    EXPECT_EQ(Line(result), "CIR1,,,,0.500,,,Diameter,");
}

TEST_F(ResultText, FeaturesAreListedInTheActiveFrameAndTheCurrentUnit) {
    AddFeature("Spot", {KindBit::Point}, 1, 2);
    AddFeature("Edge", {KindBit::Line}, 1, 2);
    AddFeature("Slot", {KindBit::Point, KindBit::Slot}, 3, 1, 0.5);
    CFrame frame;
    frame.Create({0, 0, 0});
    engine.AddFrame(frame);
    // The second frame becomes the active one. Its origin is (2, 1) and its X axis points along
    // the machine's Y. Spot at (1, 2) is therefore 1 along and 1 across, and Slot at (3, 1) is 0
    // along and -1 across, both times 25.4 in the listing.
    frame.Create({2, 1, 0}, {2, 5, 0}, FrameAxis::X, false);
    frame.name = "Turned";
    engine.AddFrame(frame);
    control.SetUnit(LengthUnit::Millimetre);

    Lines lines;
    engine.GetFeatureResults(FormatTarget::File, lines);
    // Edge is only a line and gets no row. The table numbers the rows it shows and not the items,
    // so Slot is 2.
    EXPECT_THAT(lines, ElementsAre("Spot,25.400,25.400", "Slot,0.000,-25.400,12.700,25.400"));
    EXPECT_THAT(Listed(FormatTarget::FeatureTable),
                ElementsAre("No.   Label          X         Y         Actual    Actual1   ", "",
                            "1     Spot           25.400    25.400    ",
                            "2     Slot           0.000     -25.400   12.700    25.400    "));
}

TEST_F(ResultText, TheListFollowsTheSelectionAndEachResultsType) {
    Add("A");
    Add("B");
    // A text result ignores the format's columns: its name and its title, which holds the text,
    // make up the line.
    CResult text = Measured("OCR1", "AB12", 0, 0);
    text.m_wType = ResultType::Text;
    engine.AddResult(text);
    EXPECT_EQ(Listed(FormatTarget::File).size(), 3u);
    // Without a selection the whole list is given; with one, only the chosen indexes, in list
    // order.
    engine.AddSelection1(0);
    engine.AddSelection1(2);
    EXPECT_THAT(Listed(FormatTarget::File), ElementsAre("A,D,1.000", "OCR1  AB12"));
}

TEST_F(ResultText, EachTargetLaysOutItsOwnHeader) {
    engine.SetFileName("a.prg");
    engine.SetRunCounter(7);
    // There are three names but two values, so the lot has none: it is missing from the list of
    // names and gives an empty line where the header asks for it.
    engine.GetRunHeader().names = {"Operator", "Device serial", "lot no."};
    engine.GetRunHeader().values = {"Al", "X-12 of the night shift"};
    for (CFormat* format : {&printFormat, &fileFormat, &engine.GetFormat(FormatTarget::Screen)}) {
        format->m_wFileProperties = CFormat::kPropertiesHeader;
        format->m_arrHeader = {HeaderItem::FileName, HeaderItem::User, HeaderItem::RunNumber,
                               HeaderItem::Lot,      HeaderItem{9},    HeaderItem::Unit};
    }
    // Replaces the items the loop has just set, so this must come after it. Only the file gets
    // these two, and both give the device serial here.
    fileFormat.m_arrHeader = {HeaderItem::Part, HeaderItem::Serial};
    fileFormat.m_wItemTitle = 1;

    // The user and the lot take lines of their own, while file name, run number and unit are
    // gathered on the last line. The unknown item adds nothing.
    EXPECT_THAT(Header(FormatTarget::Print),
                ElementsAre("Operator:           Al", "Device serial:      X-12 of the night shift",
                            "Al", "", "a.prg\t 7\t in"));
    EXPECT_THAT(
        Header(FormatTarget::File),
        ElementsAre("Operator Device serial           ", "Al       X-12 of the night shift ",
                    "----- New Section -----", "X-12 of the night shift", "X-12 of the night shift",
                    "", "Name,Type,Actual"));
    // The screen has the same items and properties as the printer but gets no header, so the
    // target decides and not the format alone.
    EXPECT_THAT(Header(FormatTarget::Screen), IsEmpty());
    EXPECT_TRUE(engine.IfHeaderUserInfo(FormatTarget::File));
    // The sheet's format was left out of the loop and lacks the property that asks for the user's
    // entries.
    EXPECT_FALSE(engine.IfHeaderUserInfo(FormatTarget::Dde));
}

}  // namespace
}  // namespace kep
