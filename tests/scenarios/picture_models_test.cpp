// The machines that measure the picture in front of them and keep no programs (models 1 and 10),
// started as the demo starts: the operator measures the sample part's holes, and the results are
// listed and filed as the machine can judge them.
#include <gmock/gmock.h>

#include <fmt/format.h>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/views/result_view.h"
#include "engine/core/control.h"
#include "engine/core/machine/machine_model.h"
#include "engine/core/records/item.h"
#include "engine/geometry/point.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/pdf_printer.h"
#include "platform/drawing/picture.h"
#include "platform/drawing/printer.h"
#include "platform/drawing/surface.h"
#include "platform/files/files.h"
#include "sim/literals.h"
#include "support/annotation/draw_text.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

struct PictureMachine {
    const char* name;
    int model;
    int typeCode;
};

constexpr PictureMachine kPictureMachines[] = {
    {"model1", 1, Edition::Video},
    {"model10", 10, Edition::Video},
    {"model10imageonly", 10, Edition::ImageOnly},
    {"model11imageonly", 11, Edition::ImageOnly},
};

/// The sample part's picture at 640x480: the holes of 3 mm stand 125 px either side of its
/// middle, about 37 px across in radius.
constexpr QPoint kLeftHole{195, 240};
constexpr QPoint kRightHole{445, 240};
constexpr int kHoleRadius = 37;

class PictureModel : public ProgramTest, public testing::WithParamInterface<PictureMachine> {
protected:
    /// `moreProfile` is added to the demo's profile.
    void StartAsTheDemo(Size screen = {1920, 1080}, std::string_view moreProfile = "") {
        const std::string command = fmt::format("'{}' '{}' '{}' 2>/dev/null", KEP_MAKE_DEMO,
                                                KEP_SHARE, home.Path().string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::filesystem::remove(home / "Result/Result.txt");
        Start({.model = GetParam().model,
               .typeCode = GetParam().typeCode,
               .profile = home.Read("Settings/kep.ini") + std::string{moreProfile},
               .options{.splash = false,
                        .image = home / "Image/good.bmp",
                        .program = home / "Program/sample.prg",
                        .screen = screen}});
        CMainFrame& frame = App().MainFrame();
        frame.showNormal();
        frame.resize(screen.width, screen.height);
        QApplication::processEvents();
    }

    static CImageView& Picture() { return *Doc().FindView<CImageView>(); }

    /// A press of the mouse on the picture, at a pixel of the image.
    static void PressAt(QPoint image) {
        CImageView& view = Picture();
        view.Client().repaint();
        const QPoint at{view.ImageToClientX(image.x()), view.ImageToClientY(image.y())};
        QTest::mouseClick(&view.Client(), Qt::LeftButton, {}, at);
    }

    /// The left hole, as the machine measures one: from three presses on its edge where a press
    /// enters a hit, else by the circle tool laid over it and entered, with File ticked in the
    /// set-up that follows.
    void MeasureLeftHole() {
        const bool byTool = App().Settings().Machine().TeachesByDoubleClick();
        if (byTool)
            Window().Command(CommandId::CircleTool);
        Window().Command(CommandId::MeasureCircle);
        if (!byTool) {
            for (const QPoint edge :
                 {QPoint{kHoleRadius, 0}, QPoint{0, kHoleRadius}, QPoint{-kHoleRadius, 0}})
                PressAt(kLeftHole + edge);
            return;
        }
        PlaceToolOverLeftHole();
        Window().Command(CommandId::EnterTool);
        dialogs.Expect([](WindowDriver& setup) {
            setup.SetChecked(Id::File);
            setup.Ok();
        });
        Strip().Click(TextId::Finish);
    }

    static WindowDriver ToolPanel() {
        return WindowDriver{Doc().GetView(Pane::ToolPanel)->Widget()};
    }

    /// The image-only edition's small panel sets only the centre; its circle reaches the hole.
    static void PlaceToolOverLeftHole() {
        WindowDriver panel = ToolPanel();
        const std::string x = std::to_string(kLeftHole.x() - 320);
        if (App().Settings().Machine().IsSmallImageOnly()) {
            panel.Type("X", x);
            panel.Type("Y", "0");
            return;
        }
        panel.Type(Id::CenterX, x);
        panel.Type(Id::CenterY, "0");
        panel.Type("R", "50");
        panel.Type("r", "25");
    }

    static CResultModel& ResultList() { return Doc().FindView<CResultView>()->Model(); }

    /// A double click on the picture, at a pixel of the image.
    static void DoubleClickAt(QPoint image) {
        CImageView& view = Picture();
        view.Client().repaint();
        const QPoint at{view.ImageToClientX(image.x()), view.ImageToClientY(image.y())};
        QTest::mouseDClick(&view.Client(), Qt::LeftButton, {}, at);
    }

    /// Enters a hit at each place, then finishes the distance where it does not finish by itself.
    void TakeDistance(std::initializer_list<QPoint> places) {
        const bool byDoubleClick = App().Settings().Machine().TeachesByDoubleClick();
        if (byDoubleClick)
            Window().Command(CommandId::CrosshairTool);
        Window().Command(CommandId::MeasureDistance);
        for (const QPoint place : places)
            byDoubleClick ? DoubleClickAt(place) : PressAt(place);
        if (Engine().GetMode() != WorkMode::Teach)
            return;
        dialogs.Always([](WindowDriver& setup) { setup.Ok(); });
        Strip().Click(TextId::Finish);
    }
};

// Started on a program, the window would run steps that it does not show, and a new measurement
// would join them unseen. The start goes on without it and asks nothing; a program dropped on the
// window later is refused in words.
TEST_P(PictureModel, HoldsNoProgramThatTheWindowDoesNotShow) {
    StartAsTheDemo();
    EXPECT_EQ(Engine().GetTotal(), 0);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty()) << "a box waits at the start";
    Window().Screenshot(fmt::format("{}_start", GetParam().name));

