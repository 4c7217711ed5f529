// Makes a Get User Command and a User Output step, runs each once, and prints whether the step was
// made and whether its run succeeded.
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"
#include "engine/core/run_struct.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"

#include <fmt/format.h>

#include <filesystem>

int main() {
    using namespace kep;
    CEngine engine;
    engine.SetPath(std::filesystem::current_path());
    engine.Start();
    for (const StepKind kind : {StepKind::GetUserCommand, StepKind::UserOutput}) {
        const int before = engine.GetTotal();
        const bool made =
            engine.Edit(kind, 0) == TeachResult::Accepted && engine.GetTotal() > before;
        CItem* item = made ? engine.GetItem(engine.GetTotal() - 1) : nullptr;
        RUN_STRUCT run;
        const bool ran = item && engine.GetFeature(*item)->Run(*item, run);
        fmt::print("{}: {}, {}\n", item ? item->m_strName : "-", made ? "made" : "not made",
                   ran && item->Succeeded() ? "succeeded" : "failed");
    }
    engine.Stop();
}
