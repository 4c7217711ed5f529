// The drawing commands through the window: a program out to DXF and back, and a drawing laid over
// the camera picture.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>

#include "app/cad/cad_view.h"
#include "app/cad/zoom_dialog.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_frame.h"
#include "app/toolpanels/tool_panel_table.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "cad/dxf_convert.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/item_bits.h"
#include "engine/core/modes.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"
#include "engine/tools/outline/outline_shapes.h"
#include "sim/literals.h"
#include "sim/renderer.h"
#include "sim/sim_stage.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/mouse_drag.h"

namespace kep {
namespace {

using testing::ElementsAre;

CItem& AddFigureStep(std::string name, EntityType type, EntityValues values) {
    CItem& step = AddPlainStep(std::move(name));
    step.m_Draw.m_wType = type;
    step.m_Draw.m_fValue = values;
    return step;
}

/// The values that a DXF file keeps of each kind of figure.
std::vector<std::size_t> KeptValues(EntityType type) {
    switch (type) {
    case EntityType::Point: return {0, 1, 2};
    case EntityType::Line: return {3, 4, 5, 6, 7, 8};
    case EntityType::Circle: return {0, 1, 2, 3};
    case EntityType::Arc: return {0, 1, 2, 3, 4, 5};
    default: return {};
    }
}

void Write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out{file, std::ios::binary};
    out << text;
}

/// A DXF drawing of one circle that states no unit.
std::string OneCircle(std::string_view x, std::string_view y, std::string_view radius) {
    return fmt::format(
        "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n{}\n20\n{}\n40\n{}\n0\nENDSEC\n0\nEOF\n", x, y,
        radius);
}

class CadTest : public ProgramTest {
protected:
    /// Save Image of the image view, unstamped, read back from the file; null when none was saved.
    QImage SaveImageView(const std::filesystem::path& file) {
        desktop.WillChoose(file);
        dialogs.Expect([](WindowDriver& dialog) {
            dialog.Click(Id::ImageView);
            dialog.Click(TextId::None);
            dialog.Ok();
        });
        Command(CommandId::SaveImage);
        QImage picture;
        picture.load(QString::fromStdString(file.string()));
        return picture;
    }
};

class CadRoundTrip : public CadTest {
protected:
    void SetUp() override { Start({.model = 3000}); }

    /// Imports the file with a manual conversion, which takes the system off line at once; with a
    /// unit, the file's lengths are read in it.
    void ImportByHand(const std::filesystem::path& file, const char* unit = nullptr) {
        desktop.WillChoose(file);
        dialogs.Expect([unit](WindowDriver& dialog) {
            if (unit)
                dialog.Choose(TextId::Unit, unit);
            dialog.SetChecked(Id::Manual);
            dialog.Ok();
        });
        Command(CommandId::ImportCad);
    }
};

TEST_F(CadRoundTrip, AProgramExportedAndImportedAgainKeepsItsGeometryInEveryUnit) {
    const float halfPi = std::numbers::pi_v<float> / 2;
    const struct {
        LengthUnit unit;
        const char* choice;  // of the import
    } units[] = {
        {LengthUnit::Inch, "IN"}, {LengthUnit::Millimetre, "MM"}, {LengthUnit::Mil, "MIL"}};
    for (const auto& [unit, choice] : units) {
        SCOPED_TRACE(choice);
        Engine().GetControl().SetUnit(unit);
        Doc().SetModifiedFlag(false);
        ASSERT_TRUE(Doc().NewProgram());
        AddFigureStep("Point1", EntityType::Point, {1.25F, -0.5F, 0.125F});
        AddFigureStep("Line1", EntityType::Line, {0, 0, 0, 0.5F, 0.75F, 0, 2.5F, 1.875F, 0.0625F});
        AddFigureStep("Circle1", EntityType::Circle, {3.5F, 2.25F, 0, 0.3125F});
        AddFigureStep("Arc1", EntityType::Arc, {-1.5F, 0.5F, 0, 0.75F, halfPi, 2 * halfPi});
        std::vector<CDraw> taught;
        for (int line = 0; line < Engine().GetTotal(); ++line)
            taught.push_back(Engine().GetItem(line)->m_Draw);

        const auto file = Doc().GetProgramFolder() / (std::string{choice} + ".dxf");
        dialogs.Expect([&](WindowDriver& dialog) {
            dialog.Type(Id::FileName, file.string());
            dialog.Ok();
        });
        Command(CommandId::ExportCad);
        ASSERT_TRUE(std::filesystem::exists(file));

        Doc().SetModifiedFlag(false);
        ASSERT_TRUE(Doc().NewProgram());
        ImportByHand(file, choice);
        EXPECT_TRUE(Engine().IfOffline());

        const CDrawList& imported = Doc().GetDrawList();
        ASSERT_EQ(imported.size(), taught.size());
        for (std::size_t i = 0; i < taught.size(); ++i) {
            EXPECT_EQ(imported[i].m_wType, taught[i].m_wType) << i;
            EXPECT_EQ(imported[i].m_nNumber, static_cast<int>(i) + 1);
            for (const std::size_t v : KeptValues(taught[i].m_wType))
                EXPECT_NEAR(imported[i].m_fValue[v], taught[i].m_fValue[v], 2e-6) << i << " " << v;
        }

        // Converted into steps, the arc gets an arc tool that spans it, in eighths of a turn and
        // kept a fifth of an eighth inside each end.
        dialogs.Expect([](WindowDriver& dialog) {
            dialog.SetChecked(EngineText::Arc);
            dialog.Ok();
        });
        Command(CommandId::OfflineProgramming);
        EXPECT_FALSE(Engine().IfOffline());
        const CTool* arcTool = nullptr;
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            const CItem* step = Engine().GetItem(line);
            if (step->m_wKind == StepKind::Tool && step->m_Draw.m_wType == EntityType::Arc)
                arcTool = Engine().GetTool(step->m_dwTool);
        }
        ASSERT_NE(arcTool, nullptr);
        EXPECT_NEAR(arcTool->m_dStartAngle, 2.2, 1e-5);
        EXPECT_NEAR(arcTool->m_dEndAngle, 3.8, 1e-5);
    }
}

TEST_F(CadRoundTrip, AnExportInMillimetresIsScaledAndShiftedAsTyped) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    AddFigureStep("Circle1", EntityType::Circle, {1, 2, 0, 0.5F});
    const auto file = Doc().GetProgramFolder() / "shifted.dxf";
    dialogs.Expect([&](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::FileName), (Engine().GetResultFolder() / "part1.dxf").string())
            << "offered in the result folder";
        dialog.Type(Id::FileName, file.string());
        dialog.Type("X", "a1x0.4");  // only the decimal characters are taken
        dialog.Type("Y", "-5");
        dialog.Ok();
    });
    Command(CommandId::ExportCad);
    CDXFConvert read;
    ASSERT_TRUE(read.OpenToRead(file));
    ASSERT_TRUE(read.Import());
    ASSERT_EQ(read.GetCount(), 1);
    const EntityValues& circle = read.Entities()[0].m_fValue;
    // 25.4 mm less 10.4, 50.8 mm less -5, radius 12.7 mm.
    EXPECT_NEAR(circle[0], 15.0, 1e-5);
    EXPECT_NEAR(circle[1], 55.8, 1e-5);
    EXPECT_NEAR(circle[3], 12.7, 1e-5);
}

TEST_F(CadRoundTrip, APixelSizeLeftAsShownKeepsItsExactValueAndATypedOneIsTaken) {
    CONTROL_STRUCT& control = Engine().GetControl();
    for (const LengthUnit unit : {LengthUnit::Inch, LengthUnit::Millimetre}) {
        control.SetUnit(unit);
        control.pixelX = 0.0000537;  // shown as 0.000054 in, 0.001364 mm
        control.pixelY = 0.0000541;
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
        Command(CommandId::PixelSize);
        EXPECT_EQ(control.pixelX, 0.0000537) << static_cast<int>(unit);
        EXPECT_EQ(control.pixelY, 0.0000541) << static_cast<int>(unit);

        dialogs.Expect([](WindowDriver& dialog) {
            dialog.Type(Id::NewPixelX, "0.0254");
            dialog.Ok();
        });
        Command(CommandId::PixelSize);
        EXPECT_EQ(control.pixelX, 0.0254 / control.unitFactor) << static_cast<int>(unit);
        EXPECT_EQ(control.pixelY, 0.0000541) << static_cast<int>(unit);
    }
}

TEST_F(CadRoundTrip, AnExportThatCannotBeWrittenSaysSo) {
    AddFigureStep("Circle1", EntityType::Circle, {1, 2, 0, 0.5F});
    const auto exportTo = [&](const std::filesystem::path& file) {
        dialogs.Expect([&](WindowDriver& dialog) {
            dialog.Type(Id::FileName, file.string());
            dialog.Ok();
        });
        Command(CommandId::ExportCad);
        return desktop.TakeMessages();
    };
    const auto missing = Doc().GetProgramFolder() / "missing" / "x.dxf";
    EXPECT_THAT(exportTo(missing),
                ElementsAre("Fail to open: " + missing.string() + ": No such file or directory"));
    // A folder stands where the file would go: the drawing is made but cannot be saved.
    const auto taken = Doc().GetProgramFolder() / "taken.dxf";
    ASSERT_TRUE(std::filesystem::create_directories(taken / "inside"));
    EXPECT_THAT(exportTo(taken),
                ElementsAre("Fail to save: " + taken.string() + ": Is a directory"));
}

// A drawing that stops before its EOF was cut short: what it holds is read, and the summary says
// that more may have stood in it.
TEST_F(CadRoundTrip, ADrawingCutBeforeItsEndSaysSoInItsSummary) {
    Engine().GetControl().circleOnly = true;
    const auto file = Doc().GetProgramFolder() / "holes.dxf";
    const std::string whole =
        "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n1.0\n20\n1.0\n40\n0.1\n0\nCIRCLE\n10\n2.0\n20\n"
        "1.0\n40\n0.1\n0\nENDSEC\n0\nEOF\n";
    const struct {
        std::string text;
        const char* summary;
    } kFiles[] = {
        {whole, "Imported holes.dxf: 2 circles"},
        {whole.substr(0, whole.find("10\n2.0")),
         "Imported holes.dxf: 1 circle. The file ends before its EOF: it may have been cut short"},
        {whole.substr(0, whole.rfind("EOF")),
         "Imported holes.dxf: 2 circles. The file ends before its EOF: it may have been cut short"},
    };
    for (const auto& [text, summary] : kFiles) {
        Write(file, text);
        desktop.WillChoose(file);
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });  // pixel size, automatic
        dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
        Command(CommandId::ImportCad);
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(summary));
    }
}

