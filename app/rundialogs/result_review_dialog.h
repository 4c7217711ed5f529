// A walk through what the last run flagged, with the stage taken to each item in turn.
#pragma once

#include <string>

#include "app/frames/windows/tool_window.h"

namespace kep {

class CEngine;
class CKEDoc;

/// Lists the failed results, or the counted objects where the machine counts parts. Where the
/// system allows it, an item can be accepted.
class CResultReviewDlg : public ToolWindow {
public:
    CResultReviewDlg();

    /// From the first item again, with the totals read anew.
    void Reload() override;

private:
    bool CountsParts() const;
    bool MayAccept() const;
    int Total();
    void SetCaption(int total);
    void ShowItem(int index);
    void Go(int index);
    void Capture();
    void Accept();
    void AcceptCount();
    void AcceptResult();
    void RecomputeMatrixPasses();

    CKEDoc& m_doc;
    CEngine& m_engine;
    int m_failTotal = 0;
    std::string m_name;
    std::string m_actual;
    std::string m_nominal;
    std::string m_index;
};

}  // namespace kep
