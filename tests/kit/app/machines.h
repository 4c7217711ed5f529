// Every machine that an installation can name and that the operator's guide walks, in one table, so
// that a walk over the window or over the first measurement meets them all:
//
//     INSTANTIATE_TEST_SUITE_P(Machines, Walk, testing::ValuesIn(kMachines), MachineName);
#pragma once

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/machine/machine_model.h"
#include "sim/sample_part.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/temp_installation.h"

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

    /// Makes the demo installation in `home` with the program `makeDemo`, from the shared files
    /// in `share` (that of `--machine` on a simulated machine), and gives the start on its sample
    /// program and the good part: under the lens, or its picture opened. Empty when it cannot be
    /// made.
    std::optional<ProgramSpec> DemoSpec(const TempFolder& home,
                                        const std::filesystem::path& makeDemo,
                                        const std::filesystem::path& share) const {
        const std::string command =
            fmt::format("'{}' {} '{}' '{}' 2>/dev/null", makeDemo.string(),
                        simulated ? "--machine" : "", share.string(), home.Path().string());
        if (std::system(command.c_str()) != 0)
            return std::nullopt;
        ProgramSpec spec = Spec();
        spec.profile = home.Read("Settings/kep.ini");
        spec.options.program = home / "Program/sample.prg";
        if (simulated) {
            spec.part = SamplePart(SampleCondition::Good);
            spec.optics = SampleOptics();
        } else {
            spec.options.image = home / "Image/good.bmp";
        }
        return spec;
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
