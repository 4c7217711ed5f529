// make_seeds FOLDER: writes, for each family of fuzz targets, files that kep itself writes, each
// behind the byte that chooses its reader, into FOLDER/<family>/.
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "app/bga/bga_limits.h"
#include "app/blobpages/blob_setting_page.h"
#include "app/frames/machine/stage_map_file.h"
#include "app/rundialogs/operator_list.h"
#include "app/ui/language/lang_text.h"
#include "app/views/compare_list.h"
#include "cad/dxf_writer.h"
#include "devbase/laser/laser.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/dib.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/records/format.h"
#include "engine/core/records/image_records.h"
#include "engine/core/records/result.h"
#include "engine/core/units.h"
#include "engine/devices/digital_io.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/light_map.h"
#include "engine/devices/probe_rack.h"
#include "engine/devices/video_map.h"
#include "engine/devices/video_map_facet.h"
#include "engine/geometry/stones/stone.h"
#include "engine/output/channels/worksheet.h"
#include "engine/output/draw_list.h"
#include "engine/output/link_settings.h"
#include "engine/output/statistics/history.h"
#include "engine/output/statistics/stat_collect.h"
#include "engine/tools/tool_facet.h"
#include "engine/tools/tool_group.h"
#include "fuzz/entries/machine.h"
#include "grx/api/images.h"
#include "platform/archive/archive_file.h"
#include "platform/bytes.h"
#include "platform/drawing/picture.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/files/profile.h"
#include "sim/literals.h"
#include "support/annotation/draw_text.h"
#include "support/picture/picture_file.h"
#include "support/picture/process_chain_file.h"
#include "support/report/text_report.h"

namespace kep::fuzz {
namespace {

namespace fs = std::filesystem;

/// Two holes, the distance between them, and a variable computed from it.
constexpr std::string_view kTextProgram =
    "PROGRAM\r\n"
    "UNIT 1\r\n"
    "DIM RING AS INTEGER\r\n"
    "DIM PITCH AS DOUBLE\r\n"
    "RING=125\r\n"
    "PITCH=0\r\n"
    "CONTROL.LIGHTS 0, 60, 0\r\n"
    "CONTROL.MOVEALLABS 2.5, 2.5, 0\r\n"
    "EDGE1 = TOOL.CIRCLE 0, 0, 2, 0, 0, 125, 175, 0, 0, 1, 0\r\n"
    "CONTROL.MOVEINC 0, 8\r\n"
    "H2 = TOOL.CIRCLE 0, 0, 2, 0, 0, 75, RING, 0, 0, 1, 0\r\n"
    "F1 = CONSTRUCTION.FRAME 0,0,0,MCS,EDGE1,H2\r\n"
    "D1 = MEASURE.DISTANCE 0,0,3,1,8,0.05,0.05,F1,EDGE1,H2\r\n"
    "G1 = CONSTRUCTION.MATH PITCH = D1 - 5\r\n"
    "END\r\n";

// Holds the output folder and one running number for all families together, so a number names one
// seed in the whole tree. A failed write throws, and main turns that into exit code 1.
class Seeds {
public:
    // The folder is made at once because savers put their scratch files straight into it, before
    // the first seed makes a family folder.
    explicit Seeds(fs::path folder) : m_folder{std::move(folder)} {
        if (!MakeFolder(m_folder))
            throw std::runtime_error{"cannot make " + m_folder.string()};
    }

