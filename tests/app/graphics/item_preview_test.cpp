/*
 * Checks how the preview of a step fits figures into its rectangle and what it paints there. The
 * fixture adds steps to the engine, and Draw() clears the surface and lets the preview paint on
 * it. Painting also writes the fit into the measuring viewport, which Record() reads, so its
 * values count only after a Draw(). Outside a teach the active step and its sources decide the
 * fit, or the camera field where they give no extent; during a teach the picked steps are drawn in
 * green.
 */
#include "app/graphics/item_preview.h"

#include "app/graphics/camera_field.h"
#include "engine/core/records/item.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

// Tests count the pixels left in this colour, so it must be one the preview does not paint with.
constexpr Color kPaper = kBlue;
constexpr Color kGrey = Color::Grey(192);

class ItemPreview : public ProgramTest {
protected:
    void SetUp() override {
        Start();
        preview.Create(Doc());
        // The surface is 20 pixels larger each way, which leaves room to see painting beyond the
        // rectangle.
        preview.SetRect({0, 0, 200, 160});
    }

    /// A step whose figure is the line between two points, drawn from both.
    void AddLineOverPoints(CDPoint a, CDPoint b) {
        AddPoint("A", a);
        AddPoint("B", b);
        CItem& line = AddPlainStep("L", KindBit::Line, {"A", "B"});
        line.m_Draw.m_wType = EntityType::Line;
        // The ends of a line are points 1 and 2, while a point or circle has its place in point 0.
        line.m_Draw.SetPoint(1, a.x, a.y, a.z);
        line.m_Draw.SetPoint(2, b.x, b.y, b.z);
        Engine().SetActiveLine(2);
    }

    CItem& AddPoint(const std::string& name, CDPoint at) {
        CItem& point = AddPlainStep(name);
        point.m_Draw.m_wType = EntityType::Point;
        point.m_Draw.m_strName = name;
        point.m_Draw.SetPoint(0, at.x, at.y, at.z);
        return point;
    }

    void Draw() {
        surface.Clear(kPaper);
        Canvas canvas{surface};
        preview.Draw(canvas);
    }

    int Count(Color colour) const {
        int count = 0;
        for (int y = 0; y < surface.GetSize().height; ++y)
            for (int x = 0; x < surface.GetSize().width; ++x)
                count += surface.GetPixel({x, y}) == colour;
        return count;
    }

    // A live reference: values to compare with after another Draw() must be copied.
    VIEWPORT_STRUCT& Record() const { return Doc().GetMeasViewport(); }

    CItemPreview preview;
    Surface surface{{220, 180}, kPaper};
};

TEST_F(ItemPreview, PaintsNothingOutsideATeachWithoutAProgram) {
    const VIEWPORT_STRUCT before = Record();
    Draw();
    EXPECT_EQ(Count(kPaper), 220 * 180);
    EXPECT_EQ(Record().origin, before.origin);
    EXPECT_EQ(Record().spanPerPixel, before.spanPerPixel);
}

TEST_F(ItemPreview, FitsTheActiveStepWithItsSourcesAndCentresThem) {
    AddLineOverPoints({1, 1, 0}, {5, 3, 0});
    Draw();
    // 4 by 2 inches into 188 by 148 pixels: 47 pixels an inch, set by the width.
    const VIEWPORT_STRUCT& record = Record();
    // The width allows 188 / 4 = 47 pixels an inch and the height 148 / 2 = 74. The smaller serves
    // both axes, so that nothing is cut off or distorted.
    EXPECT_DOUBLE_EQ(record.spanPerPixel[0], 47);
    EXPECT_DOUBLE_EQ(record.spanPerPixel[1], 47);
    EXPECT_EQ(record.offset[0], 1);
    EXPECT_EQ(record.offset[1], 1);
    // The origin is the lower left corner of the box. The margin is 6 pixels, and 2 inches take 94
    // of the 148 pixels in height, leaving 27 above and below: 6 + 27 + 94 = 127.
    EXPECT_EQ(record.origin, (Point{6, 127}));
    EXPECT_EQ(record.frame, -1);
    EXPECT_EQ(record.scale, 1);
    EXPECT_EQ(record.rect, (Rect{0, 0, 200, 160}));
    // Grey inside a raised border, and no figure outside a teach.
    EXPECT_EQ(surface.GetPixel({100, 80}), kGrey);
    EXPECT_EQ(surface.GetPixel({0, 0}), kBlack);
    EXPECT_EQ(surface.GetPixel({1, 50}), kWhite);
    EXPECT_EQ(surface.GetPixel({198, 50}), Color::Grey(128));
    EXPECT_EQ(surface.GetPixel({205, 50}), kPaper);
    EXPECT_EQ(Count(kGreen), 0);
}