TEST_F(CadRoundTrip, ACircleOnlyConversionOffersGroupsAndKeepsTheKinds) {
    Engine().GetControl().circleOnly = true;
    const auto file = Doc().GetProgramFolder() / "holes.dxf";
    Write(file,
          "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n1.0\n20\n1.0\n40\n0.1\n0\nCIRCLE\n10\n2.0\n20\n"
          "1.0\n40\n0.1\n0\nENDSEC\n0\nEOF\n");
    desktop.WillChoose(file);
    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });  // pixel size, automatic
    dialogs.Expect([this](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsEnabled(EngineText::Arc));
        // The circles were kept as records for the engine, not as the drawing.
        EXPECT_EQ(Doc().GetCadImport().records.size(), 2u);
        EXPECT_TRUE(Doc().GetDrawList().empty());
        EXPECT_TRUE(App().MainFrame().IsViewFrameShown(Pane::Cad));
        dialog.Choose(Id::Conversion, "Group");
        dialog.Cancel();
    });
    Command(CommandId::ImportCad);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Imported holes.dxf: 2 circles"));
    // Cancelled, importing ends and the live picture is back where the drawing was.
    EXPECT_FALSE(Engine().IfOffline());
    EXPECT_TRUE(Doc().GetCadImport().records.empty());
    EXPECT_TRUE(App().MainFrame().IsViewFrameShown(Pane::Image));
    EXPECT_FALSE(App().MainFrame().IsViewFrameShown(Pane::Cad));
    EXPECT_TRUE(IsEnabled(CommandId::ImportCad));
}

// The dialog's first offer is the unit that a DXF file states, else the installation's; a file in
// a unit that the dialog does not hold is offered in inches or millimetres and converted, and the
// operator is told. A unitless drawing that its header calls metric is offered millimetres. Taken
// as first offered, every file comes in at its size.
TEST_F(CadRoundTrip, ADrawingComesInAtItsSizeInTheUnitFirstOffered) {
    constexpr int kNone = -1;
    const struct {
        LengthUnit installation;
        int stated;  ///< $INSUNITS, or none
        double perInch;
        const char* offer;
        const char* note;
        int measurement = kNone;  ///< $MEASUREMENT: 0 English, 1 metric
    } cases[] = {
        {LengthUnit::Inch, 4, 25.4, "MM", ""},
        {LengthUnit::Millimetre, 4, 25.4, "MM", ""},
        {LengthUnit::Millimetre, kNone, 25.4, "MM", ""},
        {LengthUnit::Millimetre, 1, 1, "IN", ""},
        {LengthUnit::Inch, 5, 2.54, "MM",
         ". The file gives its lengths in cm: they were converted to mm"},
        {LengthUnit::Inch, 6, 0.0254, "MM",
         ". The file gives its lengths in m: they were converted to mm"},
        {LengthUnit::Millimetre, 2, 1.0 / 12, "IN",
         ". The file gives its lengths in ft: they were converted to in"},
        {LengthUnit::Inch, 0, 25.4, "MM", "", 1},
        {LengthUnit::Inch, kNone, 25.4, "MM", "", 1},
        {LengthUnit::Millimetre, 1, 1, "IN", "", 1},
        {LengthUnit::Millimetre, 0, 25.4, "MM", "", 0},
        {LengthUnit::Inch, 0, 1, "IN", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("installation {} stated {} measurement {}",
                                 static_cast<int>(c.installation), c.stated, c.measurement));
        Engine().GetControl().SetUnit(c.installation);
        const auto file = Doc().GetProgramFolder() / "plate.dxf";
        std::string header;
        if (c.measurement != kNone)
            header += fmt::format("9\n$MEASUREMENT\n70\n{:6}\n", c.measurement);
        if (c.stated != kNone)
            header += fmt::format("9\n$INSUNITS\n70\n{:6}\n", c.stated);
        if (!header.empty())
            header = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n" + header + "0\nENDSEC\n";
        Write(file, header + fmt::format("0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n{:.9}\n20\n"
                                         "{:.9}\n40\n{:.9}\n0\nENDSEC\n0\nEOF\n",
                                         c.perInch, 2 * c.perInch, 0.1 * c.perInch));
        desktop.WillChoose(file);
        dialogs.Expect([&c](WindowDriver& dialog) {
            EXPECT_EQ(dialog.TextOf(TextId::Unit), c.offer);
            dialog.SetChecked(Id::Manual);
            dialog.Ok();
        });
        Command(CommandId::ImportCad);
        EXPECT_THAT(desktop.TakeMessages(),
                    ElementsAre(std::string{"Imported plate.dxf: 1 circle"} + c.note));
        ASSERT_EQ(Doc().GetDrawList().size(), 1u);
        const CDraw& hole = Doc().GetDrawList()[0];
        EXPECT_NEAR(hole.m_fValue[0], 1.0, 1e-6);
        EXPECT_NEAR(hole.m_fValue[1], 2.0, 1e-6);
        EXPECT_NEAR(hole.m_fValue[3], 0.1, 1e-7);
        Command(CommandId::CloseCad);
    }
}

// A unit chosen against the file's, or one the file states that is no length here, is taken as
// chosen, and the operator is told what the file said.
TEST_F(CadRoundTrip, ADrawingUnitThatIsNotTakenIsNamed) {
    const auto file = Doc().GetProgramFolder() / "plate.dxf";
    for (const auto& [stated, named] :
         {std::pair{5, "cm"}, std::pair{4, "mm"}, std::pair{18, "$INSUNITS 18"}}) {
        Write(file, fmt::format("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n{}\n0\nENDSEC\n0\n"
                                "SECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n1\n20\n2\n40\n0.1\n0\n"
                                "ENDSEC\n0\nEOF\n",
                                stated));
        ImportByHand(file, "IN");
        EXPECT_THAT(desktop.TakeMessages(),
                    ElementsAre(fmt::format("Imported plate.dxf: 1 circle. The file gives its "
                                            "lengths in {}: they were read in the unit chosen",
                                            named)));
        ASSERT_EQ(Doc().GetDrawList().size(), 1u);
        EXPECT_NEAR(Doc().GetDrawList()[0].m_fValue[0], 1.0, 1e-6);
        Command(CommandId::CloseCad);
    }
}

// Auto Convert given as a command on a drawing imported by hand: Cancel leaves the drawing to be
// converted or closed.
TEST_F(CadRoundTrip, CancellingAConversionOfADrawingImportedByHandKeepsTheDrawing) {
    const auto file = Doc().GetProgramFolder() / "holes.dxf";
    Write(file, OneCircle("1.0", "1.0", "0.1"));
    ImportByHand(file);
    (void)desktop.TakeMessages();
    ASSERT_TRUE(Engine().IfOffline());
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    Command(CommandId::AutoConvert);
    EXPECT_TRUE(Engine().IfOffline());
    EXPECT_EQ(Doc().GetDrawList().size(), 1u);
    EXPECT_TRUE(App().MainFrame().IsViewFrameShown(Pane::Cad));
    EXPECT_TRUE(IsEnabled(CommandId::AutoConvert));
    EXPECT_TRUE(IsEnabled(CommandId::CloseCad));
}

// A machine without a stage measures a picture opened from a file. A drawing imported for an
// automatic conversion is shown in the picture's place while it is converted; converted or
// cancelled, the picture comes back as it was.
class PictureImport : public CadTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        const std::filesystem::path file = home / "Image" / "plate.bmp";
        std::filesystem::create_directories(file.parent_path());
        const Part part = Part{}.Plate({0, 0}, 6.0_mm, 4.5_mm).Hole({0, 0}, 2.0_mm);
        ASSERT_TRUE(CLeadImage{Render(part, Optics{}, Viewpoint{})}.Save(file));
        desktop.WillChoose(file);
        Command(CommandId::OpenImage);
    }
};

TEST_F(PictureImport, TheOpenedPictureComesBackWhenTheConversionEndsOrIsCancelled) {
    const auto drawing = Doc().GetProgramFolder() / "hole.dxf";
    Write(drawing, OneCircle("0.0", "0.0", "0.04"));
    const CVision* picture = Engine().Vision();
    ASSERT_TRUE(picture);
    QWidget& view = Doc().FindView<CImageView>()->Widget();
    const QImage before = WindowDriver{view}.Screenshot("picture_import_before");
    Window().Screenshot("picture_import_window_before");
    for (const bool converted : {false, true}) {
        SCOPED_TRACE(converted ? "converted" : "cancelled");
        Doc().SetModifiedFlag(false);
        ASSERT_TRUE(Doc().NewProgram());
        desktop.WillChoose(drawing);
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });  // pixel size
        dialogs.Expect([converted](WindowDriver& dialog) {
            if (converted)
                dialog.Ok();
            else
                dialog.Cancel();
        });
        Command(CommandId::ImportCad);
        (void)desktop.TakeMessages();
        EXPECT_FALSE(Engine().IfOffline());
        EXPECT_EQ(Engine().Vision(), picture) << "the picture's camera";
        EXPECT_FALSE(App().MainFrame().IsViewFrameShown(Pane::Cad));
        Window().Screenshot(converted ? "picture_import_window_converted"
                                      : "picture_import_window_cancelled");
        if (!converted) {
            EXPECT_EQ(WindowDriver{view}.Screenshot("picture_import_cancelled"), before);
        }
    }
}

// The Import command is greyed while the program has steps; its tip, shown in the menu too,
// says why until the program is empty again.
TEST_F(CadRoundTrip, ImportGreyedByAProgramSaysWhy) {
    ASSERT_TRUE(IsEnabled(CommandId::ImportCad));
    QAction& import = Application::Instance().Commands().ActionOf(CommandId::ImportCad);
    const std::string usual = import.toolTip().toStdString();
    AddPlainStep("Point1");
    EXPECT_FALSE(IsEnabled(CommandId::ImportCad));
    EXPECT_THAT(import.toolTip().toStdString(), testing::HasSubstr("empty program"));
    Doc().SetModifiedFlag(false);
    (void)Doc().NewProgram();
    EXPECT_TRUE(IsEnabled(CommandId::ImportCad));
    EXPECT_EQ(import.toolTip().toStdString(), usual);
}

class CadImportEveryFile : public CadRoundTrip {
protected:
    void SetUp() override { Start({.model = 4000}); }
};

// The names that board and CAD programs give their files, in either letter case, reach the
// reader of their kind, and the dialog offers them.
TEST_F(CadImportEveryFile, TheUsualNamesOfEachKindOfFileAreRead) {
    const std::string gerber =
        "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0200*%\nD10*\nG75*\n"
        "G01X12500Y5000D01*\nM02*\n";
    const std::string drill = "M48\nINCH,LZ\nT1C0.0200\n%\nT1\nX012500Y005000\nM30\n";
    const std::string nc = "G20\nT01C001000\nX012500Y005000\nM30\n";
    const std::string iges = fmt::format(
        "{:72}S      1\n{:72}G      1\n{:72}G      2\n"
        "{:>8}{:>8}{:56}D      1\n{:>8}{:64}D      2\n{:64}{:>8}P      1\n",
        "", "1H,,1H;,4Hpart,8Hpart.igs,4Hkep ,4H1.00,32,38,6,308,15,4Hpart,1.0,", "1,4HINCH;", 110,
        1, "", 110, "", "110,1.25,0.5,0.,2.,0.5,0.;", 1);
    const std::vector<std::pair<std::string_view, const std::string*>> files{
        {"part.iges", &iges},
        {"part.IGES", &iges},
        {"board.xln", &drill},
        {"board-F_Cu.gtl", &gerber},
        {"board-B_Cu.GBL", &gerber},
        {"board.gko", &gerber},
        {"board-Edge_Cuts.gm1", &gerber},
        {"board.gml", &gerber},
        {"board.gto", &gerber},
        {"board.gbs", &gerber},
        {"board.g2", &gerber},
        {"board.gd1", &gerber},
        {"board.ger", &gerber},
        {"board.pho", &gerber},
        {"board.art", &gerber},
        {"route.ngc", &nc},
        {"route.TAP", &nc},
    };
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        const auto file = Doc().GetProgramFolder() / name;
        Write(file, *content);
        ImportByHand(file);
        const std::vector<std::string> messages = desktop.TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_THAT(messages[0], testing::StartsWith("Imported"));
        ASSERT_FALSE(Doc().GetDrawList().empty());
        EXPECT_NEAR(Doc().GetDrawList()[0].m_fValue[content == &iges ? 3 : 0], 1.25, 1e-6);
        Command(CommandId::CloseCad);
    }
    for (std::string_view pattern :
         {"*.iges", "*.xln", "*.gtl", "*.GTL", "*.gm*", "*.ngc", "*.tap"})
        EXPECT_THAT(desktop.LastFilter(), testing::HasSubstr(pattern));
}

