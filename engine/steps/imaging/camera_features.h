// Steps that work on the camera's picture rather than on geometry: setting the camera up, saving
// its pictures over a grid of stage positions, and showing a reference picture over the live one.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "devbase/vision/camera_codes.h"
#include "devbase/vision/digital_camera.h"
#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

class CVision;

/// A Camera step: live or frozen video, the camera's input and its picture adjustments.
class CameraStep : public StepView {
public:
    using StepView::StepView;

    /// The adjustments that the settings of a frame grabber stand for, in order.
    static constexpr std::array kAdjustments{
        CameraAdjustment::Brightness, CameraAdjustment::Contrast, CameraAdjustment::Saturation,
        CameraAdjustment::Hue, CameraAdjustment::Sharpness};
    /// Those of a digital camera: exposure, saturation, the red, green, blue and mono gains, and
    /// gamma in hundredths.
    static constexpr std::array kDigitalAdjustments{
        CameraAdjustment{digital_camera::kExposure}, CameraAdjustment{digital_camera::kSaturation},
        CameraAdjustment{digital_camera::kRedGain},  CameraAdjustment{digital_camera::kGreenGain},
        CameraAdjustment{digital_camera::kBlueGain}, CameraAdjustment{digital_camera::kMonoGain},
        CameraAdjustment{digital_camera::kGamma}};
    /// What the settings stand for on this camera.
    static std::span<const CameraAdjustment> AdjustmentsOf(const CVision& camera);

    /// The picture is frozen rather than live.
    bool Freezes() const { return Item().m_wGroup != 0; }
    void SetFreezes(bool freezes) { Edit().m_wGroup = freezes; }
    /// A single change, as the text program's camera command makes, rather than a whole setting.
    bool IsSingleChange() const { return State(kChangeState) >= 1; }
    void SetSingleChange(bool single) { SetState(kChangeState, single); }

    /// From 0; shown counted from 1.
    int Input() const { return Light(0); }
    void SetInput(int input) { SetLight(0, input); }
    /// Adjustment n of the camera's list, 8 bits.
    int Setting(int n) const { return Light(n + 1); }
    /// A value beyond 8 bits is kept as the nearest that fits, not wrapped around.
    void SetSetting(int n, int value) { SetLight(n + 1, std::clamp(value, 0, kLargestSetting)); }
    /// For cameras that only switch inputs: how long the switch takes, in milliseconds.
    int SwitchDelay() const { return Item().m_wLight[1]; }
    /// Shares its word with settings 0 and 4, which such a camera does not use.
    void SetSwitchDelay(int milliseconds) {
        Edit().m_wLight[1] = static_cast<std::uint16_t>(milliseconds);
    }

    /// The single change: 0 the input, 1 to 5 the adjustments of kAdjustments; and its value.
    int ChangeSelector() const { return Item().m_wLight1[1]; }
    int ChangeValue() const { return Item().m_wLight1[2]; }

private:
    static constexpr int kChangeState = 0;
    static constexpr int kLargestSetting = 255;
};

/// A Capture step: one picture per grid position, or one mosaic of them all.
class CaptureStep : public StepView {
public:
    using StepView::StepView;

    enum class Format { Jpeg = 0, Tiff = 1, Bmp = 2 };
    enum class SaveMode { EachPosition = 0, Mosaic = 1 };

    const std::string& Prefix() const { return Item().m_strText; }
    void SetPrefix(std::string prefix) { Edit().m_strText = std::move(prefix); }
    /// Of the mosaic's name.
    const std::string& Suffix() const { return Item().m_strTitle; }
    void SetSuffix(std::string suffix) { Edit().m_strTitle = std::move(suffix); }
    /// The datum frame of the offsets and of the tilt option.
    const std::string& FrameName() const { return Item().m_strRefName; }
    void SetFrameName(std::string name) { Edit().m_strRefName = std::move(name); }

