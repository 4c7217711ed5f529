// The grading run: stone after stone measured against the chosen nominal, by the button or by the
// start signal on digital input 0, with the counts, the last stone's values and the grade lamps.
#pragma once

#include <QTimer>

#include "app/ui/form/form_dialog.h"
#include "engine/geometry/stones/stone_grading.h"

namespace kep {

class Canvas;
class CEngine;
class CKEDoc;
struct StoneMode;

class CStoneMeasureDlg : public FormDialog {
public:
    CStoneMeasureDlg(StoneMode& mode, CEngine& engine, CKEDoc& doc);

    /// Back to the instructions, with the counts and the results cleared.
    void Reset();
    /// Starts the run, then measures a stone each time.
    void Start();
    /// Asks, and ends the run.
    void Finish();
    /// Measures on the rising edge of input 0.
    void PollStartInput();

    bool m_started = false;
    int m_total = 0;
    int m_passed = 0;
    StoneGrade m_grade = StoneGrade::None;
    StoneValues m_values{};
    bool m_pass = false;
    /// Input 0 has been seen off since the last stone.
    bool m_armed = true;

    void PaintReport(Canvas& canvas) const;

private:
    bool OnCancel() override;

    StoneMode& m_mode;
    CEngine& m_engine;
    CKEDoc& m_doc;
    QTimer m_startInput;
};

}  // namespace kep
