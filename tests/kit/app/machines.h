// Every machine that an installation can name and that the operator's guide walks, in one table, so
// that a walk over the window or over the first measurement meets them all:
//
//     INSTANTIATE_TEST_SUITE_P(Machines, Walk, testing::ValuesIn(kMachines), MachineName);
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/machine/machine_model.h"
#include "tests/kit/app/program_test.h"

namespace kep {

struct Machine {
    /// What the machine is called in a test's name and in its screenshots.
    const char* name;
    int model;
    int typeCode;
    /// A simulated stage and camera, which show the sample part live; the others look at its
    /// pictures.
    bool simulated;
    /// More lines of the installation's description.
    const char* more = "";

    /// The start as the demo installation gives it, before a program or a picture is named.
    ProgramSpec Spec() const {
        return {.model = model, .typeCode = typeCode, .simulated = simulated, .machine = more};
    }
};

constexpr Machine kMachines[] = {
    {"model1", 1, Edition::Video, false},
    {"model10", 10, Edition::Video, false},
    {"imageonly", 10, Edition::ImageOnly, false},
    {"demo", 30, Edition::Video, false},
    {"inspection", 30, Edition::Inspection, false},
    {"simulated", 3000, Edition::Video, true},
    {"laser", 3000, Edition::Video, true, "Laser=simulated\n"},
    {"matrix", 5000, Edition::Video, true},
};

inline std::string MachineName(const testing::TestParamInfo<Machine>& info) {
    return info.param.name;
}

}  // namespace kep
