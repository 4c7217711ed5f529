// The pictures of a collection folder, shown by the image library, and the database of records
// that lies beside them.
#include <algorithm>

#include "app/document/document.h"
#include "app/document/files/image_database_file.h"
#include "app/document/session_files.h"
#include "app/frames/main_frame.h"
#include "app/imaging/image_database_dialogs.h"
#include "engine/core/records/image_records.h"
#include "platform/files/installation.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr int kThumbnailWidth = 100;
/// A collection of more pictures than this shows its progress while it loads.
constexpr int kQuietLoad = 2;

std::vector<std::filesystem::path> CollectionFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator{folder, error}) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && !name.starts_with('.'))
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the thumbnails come out in path order.
    std::ranges::sort(files);
    return files;
}

}  // namespace

std::filesystem::path ImageTemplateFile() {
    return Installation::Current().SettingsFolder() / "idata.pst";
}

// Starts from an empty database, so no record of an earlier folder survives. When the file cannot
// be opened, record 0 takes the template's layout, provided the template itself opens.
void OpenImageDatabase(CDataBaseI& database, const std::filesystem::path& file) {
    database = CDataBaseI{};
    if (database.Open(file))
        return;
    CDataI layout;
    if (layout.Open(ImageTemplateFile()))
        *database.GetData(0) = layout;
}

bool EditImageRecord(CDataBaseI& database, const CLeadImage& image) {
    int index = 0;
    if (!database.SearchName(image.GetName(), index)) {
        database.Add(image.GetName(), image.GetPath().string());
        // The record just added is the last one, so its index is the size less one.
        index = database.GetSize() - 1;
    }
    CDataI& record = *database.GetData(index);
    // The dialog edits the record in place; this copy is what Cancel puts back.
    const CDataI before = record;
    CImageInfoDlg dialog{record};
    if (!dialog.DoModal()) {
        record = before;
        return false;
    }
    if (dialog.m_layoutChanged) {
        database.Customerize(index);
        record.Save(ImageTemplateFile());
    }
    database.SetChangeFlag(true);
    return true;
}

// The old pictures go first, so a path that is no folder leaves the collection empty and returns
// false. A file that does not open as a picture is passed over, and the load still succeeds.
bool ImageStateFacet::LoadCollection(const std::filesystem::path& folder) {
    ClearCollection();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return false;
    const std::vector<std::filesystem::path> files = CollectionFiles(folder);
    const int count = static_cast<int>(files.size());
    const bool progress = count > kQuietLoad;
    if (progress) {
        MainFrame().ShowWaitDialog(true);
        MainFrame().UpdateWaitDialog(0);
    }
    std::vector<CLeadImage>& images = GetCollectionImages();
    for (int handled = 0; handled < count; ++handled) {
        CLeadImage image;
        if (image.Open(files[static_cast<std::size_t>(handled)], 24) && image.GetWidth() > 0) {
            // Keeps the proportions in whole pixels: 640 by 480 becomes 100 by 480 * 100 / 640 =
            // 75. The width test above rules out a zero divisor.
            image.Resize({kThumbnailWidth, image.GetHeight() * kThumbnailWidth / image.GetWidth()});
            images.push_back(std::move(image));
        }
        // Files that were passed over count too, so three files report 33, 66 and 100.
        if (progress)
            MainFrame().UpdateWaitDialog(100 * (handled + 1) / count);
    }
    OpenImageDatabase(GetImageDatabase(), folder / "images.adb");
    if (progress)
        MainFrame().ShowWaitDialog(false);
    return true;
}

void ImageStateFacet::ClearCollection() {
    GetCollectionImages().clear();
}

bool ImageStateFacet::ShowImageFile(const std::filesystem::path& path, bool keepCollection) {
    if (!keepCollection) {
        SetCollectionMode(false);
        MainFrame().ShowImageLibrary(false);
    }
    const bool shown = Doc().OpenImageFile(path);
    if (shown)
        m_imageFile = path.string();
    MainFrame().UpdateMenuBar();
    // Cleared whether or not the picture opened, since collection mode is already off by now.
    if (!keepCollection)
        ClearCollection();
    return shown;
}

bool SaveImageDatabase(CKEDoc& doc) {
    CDataBaseI& database = doc.GetImageDatabase();
    if (!database.IfChanged())
        return true;
    // A database without a path counts as saved. The layout is written even when the database was
    // not, because its call stands before `&& saved`. After a failure the change flag stays set,
    // so the next call tries again.
    bool saved = database.GetPath().empty() || database.Save();
    if (CDataI* layout = database.GetData(0))
        saved = layout->Save(ImageTemplateFile()) && saved;
    if (saved)
        database.SetChangeFlag(false);
    return saved;
}

}  // namespace kep
