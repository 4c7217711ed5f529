// A table of whether commands are enabled, state by state: each row lists the command's answer in
// every state of the table, in the table's order.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/ui/language/phrase.h"
#include "tests/kit/ui/ui_test.h"

namespace kep {

struct EnablingState {
    std::string name;
    std::function<void()> set;
};

struct EnablingRow {
    CommandId id;
    std::vector<bool> enabled;
};

/// `leave` takes each state back before the next is set.
inline void ExpectCommandTable(std::span<const EnablingState> states,
                               std::span<const EnablingRow> rows,
                               const std::function<void()>& leave) {
    for (std::size_t state = 0; state < states.size(); ++state) {
        states[state].set();
        for (const EnablingRow& row : rows) {
            ASSERT_EQ(row.enabled.size(), states.size()) << Phrase{row.id}.Name();
            EXPECT_EQ(TestApplication().Commands().IsEnabled(row.id), row.enabled[state])
                << Phrase{row.id}.Name() << " " << states[state].name;
        }
        leave();
    }
}

}  // namespace kep
