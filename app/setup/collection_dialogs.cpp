#include "app/setup/collection_dialogs.h"

#include <algorithm>

#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/language/phrase.h"
#include "devbase/util/text_helpers.h"
#include "platform/files/paths.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr const char* kIndent = "    ";

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

/// The names of the folder's sub-folders that do not begin with a full stop, sorted.
std::vector<std::string> SubFolders(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator{folder, error}) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error) && !name.empty() && name.front() != '.')
            names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

/// Asks for a name; empty after Cancel.
std::string AskName(Phrase prompt) {
    CInputDlg dialog{std::move(prompt)};
    return dialog.DoModal() ? dialog.m_text : std::string{};
}

void TellNameExists() {
    ShowMessage("The name exist!", Buttons::Ok, Severity::Warning);
}

}  // namespace

void CollectionTree::Scan(const std::filesystem::path& folder) {
    m_collections.clear();
    for (const std::string& name : SubFolders(folder)) {
        if (std::ssize(m_collections) == kMostCollections || NameCount() == kMostNames)
            break;
        m_collections.push_back({name, {}});
    }
    for (ImageCollection& collection : m_collections) {
        for (const std::string& category : SubFolders(folder / collection.name)) {
            if (NameCount() == kMostNames)
                return;
            collection.categories.push_back(category);
        }
    }
}

int CollectionTree::NameCount() const {
    int count = 0;
    for (const ImageCollection& collection : m_collections)
        count += 1 + static_cast<int>(collection.categories.size());
    return count;
}

bool CollectionTree::AddCollection(const std::string& name) {
    const bool taken = std::ranges::any_of(
        m_collections, [&](const ImageCollection& other) { return SameName(other.name, name); });
    if (taken || std::ssize(m_collections) == kMostCollections || NameCount() == kMostNames)
        return false;
    m_collections.push_back({name, {}});
    return true;
}

bool CollectionTree::AddCategory(int collection, const std::string& name) {
    if (collection < 0 || collection >= std::ssize(m_collections) || NameCount() == kMostNames)
        return false;
    ImageCollection& target = m_collections[collection];
    // The collection's own name counts as one of its names.
    if (SameName(target.name, name) ||
        std::ranges::any_of(target.categories,
                            [&](const std::string& other) { return SameName(other, name); }))
        return false;
    target.categories.push_back(name);
    return true;
}

void CollectionTree::MakeFolders(const std::filesystem::path& folder) const {
    std::error_code error;
    for (const ImageCollection& collection : m_collections) {
        std::filesystem::create_directories(folder / collection.name, error);
        for (const std::string& category : collection.categories)
            std::filesystem::create_directories(folder / collection.name / category, error);
    }
}

std::vector<std::string> CollectionTree::Lines() const {
    std::vector<std::string> lines;
    for (const ImageCollection& collection : m_collections) {
        lines.push_back(collection.name);
        for (const std::string& category : collection.categories)
            lines.push_back(kIndent + category);
    }
    return lines;
}

std::pair<int, int> CollectionTree::At(int line) const {
    for (int n = 0; n < std::ssize(m_collections); ++n) {
        const int lines = 1 + static_cast<int>(m_collections[n].categories.size());
        if (line < lines)
            return {n, line - 1};
        line -= lines;
    }
    return {-1, -1};
}

// What both dialogs share

void CollectionDialog::OnRescan() {
    m_tree.Scan(RealPath(m_folder));
    m_selected = -1;
    m_folderEdited = false;
}

void CollectionDialog::OnCreate() {
    const std::string name = AskName(TextId::Create);
    if (name.empty())
        return;
    if (!m_tree.AddCollection(name))
        TellNameExists();
}

void CollectionDialog::OnAdd() {
    const std::string name = AskName(TextId::Add);
    if (name.empty())
        return;
    const int collection = m_selected >= 0 ? m_tree.At(m_selected).first : 0;
    if (collection < 0 || collection >= std::ssize(m_tree.Collections()))
        return;
    if (!m_tree.AddCategory(collection, name))
        TellNameExists();
}