    EXPECT_FALSE(App().OpenDocumentFile(home / "Program/sample.prg"));
    EXPECT_EQ(Engine().GetTotal(), 0);
    EXPECT_THAT(desktop.TakeMessages(), testing::Contains(testing::HasSubstr("sample.prg")));
}

TEST_P(PictureModel, FilesAMeasurementAsItIsMade) {
    StartAsTheDemo();
    MeasureLeftHole();
    Window().Screenshot(fmt::format("{}_circle", GetParam().name));
    ASSERT_EQ(Engine().GetTotal(), 1) << "one circle measured";
    const std::string file = home.Read("Result/Result.txt");
    EXPECT_THAT(file, testing::ContainsRegex(R"(Circle1 .*[23]\.[0-9]{4})"));
    EXPECT_THAT(file, testing::HasSubstr("mm"));
}

// No tolerance is given to a measurement on these machines, so none is judged: a verdict against a
// nominal copied from the figure itself would pass any part.
TEST_P(PictureModel, ListsAMeasurementWithoutAVerdict) {
    StartAsTheDemo();
    MeasureLeftHole();
    const std::vector<std::string> row = ResultRow("Circle1");
    ASSERT_EQ(row.size(), 5U) << "name, actual, nominal, deviation and verdict";
    EXPECT_THAT(row[1], testing::MatchesRegex(R"(2\.9[0-9]{3}|3\.0[0-9]{3})"));
    EXPECT_EQ(row[2], "") << "nominal";
    EXPECT_EQ(row[3], "") << "deviation";
    EXPECT_EQ(row[4], "") << "verdict";
    std::istringstream file{home.Read("Result/Result.txt")};
    std::string line;
    while (std::getline(file, line) && line.find("Circle1") == std::string::npos) {
    }
    std::istringstream words{line};
    EXPECT_EQ(std::distance(std::istream_iterator<std::string>{words}, {}), 2)
        << "the file's line holds the name and the figure alone: " << line;
}

