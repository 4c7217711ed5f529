// The dialogs of the steps that talk to a partner program, to the operator's outputs and to the
// machine's digital lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

/// The command text of a Send Command or a Get Command step; the latter also waits for an answer.
class CCommandDlg : public FormDialog {
public:
    enum class Mode { Send, Get };

    explicit CCommandDlg(Mode mode);

    std::string m_command;
    std::string m_timeout;
    int m_link = -1;
};

/// The text of a Comment or an Input step and the outputs that receive it.
class CCommentStepDlg : public FormDialog {
public:
    /// With `withCell`, the spreadsheet cell is offered too; `withChangeAtRun` for a Comment.
    CCommentStepDlg(const bool withCell, const bool withChangeAtRun);

    std::string m_text;
    /// One bit a route, in the order of TextRoute.
    std::uint16_t m_routes = 0;
    std::string m_cell;
    bool m_changeAtRun = false;
};

/// The line and level of an Out Port or an In Port step; an In Port also waits for its input.
class COutportDlg : public FormDialog {
public:
    enum class Mode { Out, In };

    COutportDlg(Mode mode, std::vector<std::string> lines);

    int m_channel = -1;
    int m_logic = -1;
    std::string m_timeout;
};

}  // namespace kep