// A name that the table does not know is read by what the file plainly holds: a drill file's M48
// header, a Gerber file's format statement, a DXF file's first section, IGES's columns of
// records. A drill file by its M48 goes to the drill reader though its name says NC.
TEST_F(CadImportEveryFile, AFileOfAnUnknownNameIsReadByWhatItHolds) {
    const std::string drill = "M48\nINCH,LZ,00.0000\nT1C0.0200\n%\nT1\nX012500Y005000\nM30\n";
    const std::string drillWithToolFeeds =
        "M48\n;LEADER: 12\n;FILE_FORMAT=2:4\nINCH,LZ\nT1C0.028F200S100\n%"
        "\nT1\nX012500Y005000\nM30\n";
    const std::string gerber =
        "G04 copper*\n%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0200*%\nD10*\nG75*\n"
        "G01X12500Y5000D01*\nM02*\n";
    const std::string dxf =
        "999\nwritten by hand\n0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n1.25\n20\n0.5\n40\n"
        "0.01\n0\nENDSEC\n0\nEOF\n";
    const std::string iges = fmt::format(
        "{:72}S      1\n{:72}G      1\n{:72}G      2\n"
        "{:>8}{:>8}{:56}D      1\n{:>8}{:64}D      2\n{:64}{:>8}P      1\n{:72}T      1\n",
        "", "1H,,1H;,4Hpart,8Hpart.igs,4Hkep ,4H1.00,32,38,6,308,15,4Hpart,1.0,", "1,4HINCH;", 110,
        1, "", 110, "", "110,1.25,0.5,0.,2.,0.5,0.;", 1, "S      1G      2D      2P      1");
    const struct {
        std::string_view name;
        const std::string* content;
        const char* summary;
        double diameter;  ///< of the circle, or 0 for the line's start
    } files[] = {
        {"board.drd", &drill, "1 circle", 0.02},
        {"board.cnc", &drill, "1 circle", 0.02},
        {"board.ncd", &drill, "1 circle", 0.02},
        {"board.exc", &drill, "1 circle", 0.02},
        {"board.tap", &drillWithToolFeeds, "1 circle", 0.028},
        {"board.grb", &gerber, "1 circle", 0.02},
        {"board.cmp", &gerber, "1 circle", 0.02},
        {"board.MIL", &gerber, "1 circle", 0.02},
        {"board.top", &gerber, "1 circle", 0.02},
        {"part.dwgx", &dxf, "1 circle", 0.02},
        {"part", &iges, "1 line", 0},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const auto file = Doc().GetProgramFolder() / f.name;
        Write(file, *f.content);
        ImportByHand(file);
        EXPECT_THAT(desktop.TakeMessages(),
                    ElementsAre(fmt::format("Imported {}: {}", f.name, f.summary)));
        ASSERT_EQ(Doc().GetDrawList().size(), 1u);
        const CDraw& figure = Doc().GetDrawList()[0];
        if (f.diameter > 0) {
            EXPECT_NEAR(figure.m_fValue[0], 1.25, 1e-6);
            EXPECT_NEAR(figure.m_fValue[1], 0.5, 1e-6);
            EXPECT_NEAR(figure.m_fValue[3] * 2, f.diameter, 1e-6);
        } else {
            EXPECT_NEAR(figure.m_fValue[3], 1.25, 1e-6);
        }
        Command(CommandId::CloseCad);
    }
}

TEST_F(CadRoundTrip, OffLineProgrammingMakesTheProgramFromTheImportedDrawing) {
    const auto file = Doc().GetProgramFolder() / "holes.dxf";
    Write(file,
          "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n1.0\n20\n1.0\n40\n0.1\n0\nCIRCLE\n10\n2.0\n20\n"
          "1.0\n40\n0.1\n0\nENDSEC\n0\nEOF\n");
    EXPECT_FALSE(IsEnabled(CommandId::OfflineProgramming)) << "before a drawing is imported";
    desktop.WillChoose(file);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.SetChecked(Id::Manual);
        dialog.Ok();
    });
    Command(CommandId::ImportCad);
    ASSERT_EQ(Doc().GetDrawList().size(), 2u);
    ASSERT_TRUE(IsEnabled(CommandId::OfflineProgramming));

    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
    Command(CommandId::OfflineProgramming);
    EXPECT_GE(Engine().GetTotal(), 2) << "a step at least for each circle";
    EXPECT_TRUE(Doc().GetDrawList().empty());
    EXPECT_FALSE(IsEnabled(CommandId::OfflineProgramming));
}

TEST_F(CadRoundTrip, AFileThatGivesNoFigureIsNamedAndChangesNothing) {
    struct Case {
        std::string_view name;
        std::string content;
        std::string_view says;
    };
    const std::vector<Case> cases{
        {"empty.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", "no figure"},
        {"flashes.gbr", "%FSLAX24Y24*%\n%ADD10C,0.02*%\nD10*\nX10000Y10000D03*\nM02*\n",
         "no figure"},
        {"binary.dxf", std::string{"        Binary DXF\r\n\x1a\0\0SECTION\0", 31},
         "cannot be read"},
        {"holes.ncd", "T01C001000\nX012500Y005000\nM30\n", "cannot be read"},
        // Told by their first lines, and cut short after them.
        {"cut.drd", "M48\nINCH,TZ\nT1C", "no figure"},
        {"cut", fmt::format("{:72}S      1\n{:72}G      1\n", "", "1H,,1H;,4Hpart,"), "no figure"},
    };
    for (const Case& file : cases) {
        SCOPED_TRACE(file.name);
        const auto path = Doc().GetProgramFolder() / file.name;
        Write(path, file.content);
        ImportByHand(path);
        const std::vector<std::string> messages = desktop.TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_THAT(messages[0], testing::HasSubstr(file.says));
        EXPECT_THAT(messages[0], testing::HasSubstr(path.string()));
        EXPECT_FALSE(Engine().IfOffline());
        EXPECT_TRUE(Doc().GetDrawList().empty());
    }
}

// Drill, board and IGES files that say their unit are offered no unit list: whatever the
// installation's unit, a hole at x = 12.7 mm, y = 6.35 mm comes in there.
TEST_F(CadRoundTrip, AFileOfAKindThatStatesItsUnitComesInAtItsSizeWhateverTheInstallationsUnit) {
    const std::string igesInMillimetres = fmt::format(
        "{:72}S      1\n{:72}G      1\n{:72}G      2\n"
        "{:>8}{:>8}{:56}D      1\n{:>8}{:64}D      2\n{:64}{:>8}P      1\n{:72}T      1\n",
        "", "1H,,1H;,4Hpart,8Hpart.igs,4Hkep ,4H1.00,32,38,6,308,15,4Hpart,1.0,", "2,2HMM;", 110, 1,
        "", 110, "", "110,12.7,6.35,0.,25.4,6.35,0.;", 1, "S      1G      2D      2P      1");
    const struct {
        const char* name;
        std::string content;
        std::size_t x;  ///< the value that holds the figure's first x
    } files[] = {
        {"holes_mm.drl", "M48\nMETRIC,TZ\nT1C1.000\n%\nT1\nX12.700Y6.350\nM30\n", 0},
        {"holes_in.drl", "M48\nINCH,TZ\nT1C0.040\n%\nT1\nX0.5000Y0.2500\nM30\n", 0},
        {"pads_mm.gbr",
         "%FSLAX33Y33*%\n%MOMM*%\n%ADD10C,1.000*%\nD10*\nG75*\nG01X12700Y6350D01*\nM02*\n", 0},
        {"holes_mm.nc", "G21\nT01C010000\nX127000Y063500\nM30\n", 0},
        {"plate_mm.igs", igesInMillimetres, 3},
    };
    for (const LengthUnit installation : {LengthUnit::Inch, LengthUnit::Millimetre}) {
        Engine().GetControl().SetUnit(installation);
        for (const auto& f : files) {
            SCOPED_TRACE(fmt::format("{} installation {}", f.name, static_cast<int>(installation)));
            const auto file = Doc().GetProgramFolder() / f.name;
            Write(file, f.content);
            ImportByHand(file);
            EXPECT_THAT(desktop.TakeMessages(),
                        ElementsAre(testing::StartsWith(fmt::format("Imported {}", f.name))));
            ASSERT_EQ(Doc().GetDrawList().size(), 1u);
            const CDraw& figure = Doc().GetDrawList()[0];
            EXPECT_NEAR(figure.m_fValue[f.x], 0.5, 1e-6);
            EXPECT_NEAR(figure.m_fValue[f.x + 1], 0.25, 1e-6);
            Command(CommandId::CloseCad);
        }
    }
}

TEST_F(CadRoundTrip, AnNcFileIsChosenByItsExtension) {
    const auto file = Doc().GetProgramFolder() / "board.igs.NC";
    Write(file, "T01C001000\nX012500Y005000\nM30\n");
    ImportByHand(file);
    ASSERT_EQ(Doc().GetDrawList().size(), 1u);
    EXPECT_NEAR(Doc().GetDrawList()[0].m_fValue[0], 1.25, 1e-6);
}

// A drawing that another program wrote, in millimetres or in inches as the operator says: lengths
// are divided by 25.4 for millimetres and taken as they stand for inches; angles stay as they are.
TEST_F(CadRoundTrip, ADrawingOfAnotherProgramIsImportedInTheUnitChosen) {
    const auto file = Doc().GetProgramFolder() / "arcs-circles.dxf";
    std::filesystem::copy_file(std::filesystem::path{KEP_CAD_SAMPLES} / "r12-arcs-circles.dxf",
                               file);
    const float quarter = std::numbers::pi_v<float> / 2;
    for (const auto& [choice, divisor] : {std::pair{"IN", 1.0}, std::pair{"MM", 25.4}}) {
        SCOPED_TRACE(choice);
        ImportByHand(file, choice);
        EXPECT_THAT(desktop.TakeMessages(),
                    ElementsAre(testing::StartsWith("Imported arcs-circles.dxf: 2 arcs, 3 "
                                                    "circles, 5 lines")));
        EXPECT_TRUE(Engine().IfOffline());

        // Its 2 arcs, 3 circles and 5 lines come in the file's order.
        const CDrawList& figures = Doc().GetDrawList();
        ASSERT_EQ(figures.size(), 10u);
        const auto expect = [&](std::size_t figure, std::size_t value, double inFile) {
            const double expected = inFile / divisor;
            EXPECT_NEAR(figures[figure].m_fValue[value], expected, 1e-6 * std::abs(expected))
                << figure << " " << value;
        };
        EXPECT_EQ(figures[0].m_wType, EntityType::Arc);
        expect(0, 1, 880.02);
        expect(0, 3, 1005.0);
        EXPECT_NEAR(figures[0].m_fValue[4], -quarter, 1e-6);
        EXPECT_NEAR(figures[1].m_fValue[5], quarter, 1e-6);
        EXPECT_EQ(figures[4].m_wType, EntityType::Circle);
        expect(4, 0, 322.082150115797);
        expect(4, 1, -166.736569741074);
        expect(4, 3, 90.2);
        EXPECT_EQ(figures[7].m_wType, EntityType::Line);
        expect(7, 3, 855.0);
        expect(7, 4, -985.0);
        expect(7, 6, 693.18577329579);
        expect(7, 7, -310.908702113589);
        for (std::size_t i = 0; i < figures.size(); ++i)
            EXPECT_EQ(figures[i].m_nNumber, static_cast<int>(i) + 1);

        Command(CommandId::CloseCad);
        EXPECT_FALSE(Engine().IfOffline());
        EXPECT_TRUE(figures.empty());
    }
}

