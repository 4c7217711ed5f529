#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

#include "cad/drawing_content.h"
#include "cad/dxf_convert.h"
#include "cad/excellon_convert.h"
#include "cad/figures.h"
#include "cad/gerber_convert.h"
#include "cad/iges_convert.h"
#include "cad/import_tally.h"
#include "cad/nc_convert.h"
#include "devbase/util/constants.h"
#include "platform/text/text.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using Hole = std::array<double, 3>;  // x, y, radius

bool Import(CCADConvert& converter, std::string_view content) {
    const TempFolder folder;
    return converter.OpenToRead(folder.Write("drawing", content)) && converter.Import() &&
           converter.Close();
}

void ExpectHoles(const CCADConvert& converter, const std::vector<Hole>& holes) {
    std::size_t next = 0;
    for (const CEntity& entity : converter.Entities()) {
        if (entity.m_wType != EntityType::Circle)
            continue;
        ASSERT_LT(next, holes.size());
        const auto [x, y, radius] = holes[next++];
        EXPECT_NEAR(entity.m_fValue[0], x, 1e-5) << "hole " << next;
        EXPECT_NEAR(entity.m_fValue[1], y, 1e-5) << "hole " << next;
        EXPECT_NEAR(entity.m_fValue[3], radius, 1e-6) << "hole " << next;
    }
    EXPECT_EQ(next, holes.size());
}

/// What the window tells of the converter's import.
std::string SummaryOf(const CCADConvert& converter) {
    const std::vector<CEntity> taken{converter.Entities().begin(), converter.Entities().end()};
    return ImportSummary(taken, converter.Tally());
}

template <class Converter>
void ExpectHoles(std::string_view content, const std::vector<Hole>& holes) {
    SCOPED_TRACE(content);
    Converter converter;
    ASSERT_TRUE(Import(converter, content));
    ExpectHoles(converter, holes);
}

std::string Lines(std::string_view words) {
    return ReplaceAll(words, " ", "\r\n") + "\r\n";
}

constexpr std::string_view kMillimetres =
    "1H,,1H;,5Ha,b,c,1Hf,1Hs,1Hv,32,38,6,308,15,1Hp,1.0,\n2,2HMM;";

/// A file of one entity a record, in millimetres unless `global` says otherwise: its fields, with
/// a line break where a new line of the section starts. A "|" starts a continuation line. Each
/// record may name the entry of its matrix (record k's entry is 2k + 1) and its status.
std::string Iges(const std::vector<std::string>& records, const std::vector<int>& matrices = {},
                 std::string_view global = kMillimetres,
                 const std::vector<std::string>& statuses = {}) {
    std::string file;
    int globalLine = 0;
    for (const std::string& line : Split(global, '\n'))
        file += fmt::format("{:72}G{:>7}\n", line, ++globalLine);
    std::string parameters;
    int sequence = 1;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::string& record = records[k];
        const int entry = static_cast<int>(2 * k + 1);
        const int matrix = k < matrices.size() ? matrices[k] : 0;
        const std::string status = k < statuses.size() ? statuses[k] : "00000000";
        file += fmt::format("{0:>8}{1:>8}{2:32}{3:>8}{2:8}{6:>8}D{4:>7}\n{0:>8}{2:64}D{5:>7}\n",
                            record.substr(0, 3), sequence, "", matrix, entry, entry + 1, status);
        for (const std::string& line : Split(record, '|'))
            parameters += fmt::format("{:64}{:>8}P{:>7}\n", line, entry, sequence++);
    }
    return file + parameters;
}

TEST(CadImport, EveryFormatGivesTheSameHolePattern) {
    const std::vector<Hole> holes{{0.5, 1.0, 0.05}, {2.0, -0.25, 0.1}};
    ExpectHoles<CDXFConvert>(Lines("0 SECTION 2 ENTITIES 0 CIRCLE 8 GEOFF 10 0.5 20 1 40 0.05 "
                                   "0 circle 10 2 20 -0.25 40 0.1 0 ENDSEC 0 EOF"),
                             holes);
    ExpectHoles<CIGESConvert>(Iges({"100,0,12.7,25.4,13.97,25.4,13.97,25.4;", "124,1,0;",
                                    "100,0,5.08D1,-6.35,|53.34,-6.35,|53.34,-6.35;"}),
                              holes);
    ExpectHoles<CExcellonConvert>(
        Lines("M48 ;100% METRIC,000.000 T1C2.54 T120C5.08 % X1Y1 T1 X0127Y25400 "
              "T120 X050800Y-00635 M30 X1Y1"),
        holes);
    ExpectHoles<CGerberConvert>(
        Lines("%FSLAX24Y24*% %MOMM*% %ADD10C,2.54*% %ADD11C,5.08*% G01X1Y1D01* G75* "
              "G54D10* G01X127000Y254000D01* D11* X5Y5D03* G01X508000Y-63500D01* M02*"),
        holes);
    ExpectHoles<CNCConvert>(
        Lines("X010000 T1=50MI T1 X005000Y010000 T02C001000 X020000Y-002500 M30 X01"), holes);
}

TEST(CadImport, ASecondFileOwesNothingToTheFirst) {
    CExcellonConvert converter;
    ASSERT_TRUE(Import(converter, Lines("M48 METRIC,TZ,000.000 T1C1 % G91 T1 M25 X1000")));
    converter.ClearList();
    ASSERT_TRUE(Import(converter, Lines("X5 T1 X123Y0123 X200 M02X1.0")));
    ExpectHoles(converter, {{1.23, 12.3, 0.0005}, {2.0, 12.3, 0.0005}});
}

// A drill or plot file may leave its unit unsaid; the import then asks the operator which it is.
TEST(CadImport, EachDrillAndPlotReaderSaysWhetherTheFileStatesItsUnit) {
    struct Case {
        std::unique_ptr<CCADConvert> converter;
        std::string_view content;
        bool states;
    };
    Case cases[] = {
        {std::make_unique<CExcellonConvert>(), "M48 T1C.02 % T1 X100Y200 M30", false},
        {std::make_unique<CExcellonConvert>(), "M48 METRIC T1C.5 % T1 X100Y200 M30", true},
        {std::make_unique<CExcellonConvert>(), "M48 INCH T1C.02 % T1 X100Y200 M30", true},
        {std::make_unique<CNCConvert>(), "T01C001000 X012500Y005000 M30", false},
        {std::make_unique<CNCConvert>(), "G21 T01C001000 X012500Y005000 M30", true},
        {std::make_unique<CNCConvert>(), "M72 T01C001000 X012500Y005000 M30", true},
        {std::make_unique<CGerberConvert>(),
         "%FSLAX24Y24*% %ADD10C,0.0200*% G75* D10* G01X10000Y10000D01* M02*", false},
        {std::make_unique<CGerberConvert>(),
         "%FSLAX24Y24*% %MOMM*% %ADD10C,0.500*% G75* D10* G01X10000Y10000D01* M02*", true},
        {std::make_unique<CGerberConvert>(),
         "%FSLAX24Y24*% %MOIN*% %ADD10C,0.0200*% G75* D10* G01X10000Y10000D01* M02*", true},
    };
    for (Case& drawing : cases) {
        SCOPED_TRACE(drawing.content);
        ASSERT_TRUE(Import(*drawing.converter, Lines(drawing.content)));
        EXPECT_EQ(drawing.converter->Entities().size(), 1U);
        EXPECT_EQ(drawing.converter->StatesUnit(), drawing.states);
    }
}

TEST(Excellon, RepeatsMirrorsRoutesAndOffsets) {
    ExpectHoles<CExcellonConvert>(Lines("T1C0.5 M25 X100Y100 X200 M02X1.0Y0.5 M02X2.0"),
                                  {{1, 1, .25}, {2, 1, .25}, {2, 1.5, .25}, {3, 1.5, .25}});
    ExpectHoles<CExcellonConvert>(Lines("T1C.5 X100Y100 R2M02X10.0M80"),
                                  {{1, 1, .25}, {9, 1, .25}});
    ExpectHoles<CExcellonConvert>(Lines("G93X100Y0 G32X1.0,Y2.0,A0.5 G00X7.0 G91 G33X1.0Y1.0"),
                                  {{2, 2, .25}, {3, 3, .25}});
}

TEST(Excellon, RefusesAFileThatDoublesItsHolesWithoutEnd) {
    std::string file = Lines("T1C.5 X100");
    for (int i = 0; i < 64; ++i)
        file += Lines("M02X1.0M80");
    CExcellonConvert converter;
    EXPECT_FALSE(Import(converter, file));
    EXPECT_EQ(converter.Entities().size(), CCADConvert::kMostEntities);
}

