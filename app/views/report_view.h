// The report page as a sheet of paper on a grey ground, whose fields the operator fills from the
// results, by hand or with the date and time, and which the document prints.
#pragma once

#include "app/ui/views/surface_widget.h"
#include "app/ui/views/view.h"
#include "platform/drawing/rect.h"

class QContextMenuEvent;
class QMouseEvent;

namespace kep {

class CKEDoc;
struct ReportField;

/// Where the page's top left corner lies, in hundredths of an inch from the client's: in the
/// middle when the page fits with a quarter inch to spare, a quarter inch in otherwise.
Point ReportPageCorner(Size clientHundredths, double pageWidth, double pageHeight);

class CReportView : public SurfaceWidget, public View {
public:
    explicit CReportView(CKEDoc& document);

    QWidget& Widget() override { return *this; }
    void Invalidate() override { Window().Invalidate(); }

    /// Every measure field in turn, or each by its name as the settings say.
    void GetResults();
    bool OpenReport();
    void SaveReport();
    void EnterTexts();
    /// Asks for the field's text, or for the result that goes into a measure field.
    void EditField(ReportField& field);

private:
    void OnDraw(Surface& surface) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    Point PageCorner() const;

    CKEDoc& m_document;
};

}  // namespace kep
