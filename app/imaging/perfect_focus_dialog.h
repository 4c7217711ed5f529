// Collects pictures of one place taken at several heights, which are then stacked into one
// picture that is sharp everywhere. The operator takes them one by one, from the camera or from
// files; on a machine whose stage the program drives, the stage may also step in Z between two
// positions that the operator has shown it, taking one picture a step. It also collects pictures
// of neighbouring fields, each overlapping the one before, to be stitched into one.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"
#include "platform/drawing/picture.h"

namespace kep {

class CEngine;
class CKEDoc;

class CPerfectFocusDlg : public FormDialog {
public:
    enum class Mode { Stack, Stitch };

    /// `stepping` only together with `live`.
    CPerfectFocusDlg(CEngine& engine, bool live, bool stepping, Mode mode = Mode::Stack);

    int m_algorithm = 2;  ///< best, weighted, power weighted, adaptive focus
    int m_stepping = 0;   ///< 0 by hand, 1 by the stage
    std::string m_number = "7";

    int Count() const { return m_count; }
    /// Of a stitch, in the order taken.
    const std::vector<Picture>& Fields() const { return m_fields; }

private:
    enum class Steps { Idle = 0, FirstTaken = 1, SecondTaken = 2, Running = 3 };
    using Position = std::array<double, 4>;

    bool Auto() const { return m_stepping == 1; }
    void Capture();
    bool TakeField();
    Position Here() const;
    void StartSteps();
    void Tick();

    CEngine& m_engine;
    bool m_live;
    bool m_offersSteps;
    Mode m_mode;
    std::vector<Picture> m_fields;
    int m_count = 0;
    Steps m_steps = Steps::Idle;
    Position m_first{};
    Position m_second{};
    int m_stepsWanted = 0;
    int m_stepsTaken = 0;
    double m_zStep = 0;
};

/// The Perfect Focus command: on OK the stack becomes the still picture.
void RunPerfectFocus(CKEDoc& doc);
/// The Stitch Image command: on OK the stitched fields become the still picture.
void RunStitchImage(CKEDoc& doc);

}  // namespace kep