// Every one in millimetres or inches as its board program writes it; the holes are given in inches.
TEST(Excellon, ReadsTheDigitFormatEveryBoardProgramStates) {
    struct Style {
        std::string_view writer;
        std::string_view file;
        std::vector<Hole> holes;
    };
    const std::vector<Style> styles{
        {"a unit line with leading zeros suppressed",
         "M48 ;DRILL~file METRIC,TZ T1C0.800 % G90 G05 T1 X121920Y-63500 X1270Y2540 M30",
         {{4.8, -2.5, 0.4 / 25.4}, {0.05, 0.1, 0.4 / 25.4}}},
        {"a unit line with trailing zeros suppressed",
         "M48 METRIC,LZ T1C0.800 % T1 X12192Y-0635 X00127Y0254 M30",
         {{4.8, -2.5, 0.4 / 25.4}, {0.05, 1.0, 0.4 / 25.4}}},
        {"a format comment",
         "M48 ;~FORMAT={3:3/~absolute~/~metric~/~suppress~trailing~zeros} METRIC,LZ T1C1.000 % T1 "
         "X1524Y-0254 M30",
         {{6.0, -1.0, 0.5 / 25.4}}},
        {"a decimal format comment and a slot",
         "M48 ;~FORMAT={-:-/~absolute~/~metric~/~decimal} FMAT,2 METRIC T1C0.800 % G90 T1 "
         "X121.92Y-63.5 X0.Y0.G85X2.54Y0. Y2.54 M30",
         {{4.8, -2.5, 0.4 / 25.4}, {0.1, 0.1, 0.4 / 25.4}}},
        {"a file format comment before the unit line",
         "M48 ;Layer_Color=9474304 ;FILE_FORMAT=2:5 INCH,LZ ;TYPE=PLATED T1F00S00C0.03150 % T01 "
         "X008Y0145 X-0025Y001 M30",
         {{0.8, 1.45, 0.01575}, {-0.25, 0.1, 0.01575}}},
        {"a file format comment with the zeros kept",
         "M48 ;FILE_FORMAT=4:4 METRIC T1C0.6 % T01 X00254000Y00508000 M30",
         {{1.0, 2.0, 0.3 / 25.4}}},
        {"a unit code alone", "% M48 M72 T01C0.0236 % T01 X9100Y13300 M30", {{0.91, 1.33, 0.0118}}},
        {"a unit word alone, all digits written",
         "M48 INCH T01C0.0350 % T01 X001500Y002000 M30",
         {{0.15, 0.2, 0.0175}}},
        {"a digit template",
         "M48 ;GenerationSoftware,x,y*% FMAT,2 ICI,OFF METRIC,TZ,000.000 T1C1.016 % G90 M71 T1 "
         "X25679Y9449 M30",
         {{25.679 / 25.4, 9.449 / 25.4, 0.508 / 25.4}}},
        {"a template without its zeros",
         "% M48 METRIC,000.000 T01C3.20 T100C0.76 % T01 X019018Y003481 "
         "T100 X004017Y063481 M30",
         {{19.018 / 25.4, 3.481 / 25.4, 1.6 / 25.4}, {4.017 / 25.4, 63.481 / 25.4, 0.38 / 25.4}}},
        {"a file format comment and the leading zeros kept",
         "M48 ;FILE_FORMAT=3:3 METRIC,LZ T01C0.300 % G90 T01 X010Y0205 X-00254Y001 M30",
         {{10 / 25.4, 20.5 / 25.4, 0.15 / 25.4}, {-0.1, 1 / 25.4, 0.15 / 25.4}}},
        {"inches, the leading zeros kept, no template",
         "M48 INCH,LZ T1C.0200 % T1 X0125Y-015 Y02 M30",
         {{1.25, -1.5, 0.01}, {1.25, 2.0, 0.01}}},
        {"the unit stated in the body",
         "M48 T1C0.04 % M72 T1 X5000Y2500 M71 X25400 M30",
         {{0.5, 0.25, 0.02}, {1.0, 0.25, 0.02}}},
        {"the tools in the header and the unit in the body",
         "M48 T1C0.800 T2C1.000 % M71 T1 X12500Y25000 T2 X-2540Y0 M30",
         {{12.5 / 25.4, 25 / 25.4, 0.4 / 25.4}, {-0.1, 0, 0.5 / 25.4}}},
        // A size keeps the unit it was given in, whatever the body says later.
        {"inches in the header and millimetres in the body",
         "M48 INCH T1C0.035 % M71 T1 X012700Y025400 M30",
         {{0.5, 1.0, 0.0175}}},
        {"a tool taken up again after the body changes the unit",
         "M48 INCH T1C0.035 % T1 X005000Y010000 M71 T1 X025400Y012700 M30",
         {{0.5, 1.0, 0.0175}, {1.0, 0.5, 0.0175}}},
        {"millimetres in the header and inches in the body",
         "M48 METRIC T1C0.800 % M72 T1 X005000Y010000 M30",
         {{0.5, 1.0, 0.4 / 25.4}}},
        {"a size of the body kept after the unit changes",
         "M48 INCH % T2C0.040 X005000Y010000 M71 T2 X025400Y012700 M30",
         {{0.5, 1.0, 0.02}, {1.0, 0.5, 0.02}}},
        {"nothing stated",
         "M48 T1C0.035 % T1 X12345 X0123 M30",
         {{123.45, 0, 0.0175}, {12.3, 0, 0.0175}}},
    };
    for (const Style& style : styles) {
        SCOPED_TRACE(style.writer);
        ExpectHoles<CExcellonConvert>(ReplaceAll(Lines(style.file), "~", " "), style.holes);
    }
}

TEST(Excellon, ABoardsHolesFallInsideItsRoutedOutline) {
    // A board of 50 by 30 mm: its outline routed with the last tool, holes before and after it.
    const std::string board = Lines(
        "M48 ;FORMAT={3:3/~absolute~/~metric~/~suppress~leading~zeros} METRIC,TZ T1C0.800 "
        "T2C2.000 % G90 G05 T1 X5000Y5000 X45000Y25000 T2 G00X0Y0 M15 G01X50000Y0 X50000Y30000 "
        "X0Y30000 X0Y0 M16 G00X25000Y15000 M15 G03X25000Y15000I1000J0 M17 G05 T1 X10000Y20000 "
        "M30");
    CExcellonConvert converter;
    ASSERT_TRUE(Import(converter, ReplaceAll(board, "~", " ")));
    ASSERT_EQ(converter.GetCount(), 3);
    for (const CEntity& hole : converter.Entities()) {
        const auto [x, y, z] = CoordinatesAt(hole, kCentreValue);
        EXPECT_GT(x, 0) << hole.m_strName;
        EXPECT_LT(x, 50 / kMmPerInch) << hole.m_strName;
        EXPECT_GT(y, 0) << hole.m_strName;
        EXPECT_LT(y, 30 / kMmPerInch) << hole.m_strName;
        EXPECT_NEAR(hole.m_fValue[kRadiusValue], 0.4 / kMmPerInch, 1e-6) << hole.m_strName;
    }
    EXPECT_NEAR(converter.Entities()[2].m_fValue[0], 10 / kMmPerInch, 1e-6);
}

TEST(Excellon, EveryCoordinateOfTheBodyIsInTheFilesFormat) {
    // Millimetres with three decimals: a lowered router moves without drilling, in incremental
    // mode too, and a routed circle and the offset are written like the hits.
    const double mm = 1 / kMmPerInch;
    ExpectHoles<CExcellonConvert>(
        Lines("M48 METRIC,LZ,000.000 T1C1.0 % G90 T1 X005Y005 G00X010Y010 M15 G91 X010Y000 M16 "
              "X010Y010 G90 G32X030Y020A2.0 G93X001Y001 X020Y020 M30"),
        {{5 * mm, 5 * mm, 0.5 * mm},
         {30 * mm, 20 * mm, 0.5 * mm},
         {30 * mm, 20 * mm, 1 * mm},
         {21 * mm, 21 * mm, 1 * mm}});
}

TEST(Gerber, CoordinatesAreModalFromWhereThePenStands) {
    // The flash and the move leave the pen where the next pad takes its missing coordinate from.
    ExpectHoles<CGerberConvert>(
        Lines("%FSLAX24Y24*% %MOIN*% %ADD10C,0.0200*% G75* D10* G01X10000Y10000D01* "
              "X20000D03* Y30000D02* G01X05000D01* G01Y05000D01*"),
        {{1, 1, 0.01}, {0.5, 3, 0.01}, {0.5, 0.5, 0.01}});
}

TEST(Gerber, PadsFollowMovesAndFlashesInMillimetres) {
    // Leading zeros left out, five decimals: the move and the flash place the pen, a modal G01
    // block makes no pad, and the last block is split after its X.
    ExpectHoles<CGerberConvert>(
        Lines("%FSLAX25Y25*% %MOMM*% %ADD10C,0.500*% %ADD11C,1.000*% G75* D10* "
              "X2540000Y1270000D02* G01* X5080000D01* D11* X1270000Y0D03* G01Y2540000D01* "
              "G01X 0Y0D01* M02*"),
        {{0.5, 1.0, 0.5 / 25.4}, {0, 0, 0.5 / 25.4}});
}

