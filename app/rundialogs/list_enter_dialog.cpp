#include "app/rundialogs/list_enter_dialog.h"

#include <utility>

namespace kep {
namespace {

// The option boxes are known by the codes printed on the summary; the fourth has a text of its own.
constexpr std::array<const char*, CListEnterDlg::kOptions> kOptionCodes{"01358", "07506", "07480",
                                                                        "Option4"};

}  // namespace

CListEnterDlg::CListEnterDlg(std::string title) : FormDialog{Phrase{std::move(title)}} {
    const auto option = [this](std::size_t n) {
        return Check(kOptionCodes[n], m_options[n]).OnChange([this, n] { TickOnly(n); });
    };
    SetLayout(Column{
        List("Parts", m_index, Entries{[this] { return m_entries; }})
            .Lines(10)
            .Unlabelled()
            .OnChange([this] { TakeLine(); }),
        Label("Load slides and enter information. Click OK to start").Wrapped(),
        Form{
            Field("Serial Number", m_current),
            Field("Part Number", m_partNumber),
            Field("Technician", m_technician),
        },
        Row{Radio("1st Test", m_test, 0), Radio("2nd Test", m_test, 1)},
        Row{option(0), option(1), option(2)},
        Row{option(3).Unlabelled(), Field("Option4Text", m_option4Text).Unlabelled()},
        Field("ExtraText", m_extraText).Unlabelled(),
    });
}

void CListEnterDlg::OnInit() {
    if (!m_entries.empty())
        m_current = m_entries.front();
}

bool CListEnterDlg::ValidIndex() const {
    return m_index >= 0 && m_index < static_cast<int>(m_entries.size());
}

// The line just chosen takes the serial number shown, so that one number can be given to
// several lines by clicking them in turn.
void CListEnterDlg::TakeLine() {
    if (ValidIndex())
        m_entries[static_cast<std::size_t>(m_index)] = m_current;
}

void CListEnterDlg::TickOnly(std::size_t option) {
    if (!m_options[option])
        return;
    for (std::size_t other = 0; other < m_options.size(); ++other) {
        if (other != option)
            m_options[other] = false;
    }
}

bool CListEnterDlg::OnApply() {
    TakeLine();
    return true;
}

}  // namespace kep
