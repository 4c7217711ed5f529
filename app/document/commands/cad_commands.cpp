// Drawings in and out: a drawing file imported to build a program offline, the program written as
// a DXF drawing, and the pixel size that the conversion measures by.
#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/cad/cad_dialogs.h"
#include "app/cad/cad_export.h"
#include "app/cad/cad_import.h"
#include "app/document/commands/cad_commands.h"
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/graphics/drawers/drawer_table.h"
#include "app/setup/pixel_size_dialog.h"
#include "app/shell/system_settings.h"
#include "app/stepdialogs/shown_number.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "cad/drawing_content.h"
#include "cad/dxf_convert.h"
#include "cad/excellon_convert.h"
#include "cad/figures.h"
#include "cad/gerber_convert.h"
#include "cad/iges_convert.h"
#include "cad/import_tally.h"
#include "cad/nc_convert.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/core/units.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/output/draw_list.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kSolidKindsBit = 128;
constexpr double kSizeToleranceInPixels = 5;

enum class DrawingFormat { Dxf, Iges, Excellon, Nc, Gerber, Apg };

/// The names that the programs which write each kind give their files, lower case. Gerber files
/// are also named by their board layer: .gtl for the top copper, .gbs for the bottom solder
/// mask, .g1 to .g9 for inner layers, .gm1 or .gko for the outline.
struct FormatNames {
    DrawingFormat format;
    std::string_view kind;
    std::vector<std::string_view> extensions;
};

const std::vector<FormatNames>& Formats() {
    static const std::vector<FormatNames> kFormats{
        {DrawingFormat::Dxf, "DXF Files", {"dxf"}},
        {DrawingFormat::Iges, "IGES Files", {"igs", "iges"}},
        {DrawingFormat::Apg, "APG Files", {"apg"}},
        {DrawingFormat::Gerber,
         "Gerber Files",
         {"gbr", "ger", "pho", "art", "gtl", "gbl", "gto", "gbo", "gts", "gbs", "gtp", "gbp", "gko",
          "gml", "gm*", "gd*", "g1",  "g2",  "g3",  "g4",  "g5",  "g6",  "g7",  "g8",  "g9"}},
        {DrawingFormat::Nc, "NC Files", {"nc", "ngc", "tap"}},
        {DrawingFormat::Excellon, "Excellon Files", {"drl", "xln"}},
    };
    return kFormats;
}

bool NameMatches(std::string_view pattern, std::string_view extension) {
    if (pattern.ends_with('*')) {
        const std::string_view stem = pattern.substr(0, pattern.size() - 1);
        return extension.size() > stem.size() && extension.starts_with(stem);
    }
    return extension == pattern;
}

/// The format of a file by its extension, in any letter case.
std::optional<DrawingFormat> FormatNamed(const std::filesystem::path& file) {
    std::string extension = Lower(file.extension().string());
    if (extension.empty())
        return std::nullopt;
    extension.erase(0, 1);
    for (const FormatNames& names : Formats()) {
        if (std::ranges::any_of(names.extensions, [&](std::string_view pattern) {
                return NameMatches(pattern, extension);
            }))
            return names.format;
    }
    return std::nullopt;
}

/// The format of a file by its name, or by what it plainly holds where the name is not one of
/// the table's. Drill programs share their names with NC ones (.tap), and an Excellon header
/// tells them apart.
std::optional<DrawingFormat> FormatOf(const std::filesystem::path& file) {
    const std::optional<DrawingFormat> named = FormatNamed(file);
    if (named && named != DrawingFormat::Nc)
        return named;
    const std::optional<DrawingContent> content = ContentOf(file);
    if (named == DrawingFormat::Nc && content != DrawingContent::Excellon)
        return named;
    if (!content)
        return std::nullopt;
    switch (*content) {
    case DrawingContent::Dxf: return DrawingFormat::Dxf;
    case DrawingContent::Iges: return DrawingFormat::Iges;
    case DrawingContent::Excellon: return DrawingFormat::Excellon;
    case DrawingContent::Gerber: return DrawingFormat::Gerber;
    }
    return std::nullopt;
}