TEST(Gerber, SingleQuadrantModeEndsThePads) {
    ExpectHoles<CGerberConvert>(Lines("%FSLAX24Y24*% G75* G01X10000Y10000D01* G74* "
                                      "G01X20000D01* G75* G01X30000D01*"),
                                {{1, 1, 0}, {3, 1, 0}});
}

TEST(Gerber, ReadsABlockUpToItsEndWhereverTheLinesBreak) {
    ExpectHoles<CGerberConvert>(
        "%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,\n0.5*%\n"
        "G75*G01X254000\nY508000D01*G01X0Y0D02*\n%TA.AperFunction,"
        "SMDPad,CuDef*%\n%ADD11C,2.54*%G01X127000Y-127000D01*\nM02*\n",
        {{1, 2, 0.25 / 25.4}, {0, 0, 0.25 / 25.4}, {0.5, -0.5, 0.05}});
}

TEST(NcDrill, TheWorkOriginMakesNoHoleAndMillimetresAreConverted) {
    ExpectHoles<CNCConvert>(Lines("T01C001000 G93X0Y0 X012500Y005000 M30"), {{1.25, 0.5, 0.1}});
    ExpectHoles<CNCConvert>(Lines("G21 T1=500MI T1 G93X12.7Y5.08 X12.7Y25.4 X25.4 M30"),
                            {{1.0, 1.2, 0.5}, {1.5, 1.2, 0.5}});
    ExpectHoles<CNCConvert>(Lines("M71 T01C101600 X254000Y508000 M72 X010000 M30"),
                            {{1, 2, 0.4}, {1, 2, 0.4}});
}

TEST(Gerber, CutsCoordinatesFromTheLeftUnlessLeadingZerosAreOmitted) {
    ExpectHoles<CGerberConvert>(Lines("%FSDAX24Y24*% G75* G01X012500Y-005000D01* G01Y020000D02*"),
                                {{1.25, -0.5, 0}, {1.25, 2, 0}});
    ExpectHoles<CGerberConvert>(Lines("%FSLAX%*% G75* G01X1500000*"), {{1.5, 0, 0}});
}

TEST(Iges, AShortArcStaysAnArc) {
    CIGESConvert converter;
    converter.SetNameType(CadNameType::KindAndNumber);
    ASSERT_TRUE(
        Import(converter, Iges({"100,0,0,0,25.4,0,25.39873,0.253996;", "110,0,0,0,25.4,0,50.8;"})));
    const CEntity& arc = converter.Entities()[0];
    EXPECT_EQ(arc.m_strName, "Arc1");
    EXPECT_NEAR(arc.m_fValue[kEndAngleValue], 0.01, 1e-6);
    EXPECT_EQ(CoordinatesAt(converter.Entities()[1], kLineEndValue), (Coordinates{1, 0, 2}));
}

// The global section as a solid modeller writes it, with the model-space scale, the units flag
// and the unit's name in fields 13 to 15.
std::string GlobalSection(std::string_view scale, std::string_view flag, std::string_view name) {
    return fmt::format(
        "1H,,1H;,7Hbracket,11Hbracket.igs,10HModeller 2,4H34.1,32,308,15,308,15,\n"
        "7Hbracket,{},{},{},1,0.01,15H20261231.030000,1.0E-08,\n"
        "1000.,5Hadmin,4Hkep ,11,0,15H20261231.030000;",
        scale, flag, name);
}

TEST(Iges, EveryUnitOfTheStandardAndTheModelsScaleGiveTheTrueSize) {
    struct Case {
        std::string_view scale, flag, name;
        std::string_view length;  // a line of one inch in the file's unit
    };
    const std::vector<Case> cases{
        {"1.0", "1", "4HINCH", "1.0"},
        {"1.0", "2", "2HMM", "25.4"},
        {"1.0", "4", "2HFT", "8.333333333333333D-02"},
        {"1.0", "5", "2HMI", "1.578282828282828D-05"},
        {"1.0", "6", "1HM", "2.54D-02"},
        {"1.0", "7", "2HKM", "2.54D-05"},
        {"1.0", "8", "3HMIL", "1000."},
        {"1.0", "9", "2HUM", "25400.0"},
        {"1.0", "10", "2HCM", "2.54"},
        {"1.0", "11", "3HUIN", "1.0D6"},
        {"1.0", "3", "2HCM", "2.54"},       // named in the field after the flag
        {"2.0", "2", "2HMM", "50.8"},       // the model drawn at twice its size
        {"0.125", "6", "1HM", "3.175D-3"},  // and at an eighth
        {"", "", "", "1.0"},                // both left to their defaults: inches at full size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("scale {} flag {} {}", c.scale, c.flag, c.name));
        CIGESConvert converter;
        const std::string line = fmt::format("110,0.,0.,0.,{0},{0},0.;", c.length);
        ASSERT_TRUE(Import(converter, Iges({line}, {}, GlobalSection(c.scale, c.flag, c.name))));
        ASSERT_EQ(converter.GetCount(), 1);
        const CEntity& figure = converter.Entities()[0];
        EXPECT_NEAR(figure.m_fValue[kLineEndValue], 1.0, 1e-6);
        EXPECT_NEAR(figure.m_fValue[kLineEndValue + 1], 1.0, 1e-6);
    }
}

TEST(Iges, AFileInAUnitNotKnownGivesNothing) {
    for (const auto& [scale, flag, name] :
         {std::tuple{"1.0", "12", "2HMM"}, std::tuple{"1.0", "3", "4HYARD"},
          std::tuple{"0.0", "2", "2HMM"}}) {
        SCOPED_TRACE(fmt::format("scale {} flag {} {}", scale, flag, name));
        CIGESConvert converter;
        EXPECT_FALSE(
            Import(converter, Iges({"110,0,0,0,1,1,0;"}, {}, GlobalSection(scale, flag, name))));
        EXPECT_EQ(converter.GetCount(), 0);
        EXPECT_TRUE(Contains(ImportSummary({}, converter.Tally()), "unit"));
    }
}

TEST(Iges, ACurveInTheParameterSpaceOfASurfaceGivesNoFigure) {
    // A trimmed surface's boundary: the line and the arc in the model, and their images in the
    // surface's parameter space, which are subordinate to it and of use 05.
    const std::vector<std::string> records{
        "110,0,0,0,25.4,0,0;",
        "100,0,0,0,25.4,0,25.4,0;",
        "110,0.,0.,0.,1.,0.,0.;",
        "100,0.,0.5,0.5,1.,0.5,1.,0.5;",
        "126,1,1,0,0,1,0,0,0,1,1,1,1,0,0,0,1,0,0,0,1,1,0,0,0;",
        "144,1,1,0,1;",
    };
    CIGESConvert converter;
    ASSERT_TRUE(Import(
        converter, Iges(records, {}, kMillimetres,
                        {"00000000", "00000000", "00010500", "00010500", "00000000", "00000000"})));
    ASSERT_EQ(converter.GetCount(), 2);
    EXPECT_EQ(converter.Entities()[0].m_wType, EntityType::Line);
    EXPECT_EQ(converter.Entities()[1].m_wType, EntityType::Circle);
    EXPECT_EQ(SummaryOf(converter),
              "1 line, 1 circle; passed over: 2 parameter-space curves, 1 spline, 1 trimmed "
              "surface");
}

// Writers mark the curve on a surface (142) as of use 05 and leave the (u, v) curve that its
// third parameter names at 00, directly or as the members of a composite curve; those lie in the
// unit square of the parameter space and are no figures of the model, whatever their own flag.
TEST(Iges, TheCurveThatACurveOnASurfaceNamesAsItsParameterSpaceImageGivesNoFigure) {
    const std::vector<std::string> records{
        "110,0,0,0,25.4,0,0;",        // 1: in the model, the first curve on a surface's own
        "110,0.,0.,0.,1.,0.,0.;",     // 3: its image in (u, v)
        "142,1,0,3,1,1;",             // 5
        "110,0.,1.,0.,1.,1.,0.;",     // 7
        "110,1.,1.,0.,1.,0.,0.;",     // 9
        "102,2,7,9;",                 // 11: the second's image, in two pieces
        "142,1,0,11,15,1;",           // 13: of use 00, as some writers leave it
        "110,0,25.4,0,25.4,25.4,0;",  // 15: in the model
    };
    CIGESConvert converter;
    ASSERT_TRUE(Import(converter, Iges(records, {}, kMillimetres,
                                       {"00010000", "00010000", "00010500", "00010000", "00010000",
                                        "00010000", "00000000", "00010000"})));
    ASSERT_EQ(converter.GetCount(), 2);
    EXPECT_NEAR(converter.Entities()[0].m_fValue[kLineEndValue], 1.0, 1e-6);
    EXPECT_NEAR(converter.Entities()[1].m_fValue[kLineStartValue + 1], 1.0, 1e-6);
    EXPECT_EQ(SummaryOf(converter),
              "2 lines; passed over: 2 curves on surfaces, 1 composite curve, 3 parameter-space "
              "curves");
}

