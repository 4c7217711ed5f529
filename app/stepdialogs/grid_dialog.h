// The parameters for copying program steps in a rectangular or circular pattern.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CGridDlg : public FormDialog {
public:
    enum Pattern { kRect = 0, kCircle = 1 };

    explicit CGridDlg(std::vector<std::string> frames);

    int m_name = -1;  ///< how the copies are named: original, current or prefix
    int m_type = 0;   ///< 1 re-points the names of earlier steps too
    int m_frame = 0;
    int m_columns = 1;  ///< of a circle, the number of copies
    int m_rows = 1;
    /// In display units; of a circle, the first is the turn between copies in degrees.
    std::string m_offset[3] = {"0", "0", "0"};
    int m_pattern = kRect;

private:
    bool Rect() const { return m_pattern == kRect; }

    std::vector<std::string> m_frames;
};

}  // namespace kep
