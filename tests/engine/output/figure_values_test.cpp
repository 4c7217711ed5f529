/*
 * Checks the classes that give a figure's plain value array a meaning, such as a line's ends or an
 * arc's angles. They wrap a figure and read or write its array in place, so the position of a
 * value is the contract with stored drawings. A table gives a writer, the expected array and a
 * reader for each kind, and one test runs them all; the remaining tests cover solid directions,
 * arc radii and loop marks.
 */
#include "engine/output/figure_values.h"

#include <gtest/gtest.h>

#include <functional>

namespace kep {
namespace {

// Compares exactly, without a tolerance: the numbers used here, such as 0.25 and 1.5, have exact
// float forms.
void ExpectAt(const FigurePoint& p, float x, float y, float z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

struct KindCase {
    const char* name;
    std::function<void(CDraw0&)> write;
    /// The twelve values as drawings and program files keep them.
    EntityValues stored;
    std::function<void(const CDraw0&)> read;
};

const KindCase kKinds[] = {
    {"point",
     [](CDraw0& f) {
         PointFigure{f}.SetAt({1, 2, 3});
     },
     {1, 2, 3},
     [](const CDraw0& f) { ExpectAt(PointFigure{f}.At(), 1, 2, 3); }},
    {"line",
     [](CDraw0& f) {
         LineFigure line{f};
         // The nines make the anchor differ from both ends, so a setter that wrote over the wrong
         // three values would show. The anchor fills places 0 to 2, the start 3 to 5 and the end 6
         // to 8.
         line.SetAnchor({9, 9, 9});
         line.SetEnds({1, 2, 3}, {4, 5, 6});
     },
     {9, 9, 9, 1, 2, 3, 4, 5, 6},
     [](const CDraw0& f) {
         ExpectAt(LineFigure{f}.Start(), 1, 2, 3);
         ExpectAt(LineFigure{f}.End(), 4, 5, 6);
     }},
    {"arc",
     [](CDraw0& f) {
         ArcFigure arc{f};
         arc.SetCentre({1, 2, 3});
         arc.SetRadius(0.5);
         arc.SetAngles(0.25, 1.5);
     },
     {1, 2, 3, 0.5F, 0.25F, 1.5F},
     [](const CDraw0& f) {
         const ArcFigure arc{f};
         ExpectAt(arc.Centre(), 1, 2, 3);
         EXPECT_EQ(arc.Radius(), 0.5F);
         EXPECT_EQ(arc.StartAngle(), 0.25F);
         EXPECT_EQ(arc.EndAngle(), 1.5F);
     }},
    {"ellipse",
     [](CDraw0& f) { f.SetEllipse(4, 2, 0.5); },
     {0, 0, 0, 1, 2, 0.5F},
     [](const CDraw0& f) {
         // SetEllipse(4, 2, 0.5) takes full axes and stores halves, with y ahead of x: place 3
         // holds 1 and place 4 holds 2.
         const EllipseFigure ellipse{f};
         EXPECT_EQ(ellipse.SemiAxisX(), 2);
         EXPECT_EQ(ellipse.SemiAxisY(), 1);
         EXPECT_EQ(ellipse.Turn(), 0.5F);
     }},
    {"angle",
     [](CDraw0& f) {
         AngleFigure angle{f};
         angle.SetFirstLeg({1, 0, 0}, {2, 0, 0});
         angle.SetSecondLeg({0, 3, 0}, {0, 4, 0});
     },
     {1, 0, 0, 2, 0, 0, 0, 3, 0, 0, 4, 0},
     [](const CDraw0& f) {
         const auto ends = AngleFigure{f}.Ends();
         ExpectAt(ends[0], 1, 0, 0);
         ExpectAt(ends[3], 0, 4, 0);
     }},
    {"distance",
     [](CDraw0& f) {
         DistanceFigure{f}.SetEnds({1, 2, 3}, {4, 5, 6});
     },
     {1, 2, 3, 4, 5, 6},
     [](const CDraw0& f) {
         ExpectAt(DistanceFigure{f}.Start(), 1, 2, 3);
         ExpectAt(DistanceFigure{f}.End(), 4, 5, 6);
     }},
    {"slot",
     [](CDraw0& f) {
         OutlineFigure{f}.SetCorners({{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}});
     },
     {1, 1, 0, 2, 1, 0, 2, 2, 0, 1, 2, 0},
     [](const CDraw0& f) { ExpectAt(OutlineFigure{f}.Corners()[2], 2, 2, 0); }},
    {"cylinder",
     [](CDraw0& f) {
         SolidFigure solid{f};
         solid.SetCentre({1, 2, 3});
         solid.SetRadius(0.5);
         // The axis already lies along z, so all turns are zero, and the length 2 leaves no trace
         // in the stored values.
         solid.SetAxis({0, 0, 2});
     },
     {1, 2, 3, 0.5F},
     [](const CDraw0& f) {
         EXPECT_EQ(SolidFigure{f}.Radius(), 0.5F);
         ExpectAt(SolidFigure{f}.Turns(), 0, 0, 0);
     }},
};

TEST(FigureValues, EachKindKeepsItsValuesWhereDrawingsStoreThem) {
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        CDraw0 figure;
        kind.write(figure);
        // The whole array is compared, so a stray write to a place that the kind does not use
        // fails too.
        EXPECT_EQ(figure.m_fValue, kind.stored);
        // The reader gets a second figure filled straight from the table, so it is tested apart
        // from the writer.
        CDraw0 stored;
        stored.m_fValue = kind.stored;
        kind.read(stored);
    }
}

TEST(FigureValues, ASolidTurnsItsOwnAxisOntoItsDirectionInDegrees) {
    CDraw0 figure;
    SolidFigure{figure}.SetAxis({1, 0, 0});
    // A quarter turn about y takes z onto x.
    ExpectAt(SolidFigure{figure}.Turns(), 0, 90, 0);
}

TEST(FigureValues, TheRadiusAloneKeepsAnArcsAnglesAndTheOnlyRadiusClearsThem) {
    CDraw0 figure;
    ArcFigure arc{figure};
    arc.SetAngles(1, 2);
    arc.SetRadius(3);
    EXPECT_EQ(arc.StartAngle(), 1);
    EXPECT_EQ(arc.EndAngle(), 2);
    arc.SetOnlyRadius(4);
    EXPECT_EQ(arc.Radius(), 4);
    EXPECT_EQ(arc.StartAngle(), 0);
    EXPECT_EQ(arc.EndAngle(), 0);
}

TEST(FigureValues, ALoopMarkGivesItsNumberAndCount) {
    CDraw0 mark;
    // The number sits in place 9 and the count in place 10, both kept as floats like the
    // coordinates.
    mark.m_fValue = {1, 2, 3, 0, 0, 0, 0, 0, 0, 7, 4};
    const LoopMarkFigure loop{mark};
    ExpectAt(loop.Position(), 1, 2, 3);
    EXPECT_EQ(loop.Number(), 7);
    EXPECT_EQ(loop.Count(), 4);
}

}  // namespace
}  // namespace kep