TEST(Iges, FiguresLieWhereTheirMatricesPutThem) {
    const std::vector<std::string> records{
        "124,0,-1,0,0,1,0,0,0,0,0,1,0;",    // a quarter turn
        "124,1,0,0,25.4,0,1,0,0,0,0,1,0;",  // then 1 in along X
        "110,0,0,0,25.4,0,0;",
        "124,1,0,0,0,0,0,-1,0,0,1,0,0;",  // stood upright
        "100,0,0,0,25.4,0,25.4,0;",
        "124,-1,0,0,0,0,1,0,0,0,0,-1,0;",  // mirrored in X
        "100,0,0,0,25.4,0,0,25.4;",
    };
    CIGESConvert converter;
    // What an earlier file left in the list stays where it is.
    ASSERT_TRUE(Import(converter, Iges({"116,0,0,25.4;"})));
    ASSERT_TRUE(Import(converter, Iges(records, {3, 0, 1, 0, 7, 0, 11})));
    // The circle stood on its edge has no place in the drawing's plane, and is left out.
    ASSERT_EQ(converter.GetCount(), 3);
    EXPECT_EQ(CoordinatesAt(converter.Entities()[0], kCentreValue), (Coordinates{0, 0, 1}));
    const CEntity& line = converter.Entities()[1];
    EXPECT_EQ(CoordinatesAt(line, kLineStartValue), (Coordinates{1, 0, 0}));
    EXPECT_NEAR(line.m_fValue[kLineEndValue], 1, 1e-7);
    EXPECT_NEAR(line.m_fValue[kLineEndValue + 1], 1, 1e-7);
    // The quarter from 0 to 90 degrees, mirrored, runs from 90 to 180 as the drawing shows it.
    const CEntity& arc = converter.Entities()[2];
    EXPECT_EQ(arc.m_wType, EntityType::Arc);
    EXPECT_NEAR(arc.m_fValue[kStartAngleValue], kHalfPi, 1e-6);
    EXPECT_NEAR(arc.m_fValue[kEndAngleValue], 2 * kHalfPi, 1e-6);
    EXPECT_NEAR(arc.m_fValue[kRadiusValue], 1, 1e-7);
}

TEST(Iges, ADrawingOfManyPlacedFiguresIsReadAtOnce) {
    // 20,000 lines, each shifted k mm along X by a matrix of its own.
    constexpr int kLines = 20'000;
    std::vector<std::string> records;
    std::vector<int> matrices;
    for (int k = 0; k < kLines; ++k) {
        records.push_back(fmt::format("124,1,0,0,{},0,1,0,0,0,0,1,0;", k));
        records.emplace_back("110,0,0,0,0,25.4,0;");
        matrices.insert(matrices.end(), {0, 4 * k + 1});
    }
    const std::string file = Iges(records, matrices);
    CIGESConvert converter;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Import(converter, file));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr double kSlowdown = 3.0;  // the sanitizers run the reader several times slower
#else
    constexpr double kSlowdown = 1.0;
#endif
    EXPECT_LT(took.count(), 3.0 * kSlowdown);
    ASSERT_EQ(converter.GetCount(), kLines);
    EXPECT_NEAR(converter.Entities().back().m_fValue[kLineStartValue], (kLines - 1) / 25.4, 1e-3);
    EXPECT_NEAR(converter.Entities().back().m_fValue[kLineEndValue + 1], 1, 1e-6);
}

TEST(Iges, FiguresCarryTheKindsThatChooseThem) {
    CIGESConvert converter;
    ASSERT_TRUE(Import(converter, Iges({"116,1,2,3;", "110,0,0,0,25.4,0,0;",
                                        "100,0,0,0,25.4,0,25.4,0;", "100,0,0,0,25.4,0,0,25.4;"})));
    std::vector<std::pair<EntityType, std::uint16_t>> kinds;
    for (const CEntity& figure : converter.Entities())
        kinds.emplace_back(figure.m_wType, figure.m_wKind);
    EXPECT_EQ(kinds, (std::vector<std::pair<EntityType, std::uint16_t>>{
                         {EntityType::Point, kFilterPoints},
                         {EntityType::Line, kFilterLines},
                         {EntityType::Circle, kFilterCircles},
                         {EntityType::Arc, kFilterArcs}}));
}

TEST(Dxf, TakesOnlyWholeFiguresOfTheKindsAskedFor) {
    CDXFConvert converter;
    converter.SetImport(0xFFFF & ~kFilterArcs);
    ASSERT_TRUE(Import(
        converter,
        Lines("0 SPLINE 10 1 20 1 11 2 21 2 0 LINE 10 1 20 1 30 5 11 2 21 2 0 POINT 10 3 20 4 "
              "0 ARC 10 0 20 0 40 1 50 0 51 90 0 CIRCLE 10 1 20 1 0 POINT 10 1 20 1")));
    ASSERT_EQ(converter.GetCount(), 2);
    EXPECT_EQ(converter.Entities()[1].m_strName, "2");
    EXPECT_EQ(CoordinatesAt(converter.Entities()[1], kCentreValue), (Coordinates{3, 4, 0}));
    // The arc was not asked for, the circle has no radius and the last point never ends: the file
    // stops short of its EOF.
    EXPECT_EQ(SummaryOf(converter),
              "1 line, 1 point; passed over: 1 spline, 1 arc, 1 circle. The "
              "file ends before its EOF: it may have been cut short");
}

std::string Summary(CCADConvert&& converter, std::string_view content) {
    if (!Import(converter, content))
        return "not read";
    return SummaryOf(converter);
}

TEST(ImportSummary, NamesEachKindInTheNumberItHas) {
    ImportTally tally;
    for (const std::string_view kind : {"hatch", "body", "copious data entity", "insert", "hatch"})
        tally.PassOver(KindNamed(kind));
    tally.PassOver(KindNamed("box"), 0);
    EXPECT_EQ(TallySummary(tally),
              "passed over: 2 hatches, 1 body, 1 copious data entity, 1 insert");
    tally.PassOver(KindNamed("body"));
    tally.PassOver(KindNamed("box"), 3);
    EXPECT_EQ(TallySummary(tally),
              "passed over: 2 hatches, 2 bodies, 1 copious data entity, 1 insert, 3 boxes");
}

TEST(ImportSummary, SaysWhatEachReaderTookPassedOverAndAssumed) {
    EXPECT_EQ(Summary(CDXFConvert{},
                      Lines("0 SECTION 2 ENTITIES 0 LWPOLYLINE 8 0 90 2 10 0 20 0 10 1 20 1 "
                            "0 INSERT 8 0 2 PAD 10 1 20 1 0 CIRCLE 8 0 10 1 20 1 40 0.1 "
                            "0 LWPOLYLINE 8 0 90 2 10 0 20 0 10 1 20 1 0 ENDSEC 0 EOF")),
              "1 circle; passed over: 2 light polylines, 1 insert of a block that is not drawn");
    EXPECT_EQ(Summary(CGerberConvert{}, Lines("%FSLAX24Y24*% %MOIN*% %ADD10C,0.0200*% D10* "
                                              "X10000Y10000D03* X20000Y10000D03* G75* "
                                              "G01X30000Y10000D01* M02*")),
              "1 circle; passed over: 2 flashes");
    // A draw without G01 in its block, or while G74 is in force, makes no pad; a region counts
    // once, whatever its outline.
    EXPECT_EQ(Summary(CGerberConvert{},
                      Lines("%FSLAX24Y24*% %MOIN*% %ADD10C,0.0200*% D10* G75* "
                            "G01X10000Y10000D02* X20000Y10000D01* G74* G01X30000Y10000D01* "
                            "X40000Y10000* G36* X0Y0D02* X10000Y0D01* X10000Y10000D01* G37* "
                            "X50000Y10000D03* X60000Y10000* M02*")),
              "1 circle; passed over: 3 draws, 1 region, 2 flashes");
    // A flash may be a move followed by a bare D03, and an arc's G02 or G03 may stand in a
    // block of its own, both modal.
    EXPECT_EQ(
        Summary(CGerberConvert{}, Lines("G04 pads* %FSLAX25Y25*% %MOIN*% %ADD10C,0.0200*% D10* "
                                        "X100000Y100000D02* D03* X200000Y100000D02* D03* G75* "
                                        "G01X300000Y100000D01* M02*")),
        "1 circle; passed over: 2 flashes");
    EXPECT_EQ(Summary(CGerberConvert{},
                      Lines("%FSLAX46Y46*% %MOMM*% %ADD10C,0.100000*% D10* X0Y0D02* G75* G02* "
                            "X2000000Y0I1000000J0D01* X0Y0I-1000000J0D01* G01* X0Y1000000D01* "
                            "G01X3000000Y0D01* M02*")),
              "1 circle; passed over: 2 arcs, 1 draw");
    EXPECT_EQ(Summary(CNCConvert{}, Lines("X012500Y005000 T01C001000 X012500Y005000 M30")),
              "1 circle; passed over: 1 hit without a tool");
    EXPECT_EQ(Summary(CExcellonConvert{}, Lines("T1C.02 X100Y200 M30")),
              "1 circle. The file states neither its unit nor its digits: it was read as five "
              "digits, two of them decimals");
    EXPECT_EQ(Summary(CExcellonConvert{}, Lines("M48 INCH T1C.02 % T1 X010000Y020000 M30")),
              "1 circle. The file states its unit but not its digits: it was read as inches of "
              "six digits, four of them decimals");
    EXPECT_EQ(Summary(CExcellonConvert{}, Lines("M48 METRIC,TZ T1C.5 % T1 X010000Y020000 M30")),
              "1 circle. The file states its unit but not its digits: it was read as millimetres "
              "of six digits, three of them decimals");
    EXPECT_EQ(Summary(CExcellonConvert{}, Lines("M48 ;FILE_FORMAT=2:4 INCH,TZ T1C.02 % T1 "
                                                "X010000Y020000 M30")),
              "1 circle");
    EXPECT_EQ(Summary(CExcellonConvert{}, Lines("M48 METRIC,TZ T1C3.000 % T1 X-5.000Y0.000 M30")),
              "1 circle")
        << "every coordinate written with its point";
    EXPECT_EQ(Summary(CExcellonConvert{}, Lines("M48 ;FILE_FORMAT=2:4 T1C.02 % T1 X010000Y020000 "
                                                "M15 X020000 X030000 M16 M30")),
              "1 circle; passed over: 1 routed contour");
}

