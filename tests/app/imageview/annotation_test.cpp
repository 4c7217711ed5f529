/*
 * Checks how annotations are drawn, edited, undone, saved and read back. The AnnotationEdit tests
 * apply edits to a list of their own; the others start the program on a plain grey picture and
 * work on the document's list. Such a test usually chooses a tool by draw mode or command, clicks
 * or drags in picture coordinates, and then compares the list, the draw mode and the pixels shown.
 * Answers for dialogs and file choices are queued before the action that asks for them.
 */
#include <QComboBox>
#include <QContextMenuEvent>
#include <QTest>
#include <fstream>

#include "app/document/document.h"
#include "app/imageview/annotation_edit.h"
#include "app/imageview/image_view.h"
#include "app/imaging/define_drawing_dialog.h"
#include "app/imaging/line_width_dialog.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "platform/drawing/view_window.h"
#include "support/annotation/draw_text.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"
#include "tests/kit/ui/mouse_drag.h"

namespace kep {
namespace {

// Other tests also use this as a base for rectangles and texts: they change the kind afterwards
// and keep the two points.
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
    // From (10, 10), a move by (3, 4) adds both offsets and gives (13, 14), while a duplicate
    // takes Y away and gives (13, 6). A grid counts the original as its first cell, so 3 by 2
    // makes six entries and not seven. It runs along a row first, and the second row lies at 10 -
    // 7 = 3. A grid of one cell adds nothing.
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
    // The line runs from (10, 10) to (110, 10), so its direction is (1, 0), and an offset of 5
    // moves both ends 5 to the right. The length stays 100.
    ApplyAnnotationEdit(list, 0,
                        {.kind = AnnotationEditKind::Move, .offsetX = 5, .parallel = true});
    EXPECT_EQ(list[0].start, (Point{15, 10}));
    EXPECT_EQ(list[0].end, (Point{115, 10}));

    // A parallel duplicate goes across the line, here 5 down from y 10 to y 15. The order in the
    // list differs from a plain duplicate: there entry 0 keeps its place and the new entry is
    // offset, here entry 0 is offset and the new entry takes the old place.
    ApplyAnnotationEdit(list, 0,
                        {.kind = AnnotationEditKind::Duplicate, .offsetX = 5, .parallel = true});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].start, (Point{15, 15}));  // the picked line moved across
    EXPECT_EQ(list[0].end, (Point{115, 15}));
    EXPECT_EQ(list[1].start, (Point{15, 10}));  // and the copy stays where it was

    // A line of no length has no direction to slide along.
    CDrawTextList dot;
    // A direction comes from dividing by the length, which is zero here, so the edit has to leave
    // the point where it is.
    dot.AddTail(Line({40, 40}, {40, 40}));
    ApplyAnnotationEdit(dot, 0, {.kind = AnnotationEditKind::Move, .offsetX = 5, .parallel = true});
    EXPECT_EQ(dot[0].start, (Point{40, 40}));
}

// Runs the program on a picture of 640 by 480 and offers mouse and pixel helpers that take picture
// coordinates. The tests can thus state positions without regard to how the view scales or places
// the picture.
class Annotations : public ProgramTest {
protected:
    void SetUp() override {
        // The picture is one even grey, so a pixel in the annotation red can only come from an
        // annotation.
        Picture grey{{640, 480}, 24};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                grey.SetColor(x, y, Color::Grey(90));
        const auto path = home / "part.bmp";
        ASSERT_TRUE(CLeadImage{grey}.Save(path));
        // The picture must be on disk before the start, since the program is given its path as an
        // option.
        Start({.model = 30, .options = {.splash = false, .image = path}});
        Settings().display.drawingColor = kRed.Stored();
        Settings().display.drawText = 1;
        Engine().GetControl().SetUnit(LengthUnit::Inch);
        // The two pixel sizes differ on purpose: a calculation that mixed up across and down would
        // give a wrong number of pixels, for example 25 instead of 50 for 0.05 in.
        Engine().GetControl().pixelX = 0.001;
        Engine().GetControl().pixelY = 0.002;
        View().Client().repaint();
    }

