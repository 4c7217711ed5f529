#include <QContextMenuEvent>
#include <QTest>

#include "app/document/document.h"
#include "app/imageview/annotation_edit.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/drawing/view_window.h"
#include "support/annotation/draw_text.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/mouse_drag.h"

namespace kep {
namespace {

CDrawText Line(Point from, Point to) {
    CDrawText line;
    line.kind = AnnotationKind::Line;
    line.SetStart(from);
    line.SetEnd(to);
    return line;
}

TEST(AnnotationEdit, MovesDownButCopiesUpForAPositiveY) {
    struct Case {
        AnnotationEdit edit;
        std::vector<Point> starts;  ///< of every annotation afterwards
    };
    const Case cases[] = {
        {{.kind = AnnotationEditKind::Move, .offsetX = 3, .offsetY = 4}, {{13, 14}}},
        {{.kind = AnnotationEditKind::Duplicate, .offsetX = 3, .offsetY = 4}, {{10, 10}, {13, 6}}},
        {{.kind = AnnotationEditKind::Grid, .columns = 3, .rows = 2, .offsetX = 5, .offsetY = 7},
         {{10, 10}, {15, 10}, {20, 10}, {10, 3}, {15, 3}, {20, 3}}},
        {{.kind = AnnotationEditKind::Grid, .columns = 1, .rows = 1, .offsetX = 5}, {{10, 10}}},
    };
    for (const Case& c : cases) {
        CDrawTextList list;
        CDrawText box = Line({10, 10}, {30, 20});
        box.kind = AnnotationKind::Rectangle;
        list.AddTail(box);
        ApplyAnnotationEdit(list, 0, c.edit);
        std::vector<Point> starts;
        for (const CDrawText& annotation : list)
            starts.push_back(annotation.start);
        EXPECT_EQ(starts, c.starts);
    }
}

TEST(AnnotationEdit, TakesAParallelOffsetAlongOrAcrossALine) {
    CDrawTextList list;
    list.AddTail(Line({10, 10}, {110, 10}));
    ApplyAnnotationEdit(list, 0,
                        {.kind = AnnotationEditKind::Move, .offsetX = 5, .parallel = true});
    EXPECT_EQ(list[0].start, (Point{15, 10}));
    EXPECT_EQ(list[0].end, (Point{115, 10}));

    ApplyAnnotationEdit(list, 0,
                        {.kind = AnnotationEditKind::Duplicate, .offsetX = 5, .parallel = true});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].start, (Point{15, 15}));  // the picked line moved across
    EXPECT_EQ(list[0].end, (Point{115, 15}));
    EXPECT_EQ(list[1].start, (Point{15, 10}));  // and the copy stays where it was

    // A line of no length has no direction to slide along.
    CDrawTextList dot;
    dot.AddTail(Line({40, 40}, {40, 40}));
    ApplyAnnotationEdit(dot, 0, {.kind = AnnotationEditKind::Move, .offsetX = 5, .parallel = true});
    EXPECT_EQ(dot[0].start, (Point{40, 40}));
}

class Annotations : public ProgramTest {
protected:
    void SetUp() override {
        Picture grey{{640, 480}, 24};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                grey.SetColor(x, y, Color::Grey(90));
        const auto path = home / "part.bmp";
        ASSERT_TRUE(CLeadImage{grey}.Save(path));
        Start({.model = 30, .options = {.splash = false, .image = path}});
        Settings().display.drawingColor = kRed.Stored();
        Settings().display.drawText = 1;
        Engine().GetControl().SetUnit(LengthUnit::Inch);
        Engine().GetControl().pixelX = 0.001;
        Engine().GetControl().pixelY = 0.002;
        View().Client().repaint();
    }

    static CImageView& View() { return *Doc().FindView<CImageView>(); }
    static CDrawTextList& List() { return Doc().GetAnnotations(); }
    static Point Client(Point image) {
        return {View().ImageToClientX(image.x), View().ImageToClientY(image.y)};
    }
    static void Drag(Point from, Point to) {
        DragWithLeftButton(View().Client(), Client(from), Client(to));
    }
    static void Click(Point image) {
        QTest::mouseClick(&View().Client(), Qt::LeftButton, {}, {Client(image).x, Client(image).y});
    }
    static void RightClick(Point image) {
        const QPoint at{Client(image).x, Client(image).y};
        QContextMenuEvent event{QContextMenuEvent::Mouse, at, View().Client().mapToGlobal(at)};
        QApplication::sendEvent(&View().Client(), &event);
    }
    /// Whether the image pixel shows in the annotation red.
    static bool Red(Point image) {
        View().Invalidate();
        QApplication::processEvents();
        View().Client().repaint();
        View().Client().grab();
        const Picture shown = View().Window().Client().ToPicture();
        const Point at = Client(image);
        return shown.ColorAt(at.x, at.y) == kRed;
    }
};

TEST_F(Annotations, ADragDrawsTheChosenShapeAndPutsTheToolDown) {
    Doc().SetDrawMode(DrawMode::Line);
    Drag({100, 100}, {300, 100});
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].kind, AnnotationKind::Line);
    EXPECT_EQ(List()[0].start, (Point{100, 100}));
    EXPECT_EQ(List()[0].end, (Point{300, 100}));
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);
    EXPECT_TRUE(Red({200, 100}));
    EXPECT_FALSE(Red({200, 110}));

    // Off, the annotations are hidden until a drawing tool is chosen again.
    Settings().display.drawText = 0;
    EXPECT_FALSE(Red({200, 100}));
    Doc().SetDrawMode(DrawMode::Circle);
    EXPECT_TRUE(Red({200, 100}));
}