// These machines run no program, and so never come to a run's end, where the printer gets its
// list: with print output on, a measurement is filed as it is made and printed only when asked.
TEST_P(PictureModel, FilesButPrintsNoMeasurementUnasked) {
    StartAsTheDemo();
    Engine().GetControl().outputPrint = static_cast<int>(PrintCondition::Always);
    PdfPrinter printer;
    const ScopedPrinter installed{printer};
    MeasureLeftHole();
    ASSERT_EQ(Engine().GetTotal(), 1);
    EXPECT_THAT(home.Read("Result/Result.txt"), testing::HasSubstr("Circle1"));
    EXPECT_EQ(printer.Documents().size(), 0U) << "printed unasked";
}

// The narrow result list of a laptop's screen shows every column of a measurement whole, on the
// machines whose small layout shows the list beside the picture.
class LaptopResultList : public PictureModel {};

TEST_P(LaptopResultList, ShowsEveryColumnOfAMeasurementWhole) {
    StartAsTheDemo({1366, 768});
    MeasureLeftHole();
    ASSERT_EQ(ResultRow("Circle1").size(), 5U);
    auto& view = *Doc().FindView<CResultView>();
    const QTableView* list = nullptr;
    for (const QTableView* table : view.findChildren<QTableView*>()) {
        if (table->isVisible() && table->model() == &ResultList())
            list = table;
    }
    ASSERT_TRUE(list);
    const int last = ResultList().columnCount() - 1;
    Window().Screenshot(fmt::format("{}_1366_result_list", GetParam().name));
    EXPECT_LE(list->columnViewportPosition(last) + list->columnWidth(last),
              list->viewport()->width())
        << "the last column is cut";
}

// A tab that turns to the measuring page again under another name, or to the measuring page less
// its panes, shows the operator nothing.
TEST_P(PictureModel, EveryPageTabTurnsToAPageOfItsOwn) {
    StartAsTheDemo();
    auto* tabs = App().MainFrame().findChild<QTabBar*>("PageTabs");
    ASSERT_TRUE(tabs);
    const auto shown = [] {
        std::set<Pane> panes;
        for (int pane = 0; pane < kPaneCount; ++pane) {
            if (App().MainFrame().IsViewFrameShown(static_cast<Pane>(pane)))
                panes.insert(static_cast<Pane>(pane));
        }
        return std::pair{panes, Doc().GetToolPanelClass()};
    };
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    const auto measuring = shown();
    for (int tab = 1; tab < tabs->count(); ++tab) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        const std::string name = tabs->tabText(tab).toStdString();
        Window().Screenshot(fmt::format("{}_tab_{}", GetParam().name, name));
        EXPECT_NE(shown(), measuring) << name << " shows the measuring page";
        // Without their lists these pages show the measuring page less its panes.
        if (name == "Result") {
            EXPECT_TRUE(shown().first.contains(Pane::Results)) << name;
        } else if (name == "Report") {
            EXPECT_TRUE(shown().first.contains(Pane::Report)) << name;
        }
    }
}

// The operator's first measurement on each screen: the left hole, listed and filed, a distance
// between two presses where a press enters a hit, and the print dialog, which is left unanswered.
class PictureFirstMeasurement : public PictureModel {};

