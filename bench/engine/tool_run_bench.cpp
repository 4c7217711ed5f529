// A program of tool steps run on a stored picture, against the same tools measuring without a
// program around them: the run may add at most a third to the tools' own time, so that the
// engine's share of it stays under a quarter.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "limit.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr ToolSize kAboutTheEdge{60, 140};

/// A workstation that looks at a stored picture of a disc, the circle tool laid over its edge.
/// The stage is empty, so only the picture has the disc.
struct OnAStoredPicture {
    OnAStoredPicture() {
        const auto file = ws.installation / "disc.bmp";
        CVision& camera = *ws.engine.Vision();
        camera.Snap();
        CLeadImage picture;
        if (!picture.Create(camera.GetImageSize(), 24) ||
            !camera.FillBitmap(picture.AccessBitmap(), Rect::Of(picture.GetSize()), 24) ||
            !picture.Save(file))
            throw std::runtime_error{"The picture was not saved"};
        ws.Place(Part{});

        ws.engine.AssignVision(CameraSlot::Still, std::make_unique<CLeadVision>(still));
        if (!ws.engine.ChangeVision(CameraSlot::Still) || !ws.engine.Vision()->OpenFile(file))
            throw std::runtime_error{"The picture did not open"};
        PlaceTool(ws, ToolType::Circle, {ws.engine.GetImageCenter(), kAboutTheEdge});
    }

    CDibImage still;
    Workstation ws{Part{}.Disc({0.003_mm, 0.004_mm}, 2.0_mm)};
};

void ToolsAlone(benchmark::State& state) {
    OnAStoredPicture station;
    for ([[maybe_unused]] auto run : state) {
        for (int tool = 0; tool < state.range(0); ++tool) {
            if (!station.ws.engine.ProcessTool())
                state.SkipWithError("no circle");
        }
    }
}
BENCHMARK(ToolsAlone)->Arg(1'000)->Unit(benchmark::kMillisecond);

void RunToolSteps(benchmark::State& state) {
    OnAStoredPicture station;
    Workstation& ws = station.ws;
    while (ws.engine.GetTotal() < state.range(0))
        ws.TeachActiveTool();
    for ([[maybe_unused]] auto run : state) {
        if (!ws.Run())
            state.SkipWithError("the run stopped");
    }
}
BENCHMARK(RunToolSteps)->Arg(1'000)->Unit(benchmark::kMillisecond);

const Limit kEngineShareUnderAQuarter{"RunToolSteps/1000", "ToolsAlone/1000", 4.0 / 3.0};

}  // namespace
}  // namespace kep
