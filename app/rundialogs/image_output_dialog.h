// Where a picture to be copied or saved comes from, and whether the date or time is written on it.
#pragma once

#include "app/ui/form/form_dialog.h"

namespace kep {

/// For the copy and save commands the camera's picture, the view as shown, the screen or the
/// region of interest; for a picture of the report, a new capture or a file.
enum class ImageOutputMode { Commands = 0, Report = 1 };

enum class ImageOrigin { Image = 0, ImageView = 1, Screen = 2, Region = 3 };

/// The stamp written on a saved picture, 0 none to 3 the date and the time, one radio button each.
form::Item TimeStampGroup(int& stamp);

class CImageOutputDlg : public FormDialog {
public:
    explicit CImageOutputDlg(ImageOutputMode mode);

    int m_source = 0;
    /// 0 none, 1 the date, 2 the time, 3 both; -1 for no choice, which stamps nothing.
    int m_timeStamp = -1;
    bool m_offerRegion = false;

private:
    bool ForCommands() const { return m_mode == ImageOutputMode::Commands; }

    const ImageOutputMode m_mode;
};

}  // namespace kep
