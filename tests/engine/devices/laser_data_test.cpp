/*
 * Checks laser readings from a single line up to the engine that collects them: filters, figures,
 * levelling, file forms, the height map and the spreadsheet output. A CLaserLine holds either bare
 * values or points with a value, and is created with its capacity before anything is added; a
 * CLaserArea or the engine then takes over finished lines. Coordinates and spacing are in inches
 * while readings are in the unit set on the line, so factors of 25.4 and 1000 run through the
 * expected numbers. Small builders make lines whose results can be worked out by hand. Files go
 * into a temporary installation and are read back as bytes, as text or by a second object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_facet.h"
#include "engine/devices/laser_line.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/archive/archive.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "tests/kit/engine/laser_scan.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::HasSubstr;

// Makes a line of bare values with room for exactly these. Mind the limits: this helper takes
// lower before upper, while SetLimits takes upper first. The wide defaults leave ordinary readings
// inside the limits.
CLaserLine Values(std::vector<float> values, double lower = -1e9, double upper = 1e9) {
    CLaserLine line;
    line.Create(static_cast<int>(values.size()), LaserData::Values);
    for (const float value : values)
        line.Add(value);
    line.SetLimits(upper, lower);
    return line;
}

std::vector<double> ReadingsOf(const CLaserLine& line) {
    std::vector<double> readings;
    for (int i = 0; i < line.GetSize(); ++i)
        readings.push_back(line.ReadingAt(i));
    return readings;
}

TEST(LaserLine, BridgesGapsAndFillsTheLeadingBlindReadings) {
    // With limits 1 and 10 the zeros are out of range and form a gap. It takes the last good
    // reading before it, 5, and not a blend with the 7 that follows.
    CLaserLine gap = Values({5, 0, 0, 7}, 1, 10);
    gap.Filtering(2, LaserFilterMode::BridgeGaps);
    EXPECT_THAT(ReadingsOf(gap), ElementsAre(5, 5, 5, 7));
    // A gap that runs to the end of the line has no reading after it and stays as it is.
    CLaserLine open = Values({5, 6, 0, 0}, 1, 10);
    open.Filtering(2, LaserFilterMode::BridgeGaps);
    EXPECT_THAT(ReadingsOf(open), ElementsAre(5, 6, 0, 0));

    // The zeros before the first reading take that reading's value, 3.
    CLaserLine blind = Values({0, 0, 3, 4});
    blind.Filtering(2, LaserFilterMode::FillLeading);
    EXPECT_THAT(ReadingsOf(blind), ElementsAre(3, 3, 3, 4));
    // Without a single reading there is nothing to fill in from, so the zeros stay.
    CLaserLine dark = Values({0, 0, 0});
    dark.Filtering(2, LaserFilterMode::FillLeading);
    EXPECT_THAT(ReadingsOf(dark), ElementsAre(0, 0, 0));

    // The filter width of 2 is more than this line holds, so the loop shows that the four modes
    // cope with a single entry and leave it alone.
    CLaserLine one = Values({0});
    for (const auto mode : {LaserFilterMode::Median, LaserFilterMode::Average,
                            LaserFilterMode::BridgeGaps, LaserFilterMode::FillLeading}) {
        one.Filtering(2, mode);
        EXPECT_THAT(ReadingsOf(one), ElementsAre(0));
    }
}

TEST(LaserLine, TakesOffItsOffset) {
    CLaserLine line = Values({2, 6});
    // The offset goes in and comes out. With 2 the call returns the mean it took off, (2 + 6) / 2
    // = 4; with 1 it also returns a value of its own finding; with -1 it takes off the offset the
    // caller passes.
    double offset = 0;
    line.OffsetRemoval(offset, 2);
    EXPECT_EQ(offset, 4);
    EXPECT_THAT(ReadingsOf(line), ElementsAre(-2, 2));
    CLaserLine high = Values({1500, 2000});
    high.OffsetRemoval(offset, 1);
    EXPECT_EQ(offset, 1000);
    // The line still holds -2 and 2 from the first removal, so 0.5 more gives -2.5 and 1.5.
    offset = 0.5;
    line.OffsetRemoval(offset, -1);
    EXPECT_THAT(ReadingsOf(line), ElementsAre(-2.5, 1.5));
}

TEST(LaserLine, KeepsNoMoreValuesThanItWasMadeFor) {
    CLaserLine line = Values({1, 2});
    // Add answers with the number of entries, which stays at 2: the third value is dropped and the
    // store does not grow. Reading past the end gives 0, and a line of bare values has no point
    // objects to hand out.
    EXPECT_EQ(line.Add(3.0F), 2);
    EXPECT_EQ(line.GetAtf(2), 0.0);
    EXPECT_EQ(line.GetAt(0), nullptr);
}

TEST(LaserLine, IsArchivedInMillimetresAndReadsBackAsItWas) {
    // A laser reading in micrometres: values go to the file in millimetres, the spacing too.
    CLaserLine line = Values({1250, -40.5F});
    line.SetUnit(2);
    line.SetSpacing(0.002);
    Archive stored = Archive::ForStoring();
    line.Serialize(stored);
    const auto& bytes = stored.Stored();
    // Version, unit, spacing, capacity, size and data type make a header of 22 bytes. Two floats
    // follow, 30 bytes in all.
    ASSERT_EQ(bytes.size(), 2u + 2 + 8 + 4 + 4 + 2 + 2 * 4);
    // The second argument just picks the type to read. The copy goes through memcpy because an
    // offset such as 22 need not suit the type's alignment.
    const auto at = [&]<class T>(std::size_t offset, T) {
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    };
    EXPECT_EQ(at(0, std::uint16_t{}), 1);  // version
    EXPECT_EQ(at(2, std::uint16_t{}), 2);  // unit
    // 0.002 inches x 25.4 = 0.0508 mm. The readings go from micrometres to millimetres, 1250
    // becoming 1.25.
    EXPECT_DOUBLE_EQ(at(4, double{}), 0.0508);
    EXPECT_EQ(at(12, std::uint32_t{}), 2u);  // capacity
    EXPECT_EQ(at(16, std::uint32_t{}), 2u);  // size
    EXPECT_EQ(at(20, std::uint16_t{}), 0);   // values
    EXPECT_FLOAT_EQ(at(22, float{}), 1.25F);
    EXPECT_FLOAT_EQ(at(26, float{}), -0.0405F);
    EXPECT_THAT(ReadingsOf(line), ElementsAre(1250, -40.5F));  // unchanged by the writing

    CLaserLine read;
    Archive loading = Archive::ForLoading(bytes);
    read.Serialize(loading);
    EXPECT_EQ(read.GetUnit(), 2);
    EXPECT_DOUBLE_EQ(read.GetSpacing(), 0.002);
    EXPECT_EQ(read.GetDataType(), LaserData::Values);
    ASSERT_EQ(read.GetSize(), 2);
    // The readings went through a change of unit and a float, so they are compared with a margin.
    EXPECT_NEAR(read.GetAtf(0), 1250, 1e-3);
    EXPECT_NEAR(read.GetAtf(1), -40.5, 1e-4);

    // Points from a laser reading in inches: coordinates and readings go in millimetres.
    CLaserLine points;
    points.Create(1, LaserData::Points);
    points.SetUnit(3);
    points.Add(1.0, 2.0, -0.5, 0.125);
    Archive pointBytes = Archive::ForStoring();
    points.Serialize(pointBytes);
    // A point takes five doubles after the same 22 bytes. The first four are x, y, z and the
    // value, here 25.4 times the inches put in.
    ASSERT_EQ(pointBytes.Stored().size(), 22u + 5 * 8);
    double written[4];
    std::memcpy(written, pointBytes.Stored().data() + 22, sizeof written);
    EXPECT_THAT(written, ElementsAre(25.4, 50.8, -12.7, 3.175));
    CLaserLine back;
    Archive pointLoading = Archive::ForLoading(pointBytes.Stored());
    back.Serialize(pointLoading);
    ASSERT_EQ(back.GetSize(), 1);
    const CPointObj4& point = *back.GetAt(0);
    EXPECT_THAT((std::array{point.x, point.y, point.z, point.value}),
                ElementsAre(1.0, 2.0, -0.5, 0.125));
}

// A place where the sensor read nothing keeps its entry and its mark through the filters, the
// figures and every file form; nothing else takes its mark, and it takes no neighbour's value.
TEST(LaserLine, KeepsAPlaceWithoutAReadingThroughFiltersFiguresAndFiles) {
    constexpr float kNone = CLaserLine::kNoReading;
    const std::vector<float> readings{0, 0, 2, 2, 2, kNone, kNone, kNone, 4, 4, 4, 4,
                                      4, 4, 4, 4, 4, 4,     4,     4,     4, 4, 4, 4};
    // Lists the places without a reading. HasReading has to be asked, because the mark is a NaN
    // and compares unequal even to itself.
    const auto blind = [](const CLaserLine& line) {
        std::vector<int> places;
        for (int i = 0; i < line.GetSize(); ++i)
            if (!line.HasReading(i))
                places.push_back(i);
        return places;
    };
    for (const LaserFilterMode mode :
         {LaserFilterMode::Median, LaserFilterMode::Average, LaserFilterMode::FillLeading}) {
        CLaserLine line = Values(readings);
        line.Filtering(mode == LaserFilterMode::FillLeading ? 5 : 3, mode);
        SCOPED_TRACE(static_cast<int>(mode));
        EXPECT_THAT(blind(line), ElementsAre(5, 6, 7));
        // Place 4 has a blind neighbour. An average three wide takes the readings that exist, (2 +
        // 2) / 2 = 2; counting the blind place as 0 would give 1.33.
        EXPECT_EQ(line.ReadingAt(4), 2.0);
        EXPECT_EQ(line.ReadingAt(8), 4.0);
    }
    CLaserLine line = Values(readings);
    line.SetUnit(1);
    line.SetSpacing(0.1 / 25.4);
    double peakToValley = 0;
    ASSERT_TRUE(line.Measure(LaserMeasure::PeakToValley, nullptr, peakToValley));
    // The readings run from 0 at the front to 4 at the back, so the spread is 4 mm, and the figure
    // comes back in inches.
    EXPECT_NEAR(peakToValley, 4.0 / 25.4, 1e-12);
    double rq = -1;
    ASSERT_TRUE(line.Measure(LaserMeasure::Rq, nullptr, rq));
    // A single NaN let into the sums would turn the whole figure into NaN.
    EXPECT_TRUE(std::isfinite(rq));
    line.TiltRemoval();
    EXPECT_THAT(blind(line), ElementsAre(5, 6, 7));

    Archive stored = Archive::ForStoring();
    Values(readings).Serialize(stored);
    CLaserLine read;
    Archive loading = Archive::ForLoading(stored.Stored());
    read.Serialize(loading);
    EXPECT_THAT(blind(read), ElementsAre(5, 6, 7));

    TempInstallation installation;
    const auto folder = installation->SettingsFolder();
    CLaserArea area;
    area.Add(std::make_unique<CLaserLine>(Values(readings)));
    // The area owns the line by now, so the unit is set through it. Unit 1 is millimetres, and the
    // files carry the numbers unchanged.
    area.GetAt(0)->SetUnit(1);
    ASSERT_TRUE(area.SaveArea(folder / "blind.txt", LaserFileFormat::Text));
    std::vector<std::string> rows;
    std::ifstream text{folder / "blind.txt"};
    for (std::string row; std::getline(text, row);)
        rows.push_back(Trim(row));
    // An area of one line writes one number to a row, so a row's index is also the place's index.
    ASSERT_EQ(rows.size(), readings.size());
    EXPECT_EQ(rows[4], "2.00000");
    EXPECT_EQ(rows[5], "nan");
    EXPECT_EQ(rows[8], "4.00000");
    ASSERT_TRUE(area.SaveArea(folder / "blind.arr", LaserFileFormat::RawArray));
    const auto file = ReadFile(folder / "blind.arr");
    ASSERT_TRUE(file);
    const auto& bytes = *file;
    ASSERT_EQ(bytes.size(), 2u + 4 + 4 + 4 * 4 + readings.size() * 4);
    float values[9];
    // The heights start after 2 + 4 + 4 + 16 = 26 bytes. The nine floats read here cover places 0
    // to 8, from before the gap to just after it.
    std::memcpy(values, bytes.data() + 26, sizeof values);
    EXPECT_EQ(values[4], 2.0F);
    EXPECT_TRUE(std::isnan(values[5]));
    EXPECT_EQ(values[8], 4.0F);
}

/// A line of 40 points in millimetres, 0.1 mm apart, flat but for a bump 1 mm wide and 0.2 deep.
CLaserLine Bumped(int count = 40) {
    CLaserLine line;
    line.Create(count, LaserData::Points);
    line.SetUnit(1);
    line.SetSpacing(0.1 / 25.4);
    for (int i = 0; i < count; ++i) {
        // Entries 15 to 24 are ten steps of 0.1 mm, hence the width of 1 mm. The bump's height is
        // in millimetres while x is in inches, because the unit applies to the value.
        const bool inBump = i >= 15 && i < 25;
        line.Add(i * 0.1 / 25.4, 2.0, 0.5, inBump ? -0.2 : 0.0);
    }
    return line;
}

TEST(LaserLine, MeasuresTheDepthAndWidthOfABump) {
    const CLaserLine line = Bumped();
    double depth = 0;
    ASSERT_TRUE(line.Measure(LaserMeasure::Depth, nullptr, depth));
    EXPECT_NEAR(depth, 0.2 / 25.4, 1e-12);
    double width = 0;
    ASSERT_TRUE(line.Measure(LaserMeasure::Width, nullptr, width));
    EXPECT_NEAR(width, 1.0 / 25.4, 1e-12);
    double range = 0;
    ASSERT_TRUE(line.Measure(LaserMeasure::PeakToValley, nullptr, range));
    EXPECT_NEAR(range, 0.2 / 25.4, 1e-12);

    // Nineteen points are too few for a figure. The bump starts at entry 15 and is already among
    // them, so the refusal is not for want of a bump.
    EXPECT_FALSE(Bumped(19).Measure(LaserMeasure::PeakToValley, nullptr, range));
    double flat = 0;
    EXPECT_FALSE(Values(std::vector<float>(30, 1.0F)).Measure(LaserMeasure::Width, nullptr, flat));
    // A cut-off that leaves no interior gives no roughness.
    const double cutOff = 3.0;
    // Starts at -1, so that the 0 must have been written by Measure. The cut-off of 3 mm takes 30
    // entries from either end of a line of 40.
    double roughness = -1;
    ASSERT_TRUE(line.Measure(LaserMeasure::Ra, &cutOff, roughness));
    EXPECT_EQ(roughness, 0.0);
}

/// A line of 43 heights in millimetres, 0.1 mm apart, each `height(i)` millimetres.
CLaserLine Profile(auto height) {
    // Six ripples of seven and one entry more, so that a ripple's top lies at both ends and at the
    // middle entry, 21.
    constexpr int kCount = 43;
    CLaserLine line;
    line.Create(kCount, LaserData::Points);
    line.SetUnit(1);
    line.SetSpacing(0.1 / 25.4);
    for (int i = 0; i < kCount; ++i)
        line.Add(i * 0.1 / 25.4, 0, 0, height(i));
    return line;
}

/// A ripple of 4, -1, -1, 0, 0, -1, -1 hundredths of a millimetre: seven entries long, so the
/// seven-wide smoothing takes all of it out, and even about the middle of the line, so the line
/// fitted through the roughness is the axis itself.
CLaserLine Rippled() {
    return Profile([](int i) {
        // The seven add up to 0, so their running mean is 0 wherever a whole window fits.
        constexpr std::array kRipple{4, -1, -1, 0, 0, -1, -1};
        return 0.01 * kRipple[static_cast<std::size_t>(i % 7)];
    });
}

/// A long V, one thousandth of a millimetre per entry from its point in the middle: the
/// smoothing rounds its point and leaves the rest.
CLaserLine Vee() {
    // At the point the mean of seven is (3 + 2 + 1 + 0 + 1 + 2 + 3) / 7 = 12/7. Entries 20 and 22
    // rise from 1 to 13/7, and 19 and 23 from 2 to 16/7. That adds 4 to the plain sum of 462 and
    // gives the 466 in the mean height used below.
    return Profile([](int i) { return 0.001 * std::abs(i - 21); });
}

TEST(LaserLine, TakesRoughnessAndWavinessFiguresOfTheProfile) {
    const double ripple = 0.01 / 25.4;  // inches
    const double slope = 0.001 / 25.4;
    const double widerCutOff = 1.1;  // eleven entries
    // One figure with the value it should have. The cut-off is borrowed: null asks for the
    // default, and otherwise it must point to something that outlives the table, as widerCutOff
    // does.
    struct Case {
        const char* name;
        CLaserLine line;
        LaserMeasure what;
        const double* cutOff;
        double expected;
    };
    // For Ra, entries 7 to 34 are four ripples whose absolute values sum to 8, and entry 35 adds
    // 4: 36 over 29 entries. For Rq the squares make 4 x 20 + 16 = 96. With eleven entries cut
    // off, 11 to 31 remain and give 24 / 21 = 8/7. Straightness is the largest distance from the
    // mean, 4 - 4/43 = 168/43.
    const Case cases[] = {
        // The ripple is all roughness; the figures are taken from entry 7 to entry 35.
        {"Ra", Rippled(), LaserMeasure::Ra, nullptr, 36.0 / 29 * ripple},
        {"Rq", Rippled(), LaserMeasure::Rq, nullptr, std::sqrt(96.0 / 29) * ripple},
        {"Rt", Rippled(), LaserMeasure::Rt, nullptr, 5 * ripple},
        // The largest spread within one run of seven, from a top at 4 down to 0.
        {"Rmax", Rippled(), LaserMeasure::Rmax, nullptr, 4 * ripple},
        // A cut-off of eleven entries leaves three whole ripples inside.
        {"Ra, cut off", Rippled(), LaserMeasure::Ra, &widerCutOff, 8.0 / 7 * ripple},
        {"Rq, cut off", Rippled(), LaserMeasure::Rq, &widerCutOff, std::sqrt(20.0 / 7) * ripple},
        // The heights unfiltered, about their mean of 4/43.
        {"straightness", Rippled(), LaserMeasure::Straightness, nullptr, 168.0 / 43 * ripple},
        // The smoothed V about its mean height of 466/43 steps.
        {"Wa", Vee(), LaserMeasure::Wa, nullptr, 10912.0 / 1247 * slope},
        {"Wq", Vee(), LaserMeasure::Wq, nullptr, 2 * std::sqrt(10456238.0 / 375347) * slope},
        {"Wt", Vee(), LaserMeasure::Wt, nullptr, (14 - 12.0 / 7) * slope},
        // Smoothed, the ripple is flat inside but for its ends, which the figures leave out.
        {"Wa of the ripple", Rippled(), LaserMeasure::Wa, nullptr, 8.0 / 43 * ripple},
        {"Wt of the ripple", Rippled(), LaserMeasure::Wt, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case. One case expects 0, which a result preset to 0 would pass without
        // having been written.
        double result = -1;
        ASSERT_TRUE(c.line.Measure(c.what, c.cutOff, result)) << c.name;
        EXPECT_NEAR(result, c.expected, 1e-12) << c.name;
    }
}

TEST(LaserLine, GivesNoHeightWhereTheCutOffLeavesNothingInside) {
    const double cutOff = 3.0;  // thirty entries at either end
    for (const LaserMeasure what :
         {LaserMeasure::Ra, LaserMeasure::Rt, LaserMeasure::Wq, LaserMeasure::Wt}) {
        double result = -1;
        // Thirty entries from either end of 43 overlap, so no entry is left. Measure still answers
        // true and gives 0.
        ASSERT_TRUE(Rippled().Measure(what, &cutOff, result));
        EXPECT_EQ(result, 0.0) << static_cast<int>(what);
    }
}

TEST(LaserLine, LevelsATiltedLine) {
    CLaserLine line;
    line.Create(10, LaserData::Values);
    line.SetUnit(1);
    line.SetSpacing(0.1 / 25.4);
    for (int i = 0; i < 10; ++i)
        line.Add(static_cast<float>(0.3 + 0.001 * i));
    // The line rises from 0.3 to 0.309. Levelling keeps the height of the first entry and brings
    // the others to it, not to the mean of 0.3045. The margin below allows for values stored as
    // floats.
    line.TiltRemoval();
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(line.ReadingAt(i), 0.3, 1e-5) << i;
}

TEST(LaserLine, MarksTheFarthestPointsAsOutliers) {
    CLaserLine line;
    line.Create(6, LaserData::Points);
    // The offsets lie in y, and x is the number of points already there. Distance decides and not
    // sign, so -0.5 and 0.3 are the two farthest.
    for (const double off : {0.0, 0.0, 0.3, 0.0, -0.5, 0.0})
        line.Add(line.GetSize(), off, 0, 0);
    // The flags come in with one entry for each point, set to true, and Outlier clears those of
    // the points to leave out.
    std::vector<bool> keep(6, true);
    ASSERT_TRUE(line.Outlier(2, keep));
    EXPECT_THAT(keep, ElementsAre(true, true, false, true, false, true));
}

// Reads the file as bytes, so the checks see line ends as they were written. An unreadable file
// gives an empty text, which fails the comparisons instead of stopping the test.
std::string TextOf(const std::filesystem::path& file) {
    const auto bytes = ReadFile(file);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string{};
}

TEST(LaserArea, SavesEveryFileFormAndReadsBackTheReadableOnes) {
    TempInstallation installation;
    const auto folder = installation->SettingsFolder();
    // Two lines of three points, 0.1 mm apart along a line and 0.5 mm from line to line.
    const CLaserArea area = Scanned();

    ASSERT_TRUE(area.SaveArea(folder / "scan.lsr", LaserFileFormat::Archive));
    CLaserArea archived;
    ASSERT_TRUE(archived.OpenArea(folder / "scan.lsr"));
    ASSERT_EQ(archived.GetSize(), 2);
    EXPECT_NEAR(archived.GetGridY(), 0.5 / 25.4, 1e-15);
    EXPECT_NEAR(archived.GetOrigin()[1], 2.0, 1e-12);
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 3; ++k) {
            const CPointObj4& read = *archived.GetAt(row)->GetAt(k);
            const CPointObj4& written = *area.GetAt(row)->GetAt(k);
            // Coordinates go to the file in millimetres, and the way there and back through 25.4
            // can cost the last bits, hence a margin and not equality.
            EXPECT_NEAR(read.x, written.x, 1e-15);
            EXPECT_NEAR(read.y, written.y, 1e-15);
            EXPECT_DOUBLE_EQ(read.value, written.value);
        }
    }
    EXPECT_NEAR(archived.GetAt(1)->GetSpacing(), 0.1 / 25.4, 1e-15);

    ASSERT_TRUE(area.SaveArea(folder / "scan.TAI", LaserFileFormat::Text, LaserTextLayout::Tai));
    const std::string tai = TextOf(folder / "scan.TAI");
    EXPECT_THAT(tai, HasSubstr("Number of scans in x-direction: 3;\r\n"));
    EXPECT_THAT(tai, HasSubstr("Number of scans in y-direction: 2;\r\n"));
    EXPECT_THAT(tai, HasSubstr("[SOD]\r\n0.00000   0.00000   0.00000     \r\n"));
    // The file's x count is the points a line, which reads back as that many lines.
    CLaserArea fromTai;
    ASSERT_TRUE(fromTai.OpenArea(folder / "scan.TAI"));
    ASSERT_EQ(fromTai.GetSize(), 3);
    EXPECT_EQ(fromTai.GetAt(0)->GetSize(), 2);
    // Coordinates read from this text form stay in the file's millimetres: 0.1 and not 0.1 / 25.4.
    EXPECT_NEAR(fromTai.GetAt(1)->GetAt(0)->x, 0.1, 1e-12);
    EXPECT_NEAR(fromTai.GetAt(0)->GetAt(1)->value, 0.25, 1e-12);  // the second line's first

    ASSERT_TRUE(
        area.SaveArea(folder / "scan.xyz", LaserFileFormat::Text, LaserTextLayout::PointCloud));
    // Two rows of 34 characters: three numbers padded to fixed columns, 32 characters, and a line
    // end of two.
    EXPECT_EQ(TextOf(folder / "scan.xyz").substr(0, 68),
              "0.00000   0.00000   0.00000     \r\n0.10000   0.00000   0.25000     \r\n");
    ASSERT_TRUE(area.SaveArea(folder / "scan.txt", LaserFileFormat::Text));
    // The plain layout gives a row to a place and a column to a line, so 0 and 0.25 are the first
    // values of the two lines.
    EXPECT_EQ(TextOf(folder / "scan.txt").substr(0, 22), "0.00000   0.25000   \r\n");
    ASSERT_TRUE(
        area.SaveArea(folder / "scan.pos", LaserFileFormat::Text, LaserTextLayout::Positions));
    EXPECT_THAT(TextOf(folder / "scan.pos"), HasSubstr("10.00000  20.00000  0.00000     "));

    ASSERT_TRUE(area.SaveArea(folder / "scan.arr", LaserFileFormat::RawArray));
    const auto raw = ReadFile(folder / "scan.arr");
    ASSERT_TRUE(raw);
    ASSERT_EQ(raw->size(), 2u + 4 + 4 + 4 * 4 + 6 * 4);
    float last = 0;
    // The last four bytes are the height of the last point of the second line.
    std::memcpy(&last, raw->data() + raw->size() - 4, 4);
    EXPECT_FLOAT_EQ(last, 0.75F);
}

TEST(LaserArea, LevelsItselfByThePlaneThroughItsCornersKeepingWhatStandsUpUp) {
    // Three lines of four points on the plane z = 0.5 + 0.01 x + 0.02 y, with one point 0.03
    // above it and one 0.02 below. Levelled, the plane's points lie at the first corner's 0.5;
    // the two others 0.03 and 0.02 from it, across the plane: / sqrt(1 + 0.01^2 + 0.02^2).
    const auto plane = [](double x, double y) { return 0.5 + 0.01 * x + 0.02 * y; };
    // The two odd points, (1, 1) and (2, 2), keep clear of the corners, which have k of 0 or 3 and
    // row 0 or 2. On a corner they would tilt the plane that the levelling takes off.
    const auto off = [](int k, int row) {
        return k == 1 && row == 1 ? 0.03 : k == 2 && row == 2 ? -0.02 : 0.0;
    };
    CLaserArea area;
    area.SetDataType(1);
    for (int row = 0; row < 3; ++row) {
        auto line = std::make_unique<CLaserLine>();
        line->Create(4, LaserData::Points);
        for (int k = 0; k < 4; ++k)
            line->Add(k, row, 0.0, plane(k, row) + off(k, row));
        area.Add(std::move(line));
    }
    area.TiltRemoval();
    // What stands up is measured at right angles to the tilted plane, so 0.03 shrinks by 1.00025
    // to about 0.02999.
    const double across = std::sqrt(1 + 0.01 * 0.01 + 0.02 * 0.02);
    for (int row = 0; row < 3; ++row) {
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(area.GetAt(row)->GetAt(k)->value, 0.5 + off(k, row) / across, 1e-12)
                << k << ", " << row;
    }

    // A single line, or a first line of one point, is left as it is.
    CLaserArea single;
    single.SetDataType(1);
    auto line = std::make_unique<CLaserLine>();
    line->Create(4, LaserData::Points);
    for (int k = 0; k < 4; ++k)
        line->Add(k, 0, 0.0, plane(k, 0));
    single.Add(std::move(line));
    // One line fixes no plane across the lines, so even the last point keeps its tilted height of
    // 0.53.
    single.TiltRemoval();
    EXPECT_EQ(single.GetAt(0)->GetAt(3)->value, plane(3, 0));
}

TEST(LaserArea, ExportsItsGridAsTheArrayItsHeaderCounts) {
    // A grid area: 3 x 2 heights, written as 0, 0, the steps in millimetres and six heights, none
    // missing where no grid was made.
    TempInstallation installation;
    const auto file = installation->SettingsFolder() / "grid.arr";
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made ? "grid made" : "no grid");
        CLaserArea area = Scanned();
        if (made) {
            // This call makes the grid's store. The call after it runs in both rounds and makes
            // none itself, as GetData shows.
            ASSERT_TRUE(area.InitData(1, 3, 2));
        }
        ASSERT_TRUE(area.InitData(2, 3, 2));
        EXPECT_EQ(area.GetData() != nullptr, made);
        ASSERT_TRUE(area.SaveArea(file, LaserFileFormat::RawArray));
        const auto raw = ReadFile(file);
        ASSERT_TRUE(raw);
        ASSERT_EQ(raw->size(), 2u + 4 + 4 + 4 * 4 + 6 * 4);
        // Starts at 9, so that the 0 checked below must have come from the file.
        std::uint16_t version = 9;
        std::uint32_t across = 0;
        std::uint32_t down = 0;
        // Four header floats, of which the last two are the steps of 0.1 and 0.5 mm, then the 3 x
        // 2 heights.
        std::array<float, 10> floats{};
        std::memcpy(&version, raw->data(), 2);
        std::memcpy(&across, raw->data() + 2, 4);
        std::memcpy(&down, raw->data() + 6, 4);
        std::memcpy(floats.data(), raw->data() + 10, 40);
        EXPECT_EQ(version, 0);
        EXPECT_EQ(across, 3u);
        EXPECT_EQ(down, 2u);
        EXPECT_THAT(floats, ElementsAre(0.0F, 0.0F, FloatEq(0.1F), FloatEq(0.5F), 0.0F, 0.0F, 0.0F,
                                        0.0F, 0.0F, 0.0F));
    }
}

// An array file holds as many entries for every line; it cannot hold lines of other lengths, and
// cutting them to the shortest would lose readings without a word.
TEST(LaserArea, SavesNoArrayOfLinesOfUnequalLength) {
    TempInstallation installation;
    // Stands ready before the save, because it collects the message that the refusal shows.
    ScriptedDesktop desktop;
    const auto file = installation->SettingsFolder() / "scan.arr";
    CLaserArea area;
    area.SetDataType(1);
    for (const int size : {1000, 200}) {
        auto line = std::make_unique<CLaserLine>();
        line->Create(size, LaserData::Points);
        line->SetUnit(1);
        for (int k = 0; k < size; ++k)
            line->Add(k * 0.001, 0.0, 0.0, 0.5);
        area.Add(std::move(line));
    }
    EXPECT_FALSE(area.SaveArea(file, LaserFileFormat::RawArray));
    // The refusal may leave nothing behind, not even a file with a header.
    EXPECT_FALSE(std::filesystem::exists(file));
    const auto messages = desktop.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages.front(), HasSubstr("length"));

    // The other forms keep every reading.
    EXPECT_TRUE(
        area.SaveArea(installation->SettingsFolder() / "scan.lsr", LaserFileFormat::Archive));
}

TEST(LaserArea, RefusesFilesItCannotRead) {
    TempInstallation installation;
    const auto folder = installation->SettingsFolder();
    // The header promises two points, but the data holds a single row of two numbers.
    ASSERT_TRUE(SaveText(folder / "short.tai",
                         "Number of scans in x-direction: 2;\nNumber of scans in y-direction: "
                         "1;\n[SOD]\n1.0 2.0\n"));
    CLaserArea area;
    EXPECT_FALSE(area.OpenArea(folder / "short.tai"));
    // Without the colon the count cannot be taken from the header line.
    ASSERT_TRUE(SaveText(folder / "nocolon.tai", "Number of scans in x-direction 2\n[SOD]\n"));
    EXPECT_FALSE(area.OpenArea(folder / "nocolon.tai"));
    // An archive cut off after its first byte.
    ASSERT_TRUE(SaveText(folder / "cut.lsr", "\x01"));
    EXPECT_FALSE(area.OpenArea(folder / "cut.lsr"));
    EXPECT_FALSE(area.OpenArea(folder / "scan.dat"));
}

TEST(LaserArea, EvaluatesAllItsLines) {
    CLaserArea area;
    // Two lines with the same bump must give 0.2 mm again, and not the sum of 0.4.
    for (const int count : {40, 40}) {
        auto line = std::make_unique<CLaserLine>(Bumped(count));
        area.Add(std::move(line));
    }
    double depth = 0;
    ASSERT_TRUE(area.Measure(LaserMeasure::Depth, nullptr, depth));
    EXPECT_NEAR(depth, 0.2 / 25.4, 1e-12);
    CLaserArea flat;
    flat.Add(std::make_unique<CLaserLine>(Values(std::vector<float>(30, 1.0F))));
    EXPECT_FALSE(flat.Measure(LaserMeasure::PeakToValley, nullptr, depth));
}

TEST(LaserArea, CorrectsHeightsThroughItsMapAndKeepsIt) {
    CLaserArea area;
    area.CreateMap(3);
    // The arguments are the entry's index, its x and y, and its height.
    area.SetMap(0, 0, 0, 2);
    area.SetMap(1, 1, 0, 5);
    area.SetMap(2, 0, 1, 3);
    ASSERT_TRUE(area.GenerateMap());
    // GenerateMap takes the first height, which is also the lowest, off the three: 2, 5 and 3
    // become 0, 3 and 1.
    EXPECT_EQ(area.GetMap(0)->value, 0);
    EXPECT_EQ(area.GetMap(1)->value, 3);
    EXPECT_EQ(area.GetMap(2)->value, 1);
    // The point lies nearest to entry 1 at (1, 0). It comes down from 10 to 5, by the 5 set there,
    // which is the 3 now kept plus the 2 taken off.
    std::array<double, 3> point{0.9, 0.1, 10};
    ASSERT_TRUE(area.DoMap(-1, point));
    EXPECT_EQ(point[2], 5);
    // A point far from the map's entries also counts as a success and keeps its height.
    std::array<double, 3> far{200000, 0, 10};
    ASSERT_TRUE(area.DoMap(-1, far));
    EXPECT_EQ(far[2], 10);

    TempInstallation installation;
    const auto file = installation->SettingsFolder() / "lasermap.pst";
    ASSERT_TRUE(area.SaveMap(file));
    CLaserArea reloaded;
    ASSERT_TRUE(reloaded.OpenMap(file));
    // The file holds the reduced heights, so entry 1 comes back as 3 and not as the 5 that was
    // set.
    ASSERT_EQ(reloaded.GetMapCount(), 3);
    EXPECT_EQ(reloaded.GetMap(1)->value, 3);
}

}  // namespace
}  // namespace kep

namespace kep {
namespace {

/// A spreadsheet link that keeps what is poked, "column,row=text".
class SheetEngine : public CEngine {
public:
    // Just the link to the sheet can be connected; the other conversations count as closed
    // whatever the flag says.
    bool IfDDEConnected(Conversation link) override {
        return connected && link == Conversation::Sheet;
    }
    // Writes down the cells in the order of the calls, and the test compares that order too.
    bool DDEPokeCell(int column, int row, std::string_view text) override {
        cells.push_back(fmt::format("{},{}={}", column, row, text));
        return true;
    }

    bool connected = true;
    std::vector<std::string> cells;
};

// A place where the sensor read nothing leaves its cell empty, as the list shows it, and the
// entries after it stay in their columns.
TEST(LaserSending, PutsEachLineInARowOfTheSpreadsheet) {
    SheetEngine engine;
    engine.GetControl().resultDigits = 2;
    auto values = std::make_unique<CLaserLine>(Values({1.5f, CLaserLine::kNoReading, -2.25f}));
    auto points = std::make_unique<CLaserLine>();
    points->Create(3, LaserData::Points);
    // The coordinates are 9 throughout, so that one sent in place of the value would show.
    points->Add(9, 9, 9, 0.126);
    points->Add(9, 9, 9, 3);
    // The order of adding decides the row: the values go to row 1 and the points to row 2. The
    // engine owns both from here on.
    engine.AddLaserLine(std::move(values));
    engine.AddLaserLine(std::move(points));

    // With 1 the call succeeds and pokes no cell. With 2 it pokes one cell for an entry, with
    // columns and rows counted from 1 and two digits after the point, so 0.126 goes out as 0.13.
    EXPECT_TRUE(engine.SendLaserData(1));
    EXPECT_THAT(engine.cells, ::testing::IsEmpty());
    EXPECT_TRUE(engine.SendLaserData(2));
    EXPECT_THAT(engine.cells, ElementsAre("1,1=1.50", "2,1=", "3,1=-2.25", "1,2=0.13", "2,2=3.00"));

    engine.cells.clear();
    // The cells were cleared first, so an empty list shows that a closed link gets nothing at all.
    engine.connected = false;
    EXPECT_FALSE(engine.SendLaserData(2));
    EXPECT_THAT(engine.cells, ::testing::IsEmpty());
}

TEST(CountGroups, KeepFiveListsOfPositions) {
    CEngine engine;
    // Group 7 lies past the five lists, 0 to 4. Its entry is dropped and its total stays 0.
    for (const int group : {0, 4, 4, 4, 7}) {
        auto entry = std::make_unique<CPosObj>();
        // The number is made of the group and the position, so group 4 gets 40, 41 and 42. After
        // position 0 is deleted, 41 comes first.
        entry->m_nNumber = engine.GetCountTotal(group) + 10 * group;
        engine.AddCount(group, std::move(entry));
    }
    EXPECT_EQ(engine.GetCountTotal(4), 3);
    EXPECT_EQ(engine.GetCountTotal(7), 0);
    engine.DeleteCount(4, 0);
    EXPECT_EQ(engine.GetCount(4, 0)->m_nNumber, 41);
    // There is no position 5, so this changes nothing. Two entries remain, and position 2 is just
    // past the end.
    engine.DeleteCount(4, 5);
    EXPECT_EQ(engine.GetCount(4, 2), nullptr);
    engine.ClearCount(4);
    EXPECT_EQ(engine.GetCountTotal(4), 0);
    EXPECT_EQ(engine.GetCountTotal(0), 1);
    engine.ClearCount(kAllCountGroups);
    EXPECT_EQ(engine.GetCountTotal(0), 0);
}

TEST(LaserHeightMap, IsMadeFromTheStepsWhoseHeightTheLaserRead) {
    TempInstallation installation;
    CEngine engine;
    // The map file goes into this folder, so the path is set before the first attempt.
    engine.SetPath(installation->SettingsFolder());
    // Without steps there are no heights to take, so the call fails and writes no file.
    EXPECT_FALSE(engine.GenerateLaserMap(0));
    EXPECT_FALSE(FileExists(installation->SettingsFolder() / "lasermap.pst"));
    for (const double z : {2.0, 5.0, 3.0}) {
        CItem item;
        item.m_strName = engine.AssignItemName(NameSlot::Point);
        // The height is the third number and serves as x too, which puts the three points at 2, 5
        // and 3 along the axis.
        item.m_dPoint = {z, 0, z, 0};
        item.m_wMark = 1;
        engine.AddItem(item);
    }
    ASSERT_TRUE(engine.GenerateLaserMap(0));
    CLaserArea saved;
    ASSERT_TRUE(saved.OpenMap(installation->SettingsFolder() / "lasermap.pst"));
    ASSERT_EQ(saved.GetMapCount(), 3);
    EXPECT_EQ(saved.GetMap(1)->value, 3);
    // Nearest to the step at x = 5, whose height was 5, so 7 comes down to 2. The same engine that
    // made the map applies it, without opening the file by hand.
    std::array<double, 3> point{4.9, 0, 7};
    EXPECT_TRUE(engine.MapLaserData(-1, point));
    EXPECT_EQ(point[2], 2);
}

}  // namespace
}  // namespace kep
