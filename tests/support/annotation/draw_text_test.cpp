/*
 * Checks annotations and the list that holds them: picking by distance, deleting, undoing, storing
 * and drawing. Shape builds the annotations through the setters, and Starts reduces a list to its
 * start points, so that one comparison covers both membership and order. The undo tests hang on
 * the order of calls, as each Undo brings back the state before the newest change still recorded.
 * The storing tests write to an Archive and read its bytes back through LoadArchive, and the
 * drawing tests compare the pixels of a Surface.
 */
#include "support/annotation/draw_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/archive/archive_file.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"

namespace kep {
namespace {

CDrawText Shape(AnnotationKind kind, Point start, Point end) {
    CDrawText shape;
    shape.kind = kind;
    shape.SetStart(start);
    shape.SetEnd(end);
    return shape;
}

TEST(CDrawTextList, FindsTheNearestAnnotationWithinThePickDistance) {
    CDrawTextList list;
    list.AddTail(Shape(AnnotationKind::Line, {10, 10}, {110, 10}));
    list.AddTail(Shape(AnnotationKind::Rectangle, {50, 20}, {90, 60}));

    EXPECT_EQ(list.FindClosest({60, 13}), 0u);  // 3 from the line, 7 from the rectangle
    // Now the line is 7 away and the rectangle 3, so the later entry wins by distance, whatever
    // its place in the list.
    EXPECT_EQ(list.FindClosest({60, 17}), 1u);
    EXPECT_EQ(list.FindClosest({70, 40}), 1u);   // inside the rectangle
    EXPECT_EQ(list.FindClosest({116, 10}), 0u);  // beyond the end, but within 6
    // 7 from the end is one too far. The result is tested for having no value, since index 0 is
    // itself a valid hit.
    EXPECT_FALSE(list.FindClosest({117, 10}));
    EXPECT_FALSE(list.FindClosest({20, 40}));
}

TEST(CDrawTextList, DeletesOnlyWhatAClickFinds) {
    CDrawTextList list;
    list.AddTail(Shape(AnnotationKind::Line, {10, 10}, {110, 10}));
    list.AddTail(Shape(AnnotationKind::Circle, {200, 200}, {220, 200}));

    EXPECT_FALSE(list.DeleteByPos({60, 40}));
    ASSERT_EQ(list.size(), 2u);
    // A circle is its centre and a point on its rim: (185, 200) lies inside it.
    EXPECT_TRUE(list.DeleteByPos({185, 200}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, AnnotationKind::Line);

    list.DeleteLast();
    EXPECT_TRUE(list.empty());
    list.DeleteLast();  // nothing left: no harm
    EXPECT_TRUE(list.empty());
}

std::vector<Point> Starts(const CDrawTextList& list) {
    std::vector<Point> starts;
    for (const CDrawText& annotation : list)
        starts.push_back(annotation.start);
    return starts;
}

TEST(CDrawTextList, UndoTakesBackEachChangeNewestFirst) {
    CDrawTextList list;
    EXPECT_FALSE(list.CanUndo());
    EXPECT_FALSE(list.Undo());
    list.AddTail(Shape(AnnotationKind::Line, {10, 10}, {110, 10}));
    list.AddTail(Shape(AnnotationKind::Circle, {200, 200}, {220, 200}));
    list.AddTail(Shape(AnnotationKind::Rectangle, {300, 300}, {320, 320}));
    list.DeleteAt(1);
    list.DeleteByPos({500, 500});  // finds nothing, so changes nothing
    // This RemoveAll is one step to undo. The next finds the list empty and records nothing, so
    // five steps remain: three additions, DeleteAt and one RemoveAll.
    list.RemoveAll();
    list.RemoveAll();

    // The states in the order in which Undo reaches them: first without the circle, then with it
    // back at index 1, then one addition fewer each time.
    const std::vector<std::vector<Point>> back = {
        {{10, 10}, {300, 300}},
        {{10, 10}, {200, 200}, {300, 300}},
        {{10, 10}, {200, 200}},
        {{10, 10}},
        {},
    };
    for (const auto& expected : back) {
        ASSERT_TRUE(list.Undo());
        EXPECT_EQ(Starts(list), expected);
    }
    EXPECT_FALSE(list.CanUndo());
    EXPECT_FALSE(list.Undo());
}

TEST(CDrawTextList, UndoesAChangeInPlaceOrInPartsAsOne) {
    CDrawTextList list;
    list.AddTail(Shape(AnnotationKind::Line, {10, 10}, {110, 10}));
    {
        // Everything done during the life of Change is one step, so the additions record none of
        // their own, and the move made directly on list[0] is covered too. The object needs a
        // name: an unnamed one would end at the semicolon, before the edits.
        const CDrawTextList::Change change{list};
        list[0].Move({5, 5});
        list.AddTail(Shape(AnnotationKind::Line, {1, 1}, {2, 2}));
        list.AddTail(Shape(AnnotationKind::Line, {3, 3}, {4, 4}));
    }
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Starts(list), (std::vector<Point>{{10, 10}}));

    // A move that went nowhere leaves nothing to undo but the first line.
    list.Remember();
    // With no edit since Remember, its step is dropped again, and a Change without edits leaves
    // none either. The next Undo therefore takes back the very first AddTail and empties the list.
    list.ForgetIfUnchanged();
    { const CDrawTextList::Change nothing{list}; }
    ASSERT_TRUE(list.Undo());
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.CanUndo());
}

TEST(CDrawTextList, RemembersOnlyTheNewestChanges) {
    CDrawTextList list;
    const int added = static_cast<int>(CDrawTextList::kUndoDepth) + 5;
    for (int i = 0; i < added; ++i)
        list.AddTail(Shape(AnnotationKind::Line, {i, 0}, {i, 10}));
    int undone = 0;
    while (list.Undo())
        ++undone;
    // The steps of the first five additions were pushed out, so their lines stay.
    EXPECT_EQ(undone, static_cast<int>(CDrawTextList::kUndoDepth));
    EXPECT_EQ(list.size(), 5u);
}

TEST(CDrawTextList, LoadingIsAChangeThatUndoTakesBack) {
    CDrawTextList stored;
    stored.AddTail(Shape(AnnotationKind::Line, {7, 7}, {8, 8}));
    Archive out = Archive::ForStoring();
    stored.Serialize(out);

    CDrawTextList list;
    list.AddTail(Shape(AnnotationKind::Circle, {1, 1}, {2, 1}));
    ASSERT_EQ(LoadArchive(out.Stored(), [&](Archive& ar) { list.Serialize(ar); }),
              LoadResult::Loaded);
    EXPECT_EQ(Starts(list), (std::vector<Point>{{7, 7}}));
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(Starts(list), (std::vector<Point>{{1, 1}}));
}

TEST(CDrawText, LoadsAPenOrTextNoLargerThanItsPointsSpan) {
    CDrawText label = Shape(AnnotationKind::Text, {2, 2}, {30, 20});
    CDrawTextList stored;
    // The first pair lies within the limit of 32767 and comes back as it is. The second lies above
    // it, its width by just one, and comes back as 32767 twice.
    for (const auto& [width, fontHeight] : {std::pair{5, 32767}, {32768, 2'000'000'000}}) {
        label.width = width;
        label.fontHeight = fontHeight;
        stored.AddTail(label);
    }
    Archive out = Archive::ForStoring();
    stored.Serialize(out);

    CDrawTextList list;
    ASSERT_EQ(LoadArchive(out.Stored(), [&](Archive& ar) { list.Serialize(ar); }),
              LoadResult::Loaded);
    std::vector<std::pair<int, int>> loaded;
    for (const CDrawText& annotation : list)
        loaded.emplace_back(annotation.width, annotation.fontHeight);
    EXPECT_EQ(loaded, (std::vector<std::pair<int, int>>{{5, 32767}, {32767, 32767}}));
}

TEST(CDrawText, KeepsItsPointsInSixteenBits) {
    CDrawText line = Shape(AnnotationKind::Line, {40000, -5}, {32000, 10});
    EXPECT_EQ(line.start, (Point{32767, -5}));
    // Each coordinate is bounded by itself: the start's y becomes -5 - 40000 = -40005, held to
    // -32768, and the end's x 33000, held to 32767. Both ends meet in one corner, so a move past
    // the range loses the line's length.
    line.Move({1000, -40000});
    EXPECT_EQ(line.start, (Point{32767, -32768}));
    EXPECT_EQ(line.end, (Point{32767, -32768}));
}

TEST(CDrawText, ComesBackWholeFromItsStoredForm) {
    CDrawText text = Shape(AnnotationKind::Text, {-12, 300}, {40, 350});
    text.color = {1, 2, 3};
    text.fillColor = {200, 100, 50};
    text.width = 3;
    text.text = "Ø 4.05 mm";
    text.fontHeight = 28;
    text.fontFlags = kFontBold | kFontUnderline;
    text.fontFace = "DejaVu Serif";
    text.styleFlags = kTextFrame | kTextOpaque;
    text.drawn = false;
    CDrawText polygon = Shape(AnnotationKind::FilledPolygon, {}, {});
    polygon.Add({1, 2});
    polygon.Add({300, -4});
    polygon.Add({7, 800});

    // The elements of a braced list are const, so the loop copies each one to give the archive a
    // modifiable object, as its call operator serves for storing and loading alike.
    for (CDrawText original : {text, polygon}) {
        Archive out = Archive::ForStoring();
        out(original);
        CDrawText read;
        ASSERT_EQ(LoadArchive(out.Stored(), [&](Archive& ar) { ar(read); }), LoadResult::Loaded);
        EXPECT_EQ(read.kind, original.kind);
        EXPECT_EQ(read.start, original.start);
        EXPECT_EQ(read.end, original.end);
        EXPECT_EQ(read.color, original.color);
        EXPECT_EQ(read.fillColor, original.fillColor);
        EXPECT_EQ(read.width, original.width);
        EXPECT_EQ(read.text, original.text);
        EXPECT_EQ(read.fontHeight, original.fontHeight);
        EXPECT_EQ(read.fontFlags, original.fontFlags);
        EXPECT_EQ(read.fontFace, original.fontFace);
        EXPECT_EQ(read.styleFlags, original.styleFlags);
        EXPECT_EQ(read.drawn, original.drawn);
        EXPECT_EQ(read.points, original.points);

        // Cut short anywhere, it is damaged, not read in part.
        const Bytes& whole = out.Stored();
        const std::span<const std::uint8_t> cut{whole.data(), whole.size() - 1};
        EXPECT_EQ(LoadArchive(cut, [&](Archive& ar) { ar(read); }), LoadResult::Damaged);
    }
}

TEST(CDrawTextList, DrawsScaledAndOffsetInItsShapesAndColour) {
    constexpr Color kGround{0, 0, 0};
    constexpr Color kInk{0, 200, 0};
    struct Case {
        AnnotationKind kind;
        Point start, end;
        Point inked;  ///< in the picture, after scale 2 and offset (5, 5)
        Point blank;
    };
    // A point p lands at 2p + 5. The line runs at y = 25 from x = 25 to 85, so (50, 25) is on it.
    // The rectangles span (25, 25) to (85, 65): (25, 45) is on the left side, and (45, 45) is
    // inside, inked only when filled. The filled ellipse in the same box leaves the corner (25,
    // 25) bare.
    const Case cases[] = {
        {AnnotationKind::Line, {10, 10}, {40, 10}, {50, 25}, {50, 30}},
        {AnnotationKind::Rectangle, {10, 10}, {40, 30}, {25, 45}, {45, 45}},
        {AnnotationKind::FilledRectangle, {10, 10}, {40, 30}, {45, 45}, {90, 70}},
        // centre (20, 20) and radius 10: the rim passes (25, 45) after scaling
        {AnnotationKind::Circle, {20, 20}, {30, 20}, {25, 45}, {45, 45}},
        {AnnotationKind::FilledCircle, {20, 20}, {30, 20}, {45, 45}, {70, 70}},
        {AnnotationKind::FilledEllipse, {10, 10}, {40, 30}, {45, 45}, {25, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Surface surface({120, 100}, kGround);
        Canvas canvas(surface);
        CDrawTextList list;
        CDrawText shape = Shape(c.kind, c.start, c.end);
        shape.color = kInk;
        list.AddTail(shape);
        list.Draw(canvas, 2.0, {5, 5});
        EXPECT_EQ(surface.GetPixel(c.inked), kInk);
        EXPECT_EQ(surface.GetPixel(c.blank), kGround);

        // Hidden, it draws nothing.
        Surface hidden({120, 100}, kGround);
        Canvas hiddenCanvas(hidden);
        shape.drawn = false;
        shape.Draw(hiddenCanvas, 2.0, {5, 5});
        EXPECT_EQ(hidden.GetPixel(c.inked), kGround);
    }
}

// A damaged file may hold any width and font height: drawn, they come out no larger than twice
// the device's larger side, which already covers all of it, in bounded time and memory.
TEST(CDrawText, DrawsAHugePenOrTextAsTheLargestThatTheDeviceShows) {
    constexpr Size kDevice{64, 48};
    constexpr int kLargest = 2 * 64;
    CDrawText ring = Shape(AnnotationKind::FilledEllipse, {10, 8}, {50, 40});
    // Above the device, its shaft out of the pen's reach, its head within it.
    CDrawText arrow = Shape(AnnotationKind::Arrow, {-802, -142}, {78, -142});
    CDrawText label = Shape(AnnotationKind::Text, {2, 2}, {30, 20});
    label.text = "Burr";
    // The annotation comes by value, so the sizes set here do not carry over to the next call. The
    // pixels are copied out because the picture ends with the lambda.
    const auto drawn = [&](CDrawText annotation, int width, int fontHeight) {
        annotation.width = width;
        annotation.fontHeight = fontHeight;
        Surface surface(kDevice, kBlack);
        Canvas canvas(surface);
        annotation.Draw(canvas, 0.5, {1, 1});
        const Picture picture = surface.ToPicture();
        return std::vector<std::uint8_t>(picture.Bytes().begin(), picture.Bytes().end());
    };
    EXPECT_EQ(drawn(ring, 900'000'000, 20), drawn(ring, kLargest, 20));
    // At scale 0.5 and offset (1, 1) the shaft lies at y = -142 / 2 + 1 = -70. Half of a pen of
    // 128 reaches down to -6, still above the device, so only the head can leave ink there.
    EXPECT_EQ(drawn(arrow, std::numeric_limits<int>::max(), 20), drawn(arrow, kLargest, 20))
        << "the arrow's head grows with the pen it is drawn with";
    // Scale 0.5 turns a height of 256 into 128, twice the device's larger side, hence 2 * kLargest
    // here.
    EXPECT_EQ(drawn(label, 2, 2'000'000'000), drawn(label, 2, 2 * kLargest));
    EXPECT_NE(drawn(label, 2, 2'000'000'000), drawn(label, 2, 20)) << "the text still shows large";
}

}  // namespace
}  // namespace kep