    static CImageView& View() { return *Doc().FindView<CImageView>(); }
    static CDrawTextList& List() { return Doc().GetAnnotations(); }
    // Turns a picture point into a point of the client area, where Qt expects mouse positions.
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
        // A mouse click simulated by QTest on a widget sends only the press and the release, so
        // the context menu event is built and sent by hand. It may live on the stack, because
        // sendEvent delivers it before returning.
        QContextMenuEvent event{QContextMenuEvent::Mouse, at, View().Client().mapToGlobal(at)};
        QApplication::sendEvent(&View().Client(), &event);
    }
    /// Whether the image pixel shows in the annotation red.
    static bool Red(Point image) {
        // Settings and the list are often changed directly by the tests, so the view is marked
        // stale and painted anew before a pixel is read. Otherwise the picture could still show
        // the earlier state.
        View().Invalidate();
        QApplication::processEvents();
        View().Client().repaint();
        View().Client().grab();
        const Picture shown = View().Window().Client().ToPicture();
        const Point at = Client(image);
        // The colour must match exactly; a pixel blended at the edge of a line does not count as
        // red.
        return shown.ColorAt(at.x, at.y) == kRed;
    }
    /// Whether any pixel within two of the image point shows in the annotation red.
    static bool RedNear(Point image) {
        View().Invalidate();
        QApplication::processEvents();
        View().Client().repaint();
        const Picture shown = View().Window().Client().ToPicture();
        const Point at = {View().ImageToClientX(image.x), View().ImageToClientY(image.y)};
        // Looks at a square of 5 by 5 pixels, which allows for rounding on curved outlines. Use it
        // to show that an outline is there; to show that a place is free of red, Red is the
        // sharper check.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (shown.ColorAt(at.x + dx, at.y + dy) == kRed)
                    return true;
        return false;
    }
};

TEST_F(Annotations, ADragDrawsTheChosenShapeAndPutsTheToolDown) {
    Doc().SetDrawMode(DrawModeOf(AnnotationKind::Line));
    Drag({100, 100}, {300, 100});
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].kind, AnnotationKind::Line);
    EXPECT_EQ(List()[0].start, (Point{100, 100}));
    EXPECT_EQ(List()[0].end, (Point{300, 100}));
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);
    // (200, 100) is the middle of the line, and the point ten pixels below must stay clear, which
    // shows that the line is not smeared or filled.
    EXPECT_TRUE(Red({200, 100}));
    EXPECT_FALSE(Red({200, 110}));

    // Off, the annotations are hidden until a drawing tool is chosen again.
    Settings().display.drawText = 0;
    EXPECT_FALSE(Red({200, 100}));
    Doc().SetDrawMode(DrawModeOf(AnnotationKind::Circle));
    EXPECT_TRUE(Red({200, 100}));
}

TEST_F(Annotations, UndoTakesBackAnAddedTextADrawnLineAndAMove) {
    EXPECT_FALSE(IsEnabled(CommandId::Undo));
    // The corners are taken over as given: the end at y 60 lies above the start at y 100, and the
    // two are not put in order.
    Doc().AddDrawText({100, 100, 140, 60}, "4.05 mm");
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].kind, AnnotationKind::Text);
    EXPECT_EQ(List()[0].text, "4.05 mm");
    EXPECT_EQ(List()[0].start, (Point{100, 100}));
    EXPECT_EQ(List()[0].end, (Point{140, 60}));
    EXPECT_TRUE(List()[0].drawn);
    EXPECT_TRUE(IsEnabled(CommandId::Undo));
    Command(CommandId::Undo);
    EXPECT_TRUE(List().empty());
    EXPECT_FALSE(IsEnabled(CommandId::Undo));

    Doc().SetDrawMode(DrawModeOf(AnnotationKind::Line));
    Drag({100, 100}, {300, 100});
    ASSERT_TRUE(Red({200, 100}));
    Doc().SetDrawMode(DrawMode::Move);
    // The drag begins two pixels below the line and still picks it up. It goes 20 across and 40
    // down, so the start moves from (100, 100) to (120, 140).
    Drag({200, 102}, {220, 142});
    ASSERT_EQ(List()[0].start, (Point{120, 140}));
    // Each undo takes back one step, the latest first: this one restores the line's old place, and
    // the next one removes the line.
    Command(CommandId::Undo);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].start, (Point{100, 100}));
    EXPECT_EQ(List()[0].end, (Point{300, 100}));
    Command(CommandId::Undo);
    EXPECT_TRUE(List().empty());
    EXPECT_FALSE(Red({200, 100}));
}

