// How the engine collects statistics across runs.
#pragma once

#include "app/ui/form/form_sheet.h"

namespace kep {

class CEngine;

/// Whether statistics are taken, by hand or by themselves, and whether they are kept by step name
/// or by step kind.
class CStatSettingPage : public FormPage {
public:
    explicit CStatSettingPage(CEngine& engine);

private:
    void OnInit() override;
    bool OnApply() override;

    CEngine& m_engine;
    int m_control = -1;
    int m_grouping = -1;
};

/// The page alone in a sheet; true when the operator confirmed it.
bool RunStatSettingSheet();

}  // namespace kep
