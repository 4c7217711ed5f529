// The one document. The part program itself is the engine's; the document files it, carries out
// the commands that concern it, keeps what the views share and tells them what has changed.
// Its operations are declared by its facets; document_facet.h says how to add one.
#pragma once

#include "app/document/document_base.h"
#include "app/document/files/program_files_facet.h"
#include "app/document/files/result_database_facet.h"
#include "app/document/imaging/comparison_facet.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/document/running/run_frame_facet.h"
#include "app/document/state/graphics_state_facet.h"
#include "app/document/state/image_state_facet.h"
#include "app/document/state/line_selection_facet.h"
#include "app/document/state/machine_setup_facet.h"
#include "app/document/state/panel_state_facet.h"
#include "app/document/state/report_page_facet.h"
#include "app/document/teaching/teaching_facet.h"
#include "app/document/view_roles.h"

namespace kep {

class CKEDoc :
    // Views, commands, file name and modified mark
    public CDocument,
    // What the views share
    public LineSelectionFacet,
    public ImageStateFacet,
    public GraphicsStateFacet,
    public PanelStateFacet,
    public ReportPageFacet,
    // Where the picture comes from, and where it goes
    public ImageCaptureFacet,
    public ComparisonFacet,
    // The machine
    public MachineSetupFacet,
    // The part program
    public TeachingFacet,
    public ProgramFilesFacet,
    public RunFrameFacet,
    public ResultDatabaseFacet {
public:
    ~CKEDoc() override;

    /// Binds the document to the started engine, takes its commands on and makes its views.
    void OnNewDocument();
    /// At exit: offers to park Z, and saves what is kept between sessions.
    void OnCloseDocument();

    CEngine& Engine() const { return App().Engine(); }
    CSystemSettings& Settings() const { return App().Settings(); }
    CMainFrame& MainFrame() const { return App().MainFrame(); }

private:
    void ConfigureEngine();
    void CreateViews();
};

}  // namespace kep