TEST_F(Annotations, UndoTakesBackOnlyWhatIsNotYetSaved) {
    Doc().AddDrawText({100, 100, 140, 60}, "A");
    desktop.WillChoose(home / "marks.dtx");
    Command(CommandId::SaveAnnotation);
    // Saving sets the point that undo cannot go behind. The text "A" was undoable a moment ago and
    // is now part of the saved list.
    EXPECT_FALSE(IsEnabled(CommandId::Undo)) << "the list stands as saved";
    EXPECT_EQ(desktop.LastFolder(), Doc().GetProgramFolder()) << "kept with the programs";

    Doc().AddDrawText({200, 100, 240, 60}, "B");
    Command(CommandId::Undo);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].text, "A");
    EXPECT_FALSE(IsEnabled(CommandId::Undo)) << "back where it was saved";

    // The list is emptied directly, so the single entry found after opening must have come from
    // the file.
    List().DeleteLast();
    desktop.WillChoose(home / "marks.dtx");
    Command(CommandId::OpenAnnotation);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_FALSE(IsEnabled(CommandId::Undo)) << "the list stands as read";
    EXPECT_EQ(desktop.LastFolder(), Doc().GetProgramFolder());
}

TEST_F(Annotations, APolygonTakesClicksUntilTheRightButtonClosesIt) {
    Doc().SetDrawMode(DrawModeOf(AnnotationKind::FilledPolygon));
    Click({100, 100});
    Click({200, 100});
    // Corners are gathered apart from the list, and nothing is entered until the polygon is
    // closed.
    EXPECT_TRUE(List().empty());
    Click({150, 200});
    // The right click ends the polygon without adding a corner of its own: the list holds just the
    // three points clicked.
    RightClick({150, 150});
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].points, (std::vector<Point>{{100, 100}, {200, 100}, {150, 200}}));
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);
    // At y 130 the triangle reaches from x 115 to 185, so this point lies inside and is red only
    // because the shape is filled.
    EXPECT_TRUE(Red({150, 130}));
}

TEST_F(Annotations, DeleteAndMoveActOnlyOnWhatTheyFind) {
    List().AddTail(Line({100, 100}, {300, 100}));
    Doc().SetDrawMode(DrawMode::Delete);
    // The click is 100 pixels from the line and finds nothing. The list stays as it is, but the
    // tool is put down all the same, so it has to be chosen again for the next try.
    Click({200, 200});
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);

    Doc().SetDrawMode(DrawMode::Move);
    Drag({200, 102}, {220, 142});
    EXPECT_EQ(List()[0].start, (Point{120, 140}));
    EXPECT_EQ(List()[0].end, (Point{320, 140}));
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);

    Doc().SetDrawMode(DrawMode::Delete);
    // The line now lies at y 140, so a click at 141 meets it where it was moved to and not where
    // it was drawn.
    Click({200, 141});
    EXPECT_TRUE(List().empty());
}

