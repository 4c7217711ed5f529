/*
 * Builds one row per language from a fixed table. The row number is the index into that table and
 * into the arrays of ticks, file names and editable flags, so their order has to agree.
 */
#include "app/setup/language_dialog.h"

#include <fmt/format.h>

namespace kep {
namespace {

struct FurtherLanguage {
    const char* name;
    const char* file;
};

constexpr FurtherLanguage kFurtherLanguages[CLanguageDlg::kLanguages] = {
    {"German", "German.lng"},
    {"French", "French.lng"},
    {"Italian", "Italian.lng"},
    {"Dutch", "Dutch.lng"},
};

}  // namespace

CLanguageDlg::CLanguageDlg() : FormDialog{TextId::Language} {
    SetLayout(Grid{Each(kLanguages, [this](int n) -> Item {
        const auto index = static_cast<std::size_t>(n);
        const FurtherLanguage& language = kFurtherLanguages[index];
        return Row{
            Check(language.name, m_used.at(index)).OnChange([this, n] { OfferFile(n); }),
            Field(language.name, m_files.at(index))
                .Named(Phrase{fmt::format("{} file", language.name)})
                .Unlabelled()
                .Width(16)
                .EnabledIf([this, index] { return m_editable.at(index); }),
        };
    })});
}

void CLanguageDlg::OfferFile(int language) {
    const auto index = static_cast<std::size_t>(language);
    m_editable.at(index) = m_used.at(index);
    // A name already typed is kept, and the table's default fills only an empty one. Clearing the
    // box leaves the name in place but locks its field.
    if (m_used.at(index) && m_files.at(index).empty())
        m_files.at(index) = kFurtherLanguages[index].file;
}

}  // namespace kep