/// What an import with every dialog taken as offered made of the file: the summary, and the circles
/// of the program's steps, centre and diameter in millimetres.
struct MadeProgram {
    std::vector<std::string> messages;
    int steps = 0;
    std::vector<std::array<double, 3>> circles;
};

class DrawingImport : public CadTest {
protected:
    /// `kinds` sets the conversion's kinds of figure before it is taken.
    MadeProgram ImportAsOffered(std::string_view name, std::string_view content,
                                std::function<void(WindowDriver&)> kinds = {}) {
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Doc().SetModifiedFlag(false);
        EXPECT_TRUE(Doc().NewProgram());
        const auto file = Doc().GetProgramFolder() / name;
        Write(file, content);
        desktop.WillChoose(file);
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });  // pixel size
        dialogs.Expect([&kinds](WindowDriver& dialog) {             // conversion
            if (kinds)
                kinds(dialog);
            dialog.Ok();
        });
        Command(CommandId::ImportCad);
        MadeProgram made{desktop.TakeMessages(), Engine().GetTotal(), {}};
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            const CItem& step = *Engine().GetItem(line);
            if (step.m_wKind != StepKind::Tool || step.m_Draw.m_wType != EntityType::Circle)
                continue;
            const ToolStep tool{step};
            made.circles.push_back(
                {tool.Position().x * 25.4, tool.Position().y * 25.4, tool.Diameter() * 25.4});
        }
        return made;
    }
};

class DrawingToProgram : public DrawingImport, public testing::WithParamInterface<int> {
protected:
    void SetUp() override { Start({.model = GetParam(), .simulated = true}); }
};

// Two 3 mm holes at x = -5 and 5 mm, as a drill file and as a millimetre DXF, make the same
// program: a circle step for each hole.
TEST_P(DrawingToProgram, ADrillFilesHolesBecomeTheProgramsHolesAsADxfsCirclesDo) {
    const MadeProgram drill = ImportAsOffered(
        "holes_mm.drl", "M48\nMETRIC,TZ\nT1C3.000\n%\nT1\nX-5.000Y0.000\nX5.000Y0.000\nM30\n");
    const MadeProgram dxf = ImportAsOffered(
        "holes_mm.dxf",
        "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n"
        "CIRCLE\n8\n0\n10\n-5.0\n20\n0.0\n40\n1.5\n0\nCIRCLE\n8\n0\n10\n5.0\n20\n0.0\n40\n1.5\n0\n"
        "ENDSEC\n0\nEOF\n");
    EXPECT_THAT(drill.messages, ElementsAre("Imported holes_mm.drl: 2 circles"));
    EXPECT_THAT(dxf.messages, ElementsAre("Imported holes_mm.dxf: 2 circles"));
    // Without a stage the tools stand in the one view; with one, each where its hole is.
    const bool staged = Settings().Machine().HasStage();
    for (const MadeProgram* made : {&drill, &dxf}) {
        ASSERT_EQ(made->circles.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(made->circles[i][0], !staged ? 0.0 : i == 0 ? -5.0 : 5.0, 1e-4);
            EXPECT_NEAR(made->circles[i][1], 0.0, 1e-4);
            EXPECT_NEAR(made->circles[i][2], 3.0, 1e-4);
        }
    }
    EXPECT_EQ(drill.steps, dxf.steps);
}

// Only a DXF gives its lengths in file units, so only a DXF is offered the unit list. A drill
// file or an NC program that states no unit is read in the unit the operator
// answers, and the summary says which; one that states its unit is asked nothing.
TEST_P(DrawingToProgram, ADrawingThatStatesNoUnitIsReadInTheUnitTheOperatorAnswers) {
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    struct Case {
        const char* name;
        const char* content;
        /// The same, stating millimetres.
        const char* inMillimetres;
    };
    const Case cases[] = {
        {"holes.drl", "M48\nT1C3.000\n%\nT1\nX-5.000Y0.000\nX5.000Y0.000\nM30\n",
         "M48\nMETRIC\nT1C3.000\n%\nT1\nX-5.000Y0.000\nX5.000Y0.000\nM30\n"},
        {"holes.nc", "T01C3.000\nX-5.000Y0.000\nX5.000Y0.000\nM30\n",
         "G21\nT01C3.000\nX-5.000Y0.000\nX5.000Y0.000\nM30\n"},
    };
    for (const Case& drawing : cases) {
        const MadeProgram stated = ImportAsOffered(drawing.name, drawing.inMillimetres);
        ASSERT_EQ(stated.circles.size(), 2u) << drawing.name;
        for (const Answer answer : {Answer::Yes, Answer::No}) {
            SCOPED_TRACE(std::string{drawing.name} + (answer == Answer::Yes ? " mm" : " in"));
            Doc().SetModifiedFlag(false);
            ASSERT_TRUE(Doc().NewProgram());
            const auto file = Doc().GetProgramFolder() / drawing.name;
            Write(file, drawing.content);
            desktop.WillChoose(file);
            dialogs.Expect([&drawing](WindowDriver& dialog) {
                EXPECT_FALSE(dialog.IsShown(TextId::Unit)) << "the unit list";
                dialog.Screenshot(std::string{"import_pixel_size_"} + drawing.name);
                dialog.Ok();
            });
            dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
            desktop.WillAnswer(answer);
            Command(CommandId::ImportCad);
            const std::vector<std::string> messages = desktop.TakeMessages();
            ASSERT_GE(messages.size(), 2u) << testing::PrintToString(messages);
            EXPECT_THAT(messages[0], testing::HasSubstr("states no unit"));
            EXPECT_THAT(messages[1],
                        testing::HasSubstr(answer == Answer::Yes ? "read as millimetres"
                                                                 : "read as inches"));
            // The holes' diameters in millimetres: as the file that states millimetres gives
            // them, or 25.4 times that, too large for a tool here, so no step.
            std::vector<double> diameters;
            for (int line = 0; line < Engine().GetTotal(); ++line) {
                const CItem& step = *Engine().GetItem(line);
                if (step.m_wKind == StepKind::Tool && step.m_Draw.m_wType == EntityType::Circle)
                    diameters.push_back(ToolStep{step}.Diameter() * 25.4);
            }
            const double inFile = stated.circles[0][2];
            if (answer == Answer::Yes) {
                ASSERT_EQ(diameters.size(), 2u);
                EXPECT_NEAR(diameters[0], inFile, 1e-4);
            } else {
                for (const double diameter : diameters)
                    EXPECT_NEAR(diameter, inFile * 25.4, 1e-3);
            }
        }
    }

    // A drill file that states its unit is read in it, unasked.
    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Doc().NewProgram());
    const auto stated = Doc().GetProgramFolder() / "stated.drl";
    Write(stated, "M48\nMETRIC,TZ\nT1C3.000\n%\nT1\nX-5.000Y0.000\nX5.000Y0.000\nM30\n");
    desktop.WillChoose(stated);
    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
    Command(CommandId::ImportCad);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Imported stated.drl: 2 circles"));

    // A DXF is offered the list.
    const auto dxf = Doc().GetProgramFolder() / "plain.dxf";
    Write(dxf,
          "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n-5.0\n20\n0.0\n40\n1.5\n0\n"
          "ENDSEC\n0\nEOF\n");
    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Doc().NewProgram());
    desktop.WillChoose(dxf);
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_TRUE(dialog.IsShown(TextId::Unit)) << "no unit list for a DXF";
        dialog.Screenshot("import_dxf_pixel_size");
        dialog.Ok();
    });
    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
    Command(CommandId::ImportCad);
    desktop.TakeMessages();
}

// A machine that reads drawings of every kind offers them all, IGES among them.
TEST_F(CadRoundTrip, TheImportOffersTheKindsOfDrawingThatAreRead) {
    Command(CommandId::ImportCad);
    for (std::string_view pattern : {"*.dxf", "*.igs", "*.IGES", "*.drl", "*.gbr", "*.nc"})
        EXPECT_THAT(desktop.LastFilter(), testing::HasSubstr(pattern));
}

// Holes too small for a tool at this pixel size make no step, and the operator hears of it
// rather than finding an empty program.
TEST_P(DrawingToProgram, AConversionThatMakesNoStepSaysSo) {
    const MadeProgram made = ImportAsOffered(
        "pins_mm.drl", "M48\nMETRIC,TZ\nT1C0.010\n%\nT1\nX-5.000Y0.000\nX5.000Y0.000\nM30\n");
    EXPECT_EQ(made.steps, 0);
    EXPECT_THAT(made.messages, ElementsAre("Imported pins_mm.drl: 2 circles",
                                           "No step was made of the drawing's figures"));
}

// Once the drawing has become steps, the panel and the picture show the current step's tool, as
// they do for a step chosen in the program list.
TEST_P(DrawingToProgram, ThePanelShowsTheCurrentStepsToolAfterTheDrawingBecameSteps) {
    const MadeProgram made = ImportAsOffered(
        "holes_mm.drl", "M48\nMETRIC,TZ\nT1C3.000\n%\nT1\nX-5.000Y0.000\nX5.000Y0.000\nM30\n");
    ASSERT_EQ(made.circles.size(), 2u);
    const CItem* current = Engine().GetItem(Engine().GetItemLine());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->m_wKind, StepKind::Tool);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Circle);
    EXPECT_EQ(Doc().GetToolPanelClass(), ToolPanelClass(ToolType::Circle, Settings()));
    auto* frame = dynamic_cast<CToolFrame*>(App().MainFrame().GetFrame(Pane::ToolPanel));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPanelType(), static_cast<std::uint16_t>(ToolType::Circle));
    Window().Screenshot(fmt::format("steps-from-drawing-{}", GetParam()));
}

// Steps made from a drawing are the operator's work: File > New and closing the window ask, as
// they do for a taught step, and Cancel keeps them.
TEST_P(DrawingToProgram, AProgramMadeFromADrawingIsNotThrownAwayUnasked) {
    const MadeProgram made = ImportAsOffered(
        "holes_mm.drl", "M48\nMETRIC,TZ\nT1C3.000\n%\nT1\nX-5.000Y0.000\nX5.000Y0.000\nM30\n");
    ASSERT_EQ(made.circles.size(), 2u);
    desktop.WillAnswer(Answer::Cancel);
    Command(CommandId::New);
    desktop.WillAnswer(Answer::Cancel);
    EXPECT_FALSE(App().MainFrame().close());
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Part program has been changed. Do you want to save it?",
                            "Part program has been changed. Do you want to save it?"));
    EXPECT_EQ(Engine().GetTotal(), made.steps);
}