TEST_F(Annotations, TheEditDialogCopiesOverAGridInTheProgramsUnit) {
    List().AddTail(Line({100, 100}, {200, 100}));
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Edit");
        EXPECT_TRUE(dialog.IsShown(Id::XY));  // a line can move along itself
        EXPECT_FALSE(dialog.IsShown(Id::Column));
        // Entry 2 is the grid. It needs columns and rows, and the choice of sliding along the line
        // disappears with it.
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
    // The last of the six is in the third column and second row: 100 + 2 * 50 = 200 across, and
    // 100 - 50 = 50, since rows go upward.
    EXPECT_EQ(List()[5].start, (Point{200, 50}));
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);

    // Cancel changes nothing, and a bare OK moves by nothing.
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::OffsetX, "0.05");
        dialog.Cancel();
    });
    Doc().SetDrawMode(DrawMode::Edit);
    Click({150, 101});
    // The offset typed before Cancel must not come back here: the dialog opens on a move with zero
    // offsets, so OK leaves the first line at its old ends and adds no copy.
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
        // With a parallel copy a single distance is enough, so the second offset field is hidden.
        // The 0.005 in typed below is 5 pixels of 0.001 in.
        EXPECT_FALSE(dialog.IsShown(Id::OffsetY));
        EXPECT_EQ(dialog.TextOf(Id::OffsetX), "0");
        dialog.Type(Id::OffsetX, "0.005");
        dialog.Screenshot("annotation_edit_parallel");
        dialog.Ok();
    });
    Doc().SetDrawMode(DrawMode::Edit);
    Click({150, 101});
    ASSERT_EQ(List().size(), 2u);
    // The picked line is the one that moves, from y 100 to 105, while the added entry stands at
    // the old place.
    EXPECT_EQ(List()[0].start, (Point{100, 105}));
    EXPECT_EQ(List()[1].start, (Point{100, 100}));
}

TEST_F(Annotations, ATextTakesWhatTheDialogGivesAndKeepsItsStyle) {
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(TextId::Text, "gone");
        dialog.Cancel();
    });
    Doc().SetDrawMode(DrawModeOf(AnnotationKind::Text));
    Click({100, 100});
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);
    // A cancelled text counts as no change, so it must not mark the annotations as changed.
    EXPECT_FALSE(Doc().AreAnnotationsChanged());

    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Draw Text");
        dialog.Type(TextId::Text, "Burr");
        dialog.SetChecked(Id::FrameName);
        dialog.Screenshot("annotation_text");
        dialog.Ok();
    });
    Doc().SetDrawMode(DrawModeOf(AnnotationKind::Text));
    Click({100, 100});
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].kind, AnnotationKind::Text);
    EXPECT_EQ(List()[0].text, "Burr");
    EXPECT_EQ(List()[0].start, (Point{100, 100}));
    EXPECT_EQ(List()[0].styleFlags, kTextFrame);
    // The style goes into the document's template as well as into the annotation, and the next
    // text takes its start from there.
    EXPECT_EQ(Doc().GetTextTemplate().styleFlags, kTextFrame);
    EXPECT_TRUE(Doc().AreAnnotationsChanged());

    // The next text starts from the last one, and a bare OK keeps the style as it is.
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(TextId::Text), "Burr");
        EXPECT_TRUE(dialog.IsChecked(Id::FrameName));
        dialog.Ok();
    });
    Doc().SetDrawMode(DrawModeOf(AnnotationKind::Text));
    Click({100, 200});
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[1].text, "Burr");
    EXPECT_EQ(Doc().GetTextTemplate().styleFlags, kTextFrame);
}

// With Show Annotation off, a text placed is kept but not shown: the operator is told so, and
// where to show it. Shown, it is placed with no word.
TEST_F(Annotations, ATextPlacedWhileAnnotationsAreHiddenSaysWhereItWent) {
    // The hidden round comes first and leaves one text in the list, so the second round expects
    // two. The messages are taken out in each round; one left over from the first would make the
    // second fail.
    for (const int shown : {0, 1}) {
        Settings().display.drawText = shown;
        dialogs.Expect([](WindowDriver& dialog) {
            dialog.Type(TextId::Text, "Burr");
            dialog.Ok();
        });
        Doc().SetDrawMode(DrawModeOf(AnnotationKind::Text));
        // The second text is placed 100 pixels lower, at y 200, clear of the first one.
        Click({100, 100 + 100 * shown});
        ASSERT_EQ(List().size(), static_cast<std::size_t>(shown + 1));
        if (shown)
            EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
        else
            EXPECT_THAT(desktop.TakeMessages(),
                        testing::ElementsAre(testing::HasSubstr("View > Show Annotation")));
    }
}