TEST_P(PictureFirstMeasurement, ListsAndFilesTheFirstMeasurementOnEachScreen) {
    for (const Size screen : {Size{1920, 1080}, Size{1366, 768}}) {
        StartAsTheDemo(screen);
        MeasureLeftHole();
        ASSERT_EQ(Engine().GetTotal(), 1);
        const std::string name = fmt::format("{}_{}", GetParam().name, screen.width);
        Window().Screenshot(name + "_measured");
        const std::vector<std::string> row = ResultRow("Circle1");
        std::cout << name << " list:";
        for (const std::string& cell : row)
            std::cout << " [" << cell << "]";
        std::cout << "\n" << name << " file:\n" << home.Read("Result/Result.txt");
        EXPECT_THAT(home.Read("Result/Result.txt"), testing::HasSubstr("Circle1"));
        // A distance between the holes' middles, by two presses or two double clicks.
        TakeDistance({kLeftHole, kRightHole});
        Window().Screenshot(name + "_distance");
        const std::vector<std::string> distance = ResultRow("Dist1");
        std::cout << name << " distance:";
        for (const std::string& cell : distance)
            std::cout << " [" << cell << "]";
        std::cout << "\n";
        // The places stand 250 pixels apart, 10 mm at the demo's pixel size of 0.04 mm.
        ASSERT_EQ(distance.size(), 5U);
        EXPECT_EQ(distance[1], "10.0000");
        EXPECT_EQ(distance[4], "") << "a distance taken without a tolerance is judged by none";
        dialogs.Always({});

        PdfPrinter printer;
        const ScopedPrinter installed{printer};
        dialogs.Expect([&name](WindowDriver& print) {
            print.Screenshot(name + "_print");
            std::cout << name << " print dialog: " << print.Title() << "\n";
            print.Press(Qt::Key_Escape);
        });
        Window().Command(CommandId::Print);
        std::cout << name << " printed " << printer.Documents().size() << " documents:";
        for (const auto& document : printer.Documents()) {
            for (const auto& page : document.pages) {
                for (const PdfPrinter::PlacedText& placed : page)
                    std::cout << " [" << placed.text << "]";
            }
            if (const QString folder = qEnvironmentVariable("KEP_SCREENSHOTS"); !folder.isEmpty()) {
                EXPECT_TRUE(SaveFile(std::filesystem::path{folder.toStdString()} / (name + ".pdf"),
                                     {reinterpret_cast<const std::uint8_t*>(document.pdf.data()),
                                      document.pdf.size()}));
            }
        }
        std::cout << "\n";
        for (const std::string& message : desktop.TakeMessages())
            std::cout << name << " message: " << message << "\n";
        Exit();
    }
}

std::string MachineName(const testing::TestParamInfo<PictureMachine>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Machines, PictureModel, testing::ValuesIn(kPictureMachines), MachineName);

INSTANTIATE_TEST_SUITE_P(Machines, PictureFirstMeasurement, testing::ValuesIn(kPictureMachines),
                         MachineName);

INSTANTIATE_TEST_SUITE_P(Machines, LaptopResultList,
                         testing::Values(kPictureMachines[0], kPictureMachines[1]), MachineName);

// A distance taken by hand is between the places the operator entered: two presses where a press
// enters a hit, else two double clicks away from the crosshair, which each put it there first.
class HandDistance : public PictureModel {};

TEST_P(HandDistance, IsTakenBetweenThePlacesEntered) {
    StartAsTheDemo();
    TakeDistance({kLeftHole, kRightHole});
    Window().Screenshot(fmt::format("{}_hand_distance", GetParam().name));
    // The places stand 250 pixels apart, 10 mm at the demo's pixel size of 0.04 mm.
    const std::vector<std::string> row = ResultRow("Dist1");
    ASSERT_EQ(row.size(), 5U);
    EXPECT_EQ(row[1], "10.0000");
    EXPECT_THAT(home.Read("Result/Result.txt"), testing::ContainsRegex(R"(Dist1 +10\.0000)"));
}

