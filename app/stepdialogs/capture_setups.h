// The set-ups of the steps that take pictures: a series of pictures with two readings beside
// them, and one picture at each position of a matrix.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;

/// With two readings of the machine's analogue inputs, shown as they change.
class CVideoQuickCapDlg : public FormDialog {
public:
    /// `gramsPerVolt`: the conversion of the readings.
    explicit CVideoQuickCapDlg(double gramsPerVolt);

    int m_number = 0;
    int m_delay = 0;  ///< milliseconds
    /// Of StoreImageStep::Option bits.
    std::uint16_t m_options = 0;
    int m_unit = 0;  ///< pound or gram
    std::string m_prefix;
    std::string m_path;
    std::string m_reading1, m_reading2;

private:
    /// At once, so that the readings show before the first tick.
    void OnInit() override { Read(); }
    void Read();
    void Browse();

    double m_gramsPerVolt;
};

class CCaptureStepDlg : public FormDialog {
public:
    CCaptureStepDlg(std::vector<std::string> frames, double lengthFactor, const bool withZ);

    std::string m_prefix, m_suffix;
    int m_format = -1;  ///< JPEG, TIFF or BMP
    int m_shape = -1;   ///< rectangle or circle
    int m_saving = 0;   ///< each position, or merged
    int m_frame = -1;
    bool m_focus = false, m_overwrite = false, m_info = false, m_tilt = false;
    double m_x = 0, m_y = 0, m_z = 0;  ///< inches
    int m_delay = 0;
    int m_columns = 1, m_rows = 1;
    double m_columnSpacing = 0, m_rowSpacing = 0;  ///< inches
};

bool SetupStoreImageStep(CEngine& engine, CFeature& feature, CItem& item);
/// Which of the stored images the step loads.
bool SetupLoadImageStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupCaptureStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
