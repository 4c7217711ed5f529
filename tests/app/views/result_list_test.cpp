#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/frames/panes/result_lists.h"
#include "app/views/result_view.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class ResultList : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true}); }

    void AddResult(std::string name, ResultType type) {
        CResult result{type, ResultUnit::Length, 0, 1.0, 1.0, 0.01, 0.01};
        result.m_strName = std::move(name);
        Engine().AddResult(std::move(result));
    }

    std::vector<std::string> ResultNames() {
        std::vector<std::string> names;
        for (int index = 0; index < Engine().GetResultTotal(); ++index)
            names.push_back(Engine().GetResult(index)->m_strName);
        return names;
    }
};

/// Rows that are not listed leave gaps between the row numbers and the results' places.
TEST_F(ResultList, DeletingARowDeletesItsOwnResult) {
    Engine().GetControl().resultScope = ResultScope::Measurements;
    AddResult("F1", ResultType::FeaturePosition);
    AddResult("D1", ResultType::PlusMinus);
    AddResult("F2", ResultType::FeaturePosition);
    AddResult("D2", ResultType::PlusMinus);
    CResultView& view = *Doc().FindView<CResultView>();
    Doc().UpdateAllViews(Hint::Reloaded);
    ASSERT_EQ(view.Model().rowCount(), 2);

    view.List().setCurrentIndex(view.Model().index(1, 0));
    Command(CommandId::DeleteResult);
    EXPECT_THAT(ResultNames(), testing::ElementsAre("F1", "D1", "F2"));
    EXPECT_EQ(view.Model().rowCount(), 1);

    // No row chosen: nothing goes.
    view.List().setCurrentIndex({});
    App().SendCommand(CommandId::DeleteResult);
    EXPECT_THAT(ResultNames(), testing::ElementsAre("F1", "D1", "F2"));
}

}  // namespace
}  // namespace kep