// An arc written from 0 to 450 degrees is the first quarter: its tool keeps nine degrees inside
// each end of the quarter and its step stands over the quarter's middle.
TEST_P(DrawingToProgram, AnArcWrittenPastAFullTurnBecomesAToolOverWhatItCovers) {
    const MadeProgram made = ImportAsOffered(
        "arc_mm.dxf",
        "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n"
        "ARC\n8\n0\n10\n0.0\n20\n0.0\n40\n2.0\n50\n0.0\n51\n450.0\n0\nENDSEC\n0\nEOF\n",
        [](WindowDriver& dialog) { dialog.SetChecked(EngineText::Arc); });
    EXPECT_THAT(made.messages, ElementsAre("Imported arc_mm.dxf: 1 arc"));
    const CItem* arcStep = nullptr;
    for (int line = 0; line < Engine().GetTotal(); ++line) {
        const CItem& step = *Engine().GetItem(line);
        if (step.m_wKind == StepKind::Tool && Engine().GetTool(step.m_dwTool) &&
            Engine().GetTool(step.m_dwTool)->m_wType == ToolType::Arc)
            arcStep = &step;
    }
    ASSERT_NE(arcStep, nullptr);
    const CTool& tool = *Engine().GetTool(arcStep->m_dwTool);
    EXPECT_NEAR(tool.m_dStartAngle, 0.2, 1e-5);
    EXPECT_NEAR(tool.m_dEndAngle, 1.8, 1e-5);
    if (Settings().Machine().HasStage()) {
        const double middle = 2.0 / 25.4 * std::numbers::sqrt2 / 2;
        EXPECT_NEAR(arcStep->m_dScale[0], middle, 1e-5);
        EXPECT_NEAR(arcStep->m_dScale[1], middle, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, DrawingToProgram, testing::Values(30, 3000));

/// A plate whose two holes are not quite those of the drawing, so that a run measures this part
/// and not the nominals.
class DrawingRun : public DrawingImport {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}
                           .Plate({0, 0}, 30.0_mm, 12.0_mm)
                           .Hole({-4.97_mm, 0.02_mm}, 3.04_mm)
                           .Hole({5.03_mm, -0.02_mm}, 2.95_mm)});
    }
};

// The program made from a drawing runs on the machine and measures the part's holes.
TEST_F(DrawingRun, AProgramMadeFromADrillFileOrADxfMeasuresTheHoles) {
    const struct {
        const char* name;
        const char* content;
    } drawings[] = {
        {"holes_mm.drl", "M48\nMETRIC,TZ\nT1C3.000\n%\nT1\nX-5.000Y0.000\nX5.000Y0.000\nM30\n"},
        {"holes_mm.dxf",
         "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\n"
         "CIRCLE\n8\n0\n10\n-5.0\n20\n0.0\n40\n1.5\n0\nCIRCLE\n8\n0\n10\n5.0\n20\n0.0\n40\n1.5\n0\n"
         "ENDSEC\n0\nEOF\n"},
    };
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.name);
        ASSERT_EQ(ImportAsOffered(drawing.name, drawing.content).circles.size(), 2u);
        ASSERT_TRUE(RunProgram());
        std::vector<std::array<double, 3>> measured;
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            const CItem& step = *Engine().GetItem(line);
            if (step.m_wKind != StepKind::Tool || step.m_Draw.m_wType != EntityType::Circle)
                continue;
            const ToolStep tool{step};
            EXPECT_TRUE(tool.Found()) << step.m_strName;
            measured.push_back({tool.Position().x, tool.Position().y, tool.Diameter()});
        }
        Window().Screenshot(std::string{"measured-"} + drawing.name);
        ASSERT_EQ(measured.size(), 2u);
        const double pixel = Engine().GetControl().pixelX;
        const std::array<double, 3> part[] = {{-4.97_mm, 0.02_mm, 3.04_mm},
                                              {5.03_mm, -0.02_mm, 2.95_mm}};
        for (std::size_t i = 0; i < 2; ++i) {
            for (std::size_t v = 0; v < 3; ++v)
                EXPECT_NEAR(measured[i][v], part[i][v], 0.5 * pixel) << i << " " << v;
        }
    }
}

class OperatorKey : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .typeCode = 1});
        Settings().general.operation = 1;
        for (int n = 0; n < 50; ++n)
            Settings().optics.lenses[static_cast<std::size_t>(n)] = {"Lens" + std::to_string(n),
                                                                     0.001, 0.001};
        Settings().optics.lenses[31] = {"Fixture B", 1.5, -0.25};
    }
};

TEST_F(OperatorKey, TakesTheOperatorAndTheBoardOffsetAndAsksForTheBoard) {
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Operator ID");
        dialog.Type(Id::Value, "Kim 7");
        dialog.Ok();
    });
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Select Board Offset");
        const auto names = dialog.EntriesOf(Id::Selection);
        ASSERT_EQ(names.size(), 10u);
        EXPECT_EQ(names[0], "Lens30");
        EXPECT_EQ(names[1], "Fixture B");
        EXPECT_EQ(names[9], "Lens39");
        dialog.Choose(Id::Selection, 1);
        dialog.Ok();
    });
    std::ofstream{Doc().GetProgramFolder() / "17.txt", std::ios::binary}
        << "Board 17\n1,\"A1\",x,\"B2\",x,C3,x,x,25.4,-50.8\n";
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.Title(), "Enter board #");
        dialog.Type(Id::Value, "17");
        dialog.Ok();
    });
    Command(CommandId::KeyF5);
    EXPECT_EQ(Doc().GetOperatorId(), "Kim 7");
    EXPECT_EQ(Settings().boardOffsetX, 1.5);
    EXPECT_EQ(Settings().boardOffsetY, -0.25);
    // Import CAD File makes the board's program, each point moved by the chosen offset.
    const CDrawList& points = Doc().GetDrawList();
    ASSERT_EQ(points.size(), 1U);
    EXPECT_NEAR(points[0].m_fValue[0], 1.0 + 1.5, 1e-6);
    EXPECT_NEAR(points[0].m_fValue[1], -2.0 - 0.25, 1e-6);
}

TEST_F(OperatorKey, DoesNothingOutsideTheBoardOperationAndStopsWhereTheOperatorCancels) {
    Settings().general.operation = 0;
    Command(CommandId::KeyF5);  // no dialog is expected
    EXPECT_EQ(Doc().GetOperatorId(), "");

    Settings().general.operation = 1;
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Type(Id::Value, "Kim");
        dialog.Ok();
    });
    dialogs.Expect([](WindowDriver& dialog) { dialog.Cancel(); });
    Command(CommandId::KeyF5);
    EXPECT_EQ(Doc().GetOperatorId(), "Kim");
    EXPECT_EQ(Settings().boardOffsetX, 0.0) << "no offset was chosen";
}

constexpr double kHoleX = 3.0_mm;
constexpr double kHoleY = 2.0_mm;
constexpr double kHoleDiameter = 2.0_mm;

class CadOverlay : public CadTest {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .part = Part{}.Plate({0, 0}, 20_mm, 20_mm).Hole({kHoleX, kHoleY}, kHoleDiameter)});
        file = Doc().GetProgramFolder() / "template.dxf";
        // The hole, in millimetres, and an arc whose angles are radians whatever the unit.
        Write(file,
              "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n3.0\n20\n2.0\n30\n0.0\n40\n1.0\n"
              "0\nARC\n10\n3.0\n20\n2.0\n40\n0.5\n50\n0.0\n51\n90.0\n0\nENDSEC\n0\nEOF\n");
    }

    void SwitchOn(const char* unit = "MM") {
        desktop.WillChoose(file);
        dialogs.Expect([unit](WindowDriver& dialog) {
            dialog.Choose(TextId::Unit, unit);
            dialog.Ok();
        });
        dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });  // the pixel size
        Command(CommandId::CadOverlay);
    }

    std::filesystem::path file;
};

TEST_F(CadOverlay, TheDrawingIsReadInInchesAndNumberedAnewEachTime) {
    SwitchOn();
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::CadOverlay);
    const CDrawList& drawing = Doc().GetDrawList();
    ASSERT_EQ(drawing.size(), 2u);
    EXPECT_EQ(drawing[0].m_wType, EntityType::Circle);
    EXPECT_NEAR(drawing[0].m_fValue[0], kHoleX, 1e-7);
    EXPECT_NEAR(drawing[0].m_fValue[3], kHoleDiameter / 2, 1e-7);
    EXPECT_EQ(drawing[1].m_wType, EntityType::Arc);
    EXPECT_NEAR(drawing[1].m_fValue[3], 0.5_mm, 1e-7);
    EXPECT_NEAR(drawing[1].m_fValue[5], std::numbers::pi / 2, 1e-6) << "the angle is not scaled";

    Command(CommandId::CadOverlay);  // off, without a question
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    SwitchOn();
    EXPECT_THAT(std::vector({drawing[0].m_nNumber, drawing[1].m_nNumber}), ElementsAre(1, 2));
}

// Over the picture the pop-up menu keeps to what concerns the drawing laid on it.
TEST_F(CadOverlay, ThePictureOffersTheOverlayItsPanTurnAndColourOnly) {
    SwitchOn();
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::CadOverlay);
    auto* image = Doc().FindView<CImageView>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(ServeUntil([&] { return image->isVisible(); }));
    std::vector<CommandId> offered;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        CommandRouter& commands = Application::Instance().Commands();
        for (const CommandId id :
             {CommandId::CadOverlay, CommandId::CadPan, CommandId::CadRotate, CommandId::CadColor,
              CommandId::PixelSize, CommandId::CadZoom, CommandId::LockToStage})
            if (menu->actions().contains(&commands.ActionOf(id)))
                offered.push_back(id);
        menu->close();
    });
    const QPoint at{4, 4};
    QContextMenuEvent event{QContextMenuEvent::Mouse, at, image->Client().mapToGlobal(at)};
    QApplication::sendEvent(&image->Client(), &event);
    QApplication::processEvents();
    EXPECT_THAT(offered, testing::ElementsAre(CommandId::CadOverlay, CommandId::CadPan,
                                              CommandId::CadRotate, CommandId::CadColor));
}

TEST_F(CadOverlay, ADrawingWithoutFiguresIsRefusedAndTheModeStaysOff) {
    Write(file, "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    SwitchOn();
    EXPECT_EQ(Doc().GetImageMode(), ImageMode::None);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to open: " + file.string() +
                                                    ": it holds no figure of the kinds chosen"));
}

/// Whether a pixel near there is in `colour`, as the overlay draws it.
bool ColourNear(const QImage& image, double x, double y, QColor colour) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor c = image.pixelColor(static_cast<int>(std::lround(x)) + dx,
                                              static_cast<int>(std::lround(y)) + dy);
            if (std::abs(c.red() - colour.red()) < 60 &&
                std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                return true;
        }
    }
    return false;
}

/// Whether a pixel near there is in the overlay's red.
bool RedNear(const QImage& image, double x, double y) {
    return ColourNear(image, x, y, Qt::red);
}

