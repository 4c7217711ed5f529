// Where the picture that is kept with a part program comes from, and how pictures are saved.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

enum class PictureSource { Camera = 0, File = 1, Clipboard = 2, Unchanged = 3 };

/// Asked when a program is saved under a new name; it also edits the program's comment.
class CCaptureSourceDlg : public FormDialog {
public:
    CCaptureSourceDlg();

    int m_source = static_cast<int>(PictureSource::Camera);
    std::string m_comment;
};

class CSystemSettings;

/// How the image commands name, stamp and save pictures.
class CSaveImageOptionsDlg : public FormDialog {
public:
    CSaveImageOptionsDlg();

    void Load(const CSystemSettings& settings);
    void Store(CSystemSettings& settings) const;

    bool m_fileDialog = false;
    std::string m_path;
    std::string m_prefix;
    int m_naming = -1;  ///< the prefix and a number, the date or an index
    int m_type = -1;    ///< JPEG, TIFF or BMP
    int m_timeStamp = -1;
    bool m_withScale = false;
    bool m_infoFile = false;
};

}  // namespace kep