// The text offers every result as "name = value unit", lengths in the shown unit, areas and
// volumes by its square and cube, angles in degrees or in degrees, minutes and seconds.
TEST_F(Annotations, TheTextOffersEachResultInTheShownUnit) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().resultDigits = 3;
    const auto add = [&](const char* name, ResultUnit unit, double actual) {
        CResult result{ResultType::PlusMinus, unit, 0, actual, 0, 0, 0};
        result.m_strName = name;
        Engine().AddResult(std::move(result));
    };
    // Values are held in inches and radians. 1 in is 25.4 mm, 0.5 square inch is 0.5 * 645.16 =
    // 322.58 mm2, and 0.01 cubic inch is 0.01 * 16387.064 = 163.871 mm3, each written with the
    // three digits set above.
    add("D1", ResultUnit::Length, 1.0);
    add("Ar1", ResultUnit::Area, 0.5);
    add("V1", ResultUnit::Volume, 0.01);
    add("A1", ResultUnit::Angle, 0.5);
    // Opens the text dialog, notes what it offers and cancels, so no annotation is left behind and
    // the helper can be called again. The callback may write to a local variable, because the
    // dialog has run by the time Click returns.
    const auto offered = [&] {
        std::vector<std::string> entries;
        dialogs.Expect([&](WindowDriver& dialog) {
            entries = dialog.EntriesOf(TextId::Text);
            dialog.Cancel();
        });
        Doc().SetDrawMode(DrawModeOf(AnnotationKind::Text));
        Click({100, 100});
        return entries;
    };
    // 0.5 rad is 28.6479 degrees, or 28 degrees 38 minutes 52.4 seconds.
    EXPECT_THAT(offered(), testing::ElementsAre("D1 = 25.400 mm", "Ar1 = 322.580 mm2",
                                                "V1 = 163.871 mm3", "A1 = 28.648 Degree"));
    Engine().GetControl().angleUnit = AngleUnit::DegreesMinutesSeconds;
    // The angle was added last and is offered last. Its seconds are written as a whole number, 52
    // for 52.4.
    EXPECT_EQ(offered().back(), "A1 = 28\u00BA38'52\"");
}

