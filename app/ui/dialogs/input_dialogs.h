// The small dialogs that ask for a text or two. The title is the question.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

enum class InputMode { Text, Digits, Number, TwoNumbers, File };

class CInputDlg : public FormDialog {
public:
    /// Without a prompt the title is the question.
    explicit CInputDlg(Phrase caption, InputMode mode = InputMode::Text, const Phrase& prompt = {});

    std::string m_text;
    std::string m_secondText;

private:
    void Browse();
};

/// A text with a choice beside it, or the choice alone.
class CInputSelectDlg : public FormDialog {
public:
    enum class ListKind { GageDirection, BoardSide, StoredPosition };

    CInputSelectDlg(Phrase caption, ListKind kind);
    /// A choice among the motion controller's control channels.
    CInputSelectDlg(Phrase caption, std::vector<std::string> channels);

    std::string m_text;
    int m_index = 0;

private:
    CInputSelectDlg(Phrase caption, Entries entries, bool withText);
};

class CRenameDlg : public FormDialog {
public:
    CRenameDlg();

    std::string m_oldName;
    std::string m_newName;
};

/// Only collects the entry, in capitals; the opener compares it. It starts empty each time.
class CPasswordDlg : public FormDialog {
public:
    /// An empty caption leaves the greeting.
    explicit CPasswordDlg(const Phrase& caption = {});

    std::string m_password;

private:
    void OnInit() override { m_password.clear(); }
};

}  // namespace kep
