// For tests of step handlers: a workstation whose program the test fills with finished steps.
#pragma once

#include "engine/core/records/item_array.h"
#include "engine/geometry/point.h"
#include "tests/kit/engine/workstation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kep {

class HandlerFixture : public testing::Test {
protected:
    HandlerFixture() {
        ws.Control().axes = 3;
        ws.Control().displayDigits = 4;
    }

    /// A valid step at the end of the program, or an internal item if its name says so.
    CItem& AddStep(const std::string& name, KindMask kinds, const CDPoint& at = {}) {
        CItem item;
        item.m_strName = name;
        item.Set(kinds);
        item.SetValid(true);
        at.SetPoint(item);
        (name.starts_with('.') ? ws.engine.GetTeachItems() : ws.engine.GetProgramItems())
            .AddItem(std::move(item));
        return ws.Item(name);
    }

    /// An item named "Step" that is not in the program.
    static CItem BuiltOn(std::vector<std::string> sources) {
        CItem item;
        item.m_strName = "Step";
        item.m_arrName = std::move(sources);
        return item;
    }

    std::vector<std::string> SetupLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < ws.engine.GetSetupArraySize(); ++i)
            lines.push_back(ws.engine.GetSetupString(i));
        return lines;
    }

    Workstation ws;
};

}  // namespace kep