/// Where the camera painted its picture in the window: the plate is grey on the black ground.
Point PictureCorner(const QImage& window) {
    Point corner{window.width(), window.height()};
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            if (qGray(window.pixel(x, y)) > 10) {
                corner.x = std::min(corner.x, x);
                corner.y = std::min(corner.y, y);
            }
        }
    }
    return corner;
}

// Only where the image view lays the drawing over the picture itself can the view be saved.
TEST_F(CadOverlay, TheViewIsSavedOnlyWhereItShowsTheDrawingAndNeverCopied) {
    SwitchOn();
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::CadOverlay);
    EXPECT_FALSE(IsEnabled(CommandId::SaveImage)) << "the drawing is shown apart";
    Command(CommandId::CadOverlay);
    Settings().videoOverlayInUse = true;
    SwitchOn();
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::CadOverlay);
    EXPECT_FALSE(IsEnabled(CommandId::CopyImage));
    ASSERT_TRUE(IsEnabled(CommandId::SaveImage));

    const QImage picture = SaveImageView(home / "overlay.png");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), Engine().GetCameraImageSize().width) << "the picture alone";
}

TEST_F(CadOverlay, TheDrawingLiesOnTheFeaturesOfThePictureInEitherUnit) {
    // The drawing is centred on the picture; with the stage at the drawing's centre the camera
    // shows the hole where the drawing has it. Stand away from the origin.
    Stage().JumpTo({kHoleX, kHoleY, 0, 0});
    for (const auto& [unit, perInch] : {std::pair{"MM", 25.4}, std::pair{"IN", 1.0}}) {
        SCOPED_TRACE(unit);
        Write(file, fmt::format("0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n{}\n20\n{}\n40\n{}\n"
                                "0\nENDSEC\n0\nEOF\n",
                                kHoleX * perInch, kHoleY * perInch, kHoleDiameter / 2 * perInch));
        SwitchOn(unit);
        auto* image = Doc().FindView<CImageView>();
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(ServeUntil([&] { return image->isVisible(); }));
        ASSERT_DOUBLE_EQ(image->Layout().zoom, 1.0);
        const Size camera = Engine().GetCameraImageSize();
        const CONTROL_STRUCT& control = Engine().GetControl();
        const double radius = kHoleDiameter / 2;
        QImage shown;
        Point corner;
        // Pixel (w / 2, h / 2) of the camera shows the stage's position, y upwards.
        const auto outlineAt = [&](double angle) {
            return std::pair{
                corner.x + camera.width / 2.0 + radius * std::cos(angle) / control.pixelX,
                corner.y + camera.height / 2.0 - radius * std::sin(angle) / control.pixelY};
        };
        // Across the outline the picture changes: the plate on one side, the hole on the other.
        const auto contrastAt = [&](double angle) {
            const auto [x, y] = outlineAt(angle);
            const auto grey = [&](double along) {
                return qGray(
                    shown.pixel(static_cast<int>(std::lround(x + along * std::cos(angle))),
                                static_cast<int>(std::lround(y - along * std::sin(angle)))));
            };
            return std::abs(grey(-4) - grey(4));
        };
        // The camera paints the window itself, so the picture is taken from the screen once it
        // has been painted there.
        ServeUntil([&] {
            shown = Window()
                        .Screenshot(std::string{"cad_overlay_on_picture_"} + unit)
                        .copy(QRect{image->mapTo(image->window(), QPoint{0, 0}), image->size()});
            corner = PictureCorner(shown);
            return corner.x < shown.width() && contrastAt(0.0) > 60;
        });
        for (const double angle : {0.0, 0.7, 2.0, 3.5, 5.0}) {
            const auto [x, y] = outlineAt(angle);
            EXPECT_TRUE(RedNear(shown, x, y)) << angle;
            EXPECT_GT(contrastAt(angle), 60) << angle;
        }
        Command(CommandId::CadOverlay);  // off
    }
}

/// Pixels, across and down.
struct Shift {
    double x = 0;
    double y = 0;
};

class CadOverlayMouse : public CadOverlay {
protected:
    void SetUp() override {
        CadOverlay::SetUp();
        Settings().videoOverlayInUse = overVideoLayer;
        Stage().JumpTo({kHoleX, kHoleY, 0, 0});
        SwitchOn();
        image = Doc().FindView<CImageView>();
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(ServeUntil([&] { return image->isVisible(); }));
        ASSERT_DOUBLE_EQ(image->Layout().zoom, 1.0);
        const QImage shown = Shown("cad_overlay_mouse_start");
        corner = PictureCorner(shown);
        const Size camera = Engine().GetCameraImageSize();
        centre = {corner.x + camera.width / 2.0, corner.y + camera.height / 2.0};
    }

    /// The view as the screen shows it: the camera paints the window itself.
    QImage Shown(const char* name) {
        QApplication::processEvents();
        return Window().Screenshot(name).copy(
            QRect{image->mapTo(image->window(), QPoint{0, 0}), image->size()});
    }

    /// Chooses the command in the picture's pop-up menu, as the operator does.
    void ChooseInMenu(CommandId id) {
        bool offered = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction& action = Application::Instance().Commands().ActionOf(id);
            offered = menu->actions().contains(&action) && action.isEnabled();
            menu->close();
            action.trigger();
        });
        const QPoint at{4, 4};
        QContextMenuEvent event{QContextMenuEvent::Mouse, at, image->Client().mapToGlobal(at)};
        QApplication::sendEvent(&image->Client(), &event);
        QApplication::processEvents();
        EXPECT_TRUE(offered);
    }

    void Wheel(int notches, int delta = 120) {
        const QPointF at{40, 40};
        for (int i = 0; i < notches; ++i) {
            QWheelEvent wheel{at,
                              image->Client().mapToGlobal(at),
                              {},
                              {0, delta},
                              Qt::NoButton,
                              {},
                              Qt::NoScrollPhase,
                              false};
            QApplication::sendEvent(&image->Client(), &wheel);
        }
    }

    /// Whether the drawing's red lies at `degrees` (counter-clockwise as seen) on a circle of
    /// `radius` inches about the hole's centre, drawn `by` pixels from the picture's middle.
    bool RedAt(const QImage& shown, Shift by, double radius, double degrees,
               QColor colour = Qt::red) const {
        const CONTROL_STRUCT& control = Engine().GetControl();
        const double a = degrees * std::numbers::pi / 180;
        return ColourNear(shown, centre.x + by.x + radius * std::cos(a) / control.pixelX,
                          centre.y + by.y - radius * std::sin(a) / control.pixelY, colour);
    }

    void ChoosingGreenRedrawsTheDrawingWhereItStands();

    /// The drawing goes into a layer over the video, not into the camera's picture.
    bool overVideoLayer = false;
    CImageView* image = nullptr;
    Point corner;
    Shift centre;
};

class CadOverlayMouseOnVideoLayer : public CadOverlayMouse {
protected:
    CadOverlayMouseOnVideoLayer() { overVideoLayer = true; }
};

TEST_F(CadOverlayMouseOnVideoLayer, TheLayerIsPannedAndTurnedAsThePictureIs) {
    const DisplaySettings& display = Settings().display;
    const Shift start{display.cadOverlayOffsetX, display.cadOverlayOffsetY};
    ASSERT_TRUE(RedAt(Shown("cad_layer_before_pan"), start, kHoleDiameter / 2, 0));
    ChooseInMenu(CommandId::CadPan);
    DragWithLeftButton(image->Client(), {200, 150}, {240, 175});
    const Shift by{start.x + 40, start.y + 25};
    const QImage panned = Shown("cad_layer_panned");
    for (const double degrees : {0.0, 90.0, 200.0, 300.0}) {
        EXPECT_TRUE(RedAt(panned, by, kHoleDiameter / 2, degrees)) << degrees;
        EXPECT_FALSE(RedAt(panned, start, kHoleDiameter / 2, degrees)) << degrees;
    }
    ChooseInMenu(CommandId::CadRotate);
    Wheel(36);
    const QImage turned = Shown("cad_layer_turned");
    EXPECT_FALSE(RedAt(turned, by, 0.5_mm, 20));
    EXPECT_TRUE(RedAt(turned, by, 0.5_mm, 120));
}

TEST_F(CadOverlayMouse, InPanModeTheMouseDragsTheDrawingFromWhereItStood) {
    const DisplaySettings& display = Settings().display;
    const Shift start{display.cadOverlayOffsetX, display.cadOverlayOffsetY};
    const double radius = kHoleDiameter / 2;
    for (const double degrees : {0.0, 90.0, 200.0, 300.0})
        ASSERT_TRUE(RedAt(Shown("cad_overlay_before_pan"), start, radius, degrees)) << degrees;

    ChooseInMenu(CommandId::CadPan);
    EXPECT_EQ(image->Client().cursor().shape(), Qt::SizeAllCursor);
    // From the middle, where the tool stands: the drawing moves, not the tool.
    const Point tool = Engine().GetToolPos();
    DragWithLeftButton(image->Client(), {200, 150}, {240, 175});
    EXPECT_EQ(display.cadOverlayOffsetX, start.x + 40);
    EXPECT_EQ(display.cadOverlayOffsetY, start.y + 25);
    DragWithLeftButton(image->Client(), {100, 100}, {130, 90});
    EXPECT_EQ(display.cadOverlayOffsetX, start.x + 70) << "a second drag goes on from there";
    EXPECT_EQ(display.cadOverlayOffsetY, start.y + 15);
    EXPECT_EQ(Engine().GetToolPos(), tool);
    const QImage panned = Shown("cad_overlay_panned");
    for (const double degrees : {0.0, 90.0, 200.0, 300.0}) {
        EXPECT_TRUE(RedAt(panned, {start.x + 70, start.y + 15}, radius, degrees)) << degrees;
        EXPECT_FALSE(RedAt(panned, start, radius, degrees)) << degrees;
    }

    ChooseInMenu(CommandId::CadPan);  // off again: a drag leaves the drawing
    DragWithLeftButton(image->Client(), {100, 100}, {130, 90});
    EXPECT_EQ(display.cadOverlayOffsetX, start.x + 70);
    EXPECT_EQ(display.cadOverlayOffsetY, start.y + 15);
}

// The drawing turns about its centre, one notch 0.0222222 rad, never beyond pi/4 either way.
TEST_F(CadOverlayMouse, InRotateModeEachWheelNotchTurnsTheDrawingUpToAnEighthOfATurn) {
    const DisplaySettings& display = Settings().display;
    const Shift at{display.cadOverlayOffsetX, display.cadOverlayOffsetY};
    const double arc = 0.5_mm;  // from 0 to 90 degrees
    const QImage level = Shown("cad_overlay_level");
    EXPECT_TRUE(RedAt(level, at, arc, 20));
    EXPECT_FALSE(RedAt(level, at, arc, 120));

    ChooseInMenu(CommandId::CadRotate);
    const double direction = Engine().GetToolDirection();
    Wheel(1);
    EXPECT_DOUBLE_EQ(image->CadAngle(), 0.0222222);
    Wheel(34);
    EXPECT_NEAR(image->CadAngle(), 35 * 0.0222222, 1e-12);
    Wheel(1);
    EXPECT_DOUBLE_EQ(image->CadAngle(), std::numbers::pi / 4);
    Wheel(4);
    EXPECT_DOUBLE_EQ(image->CadAngle(), std::numbers::pi / 4);
    EXPECT_EQ(Engine().GetToolDirection(), direction) << "the wheel turns the drawing only";
    const QImage turned = Shown("cad_overlay_turned");
    EXPECT_FALSE(RedAt(turned, at, arc, 20));
    EXPECT_TRUE(RedAt(turned, at, arc, 120));
    EXPECT_TRUE(RedAt(turned, at, arc, 130));
    EXPECT_FALSE(RedAt(turned, at, arc, 150));

    Wheel(80, -120);
    EXPECT_DOUBLE_EQ(image->CadAngle(), -std::numbers::pi / 4);
    const QImage back = Shown("cad_overlay_turned_back");
    EXPECT_TRUE(RedAt(back, at, arc, -30));
    EXPECT_FALSE(RedAt(back, at, arc, 60));

    ChooseInMenu(CommandId::CadRotate);  // off: the wheel leaves the drawing
    Wheel(1);
    EXPECT_DOUBLE_EQ(image->CadAngle(), -std::numbers::pi / 4);
    ChooseInMenu(CommandId::CadRotate);  // on again, from level
    EXPECT_EQ(image->CadAngle(), 0.0);
    EXPECT_TRUE(RedAt(Shown("cad_overlay_level_again"), at, arc, 20));
}

