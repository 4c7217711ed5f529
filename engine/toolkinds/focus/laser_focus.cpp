#include "engine/toolkinds/focus/laser_focus.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

#include "devbase/laser/laser.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/message_box.h"
#include "engine/devices/laser_settings.h"
#include "engine/devices/zoom_source.h"
#include "engine/engine.h"
#include "engine/toolkinds/focus/focus_axis.h"
#include "platform/drawing/picture.h"

namespace kep {
namespace {

// Levels of the auxiliary light output.
constexpr int kBeamOff = 1000;
constexpr int kBeamOn = 1100;

/// The change of grey, summed down a column, below which there is no beam.
constexpr double kFaintestBeam = 10000.0;
/// The spot is narrower than this to either side of its brightest column.
constexpr int kSpotReach = 50;
constexpr int kLastCalibratedLens = 10;
constexpr double kFlatTangent = 1e-10;

int CurrentLens(const CEngine& engine) {
    const CMotion* controller = ZoomController(engine);
    const CZoom* zoom = MotorisedZoom(engine);
    return std::max(controller ? controller->GetZoomCurLens()
                    : zoom     ? zoom->GetCurLensIndex()
                               : 0,
                    0);
}

/// Empty when no frame comes.
Picture PhotographWithBeam(CEngine& engine, int level, Milliseconds delay) {
    engine.Motion()->SetLightAux(level);
    Sleep(100ms + delay);
    CVision& camera = engine.ToolCamera();
    Picture picture{camera.GetImageSize(), camera.GetBits() == 8 ? 8 : 24};
    camera.Snap();
    if (!camera.FillBitmap(picture.Bytes(), Rect::Of(picture.GetSize()), picture.Bits()))
        return {};
    return picture;
}

/// For each column of the image, how much the beam changes it. A red beam shows in a pixel's third
/// byte and a blue one in its first. In a grey image the third byte is that of the next pixel but
/// one, which the calibrated focus columns allow for.
std::vector<double> MeasureBeamProfile(CEngine& engine) {
    const Picture off = PhotographWithBeam(engine, kBeamOff, 0ms);
    const Picture on =
        PhotographWithBeam(engine, kBeamOn, Milliseconds{engine.GetLaserFocusDelay()});
    engine.Motion()->SetLightAux(kBeamOff);
    if (on.IsEmpty() || on.GetSize() != off.GetSize() || on.Bits() != off.Bits())
        return {};

    const auto changeAt = [dark = off.Bytes(), lit = on.Bytes()](std::size_t byte) {
        return byte < lit.size() ? std::abs(lit[byte] - dark[byte]) : 0;
    };
    const std::size_t pixelBytes = on.Bits() / 8;
    std::vector<double> profile(on.Width());
    for (std::size_t byte = 0; byte < on.Bytes().size(); byte += pixelBytes)
        profile[byte / pixelBytes % profile.size()] += std::max(changeAt(byte), changeAt(byte + 2));
    return profile;
}

/// The centroid of the columns about `peak`, out to the farthest that are over half as bright.
double SpotColumn(std::span<const double> profile, int peak) {
    const auto farthest = [&](int way) {
        int column = peak + way * (kSpotReach - 1);
        while (profile[column] <= profile[peak] / 2)
            column -= way;
        return column;
    };
    double moment = 0.0;
    double total = 0.0;
    for (int column = farthest(-1), last = farthest(1); column <= last; ++column) {
        moment += column * profile[column];
        total += profile[column];
    }
    return moment / total;
}

/// None, too, for a spot so near a side of the image that it may be cut off.
std::optional<double> FindBeamColumn(CEngine& engine) {
    const std::vector<double> profile = MeasureBeamProfile(engine);
    const auto brightest = std::ranges::max_element(profile);
    if (brightest == profile.end() || *brightest < kFaintestBeam) {
        EngineMessageBox("Can not detect Laser Beam");
        return std::nullopt;
    }
    const int peak = static_cast<int>(brightest - profile.begin());
    if (peak <= kSpotReach || peak >= std::ssize(profile) - kSpotReach)
        return std::nullopt;
    return SpotColumn(profile, peak);
}

double HeightCorrection(const CEngine& engine, int lens, double column) {
    const double tangent = std::tan(engine.GetLaserFocusAngle(lens) * std::numbers::pi / 180);
    if (std::abs(tangent) <= kFlatTangent)
        return 0.0;
    const double correction =
        (engine.GetLaserFocusPos(lens) - column) * engine.GetControl().pixelX / tangent;
    return engine.GetLaserFocusDirection() < 0 ? -correction : correction;
}

std::optional<double> CorrectByBeam(CEngine& engine, FocusAxis& axis) {
    const int lens = CurrentLens(engine);
    const auto column = lens <= kLastCalibratedLens ? FindBeamColumn(engine) : std::nullopt;
    const auto start = column ? axis.RestingPosition(200ms) : std::nullopt;
    if (!start)
        return std::nullopt;

    const double correction = HeightCorrection(engine, lens, *column);
    if (std::abs(correction) > engine.GetLaserFocusMaxRange()) {
        EngineMessageBox("Laser focus is out of range");
        engine.SetToolFocusPos(*start);
        return std::nullopt;
    }

    const double height = *start + correction;
    if (engine.GetLaserMessageBox()) {
        EngineMessageBox(fmt::format("{:f}, {:f}, {:f}, {:f}, {:f}, {:f}, {:f}", *column,
                                     axis.LastKnown(), correction, height,
                                     engine.GetLaserFocusPos(lens), engine.GetLaserFocusAngle(lens),
                                     engine.GetControl().pixelX));
    } else {
        if (!axis.StartMove(correction, MoveHint::Focus))
            return std::nullopt;
        Sleep(100ms);
        if (!axis.Wait())
            return std::nullopt;
        Sleep(250ms);
        engine.UpdateFlyMoveThreadPos();
        engine.ReadCurrentFlyPos(false);
    }
    engine.SetToolFocusPos(height);
    return height;
}

/// What the sensor reads in its first moments is not to be trusted.
void WarmUpLaser(CEngine& engine) {
    const LASER_STRUCT& laser = engine.GetLaser();
    const TimePoint start = Now();
    while (Since(start) < Milliseconds{laser.delay} && Sleep(1ms))
        engine.ReadLaser(laser.averageCount);
}

}  // namespace

std::optional<double> FocusByLaserBeam(CEngine& engine, int axis) {
    std::optional<double> height;
    {
        FocusAxis driven{engine, axis};
        height = CorrectByBeam(engine, driven);
    }
    if (height)
        Sleep(250ms);
    return height;
}

std::optional<double> FocusByLaserProbe(CEngine& engine, double range) {
    WarmUpLaser(engine);
    const LASER_STRUCT& laser = engine.GetLaser();
    double reading = 0.0;
    if (!engine.ReadLaser(laser.averageCount, reading))
        return std::nullopt;
    const double correction =
        reading / UnitsPerInch(engine.Laser()->GetUnit()) - laser.focusPosition;
    if (!(std::abs(correction) < range))
        return std::nullopt;

    FocusAxis axis{engine, engine.GetControl().focusAxis};
    if (!axis.StartMove(correction))
        return std::nullopt;
    const auto height = axis.Wait() ? axis.Position() : std::nullopt;
    if (height)
        engine.SetToolFocusPos(*height);
    return height;
}

}  // namespace kep
