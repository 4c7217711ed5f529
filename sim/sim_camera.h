// A camera that looks down on a described part from wherever the simulated stage stands.
#pragma once

#include "devbase/vision/live_vision.h"
#include "sim/renderer.h"
#include "sim/still_frames.h"

#include <mutex>
#include <stop_token>
#include <thread>

namespace kep {

class SimStage;

class CSimCamera : public CLiveVision {
public:
    /// Ready to snap. `stage` must outlive the camera.
    explicit CSimCamera(const SimStage& stage, Part part = {}, const Optics& optics = {});

    /// Takes the old part off the stage and lays this one on it.
    void Place(Part part);
    Part GetPart() const;
    /// The pixel size is that with the stage's zoom at home.
    void SetOptics(const Optics& optics);
    Optics GetOptics() const;

    /// Answers its picture settings as a digital camera does: exposure, saturation, the colour and
    /// mono gains and gamma, each with its limits, and a white balance and an automatic exposure
    /// on demand.
    int GetAdjustment(CameraAdjustment what) const override;
    void SetAdjustment(CameraAdjustment what, int value) override;
    /// Also puts the picture settings back to their standards.
    void Reset() override;

    /// Row `row` of a frame exposed now, 8 bits deep and one pixel high, rendered alone: what a
    /// whole frame would show there, with noise of its own. It does not wait for a frame being
    /// rendered. Empty when the row is not in the frame.
    Picture ExposeRow(int row) const;

protected:
    std::shared_ptr<const Picture> FetchFrame() override;
    void SetStreaming(bool on) override;

private:
    /// Where the stage stands, and how it lights and magnifies, now.
    CameraScene Scene() const;
    /// The same without what counts the changes of the part.
    CameraScene Placement() const;
    SensorSettings Sensor() const;
    /// Sets the exposure under which the mean grey of the picture, as it stands now, comes
    /// nearest `level`: the longest or the shortest when no exposure reaches it.
    void ExposeFor(int level);
    std::shared_ptr<const Picture> Render(const CameraScene& scene);
    /// Shows a frame whenever the scene changes, and none while it stands still.
    void Stream(const std::stop_token& stop);

    const SimStage& m_stage;

    mutable std::mutex m_sceneMutex;
    Part m_part;
    /// The same part and optics for GetPart and ExposeRow, which must not wait for a frame being
    /// rendered: the sensors that read them keep time of their own.
    mutable std::mutex m_lentMutex;
    Part m_lent;
    Optics m_lentOptics;
    mutable std::uint32_t m_rowExposures = 0;
    Optics m_optics;
    mutable std::mutex m_sensorMutex;
    SensorSettings m_sensor;
    std::uint64_t m_partChanges = 0;
    std::uint32_t m_exposures = 0;
    StillFrames m_stillFrames;

    std::jthread m_stream;  // last, so that it stops before the rest goes
};

}  // namespace kep
