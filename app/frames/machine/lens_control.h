// Choosing the lens: the selectors of the toolbars, the zoom behind them, and the pixel size that
// every measurement then uses.
#pragma once

#include <string>
#include <vector>

class QComboBox;
class QWidget;

namespace kep {

class LensControl {
public:
    /// Lists the cameras, the zoom's steps or the fixed lenses, and selects the current one.
    void FillLensList();
    const std::vector<std::string>& LensNames() const { return m_lensNames; }

    void OnSelectLens(int index);
    /// With `move` the optics go to the lens of the settings; otherwise the settings follow them.
    void SyncLens(bool move);

    /// Measures with the pixel sizes that the program was taught with, as the last lens of the
    /// list.
    void SelectProgramLens(double pixelX, double pixelY);
    /// Goes back to the lens that was current before that or, without `goBack`, forgets it.
    void RestoreLens(bool goBack);

    /// 2 to the power of `index` frames are averaged.
    void OnSelectAveraging(int index);

    /// For the toolbars, which own them and keep them as long as the window lasts.
    QWidget* MakeLensSelector();
    QWidget* MakeAveragingSelector();

private:
    void UseTableLens(int index);

    std::vector<std::string> m_lensNames;
    std::vector<QComboBox*> m_selectors;
    QComboBox* m_averagingSelector = nullptr;
    int m_keptLens = -1;
};

}  // namespace kep
