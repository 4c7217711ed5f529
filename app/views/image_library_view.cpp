/*
 * Shows either a scrolling grid of thumbnails or one picture, and turns mouse input and commands
 * into calls on the document. The pictures stay in the document; the view keeps the cell
 * rectangles and the selected index, and a nested widget inside the scroll area paints and reports
 * the mouse. LayOut computes the cells that painting, hit testing and scrolling read, so it has to
 * run again after the collection, the thumbnail size or the pane width changes. Collection, cells
 * and selection can differ for a while, so methods that look up a picture check the index first.
 */
#include "app/views/image_library_view.h"
#include "app/ui/language/phrase.h"
#include "app/views/pane_hint.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/document/files/image_database_file.h"
#include "app/frames/main_frame.h"
#include "app/imaging/image_database_dialogs.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/views/surface_widget.h"
#include "app/views/program_view.h"
#include "devbase/vision/vision.h"
#include "engine/core/records/image_records.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr int kMargin = 15;
constexpr int kColumnGap = 30;
// The selection frame reaches 20 below its picture and 5 above the next one, so frames of
// neighbouring rows stay apart within these 45.
constexpr int kRowGap = 45;
/// Below each row of the scrolled grid: room for the names.
constexpr int kRowExtent = 60;
constexpr Color kSelectedName{255, 0, 0};

}  // namespace

Size ThumbnailSize(int showSize) {
    switch (showSize) {
    case 1: return {200, 150};
    case 2: return {280, 210};
    default: return {120, 90};
    }
}

// Seven small thumbnails of 120 x 90 in a width of 640 give 640 / 150 = 4 columns and 7 / 4 + 1 =
// 2 rows. Cell 5 then lies in column 1 of row 1, at left 15 + 150 = 165 and top 15 + 135 = 150,
// and the grid is 2 * 150 = 300 high.
LibraryGrid LayOutLibrary(int count, int clientWidth, Size thumbnail) {
    // A pane narrower than one thumbnail still gets one column; zero would make the divisions
    // below fail.
    const int columns = std::max(clientWidth / (thumbnail.width + kColumnGap), 1);
    const int rows = columns < count ? count / columns + 1 : 1;
    LibraryGrid grid;
    for (int i = 0; i < count; ++i) {
        const int left = kMargin + (i % columns) * (thumbnail.width + kColumnGap);
        const int top = kMargin + (i / columns) * (thumbnail.height + kRowGap);
        grid.cells.push_back(Rect::At({left, top}, thumbnail));
    }
    grid.extent = {clientWidth, rows * (thumbnail.height + kRowExtent)};
    return grid;
}

/// What the scroll area scrolls: the whole grid, or the reference picture.
class CImage1View::Grid : public SurfaceWidget {
public:
    explicit Grid(CImage1View& view) : m_view{view} {}

protected:
    void OnDraw(Surface& surface) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static Point At(const QMouseEvent* event) {
        return {event->position().toPoint().x(), event->position().toPoint().y()};
    }

    CImage1View& m_view;
};

// The branches run from the special case to the usual one: the single picture at its own size, a
// hint for an empty collection, then the grid.
void CImage1View::Grid::OnDraw(Surface& surface) {
    surface.Clear(kWhite);
    Canvas canvas{surface};
    if (!m_view.ShowsThumbnails()) {
        const CLeadImage& picture = m_view.SinglePicture();
        picture.Draw(canvas, Rect::At({0, 0}, picture.GetSize()));
        return;
    }
    const std::vector<CLeadImage>& images = m_view.Images();
    if (images.empty())
        return DrawHint(canvas, Tr(TextId::NoLibraryImages));
    // The document can change its collection before LayOut has run again, so only indexes valid in
    // both lists are drawn.
    const auto count = std::min(images.size(), m_view.m_cells.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Rect& cell = m_view.m_cells[i];
        images[i].Draw(canvas, cell);
        const std::string name = Lower(images[i].GetName());
        const bool selected = static_cast<int>(i) == m_view.m_selected;
        canvas.SetTextColor(selected ? kSelectedName : kBlack);
        canvas.SetTextBackground(std::nullopt);
        const int width = canvas.TextExtent(name).width;
        // Centres the name under its picture; one wider than the picture gives a negative offset
        // and sticks out equally on both sides.
        canvas.Text({cell.left + (cell.Width() - width) / 2, cell.bottom + 2}, name);
        if (selected) {
            canvas.SetPen(Pen{kSelectedName});
            // The last point repeats the first, because a polyline does not close itself.
            const Point frame[] = {{cell.left - 5, cell.top - 5},
                                   {cell.right + 5, cell.top - 5},
                                   {cell.right + 5, cell.bottom + 20},
                                   {cell.left - 5, cell.bottom + 20},
                                   {cell.left - 5, cell.top - 5}};
            canvas.Polyline(frame);
        }
    }
}

// A press between the thumbnails selects -1, which clears the selection.
void CImage1View::Grid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_view.Select(m_view.ThumbnailAt(At(event)));
    SurfaceWidget::mousePressEvent(event);
}