TEST_F(Annotations, EveryDrawingCommandDrawsItsShapeWithTheMouse) {
    // A drag from (200, 150) to (300, 250), or clicks at the three corners and a right click.
    const std::vector<Point> corners{{200, 150}, {300, 150}, {250, 250}};
    struct Case {
        CommandId command;
        AnnotationKind kind;
        Point on;                    ///< a point of the outline
        std::optional<Point> inner;  ///< red only when filled
        bool filled = false;
    };
    // The drag starts at a circle's centre and ends on its rim: the radius is the root of 100 *
    // 100 + 100 * 100, about 141, which puts the top at 150 - 141 = 9. An ellipse fills the box of
    // the drag instead, so its left edge is at (200, 200) and its centre at (250, 200). The curve
    // has no inner point to check.
    const Case cases[] = {
        {CommandId::DrawLine, AnnotationKind::Line, {250, 200}, Point{250, 160}},
        {CommandId::DrawArrow, AnnotationKind::Arrow, {250, 200}, Point{250, 160}},
        {CommandId::DrawRectangle, AnnotationKind::Rectangle, {250, 150}, Point{250, 200}},
        {CommandId::DrawFilledRectangle,
         AnnotationKind::FilledRectangle,
         {250, 150},
         Point{250, 200},
         true},
        {CommandId::DrawCircle, AnnotationKind::Circle, {200, 9}, Point{200, 150}},
        {CommandId::DrawFilledCircle,
         AnnotationKind::FilledCircle,
         {200, 9},
         Point{200, 150},
         true},
        {CommandId::DrawEllipse, AnnotationKind::Ellipse, {200, 200}, Point{250, 200}},
        {CommandId::DrawFilledEllipse,
         AnnotationKind::FilledEllipse,
         {200, 200},
         Point{250, 200},
         true},
        {CommandId::DrawPolygon, AnnotationKind::Polygon, {250, 150}, Point{250, 180}},
        {CommandId::DrawFilledPolygon,
         AnnotationKind::FilledPolygon,
         {250, 150},
         Point{250, 180},
         true},
        {CommandId::DrawCurve, AnnotationKind::Curve, {250, 150}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Each shape starts from an empty list, so entry 0 is the one just drawn and no red is
        // left from the shape before.
        List().RemoveAll();
        Command(c.command);
        EXPECT_TRUE(IsEnabled(c.command));
        // Another tool may be chosen too, and then puts this one down (below).
        EXPECT_TRUE(IsEnabled(c.command == CommandId::DrawLine ? CommandId::DrawCircle
                                                               : CommandId::DrawLine));
        // These three kinds are built from single clicks and closed with the right button; the
        // others take one drag.
        if (c.kind == AnnotationKind::Polygon || c.kind == AnnotationKind::FilledPolygon ||
            c.kind == AnnotationKind::Curve) {
            for (const Point corner : corners)
                Click(corner);
            RightClick({250, 200});
        } else {
            Drag({200, 150}, {300, 250});
        }
        ASSERT_EQ(List().size(), 1u);
        EXPECT_EQ(List()[0].kind, c.kind);
        EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);
        EXPECT_TRUE(RedNear(c.on));
        if (c.inner) {
            // Checks both ways: a filled shape must be red inside, and an outline must leave the
            // grey there.
            EXPECT_EQ(Red(*c.inner), c.filled);
        }
        WindowDriver{View().Client()}.Screenshot("annotation_" +
                                                 std::to_string(static_cast<int>(c.kind)));
    }

    // The text takes the text colour, and a tool chosen twice is put down again.
    List().RemoveAll();
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(TextId::Text, "Burr");
        dialog.Ok();
    });
    Command(CommandId::DrawText);
    Click({200, 150});
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].kind, AnnotationKind::Text);
    EXPECT_EQ(List()[0].text, "Burr");
    Command(CommandId::DrawCircle);
    Command(CommandId::DrawCircle);
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);

    // Line chosen from the menu while Circle is held puts Circle down rather than taking Line.
    Command(CommandId::DrawCircle);
    Window().Command(CommandId::DrawLine);
    EXPECT_EQ(Doc().GetDrawMode(), DrawMode::None);
    // With no tool held any more, the same menu entry now takes Line. The last command of the test
    // puts it down again.
    Window().Command(CommandId::DrawLine);
    EXPECT_EQ(Doc().GetDrawMode(), DrawModeOf(AnnotationKind::Line));
    Command(CommandId::DrawLine);
}

TEST_F(Annotations, DeleteMoveAndEditChangeOnlyThePickedOne) {
    EXPECT_FALSE(IsEnabled(CommandId::DeleteAnnotation));  // nothing to pick yet
    List().AddTail(Line({100, 100}, {300, 100}));
    List().AddTail(Line({100, 300}, {300, 300}));
    // This is a copy and not a reference, because the list changes below and the second line ends
    // up as entry 0.
    const CDrawText untouched = List()[1];

    Command(CommandId::MoveAnnotation);
    // The drag goes 10 across and 20 down, so the first line starts at (110, 120) afterwards. The
    // clicks that follow aim at the new place.
    Drag({200, 101}, {210, 121});
    EXPECT_EQ(List()[0].start, (Point{110, 120}));
    EXPECT_EQ(List()[1].start, untouched.start);

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::OffsetX, "0.01");  // 10 pixels of 0.001 in
        dialog.Ok();
    });
    Command(CommandId::EditAnnotation);
    Click({210, 121});
    EXPECT_EQ(List()[0].start, (Point{120, 120}));
    EXPECT_EQ(List()[1].end, untouched.end);

    Command(CommandId::DeleteAnnotation);
    Click({200, 121});
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].start, untouched.start);
}

