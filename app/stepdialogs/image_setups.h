// The set-ups of the steps that choose the lens calibration, show a reference picture over the
// live one, and read characters.
#pragma once

#include <string>
#include <vector>

#include "app/shell/system_settings.h"
#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;

/// Picks an entry of the lens table, beside the pixel size in use now.
class CLensCalibrationDlg : public FormDialog {
public:
    enum class Mode { Get, Set };

    CLensCalibrationDlg(Mode mode, const OpticsSettings& optics, double pixelX, double pixelY);

    int m_index = -1;

private:
    const LensCalibration* Chosen() const;

    const OpticsSettings& m_optics;
};

class CImagingDlg : public FormDialog {
public:
    explicit CImagingDlg(std::string filter);

    int m_type = -1;    ///< overlay or blink
    int m_source = -1;  ///< live image or file
    std::string m_path = "*.jpg";
    double m_showTime = 0, m_blinkTime = 0;  ///< seconds
    int m_density = 0;

private:
    void Browse();

    std::string m_filter;
};

class COcrDlg : public FormDialog {
public:
    COcrDlg();

    std::string m_match;
    int m_rotation = -1;  ///< by 90, 180 or 270 degrees
};

bool SetupSetCalibrationStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupImagingStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupOcrStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
