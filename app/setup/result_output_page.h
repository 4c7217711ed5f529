// The first page of the result format sheet: where results go while a program runs, and how the
// result file is named.
#pragma once

#include <string>

#include "app/ui/form/form_sheet.h"

namespace kep {

struct CONTROL_STRUCT;
class CSystemSettings;

class CFormatResultPage : public FormPage {
public:
    /// The model decides which of the outputs are offered.
    explicit CFormatResultPage(const CSystemSettings& settings);

    void Load(const CONTROL_STRUCT& control);
    /// The SPC channel's exchange file is switched on whatever the box says.
    void Store(CONTROL_STRUCT& control) const;

    int m_print = -1;
    int m_source = -1;  ///< 0: these switches decide; 1: each result's own.
    bool m_clipboard = false;
    bool m_dde = false;
    bool m_dataFile = false;
    int m_naming = -1;
    std::string m_fileName;
    bool m_spc = false;
    int m_fileFormat = -1;
    bool m_report = false;
    bool m_comport = false;
    int m_comportNumber = -1;

private:
    bool IsGlobal() const { return m_source == 0; }
};

}  // namespace kep
