// How long the program list and the result list take to catch up with a long program and many
// results. The figures are recorded in every build; only an optimised one is held to 50 ms.

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/frames/panes/result_lists.h"
#include "app/views/program_view.h"
#include "app/views/result_view.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr int kRows = 10000;

class LongLists : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000, .simulated = true}); }

    /// The milliseconds of an update of all views and the repaint of one.
    double Refresh(Hint hint, QWidget& shown) {
        Doc().UpdateAllViews(hint);
        shown.repaint();
        const auto start = std::chrono::steady_clock::now();
        Doc().UpdateAllViews(hint);
        shown.repaint();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }
};

TEST_F(LongLists, RefreshWithinFiftyMilliseconds) {
    for (int i = 0; i < kRows; ++i)
        AddPlainStep("P" + std::to_string(i + 1));
    Engine().GetControl().resultLimit = kRows;
    for (int i = 0; i < kRows; ++i) {
        CResult result{
            ResultType::PlusMinus, ResultUnit::Length, 0, 1.0 + i * 1e-4, 1.0, 0.01, 0.01};
        result.m_strName = "D" + std::to_string(i + 1);
        Engine().AddResult(std::move(result));
    }
    CProgramView& program = *Doc().FindView<CProgramView>();
    CResultView& results = *Doc().FindView<CResultView>();
    [[maybe_unused]] WindowDriver window = Window();
    Engine().ChangeActiveTo(kRows / 2);

    const double programMs = Refresh(Hint::ProgramChanged, *program.viewport());
    const double resultMs = Refresh(Hint::Reloaded, *results.List().viewport());
    ASSERT_EQ(program.Model().rowCount(), kRows);
    ASSERT_EQ(results.Model().rowCount(), kRows);
    RecordProperty("ProgramListMilliseconds", std::to_string(programMs));
    RecordProperty("ResultListMilliseconds", std::to_string(resultMs));
    std::printf("%d rows: program list %.2f ms, result list %.2f ms\n", kRows, programMs, resultMs);
#ifdef NDEBUG
    EXPECT_LT(programMs, 50.0);
    EXPECT_LT(resultMs, 50.0);
#endif
}

}  // namespace
}  // namespace kep