TEST(Excellon, AStrokeTooShortForASlotIsAHoleAtItsMiddle) {
    // 0.0002 in with a tool of 0.0394 in, then a slot of 1 in.
    CExcellonConvert converter;
    ASSERT_TRUE(
        Import(converter, Lines("M48 INCH,LZ T1C0.0394 % T1 X010000Y010000G85X010002Y010000 "
                                "X020000Y010000G85X030000Y010000 M30")));
    ExpectHoles(converter, {{1.0001, 1.0, 0.0197}});
    EXPECT_EQ(SummaryOf(converter),
              "1 circle; passed over: 1 routed slot. The file states its unit but not its "
              "digits: it was read as inches of six digits, four of them decimals");
}

TEST(Dxf, TheUnitIsTheOneItsHeaderStates) {
    const TempFolder folder;
    const auto stated = [&](std::string_view content) {
        return DxfStatedUnits(folder.Write("drawing.dxf", content));
    };
    EXPECT_EQ(stated(Lines("0 SECTION 2 HEADER 9 $ACADVER 1 AC1015 9 $INSUNITS 70 4 0 ENDSEC "
                           "0 SECTION 2 ENTITIES 0 ENDSEC 0 EOF")),
              4);
    EXPECT_EQ(stated("  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n    13\n  0\nENDSEC\n"), 13);
    // Unitless, unstated, or stated only where an entity's text happens to say so.
    EXPECT_EQ(stated(Lines("0 SECTION 2 HEADER 9 $INSUNITS 70 0 0 ENDSEC 0 EOF")), std::nullopt);
    EXPECT_EQ(stated(Lines("0 SECTION 2 ENTITIES 0 TEXT 1 $INSUNITS 70 4 0 ENDSEC 0 EOF")),
              std::nullopt);
}

// An arc's angles are directions: one whose end is written more than a turn from its start covers
// what they point to, and ends a whole number of turns apart cover the whole turn. Any other arc
// keeps its angles as written.
TEST(Dxf, AnArcWrittenPastAFullTurnCoversWhatItsAnglesPointTo) {
    const struct {
        double writtenStart, writtenEnd, start, end;
    } arcs[] = {
        {0, 450, 0, 90},      {30, 420, 30, 60}, {-90, 450, -90, 90}, {90, 810, 90, 450},
        {360, 0, 360, 720},   {0, -720, 0, 360}, {0, -300, 0, -300},  {-90, 90, -90, 90},
        {400, 370, 400, 370}, {0, 360, 0, 360},  {-360, 0, -360, 0},  {45, 45, 45, 45},
        {350, 10, 350, 10},
    };
    for (const auto& arc : arcs) {
        SCOPED_TRACE(fmt::format("{} to {}", arc.writtenStart, arc.writtenEnd));
        CDXFConvert converter;
        ASSERT_TRUE(Import(converter, Lines(fmt::format("0 ARC 10 0 20 0 40 1 50 {} 51 {} 0 EOF",
                                                        arc.writtenStart, arc.writtenEnd))));
        ASSERT_EQ(converter.GetCount(), 1);
        const CEntity& figure = converter.Entities()[0];
        const double degree = 3.1415926 / 180;
        EXPECT_NEAR(figure.m_fValue[kStartAngleValue], arc.start * degree, 1e-6);
        EXPECT_NEAR(figure.m_fValue[kEndAngleValue], arc.end * degree, 1e-6);
    }
}

TEST(Dxf, PlacesFiguresDrawnUpsideDownWhereTheDrawingShowsThem) {
    // Mirrored in a drawing program: each lies in a coordinate system whose z points down.
    const auto figures = [](std::string_view words, std::size_t count) {
        CDXFConvert converter;
        EXPECT_TRUE(Import(converter, Lines(words)));
        EXPECT_EQ(converter.GetCount(), count);
        return converter.Entities();
    };
    const auto drawn = figures(
        "0 SECTION 2 ENTITIES 0 CIRCLE 8 0 10 10 20 5 30 0 40 1 210 0 220 0 230 -1 "
        "0 ARC 10 2 20 3 30 0 40 1 50 0 51 90 210 0.0 220 0.0 230 -1.0 "
        "0 POLYLINE 66 1 10 0 20 0 30 0 70 0 210 0 220 0 230 -1 0 VERTEX 10 1 20 2 30 0 "
        "0 SEQEND 0 CIRCLE 10 10 20 5 40 1 210 0 220 0 230 1 0 VERTEX 10 1 20 2 0 ENDSEC 0 EOF",
        5);
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(CoordinatesAt(drawn[0], kCentreValue), (Coordinates{-10, 5, 0}));
    EXPECT_EQ(CoordinatesAt(drawn[1], kCentreValue), (Coordinates{-2, 3, 0}));
    EXPECT_NEAR(drawn[1].m_fValue[kStartAngleValue], kHalfPi, 1e-6);
    EXPECT_NEAR(drawn[1].m_fValue[kEndAngleValue], 2 * kHalfPi, 1e-6);
    EXPECT_EQ(CoordinatesAt(drawn[2], kCentreValue), (Coordinates{-1, 2, 0}));
    EXPECT_EQ(CoordinatesAt(drawn[3], kCentreValue), (Coordinates{10, 5, 0}));
    EXPECT_EQ(CoordinatesAt(drawn[4], kCentreValue), (Coordinates{1, 2, 0})) << "after the end";

    // A block's figures land where the block defines them; seen from above, this arc runs from
    // 60 to 150 degrees, and its elevation is below the world's plane.
    const auto blocks = figures(
        "0 SECTION 2 BLOCKS 0 BLOCK 8 0 2 HOLES 70 0 10 0 20 0 30 0 3 HOLES 0 CIRCLE 8 0 "
        "10 -3 20 4 30 0 40 0.5 210 0 220 0 230 -1 0 ENDBLK 8 0 0 ENDSEC 0 SECTION 2 "
        "ENTITIES 0 INSERT 8 0 2 HOLES 10 0 20 0 30 0 0 ARC 8 0 10 5 20 -2 30 1.5 40 2 "
        "50 30 51 120 210 0.0 220 0.0 230 -1.0 0 CIRCLE 8 0 10 1 20 1 30 0 40 0.25 0 "
        "ENDSEC 0 EOF",
        3);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(CoordinatesAt(blocks[0], kCentreValue), (Coordinates{3, 4, 0}));
    EXPECT_EQ(CoordinatesAt(blocks[1], kCentreValue), (Coordinates{-5, -2, -1.5}));
    EXPECT_NEAR(blocks[1].m_fValue[kStartAngleValue], kHalfPi * 2 / 3, 1e-6);
    EXPECT_NEAR(blocks[1].m_fValue[kEndAngleValue], kHalfPi * 5 / 3, 1e-6);
    EXPECT_EQ(CoordinatesAt(blocks[2], kCentreValue), (Coordinates{1, 1, 0}));
}

