// What a program step's figure becomes in a drawing file, and what an imported drawing becomes in
// the document.
#include <gmock/gmock.h>

#include <numbers>

#include "app/cad/cad_import.h"
#include "app/document/document.h"
#include "app/graphics/drawers/drawer_table.h"
#include "engine/tools/finders/tool.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// Slot i of the values holds i + 0.5, so point 1 is (0.5, 1.5, 2.5), point 2 is (3.5, 4.5, 5.5)
// and so on. No two slots are alike, so a value that an export swaps, shifts or drops shows up in
// the comparison.
CDraw Figure(EntityType type, std::string name = {}) {
    CDraw figure;
    figure.m_wType = type;
    figure.m_strName = std::move(name);
    for (std::size_t i = 0; i < figure.m_fValue.size(); ++i)
        figure.m_fValue[i] = 0.5F + static_cast<float>(i);
    return figure;
}

CEntity Entity(EntityType type, EntityValues values) {
    CEntity entity;
    entity.m_wType = type;
    entity.m_fValue = values;
    return entity;
}

// The centre takes slots 0 to 2, with z left at 0, and the radius takes slot 3. The import tests
// read their results back by the same indices.
CEntity Circle(float x, float y, float radius) {
    return Entity(EntityType::Circle, {x, y, 0, radius});
}

/// Point n (1 to 4) of an entity.
std::array<float, 3> PointOf(const CEntity& entity, int n) {
    // Three floats in a row make a point, so point 3 starts at slot 6.
    const auto at = static_cast<std::size_t>((n - 1) * 3);
    return {entity.m_fValue[at], entity.m_fValue[at + 1], entity.m_fValue[at + 2]};
}

// Exports figures against a started program. The drawer table is built from the document, so Start
// has to come before Build.
class DrawerExport : public ProgramTest {
protected:
    void SetUp() override {
        Start();
        drawers.Build(Doc());
    }

    // ExportItem hands its entities back through the vector. Starting from an empty one makes the
    // returned size the number of entities that this one figure became.
    std::vector<CEntity> Export(const CDraw& figure) {
        std::vector<CEntity> entities;
        drawers.ExportItem(figure, entities);
        return entities;
    }

    CDrawerTable drawers;
};

TEST_F(DrawerExport, FiguresThatAFileHoldsGoAsThemselvesWithTheirNameCutToEleven) {
    for (const EntityType type : {EntityType::Point, EntityType::Line, EntityType::Arc,
                                  EntityType::Circle, EntityType::Distance}) {
        const CDraw figure = Figure(type, "Circle12");
        const std::vector<CEntity> entities = Export(figure);
        // An ASSERT, because the checks after it index entities[0], which an empty export would
        // not have.
        ASSERT_EQ(entities.size(), 1u) << static_cast<int>(type);
        EXPECT_EQ(entities[0].m_wType, type);
        EXPECT_EQ(entities[0].m_strName, "Circle12");
        EXPECT_EQ(entities[0].m_fValue, figure.m_fValue);
    }
    // The cut falls after the eleventh character: nine for "OuterBore" and two for "Di". The eight
    // characters of "Circle12" above stay whole.
    EXPECT_EQ(Export(Figure(EntityType::Circle, "OuterBoreDiameter1"))[0].m_strName, "OuterBoreDi");
    // Characters are counted, not bytes.
    EXPECT_EQ(Export(Figure(EntityType::Point, "Bohrung-Ø-123456"))[0].m_strName, "Bohrung-Ø-1");
}

TEST_F(DrawerExport, QuadrilateralsBecomeTheirFourEdgesAndSolidsNothing) {
    for (const EntityType type : {EntityType::Plane, EntityType::Slot}) {
        const CDraw figure = Figure(type, "P");
        const std::vector<CEntity> edges = Export(figure);
        ASSERT_EQ(edges.size(), 4u);
        const CEntity corners = Entity(type, figure.m_fValue);
        // Start and end corner of each edge. The order is not a walk round the outline: the second
        // edge runs from 3 to 2 and the fourth from 1 to 4. Reversing an edge would draw the same
        // outline but fail here.
        const std::array<std::pair<int, int>, 4> expected{{{1, 2}, {3, 2}, {3, 4}, {1, 4}}};
        for (std::size_t i = 0; i < edges.size(); ++i) {
            EXPECT_EQ(edges[i].m_wType, EntityType::Line);
            EXPECT_EQ(edges[i].m_strName, "");
            // A line keeps its ends in points 2 and 3, so the start is looked up as point 2 and
            // the end as point 3.
            EXPECT_EQ(PointOf(edges[i], 2), PointOf(corners, expected[i].first)) << i;
            EXPECT_EQ(PointOf(edges[i], 3), PointOf(corners, expected[i].second)) << i;
        }
    }
    for (const EntityType type : {EntityType::Sphere, EntityType::Cylinder, EntityType::Cone})
        EXPECT_TRUE(Export(Figure(type)).empty());
}