// The crosshair stays where the operator left it when the distance's set-up closes: on a machine
// that keeps no programs there is no step to bring its tool back to the picture.
TEST_P(HandDistance, LeavesTheCrosshairWhereTheOperatorLeftIt) {
    StartAsTheDemo();
    const auto crosshair = [] {
        const CTool* tool = Engine().GetTool();
        EXPECT_TRUE(tool && tool->m_wType == ToolType::Crosshair);
        return tool ? QPoint{tool->m_wX, tool->m_wY} : QPoint{};
    };
    const bool byDoubleClick = App().Settings().Machine().TeachesByDoubleClick();
    if (byDoubleClick)
        Window().Command(CommandId::CrosshairTool);
    // A press enters a hit where it lands and leaves the crosshair alone; a double click puts the
    // crosshair there first.
    const QPoint left = byDoubleClick ? kRightHole : crosshair();
    Window().Command(CommandId::MeasureDistance);
    for (const QPoint place : {kLeftHole, kRightHole})
        byDoubleClick ? DoubleClickAt(place) : PressAt(place);
    Window().Screenshot(fmt::format("{}_crosshair_before_setup", GetParam().name));
    dialogs.Always([](WindowDriver& setup) { setup.Ok(); });
    if (Engine().GetMode() == WorkMode::Teach)
        Strip().Click(TextId::Finish);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Idle);
    ASSERT_EQ(ResultRow("Dist1").size(), 5U) << "measured";
    Window().Screenshot(fmt::format("{}_crosshair_after_setup", GetParam().name));
    EXPECT_EQ(crosshair(), left);
}

// Two hits at one place measure nothing: the distance is refused in words, neither listed nor
// filed as 0.0000.
TEST_P(HandDistance, OfTwoHitsAtOnePlaceIsRefusedInWords) {
    StartAsTheDemo();
    TakeDistance({kLeftHole, kLeftHole});
    EXPECT_THAT(desktop.TakeMessages(), testing::Contains(testing::HasSubstr("one place")));
    EXPECT_TRUE(ResultRow("Dist1").empty()) << "a distance that was never measured is listed";
    EXPECT_THAT(home.Read("Result/Result.txt"), testing::Not(testing::HasSubstr("Dist1")));
}

// A press or a double click is placed to the pixel, so hits a pixel apart are one place at the
// tool's resolution: refused as hits at one place are. A pixel further, the distance is taken.
TEST_P(HandDistance, OfTwoHitsAPixelApartIsRefusedAndOfTwoPixelsIsTaken) {
    const QPoint edge = kLeftHole + QPoint{kHoleRadius, 0};
    for (const QPoint shift : {QPoint{1, 0}, QPoint{0, 1}}) {
        StartAsTheDemo();
        TakeDistance({edge, edge + shift});
        EXPECT_THAT(desktop.TakeMessages(), testing::Contains(testing::HasSubstr("one place")))
            << shift.x() << "," << shift.y();
        EXPECT_TRUE(ResultRow("Dist1").empty())
            << "listed: " << testing::PrintToString(ResultRow("Dist1"));
        EXPECT_THAT(home.Read("Result/Result.txt"), testing::Not(testing::HasSubstr("Dist1")));
        Exit();
    }
    StartAsTheDemo();
    TakeDistance({kLeftHole, kLeftHole + QPoint{50, 0}});
    // 50 pixels at the demo's pixel size of 0.04 mm.
    const std::vector<std::string> row = ResultRow("Dist1");
    ASSERT_EQ(row.size(), 5U);
    EXPECT_EQ(row[1], "2.0000");
}

// A label written beside a measurement stands clear of the labels already on the picture, as the
// circle's and the distance between the holes would not, their anchors 125 pixels apart.
TEST_P(HandDistance, IsLabelledClearOfTheLabelsBefore) {
    StartAsTheDemo({1920, 1080}, "\n[Program]\nAutoAddText=1\n[Display]\nDrawText=1\n");
    MeasureLeftHole();
    TakeDistance({kLeftHole, kRightHole});
    TakeDistance({kLeftHole, kLeftHole + QPoint{0, 100}});
    Window().Screenshot(fmt::format("{}_labels_apart", GetParam().name));
    const CDrawTextList& labels = Doc().GetAnnotations();
    ASSERT_EQ(labels.size(), 3U);
    Surface picture{Size{640, 480}};
    const Canvas canvas{picture};
    for (std::size_t later = 1; later < labels.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            EXPECT_TRUE(labels[later]
                            .TextFrame(canvas)
                            .Intersected(labels[earlier].TextFrame(canvas))
                            .IsEmpty())
                << labels[later].text << " covers " << labels[earlier].text;
        }
    }
}

