// Fixed lenses: the table of calibrated pixel sizes of up to fifty objectives, of which one is
// current, the four reference standards of quick calibration, and the warning for pixels that are
// not square. The table can be saved to a calibration file and loaded back.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "app/setup/system/setup_page.h"
#include "app/shell/system_settings.h"

namespace kep {

/// A calibration file: a line with the count, then a line an entry of pixel X, pixel Y (inches a
/// pixel) and name. Entries beyond those in the file keep what `table` held.
bool ReadCalibrationFile(const std::filesystem::path& file,
                         std::array<LensCalibration, kLensTableSize>& table);
bool WriteCalibrationFile(const std::filesystem::path& file,
                          const std::array<LensCalibration, kLensTableSize>& table);

class CSysOpticsPage : public CSetupPage {
public:
    explicit CSysOpticsPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_entry = 0;
    std::string m_name;
    double m_pixelX = 0;  ///< inches a pixel
    double m_pixelY = 0;
    int m_shownCount = 10;
    bool m_ratioWarning = false;
    double m_ratio = 0;  ///< percent
    int m_quick = 0;
    QuickCalibration m_quickShown{};

private:
    void ShowEntry();
    void KeepEntry();
    void ShowQuick();
    void Open();
    void Save();
    std::array<LensCalibration, kLensTableSize> Table() const;

    double m_factor;
    std::filesystem::path m_folder;
    std::array<LensCalibration, kLensTableSize> m_table{};
    std::array<QuickCalibration, 4> m_quickTable{};
    int m_shownEntry = 0;
    int m_shownQuick = 0;
};

}  // namespace kep
