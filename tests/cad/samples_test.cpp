// Drawings written by other programs, read to the digit that each file gives.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "cad/dxf_convert.h"
#include "cad/excellon_convert.h"
#include "cad/figures.h"
#include "cad/iges_convert.h"

namespace kep {
namespace {

const std::filesystem::path kSamples{KEP_CAD_SAMPLES};
constexpr double kInchesPerMm = 1 / 25.4;
constexpr double kRadiansPerDegree = 3.1415926 / 180;

template <class Converter>
void ImportSample(Converter& converter, std::string_view name) {
    ASSERT_TRUE(converter.OpenToRead(kSamples / name));
    ASSERT_TRUE(converter.Import());
    converter.Close();
}

/// The float nearest to a value of the file, within what a float holds of a number that size.
void ExpectValue(float actual, double expected, std::string_view what) {
    EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::abs(expected))) << what;
}

void ExpectValues(const CEntity& entity, const std::vector<double>& values) {
    SCOPED_TRACE(entity.m_strName);
    for (std::size_t i = 0; i < values.size(); ++i)
        ExpectValue(entity.m_fValue[i], values[i], fmt::format("value {}", i));
}

TEST(CadSamples, ADrawingsArcsCirclesAndLinesKeepEveryDigitAndDirection) {
    // Among texts, dimensions and ellipses: 2 arcs, 3 circles and 5 lines, in drawing units.
    CDXFConvert converter;
    converter.SetNameType(CadNameType::KindAndNumber);
    ImportSample(converter, "r12-arcs-circles.dxf");
    ASSERT_EQ(converter.GetCount(), 10);
    const auto& figures = converter.Entities();
    const std::vector<std::pair<EntityType, std::string_view>> kinds{
        {EntityType::Arc, "Arc1"},       {EntityType::Arc, "Arc2"},
        {EntityType::Circle, "Circle1"}, {EntityType::Circle, "Circle2"},
        {EntityType::Circle, "Circle3"}, {EntityType::Line, "Line1"},
        {EntityType::Line, "Line2"},     {EntityType::Line, "Line3"},
        {EntityType::Line, "Line4"},     {EntityType::Line, "Line5"}};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(figures[i].m_wType, kinds[i].first) << i;
        EXPECT_EQ(figures[i].m_strName, kinds[i].second) << i;
    }
    // Both arcs of radius 1005 about (0, 880.02): one from -90 to 0 degrees, the other 0 to 90,
    // counter-clockwise as the file draws them.
    ExpectValues(figures[0], {1.14e-13, 880.02, 0, 1005, -90 * kRadiansPerDegree, 6e-15});
    ExpectValues(figures[1], {1.14e-13, 880.02, 0, 1005, -6e-15, 90 * kRadiansPerDegree});
    ExpectValues(figures[2], {0, 0, 0, 119.98});
    ExpectValues(figures[3], {0, -239.98, 0, 115});
    ExpectValues(figures[4], {322.082150115797, -166.736569741074, 0, 90.2});
    ExpectValues(figures[5], {0, 0, 0, 693.18577329579, -310.908702113589, 0, 119.241201324937,
                              80.98676872592, 0});
    ExpectValues(figures[6], {0, 0, 0, 693.18577329579, -310.908702113589, 0, 355.677605635802,
                              296.613041136909, 0});
    ExpectValues(figures[7], {0, 0, 0, 855, -985, 0, 693.18577329579, -310.908702113589, 0});
    ExpectValues(figures[8], {0, 0, 0, 305.942278986937, -46.4947169606617, 0, 465.467194559812,
                              98.9894905238621, 0});
    ExpectValues(figures[9], {0, 0, 0, 336.125758418718, -67.1043184120242, 0, 512.004432617711,
                              15.2214911091627, 0});
}

struct DrillSample {
    std::string_view file;
    std::size_t holes;
    std::vector<double> first, last;  // x, y, radius in inches
    double sumX, sumY;
};