form::Item CollectionDialog::FolderRow() {
    return Row{
        Field(Id::Path, m_folder).Width(40).OnChange([this] { m_folderEdited = true; }),
        Button(TextId::Apply, [this] { OnRescan(); }).EnabledIf([this] { return m_folderEdited; }),
    };
}

// Creating collections

CCollectionCreateDlg::CCollectionCreateDlg() : CollectionDialog{Id::Collection} {}

void CCollectionCreateDlg::OnInit() {
    OnRescan();
    SetLayout(Column{
        FolderRow(),
        Row{
            List(Id::Collection, m_selected, [this] { return m_tree.Lines(); })
                .Lines(12)
                .Unlabelled(),
            Column{
                Button(TextId::Create, [this] { OnCreate(); }),
                Button(TextId::Add, [this] { OnAdd(); }).EnabledIf([this] {
                    return !m_tree.Collections().empty();
                }),
                Stretch{},
            },
        },
    });
}

bool CCollectionCreateDlg::OnApply() {
    m_tree.MakeFolders(RealPath(m_folder));
    return true;
}

// Choosing a category

CCollectionOpenDlg::CCollectionOpenDlg(Mode mode)
    : CollectionDialog{mode == kSave ? Phrase{TextId::Save} : Phrase{Id::Open},
                       DialogButtons::None},
      m_mode{mode} {}

bool CCollectionOpenDlg::IsCategorySelected() const {
    return m_selected >= 0 && m_tree.At(m_selected).second >= 0;
}

std::filesystem::path CCollectionOpenDlg::ChosenPath() const {
    if (!IsCategorySelected())
        return {};
    const auto [collection, category] = m_tree.At(m_selected);
    const ImageCollection& chosen = m_tree.Collections()[static_cast<std::size_t>(collection)];
    std::filesystem::path path =
        RealPath(m_folder) / chosen.name / chosen.categories[static_cast<std::size_t>(category)];
    if (m_mode == kSave)
        path /= m_fileName + kExtensions[std::clamp(m_type, 0, 5)];
    return path;
}

void CCollectionOpenDlg::OnOk() {
    if (!IsCategorySelected())
        return;
    m_tree.MakeFolders(RealPath(m_folder));
    m_path = ChosenPath();
    Accept();
}

void CCollectionOpenDlg::OnInit() {
    OnRescan();
    m_path.clear();
    const auto saving = [this] { return m_mode == kSave; };
    const auto opening = [this] { return m_mode == kOpen; };
    SetLayout(Column{
        FolderRow(),
        Row{
            List(Id::Collection, m_selected, [this] { return m_tree.Lines(); })
                .Lines(12)
                .OnDoubleClick([this] { OnOk(); })
                .Unlabelled(),
            Column{
                Button(TextId::Create, [this] { OnCreate(); }).ShownIf(saving),
                Button(TextId::Add, [this] { OnAdd(); }).ShownIf(saving),
                Group{Id::Size,
                      Column{
                          Radio(TextId::Small, m_size, 0),
                          Radio(TextId::MediumSize, m_size, 1),
                          Radio(TextId::Large, m_size, 2),
                      }}
                    .ShownIf(opening),
                Stretch{},
            },
        },
        Form{
            Field(Id::Name, m_fileName).ShownIf(saving),
            Choice(Id::Type, m_type,
                   {"Bitmap (*.bmp)", "JPEG (*.jpg)", "TIFF (*.tif)", "PCX (*.pcx)", "PNG (*.png)",
                    "MP (*.pct)"})
                .ShownIf(saving),
        },
        Row{
            Stretch{},
            Button(TextId::Ok, [this] { OnOk(); }).EnabledIf([this] {
                return IsCategorySelected();
            }),
            Button(TextId::Cancel, [this] { Reject(); }),
        },
    });
}

}  // namespace kep