// What was measured on a picture is drawn over that picture only: a picture opened or pasted
// after it shows none of its lines and crosses.
TEST_P(HandDistance, IsDrawnOverItsOwnPictureAlone) {
    StartAsTheDemo({1920, 1080}, "\n[Display]\nDrawMeasure=1\n");
    TakeDistance({kLeftHole, kRightHole});
    const auto marks = [] {
        Picture().Client().repaint();
        const QImage shown = Picture().Client().grab().toImage();
        int blue = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                blue += shown.pixelColor(x, y) == QColor{0, 0, 255} ? 1 : 0;
        }
        return blue;
    };
    Window().Screenshot(fmt::format("{}_distance_drawn", GetParam().name));
    ASSERT_GT(marks(), 200) << "the distance's line is not drawn";
    desktop.WillChoose(home / "Image/bad.bmp");
    Window().Command(CommandId::OpenImage);
    Window().Screenshot(fmt::format("{}_next_picture", GetParam().name));
    EXPECT_EQ(marks(), 0) << "the old picture's marks";
    // With the old picture's distance taken out, the new picture's is the only step.
    Window().Command(CommandId::RemoveLast);
    ASSERT_EQ(Engine().GetTotal(), 0);
    TakeDistance({kLeftHole, kRightHole + QPoint{0, 20}});
    EXPECT_GT(marks(), 200) << "the new picture's distance is not drawn";

    desktop.SetClipboardPicture(std::make_shared<const kep::Picture>(Size{640, 480}, 24, 0x80));
    Window().Command(CommandId::PasteImage);
    Window().Screenshot(fmt::format("{}_pasted_picture", GetParam().name));
    EXPECT_EQ(marks(), 0) << "the opened picture's marks over the pasted one";
}

// With Auto Add Measurement Text on, each measurement's figure is written on the picture beside
// what it measured (shown while View > Show Annotation is on): on the image-only model the only
// place that shows it once its dialog is closed. A distance refused adds no label.
TEST_P(HandDistance, IsWrittenOnThePictureWhereTheSetupAsksForIt) {
    StartAsTheDemo({1920, 1080}, "\n[Program]\nAutoAddText=1\n[Display]\nDrawText=1\n");
    MeasureLeftHole();
    TakeDistance({kLeftHole, kRightHole});
    Window().Screenshot(fmt::format("{}_labelled", GetParam().name));
    CDrawTextList& labels = Doc().GetAnnotations();
    ASSERT_EQ(labels.size(), 2U);
    EXPECT_THAT(labels[0].text, testing::ContainsRegex(R"((2\.9|3\.0)[0-9]{3})"));
    EXPECT_THAT(labels[1].text, testing::HasSubstr("10.0000"));

    TakeDistance({kRightHole, kRightHole});
    EXPECT_EQ(labels.size(), 2U) << "the step before is labelled again";
}

// The operator asks for it in System Setup: on the Measurement page of models up to 9, on the View
// page of the others.
TEST_P(HandDistance, IsWrittenOnThePictureOnceTheSetupAsksForIt) {
    StartAsTheDemo({1920, 1080}, "\n[Display]\nDrawText=1\n");
    dialogs.Expect([this](WindowDriver& sheet) {
        sheet.OpenPage(App().Settings().IsSmallModel() ? Phrase(Id::Measurement)
                                                       : Phrase(TextId::View));
        sheet.SetChecked(Id::AutoAddMeasurementText);
        sheet.Screenshot(fmt::format("{}_setup_label", GetParam().name));
        sheet.Ok();
    });
    Window().Command(CommandId::SystemSetup);
    TakeDistance({kLeftHole, kRightHole});
    Window().Screenshot(fmt::format("{}_setup_labelled", GetParam().name));
    CDrawTextList& labels = Doc().GetAnnotations();
    ASSERT_EQ(labels.size(), 1U);
    EXPECT_THAT(labels[0].text, testing::HasSubstr("10.0000"));
}