TEST_F(Annotations, SavedAnnotationsOpenAgainAndAFailedOpenKeepsThem) {
    CDrawText polygon;
    polygon.kind = AnnotationKind::FilledPolygon;
    polygon.points = {{10, 10}, {50, 10}, {30, 40}};
    polygon.width = 3;
    List().AddTail(Line({100, 100}, {300, 120}));
    List().AddTail(polygon);
    // A text here needs only one place, so start and end are the same point.
    CDrawText label = Line({20, 30}, {20, 30});
    label.kind = AnnotationKind::Text;
    label.text = "Gratfrei";
    List().AddTail(label);

    desktop.WillChoose(home / "marks.dtx");
    Command(CommandId::SaveAnnotation);
    // Clearing asks first, and the Yes has to be waiting before the command is given.
    desktop.WillAnswer(Answer::Yes);
    Command(CommandId::ClearAnnotation);
    EXPECT_TRUE(List().empty());
    desktop.WillChoose(home / "marks.dtx");
    Command(CommandId::OpenAnnotation);
    ASSERT_EQ(List().size(), 3u);
    EXPECT_EQ(List()[0].end, (Point{300, 120}));
    EXPECT_EQ(List()[1].points, polygon.points);
    EXPECT_EQ(List()[1].width, 3);
    EXPECT_EQ(List()[2].text, "Gratfrei");

    // A file of one byte is too short to hold a list. The stream is a temporary and closes at the
    // end of this statement, so the byte is on disk before the command opens the file.
    std::ofstream{home / "short.dtx", std::ios::binary} << "\x05";
    desktop.WillChoose(home / "short.dtx");
    Command(CommandId::OpenAnnotation);
    // The failed open must leave the three annotations in place and tell the operator; an empty or
    // half-read list would lose work.
    EXPECT_EQ(List().size(), 3u);
    EXPECT_FALSE(desktop.TakeMessages().empty());

    // Delete Text offers the texts alone and deletes the annotation of the one chosen.
    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
    // The label is the only text and so the first one offered, although it is entry 2 of the list.
    // The polygon that remains as the last entry shows that the choice was matched to the right
    // annotation.
    Command(CommandId::DeleteText);
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(List()[1].kind, AnnotationKind::FilledPolygon);
}

TEST_F(Annotations, DeleteTextDeletesTheFirstAnnotationOfTheTextChosen) {
    // The empty text is not offered, so places in the dialog and in the list differ: entry 1 of
    // the dialog is "A1", which is entry 2 of the list. "A10" stands before it, so comparing only
    // the beginning of a text would delete the wrong one.
    for (const char* text : {"A10", "", "A1", "B"}) {
        CDrawText label = Line({20, 30}, {20, 30});
        label.kind = AnnotationKind::Text;
        label.text = text;
        List().AddTail(label);
    }
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_THAT(dialog.EntriesOf(Id::Selection), testing::ElementsAre("A10", "A1", "B"));
        dialog.Choose(Id::Selection, 1);
        dialog.Ok();
    });
    Command(CommandId::DeleteText);
    std::vector<std::string> left;
    for (const CDrawText& annotation : List())
        left.push_back(annotation.text);
    EXPECT_THAT(left, testing::ElementsAre("A10", "", "B"));
}

TEST_F(Annotations, TheLineWidthDialogPicksTheSampleClicked) {
    Doc().SetAnnotationWidth(2);
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Width");
        QWidget& samples = *dialog.Find(Phrase{"Widths"});
        // Samples are counted from 0 and widths from 1, so sample 3 stands for width 4.
        const Rect fourth = CLineWidthDlg::Sample(3);
        QTest::mouseClick(&samples, Qt::LeftButton, {}, {fourth.left + 5, fourth.top + 3});
        dialog.Screenshot("line_width");
        dialog.Ok();
    });
    Command(CommandId::DrawingLineWidth);
    EXPECT_EQ(Doc().GetAnnotationWidth(), 4);

    // A click between the samples keeps the choice, and Cancel keeps the width.
    dialogs.Expect([](WindowDriver& dialog) {
        QWidget& samples = *dialog.Find(Phrase{"Widths"});
        QTest::mouseClick(&samples, Qt::LeftButton, {}, {5, 60});
        dialog.Cancel();
    });
    Command(CommandId::DrawingLineWidth);
    EXPECT_EQ(Doc().GetAnnotationWidth(), 4);
    // The border between samples 2 and 3 lies at 21 + 22 + 3 = 46: y 45 still belongs to sample 2,
    // and y 46 is already sample 3.
    EXPECT_EQ(CLineWidthDlg::SampleAt({20, 21 + 11 * 2 + 3 - 1}), 2);
    EXPECT_EQ(CLineWidthDlg::SampleAt({20, 21 + 11 * 2 + 3}), 3);
}

