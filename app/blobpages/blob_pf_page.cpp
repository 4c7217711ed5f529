/*
 * Lays out the pass and fail settings and switches between two ways of judging by m_number. At
 * index 0 the comparison and its limit are enabled and the ranges are off; above 0 it is the other
 * way round. The conditions are callbacks on the page's members, so they follow the choice without
 * further code here.
 */
#include "app/blobpages/blob_pf_page.h"

#include <fmt/format.h>

#include "engine/core/engine_text.h"

namespace kep {

CBlobPFPage::CBlobPFPage() : FormPage{"P/F"} {
    const auto ranges = [this] { return m_number > 0; };
    // Builds the controls of one range. The row number is captured by value because the callbacks
    // are used after this call has returned, and it is part of the names, which tells the six
    // alike rows apart.
    const auto row = [this](int r) {
        // Index n shows the number n + 1 and enables rows 0 to n. Choosing "3" gives m_number 2:
        // rows 0 and 1 pass by r < 2, row 2 by 2 >= 2, and row 3 is off.
        const auto enabled = [this, r] { return m_number > 0 && (r < 2 || m_number >= r); };
        return Item{Row{
            Field(fmt::format("{}", r + 1), m_range[r])
                .Named(fmt::format("Range{}", r + 1))
                .EnabledIf(enabled),
            Field(Id::Allow, m_allow[r])
                .Accepts(Mask::Digits)
                .Unlabelled()
                .Named(fmt::format("Allow{}", r + 1))
                .EnabledIf(enabled),
            Readout(Id::Found, [this, r] { return m_found[r]; })
                .Unlabelled()
                .Named(fmt::format("Found{}", r + 1)),
            Check(Id::Review, m_review[r])
                .Unlabelled()
                .Named(fmt::format("Review{}", r + 1))
                .EnabledIf(enabled),
        }};
    };
    SetLayout(Column{
        Form{
            Choice(TextId::Number, m_number, Entries::Numbers(1, kRows)),
            Row{Readout(EngineText::Count, [this] { return m_reference; }),
                Choice("Comparison", m_comparison, {"<", "<=", "==", ">=", ">"})
                    .Unlabelled()
                    .EnabledIf([this] { return m_number == 0; }),
                Field("Limit", m_count).Accepts(Mask::Digits).Unlabelled().EnabledIf([this] {
                    return m_number == 0;
                })},
            Choice(Id::Type, m_type, {EngineText::Size, EngineText::Area}).EnabledIf(ranges),
        },
        Grid{
            Row{Stretch{}, Label(TextId::Range).EnabledIf(ranges),
                Label(Id::Allow).EnabledIf(ranges), Label(Id::Found).EnabledIf(ranges),
                Label(Id::Review).EnabledIf(ranges)},
            Each(kRows, row),
        },
        Form{Choice(Id::Review, m_keep, {TextId::All, TextId::Fail}).Named("Keep")},
    });
}

}  // namespace kep
