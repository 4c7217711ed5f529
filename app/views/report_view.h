// The report page as a sheet of paper on a grey ground, whose fields the operator fills from the
// results, by hand or with the date and time, and which the document prints.
#pragma once

#include <QScrollArea>

#include "app/ui/views/view.h"
#include "platform/drawing/rect.h"

class QContextMenuEvent;
class QMouseEvent;

namespace kep {

class CKEDoc;
class Surface;
struct ReportField;

/// Where the page's top left corner lies, in hundredths of an inch from the client's: in the
/// middle when the page fits with a quarter inch to spare, a quarter inch in otherwise.
Point ReportPageCorner(Size clientHundredths, double pageWidth, double pageHeight);

/// Scrolls over the page where the pane is smaller than the page and its quarter inch all round.
class CReportView : public QScrollArea, public View {
public:
    explicit CReportView(CKEDoc& document);
    ~CReportView() override;

    QWidget& Widget() override { return *this; }
    void Invalidate() override;
    /// What the scroll area moves: the grey ground with the page on it.
    QWidget& Sheet();

    /// Every measure field in turn, or each by its name as the settings say.
    void GetResults();
    bool OpenReport();
    void SaveReport();
    void EnterTexts();
    /// The camera's picture into the image field after the one that took the last, starting
    /// again at the first after the last one.
    void CaptureImage();
    /// Asks for the field's text, for the result that goes into a measure field, or whether an
    /// image field takes the camera's picture or one from a file.
    void EditField(ReportField& field);

private:
    class PageSheet;

    void Draw(Surface& surface);
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// The sheet fills the pane, and is as large as the page and its spare where that is larger.
    void FitSheet();
    void DoubleClick(Point onSheet);
    /// The field under a point of the sheet, in hundredths of an inch from the page's corner.
    ReportField* FieldAt(Point onSheet);
    /// Over a field that the operator fills, the pointer shows that it can be taken.
    void Hover(Point onSheet);
    Point PageCorner() const;
    /// False, and the field as it was, when the camera gives no picture or the file none.
    bool CaptureInto(ReportField& field);
    bool LoadInto(ReportField& field);

    CKEDoc& m_document;
    PageSheet* m_sheet = nullptr;
    int m_lastCapture = -1;  ///< among the image fields
};

}  // namespace kep
