/*
 * Puts views into numbered panes and keeps the file name: a new view is owned by its pane and also
 * joins the hint list and the commands.
 */
#include "app/document/document_base.h"

#include <ranges>

#include "app/shell/main_app.h"
#include "app/shell/recent_files.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"

namespace kep {

void CDocument::SetPathName(std::filesystem::path file) {
    m_path = std::move(file);
    // An empty path leaves the title alone, so the caller sets one itself, as StartDocumentAfresh
    // does.
    if (m_path.empty())
        return;
    m_title = m_path.filename();
    App().Recent().Add(m_path);
}

View& CDocument::SetView(Pane pane, std::unique_ptr<View> view) {
    View& added = *view;
    m_paneViews[static_cast<int>(pane)] = std::move(view);
    AddView(added);
    Application::Instance().Commands().AddStandby(added);
    return added;
}

void CDocument::InvalidateView(Pane pane) const {
    if (View* view = GetView(pane))
        view->Invalidate();
}

void CDocument::CloseViews() {
    for (std::unique_ptr<View>& view : m_paneViews | std::views::reverse)
        view.reset();
}

}  // namespace kep