    // Puts the reader's number in front of the content, where the family's entry looks for it:
    // reader 2 with the bytes 42 4D gives 02 42 4D. The number must match the case in that entry's
    // switch.
    void Add(std::string_view family, std::uint8_t reader, std::span<const std::uint8_t> bytes) {
        // Braces make the reader the one element; parentheses would ask for that many zero bytes.
        Bytes seed{reader};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        Put(family, seed);
    }
    /// For a family whose entry takes the file as it is.
    void Put(std::string_view family, std::span<const std::uint8_t> bytes) {
        const fs::path folder = m_folder / family;
        // The number is padded to three digits, 7 giving seed007, and rises with each seed. Adding
        // or moving a seed therefore renumbers those made after it.
        if (!MakeFolder(folder) || !SaveFile(folder / fmt::format("seed{:03}", m_count++), bytes))
            throw std::runtime_error{"cannot write into " + folder.string()};
    }
    /// What a saver left in the file.
    void AddFile(std::string_view family, std::uint8_t reader, const fs::path& file) {
        // A saver may report success and still leave nothing to read; that stops the run here
        // instead of leaving out a seed unnoticed.
        if (const auto bytes = ReadFile(file))
            Add(family, reader, *bytes);
        else
            throw std::runtime_error{"nothing was saved in " + file.string()};
        // The scratch file has to go: several savers use the same path again, and Programs takes
        // every regular file in the folder for a tool preset.
        RemoveFile(file);
    }
    // The default argument lets a call name just the type: AddRecord<CZoom>("archives", 9) saves a
    // CZoom as its constructor leaves it. The record is held by value, so the caller's own is not
    // touched.
    template <typename Record>
    void AddRecord(std::string_view family, std::uint8_t reader, Record record = {}) {
        const fs::path file = m_folder / "record";
        if (!SaveArchive(file, [&](Archive& ar) { record.Serialize(ar); }))
            throw std::runtime_error{"cannot save a record"};
        AddFile(family, reader, file);
    }

