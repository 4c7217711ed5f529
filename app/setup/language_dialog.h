// The further languages of the user interface, each with the name of its language file.
#pragma once

#include <array>
#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CLanguageDlg : public FormDialog {
public:
    static constexpr int kLanguages = 4;

    CLanguageDlg();

    std::array<bool, kLanguages> m_used{};
    std::array<std::string, kLanguages> m_files;

private:
    /// A language's box enables its file name once it has been clicked; until then every name
    /// can be typed.
    void OfferFile(int language);

    std::array<bool, kLanguages> m_editable{true, true, true, true};
};

}  // namespace kep
