// One small dialog of two uses: taking values that the run header remembers off its lists, and
// choosing which stored image a Load Image step loads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/rundialogs/operator_list.h"
#include "app/ui/form/form_dialog.h"

namespace kep {

enum class DeleteEntriesMode { DeleteEntries = 0, LoadImage = 1 };

class CDeleteEntriesDlg : public FormDialog {
public:
    /// Load Image steps take the first, the next or the chosen image.
    static constexpr int kChosenImage = 2;

    /// Deleting entries works on the operator list `file`; choosing an image needs none.
    explicit CDeleteEntriesDlg(DeleteEntriesMode mode, std::filesystem::path file = {});

    /// The field, or how the image is chosen.
    int m_combo = 0;
    /// The remembered value, or the image, from 0.
    int m_list = 0;
    /// How many images the engine holds, for the image list.
    int m_imageCount = 0;

private:
    void OnInit() override;
    bool OnApply() override;
    std::vector<std::string> ComboEntries() const;
    std::vector<std::string> ListEntries() const;
    void DeleteValue();

    DeleteEntriesMode m_mode;
    std::filesystem::path m_file;
    OperatorList m_header;
};

}  // namespace kep
