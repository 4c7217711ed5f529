// The figures an operator reads: the unit factor, the verdict at and just beyond each limit, and
// the labelled value lines.
#include <ctime>
#include <numbers>

#include "engine/core/handlers/pass_fail.h"
#include "engine/geometry/point.h"
#include "output_fixture.h"

namespace kep {
namespace {

using ResultFigures = OutputFixture;

// 180 divided by pi, written out so that the expectation does not rest on the engine's own
// conversion.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Unlike Measured, this leaves the result unjudged and takes the two tolerances apart, so a test
// decides when CalTolerance runs.
CResult Toleranced(double actual, double nominal, double plus, double minus,
                   ResultUnit unit = ResultUnit::Length) {
    CResult result{ResultType::PlusMinus, unit, 0, actual, nominal, plus, minus};
    result.m_strName = "D1";
    result.m_strTitle = "Diameter";
    return result;
}

// Lengths are held in inches and angles in radians, and GetUnit gives the factor to the shown
// unit. An area takes the square of the length factor and a volume its cube: 25.4, 645.16 and
// 16387.064 for millimetres.
TEST_F(ResultFigures, EachUnitScalesAndNamesItsResults) {
    control.SetUnit(LengthUnit::Millimetre);
    const CResult length = Toleranced(1, 1, 0, 0);
    const CResult angle = Toleranced(1, 1, 0, 0, ResultUnit::Angle);
    const CResult area = Toleranced(1, 1, 0, 0, ResultUnit::Area);
    const CResult volume = Toleranced(1, 1, 0, 0, ResultUnit::Volume);
    const CResult unitless = Toleranced(1, 1, 0, 0, ResultUnit{5});
    // A count keeps the unit text of the angle it was copied from, but its type brings the factor
    // down to 1.
    CResult count = angle;
    count.m_wType = ResultType::Count;
    // An empty unit means the one set in control, here millimetres; a given unit overrides it for
    // that call. For an angle, a given length unit leaves the factor in degrees and changes only
    // the text.
    const struct {
        const CResult& result;
        std::optional<LengthUnit> unit;
        double factor;
        std::string_view text;
    } cases[] = {
        {length, {}, 25.4, "mm"},
        {area, {}, 645.16, "mm2"},
        {volume, {}, 16387.064, "mm3"},
        {length, LengthUnit::Micrometre, 25400.0, "um"},
        {length, LengthUnit::Inch, 1.0, "in"},
        {area, LengthUnit::Micrometre, 645160000.0, "um2"},
        {volume, LengthUnit::Mil, 1000000000.0, "mil3"},
        {volume, LengthUnit::Micrometre, 16387064000000.0, "um3"},
        {angle, {}, kDegreesPerRadian, "Degree"},
        {angle, LengthUnit::Millimetre, kDegreesPerRadian, "\""},
        {count, {}, 1.0, "Degree"},
        {unitless, {}, 1.0, ""},
        {unitless, LengthUnit::Millimetre, 1.0, ""},
    };
    // The margin is relative to the factor, because the factors run from 1 to about 1.6e13 and one
    // absolute margin could not suit both ends.
    for (const auto& [result, unit, factor, text] : cases) {
        EXPECT_NEAR(engine.GetUnit(result, unit), factor, factor * 1e-15) << text;
        EXPECT_EQ(engine.GetUnitText(result, unit), text);
    }
    // The angle unit decides an angle's factor even when a length unit is passed. Degrees, minutes
    // and seconds share the factor of plain degrees, as the split happens only when the text is
    // made.
    control.angleUnit = AngleUnit::Radians;
    EXPECT_EQ(engine.GetUnit(angle), 1.0);
    EXPECT_EQ(engine.GetUnit(angle, LengthUnit::Mil), 1.0);
    control.angleUnit = AngleUnit::DegreesMinutesSeconds;
    EXPECT_EQ(engine.GetUnit(angle), kDegreesPerRadian);
}

TEST_F(ResultFigures, TheVerdictHoldsOnEachLimitAndFailsOneDigitBeyond) {
    // Inches in a millimetre: the millimetre rows are written as they would be read and turned
    // into the stored unit, so 10.1 * mm is 10.1 mm.
    const double mm = 1 / 25.4;
    // Nominal 10 and tolerance 0.1 in the shown unit, at three digits. The value is rounded before
    // it is judged: 10.1004 counts as 10.100 and passes, while 10.1006 counts as 10.101 and fails
    // by 0.001. The row with -10.05 is judged by its size, because the nominal is positive, and so
    // deviates by +0.05.
    const struct {
        LengthUnit unit;
        double actual;
        bool passes;
        double deviation;  // in the shown unit
        double beyond;
    } cases[] = {
        {LengthUnit::Inch, 10.1, true, 0.1, 0},
        {LengthUnit::Inch, 10.101, false, 0.101, 0.001},
        {LengthUnit::Inch, 9.9, true, -0.1, 0},
        {LengthUnit::Inch, 9.899, false, -0.101, -0.001},
        {LengthUnit::Inch, 10.1004, true, 0.1, 0},
        {LengthUnit::Inch, 10.1006, false, 0.101, 0.001},
        {LengthUnit::Inch, -10.05, true, 0.05, 0},
        {LengthUnit::Millimetre, 10.1 * mm, true, 0.1, 0},
        {LengthUnit::Millimetre, 10.101 * mm, false, 0.101, 0.001},
        {LengthUnit::Millimetre, 9.9 * mm, true, -0.1, 0},
        {LengthUnit::Millimetre, 9.899 * mm, false, -0.101, -0.001},
        {LengthUnit::Millimetre, 10.1006 * mm, false, 0.101, 0.001},
    };
    for (const auto& [unit, actual, passes, deviation, beyond] : cases) {
        control.SetUnit(unit);
        // Nominal and tolerances are divided by the factor to store them in inches, and the
        // outcomes are multiplied by it again, so one table serves both units.
        const double factor = UnitsPerInch(unit);
        CResult result = Toleranced(actual, 10 / factor, 0.1 / factor, 0.1 / factor);
        EXPECT_EQ(engine.CalTolerance(result), passes) << actual * factor;
        EXPECT_EQ(result.Passed(), passes);
        EXPECT_NEAR(result.m_dDeviation * factor, deviation, 1e-12) << actual * factor;
        EXPECT_NEAR(result.m_dOutTol * factor, beyond, 1e-12) << actual * factor;
    }
}

TEST_F(ResultFigures, AnAngleThatWrappedIsJudgedOnItsNominalsTurn) {
    CResult angle = Toleranced(6.2, 0.1, 0.2, 0.2, ResultUnit::Angle);
    EXPECT_TRUE(engine.CalTolerance(angle));
    EXPECT_NEAR(angle.m_dActual, 6.2 - 2 * std::numbers::pi, 1e-15);
    // The margin is wider than for the actual value because the deviation is rounded to the shown
    // digits: half of 0.001 degree is about 0.0000087 radian.
    EXPECT_NEAR(angle.m_dDeviation, -0.183185307179586, 1e-5);

    // The same the other way: 0.05 gains a turn and becomes 6.3332, which is 0.1332 above 6.2.
    CResult below = Toleranced(0.05, 6.2, 0.2, 0.2, ResultUnit::Angle);
    EXPECT_TRUE(engine.CalTolerance(below));
    EXPECT_NEAR(below.m_dActual, 0.05 + 2 * std::numbers::pi, 1e-15);
    // Only a difference close to a full turn is taken as a wrap. 4.7 stays as measured, although
    // 4.7 - 2π = -1.583 would lie nearer to the nominal of 0.
    CResult near = Toleranced(4.7, 0, 0.1, 0.1, ResultUnit::Angle);
    engine.CalTolerance(near);
    EXPECT_EQ(near.m_dActual, 4.7);
}

// With a short name the value starts after 15 characters, whatever the length of the label. A
// longer name moves it to the right, so that lines under that name stay aligned.
TEST_F(ResultFigures, ValueLinesStandAtTheWidthTheNameGives) {
    CResult result = Toleranced(10.0016, 10, 0.01, 0.01);
    engine.CalTolerance(result);
    result.m_strName = "CIRCLE01";
    EXPECT_EQ(engine.GetResultString(ResultLine::Deviation, result), "Dev.:          0.002");
    EXPECT_EQ(engine.GetResultString(ResultLine::DeviationAndVerdict, result),
              "Dev.:          0.002     P/F     PASS");
    EXPECT_EQ(engine.GetResultString(ResultLine::Tolerances, result),
              "Tol+:          0.010     Tol-:   0.010");
    EXPECT_EQ(engine.GetResultString(ResultLine::Actual, result), "Diameter:      10.002");
    EXPECT_EQ(engine.GetResultString(ResultLine::ZoneAndBonus, result),
              "Zone:          0.010     Bonus:0.010");
    // 22 characters of name put the value at column 24: the 8 of "Nominal:" and 16 spaces.
    result.m_strName = "A_NAME_OF_22_CHARACTER";
    ASSERT_EQ(result.m_strName.size(), 22u);
    EXPECT_EQ(engine.GetResultString(ResultLine::Nominal, result),
              std::string("Nominal:").append(16, ' ') + "10.000");

    // A result's own digit count is ignored until control.perResultDigits is set: 10.0016 reads
    // 10.002 first and 10.001600 afterwards. Cutting off 24 characters drops the label and its
    // padding.
    result.SetDigit(6);
    EXPECT_EQ(engine.GetResultString(ResultLine::Actual, result).substr(24), "10.002");
    control.perResultDigits = true;
    EXPECT_EQ(engine.GetResultString(ResultLine::Actual, result).substr(24), "10.001600");
}

// One stored angle of 0.5 radian is shown in three forms. It is 28.6479 degrees; 0.6479 of a
// degree is 38.87 minutes, and 0.87 of a minute is 52 whole seconds. The four display digits
// affect only the two decimal forms.
TEST_F(ResultFigures, AnAngleReadsInTheChosenForm) {
    CResult angle = Toleranced(0.5, 0.5, 0.01, 0.01, ResultUnit::Angle);
    angle.m_strTitle = "Angle";
    control.displayDigits = 4;
    const struct {
        AngleUnit unit;
        std::string_view text;
    } cases[] = {
        {AngleUnit::DegreesMinutesSeconds, "Angle:         28°38'52\""},
        {AngleUnit::Radians, "Angle:         0.5000"},
        {AngleUnit::Degrees, "Angle:         28.6479"},
    };
    for (const auto& [unit, text] : cases) {
        control.angleUnit = unit;
        EXPECT_EQ(engine.GetResultString(ResultLine::Actual, angle), text);
    }
}

// The third argument is the least width, filled with spaces on the right. It never cuts: "-1.23"
// keeps its five characters at width 4, and without a width nothing is added.
TEST_F(ResultFigures, AColumnIsRoundedOrSplitIntoDegreesMinutesAndSeconds) {
    EXPECT_EQ(engine.GetStepString(1.23456, 3, 10), "1.235     ");
    EXPECT_EQ(engine.GetStepString(1.23456, 3), "1.235");
    EXPECT_EQ(engine.GetStepString(-1.23456, 2, 4), "-1.23");
    EXPECT_EQ(engine.GetStepString(12.5, 3, 0, true), "12.500");
    // The value is already in degrees here. It is split only when the fourth argument marks it as
    // an angle and the angle unit asks for it, which is why the last call still gives "12.500".
    control.angleUnit = AngleUnit::DegreesMinutesSeconds;
    EXPECT_EQ(engine.GetStepString(12.5, 3, 0, true), "12°30'0\"");
    EXPECT_EQ(engine.GetStepString(-12.5, 3, 0, true), "-12°30'0\"");
    EXPECT_EQ(engine.GetStepString(12.5, 3), "12.500");
}

TEST_F(ResultFigures, AFormatCountsItsValueColumns) {
    using enum OutputColumn;
    // The flag restricts the count to value columns: of name, title and actual value only the last
    // is one.
    EXPECT_EQ(engine.GetMeasureOutputWidth(FormatTarget::Dde, false), 3);
    EXPECT_EQ(engine.GetMeasureOutputWidth(FormatTarget::Dde, true), 1);
    // One column of text, such as a unit, a verdict, a name or a title, is enough to make the
    // answer false. An empty format counts as values only, since it holds no text column.
    const struct {
        std::vector<OutputColumn> columns;
        bool valuesOnly;
    } cases[] = {
        {{Actual, Deviation}, true},
        {{Actual, Deviation, Type}, false},
        {{Nominal, Plus, Minus, OutOfTolerance}, true},
        {{Actual, Unit}, false},
        {{PassFail}, false},
        {{Name}, false},
        {{}, true},
    };
    for (const auto& [columns, valuesOnly] : cases) {
        sheetFormat.m_arrOutput = columns;
        EXPECT_EQ(engine.IfOutputValueOnly(FormatTarget::Dde), valuesOnly) << columns.size();
    }
}

// The items share one line, parted by a tab and a space. The date must match exactly, without
// leading zeros, while the time is checked by its shape alone because it moves on during the test.
TEST_F(ResultFigures, TheHeaderGivesTheDateMonthFirstThenTheTimeAndTheProgram) {
    engine.SetFileName("C:\\P\\a.prg");
    printFormat.m_arrHeader = {HeaderItem::Date, HeaderItem::Time, HeaderItem::FileName};
    Lines lines;
    engine.GetHeader(FormatTarget::Print, lines);
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    ASSERT_EQ(lines.size(), 1u);
    // tm_mon counts from 0 and tm_year from 1900, hence the additions. The backslashes and the dot
    // of the path are escaped, as the whole text is a pattern.
    const std::regex expected{fmt::format(R"({}/{}/{}\t [0-2]\d:[0-5]\d:[0-6]\d\t C:\\P\\a\.prg)",
                                          local.tm_mon + 1, local.tm_mday, local.tm_year + 1900)};
    EXPECT_TRUE(std::regex_match(lines[0], expected)) << lines[0];
}

TEST_F(ResultFigures, AFeatureGoesOnlyToTheFileTheSheetAndThePort) {
    control.outputFile = kTextFile;
    // The clipboard and the exchange file are switched on too, so their staying empty comes from
    // the result's type and not from the settings.
    control.outputDde = control.outputClipboard = control.outputComport = control.outputSpc = 1;
    fileFormat.m_strStartSection.clear();
    engine.portOpen = true;
    // A feature line holds the name, the position and the measured value in place of the format's
    // columns. With two axes the third coordinate is left out, giving 1.000 and -2.000 before
    // 0.250.
    CResult hole{ResultType::FeatureOneValue, ResultUnit::Area, 0, 0.25, 0, 0, 0};
    hole.m_strName = "Hole";
    hole.m_dPos = {1, -2, 0};
    engine.OutputResult(hole);
    EXPECT_EQ(Written("Result.txt"), "*Hole,1.000,-2.000,0.250\r\n");
    EXPECT_EQ(engine.GetClipboardArraySize(), 0);
    EXPECT_EQ(engine.serial, "");
    EXPECT_FALSE(std::filesystem::exists(engine.GetResultFolder() / "qctemp.spc"));
}

TEST_F(ResultFigures, ATextProgramsTableTakesTheFileOnlyFromResultsThatAskForIt) {
    control.outputFile = kTextFile;
    control.resultFormat = 1;
    fileFormat.m_strStartSection.clear();
    // The same flagged result is output twice. While outputType is untouched the file reads empty,
    // so the flag alone is not enough; once it is 1 the line arrives, and only once, so the first
    // output was not held back for later.
    CResult asked = Measured("A", "D", 1, 1);
    asked.SetOutput(OutputFlag::DataFile);
    engine.OutputResult(asked);
    EXPECT_EQ(Written("result.txt"), "");
    control.outputType = 1;
    engine.OutputResult(asked);
    EXPECT_EQ(Written("result.txt"), "*A,D,1.000\r\n");
}

// The operator's line and the file must tell the same story about one judged result. Against a
// positive nominal a negative value counts by its size, so -5.02 reads 5.020; against a negative
// nominal the sign stays. The amount beyond the limit carries the sign of its side, and a
// deviation that rounds to nothing loses its minus sign.
TEST_F(ResultFigures, TheDeviationLineAgreesWithTheVerdictAndTheFile) {
    const struct {
        double actual;
        double nominal;
        std::string_view line;
        std::string_view file;
    } cases[] = {
        {-5, 5, "Dev.:          0.000     P/F     PASS", "5.000,0.000,0.000,PASS"},
        {-5.02, 5, "Dev.:          0.020     P/F     FAIL", "5.020,0.020,0.010,FAIL"},
        {-2.004, -2, "Dev.:          -0.004    P/F     PASS", "-2.004,-0.004,0.000,PASS"},
        {4.98, 5, "Dev.:          -0.020    P/F     FAIL", "4.980,-0.020,-0.010,FAIL"},
        // A negative value rounds to the nearer digit, as its mirror image does.
        {-2.0106, -2, "Dev.:          -0.011    P/F     FAIL", "-2.011,-0.011,-0.001,FAIL"},
        {2.0106, 2, "Dev.:          0.011     P/F     FAIL", "2.011,0.011,0.001,FAIL"},
        {-2.0046, -2, "Dev.:          -0.005    P/F     PASS", "-2.005,-0.005,0.000,PASS"},
        {-2.0001, -2, "Dev.:          0.000     P/F     PASS", "-2.000,0.000,0.000,PASS"},
    };
    fileFormat.m_arrOutput = {OutputColumn::Actual, OutputColumn::Deviation,
                              OutputColumn::OutOfTolerance, OutputColumn::PassFail};
    // Each result is judged once, in Measured, and both texts are drawn from that, so a difference
    // between them can only come from the formatting.
    for (const auto& [actual, nominal, line, file] : cases) {
        const CResult result = Measured("D1", "D", actual, nominal);
        EXPECT_EQ(engine.GetResultString(ResultLine::DeviationAndVerdict, result), line);
        EXPECT_EQ(engine.GetStep(FormatTarget::File, result), file);
    }
}

/// A hole's position is a zone that its size may widen: the file gives how far off it lies and by
/// how much it is beyond its zone, as the verdict was reached.
TEST_F(ResultFigures, APositionIsWrittenAsItWasJudged) {
    engine.GetControl().displayDigits = 3;
    engine.GetControl().unitFactor = 1;
    fileFormat.m_arrOutput = {OutputColumn::Actual, OutputColumn::Nominal, OutputColumn::Deviation,
                              OutputColumn::OutOfTolerance, OutputColumn::PassFail};
    CResult size{ResultType::PlusMinus, ResultUnit::Length, 0, 1.01, 1.0, 0.05, 0.05};
    // The actual column is the straight distance from the true place, and the nominal column shows
    // the zone it is held against. An offset of 0.03 and 0.04 lies 0.05 away and passes a zone of
    // 0.1; 0.09 and 0.12 lie 0.15 away, which is 0.05 too far unless the zone is widened. With
    // 0.12 and 0.16 the distance of 0.2 is still 0.04 beyond the widened zone.
    const struct {
        MaterialCondition condition;
        CDPoint off;
        std::string_view file;
    } cases[] = {
        {MaterialCondition::Regardless, {0.03, 0.04, 0}, "0.050,0.100,0.050,0.000,PASS"},
        {MaterialCondition::Regardless, {0.09, 0.12, 0}, "0.150,0.100,0.150,0.050,FAIL"},
        // The hole is 0.06 over its smallest size, which widens the zone to 0.16.
        {MaterialCondition::Maximum, {0.12, 0.16, 0}, "0.200,0.160,0.200,0.040,FAIL"},
        {MaterialCondition::Maximum, {0.09, 0.12, 0}, "0.150,0.160,0.150,0.000,PASS"},
    };
    for (const auto& [condition, off, file] : cases) {
        // The result starts with only its zone of 0.1 in place. JudgePosition fills in the rest,
        // rounding to the resolution the engine gives for this result's unit.
        CResult position{ResultType::Zone, ResultUnit::Length, 0, 0, 0, 0.1, 0};
        JudgePosition(condition, FeatureOfSize::Hole, off, size, position,
                      engine.GetResolution(position));
        EXPECT_EQ(engine.GetStep(FormatTarget::File, position), file);
    }
}

TEST_F(ResultFigures, TheUnitColumnNamesTheSquareOfAnAreaAndTheCubeOfAVolume) {
    control.SetUnit(LengthUnit::Millimetre);
    fileFormat.m_arrOutput = {OutputColumn::Unit, OutputColumn::Actual};
    // Every kind is measured as 1 in stored units, so the number in each line is the factor
    // itself, rounded to three digits, beside the text of its unit.
    const auto line = [&](ResultUnit unit) {
        return engine.GetStep(FormatTarget::File, Measured("S1", "S", 1, 1, unit));
    };
    EXPECT_EQ(line(ResultUnit::Length), "mm,25.400");
    EXPECT_EQ(line(ResultUnit::Angle), "Degree,57.296");
    EXPECT_EQ(line(ResultUnit::Area), "mm2,645.160");
    EXPECT_EQ(line(ResultUnit::Volume), "mm3,16387.064");
}

TEST_F(ResultFigures, AnExchangeBlockOfAProgramWithoutANameStillHasItsTwentyCharacters) {
    const std::filesystem::path folder = engine.GetResultFolder();
    engine.SetFileName("");
    // Starting and ending the printer channel must leave both exchange files absent, so that what
    // is read further down comes from the exchange channel alone.
    engine.OutStart(OutputChannel::Printer, ExchangeFile::Common);
    engine.OutEnd(OutputChannel::Printer, ExchangeFile::Common);
    EXPECT_FALSE(std::filesystem::exists(folder / "qctemp.spc"));
    EXPECT_FALSE(std::filesystem::exists(folder / "qccalc.spc"));

    // The name field is filled with spaces to its full width even when the name is empty, so the
    // fields behind it keep their places.
    const std::string start =
        "START,                    ," + folder.lexically_normal().string() + "/, NOW\r\n";
    // The block is opened in the program's own file but closed into the common one, and the common
    // file must still begin with the same start line.
    engine.OutStart(OutputChannel::Exchange, ExchangeFile::Own);
    EXPECT_EQ(Written("Result.spc"), start);
    control.outputSpc = 1;
    CResult result = Measured("HOLE1", "Diameter", 0.5, 0.5);
    // The data line shows the tolerances as they stand at output, the lower one with a minus sign.
    // It has six digits although the display is set to three, so that 0.001 is written in full.
    result.m_dPlus = result.m_dMinus = 0.001;
    engine.OutputResult(result);
    engine.OutEnd(OutputChannel::Exchange, ExchangeFile::Common);
    EXPECT_EQ(
        Written("qccalc.spc"),
        start +
            "DATA,HOLE1 Diameter                  ,0.500000,0.500000,0.001000,-0.001000,1, 6\r\n"
            "END,NOW\r\n");
}

}  // namespace
}  // namespace kep