TEST_F(DrawerExport, AnAngleAddsTheLineThatJoinsTheInnerEndsOfItsLegs) {
    const CDraw angle = Figure(EntityType::Angle, "A1");
    const std::vector<CEntity> entities = Export(angle);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].m_wType, EntityType::Angle);
    const CEntity legs = Entity(EntityType::Angle, angle.m_fValue);
    EXPECT_EQ(entities[1].m_wType, EntityType::Line);
    // The joining line runs from the angle's point 3 to its point 2, here from (6.5, 7.5, 8.5) to
    // (3.5, 4.5, 5.5).
    EXPECT_EQ(PointOf(entities[1], 2), PointOf(legs, 3));
    EXPECT_EQ(PointOf(entities[1], 3), PointOf(legs, 2));
}

TEST_F(DrawerExport, AToolsEdgePointsAreJoinedEachToTheNextAtTheStepsHeight) {
    CTool tool;
    // The points lie on a curve: (0, 0), (0.1, 0.02), (0.2, 0.08), (0.3, 0.18), (0.4, 0.32). Each
    // line therefore has its own slope, and a skipped or repeated point cannot go unnoticed.
    for (int i = 0; i < 5; ++i)
        tool.m_pEdge.push_back({.x = 0.1 * i, .y = 0.02 * i * i});
    std::vector<CEntity> lines;
    drawers.ExportTool(tool, 0.75, lines);
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const EdgeStruct& from = tool.m_pEdge[i];
        const EdgeStruct& to = tool.m_pEdge[i + 1];
        // Edge points are doubles and entity values are floats, so the expected x and y are
        // narrowed before the exact comparison. The z comes from the height argument.
        EXPECT_EQ(PointOf(lines[i], 2), (std::array<float, 3>{static_cast<float>(from.x),
                                                              static_cast<float>(from.y), 0.75F}));
        EXPECT_EQ(PointOf(lines[i], 3), (std::array<float, 3>{static_cast<float>(to.x),
                                                              static_cast<float>(to.y), 0.75F}));
    }
    // Five points gave four lines, so a single point has no neighbour to join and gives none.
    CTool single;
    single.m_pEdge.push_back({.x = 1, .y = 1});
    lines.clear();
    drawers.ExportTool(single, 0, lines);
    EXPECT_TRUE(lines.empty());
}

// The form depends on how far the factors are from 1, not on their being unequal: 1.02 in both
// directions still gives ScaledCircles, while 1.6 falls back to Circles. When the first argument
// is false, the same 1.02 gives Everything.
TEST(DrawingImport, CircleOnlyDrawingsAreEllipsesOnlyForSmallUnequalScalings) {
    struct Case {
        double x, y;
        CircleForm form;
    };
    for (const Case& c :
         {Case{1.0, 1.0, CircleForm::Circles}, Case{1.02, 1.0, CircleForm::ScaledCircles},
          Case{1.02, 1.02, CircleForm::ScaledCircles}, Case{1.6, 1.0, CircleForm::Circles}})
        EXPECT_EQ(CircleFormOf(true, c.x, c.y), c.form) << c.x << " " << c.y;
    EXPECT_EQ(CircleFormOf(false, 1.02, 1.0), CircleForm::Everything);
}

TEST(DrawingImport, FiguresAreInchesNumberedFromOneAndArcAnglesStayAsRead) {
    const std::vector<CEntity> figures{
        Entity(EntityType::Line, {0, 0, 0, 0, 0, 0, 25.4F, 0, 0}),
        Entity(EntityType::Arc, {25.4F, 50.8F, 0, 12.7F, 0.5F, 2.5F}),
    };
    CadImportState state;
    // The expected values need a divisor of 25.4 from UnitDivisor(1): 50.8 becomes 2. The empty
    // last argument shows that the size callback may be left out.
    const std::vector<CEntity> written =
        ImportFigures(figures, {.divisor = UnitDivisor(1)}, state, {});
    ASSERT_EQ(written.size(), 2u);
    EXPECT_FLOAT_EQ(written[0].m_fValue[6], 1.0F);
    EXPECT_EQ(written[0].m_nNumber, 1);
    EXPECT_FLOAT_EQ(written[1].m_fValue[0], 1.0F);
    EXPECT_FLOAT_EQ(written[1].m_fValue[1], 2.0F);
    // Slots 3 and 4 both end as 0.5 for different reasons: the radius is 12.7 divided by 25.4,
    // while the start angle was read as 0.5 and is not divided.
    EXPECT_FLOAT_EQ(written[1].m_fValue[3], 0.5F);
    EXPECT_FLOAT_EQ(written[1].m_fValue[4], 0.5F);
    EXPECT_FLOAT_EQ(written[1].m_fValue[5], 2.5F);
    EXPECT_EQ(written[1].m_nNumber, 2);
}

