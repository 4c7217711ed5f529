// Program tests that save the program and open it again, to see what of a step its file keeps.
#pragma once

#include <filesystem>
#include <string>

#include "tests/kit/app/program_test.h"

namespace kep {

class ReopeningTest : public ProgramTest {
protected:
    /// The step called `name`, as the saved and opened program has it. The name is copied, as the
    /// step that it may belong to goes with the old program.
    const CItem& SaveAndReopen(const std::string name) {
        const std::filesystem::path program = home / "Program" / "reopened.prg";
        desktop.WillChoose(program);
        Command(CommandId::SaveAs);
        EXPECT_TRUE(Doc().OpenPartFile(program));
        const CItem* item = Engine().GetItem(name);
        EXPECT_TRUE(item) << name;
        return *item;
    }
};

}  // namespace kep
