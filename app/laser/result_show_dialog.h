// What a laser scan gives: height, straightness, roughness and waviness of a line, or of the whole
// area with their spread, evaluated again for another cut-off length.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;
class CLaserLine;

class CResultShowDlg : public FormDialog {
public:
    struct Entry {
        std::string name;
        double value = 0;  ///< inches
    };

    /// `area`: the engine's whole scan area, else `line` alone.
    CResultShowDlg(CEngine& engine, bool area, const CLaserLine* line);

    /// Evaluates every entry with the cut-off typed.
    void Evaluate();
    const std::vector<Entry>& Entries() const { return m_entries; }
    /// One line an entry, the name over the start of a 20-column field and the value after it.
    std::vector<std::string> ListLines() const;

    /// In millimetres, as typed; kept for the next opening.
    std::string m_cutOff;

private:
    bool OnApply() override;
    void Paint(class Canvas& canvas) const;
    std::string Shown(double value) const;

    CEngine& m_engine;
    bool m_area;
    const CLaserLine* m_line;
    std::vector<Entry> m_entries;
    /// The one the dialog opened with until Apply evaluates another.
    std::string m_evaluatedCutOff;
};

}  // namespace kep