void CImage1View::Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // May be -1; Select takes that as no selection and OpenThumbnail ignores it.
        const int index = m_view.ThumbnailAt(At(event));
        m_view.Select(index);
        m_view.OpenThumbnail(index);
    }
    SurfaceWidget::mouseDoubleClickEvent(event);
}

CImage1View::CImage1View(CKEDoc& document) : m_document{document}, m_grid{new Grid{*this}} {
    // The scroll area takes ownership of the grid, so nothing here deletes it. With automatic
    // resizing off, the grid keeps the size that LayOut or OnUpdate gives it, and the scroll bars
    // follow from that.
    setWidget(m_grid);
    setWidgetResizable(false);
    m_grid->resize(100, 100);
    AddCommands({
        {CommandId::LoadImages, [this] { LoadImages(); }},
        {CommandId::ClearImages, [this] { ClearImages(); }, [this] { return HasImages(); }},
        {CommandId::MeasureIt, [this] { MeasureIt(); }, [this] { return HasImages(); }},
        {CommandId::CompareIt, [this] { CompareIt(); },
         [this] { return m_selected >= 0 && m_selected < std::ssize(Images()); }},
        {CommandId::EditImageData, [this] { EditData(); }, [this] { return HasImages(); }},
        {CommandId::SearchImages, [this] { Search(); }, [this] { return HasImages(); }},
    });
    // Restores the folder that LoadImages stored. This calls LoadCollection directly, not
    // LoadFolder, so opening the view adds no records to the image database.
    const std::string& folder = m_document.Settings().vision.imageComparePath;
    if (!folder.empty() && m_document.LoadCollection(RealPath(folder)))
        LayOut();
}

std::vector<CLeadImage>& CImage1View::Images() const {
    return m_document.GetCollectionImages();
}

bool CImage1View::HasImages() const {
    return !Images().empty();
}

// The compare mode takes precedence: even in collection mode or on the comparison page it brings
// up the single picture.
bool CImage1View::ShowsThumbnails() const {
    const bool shown =
        m_document.IsCollectionMode() || m_document.Settings().system.page == Page::Comparison;
    return shown && m_document.GetImageMode() != ImageMode::Compare;
}

const CLeadImage& CImage1View::SinglePicture() const {
    return m_document.GetImageMode() == ImageMode::Compare ? m_document.GetComparisonImage()
                                                           : m_document.GetReferenceImage();
}

void CImage1View::LayOut() {
    if (!m_document.IsCollectionMode() && m_document.Settings().system.page != Page::Comparison)
        return;
    // Runs for an empty collection too, so m_selected can be 0 with no picture behind it. Since
    // resizeEvent comes through here, resizing the pane also returns the selection to the first
    // thumbnail.
    Select(0);
    const LibraryGrid grid =
        LayOutLibrary(static_cast<int>(Images().size()), viewport()->width(),
                      ThumbnailSize(m_document.Settings().vision.collectionShowSize));
    m_cells = grid.cells;
    // A short grid still fills the pane, which would show grey under it.
    m_grid->resize(grid.extent.width, std::max(grid.extent.height, viewport()->height()));
    Invalidate();
}

void CImage1View::Invalidate() {
    m_grid->Window().Invalidate();
}

void CImage1View::OnUpdate(Hint, const std::optional<CHint>&) {
    const ImageMode mode = m_document.GetImageMode();
    if (mode == ImageMode::None)
        return;
    // While thumbnails are shown the size of the grid belongs to LayOut; resizing it here would
    // cut off rows or leave a wrong scroll range.
    if (mode != ImageMode::Compare &&
        (m_document.IsCollectionMode() || m_document.Settings().system.page == Page::Comparison))
        return;
    // A picture from a file may be larger than the camera's.
    const Size camera = App().Camera().GetImageSize();
    const Size picture = SinglePicture().GetSize();
    // Width and height are chosen separately: a camera of 640 x 480 and a picture of 800 x 400
    // give 800 x 480. The 1 keeps the widget from being empty when both sizes are zero.
    m_grid->resize(std::max({camera.width, picture.width, 1}),
                   std::max({camera.height, picture.height, 1}));
    Invalidate();
}

void CImage1View::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    LayOut();
}

// Right and bottom edges count as outside. The name is drawn below the bottom edge, so a click on
// it misses the thumbnail.
int CImage1View::ThumbnailAt(Point point) const {
    for (int i = 0; i < std::ssize(m_cells); ++i) {
        const Rect& cell = m_cells[static_cast<std::size_t>(i)];
        if (point.x >= cell.left && point.x < cell.right && point.y >= cell.top &&
            point.y < cell.bottom)
            return i;
    }
    return -1;
}

// Stores the index unchecked, -1 included, and passes it on so that the document's collection
// index stays equal to m_selected.
void CImage1View::Select(int index) {
    m_selected = index;
    m_document.SetCollectionIndex(index);
    Invalidate();
}