// A dimension draws itself with the figures of its own block (*D1), which go with it; a block
// that nothing places gives no figure, and the summary says so. Viewports and attribute
// definitions are named among what was passed over.
TEST(Dxf, OnlyTheBlocksThatArePlacedGiveFigures) {
    CDXFConvert converter;
    ASSERT_TRUE(Import(
        converter,
        Lines("0 SECTION 2 BLOCKS "
              "0 BLOCK 8 0 2 *Model_Space 70 0 10 0 20 0 30 0 3 *Model_Space 1 ~ 0 ENDBLK 8 0 "
              "0 BLOCK 8 0 2 *D1 70 1 10 0 20 0 30 0 3 *D1 1 ~ "
              "0 LINE 8 0 10 0 20 0 30 0 11 1 21 0 31 0 0 POINT 8 DEFPOINTS 10 0 20 0 30 0 "
              "0 MTEXT 8 0 10 0.5 20 0.1 30 0 40 0.1 1 1.00 0 ENDBLK 8 0 "
              "0 BLOCK 8 0 2 PAD 70 0 10 0 20 0 30 0 3 PAD 1 ~ "
              "0 CIRCLE 8 0 10 2 20 2 30 0 40 0.1 0 ATTDEF 8 0 10 0 20 0 30 0 40 0.1 1 x 3 P 2 T "
              "0 ENDBLK 8 0 "
              "0 BLOCK 8 0 2 Unused 70 0 10 0 20 0 30 0 3 Unused 1 ~ "
              "0 CIRCLE 8 0 10 3 20 3 30 0 40 0.1 0 LINE 8 0 10 0 20 0 30 0 11 1 21 1 31 0 "
              "0 ENDBLK 8 0 0 ENDSEC "
              "0 SECTION 2 ENTITIES 0 DIMENSION 8 0 2 *D1 10 1 20 0 30 0 70 32 "
              "0 INSERT 8 0 2 PAD 10 0 20 0 30 0 0 VIEWPORT 8 0 10 0 20 0 30 0 40 1 41 1 "
              "0 CIRCLE 8 0 10 5 20 5 30 0 40 0.2 0 ENDSEC 0 EOF")));
    ExpectHoles(converter, {{2, 2, 0.1}, {5, 5, 0.2}});
    EXPECT_EQ(converter.GetCount(), 2);
    EXPECT_EQ(SummaryOf(converter),
              "2 circles; passed over: 1 attribute definition, 1 block that is never placed, 1 "
              "dimension, 1 viewport");
}

// Each insert puts its block's base point at its own point, scales the block along its axes, turns
// it and repeats it along an array's turned columns; a block inserted in a block goes with it. A
// mirrored arc runs the other way round, and a circle or an arc that an insert stretches is no
// longer round and is named among what was passed over.
TEST(Dxf, ABlocksFiguresLandWhereEachInsertPlacesThem) {
    CDXFConvert converter;
    ASSERT_TRUE(
        Import(converter,
               Lines("0 SECTION 2 BLOCKS "
                     "0 BLOCK 8 0 2 Hole 70 0 10 1 20 0 30 0 3 Hole 1 ~ "
                     "0 CIRCLE 8 0 10 2 20 0 30 0 40 0.5 0 ARC 8 0 10 1 20 0 30 0 40 1 50 0 51 90 "
                     "0 ENDBLK 8 0 "
                     "0 BLOCK 8 0 2 Plate 70 0 10 0 20 0 30 0 3 Plate 1 ~ "
                     "0 INSERT 8 0 2 HOLE 10 100 20 0 30 0 0 ENDBLK 8 0 0 ENDSEC "
                     "0 SECTION 2 ENTITIES "
                     "0 INSERT 8 0 2 Hole 10 10 20 10 30 0 41 2 42 2 43 2 50 90 "
                     "0 INSERT 8 0 2 Hole 10 0 20 0 30 0 41 -1 "
                     "0 INSERT 8 0 2 Hole 10 0 20 20 30 0 50 90 70 2 44 5 "
                     "0 INSERT 8 0 2 Hole 10 30 20 0 30 0 41 2 42 1 "
                     "0 INSERT 8 0 2 Plate 10 0 20 100 30 0 50 180 0 ENDSEC 0 EOF")));
    ExpectHoles(converter,
                {{10, 12, 1}, {-1, 0, 0.5}, {0, 21, 0.5}, {0, 26, 0.5}, {-101, 100, 0.5}});
    const struct {
        double x, y, radius, start, end;
    } arcs[] = {
        {10, 10, 2, 90, 180}, {0, 0, 1, 90, 180},       {0, 20, 1, 90, 180},
        {0, 25, 1, 90, 180},  {-100, 100, 1, 180, 270},
    };
    std::vector<const CEntity*> taken;
    for (const CEntity& figure : converter.Entities()) {
        if (figure.m_wType == EntityType::Arc)
            taken.push_back(&figure);
    }
    ASSERT_EQ(taken.size(), std::size(arcs));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(i);
        const EntityValues& value = taken[i]->m_fValue;
        EXPECT_NEAR(value[kCentreValue], arcs[i].x, 1e-5);
        EXPECT_NEAR(value[kCentreYValue], arcs[i].y, 1e-5);
        EXPECT_NEAR(value[kRadiusValue], arcs[i].radius, 1e-6);
        EXPECT_NEAR(
            std::remainder(value[kStartAngleValue] - arcs[i].start * kHalfPi / 90, 4 * kHalfPi), 0,
            1e-5);
        EXPECT_NEAR(value[kEndAngleValue] - value[kStartAngleValue], kHalfPi, 1e-5);
    }
    EXPECT_EQ(SummaryOf(converter),
              "5 circles, 5 arcs; passed over: 2 circles or arcs that an insert stretches out of "
              "round");
}

// Arrays within arrays can call for more figures than a drawing is read with: the file is refused
// rather than read in part. A block that inserts itself is placed once.
TEST(Dxf, RefusesInsertsThatPlaceMoreFiguresThanAreRead) {
    CDXFConvert arrays;
    EXPECT_FALSE(Import(
        arrays, Lines("0 SECTION 2 BLOCKS 0 BLOCK 8 0 2 B 70 0 10 0 20 0 30 0 0 CIRCLE 8 0 10 0 "
                      "20 0 30 0 40 1 0 ENDBLK 8 0 0 BLOCK 8 0 2 A 70 0 10 0 20 0 30 0 0 INSERT 8 "
                      "0 2 B 10 0 20 0 30 0 70 3000 71 3000 44 1 45 1 0 ENDBLK 8 0 0 ENDSEC 0 "
                      "SECTION 2 ENTITIES 0 INSERT 8 0 2 A 10 0 20 0 30 0 70 3000 71 3000 44 1 "
                      "45 1 0 ENDSEC 0 EOF")));
    // An array of empty blocks places nothing, but is no less to go through.
    CDXFConvert empty;
    EXPECT_FALSE(
        Import(empty, Lines("0 SECTION 2 BLOCKS 0 BLOCK 8 0 2 B 70 0 10 0 20 0 30 0 0 ENDBLK 8 0 0 "
                            "ENDSEC 0 SECTION 2 ENTITIES 0 INSERT 8 0 2 B 10 0 20 0 30 0 70 1e9 71 "
                            "1e9 0 ENDSEC 0 EOF")));
    // Few copies of a block of many figures are as many figures as many copies of one.
    std::string manyHoles;
    for (int hole = 0; hole < 1000; ++hole)
        manyHoles += fmt::format("0 CIRCLE 8 0 10 {} 20 0 30 0 40 0.1 ", hole);
    CDXFConvert large;
    EXPECT_FALSE(
        Import(large, Lines("0 SECTION 2 BLOCKS 0 BLOCK 8 0 2 B 70 0 10 0 20 0 30 0 " + manyHoles +
                            "0 ENDBLK 8 0 0 ENDSEC 0 SECTION 2 ENTITIES 0 INSERT 8 0 2 B "
                            "10 0 20 0 30 0 70 2000 71 2000 44 1 45 1 0 ENDSEC 0 EOF")));
    // A block that comes back into itself through another is gone through on each way in.
    CDXFConvert roundabout;
    EXPECT_FALSE(Import(
        roundabout,
        Lines("0 SECTION 2 BLOCKS "
              "0 BLOCK 8 0 2 E 70 0 10 0 20 0 30 0 0 CIRCLE 8 0 10 0 20 0 30 0 40 1 0 ENDBLK 8 0 "
              "0 BLOCK 8 0 2 D 70 0 10 0 20 0 30 0 0 INSERT 8 0 2 B 10 0 20 0 30 0 "
              "0 INSERT 8 0 2 E 10 0 20 0 30 0 70 500 71 500 44 1 45 1 0 ENDBLK 8 0 "
              "0 BLOCK 8 0 2 B 70 0 10 0 20 0 30 0 0 INSERT 8 0 2 D 10 0 20 0 30 0 0 ENDBLK 8 0 "
              "0 BLOCK 8 0 2 A 70 0 10 0 20 0 30 0 0 INSERT 8 0 2 D 10 0 20 0 30 0 "
              "0 INSERT 8 0 2 B 10 0 20 0 30 0 70 1000 71 1000 44 1 45 1 0 ENDBLK 8 0 0 ENDSEC "
              "0 SECTION 2 ENTITIES 0 INSERT 8 0 2 A 10 0 20 0 30 0 0 ENDSEC 0 EOF")));
    // A board drawn as one array of over two million pads is read whole: each copy counts once.
    CDXFConvert pads;
    pads.SetDataType(CadDataType::RecordStore);
    ASSERT_TRUE(Import(
        pads, Lines("0 SECTION 2 BLOCKS 0 BLOCK 8 0 2 PAD 70 0 10 0 20 0 30 0 0 CIRCLE 8 0 10 0 "
                    "20 0 30 0 40 0.1 0 ENDBLK 8 0 0 ENDSEC 0 SECTION 2 ENTITIES 0 INSERT 8 0 2 "
                    "PAD 10 0 20 0 30 0 70 1500 71 1400 44 1 45 1 0 ENDSEC 0 EOF")));
    EXPECT_EQ(pads.GetDataTotal(), 1500 * 1400);
    CDXFConvert itself;
    ASSERT_TRUE(Import(
        itself, Lines("0 SECTION 2 BLOCKS 0 BLOCK 8 0 2 A 70 0 10 0 20 0 30 0 0 CIRCLE 8 0 10 0 "
                      "20 0 30 0 40 1 0 INSERT 8 0 2 A 10 1 20 0 30 0 0 ENDBLK 8 0 0 ENDSEC 0 "
                      "SECTION 2 ENTITIES 0 INSERT 8 0 2 A 10 0 20 0 30 0 0 ENDSEC 0 EOF")));
    EXPECT_EQ(itself.GetCount(), 1);
    EXPECT_EQ(SummaryOf(itself), "1 circle; passed over: 1 insert within its own block");
}