// A colour chosen on the picture is the drawing's at once, where it was panned and turned to.
// Over the live picture, whether the camera paints it or a layer lies over the video.
void CadOverlayMouse::ChoosingGreenRedrawsTheDrawingWhereItStands() {
    const DisplaySettings& display = Settings().display;
    const Shift by{display.cadOverlayOffsetX + 40, display.cadOverlayOffsetY + 25};
    ChooseInMenu(CommandId::CadPan);
    DragWithLeftButton(image->Client(), {200, 150}, {240, 175});
    ChooseInMenu(CommandId::CadRotate);
    Wheel(36);
    const double arc = 0.5_mm;  // from 0 to 90 degrees
    ASSERT_TRUE(RedAt(Shown("cad_overlay_before_colour"), by, arc, 120));
    const int toolColour = App().Camera().GetColor();

    dialogs.Expect([](WindowDriver& picker) {
        auto& dialog = dynamic_cast<QColorDialog&>(picker.Window());
        dialog.setCurrentColor(Qt::green);
        dialog.accept();
    });
    ChooseInMenu(CommandId::CadColor);
    EXPECT_EQ(Color::FromStored(display.cadOverlayColor), (Color{0, 255, 0}));
    const QImage green = Shown("cad_overlay_green");
    for (const double degrees : {0.0, 90.0, 200.0}) {
        EXPECT_TRUE(RedAt(green, by, kHoleDiameter / 2, degrees, Qt::green)) << degrees;
        EXPECT_FALSE(RedAt(green, by, kHoleDiameter / 2, degrees)) << degrees;
    }
    EXPECT_TRUE(RedAt(green, by, arc, 120, Qt::green)) << "still turned";
    EXPECT_FALSE(RedAt(green, by, arc, 20, Qt::green));
    EXPECT_EQ(App().Camera().GetColor(), toolColour) << "the tools keep their colour";
}

TEST_F(CadOverlayMouse, TheColourChosenOnThePictureRedrawsTheDrawingWhereItStands) {
    ChoosingGreenRedrawsTheDrawingWhereItStands();
}

TEST_F(CadOverlayMouseOnVideoLayer, TheColourChosenOnThePictureRedrawsTheDrawingWhereItStands) {
    ChoosingGreenRedrawsTheDrawingWhereItStands();
}

// The overlay reads drawings in inches or millimetres.
TEST_F(CadOverlay, AProgramExportedInMillimetresLiesOnThePictureWithItsArc) {
    Stage().JumpTo({kHoleX, kHoleY, 0, 0});
    constexpr double kArcRadius = 0.5_mm;
    const float halfPi = std::numbers::pi_v<float> / 2;
    AddFigureStep("Hole", EntityType::Circle,
                  {static_cast<float>(kHoleX), static_cast<float>(kHoleY), 0,
                   static_cast<float>(kHoleDiameter / 2)});
    AddFigureStep("Arc", EntityType::Arc,
                  {static_cast<float>(kHoleX), static_cast<float>(kHoleY), 0,
                   static_cast<float>(kArcRadius), halfPi, 2 * halfPi});
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    file = Doc().GetProgramFolder() / "exported.dxf";
    dialogs.Expect([&](WindowDriver& dialog) {
        dialog.Type(Id::FileName, file.string());
        dialog.Ok();
    });
    Command(CommandId::ExportCad);
    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Doc().NewProgram());  // the pixel size is asked of an empty program only

    SwitchOn();
    ASSERT_EQ(Doc().GetImageMode(), ImageMode::CadOverlay);
    auto* image = Doc().FindView<CImageView>();
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(ServeUntil([&] { return image->isVisible(); }));
    const QImage shown =
        Window()
            .Screenshot("cad_overlay_exported")
            .copy(QRect{image->mapTo(image->window(), QPoint{0, 0}), image->size()});
    const Size camera = Engine().GetCameraImageSize();
    const Point corner = PictureCorner(shown);
    const CONTROL_STRUCT& control = Engine().GetControl();
    const auto drawnAt = [&](double radius, double angle) {
        return RedNear(shown,
                       corner.x + camera.width / 2.0 + radius * std::cos(angle) / control.pixelX,
                       corner.y + camera.height / 2.0 - radius * std::sin(angle) / control.pixelY);
    };
    for (const double angle : {0.5, 2.0, 4.0})
        EXPECT_TRUE(drawnAt(kHoleDiameter / 2, angle)) << "the hole's outline at " << angle;
    for (const double angle : {1.8, 2.4, 3.0})
        EXPECT_TRUE(drawnAt(kArcRadius, angle)) << "the arc at " << angle;
    for (const double angle : {0.4, 4.2, 5.3})
        EXPECT_FALSE(drawnAt(kArcRadius, angle)) << "beyond the arc at " << angle;
}

/// Keeps the hints the document sends.
class HintListener : public View {
public:
    QWidget& Widget() override { return m_widget; }
    void OnUpdate(Hint hint, const std::optional<CHint>&) override { heard.push_back(hint); }

    std::vector<Hint> heard;

private:
    QWidget m_widget;
};

class CadView : public CadRoundTrip {
protected:
    /// Two holes 2 inches apart, imported by hand, so that the system goes off line and the
    /// drawing stands in place of the picture.
    CCADView& ShowPlate() {
        const auto file = Doc().GetProgramFolder() / "plate.dxf";
        Write(file,
              "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n10\n1.5\n20\n0.5\n40\n0.1\n0\nCIRCLE\n10\n3.5"
              "\n20\n0.5\n40\n0.1\n0\nENDSEC\n0\nEOF\n");
        ImportByHand(file);
        auto* view = Doc().FindView<CCADView>();
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(
            ServeUntil([&] { return view && view->isVisible() && view->Geometry().has_value(); }));
        return *view;
    }

    /// The first client point round `centre` at which `hit` holds.
    static std::optional<Point> Find(Point centre, const std::function<bool(Point)>& hit) {
        for (int r = 0; r < 200; ++r)
            for (int along = -r; along <= r; ++along)
                for (const Point p :
                     {Point{-r, along}, Point{r, along}, Point{along, -r}, Point{along, r}})
                    if (hit(centre + p))
                        return centre + p;
        return std::nullopt;
    }

    /// 40 pixels to either side along it and 15 across, turned by 0.
    static void PlaceEdgeTool(Point at) {
        ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
        Engine().MoveTool(at);
        Engine().RotateTool(0.0);
        Engine().SizeTool(ToolSize{40, 15});
    }

    static void Hover(QWidget& view, Point at) {
        QMouseEvent move{
            QEvent::MouseMove, QPointF(at.x, at.y), view.mapToGlobal(QPointF(at.x, at.y)),
            Qt::NoButton,      Qt::NoButton,        {}};
        QApplication::sendEvent(&view, &move);
    }
};

TEST_F(CadView, OfflineTheDrawingStandsOnWhiteAtTheCamerasScale) {
    CCADView* view = &ShowPlate();
    ASSERT_TRUE(view->Geometry().has_value());
    const CadViewGeometry& g = *view->Geometry();
    const CONTROL_STRUCT& control = Engine().GetControl();
    EXPECT_NEAR(g.centre[0], 2.5, 1e-6);
    EXPECT_NEAR(g.pixelsPerUnit[0], 1 / control.pixelX, 1e-9);
    EXPECT_NEAR(g.pixelsPerUnit[1], 1 / control.pixelY, 1e-9);
    // The bars start in the middle, where the drawing's centre is at the view's.
    const auto [x, y] = g.PixelOf(2.5, 0.5);
    EXPECT_NEAR(x, g.view.width / 2.0, 1e-9);
    EXPECT_NEAR(y, g.view.height / 2.0, 1e-9);
    const QImage shown = view->grabFramebuffer();
    Window().Screenshot("cad_view_offline");
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::white));
}

// The view stands on the middle of what the arcs cover, counter-clockwise from their start to
// their end, also where an arc runs through 0 degrees or is written past a full turn. A unit
// circle's arc is imported alone.
TEST_F(CadView, AnArcThroughZeroDegreesIsCentredOnTheSideItCovers) {
    const struct {
        int start, end;
        double centreX, centreY;
    } arcs[] = {
        {270, 90, 0.5, 0.0},                                              // the right half
        {350, 10, (1 + std::cos(10 * std::numbers::pi / 180)) / 2, 0.0},  // round 0 degrees
        {0, 90, 0.5, 0.5},                                                // the first quarter
        {90, 270, -0.5, 0.0},                                             // the left half
        {0, 450, 0.5, 0.5},    // the first quarter, written past a turn
        {-90, 450, 0.5, 0.0},  // the right half, written from below 0 and past a turn
    };
    for (const auto& arc : arcs) {
        SCOPED_TRACE(fmt::format("{} to {}", arc.start, arc.end));
        const auto file = Doc().GetProgramFolder() / "arc.dxf";
        Write(file, fmt::format("0\nSECTION\n2\nENTITIES\n0\nARC\n10\n0.0\n20\n0.0\n40\n1.0\n50\n{}"
                                "\n51\n{}\n0\nENDSEC\n0\nEOF\n",
                                arc.start, arc.end));
        ImportByHand(file);
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Imported arc.dxf: 1 arc"));
        auto* view = Doc().FindView<CCADView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(ServeUntil([&] { return view->Geometry().has_value(); }));
        EXPECT_NEAR(view->Geometry()->centre[0], arc.centreX, 1e-5);
        EXPECT_NEAR(view->Geometry()->centre[1], arc.centreY, 1e-5);
        Window().Screenshot(fmt::format("cad_view_arc_{}_{}", arc.start, arc.end));
        Command(CommandId::CloseCad);
    }
}

