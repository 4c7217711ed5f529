// The laser lines as the result view lists them: a row for each reading, a column for each line.
#pragma once

#include <string>

#include "app/views/centred_list_model.h"

namespace kep {

class CLaserLineModel : public CentredListModel {
public:
    /// The first numbers the readings; each other is a line, so lines beyond 19 are not listed.
    static constexpr int kColumns = 20;

    explicit CLaserLineModel(CKEDoc& document) : CentredListModel{document, kColumns} {}

    /// Brings the list up to the engine's lines, also where a line was scanned again.
    void Refresh();

private:
    /// As many as the longest line listed has readings.
    int CountRows() const;
    std::string Cell(int row, int column) const override;
    std::string Heading(int column) const override;
};

}  // namespace kep
