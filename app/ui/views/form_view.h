// A view that is a live form, as the tool panels are. Every hint makes it load again.
#pragma once

#include "app/ui/form/form_panel.h"
#include "app/ui/views/view.h"

namespace kep {

class FormView : public View, public FormPanel {
public:
    QWidget& Widget() override { return FormPanel::Widget(); }
    void Invalidate() override { Reload(); }
};

}  // namespace kep