    /// Any number other than TIFF's or BMP's is JPEG.
    Format FileFormat() const;
    void SetFileFormat(Format format) { SetState(kFormatState, format); }
    /// Takes the other step's format number as it stands, known or not.
    void CopyFileFormat(const CaptureStep& other) {
        SetState(kFormatState, other.State(kFormatState));
    }
    /// ".jpg", ".tif" or ".bmp".
    const char* Extension() const;
    bool InCircle() const { return State(kShapeState) == 1; }
    void SetInCircle(bool circle) { SetState(kShapeState, circle); }
    /// Any other number makes the step do nothing.
    int Mode() const { return State(kModeState); }
    void SetMode(SaveMode mode) { SetState(kModeState, mode); }
    bool Focuses() const { return State<bool>(kFocusBit); }
    bool Overwrites() const { return State<bool>(kOverwriteBit); }
    void SetOverwrites(bool on) { SetState(kOverwriteBit, on); }
    bool KeepsInfo() const { return State<bool>(kInfoBit); }
    bool Tilted() const { return State<bool>(kTiltBit); }
    void SetSwitches(bool focus, bool overwrite, bool info, bool tilt) {
        SetState(kFocusBit, focus);
        SetState(kOverwriteBit, overwrite);
        SetState(kInfoBit, info);
        SetState(kTiltBit, tilt);
    }

    int Columns() const { return Item().m_wLight[0]; }
    int Rows() const { return Item().m_wLight[1]; }
    void SetGrid(int columns, int rows) {
        Edit().m_wLight[0] = static_cast<std::uint16_t>(columns);
        Edit().m_wLight[1] = static_cast<std::uint16_t>(rows);
    }
    /// Milliseconds of rest at each position; only 1 to 49999 rest at all.
    int SettleDelay() const { return Item().m_wSubKind; }
    void SetSettleDelay(int delay) { Edit().m_wSubKind = static_cast<std::uint16_t>(delay); }
    double ColumnSpacing() const { return Item().m_dA; }
    double RowSpacing() const { return Item().m_dB; }
    void SetSpacing(double column, double row) {
        Edit().m_dA = column;
        Edit().m_dB = row;
    }
    /// Of the start point, in the datum frame.
    CDPoint Offset() const;
    void SetOffset(const CDPoint& offset) {
        Edit().m_dValue = {offset.x, offset.y, offset.z, Item().m_dValue[3]};
    }

private:
    static constexpr int kFormatState = 0;
    static constexpr int kShapeState = 1;
    static constexpr int kModeState = 2;
    static constexpr int kFocusBit = 16;
    static constexpr int kOverwriteBit = 17;
    static constexpr int kInfoBit = 18;
    static constexpr int kTiltBit = 19;
};

/// An Imaging step: a reference picture shown over the live one for a while.
class ImagingStep : public StepView {
public:
    using StepView::StepView;

    /// 0 as an overlay, 1 blinking.
    int ShowType() const { return Item().m_wLight[0]; }
    void SetShowType(int type) { Edit().m_wLight[0] = static_cast<std::uint16_t>(type); }
    /// The picture comes from the file rather than from the camera.
    bool FromFile() const { return Item().m_wLight[1] == 1; }
    /// 0 the camera, 1 the file.
    int Source() const { return Item().m_wLight[1]; }
    void SetSource(int source) { Edit().m_wLight[1] = static_cast<std::uint16_t>(source); }
    const std::string& File() const { return Item().m_strText; }
    void SetFile(std::string path) { Edit().m_strText = std::move(path); }
    double ShowSeconds() const { return Item().m_dPoint[0]; }
    double BlinkSeconds() const { return Item().m_dPoint[1]; }
    /// Of the overlay, from -10 to 10.
    double Density() const { return Item().m_dPoint[2]; }
    void SetTimesAndDensity(double show, double blink, double density) {
        Edit().m_dPoint = {show, blink, density, Item().m_dPoint[3]};
    }
};

class CCameraFeature : public CFunctionFeature {
public:
    explicit CCameraFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

class CImagingFeature : public CFunctionFeature {
public:
    explicit CImagingFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// Stops the run at the step while the picture is shown, and goes on when it runs again.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

class CCaptureFeature : public CFunctionFeature {
public:
    explicit CCaptureFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    bool Complete(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;

private:
    CDPoint StartPoint(const CItem& item, const RUN_STRUCT& run);
    /// Into the frame of the step and back, with no height above its plane.
    CDPoint Flattened(const CaptureStep& step, CDPoint point);
    /// False when nothing could be saved.
    bool SaveMosaic(const CaptureStep& step);
};

/// The prefix of the next Capture step after one with `prefix`: its number at the end counted
/// on, "Image" giving "Image1" and "Image19" "Image20".
std::string NextCapturePrefix(const std::string& prefix);

/// The name of a picture of a grid, as "Part01_D002_I003": the blanks of the prefix and of the
/// numbers are zeros, except in the last `keep` characters.
std::string CaptureName(const std::string& text, std::size_t keep = 0);

}  // namespace kep
