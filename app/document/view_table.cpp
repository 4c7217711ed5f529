#include "app/document/view_table.h"

#include "app/cad/cad_view.h"
#include "app/frames/panes/page_tabs.h"
#include "app/graphics/bestfit_view.h"
#include "app/graphics/part_view.h"
#include "app/graphics/render_panel.h"
#include "app/imageview/image_view.h"
#include "app/laser/laser_view.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/show_view.h"
#include "app/toolpanels/tool_panel_table.h"
#include "app/views/control_panel.h"
#include "app/views/dro_view.h"
#include "app/views/image_library_view.h"
#include "app/views/jog_pad.h"
#include "app/views/light_quad_view.h"
#include "app/views/lighting_view.h"
#include "app/views/measure_view.h"
#include "app/views/program_view.h"
#include "app/views/report_view.h"
#include "app/views/result_view.h"
#include "app/views/run_views.h"
#include "app/views/stat_view.h"
#include "app/views/step_view.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {

std::vector<PaneTemplate> PaneTemplates(const CSystemSettings& settings) {
    using enum FrameKind;
    const bool bare = settings.IsEditionCode1();
    const bool programBar = bare || (!settings.largeScreen && !settings.IsSmallModel());

    std::vector<PaneTemplate> panes = {
        // The picture
        {Pane::Image, Image, ClassOf<CImageView>},
        {Pane::Show, Show, ClassOf<CShowView>},
        {Pane::Cad, Plain, ClassOf<CCADView>},
        {Pane::SecondImage, Plain, ClassOf<CImage1View>},
        // Position and part graphics
        {Pane::ReadOut, bare ? Plain : Dro, ClassOf<CDroView>},
        // Views are found in the order they are made, so this one comes before the best-fit
        // view, which is a part graphics view too.
        {Pane::Graphics, Graph, ClassOf<CKEView>},
        // The program and its results
        {Pane::Control, Feature, ClassOf<CFeatureView>},
        {Pane::Step, bare ? Plain : Tool, ClassOf<CStepView>},
        {Pane::Results, Plain, ClassOf<CResultView>},
        {Pane::Program, programBar ? Program : Plain, ClassOf<CProgramView>},
        {Pane::Measure, Measure, ClassOf<CMeasView>},
        // Other pages
        {Pane::DrawingBar, ToolBar},
        {Pane::Laser, Laser, ClassOf<CLaserView>},
        {Pane::Report, Plain, ClassOf<CReportView>},
        {Pane::Tabs, Plain, ClassOf<CPanelPage>},
        {Pane::RunSettings, Plain, ClassOf<CSettingView>},
        {Pane::RenderPanel, Plain, ClassOf<CPanel3DRender>},
        {Pane::Statistics, Stat, ClassOf<CStatView>},
        {Pane::BestFit, Plain, ClassOf<CBestfitView>},
        // Working the machine
        {Pane::Lighting, Plain, ClassOf<CLightingView>},
        {Pane::QuadLight, Plain, ClassOf<CLightQuadView>},
        {Pane::JogPad, Plain, ClassOf<CMoveView>},
        {Pane::ToolPanel, Tool, ToolPanelClass(ToolType::Crosshair, settings)},
    };
    // Its first update can reset the page, so other types must not have it even hidden.
    if (settings.typeCode == Edition::VerticalTabs)
        panes.push_back({Pane::VerticalTabs, Plain, ClassOf<CPanelPageV>});
    return panes;
}

}  // namespace kep
