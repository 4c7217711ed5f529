// Image collections: a folder that holds a folder for each collection, which holds a folder for
// each of its categories. Pictures are saved into category folders and opened from them. The
// dialogs build collections and categories, make their folders, and choose a category.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

struct ImageCollection {
    std::string name;
    std::vector<std::string> categories;
};

/// The collections under one folder, as the dialogs show them: each collection followed by its
/// categories.
class CollectionTree {
public:
    static constexpr int kMostCollections = 100;
    static constexpr int kMostNames = 1000;

    /// Reads the collections and their categories from the folder's sub-folders. Names that
    /// begin with a full stop are passed over, and so is whatever lies beyond the limits.
    void Scan(const std::filesystem::path& folder);
    /// False, with nothing added, for a name that the tree has already, in any letter case, or
    /// beyond the limits.
    bool AddCollection(const std::string& name);
    bool AddCategory(int collection, const std::string& name);
    /// Makes the folder of every collection and category; those that exist stay as they are.
    void MakeFolders(const std::filesystem::path& folder) const;

    const std::vector<ImageCollection>& Collections() const { return m_collections; }
    /// The lines of the tree; a category is indented under its collection.
    std::vector<std::string> Lines() const;
    /// Of the line: its collection, and its category or -1 for the collection itself.
    std::pair<int, int> At(int line) const;

private:
    int NameCount() const;

    std::vector<ImageCollection> m_collections;
};

/// What both dialogs share: the folder typed, the tree read from it, and the buttons that add to
/// it.
class CollectionDialog : public FormDialog {
public:
    void OnCreate();
    /// Adds a category to the collection of the selected line, or to the first one.
    void OnAdd();
    /// Reads the folder again.
    void OnRescan();

    std::string m_folder;
    CollectionTree m_tree;
    int m_selected = -1;

protected:
    using FormDialog::FormDialog;
    /// The folder's field and the Apply button that reads it again.
    Item FolderRow();

private:
    bool m_folderEdited = false;
};

class CCollectionCreateDlg : public CollectionDialog {
public:
    CCollectionCreateDlg();

private:
    void OnInit() override;
    bool OnApply() override;
};

/// Chooses a category: to open its folder, or to save a picture into it under a name and type.
class CCollectionOpenDlg : public CollectionDialog {
public:
    enum Mode { kOpen, kSave };
    /// The file types that a picture is saved as, by `m_type`.
    static constexpr const char* kExtensions[] = {".bmp", ".jpg", ".tif", ".pcx", ".png", ".pct"};

    explicit CCollectionOpenDlg(Mode mode);

    /// Whether the selected line is a category, which OK needs.
    bool IsCategorySelected() const;
    /// The category's folder, or in save mode the file in it. Empty without a category.
    std::filesystem::path ChosenPath() const;

    std::string m_fileName = "Default";
    int m_type = 0;
    /// 0 small, 1 medium, 2 large thumbnails.
    int m_size = 0;
    /// Set by OK.
    std::filesystem::path m_path;

private:
    void OnInit() override;
    void OnOk();

    Mode m_mode;
};

}  // namespace kep
