/*
 * Checks the step that files a text, or the value of another step, as a result. A step is made
 * either through `Edit`, where `onSetup` plays the dialog, or through `Create` as a text program
 * does; running it then files one result. The tests compare the labels of all results filed so
 * far, so the number of reports is checked along with their wording.
 */
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/run_struct.h"
#include "engine/steps/results/add_result_feature.h"
#include "engine/textprog/variable_array.h"
#include "tests/kit/engine/handler_fixture.h"

using testing::ElementsAre;

namespace kep {
namespace {

class AddResult : public HandlerFixture {
protected:
    CFeature& Handler() { return *ws.engine.GetFeature(StepKind::AddResult); }

    /// Made by a text program, so without a dialog or a first report.
    CItem& AddReporting(const std::string& source) {
        CItem item;
        item.m_arrName = {source};
        EXPECT_TRUE(Handler().Create(std::move(item)));
        // A created step goes to the end of the program, so the last item is the new one.
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }

    // One "step name: text" for each result, in filing order. On the way it checks that every
    // result has the type and unit of a report, so each test that reads the labels covers these
    // too.
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (int i = 0; i < ws.engine.GetResultTotal(); ++i) {
            const CResult& result = *ws.engine.GetResult(i);
            EXPECT_EQ(result.m_wType, ResultType::Other);
            EXPECT_EQ(static_cast<int>(result.m_wUnit), 100);
            labels.push_back(result.m_strName + ": " + result.m_strTitle);
        }
        return labels;
    }

    // Every call gets a fresh `RUN_STRUCT`, so nothing carries over from an earlier run of the
    // line.
    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return Handler().Run(item, run);
    }
};

TEST_F(AddResult, ATypedTextIsFiledAtOnceAndAtEveryRunAndSurvivesSaving) {
    // Set before the step is made, because the new step takes its plus tolerance from this
    // default.
    ws.Control().defaultPlus = 0.002;
    ws.engine.onSetup = [](CItem& item) {
        AddResultStep{item}.SetText("Batch 12");
        return true;
    };
    ASSERT_EQ(ws.engine.Edit(StepKind::AddResult), TeachResult::Accepted);
    const CItem& made = *ws.engine.GetItem(0);
    // Kept as a string of its own, since it is still compared after `FileNew` has put away the
    // program that `made` belongs to.
    const std::string label = made.m_strName + ": Batch 12";
    EXPECT_THAT(Labels(), ElementsAre(label));
    ASSERT_EQ(made.m_arrResult.size(), 1U);
    EXPECT_EQ(made.m_arrResult[0].m_dPlus, 0.002);

    const auto file = ws.installation->ProgramFolder() / "text.prg";
    ASSERT_TRUE(ws.engine.FileSave(file));
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(file));
    CItem& item = *ws.engine.GetItem(0);
    EXPECT_EQ(Handler().GetString(0, item), "Add Result (Batch 12)");
    ASSERT_TRUE(Handler().GetSetup(item, 0));
    EXPECT_THAT(SetupLines(), ElementsAre("Add Result", "Batch 12"));

    // Drops the report filed during teaching, so that the two labels below come from the two runs
    // alone.
    ws.engine.ClearResults();
    ASSERT_TRUE(RunLine(item));
    ASSERT_TRUE(RunLine(item));
    EXPECT_THAT(Labels(), ElementsAre(label, label));
}

TEST_F(AddResult, ACancelledSetUpMakesNothingAndFilesNothing) {
    // Returning false stands for Cancel: neither a step nor a result may remain.
    ws.engine.onSetup = [](CItem&) { return false; };
    EXPECT_EQ(ws.engine.Edit(StepKind::AddResult), TeachResult::Refused);
    EXPECT_EQ(ws.engine.GetTotal(), 0);
    EXPECT_EQ(ws.engine.GetResultTotal(), 0);
}

// One kind of source and what a run makes of it, both in the filed label and in the step's own
// text.
struct SourceCase {
    KindBit kind;
    std::string text;  ///< The source's text 1: the name of the variable or of the value.
    double unitFactor;
    std::string label;
    std::string kept;  ///< The step's text afterwards.
};

class AddResultOf : public AddResult, public testing::WithParamInterface<SourceCase> {};

// A count is looked up by name among the variables, and a missing one empties the label and the
// step's text. A math source gives its value times the unit factor: 1.5 / 25.4 = 0.059055. A
// circle has no value to report, so the label is empty, but the step keeps its text.
const SourceCase kSources[] = {
    {KindBit::Count, "parts", 1.0, "parts = 7", "parts = 7"},
    {KindBit::Count, "missing", 1.0, "", ""},
    {KindBit::Math, "gap", 1.0, "gap = 1.500000", "gap = 1.500000"},
    {KindBit::Math, "gap", 1 / 25.4, "gap = 0.059055", "gap = 0.059055"},
    {KindBit::Circle, "gap", 1.0, "", "as before"},
};
INSTANTIATE_TEST_SUITE_P(Each, AddResultOf, testing::ValuesIn(kSources));

TEST_P(AddResultOf, ReportsTheSourcesValue) {
    const SourceCase& c = GetParam();
    ws.engine.GetVariables().AddInt("parts", 7);
    ws.Control().unitFactor = c.unitFactor;
    CItem& source = AddStep("Source", {c.kind});
    source.m_strTitle = c.text;
    source.m_dData1 = 1.5;
    CItem& step = AddReporting("Source");
    // A known text beforehand shows whether the run replaces, empties or keeps it.
    AddResultStep{step}.SetText("as before");
    // Making the step through `Create` files nothing; the first report comes with the run.
    EXPECT_EQ(ws.engine.GetResultTotal(), 0);
    EXPECT_EQ(Handler().GetString(0, step), "Add Result (Source)");

    ASSERT_TRUE(RunLine(step));
    EXPECT_THAT(Labels(), ElementsAre(step.m_strName + ": " + c.label));
    EXPECT_EQ(AddResultStep{step}.Text(), c.kept);
}

TEST_F(AddResult, ASourceThatIsGoneGivesAnEmptyReport) {
    CItem& step = AddReporting("Gone");
    // No step is called "Gone", yet the line succeeds and files a result with an empty text, so
    // the program can go on.
    ASSERT_TRUE(RunLine(step));
    EXPECT_THAT(Labels(), ElementsAre(step.m_strName + ": "));
}

}  // namespace
}  // namespace kep