TEST(DrawingImport, ScaledCirclesGetTwoRadiiAndTellTheirSizesAndExtents) {
    // The point between the circles is dropped in this form, and the numbering closes the gap it
    // leaves.
    const std::vector<CEntity> figures{Circle(10, 20, 2), Entity(EntityType::Point, {5, 5}),
                                       Circle(-10, 4, 1)};
    CadImportState state;
    std::vector<std::pair<double, int>> sizes;
    const std::vector<CEntity> written = ImportFigures(
        figures, {.divisor = 10, .scaleX = 1.02, .scaleY = 1.0, .form = CircleForm::ScaledCircles},
        state, [&](double size, int index) { sizes.emplace_back(size, index); });
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].m_wType, EntityType::Ellipse);
    EXPECT_FLOAT_EQ(written[0].m_fValue[0], 1.02F);
    // The radius 2 is divided by 10 and then scaled per axis: 0.2 * 1.02 = 0.204 along x and 0.2 *
    // 1.0 = 0.2 along y.
    EXPECT_FLOAT_EQ(written[0].m_fValue[3], 0.204F);
    EXPECT_FLOAT_EQ(written[0].m_fValue[4], 0.2F);
    EXPECT_EQ(written[1].m_nNumber, 2);
    ASSERT_EQ(sizes.size(), 2u);
    // The reported size is the x radius, 1 / 10 * 1.02. Its index counts the written circles from
    // 0, while m_nNumber counts them from 1, so the second circle has index 1 and number 2.
    EXPECT_NEAR(sizes[1].first, 0.102, 1e-6);
    EXPECT_EQ(sizes[1].second, 1);
    // The extents span the scaled centres without the radii: -10 / 10 * 1.02 = -1.02, where the
    // circle's edge would reach -1.122.
    EXPECT_NEAR(state.minX, -1.02, 1e-6);
    EXPECT_NEAR(state.maxX, 1.02, 1e-6);
    EXPECT_NEAR(state.minY, 0.4, 1e-6);
    EXPECT_NEAR(state.maxY, 2.0, 1e-6);
}

TEST(DrawingImport, ASortedImportStartsAtTheHoleNearestTheOriginAndEndsWithTheFarthest) {
    // In converter order: far, middle, nearest, another far one.
    const std::vector<CEntity> figures{Circle(9, 9, 1), Circle(3, 2, 1), Circle(1, 1, 1),
                                       Circle(1, 9, 1)};
    // One group per circle in input order, with 0 for the nearest. Taken in rising order, 0, 2, 6
    // and 11 pick the third, second, fourth and first circle, which is the order written below.
    EXPECT_THAT(DistanceGroups(figures), testing::ElementsAre(11, 2, 0, 6));
    CadImportState state;
    const std::vector<CEntity> written =
        ImportFigures(figures, {.form = CircleForm::Circles, .sorted = true}, state, {});
    ASSERT_EQ(written.size(), 4u);
    const auto xy = [](const CEntity& e) { return std::pair{e.m_fValue[0], e.m_fValue[1]}; };
    EXPECT_EQ(xy(written[0]), (std::pair{1.0F, 1.0F}));
    // Numbers follow the sorted order: this circle was third in the input and still becomes number
    // 1.
    EXPECT_EQ(written[0].m_nNumber, 1);
    EXPECT_EQ(xy(written[1]), (std::pair{3.0F, 2.0F}));
    EXPECT_EQ(xy(written[2]), (std::pair{1.0F, 9.0F}));
    EXPECT_EQ(xy(written[3]), (std::pair{9.0F, 9.0F}));
    EXPECT_TRUE(DistanceGroups(std::vector{Entity(EntityType::Point, {})}).empty());
}

}  // namespace
}  // namespace kep
