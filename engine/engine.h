// The measurement engine: the part program, the machine that runs it, and its results.
//
// It is made, given its settings folder and configuration, handed its devices, started, used,
// stopped and destroyed, in that order. The program derives from it to supply dialogs and drawing.
// Its operations are declared by its facets; engine/core/facet.h says how to add one.
#pragma once

#include "engine/core/config/config_facet.h"
#include "engine/core/config/feature_name_facet.h"
#include "engine/core/config/format_facet.h"
#include "engine/core/file/file_facet.h"
#include "engine/core/frames/frame_facet.h"
#include "engine/core/host/drawing_hooks.h"
#include "engine/core/host/host_hooks.h"
#include "engine/core/host/image_hooks.h"
#include "engine/core/images/image_facet.h"
#include "engine/core/lists/buffer_facet.h"
#include "engine/core/lists/measurement_list_facet.h"
#include "engine/core/lists/pick_facet.h"
#include "engine/core/lists/position_group_facet.h"
#include "engine/core/lists/section_facet.h"
#include "engine/core/lists/selection_facet.h"
#include "engine/core/lists/text_list_facet.h"
#include "engine/core/lists/value_facet.h"
#include "engine/core/lists/wizard_facet.h"
#include "engine/core/loops/loop_facet.h"
#include "engine/core/machine/device_facet.h"
#include "engine/core/mode_facet.h"
#include "engine/core/positions/position_facet.h"
#include "engine/core/program/backup_facet.h"
#include "engine/core/program/edit_facet.h"
#include "engine/core/program/generator_facet.h"
#include "engine/core/program/naming_facet.h"
#include "engine/core/program/program_facet.h"
#include "engine/core/program/prototype_facet.h"
#include "engine/core/program/teach_facet.h"
#include "engine/core/settings_facet.h"
#include "engine/devices/digital_io_facet.h"
#include "engine/devices/laser_facet.h"
#include "engine/devices/laser_focus_facet.h"
#include "engine/devices/light_facet.h"
#include "engine/devices/light_map_facet.h"
#include "engine/devices/probe_facet.h"
#include "engine/devices/video_map_facet.h"
#include "engine/devices/zoom_facet.h"
#include "engine/output/channels/output_facet.h"
#include "engine/output/link_facet.h"
#include "engine/output/links/report_facet.h"
#include "engine/output/links/sheet_facet.h"
#include "engine/output/result_facet.h"
#include "engine/output/result_text_facet.h"
#include "engine/output/result_value_facet.h"
#include "engine/output/statistics/statistics_facet.h"
#include "engine/steps/condition_facet.h"
#include "engine/steps/move_thread_facet.h"
#include "engine/steps/run_facet.h"
#include "engine/steps/run_matrix_facet.h"
#include "engine/textprog/text_program_facet.h"
#include "engine/textprog/variable_facet.h"
#include "engine/tools/tool_conversion_facet.h"
#include "engine/tools/tool_facet.h"
#include "engine/tools/tool_list_facet.h"
#include "engine/tools/tool_parameter_facet.h"
#include "engine/tools/tool_placing_facet.h"
#include "engine/tools/tool_settings_facet.h"
#include "engine/tools/tool_store_facet.h"
#include "engine/tools/tool_wizard_facet.h"

namespace kep {

class CEngine :
    // Settings and state
    public SettingsFacet,
    public ConfigFacet,
    public FeatureNameFacet,
    public FormatFacet,
    public ModeFacet,
    // The machine
    public DeviceFacet,
    public PositionFacet,
    public LightFacet,
    public ZoomFacet,
    public VideoMapFacet,
    public LaserFocusFacet,
    public LaserFacet,
    public ProbeFacet,
    public LightMapFacet,
    public DigitalIOFacet,
    // The part program
    public PrototypeFacet,
    public ProgramFacet,
    public NamingFacet,
    public TeachFacet,
    public EditFacet,
    public GeneratorFacet,
    public BackupFacet,
    public FrameFacet,
    public PositionGroupFacet,
    public BufferFacet,
    public ImageFacet,
    public VariableFacet,
    public FileFacet,
    public TextProgramFacet,
    // Working lists
    public SelectionFacet,
    public PickFacet,
    public WizardFacet,
    public MeasurementListFacet,
    public TextListFacet,
    public ValueFacet,
    // Image tools
    public ToolFacet,
    public ToolSettingsFacet,
    public ToolParameterFacet,
    public ToolPlacingFacet,
    public ToolConversionFacet,
    public ToolStoreFacet,
    public ToolListFacet,
    public ToolWizardFacet,
    // Running
    public RunFacet,
    public RunMatrixFacet,
    public ConditionFacet,
    public LoopFacet,
    public SectionFacet,
    public MoveThreadFacet,
    // Results
    public ResultFacet,
    public ResultValueFacet,
    public ResultTextFacet,
    public OutputFacet,
    public StatisticsFacet,
    public LinkFacet,
    public SheetFacet,
    public ReportFacet,
    // The program around the engine
    public HostHooks,
    public ImageHooks,
    public DrawingHooks {
public:
    CEngine();
    /// Stops the threads and closes the devices.
    ~CEngine() override;

    /// Makes the handlers and the tools, sets the devices up, reads the maps and opens the links.
    /// What is missing is passed over.
    void Start();
    bool IfStarted() const { return m_started; }
    /// Switches the lights and the live picture off and saves what the engine keeps between
    /// sessions. The threads run on until the engine is destroyed.
    void Stop();

    /// Read and write the tools' settings when they are to persist; otherwise they just succeed.
    bool ReadToolSetting();
    bool WriteToolSetting();

    using ToolFacet::GetTool;
    using ToolStoreFacet::GetTool;

private:
    void StartDevices();
    void OpenResultPort();

    bool m_started = false;
};

}  // namespace kep
