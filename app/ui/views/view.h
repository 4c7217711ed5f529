// The views of the document, and the list through which it reaches them.
#pragma once

#include <optional>
#include <vector>

#include "app/ui/commands/command_target.h"
#include "app/ui/views/hint.h"

class QWidget;

namespace kep {

class ViewList;

/// Mixed into whatever fills a pane: a FormPanel, a SurfaceWidget, an OpenGL widget.
class View : public CommandTarget {
public:
    ~View() override;

    virtual QWidget& Widget() = 0;
    /// By default any hint repaints it.
    virtual void OnUpdate(Hint hint, const std::optional<CHint>& lines);
    virtual void Invalidate();

    /// Tells every view but this one.
    void UpdateOtherViews(Hint hint, const std::optional<CHint>& lines = {});

private:
    friend class ViewList;

    ViewList* m_list = nullptr;
};

/// It borrows the views; one that is destroyed leaves by itself.
class ViewList {
public:
    ViewList() = default;
    ~ViewList();
    ViewList(const ViewList&) = delete;
    ViewList& operator=(const ViewList&) = delete;

    void AddView(View& view);
    void RemoveView(View& view);
    const std::vector<View*>& Views() const { return m_views; }

    void UpdateAllViews(Hint hint, const std::optional<CHint>& lines = {},
                        const View* sender = nullptr);

    /// The first view of that class, or null. To ask something of one view, find it and call it.
    template <class Kind>
    Kind* FindView() const {
        for (View* view : m_views) {
            if (auto* found = dynamic_cast<Kind*>(view))
                return found;
        }
        return nullptr;
    }

    template <class Kind>
    void InvalidateView() const {
        if (View* view = FindView<Kind>())
            view->Invalidate();
    }

private:
    std::vector<View*> m_views;
};

}  // namespace kep