// A block is placed by an insert in the drawing or in a block that is placed itself. The blocks
// that a dimension's block places, its arrowheads, go with the dimension.
TEST(Dxf, ABlockPlacedOnlyWithinABlockThatIsNotPlacedGivesNoFigure) {
    CDXFConvert converter;
    ASSERT_TRUE(
        Import(converter,
               Lines("0 SECTION 2 BLOCKS "
                     "0 BLOCK 8 0 2 *D2 70 1 10 0 20 0 30 0 3 *D2 1 ~ "
                     "0 LINE 8 0 10 0 20 0 30 0 11 1 21 0 31 0 0 INSERT 8 0 2 _Open 10 1 20 0 30 0 "
                     "0 ENDBLK 8 0 "
                     "0 BLOCK 8 0 2 _Open 70 0 10 0 20 0 30 0 3 _Open 1 ~ "
                     "0 LINE 8 0 10 0 20 0 30 0 11 -0.1 21 0.05 31 0 0 ENDBLK 8 0 "
                     "0 BLOCK 8 0 2 Library 70 0 10 0 20 0 30 0 3 Library 1 ~ "
                     "0 CIRCLE 8 0 10 3 20 3 30 0 40 0.1 0 INSERT 8 0 2 Bolt 10 0 20 0 30 0 "
                     "0 ENDBLK 8 0 "
                     "0 BLOCK 8 0 2 Bolt 70 0 10 0 20 0 30 0 3 Bolt 1 ~ "
                     "0 CIRCLE 8 0 10 4 20 4 30 0 40 0.1 0 ENDBLK 8 0 "
                     "0 BLOCK 8 0 2 Plate 70 0 10 0 20 0 30 0 3 Plate 1 ~ "
                     "0 INSERT 8 0 2 Hole 10 0 20 0 30 0 0 ENDBLK 8 0 "
                     "0 BLOCK 8 0 2 Hole 70 0 10 0 20 0 30 0 3 Hole 1 ~ "
                     "0 CIRCLE 8 0 10 6 20 6 30 0 40 0.2 0 ENDBLK 8 0 0 ENDSEC "
                     "0 SECTION 2 ENTITIES 0 DIMENSION 8 0 2 *D2 10 1 20 0 30 0 70 32 "
                     "0 INSERT 8 0 2 Plate 10 0 20 0 30 0 0 ENDSEC 0 EOF")));
    ExpectHoles(converter, {{6, 6, 0.2}});
    EXPECT_EQ(converter.GetCount(), 1);
    EXPECT_EQ(SummaryOf(converter),
              "1 circle; passed over: 2 blocks that are never placed, 1 dimension");
}

TEST(Dxf, ACircleOrArcStandingOutOfTheDrawingsPlaneIsLeftOut) {
    // A circle stood on its edge and an arc tilted by 36.87 degrees would show as an ellipse or
    // a stroke seen from above, not at their full radius: like the IGES reader, the drawing
    // leaves them out and counts only what it keeps. Lines and points keep their place.
    CDXFConvert converter;
    ASSERT_TRUE(
        Import(converter, Lines("0 CIRCLE 10 1 20 2 30 0 40 3 210 1 220 0 230 0 "
                                "0 ARC 10 0 20 0 30 0 40 1 50 0 51 90 210 0 220 0.6 230 0.8 "
                                "0 LINE 10 0 20 0 30 0 11 1 21 0 31 2 0 CIRCLE 10 4 20 5 40 0.5 "
                                "210 0 220 0 230 2 0 POINT 10 1 20 1 30 1 0 EOF")));
    ASSERT_EQ(converter.GetCount(), 3);
    const auto& kept = converter.Entities();
    EXPECT_EQ(kept[0].m_wType, EntityType::Line);
    EXPECT_EQ(CoordinatesAt(kept[0], kLineEndValue), (Coordinates{1, 0, 2}));
    EXPECT_EQ(kept[1].m_wType, EntityType::Circle);
    EXPECT_EQ(kept[1].m_strName, "2") << "numbered after the line alone";
    EXPECT_EQ(CoordinatesAt(kept[1], kCentreValue), (Coordinates{4, 5, 0}));
    EXPECT_EQ(kept[2].m_wType, EntityType::Point);
}

TEST(Dxf, APolyfaceMeshGivesItsVerticesAndNotItsFaces) {
    CDXFConvert converter;
    ASSERT_TRUE(Import(converter, Lines("0 POLYLINE 66 1 10 0 20 0 30 0 70 64 71 3 72 1 "
                                        "0 VERTEX 10 1 20 1 30 0 70 192 0 VERTEX 10 2 20 1 30 0 "
                                        "70 192 0 VERTEX 10 2 20 2 30 1 70 192 0 VERTEX 10 0 20 "
                                        "0 30 0 70 128 71 1 72 2 73 3 0 SEQEND 0 EOF")));
    ASSERT_EQ(converter.GetCount(), 3);
    EXPECT_EQ(CoordinatesAt(converter.Entities()[2], kCentreValue), (Coordinates{2, 2, 1}));
}

TEST(Dxf, ABinaryFileIsNotRead) {
    CDXFConvert converter;
    // The group code 2 is written in octal: a hex escape would take in the "E" after it.
    const std::string binary = std::string{"        Binary DXF\r\n\x1a", 21} + '\0' +
                               std::string{"\0SECTION\0\2ENTITIES\0", 19};
    EXPECT_FALSE(Import(converter, binary));
    EXPECT_EQ(converter.GetCount(), 0);
}

std::string Exported(const std::vector<CEntity>& entities, float offsetX = 0) {
    const TempFolder folder;
    CDXFConvert converter;
    EXPECT_TRUE(converter.OpenToWrite(folder / "out.dxf"));
    converter.AssignList(entities);
    converter.SetExportOffset(offsetX, 0, 0);
    EXPECT_TRUE(converter.Export() && converter.Close());
    return folder.Read("out.dxf");
}

TEST(Dxf, ExportsOnePointByteForByte) {
    const std::string expected = Lines(
        "__0 SECTION __2 HEADER __0 ENDSEC __0 SECTION __2 TABLES __0 ENDSEC __0 SECTION __2 "
        "BLOCKS __0 ENDSEC "
        "__0 SECTION __2 ENTITIES __0 POINT __8 0 _10 1.0 _20 2.0 _30 0.0 __0 ENDSEC __0 EOF");
    EXPECT_EQ(Exported({{.m_wType = EntityType::Point, .m_fValue = {4, 2}},
                        {.m_wType = EntityType::Frame}},
                       3),
              ReplaceAll(expected, "_", " "));
}

TEST(Dxf, ExportsEachValueWithTheDecimalsItNeeds) {
    // Offset (3, 0, 0) comes off every coordinate but not off a radius; angles go out in degrees.
    // Values are stored as floats: 0.1 is 0.10000000149 and 123.4567891 is 123.456787109.
    const std::string file =
        Exported({{.m_wType = EntityType::Arc, .m_fValue = {4, 0.1f, -3e20f, 2, 0, kHalfPi}},
                  {.m_wType = EntityType::Radius, .m_fValue = {3, 1e25f, 0, 123.4567891f}},
                  {.m_wType = EntityType{9}, .m_fValue = {1, 1, 1, 1}},
                  {.m_wType = EntityType::Diameter, .m_fValue = {5, 2, 1, 0.25f}}},
                 3);
    const std::string entities = file.substr(file.find("ENTITIES\r\n") + 10);
    EXPECT_EQ(
        entities,
        ReplaceAll(Lines("__0 ARC __8 0 _10 1.0 _20 0.100000 _30 -1.000000E+20 _40 2.0 _50 0.0 _51 "
                         "90.000004 __0 CIRCLE __8 0 _10 0.0 _20 1.000000E+20 _30 0.0 _40 "
                         "123.456787 __0 CIRCLE __8 0 _10 2.0 _20 2.0 _30 1.0 _40 0.25 __0 "
                         "ENDSEC __0 EOF"),
                   "_", " "));
}