/// "Gerber Files (*.gbr)|*.gbr;*.GBR;...|": the file system tells the letter cases apart.
std::string FilterEntry(DrawingFormat format, std::string_view kind = {}) {
    const auto names = std::ranges::find(Formats(), format, &FormatNames::format);
    std::string patterns;
    for (const std::string_view extension : names->extensions) {
        for (const std::string& name : {std::string{extension}, Upper(extension)})
            patterns += (patterns.empty() ? "*." : ";*.") + name;
    }
    return Printf("%s (*.%s)|%s|", std::string{kind.empty() ? names->kind : kind},
                  std::string{names->extensions.front()}, patterns);
}

std::string ImportFilter(const MachineModel& machine) {
    using enum DrawingFormat;
    if (!machine.ImportsBoardFiles())
        return FilterEntry(Dxf) + "|";
    if (!machine.ImportsEveryCadFile())
        return FilterEntry(Dxf) + FilterEntry(Iges) + FilterEntry(Excellon, "Drilling Files") +
               FilterEntry(Gerber) + FilterEntry(Nc) + "|";
    return FilterEntry(Dxf) + FilterEntry(Iges) + FilterEntry(Apg) + FilterEntry(Gerber) +
           FilterEntry(Nc) + FilterEntry(Excellon) + "|";
}

Size CameraSize(CEngine& engine) {
    return engine.GetCameraImageSize();
}

std::string Fixed(double value, const char* pattern) {
    return Printf(pattern, value);
}

/// Builds nothing offline: no machine, simulated tools, and the drawing in place of the picture.
void GoOffline(CKEDoc& doc, Size remembered, bool withImageOffset) {
    CEngine& engine = doc.Engine();
    doc.GetCadImport().wasLive = doc.Settings().IsLiveSource();
    doc.SetModifiedFlag(false);
    (void)doc.NewProgram();
    engine.EnableOffline(true);
    engine.EnableToolSimulation(true);
    engine.ChangeVision(CameraSlot::Simulation);
    engine.LiveImage(false);
    if (CameraSize(engine) != remembered)
        engine.ResetToolCenter();
    if (withImageOffset)
        engine.SetImageOffset(doc.Settings().vision.offset);
    ShowDrawingInPlaceOfImage(doc, true);
}

struct PixelSizeAnswer {
    int conversion = 0;  ///< 0 automatic, 1 manual
    int unit = 0;
    int sorting = 0;
    double scaleX = 1;
    double scaleY = 1;
};