TEST_F(ItemPreview, WidensABoxWithoutWidthAndALowRectangle) {
    AddLineOverPoints({2, 1, 0}, {2, 5, 0});
    Draw();
    // A vertical line has no width to divide by, so a small one stands in for it.
    EXPECT_NEAR(Record().span[0], 0.001, 1e-12);
    EXPECT_DOUBLE_EQ(Record().spanPerPixel[0], 37);  // 148 pixels for 4 inches
    // The box is only 0.037 pixels wide, so its left edge is at 6 + 187.963 / 2 = 99.98, cut to
    // 99.
    EXPECT_EQ(Record().origin.x, 99);

    preview.SetRect({0, 0, 200, 10});  // lower than both margins: taken as 1 pixel high
    Draw();
    // 10 pixels less the margins of 12 would be negative. The one pixel taken instead, over 4
    // inches, gives 0.25.
    EXPECT_DOUBLE_EQ(Record().spanPerPixel[1], 0.25);
}

TEST_F(ItemPreview, ShowsTheCameraFieldForAPointOrAStepOfOneSource) {
    const HalfField half = HalfCameraField(Engine());
    ASSERT_GT(half.x, 0);
    AddPoint("A", {3, 4, 0});
    Engine().SetActiveLine(0);
    Draw();
    // The offset is counted from the centre of the field, so the point's own place at (3, 4) does
    // not enter into it.
    EXPECT_DOUBLE_EQ(Record().offset[0], -half.x);
    EXPECT_DOUBLE_EQ(Record().offset[1], -half.y);

    // A step with a single source is treated like a point, even though its figure is a circle
    // somewhere else.
    CItem& copy = AddPlainStep("C", KindBit::Point, {"A"});
    copy.m_Draw.m_wType = EntityType::Circle;
    copy.m_Draw.SetPoint(0, 7, 7, 0);
    Engine().SetActiveLine(1);
    Draw();
    EXPECT_DOUBLE_EQ(Record().offset[0], -half.x);
}

TEST_F(ItemPreview, DrawsThePickedStepsInGreenOverTheFieldWhileTeaching) {
    AddPoint("A", {0, 0, 0});
    AddPoint("B", {0.01, 0.01, 0});
    Engine().SetMode(WorkMode::Teach);
    // The line still needs its sources, so the teach goes on and nothing is picked yet.
    ASSERT_EQ(Engine().Teach(StepKind::Line), TeachResult::Continuing);
    Draw();
    EXPECT_EQ(Count(kGreen), 0);
    EXPECT_EQ(surface.GetPixel({100, 80}), kGrey);

    ASSERT_TRUE(Engine().AddActiveToTeach("A"));
    Draw();
    // The field's centre lies in the middle of the rectangle.
    const VIEWPORT_STRUCT& record = Record();
    // This is where drawing point (0, 0) lands. Pixel rows count downwards, so the y offset is
    // added where the x offset is subtracted.
    EXPECT_EQ(surface.GetPixel(record.origin +
                               Point{static_cast<int>(-record.offset[0] * record.spanPerPixel[0]),
                                     static_cast<int>(record.offset[1] * record.spanPerPixel[1])}),
              kGreen);
    EXPECT_EQ(Count(kGreen), 13);  // one plus sign: B is not picked

    preview.SetHighlight(true);
    Draw();
    EXPECT_EQ(surface.GetPixel({150, 20}), kBlack);
}

TEST_F(ItemPreview, HitsItsRectangleWithoutTheRightAndBottomEdges) {
    EXPECT_TRUE(preview.HitTest({0, 0}));
    // The rectangle is 200 by 160 from (0, 0), so its last pixel is (199, 159).
    EXPECT_TRUE(preview.HitTest({199, 159}));
    EXPECT_FALSE(preview.HitTest({200, 80}));
    EXPECT_FALSE(preview.HitTest({100, 160}));
}

}  // namespace
}  // namespace kep