    // For savers that want a path. What they leave here goes through AddFile, or is removed by the
    // function that made it.
    const fs::path& Folder() const { return m_folder; }

private:
    fs::path m_folder;
    int m_count = 0;
};

/// A page with a field of every kind.
CTextReport ReportTemplate() {
    CTextReport report;
    double top = 1;
    for (const ReportFieldKind kind :
         {ReportFieldKind::Label, ReportFieldKind::Measure, ReportFieldKind::Image,
          ReportFieldKind::Date, ReportFieldKind::Time, ReportFieldKind::Entry,
          ReportFieldKind::Select, ReportFieldKind::Check}) {
        // The name carries the kind's number, so the fields' names differ while text, left and
        // right stay the same.
        report.fields.push_back({.kind = kind,
                                 .name = fmt::format("Field{}", static_cast<int>(kind)),
                                 .text = "Text",
                                 .left = 1,
                                 .top = top,
                                 .right = 4,
                                 .bottom = top + 0.5});
        // Fields are half a unit high and one apart, so they do not overlap: the first spans 1 to
        // 1.5, the eighth 8 to 8.5.
        top += 1;
    }
    return report;
}

/// A shape of every kind, the polygons and the curve through their points, and a framed text.
CDrawTextList Annotations() {
    CDrawTextList list;
    // Walks the enumerators by value, so the kinds between Text and Arrow must be numbered without
    // gaps. A kind placed outside that range gets no shape here.
    for (int kind = static_cast<int>(AnnotationKind::Text);
         kind <= static_cast<int>(AnnotationKind::Arrow); ++kind) {
        CDrawText annotation{.kind = static_cast<AnnotationKind>(kind),
                             .width = 2,
                             .text = "Burr",
                             .styleFlags = kTextArrow | kTextFrame};
        // Start moves right and end moves down with the kind, so no two shapes coincide: kind 2
        // runs from (6, 3) to (30, 22).
        annotation.SetStart({4 + kind, 3});
        annotation.SetEnd({30, 20 + kind});
        // These kinds are drawn through points of their own; with a start and an end alone they
        // would be saved without any.
        if (CollectsPoints(annotation.kind))
            for (const Point point : {Point{5, 5}, Point{25, 8}, Point{15, 30}})
                annotation.Add(point);
        list.AddTail(std::move(annotation));
    }
    return list;
}

/// Each operation once in the first chain, with its default value, and a few in the last.
ProcessChains Chains() {
    ProcessChains chains;
    // ReadProcessChains runs the chains from number 1 on, so the operations of chain 0 are run
    // only because they are copied here.
    chains.Get(1) = chains.Get(0);
    chains.Get(1).m_name = "Every operation";
    // A reference into the set: the name, comment and entries below go straight into the chain
    // that is saved.
    CProcess& last = chains.Get(ProcessChains::kLast);
    last.m_name = "Dark parts";
    last.m_comment = "raise, then sharpen";
    for (const ProcessEntry entry :
         {ProcessEntry{ProcessKind::Brightness, 40}, ProcessEntry{ProcessKind::Median, 3},
          ProcessEntry{ProcessKind::Sharpen, 25}})
        last.Add(entry);
    chains.SetCurrent(ProcessChains::kLast);
    return chains;
}

// Two taught steps make the program file; the other archive readers get records that are mostly as
// their constructors leave them. Report template and annotations are filled first, so that their
// readers meet entries and not just an empty list.
void Programs(Seeds& seeds, Workstation& machine) {
    machine.TeachCircleAt({0.1, 0.1});
    // The edge lies at (0.175, 0.1), on the circle's own height.
    machine.TeachToolAt(ToolType::Edge, {0.1 + 0.075, 0.1});
    const fs::path program = seeds.Folder() / "part.prg";
    if (!machine.engine.FileSave(program))
        throw std::runtime_error{"cannot save a program"};
    // One program file serves three readers. Add is used because AddFile would remove the file
    // after the first of them.
    for (std::uint8_t reader : {0, 1, 2})
        seeds.Add("archives", reader, *ReadFile(program));
    // Must happen before the folder is listed below, or the program would be seeded as a tool
    // preset too.
    RemoveFile(program);
    seeds.AddRecord<CTotalHistory>("archives", 3);
    // The saver is given a folder and chooses the file names itself, so its files are found by
    // listing the folder.
    if (!machine.engine.GetToolGroup().SaveToolPresets(seeds.Folder()))
        throw std::runtime_error{"cannot save the tool presets"};
    // The check for regular files passes over the family folders that earlier seeds have made. New
    // seeds land one level down, so the walk does not meet them. The folder must hold no loose
    // files of its own: they would be seeded as presets and removed.
    for (const fs::directory_entry& entry : fs::directory_iterator{seeds.Folder()})
        if (entry.is_regular_file())
            seeds.AddFile("archives", 4, entry.path());
    seeds.AddRecord<CDataBaseI>("archives", 5);
    CRack rack;
    // One probe, so that the file holds an entry and not just an empty rack.
    rack.Add(CProbe{});
    const fs::path probes = seeds.Folder() / "probe.cfg";
    if (!rack.Save(probes))
        throw std::runtime_error{"cannot save a probe rack"};
    seeds.AddFile("archives", 6, probes);
    seeds.AddRecord<CDrawList>("archives", 7);
    seeds.AddRecord<CFormatArray>("archives", 8);
    seeds.AddRecord<CZoom>("archives", 9);
    seeds.AddRecord<CTextReport>("archives", 10, ReportTemplate());
    seeds.AddRecord<CDrawTextList>("archives", 11, Annotations());
}

void TextPrograms(Seeds& seeds, Workstation& machine) {
    const fs::path text = seeds.Folder() / "program.txt";
    // The literal is opened and saved back over itself, so the seed is the text as kep writes it.
    // The order matters: each call works on what the one before it left.
    if (!SaveText(text, kTextProgram) || !machine.engine.OpenTextProgram(text) ||
        !machine.engine.SaveTextProgram(text))
        throw std::runtime_error{"cannot write a text program"};
    // ReadTextPrograms has no reader to choose, so a byte in front would become part of the first
    // line.
    seeds.Put("text", *ReadFile(text));
    RemoveFile(text);
    machine.engine.ClearTextProgram();
}

void Profiles(Seeds& seeds, Workstation& machine) {
    // A scratch file in the seeds' folder; the installation's own kep.ini is a different file,
    // read further down.
    const fs::path ini = seeds.Folder() / "kep.ini";
    Profile profile{ini};
    // Machine/Model is the key that ReadProfiles asks for as a string and as a number, so with
    // this seed both lookups find something.
    profile.WriteString("Machine", "Model", "3000");
    profile.WriteDouble("Optics", "PixelWidth", 0.0003125);
    profile.WriteInt("Lights", "Ring", 60);
    if (!profile.Save())
        throw std::runtime_error{"cannot save a profile"};
    seeds.AddFile("profiles", 0, ini);

    // One object supplies both the archive and the text, so readers 1 and 2 start from the same
    // texts.
    CLangText language;
    language.LoadDefaultTexts();
    const fs::path archive = seeds.Folder() / "english.lng";
    if (!language.SaveLanguageFile(archive))
        throw std::runtime_error{"cannot save a language"};
    seeds.AddFile("profiles", 1, archive);
    const fs::path text = seeds.Folder() / "english.txt";
    if (!language.ExportText(text))
        throw std::runtime_error{"cannot export a language"};
    seeds.AddFile("profiles", 2, text);

    const fs::path chains = seeds.Folder() / "process.pst";
    if (!SaveProcessChains(chains, Chains()))
        throw std::runtime_error{"cannot save the chains of enhancements"};
    seeds.AddFile("profiles", 3, chains);
    // The same path again, free since AddFile removed it, now with the chains as they are before
    // anybody edits them.
    if (!SaveProcessChains(chains, ProcessChains{}))
        throw std::runtime_error{"cannot save the chains of enhancements"};
    seeds.AddFile("profiles", 3, chains);

    // The profiles that kep fills itself: the engine's whole configuration, and the stage's.
    if (!machine.engine.SaveConfig())
        throw std::runtime_error{"cannot save the configuration"};
    // Added from the bytes because this file belongs to the machine's installation: AddFile would
    // delete it there.
    seeds.Add("profiles", 0, *ReadFile(Installation::Current().SettingsFolder() / "kep.ini"));
    CMotion motion;
    // The first kep.ini is gone by now, so this profile holds the stage's keys and none of the
    // Machine, Optics and Lights lines above.
    Profile stage{ini};
    if (!motion.WriteProfile(stage, MotionProfile::Saved) || !stage.Save())
        throw std::runtime_error{"cannot save the stage's keys"};
    seeds.AddFile("profiles", 0, ini);
}

void Pictures(Seeds& seeds) {
    // Twelve pixels of three bytes make rows of 36 bytes, a multiple of four, which a Windows
    // bitmap stores without padding.
    Picture picture{{12, 7}, 24, 0x40};
    // All of these go to reader 0, which is handed the bytes without the name of their format. A
    // format that cannot be encoded gives no seed and is no error.
    for (const auto format : {PictureFormat::Bmp, PictureFormat::Jpeg, PictureFormat::Tiff,
                              PictureFormat::Pcx, PictureFormat::Png, PictureFormat::Pict})
        if (const auto bytes = EncodePicture(picture, format))
            seeds.Add("pictures", 0, *bytes);

    const fs::path file = seeds.Folder() / "picture";
    // Nine pixels of one byte do not fill a multiple of four, so by the usual bitmap layout each
    // row is padded to 12 bytes.
    CDib dib{{9, 5}, 8};
    if (!dib.Write(file))
        throw std::runtime_error{"cannot write a device bitmap"};
    seeds.AddFile("pictures", 1, file);

    int error = 0;
    GRX_IMAGE* image = GRX_CreateImageBuffer(11, 6, &error);
    const std::string name = file.string();
    // The library's writers answer 0 for success. A format that it fails to write is left out, and
    // the next one uses the same path.
    if (GRX_WriteWindowsBitmapFile(image, name.c_str()) == 0)
        seeds.AddFile("pictures", 2, file);
    if (GRX_WriteJPEGImageFile(image, name.c_str(), 80) == 0)
        seeds.AddFile("pictures", 3, file);
    if (GRX_WriteTIFFImageFile(image, name.c_str()) == 0)
        seeds.AddFile("pictures", 4, file);
    // The three writers share this one buffer, so it is released after the last of them.
    GRX_DestroyImageBuffer(image);
}

void Drawings(Seeds& seeds) {
    DxfWriter dxf;
    dxf.Point({1, 2, 0});
    dxf.Line({0, 0, 0}, {3, 1, 0});
    dxf.Circle({2, 2, 0}, 0.5);
    dxf.Arc({4, 1, 0}, 1.0, 10, 200);
    // Finish is called on the writer as an rvalue: dxf is spent afterwards, and entities have to
    // be added before this line.
    const std::string text = std::move(dxf).Finish();
    // kep writes only DXF: the other readers start from it too, and find their own way.
    for (std::uint8_t reader = 0; reader < 10; ++reader)
        seeds.Add("drawings", reader, AsBytes(text));
}

// Unlike most groups here, a saver that refuses costs only its own seed and does not stop the run.
void LaserAndMaps(Seeds& seeds, Workstation& machine) {
    CLaserArea area;
    area.SetGrid(0.01, 0.02);
    // Room for three points, which are then set by the indexes 0 to 2. Their positions (0, 0), (1,
    // 0) and (0, 1) do not lie on one line.
    area.CreateMap(3);
    area.SetMap(0, 0.0, 0.0, 0.1);
    area.SetMap(1, 1.0, 0.0, 0.2);
    area.SetMap(2, 0.0, 1.0, 0.3);
    const fs::path file = seeds.Folder() / "laser";
    if (area.SaveArea(file, LaserFileFormat::Archive))
        seeds.AddFile("laser_maps", 0, file);
    // The same area once more as text, for reader 1; the archive form above is for reader 0.
    if (area.SaveArea(file, LaserFileFormat::Text, LaserTextLayout::Tai))
        seeds.AddFile("laser_maps", 1, file);
    if (area.SaveMap(file))
        seeds.AddFile("laser_maps", 2, file);
    // Measured positions, as the stage calibration writes them.
    seeds.Add("laser_maps", 3,
              AsBytes(std::string_view{"0 0 0.0001 -0.0002\r\n0.5 0 0.5001 0.0001\r\n"}));
    if (CLightMap{}.Save(file))
        seeds.AddFile("laser_maps", 4, file);
    // Taken from the machine's engine, while the light map above is a fresh object.
    if (machine.engine.GetVideoMapping().Save(file))
        seeds.AddFile("laser_maps", 5, file);
}

void RemoteCommands(Seeds& seeds, Workstation& machine) {
    // What the exchange link accepts, and each method of the command language with its default,
    // all together and a group at a time. Each group is also a text program, as kep saves it.
    CEngine& engine = machine.engine;
    seeds.Add("remote", 0, AsBytes(std::string_view{"CLD PART.PRG\r\nCCS 12\r\nCRN\r\nCRS 2\r\n"}));
    std::string lines;
    const fs::path text = seeds.Folder() / "group.txt";
    // The engine's own tables drive the loops, so a method added to the command language gets its
    // seeds without a change here.
    for (int group = 0; group < engine.CommandGetCommandSize(); ++group) {
        std::string groupLines;
        // Builds lines of the form GROUP.METHOD defaults, the shape that kTextProgram's
        // CONTROL.MOVEINC 0, 8 has.
        for (int method = 0; method < engine.CommandGetSize(group); ++method)
            groupLines += fmt::format("{}.{} {}\r\n", engine.CommandGetName(group),
                                      engine.CommandGetMethod(group, method),
                                      engine.CommandGetDefault(group, method));
        // ReadRemoteCommands gives reader 0 to ExecCommand and reader 1 to the network link's
        // command. ExecuteLines stops after 64 commands, so a group on its own brings forward
        // methods that stand too far back in the joined list.
        for (const std::uint8_t reader : {0, 1})
            seeds.Add("remote", reader, AsBytes(groupLines));
        // The commands need PROGRAM, UNIT and END around them to stand as a program. A group that
        // does not open or save as one gives no text seed, and the loop goes on.
        if (SaveText(text, "PROGRAM\r\nUNIT 1\r\n" + groupLines + "END\r\n") &&
            engine.OpenTextProgram(text) && engine.SaveTextProgram(text))
            seeds.Put("text", *ReadFile(text));
        engine.ClearTextProgram();
        lines += groupLines;
    }
    // The groups wrote over one another in this file and were read through Put, which removes
    // nothing.
    RemoveFile(text);
    seeds.Add("remote", 1, AsBytes(lines));
    // The bare lines, without PROGRAM and END: a text program that starts in the middle.
    seeds.Put("text", AsBytes(lines));
    // A peer's side of a Get Msg exchange, a message a line: the commands that the step answers.
    seeds.Add("remote", 2,
              AsBytes(std::string_view{"PROGRAM.TOTALLINE\nPROGRAM.CURLINE\nPROGRAM.CURPOS(MCS)\n"
                                       "PROGRAM.CURDRF\nPROGRAM.CONVERTPIXEL(MCS,320,240)\n"
                                       "PROGRAM.MOVEABS(MCS,0.1,0.2,?)\n"
                                       "PROGRAM.MOVEINCAXIS(X,0.05)\nPROGRAM.TIMEOUT(500)\n"
                                       "PROGRAM.GOTO(1)\nPROGRAM.NEXT\n"}));
    // Messages end in a bare \n, since SendToWaitingStep cuts there and would send a \r along as
    // part of the message. It sends at most 16; this seed has two, the one above ten.
    seeds.Add("remote", 2,
              AsBytes(std::string_view{"PROGRAM.MOVEINC(MCS,0.01,?,0)\nPROGRAM.PAUSE\n"}));
}

// Throws on every call. Callers depend on it not coming back, because their next statement reads
// the file that is missing.
void NoFile(const fs::path& file) {
    throw std::runtime_error{"cannot write " + file.string()};
}

void Settings(Seeds& seeds, Workstation& machine) {
    // Several savers here take a folder and name the file themselves. The folder must not be
    // called settings: that is the family's own, and the removal at the end would take the seeds
    // with it.
    const fs::path folder = seeds.Folder() / "settings.files";
    if (!MakeFolder(folder))
        NoFile(folder);
    TCPIP_STRUCT& network = machine.engine.TCPIPGetStruct();
    // The reference above is to the engine's live settings, so a copy is kept and put back once
    // the file is written.
    const TCPIP_STRUCT kept = network;
    network.host = "qc-station";
    network.greeting = "kep ready";
    if (!machine.engine.TCPIPSave(folder))
        NoFile(folder / "network.pst");
    network = kept;
    seeds.AddFile("settings", 0, folder / "network.pst");

    CLaser laser;
    laser.SetWorkingPath(folder);
    if (!laser.SaveSetting())
        NoFile(folder / "laser.pst");
    seeds.AddFile("settings", 1, folder / "laser.pst");

    CDigitalIO io;
    io.Init(1);  // the simulated lines, without a card
    if (!io.Save(folder))
        NoFile(folder / "port.pst");
    seeds.AddFile("settings", 2, folder / "port.pst");

    CMotion motion;
    motion.SetWorkingPath(folder);
    const fs::path config = folder / "motion.cfg";
    if (!motion.SaveConfig(config))
        NoFile(config);
    seeds.AddFile("settings", 3, config);
    // The delivered form of the stage's keys; Profiles seeds the saved form for its own reader.
    const fs::path stageKeys = folder / "stage.ini";
    Profile stageProfile{stageKeys};
    if (!motion.WriteProfile(stageProfile, MotionProfile::Delivered) || !stageProfile.Save())
        NoFile(stageKeys);
    seeds.AddFile("settings", 4, stageKeys);

    StoneTable stones;
    // Filled with the default stones first, so that the file has entries to read.
    AddDefaultStones(stones);
    if (!WriteStoneFile(folder / "stone.pst", stones))
        NoFile(folder / "stone.pst");
    seeds.AddFile("settings", 5, folder / "stone.pst");

    // The engine's whole configuration, as it saves it in the installation's profile.
    if (!machine.engine.SaveConfig())
        NoFile(Installation::Current().SettingsFolder() / "kep.ini");
    // The same file that Profiles seeds, but here reader 6 has the engine take its whole
    // configuration from it. Added from the bytes, so that the installation keeps its file.
    seeds.Add("settings", 6, *ReadFile(Installation::Current().SettingsFolder() / "kep.ini"));
    // kep never writes the machine's description; its own profile writer does, as a set-up
    // would.
    const fs::path description = folder / "installation.ini";
    Profile machineKeys{description};
    machineKeys.WriteInt("Machine", "Model", 3000);
    machineKeys.WriteInt("Machine", "Type", 7);
    machineKeys.WriteString("Machine", "Stage", "simulated");
    machineKeys.WriteString("Machine", "Camera", "simulated");
    // ReadEngineProfile asks for the devices of ports 1 to 8; this description names one, and the
    // others have no line.
    machineKeys.WriteString("Ports", "COM1", "/dev/ttyUSB0");
    if (!machineKeys.Save())
        NoFile(description);
    seeds.AddFile("settings", 7, description);
    std::error_code left;
    // The overload with an error code: a folder that cannot be removed does not fail the run, as
    // its seeds are already written.
    fs::remove_all(folder, left);
}

void Results(Seeds& seeds, Workstation& machine) {
    const fs::path file = seeds.Folder() / "results.file";
    // Three runs of a bore held to 1 +/- 0.1, the last of them out, and one of a pitch.
    CStatCollect statistics;
    // The first pair fixes the element type, and the bare braces after it are converted to that.
    for (const auto& [name, actual] :
         {std::pair{"Bore", 1.02}, {"Bore", 0.97}, {"Bore", 1.2}, {"Pitch", 1.0}}) {
        CResult result;
        result.m_strName = name;
        result.m_dNominal = 1.0;
        result.m_dPlus = result.m_dMinus = 0.1;
        result.m_dActual = actual;
        // The limits are the same on both sides, so one absolute difference decides: 0.97 is off
        // by 0.03 and passes, 1.2 is off by 0.2 and fails.
        result.SetPassed(std::abs(actual - 1.0) <= 0.1);
        statistics.AddStat(result);
    }
    if (!statistics.Save(file))
        NoFile(file);
    seeds.AddFile("results", 0, file);

    Worksheet sheet;
    for (const double actual : {0.125, 0.1251}) {
        // The case comes before its values, since SetValue names only the variable. The two cases
        // hold 0.125 with 0.5, and 0.1251 with 0.5004.
        sheet.AddCase();
        sheet.SetValue(0, "Diameter", actual);
        sheet.SetValue(1, "Pitch", actual * 4);
    }
    if (!sheet.Save(file))
        NoFile(file);
    // The SPC record is a text of lines as well, which its window lists as they stand.
    seeds.Add("app_files", 5, *ReadFile(file));
    // Comes after the app_files seed, which reads the same file: AddFile removes it.
    seeds.AddFile("results", 1, file);

    CEngine& engine = machine.engine;
    // Of each kind that its dimensions build.
    int matrices = 0;
    // The five types are tried with the same dimensions. One that cannot be built or saved is
    // passed over; only when none succeeds does the run stop.
    for (int type = 0; type <= 4; ++type) {
        if (engine.CreateRunMatrix(type, 2, 2, 3, 2) && engine.SaveRunMatrix(file)) {
            seeds.AddFile("results", 2, file);
            ++matrices;
        }
    }
    if (matrices == 0)
        NoFile(file);
    // Nothing in kep writes the coordinates that a loop visits: the operator's own editor does.
    seeds.Add("results", 3,
              AsBytes(std::string_view{"4 1\r\n0 0\r\n2.5 0\r\n2.5 1.25 0.1\r\n0 1.25\r\n"}));
}

void AppFiles(Seeds& seeds, Workstation& machine) {
    // A board's placement comes from the program that laid out the board, never from kep.
    seeds.Add("app_files", 0,
              AsBytes(std::string_view{"BOARD 7731 REV C\r\n"
                                       "1,\"R12\",0805,\"10K\",TOP,1,0,0,12.700,25.400,90\r\n"
                                       "2,\"C3\",0603,\"100N\",TOP,2,0,0,30.480,5.080,0\r\n"}));
    // One scratch path for the savers below; AddFile empties it between them.
    const fs::path file = seeds.Folder() / "app.file";
    OperatorList operators;
    operators.remembered[0] = {"Shift 1", "Shift 2"};
    if (!WriteOperatorList(file, operators))
        NoFile(file);
    seeds.AddFile("app_files", 1, file);

    if (!WriteBgaLimits(file, {.spacing = 0.02,
                               .distance = 0.04,
                               .distancePlus = 0.002,
                               .distanceMinus = 0.001,
                               .height = 0.015,
                               .heightUpper = 0.001,
                               .heightLower = 0.001}))
        NoFile(file);
    seeds.AddFile("app_files", 2, file);

    {
        // Has to come before the page, which is a widget and wants an application.
        NeedWidgets();
        // The page has no parent, so this block owns it and destroys it before the seed is added.
        CBlobSettingPage page{machine.engine, nullptr};
        page.m_low = "40";
        page.m_top = true;
        // AddRecord does not fit here: it takes a record by value, while the page is built on the
        // engine and is saved where it stands.
        if (!SaveArchive(file, [&page](Archive& ar) { page.Serialize(ar); }))
            NoFile(file);
    }
    seeds.AddFile("app_files", 3, file);

    CMotion motion;
    motion.CreateMap(3, 2, 0.5, 0.5);
    motion.CreateMapZ(2, 0.25);
    // The same maps are written in each unit, which gives the reader two seeds.
    for (const LengthUnit unit : {LengthUnit::Inch, LengthUnit::Millimetre}) {
        // A good answer from the writer is not enough: the file must also be there before AddFile
        // takes it.
        if (!WriteStageMapFile(file, motion, unit) || !FileExists(file))
            NoFile(file);
        seeds.AddFile("app_files", 4, file);
    }

    const fs::path picture = seeds.Folder() / "compared.bmp";
    // The check for bytes stands first, so a picture that was not encoded is not dereferenced.
    if (const auto bytes = EncodePicture(Picture{{12, 7}, 24, 0x40}, PictureFormat::Bmp);
        !bytes || !SaveFile(picture, *bytes))
        NoFile(picture);
    CompareList compared;
    // The list is given the picture's path, so the file stays on disk until the list has been
    // saved.
    compared.Take(picture);
    compared.Take(picture);
    if (!compared.Save(file))
        NoFile(file);
    seeds.AddFile("app_files", 6, file);
    // This file never goes through AddFile, so it is removed by hand.
    RemoveFile(picture);
}

}  // namespace
}  // namespace kep::fuzz

// Exit codes: 0 when every group is done, 1 when something could not be made or written, 2 for a
// wrong call. Seeds written before a failure stay in the folder.
int main(int argc, char** argv) {
    using namespace kep::fuzz;
    if (argc != 2) {
        std::fputs("make_seeds FOLDER\n", stderr);
        return 2;
    }
    try {
        // Made before the machine, so that a folder that cannot be created ends the run first.
        Seeds seeds{argv[1]};
        kep::Workstation& machine = Machine();
        Programs(seeds, machine);
        // Each further call of Machine empties the one machine of the process, so a group does not
        // find the steps or settings of the group before it. The reference held above is to that
        // same machine.
        TextPrograms(seeds, Machine());
        Profiles(seeds, Machine());
        Pictures(seeds);
        Drawings(seeds);
        LaserAndMaps(seeds, Machine());
        RemoteCommands(seeds, Machine());
        Settings(seeds, Machine());
        Results(seeds, Machine());
        AppFiles(seeds, Machine());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