void CImage1View::OpenThumbnail(int index) {
    if (index < 0 || index >= std::ssize(Images()))
        return;
    const std::filesystem::path path = Images()[static_cast<std::size_t>(index)].GetPath();
    if (m_document.IsCollectionMode()) {
        m_document.ShowImageFile(path, false);
        return;
    }
    // Outside collection mode the picture goes to the compare list: the document gets the file
    // first, then the program view is asked to take it.
    m_document.SetImageFile(path.string());
    TakeIntoCompareList();
}

void CImage1View::contextMenuEvent(QContextMenuEvent* event) {
    if (m_document.Settings().system.page != Page::Comparison)
        return;
    ShowContextMenu(ContextMenu::CompareLoad, {event->globalPos().x(), event->globalPos().y()});
}

void CImage1View::TakeIntoCompareList() {
    // With no program view open, the document keeps the file that was set and the list stays as it
    // is.
    if (CProgramView* program = m_document.FindView<CProgramView>())
        program->TakeCompareImage();
}

// Loads the folder into the document, then enters each picture whose path the image database does
// not know. Loading the same folder again therefore adds no second record.
bool CImage1View::LoadFolder(const std::filesystem::path& folder) {
    if (!m_document.LoadCollection(folder))
        return false;
    CDataBaseI& database = m_document.GetImageDatabase();
    for (const CLeadImage& image : Images()) {
        int index = 0;
        if (!database.SearchPathA(image.GetPath().string(), index)) {
            database.Add(image.GetName(), image.GetPath().string());
            database.SetChangeFlag(true);
        }
    }
    // One save covers all new records. If it fails the change flag stays set, so the next
    // LoadFolder tries again, and the pictures still count as loaded.
    if (database.IfChanged() && database.Save())
        database.SetChangeFlag(false);
    return true;
}

void CImage1View::LoadImages() {
    const std::string& loaded = m_document.Settings().vision.imageComparePath;
    const auto chosen = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Open,
        .filter = "*.*",
        .defaultExtension = "*",
        .folder = loaded.empty() ? Installation::Current().ImageFolder() : RealPath(loaded),
        .name = "*.*",
    });
    if (!chosen)
        return;
    // The dialog picks a file, but its whole folder is loaded: choosing parts/a.bmp loads parts.
    const std::filesystem::path folder =
        chosen->has_parent_path() ? chosen->parent_path() : *chosen;
    // The setting is written only after a successful load, so a folder that fails does not replace
    // the remembered one.
    if (!LoadFolder(folder))
        return;
    m_document.Settings().vision.imageComparePath = folder.string();
    LayOut();
}

void CImage1View::ClearImages() {
    m_document.ClearCollection();
    // With an empty path the constructor loads no folder the next time the view is created.
    m_document.Settings().vision.imageComparePath.clear();
    LayOut();
    // LayOut returns early, without repainting, outside collection mode and the comparison page.
    Invalidate();
}

void CImage1View::MeasureIt() {
    // The command needs only a collection that is not empty, so the selection may still be -1
    // here.
    if (m_selected >= 0 && m_selected < std::ssize(Images()))
        m_document.ShowImageFile(Images()[static_cast<std::size_t>(m_selected)].GetPath(), true);
}

void CImage1View::CompareIt() {
    if (m_selected < 0 || m_selected >= std::ssize(Images()))
        return;
    m_document.SetImageFile(Images()[static_cast<std::size_t>(m_selected)].GetPath().string());
    TakeIntoCompareList();
}

void CImage1View::EditData() {
    if (m_selected >= 0 && m_selected < std::ssize(Images()))
        EditImageRecord(m_document.GetImageDatabase(),
                        Images()[static_cast<std::size_t>(m_selected)]);
}

void CImage1View::Search() {
    // Opens the search at the record of the selected picture and selects the picture of the record
    // chosen there. Cancelling changes nothing.
    CDataBaseI& database = m_document.GetImageDatabase();
    int current = 0;
    if (m_selected >= 0 && m_selected < std::ssize(Images()))
        database.SearchPathA(Images()[static_cast<std::size_t>(m_selected)].GetPath().string(),
                             current);
    CImageSearchDlg dialog{database, &Images()};
    dialog.m_current = current;
    if (!dialog.DoModal())
        return;
    if (const CDataI* record = database.GetData(dialog.m_current)) {
        // A database index is no collection index, so the record is matched by its path, ignoring
        // case. A record whose picture is not in the loaded collection leaves the selection alone.
        const auto found = std::ranges::find_if(Images(), [&](const CLeadImage& image) {
            return EqualNoCase(image.GetPath().string(), record->GetImagePath());
        });
        if (found != Images().end())
            Select(static_cast<int>(found - Images().begin()));
    }
    // Scrolls so that the margin above the row stays visible: a top of 150 scrolls to 135, the
    // first row to 0. The bound is m_cells, as that is the list indexed here.
    if (m_selected >= 0 && m_selected < std::ssize(m_cells))
        verticalScrollBar()->setValue(m_cells[static_cast<std::size_t>(m_selected)].top - kMargin);
    Invalidate();
}

}  // namespace kep
