// The operator's own moves of the stage: jogging, stored positions, homing. They go through the
// engine's move thread where there is one, and otherwise straight to the controller.
#pragma once

#include <array>
#include <filesystem>

#include "devbase/motion/axis_config.h"

class QKeyEvent;

namespace kep {

enum class JogSpeed;

/// Whether the read-out shows where the program sent the stage rather than where it stands: while
/// a program runs on the move thread. A stage moved by hand is sent nowhere; it is read.
bool ShowsCommandedPosition();
/// Where an axis is this moment or, while a program runs on the move thread, where it was sent.
double GetAxisFlyPos(int axis);
/// The larger models offer the laser's commands whether or not a laser is fitted: without one,
/// each tells the operator so with this.
void SayNoLaserIsFitted();

class StageControl {
public:
    /// `direction` is +1 or -1, before the settings reverse it.
    void StartJog(int axis, int direction, JogSpeed speed);
    void StopJog(int axis);
    /// Ctrl (slow) or Shift (fast) with the cursor keys jogs, until the key is let go.
    void HandleJogKey(const QKeyEvent& key);
    void OnStop();

    /// Moves every axis; on a machine whose Z focuses on a second axis, that axis first. Only
    /// without a move thread does it wait, and then switches the joystick on again.
    void MoveStageTo(const StagePosition& target);
    /// On the move thread, the rotary axis stays where it is.
    void MoveToStoredPosition(StagePosition target);
    void StorePosition(StagePosition& stored);
    /// These two ask for an entry of the position table.
    void OnMoveToPosition();
    void OnSetPosition();
    /// The origin of the active frame.
    void OnMoveToOrigin();
    /// Brings the laser spot where the camera looks, or the camera where the laser spot is.
    void OnMoveToLaser();
    void OnMoveToVideo();
    /// These two ask for the position, or the distance, in a frame.
    void OnMoveRelative();
    void OnMoveAbsolute();

    void HomeStage();
    void OnDeviceOn();

    /// Makes a map first when the stage has none, then opens its editor.
    void OnStageMapping();
    /// Without a path, "stagemap.pst" in the settings folder. A damaged file changes nothing.
    bool LoadStageMap(const std::filesystem::path& file = {});
    /// In the read-out's unit. Says so when the file cannot be written.
    bool SaveStageMap(const std::filesystem::path& file = {});

protected:
    /// As `MoveStageTo`, except that a controller which finishes such a move on its own is only
    /// sent the target, and its joystick is left alone.
    void MoveStageToPlace(const StagePosition& target);
    bool OffersJogKeys() const;
    /// For when the window will not hear the keys being let go.
    void StopKeyJogs();

private:
    std::array<bool, kMaxAxes> m_keyJogs{};
};

}  // namespace kep
