// Serves what must not wait for the window: the probe's trigger, the foot switch and the push
// buttons, the position read-out, and the frames of a camera that has to be asked for them.
#pragma once

namespace kep {

class CWatchThread {
public:
    [[nodiscard]] bool Start();
    /// Returns once the thread has ended, serving its calls meanwhile.
    void Stop();

    void SetPause(bool paused);
    void EnableLiveImage(bool on);
    void EnableToolRepaint(bool on);
    void EnableProbeWatch(bool on);

    /// As it was last reported to the views.
    double GetLastPos(int axis) const;
};

}  // namespace kep
