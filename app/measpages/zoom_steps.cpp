/*
 * Puts two different stores of zoom steps behind one interface. One adapter copies between
 * ZoomStep and the lens records of CZoom; the other does the same with the numbered settings and
 * parameters of CMotion. ZoomSteps::Of picks one of them by the controller's zoom type, and
 * callers then work with the base class alone. Neither adapter keeps step values itself: a read
 * asks the device object and a write changes it at once, while the zoom file is written by Save.
 */
#include "app/measpages/zoom_steps.h"

#include <string>

#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/zoom/lens.h"
#include "devbase/zoom/zoom.h"

namespace kep {
namespace {

// ZoomStep::lights has this many elements, and the loops below index it without another check, so
// the two sizes must stay equal.
constexpr int kLightSlots = 3;

/// The zoom's own table of `CLens` records, written to the current objective's zoom file.
class LensTableSteps : public ZoomSteps {
public:
    LensTableSteps(CZoom& zoom, const OpticsSettings& optics) : m_zoom{zoom}, m_optics{optics} {}

    int Count() const override { return m_zoom.GetTotalLens(); }

    // The result is a copy, so a caller that changes it has to hand it back through Set for the
    // lens to take the new values.
    std::optional<ZoomStep> Get(int step) const override {
        const CLens* lens = m_zoom.GetLens(step);
        if (!lens)
            return std::nullopt;
        ZoomStep values{.standard = lens->setting,
                        .sizeX = lens->factorX,
                        .sizeY = lens->factorY,
                        .target = lens->target,
                        .offset = {lens->offset[0], lens->offset[1]},
                        .pixelX = lens->pixelX,
                        .pixelY = lens->pixelY};
        for (int slot = 0; slot < kLightSlots; ++slot)
            values.lights[slot] = lens->lightLevels[slot];
        return values;
    }

    void Set(int step, const ZoomStep& values) override {
        CLens* lens = m_zoom.GetLens(step);
        if (!lens)
            return;
        lens->setting = values.standard;
        lens->factorX = values.sizeX;
        lens->factorY = values.sizeY;
        lens->target = values.target;
        lens->offset[0] = values.offset[0];
        lens->offset[1] = values.offset[1];
        lens->pixelX = values.pixelX;
        lens->pixelY = values.pixelY;
        for (int slot = 0; slot < kLightSlots; ++slot)
            lens->lightLevels[slot] = values.lights[slot];
    }

    void SetPixel(int step, double x, double y) override { m_zoom.SetPixel(step, x, y); }
    void MoveTo(int step) override { m_zoom.MoveToLens(step); }
    bool IsMoveDone() override { return m_zoom.IfMoveDone(kAllAxes); }
    bool DrivesEngine() const override { return false; }

    // ZoomStep::offset holds X and Y alone, so Get and Set leave out axis 2; the Z offset goes
    // through this pair of methods.
    double Offset(int step, int axis) const override { return m_zoom.GetOffset(step, axis); }
    void SetOffset(int step, int axis, double value) override {
        m_zoom.SetOffset(step, axis, value);
    }
    int Reference() const override { return m_zoom.GetReference(); }
    void SetReference(int step) override { m_zoom.SetReference(step); }

    bool Save() override {
        // Comes before the write, so that the file receives what follows from the present pixel
        // sizes.
        m_zoom.Updatelens();
        return m_zoom.SaveCfg(ObjectiveName());
    }
    std::filesystem::path File() const override { return m_zoom.CfgPath(ObjectiveName()); }

private:
    // The objective is looked up at each call, so Save and File follow a change of objective. An
    // index outside the list gives an empty name: with two objectives, 0 and 1 are named, while -1
    // and 2 are not. The view points into the settings' own string and is meant for immediate use.
    std::string_view ObjectiveName() const {
        const int objective = m_optics.curObjective;
        const bool named = objective >= 0 && objective < std::ssize(m_optics.objectives);
        return named ? std::string_view{m_optics.objectives[objective]} : std::string_view{};
    }

    CZoom& m_zoom;
    const OpticsSettings& m_optics;
};

/// The controller's numbered settings and parameters, one block of each a value.
class ControllerSteps : public ZoomSteps {
public:
    explicit ControllerSteps(CMotion& motion) : m_motion{motion} {}

