// What stops a run to tell the operator something: the pass/fail pop-up and the instruction, and
// the question of how a text program is to be run.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"
#include "platform/threads/clock.h"

namespace kep {

class CEngine;
class CResult;

/// Up to three results in large type and the verdict on them. It closes itself after `m_duration`,
/// looked at four times a second.
class CResultPopupDlg : public FormDialog {
public:
    static constexpr Milliseconds kTick{250};

    /// Each value is shown in its own unit, at the engine's display digits.
    explicit CResultPopupDlg(const CEngine& engine);

    int m_count = 1;
    std::array<const CResult*, 3> m_results{};
    Milliseconds m_duration{0};

    /// The results that are written, and whether all of them passed.
    bool Passed() const;
    /// "title = value" of each result written, below the first one's name.
    std::vector<std::string> ValueLines() const;

private:
    void OnInit() override;
    void Paint(class Canvas& canvas) const;
    int Shown() const;

    const CEngine& m_engine;
    TimePoint m_start;
};

/// An instruction under a drawing of the package that it is about.
class CInstructionDlg : public FormDialog {
public:
    CInstructionDlg();

    int m_kind = 0;
    int m_option = 0;
    std::string m_text;

private:
    void Paint(class Canvas& canvas) const;
};

/// One part or a matrix of parts, with or without instructions; or another program.
class CMeasurePartDlg : public FormDialog {
public:
    CMeasurePartDlg();

    bool m_showInstruction = true;
    int m_partChoice = 0;
    bool m_goBack = false;
};

}  // namespace kep