/// `drawingUnit` is the unit list's first offer when a drawing is imported; the list is offered
/// only for a drawing whose lengths are in file units.
std::optional<PixelSizeAnswer> AskPixelSize(CKEDoc& doc, CPixelSizeDlg::Mode mode,
                                            LengthUnit drawingUnit = LengthUnit::Inch,
                                            bool offersUnit = true) {
    CEngine& engine = doc.Engine();
    CONTROL_STRUCT& control = engine.GetControl();
    const bool overlay = doc.GetImageMode() == ImageMode::CadOverlay;
    CPixelSizeDlg dialog{overlay ? CPixelSizeDlg::Mode::Scaled : mode, offersUnit};
    dialog.m_unit = static_cast<int>(drawingUnit);
    const double f = control.unitFactor;
    const ShownNumber shownX{control.pixelX, f, 6};
    const ShownNumber shownY{control.pixelY, f, 6};
    dialog.m_oldX = dialog.m_newX = shownX.Text();
    dialog.m_oldY = dialog.m_newY = shownY.Text();
    const Size image = CameraSize(engine);
    dialog.m_imageWidth = Printf("%d", image.width);
    dialog.m_imageHeight = Printf("%d", image.height);
    dialog.m_circleOnly = control.circleOnly;
    if (overlay) {
        dialog.m_scaling = Fixed(doc.Settings().display.cadOverlayScaling, "%.4f");
    } else {
        dialog.m_scaling = "1.000";
        dialog.m_secondScaling = "1.000";
    }
    if (!dialog.DoModal())
        return std::nullopt;
    PixelSizeAnswer answer{dialog.m_conversion, dialog.m_unit, dialog.m_sorting};
    if (overlay) {
        doc.Settings().display.cadOverlayScaling = ToDouble(dialog.m_scaling);
    } else {
        answer.scaleX = ToDouble(dialog.m_scaling);
        answer.scaleY = ToDouble(dialog.m_secondScaling);
    }
    // A pixel size of nothing would put every figure at infinity. An untouched size keeps its
    // exact value: the six shown decimals would shift every later measurement.
    const double newX = shownX.ReadBack(dialog.m_newX);
    const double newY = shownY.ReadBack(dialog.m_newY);
    if (newX > 0 && newY > 0) {
        control.pixelX = newX;
        control.pixelY = newY;
    }
    if (CVision* camera = engine.Vision()) {
        camera->SetAdjustment(CameraAdjustment::ImageWidth, ToInt(dialog.m_imageWidth));
        camera->SetAdjustment(CameraAdjustment::ImageHeight, ToInt(dialog.m_imageHeight));
    }
    control.circleOnly = dialog.m_circleOnly;
    doc.MainFrame().ArrangeWindows();
    doc.UpdateAllViews(Hint::DrawingsChanged);
    return answer;
}

/// The converter for the file's kind, or nothing for a kind that is not read.
std::unique_ptr<CCADConvert> ConverterFor(std::optional<DrawingFormat> format, bool automatic,
                                          bool circleOnly) {
    switch (format.value_or(DrawingFormat::Apg)) {
    case DrawingFormat::Dxf: {
        auto dxf = std::make_unique<CDXFConvert>();
        if (automatic && circleOnly)
            dxf->SetDataType(CadDataType::RecordStore);
        return dxf;
    }
    case DrawingFormat::Iges: return std::make_unique<CIGESConvert>();
    case DrawingFormat::Excellon: return std::make_unique<CExcellonConvert>();
    case DrawingFormat::Nc: return std::make_unique<CNCConvert>();
    case DrawingFormat::Gerber: {
        auto gerber = std::make_unique<CGerberConvert>();
        if (automatic)
            gerber->SetDataType(CadDataType::RecordStore);
        return gerber;
    }
    case DrawingFormat::Apg: return nullptr;
    }
    return nullptr;
}

/// The unit list's first offer for a drawing, and how many of that unit one of the file's lengths
/// is: a DXF file in a unit the list does not hold is offered in inches or millimetres, and its
/// lengths are converted.
struct DrawingUnit {
    LengthUnit offered;
    double perFileUnit = 1;
    /// The symbol of the unit that the file states, if it states one.
    std::string_view stated;
    /// The unit code of a file that states one of no length that is offered or converted.
    std::optional<int> unknownCode;
    /// The reader has brought the file's lengths to inches already, from the unit that the file
    /// states or the one that its format implies.
    bool readInInches = false;
};

