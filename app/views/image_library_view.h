// The pictures of the document's collection as a grid of thumbnails with their file names. The
// operator picks one, measures it, hands it to the compare list or edits its database record.
// Without a collection, and off the comparison page, the view shows the reference picture.
#pragma once

#include <QScrollArea>
#include <optional>
#include <vector>

#include "app/ui/views/view.h"
#include "platform/drawing/rect.h"

namespace kep {

class CKEDoc;
class CLeadImage;

/// Of the thumbnail size setting: 1 medium, 2 large, anything else small.
Size ThumbnailSize(int showSize);

/// Where the thumbnails go in reading order, and how far the grid reaches.
struct LibraryGrid {
    std::vector<Rect> cells;
    Size extent;
};
LibraryGrid LayOutLibrary(int count, int clientWidth, Size thumbnail);

class CImage1View : public QScrollArea, public View {
public:
    explicit CImage1View(CKEDoc& document);

    QWidget& Widget() override { return *this; }
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;
    void Invalidate() override;

    /// Lays the thumbnails out afresh, and selects the first.
    void LayOut();
    int Selected() const { return m_selected; }
    /// The first thumbnail that holds the point of the grid, or -1.
    int ThumbnailAt(Point point) const;
    void Select(int index);

    void LoadImages();
    void ClearImages();
    void MeasureIt();
    void CompareIt();
    void EditData();
    void Search();
    /// The thumbnail's picture as the document's camera picture, or in the compare list.
    void OpenThumbnail(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Grid;
    friend class Grid;

    bool ShowsThumbnails() const;
    /// In place of the thumbnails: the comparison picture in the compare mode, else the reference.
    const CLeadImage& SinglePicture() const;
    void TakeIntoCompareList();
    bool HasImages() const;
    bool LoadFolder(const std::filesystem::path& folder);
    std::vector<CLeadImage>& Images() const;

    CKEDoc& m_document;
    Grid* m_grid;
    std::vector<Rect> m_cells;
    int m_selected = 0;
};

}  // namespace kep