// Outside a teach, the models that enter a tool by a double click make a step of the crosshair
// at the place double-clicked, not where it was left.
class HandPoint : public PictureModel {};

TEST_P(HandPoint, IsEnteredWhereDoubleClicked) {
    StartAsTheDemo();
    Window().Command(CommandId::CrosshairTool);
    const int before = Engine().GetTotal();
    DoubleClickAt(kRightHole);
    ASSERT_EQ(Engine().GetTotal(), before + 1);
    CDPoint entered;
    entered.GetPoint(*Engine().GetItem(before));
    // 125 pixels right of the picture's middle, at the demo's pixel size of 0.04 mm.
    EXPECT_NEAR(entered.x, 5.0_mm, 1e-6);
    EXPECT_NEAR(entered.y, 0.0_mm, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Machines, HandPoint,
                         testing::Values(kPictureMachines[1], kPictureMachines[2]), MachineName);

INSTANTIATE_TEST_SUITE_P(Machines, HandDistance,
                         testing::Values(kPictureMachines[0], kPictureMachines[1],
                                         kPictureMachines[2]),
                         MachineName);

// Model 1 of the Inspection edition keeps programs, and a press enters a hit as on every model up
// to 9: three presses on the hole's edge make a circle step after the program's own.
class InspectionModel1 : public PictureModel {};

TEST_P(InspectionModel1, EntersACircleFromThreePressesAfterTheProgramsSteps) {
    StartAsTheDemo();
    const int before = Engine().GetTotal();
    MeasureLeftHole();
    Window().Screenshot("model1inspection_circle");
    ASSERT_EQ(Engine().GetTotal(), before + 1) << "no step from three presses";
    const std::vector<std::string> row = ResultRow(Engine().GetItem(before)->m_strName);
    ASSERT_FALSE(row.empty());
    EXPECT_THAT(row[1], testing::MatchesRegex(R"(2\.9[0-9]{3}|3\.0[0-9]{3})"));
}

INSTANTIATE_TEST_SUITE_P(Machines, InspectionModel1,
                         testing::Values(PictureMachine{"model1inspection", 1,
                                                        Edition::Inspection}),
                         MachineName);

// The image-only edition's one small panel stands in for every tool.
class SmallImageOnlyPanel : public PictureModel {};

TEST_P(SmallImageOnlyPanel, MovesTheCircleToolAsItsCentreIsTypedAndOffersNoCrosshairShape) {
    StartAsTheDemo();
    Window().Command(CommandId::CircleTool);
    WindowDriver panel = ToolPanel();
    Window().Screenshot("smallimageonly_circle_panel");
    panel.Type("X", "-125");
    EXPECT_EQ(Engine().GetToolPos0().x, -125) << "without Update";
    EXPECT_EQ(Engine().GetTool()->m_wType, ToolType::Circle);
    EXPECT_FALSE(panel.IsShown(Id::Type)) << "a crosshair's shape for the circle tool";

    Window().Command(CommandId::CrosshairTool);
    EXPECT_TRUE(ToolPanel().IsShown(Id::Type));
}

INSTANTIATE_TEST_SUITE_P(Machines, SmallImageOnlyPanel,
                         testing::Values(PictureMachine{"model10imageonly", 10,
                                                        Edition::ImageOnly}),
                         MachineName);

}  // namespace
}  // namespace kep
