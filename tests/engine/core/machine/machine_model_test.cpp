/*
 * Checks which features a MachineModel grants for a given model number and system type. Two tables
 * carry most of the work: the first varies the number on the video type, the second varies the
 * type at a fixed number. One test walks both, builds a machine for each entry and puts the
 * question through a member pointer. The tests after it cover answers that do not fit the tables,
 * such as those with an argument or a text result, and cases where number and type act together.
 * Nothing is shared between machines, so the order of rows is free.
 */
#include "engine/core/machine/machine_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace kep {
namespace {

using Question = bool (MachineModel::*)() const;

// Entries sit in neighbouring pairs around each limit, as 999 and 1000 do for IsLarge, so a limit
// moved by one fails an entry. Numbers inside a range are mostly not asked: a change that affected
// only model 500 would pass unseen. The list of answers merely refers to an array, which the
// language keeps alive as long as the table because the rows are written in braces in place. A Row
// built in a function and returned would refer to an array that is gone.
struct Row {
    // A member pointer cannot print its own name, so the text is kept beside it for the failure
    // message. Nothing ties the two together, and a copied row needs both changed.
    const char* name;
    // The pointer type takes no argument and returns bool. WidensReadOutMargin, which needs an
    // argument, and BackupFileName, which returns text, cannot be rows and are tested on their own
    // below.
    Question ask;
    /// Each model with its answer, on a video machine (type 7).
    std::initializer_list<std::pair<int, bool>> answers;
};

// The limits as the machine's documents give them: "below 100", "100 to 999", "from 1000",
// "above 1000" and so on, each tried on both sides.
// clang-format off
const Row kRows[] = {
    {"IsSmall", &MachineModel::IsSmall,
     {{1, true}, {9, true}, {10, false}, {99, false}, {100, true}, {101, false}, {1000, false}}},
    {"IsSeries1", &MachineModel::IsSeries1,
     {{9, false}, {10, true}, {19, true}, {20, false}, {100, false}, {109, false}, {110, true},
      {199, true}, {200, false}, {999, false}, {1000, true}, {1999, true}, {2000, false}}},
    {"IsSeries2", &MachineModel::IsSeries2,
     {{19, false}, {20, true}, {29, true}, {30, false}, {199, false}, {200, true}, {299, true},
      {300, false}, {1999, false}, {2000, true}, {2999, true}, {3000, false}}},
    {"IsSeries3", &MachineModel::IsSeries3,
     {{29, false}, {30, true}, {40, true}, {41, false}, {299, false}, {300, true}, {400, true},
      {401, false}, {2999, false}, {3000, true}, {4000, true}, {4001, false}}},
    {"IsSeries4", &MachineModel::IsSeries4,
     {{40, false}, {41, true}, {99, true}, {100, false}, {400, false}, {401, true}, {899, true},
      {900, false}, {4000, false}, {4001, true}, {8999, true}, {9000, false}}},
    {"IsEntry", &MachineModel::IsEntry,
     {{1, true}, {2, false}, {99, false}, {100, true}, {101, false}, {1000, false}}},
    {"IsCompact", &MachineModel::IsCompact,
     {{10, true}, {11, false}, {99, false}, {100, true}, {101, false}}},
    {"ListsBallSizesBelowProfile", &MachineModel::ListsBallSizesBelowProfile,
     {{1, true}, {10, true}, {11, false}, {100, false}}},
    {"IsLarge", &MachineModel::IsLarge, {{999, false}, {1000, true}, {1001, true}}},
    {"HasStage", &MachineModel::HasStage, {{1, false}, {99, false}, {100, true}, {1000, true}}},
    {"HasManualStage", &MachineModel::HasManualStage,
     {{99, false}, {100, true}, {999, true}, {1000, false}}},
    {"HasMotorisedStage", &MachineModel::HasMotorisedStage,
     {{99, false}, {999, false}, {1000, true}, {5000, true}}},
    {"StepsStageByItself", &MachineModel::StepsStageByItself,
     {{999, false}, {1000, false}, {1001, true}}},
    {"OffersMoveToPoint", &MachineModel::OffersMoveToPoint,
     {{999, false}, {1000, false}, {1001, true}}},
    {"RepaintsToolsFromWatch", &MachineModel::RepaintsToolsFromWatch,
     {{1000, false}, {1001, true}}},
    {"HomesFromMainWindow", &MachineModel::HomesFromMainWindow, {{999, false}, {1000, true}}},
    {"OffersZoomHoming", &MachineModel::OffersZoomHoming, {{999, true}, {1000, false}}},
    {"CalibratesZoomByItself", &MachineModel::CalibratesZoomByItself,
     {{999, false}, {1000, true}}},
    {"HasEmergencyStop", &MachineModel::HasEmergencyStop, {{999, false}, {1000, true}}},
    {"AdjustsLoopPositions", &MachineModel::AdjustsLoopPositions, {{999, false}, {1000, true}}},
    {"OffersGridDuplicate", &MachineModel::OffersGridDuplicate, {{999, false}, {1000, true}}},
    {"ParksZ", &MachineModel::ParksZ, {{2999, false}, {3000, true}}},
    {"HasControllerIo", &MachineModel::HasControllerIo, {{99, false}, {100, true}}},
    {"OffersLaser", &MachineModel::OffersLaser, {{1999, false}, {2000, true}}},
    {"OffersProbe", &MachineModel::OffersProbe, {{2999, false}, {3000, true}}},
    {"ImportsBoardFiles", &MachineModel::ImportsBoardFiles, {{2999, false}, {3000, true}}},
    {"ImportsEveryCadFile", &MachineModel::ImportsEveryCadFile,
     {{3000, false}, {3999, false}, {4000, true}}},
    {"GoesOfflineToImportByHand", &MachineModel::GoesOfflineToImportByHand,
     {{299, false}, {300, true}}},
    {"OffersControllerEntries", &MachineModel::OffersControllerEntries,
     {{1999, false}, {2000, true}, {9000, true}}},
    {"TrimsPortEntries", &MachineModel::TrimsPortEntries,
     {{1999, false}, {2000, true}, {4000, true}, {4001, false}}},
    {"ShowsToolsAlways", &MachineModel::ShowsToolsAlways, {{3, false}, {9, false}, {10, true}}},
    {"TeachesByDoubleClick", &MachineModel::TeachesByDoubleClick, {{9, false}, {10, true}}},
    {"OffersFocusTool", &MachineModel::OffersFocusTool, {{1999, false}, {2000, true}}},
    {"FocusesUnattended", &MachineModel::FocusesUnattended, {{999, false}, {1000, true}}},
    {"AsksForEdgeToolCircle", &MachineModel::AsksForEdgeToolCircle, {{99, false}, {100, true}}},
    {"OffersInView", &MachineModel::OffersInView, {{999, false}, {1000, true}}},
    {"OffersFocusRange", &MachineModel::OffersFocusRange, {{99, false}, {100, true}}},
    {"OffersFocusLock", &MachineModel::OffersFocusLock, {{999, false}, {1000, true}}},
    {"OffersFocusAxis", &MachineModel::OffersFocusAxis, {{4999, false}, {5000, true}}},
    {"OffersPlanes", &MachineModel::OffersPlanes,
     {{35, false}, {100, false}, {150, false}, {300, true}, {350, true}, {401, true}, {899, true},
      {900, false}, {3000, true}, {4001, true}}},
    {"OffersFormMeasures", &MachineModel::OffersFormMeasures, {{9, false}, {10, true}}},
    {"StartsWithMeasurePicker", &MachineModel::StartsWithMeasurePicker,
     {{1, true}, {9, true}, {10, false}, {100, false}}},
    {"OffersCameraMapping", &MachineModel::OffersCameraMapping, {{100, false}, {101, true}}},
    {"KeepsMapPerLens", &MachineModel::KeepsMapPerLens, {{999, false}, {1000, true}}},
    {"HasCameraLighting", &MachineModel::HasCameraLighting,
     {{9, false}, {10, true}, {99, true}, {100, false}, {200, false}, {201, true}}},
    {"HasLights", &MachineModel::HasLights, {{100, false}, {101, true}}},
    {"MeasuresInSpace", &MachineModel::MeasuresInSpace, {{100, false}, {101, true}}},
    {"HasShortPageStrip", &MachineModel::HasShortPageStrip,
     {{1, true}, {9, true}, {10, false}, {100, false}}},
    {"HasPlainVideoPageStrip", &MachineModel::HasPlainVideoPageStrip,
     {{99, false}, {100, false}, {101, true}, {199, true}, {200, false}, {1000, false}}},
    {"ShowsResultsBesideVideo", &MachineModel::ShowsResultsBesideVideo,
     {{19, false}, {20, true}, {99, true}, {200, true}, {1000, true}}},
    {"HasMultiSensorLaserPage", &MachineModel::HasMultiSensorLaserPage,
     {{2999, false}, {3000, true}, {5000, true}}},
    {"AsksBeforeCancellingRun", &MachineModel::AsksBeforeCancellingRun,
     {{999, true}, {1000, false}}},
    {"KeepsRunHistory", &MachineModel::KeepsRunHistory, {{3000, false}, {3001, true}}},
    {"OffersPauseFirstTool", &MachineModel::OffersPauseFirstTool,
     {{1000, false}, {1001, true}}},
    {"OffersLoopNominal", &MachineModel::OffersLoopNominal, {{100, false}, {101, true}}},
    {"OffersReview", &MachineModel::OffersReview, {{1000, false}, {1001, true}}},
    {"HasProductionScreen", &MachineModel::HasProductionScreen,
     {{299, false}, {300, true}, {301, false}, {3000, false}}},
    {"GuardsProgrammingBySupervisor", &MachineModel::GuardsProgrammingBySupervisor,
     {{1, false}, {999, false}, {1000, true}}},
    {"SendsOnlyToSpreadsheet", &MachineModel::SendsOnlyToSpreadsheet,
     {{3999, false}, {4000, true}, {4001, false}}},
    {"LetsGrabberAverage", &MachineModel::LetsGrabberAverage,
     {{4999, false}, {5000, true}, {5001, false}}},
    {"HasRunMatrix", &MachineModel::HasRunMatrix, {{4999, false}, {5000, true}}},
    {"LogsResultsAsText", &MachineModel::LogsResultsAsText,
     {{19, true}, {20, false}, {99, false}, {100, true}, {199, true}, {200, false}, {999, false},
      {1000, true}, {1999, true}, {2000, false}}},
    {"CollectsStatisticsAlways", &MachineModel::CollectsStatisticsAlways,
     {{9, true}, {10, false}, {99, false}, {100, true}, {101, false}}},
    {"KeepsSimpleStatistics", &MachineModel::KeepsSimpleStatistics,
     {{9, true}, {10, false}, {100, false}}},
};
// clang-format on

struct TypeRow {
    // Where a question fills several rows, the text also says at which number it is asked, so that
    // failures can be told apart.
    const char* name;
    // The same question may stand in several rows. HasImageToolBar is asked at 10, 11, 100 and
    // 101, and types 7 and 18 join the others at 11 and 101 only.
    Question ask;
    // One number serves the whole row. Where the number matters as well as the type, a second row
    // takes the other side of the limit: OffersLockToStage is granted to every type but 0 at 100,
    // and to none at 99.
    int number;
    /// The type codes that answer yes; every other code from 0 to 19 answers no.
    std::initializer_list<int> yes;
};

// The groups of system types: each row asks one question of every type code.
// clang-format off
const TypeRow kTypeRows[] = {
    {"ArrangesWindowsForTeach", &MachineModel::ArrangesWindowsForTeach, 1000, {10, 12}},
    {"ArrangesWindowsAfterTeach", &MachineModel::ArrangesWindowsAfterTeach, 1000, {9, 10, 12}},
    {"HasVideoCalibration", &MachineModel::HasVideoCalibration, 1000, {7, 9, 18}},
    {"OffersCameraMapping", &MachineModel::OffersCameraMapping, 101, {7, 9, 18}},
    {"OffersCameraMapping at 100", &MachineModel::OffersCameraMapping, 100, {}},
    {"ShowsDrawingBarAtFirst", &MachineModel::ShowsDrawingBarAtFirst, 1000,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 15, 16, 17, 18, 19}},
    {"HasImageDrawingBar", &MachineModel::HasImageDrawingBar, 1, {7, 9, 12, 17, 18}},
    {"HasImageToolBar at 11", &MachineModel::HasImageToolBar, 11, {7, 9, 12, 17, 18}},
    {"HasImageToolBar at 10", &MachineModel::HasImageToolBar, 10, {9, 12, 17}},
    {"HasImageToolBar at 100", &MachineModel::HasImageToolBar, 100, {9, 12, 17}},
    {"HasImageToolBar at 101", &MachineModel::HasImageToolBar, 101, {7, 9, 12, 17, 18}},
    {"TogglesDrawingBarOnEveryPage", &MachineModel::TogglesDrawingBarOnEveryPage, 1000,
     {7, 9, 12, 18}},
    {"HasMultiSensorToolbar", &MachineModel::HasMultiSensorToolbar, 1000, {9, 12}},
    {"HasCornerButton", &MachineModel::HasCornerButton, 1000,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 17, 18, 19}},
    {"CornerButtonMaximisesGraphics", &MachineModel::CornerButtonMaximisesGraphics, 1000,
     {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19}},
    {"MeasuresWithoutImage", &MachineModel::MeasuresWithoutImage, 1000, {13, 15, 16}},
    {"HasModelNames", &MachineModel::HasModelNames, 2000, {7, 9, 10, 18}},
    {"OffersSaveWithImage", &MachineModel::OffersSaveWithImage, 1,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    {"OffersLockToStage", &MachineModel::OffersLockToStage, 100,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    {"OffersLockToStage below 100", &MachineModel::OffersLockToStage, 99, {}},
};
// clang-format on

TEST(MachineModel, AnswersEachQuestionOnBothSidesOfItsLimits) {
    // Answers may change back as the number grows, because numbers with two, three and four digits
    // run in separate series. IsSmall is true at 9, false at 10 and 99, and true again at 100, so
    // a single comparison could not replace it.
    for (const Row& row : kRows) {
        for (const auto& [number, answer] : row.answers) {
            // The type may be given as an Edition value, as here, or as a plain code, as in the
            // second loop.
            const MachineModel machine{number, Edition::Video};
            // The inner parentheses are required, since a call binds more tightly than the member
            // pointer operator. EXPECT rather than ASSERT lets the remaining rows run after a
            // wrong answer.
            EXPECT_EQ((machine.*row.ask)(), answer) << row.name << " of model " << number;
        }
    }
    for (const TypeRow& row : kTypeRows) {
        // All twenty codes are asked for each row, so an empty list checks that no type says yes.
        // A code above 19 would go untested until this bound is raised.
        for (int typeCode = 0; typeCode <= 19; ++typeCode) {
            // The expected answer is simply whether the code is listed. For HasMultiSensorToolbar,
            // 9 and 12 must say yes and the other eighteen codes no, so a type granted a feature
            // by mistake fails just like one that lost it.
            const bool yes = std::ranges::find(row.yes, typeCode) != row.yes.end();
            const MachineModel machine{row.number, typeCode};
            EXPECT_EQ((machine.*row.ask)(), yes)
                << row.name << " of model " << row.number << ", type " << typeCode;
        }
    }
}

// Beside a small camera: below 1000, or above 1000 with no quadrant light.
TEST(MachineModel, WidensTheReadOutMarginBelowAndAbove1000) {
    struct Case {
        int number;
        // The light is passed with the question and is not part of the machine, which is why each
        // number appears with and without it.
        bool quadrantLight, wide;
    };
    // Model 1000 belongs to neither side and stays narrow with or without the light. Both
    // comparisons must therefore be strict: counting 1000 among the larger models would fail the
    // case without a light, and counting it among the smaller ones would fail both.
    for (const Case& c :
         {Case{999, true, true}, Case{999, false, true}, Case{1000, false, false},
          Case{1000, true, false}, Case{1001, false, true}, Case{1001, true, false}}) {
        EXPECT_EQ(MachineModel(c.number, Edition::Video).WidensReadOutMargin(c.quadrantLight),
                  c.wide)
            << c.number << (c.quadrantLight ? " with" : " without") << " a quadrant light";
    }
}

// The Vision type keeps its backup under a name of its own.
TEST(MachineModel, NamesTheBackupByType) {
    // The text is compared by its characters, not by its address. The extra parentheses round the
    // expression are needed because the preprocessor would otherwise take the comma inside the
    // braces as the end of a macro argument.
    EXPECT_STREQ((MachineModel{1000, Edition::Vision}.BackupFileName()), "Backup.imr");
    // Three types stand for the rest here, so another type with a name of its own would not be
    // noticed.
    for (const int typeCode : {0, 7, 9})
        EXPECT_STREQ((MachineModel{1000, typeCode}.BackupFileName()), "Backup.prg") << typeCode;
}

// Only the two video types count model 100 as small and start series 1 again at 110.
TEST(MachineModel, TellsModel100ApartByItsType) {
    // Both answers are held together because the two questions share a boundary on which the types
    // disagree, and a change to one must be weighed against the other.
    struct Case {
        int number, typeCode;
        bool small, series1;
    };
    // Model 100 is small on types 7 and 18 but of series 1 on type 9. Model 105 is of series 1 on
    // type 1 and neither of the two on type 7, where the series resumes by 110. No case answers
    // yes to both.
    for (const Case& c :
         {Case{100, 7, true, false}, Case{100, 18, true, false}, Case{105, 7, false, false},
          Case{105, 1, false, true}, Case{100, 9, false, true}, Case{110, 7, false, true}}) {
        const MachineModel machine{c.number, c.typeCode};
        EXPECT_EQ(machine.IsSmall(), c.small) << c.number << " of type " << c.typeCode;
        EXPECT_EQ(machine.IsSeries1(), c.series1) << c.number << " of type " << c.typeCode;
    }
}

TEST(MachineModel, OffersShapePlanesAbove4000OrOnTheMultiSensorType) {
    // Either condition is enough. On the video type the answer turns between 4000 and 4001, while
    // the multi-sensor type says yes even at model 1, far below that limit.
    EXPECT_FALSE((MachineModel{4000, Edition::Video}.OffersShapePlanes()));
    EXPECT_TRUE((MachineModel{4001, Edition::Video}.OffersShapePlanes()));
    EXPECT_TRUE((MachineModel{1, Edition::MultiSensor}.OffersShapePlanes()));
}

TEST(MachineModel, NamesTheModelsOfFourTypes) {
    // The second table asks the same question at the same number for all twenty codes, so a change
    // to this group of types has to be made in both places.
    for (const int typeCode : {7, 9, 10, 18})
        EXPECT_TRUE((MachineModel{2000, typeCode}.HasModelNames())) << typeCode;
    for (const int typeCode : {1, 12, 13, 17})
        EXPECT_FALSE((MachineModel{2000, typeCode}.HasModelNames())) << typeCode;
}

TEST(MachineModel, OffersCameraMappingOnTheVideoAndMultiSensorTypesAlone) {
    // 101 is the lowest number at which these types say yes; the second table shows that at 100
    // none does.
    for (const int typeCode : {7, 9, 18})
        EXPECT_TRUE((MachineModel{101, typeCode}.OffersCameraMapping())) << typeCode;
    // These are asked at 1000, well above the limit, so that a no comes from the type and not from
    // a number that is too low.
    for (const int typeCode : {1, 10, 12, 13})
        EXPECT_FALSE((MachineModel{1000, typeCode}.OffersCameraMapping())) << typeCode;
}

TEST(MachineModel, MeasuresWithoutImageOnTheProbingTypes) {
    // The number stays at 1000 and only the type varies. Codes missing from both lists here, such
    // as 0 and 19, are covered by the row for the same question in the second table.
    for (const int typeCode : {1, 7, 9, 10, 12, 14, 17, 18})
        EXPECT_FALSE((MachineModel{1000, typeCode}.MeasuresWithoutImage())) << typeCode;
    for (const int typeCode : {13, 15, 16})
        EXPECT_TRUE((MachineModel{1000, typeCode}.MeasuresWithoutImage())) << typeCode;
}

TEST(MachineModel, ChoosesImageOnlyPanelsUpToModel10OfThatTypeAlone) {
    // Both the type and the number must fit. Model 100 is refused, although IsSmall counts it as
    // small again on the video type, so this question cannot be built from that rule.
    EXPECT_TRUE((MachineModel{10, Edition::ImageOnly}.IsSmallImageOnly()));
    EXPECT_FALSE((MachineModel{11, Edition::ImageOnly}.IsSmallImageOnly()));
    EXPECT_FALSE((MachineModel{100, Edition::ImageOnly}.IsSmallImageOnly()));
    EXPECT_FALSE((MachineModel{10, Edition::Video}.IsSmallImageOnly()));
}

TEST(MachineModel, IsModel1OfTheVideoTypeWhenNothingIsNamed) {
    // A const object without an initialiser compiles only because the class supplies its own
    // starting values.
    const MachineModel machine;
    EXPECT_EQ(machine.Number(), 1);
    EXPECT_EQ(machine.TypeCode(), Edition::Video);
    // This follows from the two defaults together, as the first table has model 1 of the video
    // type as small. Changing either default also changes which features a machine shows before a
    // model is named.
    EXPECT_TRUE(machine.IsSmall());
}

}  // namespace
}  // namespace kep
