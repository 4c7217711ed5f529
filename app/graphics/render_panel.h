// The side panel of the 3-D render page: the angles from which the relief of the camera picture
// is seen, how high it stands, whether it is reversed or coloured, and whether a drag in the
// graphics view turns it. It keeps nothing of its own: every value is a setting that the graphics
// view reads when it paints. It also copies or saves what the graphics view shows.
#pragma once

#include <optional>

#include "app/ui/views/form_view.h"

namespace kep {

class CKEDoc;
class CKEView;

class CPanel3DRender : public FormView {
public:
    explicit CPanel3DRender(CKEDoc& document);

    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

private:
    void Load() override;
    CKEView* Graphics() const;
    void Repaint() const;
    void SetOption(int bit, bool on);

    CKEDoc& m_document;
    bool m_reverse = false;
    bool m_color = false;
    bool m_rotate = false;
};

}  // namespace kep
