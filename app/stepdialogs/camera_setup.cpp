#include "app/stepdialogs/camera_setup.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/frames/cameras.h"
#include "app/frames/machine/camera_dialogs.h"
#include "devbase/vision/vision.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/engine.h"
#include "engine/steps/imaging/camera_features.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

constexpr int kLive = 1;

/// The input and the adjustments that a Camera step keeps on this camera.
struct CameraState {
    int input = 0;
    std::vector<int> settings;

    static CameraState Of(const CVision& camera) {
        CameraState state{camera.GetInput()};
        for (const CameraAdjustment adjustment : CameraStep::AdjustmentsOf(camera))
            state.settings.push_back(camera.GetAdjustment(adjustment));
        return state;
    }

    static CameraState Of(const CameraStep& step, const CVision& camera) {
        CameraState state{step.Input()};
        for (std::size_t n = 0; n < CameraStep::AdjustmentsOf(camera).size(); ++n)
            state.settings.push_back(step.Setting(static_cast<int>(n)));
        return state;
    }

    /// A camera that only switches inputs is given nothing else.
    void ApplyTo(CVision& camera, bool withSettings) const {
        camera.ChangeInput(input);
        if (!withSettings)
            return;
        const auto adjustments = CameraStep::AdjustmentsOf(camera);
        for (std::size_t n = 0; n < adjustments.size(); ++n)
            camera.SetAdjustment(adjustments[n], settings[n]);
    }

    void StoreIn(CameraStep& step) const {
        step.SetInput(input);
        for (std::size_t n = 0; n < settings.size(); ++n)
            step.SetSetting(static_cast<int>(n), settings[n]);
    }
};

/// Live or frozen is what the step will do; the set-up itself leaves the video running.
void KeepVideo(bool) {}

struct Answers {
    bool confirmed = false;
    int live = kLive;
    std::string delay;
};

template <typename Dialog>
Answers Ask(Dialog& dialog, const CameraStep& step) {
    dialog.m_live = step.Freezes() ? 0 : kLive;
    Answers answers;
    answers.confirmed = dialog.DoModal();
    answers.live = dialog.m_live;
    return answers;
}

int Milliseconds(const std::string& typed) {
    return std::clamp(ToInt(typed), 0, static_cast<int>(std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

bool SetupCameraStep(CEngine& engine, CFeature&, CItem& item) {
    CVision* camera = engine.Vision();
    // Without a camera nothing can be shown or taken, so there is no setting to keep.
    if (!camera)
        return false;
    CameraStep step{item};
    // Such a camera takes a delay after switching, and has no picture settings of its own here.
    const bool switchesOnly = camera->GetAdjustment(CameraAdjustment::SwitchesInputOnly) >= 1;
    const CameraState opened = CameraState::Of(*camera);
    CameraState::Of(step, *camera).ApplyTo(*camera, !switchesOnly);

    // The machine's video settings are not the step's.
    VIDEO_STRUCT video = engine.GetVideo();
    Answers answers;
    if (IsDigital(*camera) && !switchesOnly) {
        CCameraAdjustDlg dialog{*camera, video, KeepVideo};
        answers = Ask(dialog, step);
    } else {
        CCameraSettingDlg dialog{*camera, video, KeepVideo};
        dialog.m_delay = std::to_string(step.SwitchDelay());
        answers = Ask(dialog, step);
        answers.delay = dialog.m_delay;
    }
    if (!answers.confirmed) {
        opened.ApplyTo(*camera, !switchesOnly);
        return false;
    }

    step.SetFreezes(answers.live != kLive);
    if (switchesOnly) {
        step.SetInput(camera->GetInput());
        step.SetSwitchDelay(Milliseconds(answers.delay));
    } else {
        CameraState::Of(*camera).StoreIn(step);
    }
    return true;
}

}  // namespace kep