TEST_F(Annotations, DefineDrawingAddsTypedLinesAndCirclesFromThePicturesCentre) {
    // 0.001 in a pixel across and 0.002 down, from the centre (320, 240), Y typed upward.
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Annotation");
        // 0.01 in is 10 pixels across, 320 + 10 = 330, and 0.02 in is 10 pixels up, 240 - 10 =
        // 230. The second point is 50 across and, being negative in Y, 20 down: (370, 260).
        dialog.Type({"X", 0}, "0.01");
        dialog.Type({"Y", 0}, "0.02");
        dialog.Type({"X", 1}, "0.05");
        dialog.Type({"Y", 1}, "-0.04");
        // The colour changes by the mouse alone: the keys that step through the list do nothing.
        auto* colours = qobject_cast<QComboBox*>(dialog.Find(Id::Color));
        ASSERT_NE(colours, nullptr);
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_PageUp, Qt::Key_End})
            QTest::keyClick(colours, key);
        EXPECT_EQ(colours->currentIndex(), CDefineDrawingDlg::kRedIndex);
        colours->setCurrentIndex(2);
        dialog.Click(TextId::Create);
        // Create adds the shape while the dialog stays open, so the list is checked from inside
        // the callback.
        ASSERT_EQ(List().size(), 1u);
        EXPECT_EQ(List()[0].start, (Point{330, 230}));
        EXPECT_EQ(List()[0].end, (Point{370, 260}));
        EXPECT_EQ(List()[0].color, (Color{0, 0, 254}));

        // A circle's second row is its radius, across.
        dialog.Choose(Id::Shape, 1);
        EXPECT_FALSE(dialog.IsShown({"Y", 1}));
        // 0.02 in is a radius of 20 pixels, and the end is set that far to the right of the
        // centre: (350, 230).
        dialog.Type({"X", 1}, "0.02");
        dialog.Click(TextId::Create);
        ASSERT_EQ(List().size(), 2u);
        EXPECT_EQ(List()[1].kind, AnnotationKind::Circle);
        EXPECT_EQ(List()[1].start, (Point{330, 230}));
        EXPECT_EQ(List()[1].end, (Point{350, 230}));
        EXPECT_TRUE(LayoutFaults(dialog.Window()).empty());
        dialog.Screenshot("define_drawing");
        // This takes away the circle alone. Cancel then only closes the dialog: the line created
        // earlier stays in the list.
        dialog.Click(Id::RemoveLast);
        dialog.Cancel();
    });
    Command(CommandId::DefineDrawing);
    ASSERT_EQ(List().size(), 1u);
    EXPECT_EQ(List()[0].kind, AnnotationKind::Line);

    // The table runs through red slowest and blue fastest; entry 18 is red.
    EXPECT_EQ(CDefineDrawingDlg::TableColor(0), kBlack);
    // Each channel has the levels 0, 127 and 254, so an index is 9 * red + 3 * green + blue. Entry
    // 5 is 3 * 1 + 2, middle green with full blue, and entry 18 is 9 * 2, full red alone.
    EXPECT_EQ(CDefineDrawingDlg::TableColor(5), (Color{0, 127, 254}));
    EXPECT_EQ(CDefineDrawingDlg::TableColor(18), (Color{254, 0, 0}));
}

}  // namespace
}  // namespace kep