TEST_F(Annotations, APolygonTakesClicksUntilTheRightButtonClosesIt) {
    Doc().SetDrawMode(DrawMode::FilledPolygon);
    Click({100, 100});
    Click({200, 100});
    EXPECT_TRUE(List().empty());
    Click({150, 200});
    RightClick({150, 150});
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].points, (std::vector<Point>{{100, 100}, {200, 100}, {150, 200}}));
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);
    EXPECT_TRUE(Red({150, 130}));
}

TEST_F(Annotations, DeleteAndMoveActOnlyOnWhatTheyFind) {
    List().AddTail(Line({100, 100}, {300, 100}));
    Doc().SetDrawMode(DrawMode::Delete);
    Click({200, 200});
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);

    Doc().SetDrawMode(DrawMode::Move);
    Drag({200, 102}, {220, 142});
    EXPECT_EQ(List()[0].start, (Point{120, 140}));
    EXPECT_EQ(List()[0].end, (Point{320, 140}));
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);

    Doc().SetDrawMode(DrawMode::Delete);
    Click({200, 141});
    EXPECT_TRUE(List().empty());
}

TEST_F(Annotations, TheEditDialogCopiesOverAGridInTheProgramsUnit) {
    List().AddTail(Line({100, 100}, {200, 100}));
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Edit");
        EXPECT_TRUE(dialog.IsShown(Id::XY));  // a line can move along itself
        EXPECT_FALSE(dialog.IsShown(Id::Column));
        dialog.Choose(Id::Type, 2);
        EXPECT_FALSE(dialog.IsShown(Id::XY));
        dialog.Type(Id::Column, "3");
        dialog.Type(Id::Row, "2");
        dialog.Type(Id::OffsetX, "0.05");  // 50 pixels of 0.001 in
        dialog.Type(Id::OffsetY, "0.1");   // 50 pixels of 0.002 in
        dialog.Screenshot("annotation_edit_grid");
        dialog.Ok();
    });
    Doc().SetDrawMode(DrawMode::Edit);
    Click({150, 101});
    ASSERT_EQ(List().size(), 6u);
    EXPECT_EQ(List()[5].start, (Point{200, 50}));
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);

    // Cancel changes nothing, and a bare OK moves by nothing.
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::OffsetX, "0.05");
        dialog.Cancel();
    });
    Doc().SetDrawMode(DrawMode::Edit);
    Click({150, 101});
    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
    Doc().SetDrawMode(DrawMode::Edit);
    Click({150, 101});
    ASSERT_EQ(List().size(), 6u);
    EXPECT_EQ(List()[0].start, (Point{100, 100}));
    EXPECT_EQ(List()[0].end, (Point{200, 100}));
}

TEST_F(Annotations, ParallelTakesOneOffsetAcrossTheLine) {
    List().AddTail(Line({100, 100}, {200, 100}));
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Choose(Id::Type, 1);
        dialog.SetChecked(Id::ParallelLine);
        EXPECT_FALSE(dialog.IsShown(Id::OffsetY));
        EXPECT_EQ(dialog.TextOf(Id::OffsetX), "0");
        dialog.Type(Id::OffsetX, "0.005");
        dialog.Screenshot("annotation_edit_parallel");
        dialog.Ok();
    });
    Doc().SetDrawMode(DrawMode::Edit);
    Click({150, 101});
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[0].start, (Point{100, 105}));
    EXPECT_EQ(List()[1].start, (Point{100, 100}));
}

TEST_F(Annotations, ATextTakesWhatTheDialogGivesAndKeepsItsStyle) {
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(TextId::Text, "gone");
        dialog.Cancel();
    });
    Doc().SetDrawMode(DrawMode::Text);
    Click({100, 100});
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);
    EXPECT_FALSE(Doc().AreAnnotationsChanged());

    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Draw Text");
        dialog.Type(TextId::Text, "Burr");
        dialog.SetChecked(Id::FrameName);
        dialog.Screenshot("annotation_text");
        dialog.Ok();
    });
    Doc().SetDrawMode(DrawMode::Text);
    Click({100, 100});
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].kind, AnnotationKind::Text);
    EXPECT_EQ(List()[0].text, "Burr");
    EXPECT_EQ(List()[0].start, (Point{100, 100}));
    EXPECT_EQ(List()[0].styleFlags, kTextFrame);
    EXPECT_EQ(Doc().GetTextTemplate().styleFlags, kTextFrame);
    EXPECT_TRUE(Doc().AreAnnotationsChanged());

    // The next text starts from the last one, and a bare OK keeps the style as it is.
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(TextId::Text), "Burr");
        EXPECT_TRUE(dialog.IsChecked(Id::FrameName));
        dialog.Ok();
    });
    Doc().SetDrawMode(DrawMode::Text);
    Click({100, 200});
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[1].text, "Burr");
    EXPECT_EQ(Doc().GetTextTemplate().styleFlags, kTextFrame);
}

}  // namespace
}  // namespace kep
