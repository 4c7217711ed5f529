// The statistics of the runs as the result view lists them: a row for each characteristic, with
// its average, limits, range and spread.
#pragma once

#include <string>

#include "app/views/centred_list_model.h"

namespace kep {

class CStatisticsListModel : public CentredListModel {
public:
    static constexpr int kColumns = 8;

    explicit CStatisticsListModel(CKEDoc& document) : CentredListModel{document, kColumns} {}

    /// Brings the list up to the engine's statistics, when it collects them and no run is on.
    void Refresh();

private:
    std::string Cell(int row, int column) const override;
    std::string Heading(int column) const override;
};

}  // namespace kep
