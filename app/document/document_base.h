// What makes a document: a file name, a modified mark, commands, and views that it keeps informed.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/document/view_class.h"
#include "app/frames/view_modes.h"
#include "app/ui/views/view.h"

namespace kep {

class CDocument : public CommandTarget, public ViewList {
public:
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    /// Empty for a program that has no file yet.
    const std::filesystem::path& GetPathName() const { return m_path; }
    /// A file also gives the title, and joins the recent files.
    void SetPathName(std::filesystem::path file);
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }

    /// The document owns the view from now on, in place of the one that the pane had.
    View& SetView(Pane pane, std::unique_ptr<View> view);
    /// Null while the pane is empty.
    View* GetView(Pane pane) const { return m_paneViews[static_cast<int>(pane)].get(); }
    /// Hands the pane's view to the caller and leaves the pane empty. The view still hears hints.
    std::unique_ptr<View> TakeView(Pane pane) {
        return std::move(m_paneViews[static_cast<int>(pane)]);
    }
    using ViewList::InvalidateView;
    void InvalidateView(Pane pane) const;
    /// Views go before the windows that hold their widgets.
    void CloseViews();

    /// Calls the view that plays a role of view_roles.h, if there is one:
    /// `SendViewMessage(&ControlStripRole::ResetToIdle)`.
    template <class Role, class Result, class... Parameters, class... Arguments>
    void SendViewMessage(Result (Role::*message)(Parameters...), Arguments&&... arguments) const {
        if (Role* view = FindView<Role>())
            (view->*message)(std::forward<Arguments>(arguments)...);
    }

private:
    std::array<std::unique_ptr<View>, kPaneCount> m_paneViews;
    std::filesystem::path m_path;
    std::string m_title;
    bool m_modified = false;
};

}  // namespace kep
