// The operator's processing chains of the still image: their names, comments and operations, and
// which chain runs on the still image when asked or when a picture is captured.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CKEDoc;
class CLeadImage;
class CProcess;

/// Edits go straight into the image's chains and are kept whichever way it closes.
class CCaptureSettingDlg : public FormDialog {
public:
    CCaptureSettingDlg(CKEDoc& doc, CLeadImage& image);

    /// Run the current chain on every captured still image. Taken back after OK only.
    bool m_applyAtCapture = false;
    /// The chain shown, less one: 0 to 9.
    int m_number = 0;
    std::string m_name;
    std::string m_comment;
    /// Of the operation kinds, -1 for none.
    int m_available = -1;
    /// Of the chain's entries, -1 for none.
    int m_selected = -1;
    /// The selected entry's value as the operator typed it; shown as a whole number.
    std::string m_value;

private:
    CProcess& Shown() const;
    std::vector<std::string> EntryNames() const;
    void ShowChain();
    void ShowValue();
    void StoreValue();
    void Add();
    void Insert();
    void Remove();
    void ApplyToStill();
    void MakeCurrent();

    CKEDoc& m_doc;
    CLeadImage& m_image;
};

void RunCaptureSettingDialog(CKEDoc& doc);

}  // namespace kep
