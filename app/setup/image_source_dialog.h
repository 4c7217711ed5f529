// Where an imported still picture comes from: the clipboard, a scanner's source manager, or the
// pictures that the engine keeps in memory. In memory the dialog itself browses them, loading each
// one into the still picture as the operator steps through them.
#pragma once

#include "app/ui/form/form_dialog.h"

namespace kep {

class CKEDoc;

class CImageSourceDlg : public FormDialog {
public:
    enum Source { kClipboard = 0, kTwain = 1, kMemory = 2 };

    explicit CImageSourceDlg(CKEDoc& doc);

    /// Makes picture `index` of the engine's memory the still picture, and shows it.
    void LoadImage(int index);
    int ImageCount() const;

    int m_source = kClipboard;
    int m_index = -1;  ///< of the picture in memory shown; none until one is loaded

private:
    void OnInit() override;
    void OnMemoryChosen();

    CKEDoc& m_doc;
    bool m_hasClipboard = false;
};

}  // namespace kep
