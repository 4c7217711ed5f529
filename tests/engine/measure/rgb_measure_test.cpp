/*
 * Measures colour on a small stored picture whose pixels are known: a step taught without sources
 * averages the whole picture, one taught on a tool reads a single pixel. The picture stands in as
 * the engine's camera, and tests repaint it after teaching, so that a new calculation holds the
 * new colour against the taught one. In the plain form each result judges for itself; in the
 * coordinate-measuring form red alone decides.
 */
#include <memory>

#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/measure_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;

/// A stored picture of 64 by 48 pixels, shown as the engine's camera.
class RgbMeasure : public MeasureFixture {
protected:
    RgbMeasure() {
        m_still.GetImage().Create({64, 48}, 24);
        Paint({0, 0, 64, 48}, {31, 20, 10});
        ws.engine.AssignVision(CameraSlot::Still, std::make_unique<CLeadVision>(m_still));
        // An ASSERT returns from its function, which a constructor does not allow, so the check is
        // an EXPECT.
        EXPECT_TRUE(ws.engine.ChangeVision(CameraSlot::Still));
    }

    void Paint(const Rect& area, Color color) {
        // The right and bottom edges are left out, so {40, 30, 41, 31} is one pixel. The painted
        // picture has to be set back into the image to count.
        Picture picture = m_still.GetImage().GetPicture();
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                picture.SetColor(x, y, color);
        m_still.GetImage().SetPicture(std::move(picture));
    }

    static std::vector<std::string> Titles(const CItem& item) {
        std::vector<std::string> titles;
        for (const CResult& result : item.m_arrResult)
            titles.push_back(result.m_strTitle);
        return titles;
    }

    CDibImage m_still;
};

TEST_F(RgbMeasure, TheWholePictureGivesTruncatedMeansAndTheTaughtColourIsNominal) {
    // Half the picture one red higher: the mean of 31 and 32 is 31.
    Paint({0, 0, 64, 24}, {32, 20, 10});
    CItem& step = *Teach(StepKind::MeasureRgb, {});
    EXPECT_THAT(Titles(step), ElementsAre("R", "G", "B", "L", "I"));
    // Row 40 lies in the half that was not repainted. The last result is the mean of the three
    // colours: (31 + 20 + 10) / 3 is 20.3, cut to 20.
    const double grey = ws.engine.Vision()->GetPixel(0, 40);
    ASSERT_EQ(step.m_arrResult.size(), 5U);
    EXPECT_THAT(Each({step.m_arrResult.begin(), step.m_arrResult.end()}, &CResult::m_dNominal),
                ElementsAre(31, 20, 10, grey, 20));
    for (const CResult& result : step.m_arrResult) {
        EXPECT_EQ(result.m_dPlus, 5.0);
        EXPECT_EQ(result.m_dMinus, 5.0);
        EXPECT_TRUE(result.Passed());
    }

    Paint({0, 0, 64, 48}, {37, 24, 10});
    // Recalculates the taught step on the repainted picture; red is off by 37 - 31 = 6, beyond the
    // tolerance of 5.
    ASSERT_TRUE(HandlerOf(step).Calculation(step, false));
    EXPECT_FALSE(step.m_arrResult[0].Passed()) << "red is 6 above what was taught";
    EXPECT_TRUE(step.m_arrResult[1].Passed()) << "green is 4 above";
}

TEST_F(RgbMeasure, InTheCmmFormTheRedResultAloneJudgesTheStep) {
    UseCmmForm();
    CItem& step = *Teach(StepKind::MeasureRgb, {}, [](CItem& item) {
        MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
    });
    const struct {
        Color colour;
        bool passes;
    } cases[] = {
        {{37, 20, 10}, false},  // red 6 above what was taught
        {{31, 40, 90}, true},   // green and blue far off, red as taught
    };
    for (const auto& c : cases) {
        Paint({0, 0, 64, 48}, c.colour);
        ASSERT_TRUE(HandlerOf(step).Calculation(step, false));
        EXPECT_EQ(step.Succeeded(), c.passes) << int{c.colour.red};
        // The value is red even in the case where green and blue are the ones that changed.
        EXPECT_EQ(step.m_dData1, c.colour.red) << "the deciding result's actual";
    }
}

TEST_F(RgbMeasure, AToolStepReadsThePixelAtTheActiveToolsCentre) {
    // One pixel differs from its surroundings, so a mean over the tool's area, or a centre off by
    // one, would not give 200.
    Paint({40, 30, 41, 31}, {200, 100, 50});
    PlaceTool(ws, ToolType::Area, {{40, 30}, {5, 5}});
    Given("Tool", {KindBit::ImageTool}).SetValid(true);
    CItem& step = *Teach(StepKind::MeasureRgb, {"Tool"});
    EXPECT_EQ(step.m_arrResult[0].m_dActual, 200);
    EXPECT_EQ(step.m_arrResult[1].m_dActual, 100);
    EXPECT_EQ(step.m_arrResult[2].m_dActual, 50);
    // 350 / 3 is 116.7, cut to 116 like the other means.
    EXPECT_EQ(step.m_arrResult[4].m_dActual, 116);
}

}  // namespace
}  // namespace kep