    int Count() const override { return m_motion.GetZoomLens(); }

    // Steps run from 0 to Count() - 1: with a count of 5, step 4 is read and step 5 gives an empty
    // result.
    std::optional<ZoomStep> Get(int step) const override {
        if (step < 0 || step >= Count())
            return std::nullopt;
        using enum MotionParameter;
        ZoomStep values{
            .standard = m_motion.GetSetting(LensTypeSetting(step)),
            .sizeX = Value(LensFactorX, step),
            .sizeY = Value(LensFactorY, step),
            .target = {Value(LensTargetX, step), Value(LensTargetY, step),
                       Value(LensTargetZ, step)},
            .offset = {Value(LensOffsetX, step), Value(LensOffsetY, step)},
            .pixelX = Value(LensPixelX, step),
            .pixelY = Value(LensPixelY, step),
        };
        for (int slot = 0; slot < kLightSlots; ++slot)
            values.lights[slot] =
                static_cast<std::uint16_t>(m_motion.GetSetting(LensLightSetting(step, slot)));
        return values;
    }

    void Set(int step, const ZoomStep& values) override {
        if (step < 0 || step >= Count())
            return;
        using enum MotionParameter;
        m_motion.SetSetting(LensTypeSetting(step), values.standard);
        for (int slot = 0; slot < kLightSlots; ++slot)
            m_motion.SetSetting(LensLightSetting(step, slot), values.lights[slot]);
        SetPixel(step, values.pixelX, values.pixelY);
        m_motion.SetParameter(LensParameter(LensFactorX, step), values.sizeX);
        m_motion.SetParameter(LensParameter(LensFactorY, step), values.sizeY);
        // Get reads Y and Z through blocks of their own, while this loop reaches them by axis from
        // LensTargetX. Axis 1 of LensTargetX must therefore stay the same parameter as
        // LensTargetY, and axis 2 the same as LensTargetZ, or a value set here would not be the
        // one read back.
        for (int axis = 0; axis < 3; ++axis)
            m_motion.SetParameter(LensParameter(LensTargetX, step, axis), values.target[axis]);
        m_motion.SetParameter(LensParameter(LensOffsetX, step), values.offset[0]);
        m_motion.SetParameter(LensParameter(LensOffsetY, step), values.offset[1]);
    }

    // Expects a step within Count(); Set has checked it before it calls this.
    void SetPixel(int step, double x, double y) override {
        m_motion.SetParameter(LensParameter(MotionParameter::LensPixelX, step), x);
        m_motion.SetParameter(LensParameter(MotionParameter::LensPixelY, step), y);
    }
    void MoveTo(int step) override { m_motion.ChangeZoomLens(step); }
    bool IsMoveDone() override { return true; }
    bool DrivesEngine() const override { return true; }

    double Offset(int step, int axis) const override {
        return m_motion.GetParameter(LensParameter(MotionParameter::LensOffsetX, step, axis));
    }
    void SetOffset(int step, int axis, double value) override {
        m_motion.SetParameter(LensParameter(MotionParameter::LensOffsetX, step, axis), value);
    }
    int Reference() const override { return m_motion.GetSetting(MotionSetting::ReferenceLens); }
    void SetReference(int step) override {
        m_motion.SetSetting(MotionSetting::ReferenceLens, step);
    }

    bool Save() override {
        m_motion.UpdateZoomPixel();
        return m_motion.WriteZoomLogFile();
    }
    std::filesystem::path File() const override { return m_motion.ZoomFilePath(); }

private:
    double Value(MotionParameter block, int step) const {
        return m_motion.GetParameter(LensParameter(block, step));
    }

    CMotion& m_motion;
};

}  // namespace

// The zoom type is read once, here. If it changes later, an object already made keeps working on
// the table it was made for. The devices and the optics settings are borrowed and must outlive the
// result.
std::unique_ptr<ZoomSteps> ZoomSteps::Of(CMotion& motion, CZoom& zoom,
                                         const OpticsSettings& optics) {
    if (motion.GetZoomType() >= ZoomFrontEnd::kControllerZoomType)
        return std::make_unique<ControllerSteps>(motion);
    return std::make_unique<LensTableSteps>(zoom, optics);
}

}  // namespace kep