TEST(CadSamples, BoardDrillFilesGiveEveryHoleInInches) {
    // Both metric with three decimals: one leaves out the leading zeros, one writes all six digits.
    const std::vector<DrillSample> samples{
        {"eagle.drl", 39, {25.679, 9.449, 1.016 / 2}, {8.890, 19.050, 0.813 / 2}, 1320.8, 361.95},
        {"fritzing.drl",
         482,
         {19.018, 3.481, 3.20 / 2},
         {66.750, 12.141, 0.50 / 2},
         21653.523,
         20793.558}};
    for (const DrillSample& sample : samples) {
        SCOPED_TRACE(sample.file);
        CExcellonConvert converter;
        ImportSample(converter, sample.file);
        const auto& holes = converter.Entities();
        ASSERT_EQ(holes.size(), sample.holes);
        double sumX = 0;
        double sumY = 0;
        for (const CEntity& hole : holes) {
            EXPECT_EQ(hole.m_wType, EntityType::Circle);
            sumX += hole.m_fValue[kCentreValue];
            sumY += hole.m_fValue[kCentreYValue];
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const EntityValue at = i < 2 ? EntityValue(kCentreValue + i) : kRadiusValue;
            ExpectValue(holes.front().m_fValue[at], sample.first[i] * kInchesPerMm, "first");
            ExpectValue(holes.back().m_fValue[at], sample.last[i] * kInchesPerMm, "last");
        }
        EXPECT_NEAR(sumX, sample.sumX * kInchesPerMm, 1e-4);
        EXPECT_NEAR(sumY, sample.sumY * kInchesPerMm, 1e-4);
    }
}

TEST(CadSamples, AnIgesFilesFiguresComeInInchesWhereItsMatricesPutThem) {
    // Millimetres: among B-splines, conics, composite curves and copious data, 4 lines and 4 arcs
    // of entity 100, one a full circle; two lines and two arcs are moved by a matrix each.
    CIGESConvert converter;
    converter.SetNameType(CadNameType::KindAndNumber);
    ImportSample(converter, "igesio-curves.igs");
    const auto& figures = converter.Entities();
    ASSERT_EQ(figures.size(), 8u);
    std::vector<std::string> names;
    for (const CEntity& figure : figures)
        names.push_back(figure.m_strName);
    EXPECT_EQ(names, (std::vector<std::string>{"Line1", "Line2", "Line3", "Circle1", "Arc1", "Arc2",
                                               "Line4", "Arc3"}));
    const double mm = kInchesPerMm;
    const double pi = 3.14159265358979;
    // The same line from (0, -1) to (1, 1), shifted 4 and 2 along X, then where it stands.
    ExpectValues(figures[0], {0, 0, 0, 4 * mm, -1 * mm, 0, 5 * mm, 1 * mm, 0});
    ExpectValues(figures[1], {0, 0, 0, 2 * mm, -1 * mm, 0, 3 * mm, 1 * mm, 0});
    ExpectValues(figures[2], {0, 0, 0, 0, -1 * mm, 0, 1 * mm, 1 * mm, 0});
    ExpectValues(figures[3], {-1.25 * mm, 0, 0, 1 * mm});
    // From -120 to 90 degrees about the origin, shifted 1.25 along X.
    ExpectValues(figures[4], {1.25 * mm, 0, 0, 1 * mm, -2 * pi / 3, pi / 2});
    // The lower half of a circle of radius 1.5, turned half about Y and shifted to (0.5, -1): seen
    // from above it is still the lower half, from 180 to 0 degrees counter-clockwise.
    ExpectValues(figures[5], {0.5 * mm, -1 * mm, 0, 1.5 * mm, pi, 0});
    ExpectValues(figures[6], {0, 0, 0, -1 * mm, -1 * mm, 0, 1 * mm, 1 * mm, 0});
    // From (1, 1) about (-0.5, 1) to (-2, 1): the upper half, from 0 to pi.
    ExpectValues(figures[7], {-0.5 * mm, 1 * mm, 0, 1.5 * mm, 0, pi});
}

}  // namespace
}  // namespace kep
