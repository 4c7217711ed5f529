#include "app/rundialogs/header_dialogs.h"

#include "app/rundialogs/delete_entries_dialog.h"

#include <fmt/format.h>
#include <algorithm>

#include "app/document/hooks/app_engine.h"
#include "app/document/hooks/header_entry.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/settings_facet.h"

namespace kep {
namespace {

constexpr int kFields = static_cast<int>(OperatorList::kFields);

std::string FieldName(int field) {
    return fmt::format("Field {}", field + 1);
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

CCustomizeHeaderDlg::CCustomizeHeaderDlg() : FormDialog{Id::CustomizeTitle} {
    SetLayout(Form{
        Field(Id::Total, m_total).Spin(0, [this] { return m_maxTotal; }),
        Field(TextId::Number, m_number)
            .Spin(1, [this] { return std::max(m_total, 1); })
            .OnChange([this] { Select(m_number); }),
        Choice(Id::Type, m_type, {TextId::Text, TextId::Date, TextId::Time}),
        Field(Id::Title, m_title),
    });
}

void CCustomizeHeaderDlg::OnInit() {
    m_number = 1;
    m_current = 0;
    m_type = static_cast<int>(m_types[0]);
    m_title = m_titles[0];
}

void CCustomizeHeaderDlg::StoreCurrent() {
    m_types[m_current] = static_cast<HeaderField>(std::clamp(m_type, 0, 2));
    m_titles[m_current] = m_title;
}

void CCustomizeHeaderDlg::Select(int number) {
    StoreCurrent();
    m_current = std::clamp(number - 1, 0, kFields - 1);
    m_type = static_cast<int>(m_types[m_current]);
    m_title = m_titles[m_current];
}

bool CCustomizeHeaderDlg::OnApply() {
    StoreCurrent();
    return true;
}

CHeaderDlg::CHeaderDlg(std::filesystem::path folder)
    : FormDialog{Id::Properties}, m_file{OperatorListFile(folder)} {
    SetLayout(Column{
        Form{Each(kFields,
                  [this](int field) -> Item {
                      const auto row = static_cast<std::size_t>(field);
                      return Choice([this, row] { return m_header.titles[row]; }, m_texts[row],
                                    [this, row] { return Entries(row); })
                          .Editable()
                          .Named(FieldName(field))
                          .EnabledIf(
                              [this, row] { return m_header.types[row] == HeaderField::Text; })
                          .ShownIf([this, field] { return field < m_header.total; });
                  })},
        Label([this] { return m_created; }),
        Label([this] { return m_modified; }),
        Row{Check(Id::ShowAtStartRun, m_showAtStart), Stretch(),
            Button(TextId::Delete, [this] { DeleteEntries(); }),
            Button(Id::Customize, [this] { Customize(); })},
    });
}

std::vector<std::string> CHeaderDlg::Entries(std::size_t field) const {
    std::vector<std::string> entries = m_header.remembered[field];
    std::ranges::stable_sort(entries, LessIgnoringCase);
    return entries;
}

void CHeaderDlg::DeleteEntries() {
    CDeleteEntriesDlg dialog{DeleteEntriesMode::DeleteEntries, m_file};
    if (!dialog.DoModal())
        return;
    ReadOperatorList(m_file, m_header);
    for (std::size_t field = 0; field < OperatorList::kFields; ++field)
        m_texts[field] = field < m_header.values.size() ? m_header.values[field] : std::string{};
}

void CHeaderDlg::OnInit() {
    ReadOperatorList(m_file, m_header);
    m_header.titles.resize(OperatorList::kFields);
    m_header.types.resize(OperatorList::kFields, HeaderField::Text);
    // A stored value is shown as it was stored, so that OK keeps it.
    for (std::size_t field = 0; field < OperatorList::kFields; ++field)
        m_texts[field] = field < m_header.values.size() ? m_header.values[field] : std::string{};
    LayOutRows();
}

void CHeaderDlg::LayOutRows() {
    for (std::size_t field = 0; field < OperatorList::kFields; ++field) {
        if (m_header.types[field] == HeaderField::Date)
            m_texts[field] = get_date();
        else if (m_header.types[field] == HeaderField::Time)
            m_texts[field] = get_time();
    }
}

void CHeaderDlg::Customize() {
    if (!App().Settings().CheckPassword(PasswordLevel::Programming))
        return;
    CCustomizeHeaderDlg customize;
    std::ranges::copy(m_header.titles, customize.m_titles.begin());
    std::ranges::copy(m_header.types, customize.m_types.begin());
    customize.m_total = m_header.total;
    if (!customize.DoModal())
        return;
    std::ranges::copy(customize.m_titles, m_header.titles.begin());
    std::ranges::copy(customize.m_types, m_header.types.begin());
    m_header.total = customize.m_total;
    LayOutRows();
}

bool CHeaderDlg::OnApply() {
    m_header.values.assign(m_texts.begin(), m_texts.end());
    for (std::size_t field = 0; field < OperatorList::kFields; ++field) {
        std::vector<std::string>& remembered = m_header.remembered[field];
        if (std::ranges::find(remembered, m_texts[field]) == remembered.end())
            remembered.push_back(m_texts[field]);
    }
    // Written on every OK, so that the values picked are offered next time. A failed write is
    // not reported, as the values still reach the run.
    static_cast<void>(WriteOperatorList(m_file, m_header));
    return true;
}

bool EditRunHeader(HeaderEntry& entry) {
    CHeaderDlg dialog{App().AppEngine().GetPath()};
    RunHeader& header = entry.header;
    const std::size_t count = std::min(header.values.size(), OperatorList::kFields);
    for (std::size_t field = 0; field < count; ++field) {
        if (field < header.names.size())
            dialog.m_header.titles[field] = header.names[field];
        if (field < header.types.size())
            dialog.m_header.types[field] = header.types[field];
        dialog.m_header.values.push_back(header.values[field]);
    }
    dialog.m_showAtStart = entry.showAtStart;
    dialog.m_created = entry.created;
    dialog.m_modified = entry.modified;
    if (!dialog.DoModal())
        return false;
    // What was typed into a shown row reaches the run, even when the program held fewer values.
    const auto shown = static_cast<std::size_t>(std::clamp(dialog.m_header.total, 0, kFields));
    const std::size_t copied = std::max(count, shown);
    header.values.clear();
    header.names.resize(std::max(header.names.size(), copied));
    header.types.resize(std::max(header.types.size(), copied), HeaderField::Text);
    for (std::size_t field = 0; field < copied; ++field) {
        header.names[field] = dialog.m_header.titles[field];
        header.values.push_back(dialog.m_header.values[field]);
        header.types[field] = dialog.m_header.types[field];
    }
    entry.showAtStart = dialog.m_showAtStart;
    return true;
}

bool HasRunHeaderDialog() {
    return true;
}

}  // namespace kep
