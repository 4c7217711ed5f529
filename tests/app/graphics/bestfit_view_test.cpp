// The best-fit page's drawing of the part, in the real window.
#include <gmock/gmock.h>

#include <QMouseEvent>

#include "app/graphics/bestfit_view.h"
#include "devbase/motion/motion.h"
#include "engine/core/records/item_array.h"
#include "part_view_fixture.h"

namespace kep {
namespace {

constexpr QRgb kNormal = 0x000000;
constexpr QRgb kHighlight = 0xFF0000;
constexpr QRgb kMoveOver = 0x00FF00;

class BestfitView : public PartView {
protected:
    CKEView* FindGraphics() const override { return Doc().FindView<CBestfitView>(); }
    Page GraphicsPage() const override { return Page::BestFit; }
    // A machine with a stage sees twice the span that the main view shows.
    double HalfSide(double span) const override { return span; }

    /// On the arm of a point's plus sign.
    CDPoint OnCross(const CDPoint& p) const { return p + CDPoint{projection.Units(3), 0, 0}; }

    /// A teach then asks for the programming password first, which shows that it was asked for.
    static void ClosePasswords() {
        ASSERT_TRUE(Settings().passwords.forSupervisor.Set("BOSS"));
        ASSERT_TRUE(Settings().passwords.forOperator.Set("CLERK"));
        Settings().passwords.supervisorOpen = false;
        Settings().passwords.operatorOpen = false;
    }

    void Hover(const CDPoint& p) {
        const QPointF at{PixelOf(p)};
        QMouseEvent move{QEvent::MouseMove, at,           view->mapToGlobal(at),
                         Qt::NoButton,      Qt::NoButton, Qt::NoModifier};
        QApplication::sendEvent(view, &move);
        QApplication::processEvents();
    }
};

TEST_F(BestfitView, DrawsTheStepsAndTheTeachWithTheCurrentStepHighlighted) {
    const double d = projection.Units(80);
    const CDPoint a{-d, -d / 2, 0};
    const CDPoint b{d, -d / 2, 0};
    const CDPoint taught{d / 2, d, 0};
    AddPoint("A", a);
    AddPoint("B", b);
    CItem teach;
    teach.m_Draw.m_wType = EntityType::Point;
    SetPoint(teach.m_Draw, 1, taught);
    Engine().GetTeachItems().AddItem(teach, false);
    Engine().SetActiveLine(1);

    const QImage image = Grab();
    Window().Screenshot("bestfit");
    EXPECT_TRUE(ColourNear(image, OnCross(a), kHighlight));
    EXPECT_TRUE(ColourNear(image, OnCross(b), kNormal));
    EXPECT_FALSE(ColourNear(image, OnCross(b), kHighlight));
    EXPECT_TRUE(ColourNear(image, OnCross(taught), kNormal));
    // Where the main view's projection would put B: twice as far from the centre.
    EXPECT_FALSE(InkNear(image, OnCross(b) + b, 3));
}

TEST_F(BestfitView, RedrawsTheStepUnderTheMouseAndMakesItActiveOnAPress) {
    const double d = projection.Units(80);
    const CDPoint a{-d, -d / 2, 0};
    const CDPoint b{d, -d / 2, 0};
    AddPoint("A", a);
    AddPoint("B", b);
    Engine().SetActiveLine(1);
    Settings().windows.showGraphics = 0;  // which only the main view heeds

    // Pressing where no step lies changes nothing.
    const CDPoint empty{-d, d, 0};
    Hover(empty);
    EXPECT_EQ(view->HoverLine(), -1);
    QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(empty));
    EXPECT_EQ(Engine().GetActiveLine(), 1);

    Hover(b);
    ASSERT_EQ(view->HoverLine(), 2);
    EXPECT_TRUE(ColourNear(Grab(), OnCross(b), kMoveOver));
    QTest::mouseClick(view, Qt::LeftButton, {}, PixelOf(b));
    QApplication::processEvents();
    EXPECT_EQ(Engine().GetActiveLine(), 2);
    Hover(empty);
    ASSERT_EQ(view->HoverLine(), -1);
    const QImage image = Grab();
    EXPECT_TRUE(ColourNear(image, OnCross(b), kHighlight));
    EXPECT_TRUE(ColourNear(image, OnCross(a), kNormal));
}

TEST_F(BestfitView, ShowsTheStepsARunHasReachedInYellow) {
    constexpr QRgb kRun = 0xFFFF00;
    const double d = projection.Units(60);
    std::vector<CDPoint> at;
    for (const auto& [name, x] : {std::pair{"A", -1.5}, {"B", -0.5}, {"C", 0.5}, {"D", 1.5}}) {
        at.push_back({x * d, 0, 0});
        AddPoint(name, at.back());
    }
    // Line 0 is the blank step that every program here starts with; the step running is the
    // current one.
    Engine().SetMode(WorkMode::Run);
    Engine().SetRunLine(2);
    const QImage image = Grab();
    Engine().SetMode(WorkMode::Idle);
    EXPECT_TRUE(ColourNear(image, OnCross(at[0]), kRun)) << "done";
    EXPECT_TRUE(ColourNear(image, OnCross(at[1]), kHighlight));
    for (const std::size_t toCome : {2U, 3U})
        EXPECT_TRUE(ColourNear(image, OnCross(at[toCome]), kNormal)) << toCome;
}

TEST_F(BestfitView, ZoomAllCentresTheStepsOnTheStageFromItsCorner) {
    const double travel = App().Motion().GetAxisConfig(kAxisX).size;
    const double d = projection.Units(80);
    AddPoint("A", {3 * d, d, 0});
    AddPoint("B", {5 * d, 3 * d, 0});
    Doc().SetGraphZoomMode(GraphZoom::All);
    view->resize(view->width() - 10, view->height());
    QApplication::processEvents();
    const VIEWPORT_STRUCT& record = Doc().GetGraphViewport(0);
    EXPECT_NEAR(record.offset[0], travel / 2 - 4 * d, 1e-6);  // figures keep floats
    EXPECT_NEAR(record.span[0], travel, 1e-9);
}

TEST_F(BestfitView, TeachesTheActiveFeatureOnADoubleClick) {
    ClosePasswords();
    dialogs.Expect([](WindowDriver& password) { password.Cancel(); });
    QTest::mouseDClick(view, Qt::LeftButton, {}, {40, 40});
    QApplication::processEvents();
    EXPECT_EQ(Engine().GetTotal(), 0);
}

class SmallBestfitView : public BestfitView {
protected:
    ProgramSpec Machine() const override { return {.model = 30}; }
    double HalfSide(double span) const override { return span / 2; }
};

TEST_F(SmallBestfitView, TeachesNothingOnADoubleClickAndShowsTheMainViewsSpan) {
    ClosePasswords();
    QTest::mouseDClick(view, Qt::LeftButton, {}, {40, 40});
    QApplication::processEvents();  // any dialog would fail the test

    const CDPoint p{projection.Units(60), projection.Units(30), 0};
    AddPoint("A", p);
    Engine().SetActiveLine(0);
    EXPECT_TRUE(ColourNear(Grab(), OnCross(p), kNormal));
}

}  // namespace
}  // namespace kep