TEST(Dxf, WritesARealWithAsFewDecimalsAsItNeeds) {
    DxfWriter writer;
    writer.Point({0.1, 123.4567891, -2});
    const std::string text = std::move(writer).Finish();
    EXPECT_NE(text.find(ReplaceAll(Lines("_10 0.1 _20 123.456789 _30 -2.0 __0 ENDSEC"), "_", " ")),
              std::string::npos)
        << text;
}

TEST(Dxf, ClosingWithoutAnExportWritesACompleteEmptyDrawing) {
    const TempFolder folder;
    CDXFConvert converter;
    ASSERT_TRUE(converter.OpenToWrite(folder / "empty.dxf"));
    ASSERT_TRUE(converter.Close());
    EXPECT_EQ(
        folder.Read("empty.dxf"),
        ReplaceAll(Lines("__0 SECTION __2 HEADER __0 ENDSEC __0 SECTION __2 TABLES __0 ENDSEC "
                         "__0 SECTION __2 BLOCKS __0 ENDSEC __0 SECTION __2 ENTITIES __0 "
                         "ENDSEC __0 EOF"),
                   "_", " "));
}

TEST(Dxf, AnExportImportsToTheSameGeometry) {
    const std::vector<CEntity> drawing{
        {.m_wType = EntityType::Point, .m_fValue = {1.25, -2, 3e25}},
        {.m_wType = EntityType::Line, .m_fValue = {0, 0, 0, 1, 2, 3, 4, 5, 1 / 3.F}},
        {.m_wType = EntityType::Arc, .m_fValue = {1, 2, 3, 4, 0.5, static_cast<float>(kHalfPi)}},
        {.m_wType = EntityType::Circle, .m_fValue = {1, 2, 3, 123.456789}},
    };
    CDXFConvert converter;
    ASSERT_TRUE(Import(converter, Exported(drawing)));
    ASSERT_EQ(converter.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(converter.Entities()[i].m_wType, drawing[i].m_wType);
        for (int value = 0; value < 12; ++value)
            EXPECT_NEAR(converter.Entities()[i].m_fValue[value],
                        std::min(drawing[i].m_fValue[value], 1e20F), 1e-6);
    }
}

TEST(Dxf, AFailedExportIsReported) {
    ScriptedDesktop desktop;
    const TempFolder folder;
    CDXFConvert converter;
    EXPECT_FALSE(converter.OpenToWrite(folder / "none/out.dxf"));
    EXPECT_FALSE(converter.Export());
    EXPECT_EQ(desktop.TakeMessages(), std::vector<std::string>{"NULL file handle!"});
    ASSERT_TRUE(converter.OpenToWrite("/dev/full"));
    EXPECT_FALSE(converter.Export() && converter.Close());
}

TEST(CadList, SortsViewByViewAndAlignsOnTheOutermost) {
    CAConvert list;
    for (const auto& [x, y] : {std::pair{0.0, 1.2}, {3.0, 1.0}, {3.0, 0.0}, {0.1, 0.1}, {0.0, 0.3}})
        list.AddList(NumberedCircle(1, {x, y, 0}, 1));
    list.SetViewSize(2, 2);
    list.Sort(true);
    list.SetAlign(CadAlign::Points);
    EXPECT_FALSE(list.DoAlign());
    list.SetAlign(CadAlign::Circles);
    ASSERT_TRUE(list.DoAlign());
    ExpectHoles(
        list, {{0, .3, 1}, {3, 0, 1}, {.1, .1, 1}, {0, .3, 1}, {3, 0, 1}, {3, 1, 1}, {0, 1.2, 1}});
}

TEST(CadList, AlignsOnTheOutermostCirclesThoughOtherFiguresLieFurtherOut) {
    CAConvert list;
    list.AddList(CEntity{.m_wType = EntityType::Point,
                         .m_wKind = static_cast<std::uint16_t>(SourceKind::Point),
                         .m_fValue = {-5, 0, 0}});
    list.AddList(NumberedCircle(1, {0, 0, 0}, 1));
    list.AddList(NumberedCircle(2, {3, 0, 0}, 1));
    list.AddList(CEntity{.m_wType = EntityType::Point,
                         .m_wKind = static_cast<std::uint16_t>(SourceKind::Point),
                         .m_fValue = {9, 0, 0}});
    list.SetViewSize(2, 2);
    list.Sort(false);
    list.SetAlign(CadAlign::Circles);
    ASSERT_TRUE(list.DoAlign());
    EXPECT_EQ(CoordinatesAt(list.Entities()[0], kCentreValue), (Coordinates{0, 0, 0}));
    EXPECT_EQ(CoordinatesAt(list.Entities()[1], kCentreValue), (Coordinates{3, 0, 0}));
}

TEST(CadList, SortsInCellsOfHalfAViewAndKeepsEachMirroredBlockApart) {
    // With no view size a cell is 0.0015 wide and high.
    CAConvert list;
    for (const auto& [x, y] : {std::pair{0.0016, 0.0}, {0.0001, 0.0001}, {0.0, 0.0016}})
        list.AddList(NumberedCircle(1, {x, y, 0}, 1));
    list.Sort(false);
    ExpectHoles(list, {{0.0001, 0.0001, 1}, {0.0016, 0, 1}, {0, 0.0016, 1}});

    // What follows a mirror marker is sorted on its own, after it.
    CAConvert mirrored;
    mirrored.SetViewSize(2, 2);
    mirrored.AddList(NumberedCircle(1, {5, 5, 0}, 1));
    mirrored.AddList(NumberedCircle(2, {0, 0, 0}, 1));
    mirrored.AddList(CEntity{.m_wType = kMirrorMarker});
    mirrored.AddList(NumberedCircle(3, {9, 9, 0}, 1));
    mirrored.AddList(NumberedCircle(4, {-1, -1, 0}, 1));
    mirrored.Sort(false);
    std::vector<std::string> order;
    for (const CEntity& entity : mirrored.Entities())
        order.push_back(entity.m_strName);
    EXPECT_EQ(order, (std::vector<std::string>{"Circle2", "Circle1", "", "Circle4", "Circle3"}));
}

TEST(CadList, TheRecordStoreFillsBlockAfterBlock) {
    CAConvert store;
    for (int i = 0; i <= CCADConvert::kBlockSize; ++i)
        store.AddData(NumberedCircle(i, {1.0 * i, 0, 0}, 1));
    EXPECT_EQ(store.GetData(99'999)->m_fValue[0], 99'999);
    EXPECT_EQ(store.GetData(100'000)->m_strName, "Circle10000");
    EXPECT_EQ(store.GetData(100'001), nullptr);
    EXPECT_EQ(store.GetLineDataCount(1), 1);
}

// Only what a file says plainly in its first lines decides its kind; a text that merely looks
// like a program of coordinates is none.
TEST(DrawingContent, IsToldOnlyByWhatTheFirstLinesSayPlainly) {
    const std::string igesStart = fmt::format("{:72}S      1\n", "");
    const std::string igesGlobal = fmt::format("{:72}G      1\n", "1H,,1H;;");
    const struct {
        std::string text;
        std::optional<DrawingContent> kind;
    } cases[] = {
        {"M48\r\nINCH\r\n%\r\nT1\r\nX1Y1\r\nM30\r\n", DrawingContent::Excellon},
        {"%\n;written first\nM48\nMETRIC\n", DrawingContent::Excellon},
        {"T01C001000\nX012500Y005000\nM30\n", std::nullopt},
        {"X1Y1\nM48\n", std::nullopt},
        {"G04 comment*\n%TF.Part,Single*%\n%FSLAX46Y46*%\n", DrawingContent::Gerber},
        {"G04 comment*\nX1Y1D03*\n%FSLAX46Y46*%\n", std::nullopt},
        {"  0\nSECTION\n  2\nHEADER\n", DrawingContent::Dxf},
        {"999\ncomment\n0\nSECTION\n", DrawingContent::Dxf},
        {"0\nSECTIONS\n", std::nullopt},
        {igesStart + igesGlobal, DrawingContent::Iges},
        {igesStart + igesStart, std::nullopt},
        {fmt::format("{:71}S      1\n", "") + igesGlobal, std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, kind] : cases)
        EXPECT_EQ(ContentOf(std::string_view{text}), kind) << text;
}

}  // namespace
}  // namespace kep
