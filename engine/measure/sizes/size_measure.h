// Judges and reports the value of a Math step like any measured dimension.
#pragma once

#include "engine/measure/measure_outline.h"

namespace kep {

class CSizeMeasureFeature : public CMeasureOutline {
public:
    explicit CSizeMeasureFeature(CEngine& engine);

    using CMeasureOutline::GetString;
    std::string GetString(int form, const CItem& item) const override;
    bool GetSetup(CItem& item, int layout) override;
    bool Setup(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void Prepare(CItem& item, Origin origin) override;
};

}  // namespace kep
