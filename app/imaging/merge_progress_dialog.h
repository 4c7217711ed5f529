// The progress of a job that walks the stage a step at a time from a timer: the tiles of a mosaic,
// each a camera frame taken where the stage stands, or the lines of a laser area scan. Cancel
// stops it between two steps; what was done by then is kept.
#pragma once

#include <array>

#include "app/ui/form/form_dialog.h"
#include "support/picture/lead_image.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;
struct LASER_STRUCT;

class CMergeProgressDlg : public FormDialog {
public:
    /// Tiles of the camera's frame size laid into `mosaic`, column by column and row by row, the
    /// stage stepping `step` (inches) between them from where it stands.
    struct Mosaic {
        CLeadImage& mosaic;
        int columns = 1;
        int rows = 1;
        std::array<double, 2> step{};
    };
    /// The lines of an area scan step, the first from where `laser` starts.
    struct AreaScan {
        CFeature& handler;
        CItem& item;
        LASER_STRUCT& laser;
    };

    CMergeProgressDlg(CEngine& engine, const Mosaic& mosaic);
    CMergeProgressDlg(CEngine& engine, const AreaScan& scan);

private:
    enum class Mode { Mosaic = 0, AreaScan = 2 };

    CMergeProgressDlg(CEngine& engine, Mode mode);
    void OnInit() override;
    bool OnCancel() override;
    void Tick();
    void TakeTile();
    void ScanLine();
    void Finish();

    CEngine& m_engine;
    Mode m_mode;
    int m_percent = 0;
    /// A step is in hand; the timer may fire while it waits for the stage.
    bool m_busy = false;
    bool m_cancelled = false;

    // The mosaic
    CLeadImage* m_mosaic = nullptr;
    CLeadImage m_tile;
    int m_columns = 1;
    int m_rows = 1;
    int m_column = 0;
    int m_row = 0;
    std::array<double, 2> m_step{};
    std::array<double, 4> m_start{};

    // The area scan
    CFeature* m_handler = nullptr;
    CItem* m_item = nullptr;
    LASER_STRUCT* m_laser = nullptr;
    int m_lines = 0;
    int m_line = 0;
    std::array<double, 3> m_position{};
};

}  // namespace kep
