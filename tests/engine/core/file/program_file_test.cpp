/*
 * Opens hand-assembled program files in an engine and compares what arrives with the numbers
 * HandProgram wrote. The parameterised tests repeat this for six layouts from version 1 to 6, and
 * also save, reload and cut the files. The others damage bytes or vary the picture, group and
 * image sizes, mostly in the newest layout. Where a file must change nothing, the engine is
 * serialised before and after and the bytes are compared. The fixture sets up a 640 x 480 image
 * first, since tool positions are converted to the current image size.
 */
#include "engine/core/file/program_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "devbase/vision/dib_vision.h"
#include "engine/core/control.h"
#include "engine/core/lists/buffer_set.h"
#include "engine/core/program/run_header.h"
#include "engine/core/records/format.h"
#include "engine/core/records/item_array.h"
#include "engine/core/records/point_objects.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"
#include "engine/textprog/variable_array.h"
#include "engine/tools/finders/tool_array.h"
#include "hand_program.h"
#include "platform/archive/archive_file.h"
#include "platform/files/files.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr ProgramLayout kVersion1{.version = 1, .itemSchema = 1, .toolSchema = 1, .formats = 3};

class ProgramFile : public testing::Test {
protected:
    ProgramFile() {
        auto camera = std::make_unique<CDibVision>();
        camera->ReadDIB(CDib{{640, 480}, 8});
        engine.AssignVision(CameraSlot::Live, std::move(camera));
        engine.SetImageSize({640, 480});
    }

    std::filesystem::path Write(const Bytes& content) {
        return home.Write("Program/part.prg", std::string(content.begin(), content.end()));
    }

    bool Open(const ProgramLayout& layout = {}) {
        return engine.FileOpen(Write(HandProgram{layout}.Content()));
    }

    Bytes Stored() {
        Archive archive = Archive::ForStoring();
        engine.Serialize(archive);
        return archive.Stored();
    }

    // Members are destroyed in reverse order, so the engine goes first, while the folder and the
    // desktop still exist.
    TempInstallation home;
    ScriptedDesktop desktop;
    CEngine engine;
};

class ProgramFileOfVersion : public ProgramFile,
                             public testing::WithParamInterface<ProgramLayout> {};

