// Annotations that name a result take its measured value on request.

#include <gtest/gtest.h>

#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/result.h"
#include "sim/literals.h"
#include "support/annotation/draw_text.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/teaching.h"

namespace kep {
namespace {

// Both centres lie at the same height, so the distance between the holes is just the difference in
// x: 26 - 8 = 18 mm.
constexpr PartPoint kLeft{8.0_mm, 6.0_mm};
constexpr PartPoint kRight{26.0_mm, 6.0_mm};
constexpr double kDiameter = 2.0_mm;

Part Holes(PartPoint right) {
    return Part{}.Hole(kLeft, kDiameter).Hole(right, kDiameter);
}

CDrawText Label(std::string text) {
    CDrawText label;
    label.kind = AnnotationKind::Text;
    label.text = std::move(text);
    return label;
}

class UpdateMeasurement : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true, .part = Holes(kRight)});
        const std::string left = TeachCircleToolAt(kLeft).m_strName;
        const std::string right = TeachCircleToolAt(kRight).m_strName;
        // The distance refers to the two circle steps by name, so both must be taught before it.
        // Its own name, Pitch, is what the labels refer to.
        CItem distance;
        distance.m_strName = "Pitch";
        distance.m_arrName = {left, right};
        ASSERT_TRUE(Engine().GetFeature(StepKind::MeasureDistance)->Create(std::move(distance)));
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        // Two digits and millimetres fix the exact text that the test compares, such as 18.00 mm.
        Engine().GetControl().resultDigits = 2;
        Engine().ChangeActiveTo(0);
        Stage().JumpTo({0, 0, 0});
    }

    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const CDrawText& annotation : Doc().GetAnnotations())
            texts.push_back(annotation.text);
        return texts;
    }
};

TEST_F(UpdateMeasurement, LabelsTakeTheLatestValueOfTheResultTheyName) {
    CDrawTextList& annotations = Doc().GetAnnotations();
    // The first label has stray spaces and an outdated value, and the update rewrites it whole.
    // The second has no equals sign and the third names no result, so both must come out
    // unchanged.
    annotations.AddTail(Label("  Pitch =  old value"));
    annotations.AddTail(Label("Pitch"));
    annotations.AddTail(Label("Width = 3 mm"));
    EXPECT_FALSE(IsEnabled(CommandId::UpdateMeasurement)) << "no result yet";

    ASSERT_TRUE(RunProgram());
    Command(CommandId::UpdateMeasurement);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Pitch = 18.00 mm", "Pitch", "Width = 3 mm"}));

    // The part changes under a label that already shows a value.
    Camera().Place(Holes({26.2_mm, 6.0_mm}));
    ASSERT_TRUE(RunProgram());
    Command(CommandId::UpdateMeasurement);
    EXPECT_EQ(Texts()[0], "Pitch = 18.20 mm");

    // Of two results of that name, the later one counts.
    CResult later;
    // The actual value is held in inches while the label shows millimetres: 0.5 * 25.4 = 12.70 mm.
    // The program is not run again, so the new text can only come from this added result.
    later.m_strName = "Pitch";
    later.m_dActual = 0.5;
    Engine().AddResult(later);
    Command(CommandId::UpdateMeasurement);
    EXPECT_EQ(Texts()[0], "Pitch = 12.70 mm");
}

}  // namespace
}  // namespace kep