DrawingUnit FirstUnitOffered(const std::filesystem::path& file, std::optional<DrawingFormat> format,
                             LengthUnit installation) {
    if (format != DrawingFormat::Dxf)
        return {.offered = installation, .readInInches = true};
    using enum LengthUnit;
    struct DxfUnit {
        int code;
        DrawingUnit unit;
    };
    constexpr DxfUnit kDxfUnits[] = {
        {1, {Inch, 1, "in"}},
        {2, {Inch, 12, "ft"}},
        {3, {Inch, 63'360, "mi"}},
        {4, {Millimetre, 1, "mm"}},
        {5, {Millimetre, 10, "cm"}},
        {6, {Millimetre, 1'000, "m"}},
        {7, {Millimetre, 1'000'000, "km"}},
        {8, {Inch, 1e-6, "\u00b5in"}},
        {9, {Mil, 1, "mil"}},
        {10, {Inch, 36, "yd"}},
        {11, {Millimetre, 1e-7, "\u00c5"}},
        {12, {Millimetre, 1e-6, "nm"}},
        {13, {Micrometre, 1, "\u00b5m"}},
        {14, {Millimetre, 100, "dm"}},
        {15, {Millimetre, 10'000, "dam"}},
        {16, {Millimetre, 100'000, "hm"}},
    };
    const std::optional<int> stated = DxfStatedUnits(file);
    // A unitless drawing drawn in metric is most likely drawn in millimetres. English is left to
    // the installation's unit: writers leave it as the header's default.
    if (!stated)
        return {DxfStatedMeasurement(file) == DxfMeasurement::Metric ? Millimetre : installation};
    const auto unit = std::ranges::find(kDxfUnits, *stated, &DxfUnit::code);
    if (unit == std::end(kDxfUnits))
        return {installation, 1, {}, *stated};
    return unit->unit;
}

/// The divisor that brings the file's lengths to inches, and what the operator is told of it.
double DrawingDivisor(const DrawingUnit& drawing, int chosen, ImportTally& tally) {
    if (drawing.readInInches)
        return 1;
    const double divisor = UnitDivisor(chosen);
    if (drawing.unknownCode) {
        tally.Note(Printf(Tr(TextId::DrawingUnitNotConverted),
                          Printf("$INSUNITS %d", *drawing.unknownCode)));
        return divisor;
    }
    if (drawing.stated.empty())
        return divisor;
    if (chosen != static_cast<int>(drawing.offered)) {
        tally.Note(Printf(Tr(TextId::DrawingUnitNotConverted), std::string{drawing.stated}));
        return divisor;
    }
    if (drawing.perFileUnit == 1)
        return divisor;
    constexpr std::string_view kSymbols[] = {"in", "mm", "mil", "\u00b5m"};
    tally.Note(Printf(Tr(TextId::DrawingUnitConverted), std::string{drawing.stated},
                      std::string{kSymbols[static_cast<std::size_t>(drawing.offered)]}));
    return divisor / drawing.perFileUnit;
}

/// The divisor that brings a reader's lengths, read as inches where the file states no unit, to
/// the unit the operator said they are in; the summary says which that was.
double UnitOfUnstatedLengths(CCADConvert& converter, bool millimetres) {
    if (converter.StatesUnit())
        return 1;
    converter.Tally().Note(
        Tr(millimetres ? TextId::DrawingReadAsMillimetres : TextId::DrawingReadAsInches));
    return millimetres ? UnitDivisor(static_cast<int>(LengthUnit::Millimetre)) : 1;
}

void TellAbout(TextId what, const std::filesystem::path& file, const ImportTally& tally = {}) {
    const std::string detail = TallySummary(tally);
    ShowMessage(Tr(what) + ": " + file.string() + (detail.empty() ? "" : "\n" + detail),
                Buttons::Ok, Severity::Warning);
}

/// The figures that the form of circles leaves out of the document.
void PassOverLeftOut(std::span<const CEntity> figures, CircleForm form, ImportTally& tally) {
    if (form == CircleForm::Everything)
        return;
    for (const CEntity& figure : figures) {
        if (figure.m_wType != EntityType::Circle && figure.m_wType != kMirrorMarker &&
            figure.m_wType != kMirrorRecord)
            tally.PassOver(KindOf(figure));
    }
}

/// What the converter delivered, from its list or from its record store.
std::vector<CEntity> Delivered(const CCADConvert& converter) {
    if (converter.GetDataType() == CadDataType::List)
        return {converter.Entities().begin(), converter.Entities().end()};
    std::vector<CEntity> records;
    records.reserve(static_cast<std::size_t>(converter.GetDataTotal()));
    for (int i = 0; i < converter.GetDataTotal(); ++i) {
        if (const CEntity* record = converter.GetData(i))
            records.push_back(*record);
    }
    return records;
}

/// `afterImport`: the conversion that an automatic import asks for, whose Cancel ends importing.
/// Given as a command, Cancel leaves the drawing as it is, to be converted or closed.
void AutoConvert(CKEDoc& doc, bool afterImport = false);

void AskToSaveProgram(CKEDoc& doc) {
    if (doc.IsModified() && doc.Engine().GetTotal() > 0 &&
        ShowMessage(Tr(TextId::AskSaveProgram), Buttons::YesNo) == Answer::Yes)
        (void)doc.SaveProgram();
}

void ImportCad(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CSystemSettings& settings = doc.Settings();
    if (settings.typeCode == Edition::Inspection) {
        GenerateBoardSteps(doc);
        return;
    }
    const Size remembered = CameraSize(engine);
    const std::optional<std::filesystem::path> file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Open,
        .filter = ImportFilter(settings.Machine()),
        .defaultExtension = "dxf",
        .folder = doc.GetProgramFolder(),
        .name = "*.dxf",
    });
    if (!file) {
        doc.UpdateAllViews(Hint::DrawingsChanged);
        return;
    }
    CONTROL_STRUCT& control = engine.GetControl();
    const std::optional<DrawingFormat> format = FormatOf(*file);
    const DrawingUnit drawingUnit = FirstUnitOffered(*file, format, control.unit);
    const std::optional<PixelSizeAnswer> choice = AskPixelSize(
        doc, CPixelSizeDlg::Mode::ImportDrawing, drawingUnit.offered, !drawingUnit.readInInches);
    if (!choice)
        return;
    const bool automatic = choice->conversion == 0;
    const bool offlineAtOnce =
        !automatic && settings.Machine().GoesOfflineToImportByHand() && !engine.IfOffline();
    if (format == DrawingFormat::Apg) {
        if (offlineAtOnce)
            GoOffline(doc, remembered, true);
        AskToSaveProgram(doc);
        if (!doc.GetDrawList().Open(*file))
            TellFileFailed(TextId::FailToOpen, *file,
                           OpenFailureCause(*file, "it is not a whole drawing file"));
        doc.UpdateAllViews(Hint::DrawingsChanged);
        return;
    }

    // The file is read whole before anything changes, so that one that gives nothing leaves all
    // as it was.
    std::unique_ptr<CCADConvert> converter = ConverterFor(format, automatic, control.circleOnly);
    if (!converter) {
        TellAbout(TextId::DrawingCannotBeRead, *file);
        return;
    }
    if (!converter->OpenToRead(*file)) {
        if (offlineAtOnce)
            GoOffline(doc, remembered, true);
        TellFileFailed(TextId::FailToOpen, *file,
                       OpenFailureCause(*file, "it is not a drawing that can be read"));
        return;
    }
    std::vector<CEntity> figures;
    bool read = false;
    {
        const WaitCursor waiting;
        read = converter->Import();
        (void)converter->Close();
        converter->SetViewSize(remembered.width * control.pixelX,
                               remembered.height * control.pixelY);
        figures = Delivered(*converter);
    }
    if (!read || figures.empty()) {
        TellAbout(read ? TextId::DrawingGivesNoFigure : TextId::DrawingCannotBeRead, *file,
                  converter->Tally());
        return;
    }

    // A file that states no unit is read in the unit the operator says it is in.
    const bool assumedMillimetres =
        !converter->StatesUnit() &&
        ShowMessage(Tr(TextId::DrawingStatesNoUnit), Buttons::YesNo) == Answer::Yes;
    if (offlineAtOnce)
        GoOffline(doc, remembered, true);
    AskToSaveProgram(doc);
    CadImportState& state = doc.GetCadImport();
    state.recordForm = converter->GetDataType() == CadDataType::RecordStore;
    const bool stageless = !settings.Machine().HasStage();
    if (!(engine.IfOffline() && stageless))
        doc.SetModifiedFlag(false);
    if (stageless && !engine.IfOffline())
        GoOffline(doc, remembered, false);

    doc.GetDrawList().Clear();
    engine.InitValues();
    state.minX = state.minY = 1000;
    state.maxX = state.maxY = -1000;
    const CircleForm form = CircleFormOf(control.circleOnly, choice->scaleX, choice->scaleY);
    const ImportRule rule{
        .divisor = DrawingDivisor(drawingUnit, choice->unit, converter->Tally()) *
                   UnitOfUnstatedLengths(*converter, assumedMillimetres),
        .scaleX = choice->scaleX,
        .scaleY = choice->scaleY,
        .form = form,
        .sorted = choice->sorting > 0 && (form != CircleForm::Everything || state.recordForm),
    };
    const double tolerance = kSizeToleranceInPixels * control.pixelX;
    PassOverLeftOut(figures, form, converter->Tally());
    std::vector<CEntity> written = ImportFigures(
        figures, rule, state,
        [&engine, tolerance](double size, int index) { engine.AddValue(size, index, tolerance); });
    const std::string summary = Tr(TextId::DrawingImported) + " " + file->filename().string() +
                                ": " + ImportSummary(written, converter->Tally());
    if (state.recordForm) {
        state.records = std::move(written);
    } else {
        for (const CEntity& figure : written)
            doc.GetDrawList().Add(DrawingOf(figure));
    }
    if (!automatic) {
        doc.UpdateAllViews(Hint::Display);
        doc.UpdateAllViews(Hint::DrawingsChanged);
        App().SendCommand(CommandId::ZoomAll);
        ShowMessage(summary, Buttons::Ok, Severity::Information);
        return;
    }
    // A machine without a stage went off line to read the drawing. Going off line again would
    // take the drawing's camera for the one to come back to, and the picture would be lost.
    if (!engine.IfOffline())
        GoOffline(doc, remembered, false);
    App().SendCommand(CommandId::ZoomAll);
    ShowMessage(summary, Buttons::Ok, Severity::Information);
    AutoConvert(doc, true);
    App().SendCommand(CommandId::ZoomAll);
}

void CloseCad(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    doc.GetDrawList().Clear();
    const bool wasLive = doc.GetCadImport().wasLive;
    doc.GetCadImport() = {};
    const Size remembered = CameraSize(engine);
    engine.EnableOffline(false);
    engine.EnableToolSimulation(false);
    engine.RestoreVision();
    // A picture opened from a file, or captured, stands in the camera it was shown from.
    if (wasLive)
        engine.LiveImage(true);
    if (CameraSize(engine) != remembered)
        engine.ResetToolCenter();
    ShowDrawingInPlaceOfImage(doc, false);
    doc.UpdateAllViews(Hint::Display);
}

void AutoConvert(CKEDoc& doc, bool afterImport) {
    CEngine& engine = doc.Engine();
    const bool circleOnly = engine.GetControl().circleOnly;
    CCadImportDlg dialog{CCadImportDlg::Mode::Conversion, circleOnly};
    dialog.m_kindsLocked = circleOnly;
    if (!dialog.DoModal()) {
        // Importing ends, and the live picture comes back in the drawing's place.
        if (afterImport)
            CloseCad(doc);
        return;
    }
    const std::uint16_t kinds = dialog.KindMask();
    const ToolType activeTool = engine.GetToolID();
    const int before = engine.GetTotal();
    bool anyFigure = false;
    {
        const WaitCursor waiting;
        const CadImportState& state = doc.GetCadImport();
        anyFigure = state.recordForm ? !state.records.empty() : !doc.GetDrawList().empty();
        if (state.recordForm) {
            (void)engine.GenerateItemsFromDraw(state.records, dialog.m_alignment,
                                               dialog.m_conversion, kinds);
        } else {
            std::vector<CDraw0> figures;
            for (const CDraw& figure : doc.GetDrawList())
                figures.push_back(figure);
            (void)engine.GenerateItemsFromDraw(figures, dialog.m_alignment, dialog.m_conversion,
                                               kinds);
        }
    }
    CloseCad(doc);
    // The steps made are unsaved work, asked about before New or Exit lets them go; the picture
    // and the panel take up the current one's tool, as the program list shows it.
    if (engine.GetTotal() > before) {
        doc.MarkProgramChanged();
        ShowCurrentStepTool(engine);
    } else {
        engine.EditTool(activeTool);
    }
    doc.ShowToolPanel();
    if (anyFigure && engine.GetTotal() == before)
        ShowMessage(Tr(TextId::DrawingMadeNoStep), Buttons::Ok, Severity::Warning);
}

std::optional<CDPoint> SelectedPosition(CEngine& engine) {
    if (const CItem* item = engine.GetItem(engine.GetItemLine())) {
        const CDPoint at = PointOf(*item);
        return CDPoint{at.x, at.y, at.z};
    }
    return std::nullopt;
}

/// Every length in the shown unit; an arc's angles stay radians, as an import reads them.
void ToShownUnit(CEntity& figure, double unitFactor) {
    ChangeLengths(figure, [unitFactor](double value) { return value * unitFactor; });
}

void ExportCad(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    const bool offersEdgePoints = !doc.Settings().Machine().MeasuresWithoutImage();
    CCadExportDlg dialog{engine.GetAxes() > 2, offersEdgePoints};
    dialog.m_fileName = (engine.GetResultFolder() / "part1.dxf").string();
    if (!dialog.DoModal()) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    CDXFConvert dxf;
    if (!dxf.OpenToWrite(dialog.m_fileName)) {
        TellFileFailed(TextId::FailToOpen, dialog.m_fileName, FileErrorText(errno));
        return;
    }
    const double f = engine.GetControl().unitFactor;
    CDPoint shift{ToDouble(dialog.m_shiftX) / f, ToDouble(dialog.m_shiftY) / f,
                  ToDouble(dialog.m_shiftZ) / f};
    if (dialog.m_offsetToSelection) {
        if (const std::optional<CDPoint> at = SelectedPosition(engine))
            shift.Offset(at->x, at->y, at->z);
    }
    CDrawerTable drawers;
    drawers.Build(doc);
    std::vector<CEntity> entities =
        ProgramEntities(engine, drawers,
                        {.edgePoints = dialog.m_edgePoints && offersEdgePoints,
                         .features = dialog.m_features,
                         .tolerances = dialog.m_tolerances,
                         .laserLines = dialog.m_laserLines});
    if (f > 1) {
        for (CEntity& entity : entities)
            ToShownUnit(entity, f);
    }
    dxf.AssignList(entities);
    dxf.SetExportOffset(static_cast<float>(f * shift.x), static_cast<float>(f * shift.y),
                        static_cast<float>(f * shift.z));
    const bool exported = dxf.Export();
    dxf.ClearList();
    if (!dxf.Close() || !exported)
        TellSaveFailed(dialog.m_fileName, errno);
    doc.UpdateAllViews(Hint::Overlay);
}

/// Why Import is greyed, or nothing when it is not.
std::optional<TextId> WhyNoImport(const CKEDoc& doc) {
    const CEngine& engine = doc.Engine();
    if (engine.GetMode() != WorkMode::Idle)
        return TextId::ImportNotWhileRunning;
    if (engine.IfOffline())
        return TextId::ImportNotOffline;
    if (doc.IsImageModeActive())
        return TextId::ImportNotInImageMode;
    if (engine.GetTotal() != 0)
        return TextId::ImportNeedsEmptyProgram;
    return std::nullopt;
}

/// A greyed command says nothing of itself: its tip tells why, in the menus too, and goes back
/// to the usual one when the command can be given again.
void ExplainGreyed(CommandId id, const std::optional<TextId>& why) {
    constexpr char kUsualTip[] = "usualTip";
    QAction& action = Application::Instance().Commands().ActionOf(id);
    if (!action.property(kUsualTip).isValid())
        action.setProperty(kUsualTip, action.toolTip());
    const QString tip =
        why ? QString::fromStdString(Tr(*why)) : action.property(kUsualTip).toString();
    if (action.toolTip() == tip)
        return;
    action.setToolTip(tip);
    action.setStatusTip(why ? tip : QString{});
    for (QObject* shownIn : action.associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(shownIn))
            menu->setToolTipsVisible(true);
    }
}

bool CanImport(const CKEDoc& doc) {
    const std::optional<TextId> why = WhyNoImport(doc);
    ExplainGreyed(CommandId::ImportCad, why);
    return !why;
}

/// An imported drawing is held as figures, or as records when it was large.
bool HoldsImportedDrawing(CKEDoc& doc) {
    const CadImportState& state = doc.GetCadImport();
    return state.recordForm ? !state.records.empty() : !doc.GetDrawList().empty();
}

bool CanExport(const CKEDoc& doc) {
    const CEngine& engine = doc.Engine();
    return engine.GetMode() == WorkMode::Idle && engine.GetTotal() > 0 && !engine.IfOffline() &&
           !doc.IsImageModeActive();
}

/// The operator's key of the board operation: who works, where the next board's origin lies,
/// and then the board's program.
void OperatorKey(CKEDoc& doc) {
    CSystemSettings& settings = doc.Settings();
    if (doc.Engine().GetMode() != WorkMode::Idle || settings.general.operation != 1)
        return;
    CInputDlg id{"Operator ID"};
    if (!id.DoModal())
        return;
    doc.SetOperatorId(id.m_text);
    const auto offsets =
        std::span{settings.optics.lenses}.subspan(kFirstBoardOffset, kBoardOffsets);
    std::vector<std::string> names;
    for (const LensCalibration& offset : offsets)
        names.push_back(offset.name);
    const std::optional<int> chosen = ChooseEntry("Select Board Offset", names);
    if (!chosen)
        return;
    const LensCalibration& offset = offsets[static_cast<std::size_t>(*chosen)];
    settings.boardOffsetX = offset.pixelX;
    settings.boardOffsetY = offset.pixelY;
    App().SendCommand(CommandId::ImportCad);
}

}  // namespace

void ShowDrawingInPlaceOfImage(CKEDoc& doc, bool drawing) {
    doc.MainFrame().ShowViewFrame(Pane::Image, !drawing);
    doc.MainFrame().ShowViewFrame(Pane::Cad, drawing);
    doc.MainFrame().ArrangeWindows();
}

void AddCadCommands(CKEDoc& doc) {
    const auto offline = [&doc] { return doc.Engine().IfOffline(); };
    doc.AddCommands({
        {CommandId::ImportCad, [&doc] { ImportCad(doc); }, [&doc] { return CanImport(doc); }},
        {CommandId::ExportCad, [&doc] { ExportCad(doc); }, [&doc] { return CanExport(doc); }},
        {CommandId::AutoConvert, [&doc] { AutoConvert(doc); }, offline},
        // Off-line programming makes the program from the imported drawing, as Auto Convert does.
        {CommandId::OfflineProgramming, [&doc] { AutoConvert(doc); },
         [&doc] { return HoldsImportedDrawing(doc) && !doc.IsImageModeActive(); }},
        {CommandId::CloseCad, [&doc] { CloseCad(doc); }, offline},
        {CommandId::KeyF5, [&doc] { OperatorKey(doc); }},
        {CommandId::PixelSize, [&doc] { (void)AskPixelSize(doc, CPixelSizeDlg::Mode::PixelSize); },
         [&doc] { return doc.Engine().GetTotal() == 0; }},
    });
}

}  // namespace kep