// The tool's own points are the view's client points, since off line the drawing shows the
// camera's pixels one to one.
TEST_F(CadView, TheMouseMovesSizesAndTurnsTheActiveTool) {
    CCADView& view = ShowPlate();
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    Engine().MoveTool({210, 170});
    Engine().RotateTool(0.0);
    Engine().SizeTool(ToolSize{40, 15});

    Hover(view, {210, 170});
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor) << "the move cursor over the tool";
    Hover(view, {5, 5});
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);

    HintListener panels;
    Doc().AddView(panels);
    DragWithLeftButton(view, {210, 170}, {270, 130});
    EXPECT_EQ(Engine().GetToolPos(), (Point{270, 130}));
    EXPECT_THAT(panels.heard, testing::Contains(Hint::Overlay)) << "the others hear of it";
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor) << "after the release";

    const auto right = Find(Engine().GetToolPos(), [](Point at) {
        return Engine().IfToolSize(at) && Engine().GetToolMoveType() == HandleType::Right;
    });
    ASSERT_TRUE(right.has_value());
    Hover(view, *right);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeHorCursor);
    const int width = Engine().GetToolSize().x;
    DragWithLeftButton(view, *right, *right + Point{30, 0});
    EXPECT_GT(Engine().GetToolSize().x, width + 20);
    EXPECT_EQ(Engine().GetToolPos().y, 130) << "sized, not moved";

    // A quarter turn counter-clockwise about the centre; then once all round, back where it began.
    const Point centre = Engine().GetToolPos();
    const auto handle = Find(centre, [](Point at) { return Engine().IfPtInToolRotateRect(at); });
    ASSERT_TRUE(handle.has_value());
    const Point arm = *handle - centre;
    DragWithLeftButton(view, *handle, centre + Point{arm.y, -arm.x});
    EXPECT_NEAR(Engine().GetToolDirection(), 2.0, 0.1);

    const auto grip = Find(centre, [](Point at) { return Engine().IfPtInToolRotateRect(at); });
    ASSERT_TRUE(grip.has_value());
    const double start = Engine().GetToolDirection();
    const double radius = std::hypot(grip->x - centre.x, grip->y - centre.y);
    const double from = std::atan2(grip->y - centre.y, grip->x - centre.x);
    QTest::mousePress(&view, Qt::LeftButton, {}, {grip->x, grip->y});
    double least = 8;
    double most = 0;
    for (int step = 1; step <= 32; ++step) {
        const double angle = from - step * 2 * std::numbers::pi / 32;
        const Point at{centre.x + static_cast<int>(std::lround(radius * std::cos(angle))),
                       centre.y + static_cast<int>(std::lround(radius * std::sin(angle)))};
        QMouseEvent move{
            QEvent::MouseMove, QPointF(at.x, at.y), view.mapToGlobal(QPointF(at.x, at.y)),
            Qt::NoButton,      Qt::LeftButton,      {}};
        QApplication::sendEvent(&view, &move);
        least = std::min(least, Engine().GetToolDirection());
        most = std::max(most, Engine().GetToolDirection());
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {grip->x, grip->y});
    EXPECT_NEAR(Engine().GetToolDirection(), start, 0.02);
    EXPECT_LT(least, 0.3) << "the direction went all the way round";
    EXPECT_GT(most, 7.7);
}

/// The pixels in the tools' red outside `area`.
int RedOutside(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += !area.contains(x, y) && c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    return count;
}

/// An edge tool 40 pixels to either side along it and 15 across, turned by 0, drawn about
/// `centre` at `scale` view pixels an image pixel, and nothing else in red.
void ExpectEdgeToolAt(const QImage& picture, Point centre, int scale = 1) {
    for (const int along : {-20, 20})
        for (const int across : {-15, 15})
            EXPECT_TRUE(RedNear(picture, centre.x + along * scale, centre.y + across * scale))
                << "the box at " << along << ", " << across << " from " << centre.x << ", "
                << centre.y;
    const QRect around{centre.x - 50 * scale, centre.y - 20 * scale, 100 * scale, 40 * scale};
    EXPECT_EQ(RedOutside(picture, around), 0) << "round " << centre.x << ", " << centre.y;
}

// The drawing is rendered once for a drag, and the tool drawn over it where the mouse holds it,
// whatever the zoom of the picture it stands in place of.
TEST_F(CadView, TheActiveToolIsDrawnOverTheDrawingWhereTheMouseHoldsIt) {
    CCADView& view = ShowPlate();
    PlaceEdgeTool({210, 170});
    Engine().SetImageScale(1.5);  // the picture's, zoomed
    const ViewWindow* pictureWindow = App().Camera().GetWnd();
    view.update();
    const QImage before = view.grabFramebuffer();
    ExpectEdgeToolAt(before, {210, 170});

    const QRect holes{0, 200, before.width(), before.height() - 200};
    QTest::mousePress(&view, Qt::LeftButton, {}, {210, 170});
    for (int step = 1; step <= 3; ++step) {
        const Point at{210 + 20 * step, 170 - 20 * step};
        QMouseEvent move{
            QEvent::MouseMove, QPointF(at.x, at.y), view.mapToGlobal(QPointF(at.x, at.y)),
            Qt::NoButton,      Qt::LeftButton,      {}};
        QApplication::sendEvent(&view, &move);
        const QImage shown = view.grabFramebuffer();
        ExpectEdgeToolAt(shown, at);
        EXPECT_EQ(shown.copy(holes), before.copy(holes)) << "the drawing as it was";
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {270, 110});
    EXPECT_EQ(Engine().GetToolPos(), (Point{270, 110}));
    const QImage after = view.grabFramebuffer();
    ExpectEdgeToolAt(after, {270, 110});
    EXPECT_EQ(after.copy(holes), before.copy(holes));
    EXPECT_EQ(App().Camera().GetWnd(), pictureWindow) << "the camera is only lent";
    EXPECT_EQ(Engine().GetImageScale(), 1.5) << "the picture keeps its zoom";
}

// Over a picture shown larger than the camera's, the tool grows with it, and the mouse takes hold
// of it where it is drawn.
TEST_F(CadView, OverAPictureShownLargerTheToolIsScaledAndHeldWhereItIsDrawn) {
    CCADView& view = ShowPlate();
    Doc().Settings().display.cadOverlayColor = Color{0, 0, 255}.Stored();  // apart from the tool
    Doc().SetImageMode(ImageMode::CadOverlay);
    Doc().UpdateAllViews(Hint::Display);
    view.resize(1280, 960);
    ASSERT_TRUE(ServeUntil([&] { return view.Geometry() && view.Geometry()->scale == 2.0; }));
    PlaceEdgeTool({210, 170});
    view.update();
    ExpectEdgeToolAt(view.grabFramebuffer(), {420, 340}, 2);
    DragWithLeftButton(view, {420, 340}, {540, 260});
    EXPECT_EQ(Engine().GetToolPos(), (Point{270, 130}));
    ExpectEdgeToolAt(view.grabFramebuffer(), {540, 260}, 2);
}

// Whatever the scale of the picture it stands in place of, the tool moves by the image pixels
// that the pointer crossed, so the pixel grabbed stays under the pointer.
TEST_F(CadView, TheDraggedToolFollowsThePointerToThePixelAtEveryScale) {
    CCADView& view = ShowPlate();
    Doc().SetImageMode(ImageMode::CadOverlay);
    Doc().UpdateAllViews(Hint::Display);
    for (const int width : {960, 1000, 1280, 1600}) {
        view.resize(width, width * 3 / 4);
        ASSERT_TRUE(ServeUntil([&] { return view.width() == width && view.Geometry(); }));
        const double scale = view.Geometry()->scale;
        ASSERT_NEAR(scale, width / 640.0, 1e-9);
        const auto imageAt = [scale](Point at) {
            return Point{static_cast<int>(std::lround(at.x / scale)),
                         static_cast<int>(std::lround(at.y / scale))};
        };
        PlaceEdgeTool({210, 170});
        for (const Point by : {Point{37, -23}, Point{-61, 45}, Point{3, 1}}) {
            const Point tool = Engine().GetToolPos();
            const Point grip =
                Point{static_cast<int>(tool.x * scale), static_cast<int>(tool.y * scale)} +
                Point{2, 1};
            DragWithLeftButton(view, grip, grip + by, 7);
            EXPECT_EQ(Engine().GetToolPos() - tool, imageAt(grip + by) - imageAt(grip))
                << by.x << ", " << by.y << " at scale " << scale;
        }
    }
}

TEST_F(CadView, TheRightButtonShowsTheFourWayCursorOverAnImageTool) {
    CCADView& view = ShowPlate();
    ASSERT_TRUE(Engine().EditTool(ToolType::Edge));
    QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    QTest::mousePress(&view, Qt::RightButton, {}, {30, 30});
    EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseRelease(&view, Qt::RightButton, {}, {30, 30});
}

TEST_F(CadView, ADoubleClickAddsTheToolInTheWizardPicksWhileTeachingAndTeachesOtherwise) {
    CCADView& view = ShowPlate();
    const auto doubleClick = [&view] { QTest::mouseDClick(&view, Qt::LeftButton, {}, {100, 100}); };
    ASSERT_TRUE(Engine().EditTool(ToolType::Crosshair));
    Engine().EnableToolWizard(true);
    doubleClick();
    EXPECT_EQ(Engine().GetToolWizardTotal(), 1);
    EXPECT_EQ(Engine().GetTotal(), 0);
    Engine().EnableToolWizard(false);
    Engine().ClearToolWizard();

    doubleClick();
    ASSERT_EQ(Engine().GetTotal(), 1) << "the tool is taught as a step";
    EXPECT_EQ(Engine().GetItem(0)->m_wKind, StepKind::Tool);

    Command(CommandId::MeasureDistance);
    ASSERT_EQ(Engine().GetMode(), WorkMode::Teach);
    ASSERT_TRUE(Engine().IsInTeachMask(KindBit::Point));
    doubleClick();
    EXPECT_EQ(Engine().GetTeachPointCount(), 1) << "the tool's point is picked";
    Doc().CancelTeach();
    // A step that picks neither points nor tools takes nothing from a double click.
    Command(CommandId::MeasureDistance);
    Engine().ClearMaskArray();
    Engine().AddTeachMask(KindBit::Circle);
    doubleClick();
    EXPECT_EQ(Engine().GetTeachPointCount(), 0);
    Doc().CancelTeach();

    // Over the camera picture it does nothing.
    Doc().SetImageMode(ImageMode::CadOverlay);
    Engine().EnableToolWizard(true);
    doubleClick();
    EXPECT_EQ(Engine().GetToolWizardTotal(), 0);
    EXPECT_EQ(Engine().GetTotal(), 1);
}

// Where the drawing stands in place of the picture, its view is what "Image View" saves.
TEST_F(CadView, SavingTheImageViewOverTheCameraSavesTheDrawingAsShown) {
    CCADView& view = ShowPlate();
    Doc().SetImageMode(ImageMode::CadOverlay);
    Doc().UpdateAllViews(Hint::Display);
    Engine().SetMode(WorkMode::BallTool);  // the one mode that saves over a drawing
    ASSERT_TRUE(ServeUntil([&] { return view.Geometry().has_value(); }));
    const QImage picture = SaveImageView(home / "drawing.png");
    Engine().SetMode(WorkMode::Idle);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), view.size());
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(Qt::magenta)) << "the overlay's ground";
    // The first hole's outline, 0.1 inch from its centre, in the overlay's red.
    for (const double angle : {1.0, 2.5, 4.0}) {
        const auto [x, y] =
            view.Geometry()->PixelOf(1.5 + 0.1 * std::cos(angle), 0.5 + 0.1 * std::sin(angle));
        EXPECT_TRUE(RedNear(picture, x, y)) << "at " << angle;
    }
}

}  // namespace
}  // namespace kep
