// A mosaic of camera pictures laid side by side in columns and rows. On a machine whose stage the
// program drives, the stage steps one field of view from tile to tile; otherwise the operator
// brings each tile under the camera, and the tiles may be set apart by a few pixels.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CKEDoc;

enum class MergeType { Grid = 0, Overlay = 1, Subtract = 2 };

class CMergeImageDlg : public FormDialog {
public:
    explicit CMergeImageDlg(bool motorised);

    int m_type = static_cast<int>(MergeType::Grid);
    std::string m_columns = "1";
    std::string m_rows = "1";
    /// Pixels between the tiles.
    std::string m_spaceX = "0";
    std::string m_spaceY = "0";
    /// The stage's step from tile to tile, in the read-out's unit.
    std::string m_stepX = "0";
    std::string m_stepY = "0";

private:
    bool IsGrid() const { return m_type == static_cast<int>(MergeType::Grid); }

    bool m_motorised;
};

/// Whether the program drives the stage under the live camera, so that it can take pictures at
/// positions of its own choosing.
bool DrivesStageUnderCamera(const CKEDoc& doc);

/// Asks for the mosaic, takes its tiles and offers to save it.
void RunMergeImage(CKEDoc& doc);

}  // namespace kep