TEST_P(ProgramFileOfVersion, GivesTheHeader) {
    const int version = GetParam().version;
    // Values of an earlier program, set so that leftovers can be told from defaults. Gamma stays
    // 99 when the file has no such field; the comment and the picture must go even though files
    // before version 6 hold neither.
    engine.GetVideo().gamma = 99;
    engine.SetProgramComment("of the program before");
    engine.GetProgramDib().Create({8, 8}, 8);
    ASSERT_TRUE(Open(GetParam()));

    EXPECT_EQ(engine.GetControl().unitFactor, 25.4);
    EXPECT_EQ(engine.GetControl().unitText, "mm");
    EXPECT_EQ(engine.GetControl().pixelY, 0.0005);
    EXPECT_EQ(engine.GetVideo().sharpness, 15);
    EXPECT_EQ(engine.GetVideo().gamma, version >= 4 ? 16 : 99);
    EXPECT_EQ(engine.GetModificationTime(), "modified");
    // Version 1 writes fifteen strings without a count. The seventh and eighth are the times, the
    // nine around them become the run header, and the last four do not appear in it.
    if (version >= 2)
        EXPECT_THAT(engine.GetRunHeader().values, ElementsAre("Ann", "P-7"));
    else
        EXPECT_THAT(engine.GetRunHeader().values,
                    ElementsAre("1", "2", "3", "4", "5", "6", "7", "8", "9"));
    EXPECT_EQ(engine.GetProgramComment(), version >= 6 ? "Bracket, side A" : "");
    EXPECT_EQ(engine.GetProgramDib().IsEmpty(), version < 6);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_P(ProgramFileOfVersion, GivesEveryFieldOfEachStep) {
    const int schema = GetParam().itemSchema;
    ASSERT_TRUE(Open(GetParam()));
    ASSERT_EQ(engine.GetTotal(), 2);
    // The file stores this item after the other step; the name list in front of the items decides
    // its place.
    EXPECT_EQ(engine.GetItem(0)->m_strName, "Hole");
    EXPECT_EQ(engine.FindItem("größe"), 1);

    // The third item of the file, whose header no longer says which schema it has.
    const CItem& item = *engine.GetItem(".1");
    EXPECT_THAT((std::array{item.m_strTitle, item.m_strRefName, item.m_strText}),
                ElementsAre("title", "MCS", "text"));
    EXPECT_EQ(item.m_wKind, StepKind::Tool);
    EXPECT_EQ(item.m_dwTool, 65535U);
    EXPECT_EQ(item.m_wSubKind, 3);
    EXPECT_EQ(item.m_wNameIndex, NameSlot::Circle);
    EXPECT_FALSE(item.Succeeded());
    EXPECT_EQ(item.m_dwKind, (KindMask{KindBit::Point, KindBit::Circle, KindBit::Probe}));
    EXPECT_EQ(item.GetState(2), 3);
    EXPECT_TRUE(item.IsValid());
    // The block 20 to 36 splits into three arrays of four, which start at 20, 24 and 28, and five
    // single values from 32 to 36.
    EXPECT_THAT(
        (std::array{item.m_dFOV, item.m_dData1, item.m_dData2, item.m_dPoint[0], item.m_dScale[0],
                    item.m_dValue[0], item.m_dData, item.m_dA, item.m_dB, item.m_dC, item.m_dD}),
        ElementsAre(10, 11, 12, 20, 24, 28, 32, 33, 34, 35, 36));
    EXPECT_EQ(item.m_wLight[3], 0x1204);
    EXPECT_EQ(item.m_wIndex, schema >= 2 ? 6 : 0);
    EXPECT_EQ(item.m_wGroup, schema >= 2 ? 7 : 0);
    // Schema 2 holds four of these words, 0x3401 to 0x3404, and schema 3 holds eight. The fifth is
    // therefore 0 for schema 2.
    EXPECT_EQ(item.m_wLight1[3], schema >= 2 ? 0x3404 : 0);
    EXPECT_EQ(item.m_wLight1[4], schema >= 3 ? 0x3405 : 0);
    EXPECT_EQ(item.m_wImage, schema >= 4 ? 8 : 0);
    EXPECT_THAT(item.m_arrLine, ElementsAre(40000, 1));
    EXPECT_THAT(item.m_arrLine1, ElementsAre(9));

    const CResult& result = engine.GetItem(1)->m_arrResult.at(0);
    EXPECT_EQ(result.m_wType, ResultType::PlusMinus);
    EXPECT_EQ(result.m_wUnit, ResultUnit::Area);
    EXPECT_EQ(result.GetDigit(), 5);
    EXPECT_TRUE(result.GetOutput(OutputFlag::DataFile));
    EXPECT_EQ(result.m_wPrint, PrintCondition::Always);
    EXPECT_THAT(
        (std::array{result.m_strName, result.m_strTitle, result.m_strLoop, result.m_strCell}),
        ElementsAre("name", "Diameter", "loop", "B2"));
    // 53 stands twice because the file has one nominal value, which also becomes the base nominal.
    EXPECT_THAT((std::array{result.m_dFactor, result.m_dOffset, result.m_dActual, result.m_dNominal,
                            result.m_dBaseNominal, result.m_dPlus, result.m_dMinus}),
                ElementsAre(50, 51, 52, 53, 53, 54, 55));
    EXPECT_EQ(result.m_dPos[0], GetParam().version >= 3 ? 56 : 0);
}

TEST_P(ProgramFileOfVersion, GivesTheOtherCollections) {
    ASSERT_TRUE(Open(GetParam()));
    const CFormat& format = engine.GetFormat(FormatTarget::File);
    EXPECT_EQ(format.m_wDelimiter, Delimiter::Tab);
    EXPECT_EQ(format.m_wColumnWidth, 12);
    EXPECT_EQ(format.m_strDataPrefix, "#");
    EXPECT_THAT(format.m_arrHeader, ElementsAre(HeaderItem::Part));
    // HandProgram gives each format two outputs. The version 1 layout has three formats instead of
    // eight, and the screen format is not among them, so it shows five outputs that did not come
    // from the file.
    EXPECT_EQ(engine.GetFormat(FormatTarget::Screen).GetOutputCount(),
              GetParam().formats < 8 ? 5U : 2U);
    EXPECT_EQ(engine.GetFrameStruct(0)->origin.z, 3.0);
    EXPECT_EQ(engine.GetProgramTools().Lookup(65535)->m_wSizeX, 50);
    EXPECT_EQ(engine.GetVariables().GetInt("count")->integer, 17);
    EXPECT_EQ(*engine.GetPointBuffer(0, 1),
              (CBufferPoint{StepKind::Circle, "Hole", "text", 60, 61, 62, 63}));
    EXPECT_EQ(*engine.GetMeasBuffer(0, 0),
              (CBufferMeas{StepKind::MeasureCircle, "Size", "title", 0.25, 70000}));
}

TEST_P(ProgramFileOfVersion, IsSavedInTheNewestLayout) {
    ASSERT_TRUE(Open(GetParam()));
    // A copy, since FileNew clears the program the pointer leads into. Without FileNew, a reload
    // that left the program alone could still pass.
    const CItem step = *engine.GetItem(1);
    ASSERT_TRUE(engine.FileSave(home / "saved.prg"));
    engine.FileNew();
    ASSERT_TRUE(engine.FileOpen(home / "saved.prg"));
    EXPECT_EQ(engine.GetFileVersion(), 6);
    EXPECT_EQ(*engine.GetItem(1), step);
}

TEST_P(ProgramFileOfVersion, CutAtAnyByteIsRefusedAndChangesNothing) {
    CItem step;
    step.m_strName = "Mine";
    engine.GetProgramItems().AddItem(step);
    engine.SetProgramComment("mine");
    const Bytes before = Stored();

    Bytes content = HandProgram{GetParam()}.Content();
    // The first pass already lacks the last byte and the last pass opens an empty file, so each
    // proper prefix of the content is tried.
    while (!content.empty()) {
        content.pop_back();
        ASSERT_FALSE(engine.FileOpen(Write(content))) << content.size() << " bytes";
        ASSERT_EQ(Stored(), before) << content.size() << " bytes";
    }
    EXPECT_EQ(engine.GetControl().unitText, "in");
}

INSTANTIATE_TEST_SUITE_P(
    , ProgramFileOfVersion,
    testing::Values(kVersion1, ProgramLayout{.version = 2, .itemSchema = 2, .toolSchema = 1},
                    ProgramLayout{.version = 3, .itemSchema = 3, .toolSchema = 2},
                    ProgramLayout{.version = 5, .itemSchema = 4},
                    ProgramLayout{.version = 6, .itemSchema = 4}, ProgramLayout{}),
    [](const auto& test) {
        // Both numbers are needed: version 6 occurs with item schemas 4 and 5, and GoogleTest
        // requires unique names within a suite.
        return std::to_string(test.param.version) + "_" + std::to_string(test.param.itemSchema);
    });

TEST_F(ProgramFile, SavesBackByteForByte) {
    // The 24-bit picture is five pixels wide, so its rows take 15 bytes, while a DIB in memory
    // pads them to 16. The padding must not reach the file.
    for (const ProgramLayout& layout :
         {ProgramLayout{}, ProgramLayout{.pictureWidth = 5, .pictureBits = 24},
          ProgramLayout{.pictureWidth = 0, .pictureHeight = 0, .pictureBits = 0}}) {
        ASSERT_TRUE(Open(layout));
        ASSERT_TRUE(engine.FileSave(home / "saved.prg"));
        EXPECT_EQ(ReadFile(home / "saved.prg"), HandProgram{layout}.Content());
    }
}

TEST_F(ProgramFile, AnyDamagedByteEitherOpensOrChangesNothing) {
    const Bytes intact = HandProgram{}.Content();
    ASSERT_TRUE(Open());
    for (std::size_t at = 0; at < intact.size(); ++at) {
        Bytes damaged = intact;
        damaged[at] ^= 0xFF;
        // Taken anew for each byte, because a damaged file that does open replaces the state.
        const Bytes before = Stored();
        if (!engine.FileOpen(Write(damaged))) {
            ASSERT_EQ(Stored(), before) << "byte " << at;
        }
    }
}

TEST_F(ProgramFile, AnotherKindOfFileIsRefusedWithOneMessage) {
    Bytes content = HandProgram{}.Content();
    content[1] = 'k';
    EXPECT_FALSE(engine.FileOpen(Write(content)));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Invalid KEP format"));

    // A wrong opening mark is reported to the user, but a missing file or folder just makes the
    // call return false, without a message.
    EXPECT_FALSE(engine.FileOpen(home / "missing.prg"));
    EXPECT_FALSE(engine.FileSave(home / "no folder/part.prg"));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_F(ProgramFile, PositionGroupsKeepTheirRoomAndImpossibleOnesAreRefused) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(engine.GetPosObjGroupLimit(0), 3);
    EXPECT_EQ(*engine.GetPosObjGroupItem(0, 0), (CPosObj{42, 1, 2, 3, 4, 5, 6, 7, 8, 9, ""}));

    // The file holds one record, with room for three by default. A negative size, a limit below
    // the size and a limit of two billion are each refused.
    EXPECT_FALSE(Open({.groupSize = -1}));
    EXPECT_FALSE(Open({.groupLimit = 0}));
    EXPECT_FALSE(Open({.groupLimit = 2'000'000'000}));
}

TEST_F(ProgramFile, APictureThatCannotBeShownIsPassedOver) {
    // The file still opens, so the reader has to step over the pixel bytes of a picture it does
    // not keep: at depths 1 and 16 these are three a pixel, 24 for 4 x 2.
    for (const ProgramLayout& layout :
         {ProgramLayout{.pictureWidth = 3001}, ProgramLayout{.pictureHeight = 2001},
          ProgramLayout{.pictureBits = 1}, ProgramLayout{.pictureBits = 16}}) {
        engine.GetProgramDib().Create({8, 8}, 8);
        ASSERT_TRUE(Open(layout));
        EXPECT_TRUE(engine.GetProgramDib().IsEmpty());
    }
}

TEST_F(ProgramFile, APictureOfAnotherDepthIsSavedAsOneThatLoads) {
    // Pictures of 1 and 16 bits are passed over on loading, so saving cannot simply write the
    // depth as it is. Only the size is compared, since the depth may change on the way.
    for (const int bits : {1, 4, 16, 32}) {
        engine.GetProgramDib().Create({16, 4}, bits);
        ASSERT_TRUE(engine.FileSave(home / "saved.prg"));
        ASSERT_TRUE(engine.FileOpen(home / "saved.prg"));
        EXPECT_EQ(engine.GetProgramDib().GetDimensions(), (Size{16, 4}));
    }
}

TEST_F(ProgramFile, ToolsKeepTheirPlaceFromTheCentreOnAnotherCamera) {
    // The file has the tool at 404, 248, which is 20 right of and 40 above the centre 384, 288. On
    // the 640 x 480 image the same offsets give 340, 200.
    ASSERT_TRUE(Open({.imageWidth = 768, .imageHeight = 576}));
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("The program was created with image resolution 768 x 576"));
    const CTool& tool = *engine.GetProgramTools().Lookup(65535);
    EXPECT_EQ(tool.m_wX, 320 + 20);
    EXPECT_EQ(tool.m_wY, 240 - 40);
}

TEST_F(ProgramFile, APreviewLeavesTheLoadedProgramAlone) {
    const Bytes before = Stored();
    Bytes content = HandProgram{}.Content();
    const auto preview = engine.ReadProgram(Write(content));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->comment, "Bracket, side A");
    EXPECT_THAT(preview->picture.Pixels(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(Stored(), before);

    content.resize(60);
    EXPECT_FALSE(engine.ReadProgram(Write(content)));
    // A version 5 file has no preview section but is a valid program, so the result is present and
    // holds an empty comment.
    EXPECT_EQ(engine.ReadProgram(Write(HandProgram{{.version = 5}}.Content())).value().comment, "");
}

TEST_F(ProgramFile, ANewProgramKeepsOnlyTheSettings) {
    ASSERT_TRUE(Open());
    engine.SetEditLine(1);
    engine.SetRunCounter(12);
    // Takes a point name; getting "Point1" after FileNew shows that the numbering has begun again.
    engine.AssignItemName(NameSlot::Point);
    engine.FileNew();

    EXPECT_EQ(engine.GetTotal() + engine.GetTeachItems().GetCount(), 0);
    EXPECT_EQ(engine.GetToolTotal() + engine.GetFrameTotal(), 0);
    EXPECT_EQ(engine.GetPointBufferSize(-1) + engine.GetMeasBufferSize(-1), 0);
    EXPECT_EQ(engine.GetPosObjGroupTotalSize() + engine.GetVariables().GetIntCount(), 0);
    EXPECT_EQ(engine.GetProgramComment(), "");
    EXPECT_TRUE(engine.GetProgramDib().IsEmpty());
    EXPECT_EQ(engine.GetEditLine(), kNoLine);
    EXPECT_EQ(engine.GetRunCounter(), 1);
    EXPECT_EQ(engine.AssignItemName(NameSlot::Point), "Point1");

    EXPECT_EQ(engine.GetControl().unit, LengthUnit::Millimetre);
    EXPECT_THAT(engine.GetRunHeader().values, ElementsAre("Ann", "P-7"));
    EXPECT_EQ(engine.GetFormat(FormatTarget::File).m_strDataPrefix, "#");
}

}  // namespace
}  // namespace kep
