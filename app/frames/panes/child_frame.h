// A borderless pane of the main window around one view. Frames with bars derive from it, and join
// with one row in frame_table.cpp.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/frames/view_modes.h"
#include "app/ui/commands/command_target.h"
#include "app/ui/commands/menus.h"
#include "platform/drawing/rect.h"

class QGridLayout;

namespace kep {

class CKEDoc;
class CommandBar;
class View;

class CChildFrame : public QWidget, public CommandTarget {
public:
    CChildFrame(CKEDoc& document, Pane pane);

    Pane GetPane() const { return m_pane; }
    /// Null while the pane is empty.
    View* GetView() const;
    /// Takes in the view that the document has for this pane. An OpenGL view comes in only when
    /// the pane is first shown: while the window holds one, every repaint of any of its parts is
    /// composed through OpenGL, which costs a software renderer more than the paint itself.
    void HostView();

    void Place(const Rect& rect);
    Rect Placement() const;

    /// Brings its bars in line with the settings and the program. Every arrangement does.
    virtual void Refresh() {}

protected:
    CKEDoc& Document() const { return m_document; }
    /// Each edge takes one bar, which the frame then owns.
    void AddBar(QWidget* bar, Qt::Edge edge);
    /// Takes one of its bars to another edge, which must be free.
    void MoveBar(QWidget* bar, Qt::Edge edge);
    CommandBar* AddToolBar(const MenuEntries& entries, Qt::Edge edge = Qt::TopEdge);
    void showEvent(QShowEvent* event) override;

private:
    void Host(QWidget& widget);

    CKEDoc& m_document;
    Pane m_pane;
    QGridLayout* m_layout;
    QPointer<QWidget> m_hostOnShow;
};

}  // namespace kep
