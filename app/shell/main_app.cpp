/*
 * Brings the program up in a fixed order and takes it down again. InitInstance claims the
 * installation, reads the settings, picks the language, starts the devices and the engine, and
 * then makes the window and the first document; a check that fails ends the start. ExitInstance
 * stops the threads before it closes the document and the window, and saves the settings last. The
 * application registers itself in g_app, through which App() gives other code its settings,
 * engine, window and document.
 */
#include "app/shell/main_app.h"

#include <fmt/format.h>

#include <QScreen>
#include <cassert>
#include <utility>

#include "app/document/document.h"
#include "app/document/files/report_templates.h"
#include "app/document/hooks/app_engine.h"
#include "app/frames/main_frame.h"
#include "app/shell/about.h"
#include "app/shell/devices.h"
#include "app/shell/file_drops.h"
#include "app/shell/help_window.h"
#include "app/shell/recent_files.h"
#include "app/shell/splash_window.h"
#include "app/shell/start_links.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/commands/icons.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/language/lang_text.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/log.h"
#include "platform/ui/desktop.h"
#include "support/picture/dib_image.h"

namespace kep {
namespace {

constexpr int kLeastScreenWidth = 1024;
// A pixel size below this, zero and negative values included, counts as not set, and LoadSettings
// puts kFallbackPixelSize in its place.
constexpr double kLeastPixelSize = 1e-10;
constexpr double kFallbackPixelSize = 0.001;
constexpr int kMoveThreadPriority = 2;

// Owns nothing: the constructor sets it and the destructor clears it as its last step. App() may
// be called only in between.
CMainApp* g_app = nullptr;

CommandRouter& Commands() {
    return Application::Instance().Commands();
}

// Qt gives this size in device-independent pixels: a screen 3840 pixels wide at a scale of 2
// counts as 1920 here.
Size ScreenSize() {
    const QSize size = Application::primaryScreen()->size();
    return {size.width(), size.height()};
}

// The result is false whatever the reason, so that a check can tell the operator and fail in one
// return statement.
bool Refuse(std::string reason) {
    ShowMessage(std::move(reason));
    return false;
}

// Runs while general.init is not set, after the profile and the engine's configuration have been
// read, and so replaces what they gave for these folders and colours.
void UseFirstStartDefaults(CSystemSettings& settings, CONTROL_STRUCT& control) {
    const Installation& installation = Installation::Current();
    control.resultFolder = installation.ResultFolder();
    control.programFolder = installation.ProgramFolder();
    settings.vision.imagePath = installation.SettingsFolder() / "test.bmp";

    // A newly constructed CSystemSettings supplies the four colours. The loop runs over pointers
    // to members, so each color names the same field in both objects.
    const DisplaySettings defaults = CSystemSettings{}.display;
    for (const auto color :
         {&DisplaySettings::partBkColor, &DisplaySettings::partNormalColor,
          &DisplaySettings::partHighLightColor, &DisplaySettings::partMoveOverColor})
        settings.display.*color = defaults.*color;
}

/// A file too large to read is moved, so that a save does not replace it; a damaged one is
/// copied, as the settings read from it stay in use. Gives the name kept, or the reason why not.
std::string KeepAside(const Profile& profile, bool& kept) {
    // The caller must look at kept before it uses the returned text, which is a file name when
    // kept is true and an error message when it is false.
    const std::filesystem::path& file = profile.File();
    if (profile.Damage().tooLarge) {
        // With an error_code the rename reports a failure instead of throwing, and the start goes
        // on either way.
        const std::filesystem::path aside = NameAside(file);
        std::error_code error;
        std::filesystem::rename(file, aside, error);
        kept = !error;
        return kept ? aside.filename().string() : error.message();
    }
    const std::optional<std::filesystem::path> copy = KeepCopyAside(file);
    kept = copy.has_value();
    // errno is read here at once, before another call can change it.
    return kept ? copy->filename().string() : FileErrorText(errno);
}

/// What a damaged settings file lost is said once, at start; the calibration may be among it.
void ReportDamagedSettings(const Profile& profile) {
    const ProfileDamage& damage = profile.Damage();
    if (!damage.Any())
        return;
    const std::string where = profile.File().string();
    std::string message;
    if (damage.tooLarge) {
        message = fmt::format(
            "The settings file {} is too large to be one and was not read: every setting is at its "
            "default.",
            where);
    } else if (!damage.lost.empty()) {
        // With 23 lost settings the first 20 are named and "and 3 more" follows; with exactly 20
        // there is no such tail.
        constexpr std::size_t kMostNamed = 20;
        std::string lost;
        for (std::size_t n = 0; n < damage.lost.size() && n < kMostNamed; ++n)
            lost += (n ? ", " : "") + damage.lost[n];
        if (damage.lost.size() > kMostNamed)
            lost += fmt::format(" and {} more", damage.lost.size() - kMostNamed);
        message = fmt::format(
            "The settings file {} is damaged. What could not be read is at its default: {}.", where,
            lost);
    }
    // This sentence can stand alone or follow the list of lost settings. It names the file only
    // when nothing was said before it, and otherwise goes on with "It".
    if (damage.unended)
        message += fmt::format(
            "{} ends in the middle of a line, as a cut file does: its last line, {}, was read as "
            "it stands, and any setting that followed it is at its default.",
            message.empty() ? "The settings file " + where : " It", *damage.unended);
    // Lines that were left out live on only in the copy; a file read whole needs none.
    if (damage.tooLarge || !damage.lost.empty()) {
        bool kept = false;
        const std::string aside = KeepAside(profile, kept);
        message += kept ? fmt::format(" The damaged file is kept as {}.", aside)
                        : fmt::format(" The damaged file could not be kept: {}.", aside);
    }
    ShowMessage(message, Buttons::Ok, Severity::Warning);
}

/// A number that is none as it stands is read as far as it goes, as ever, and one out of range is
/// brought into it; either is named once, at start, with what was taken for it.
void ReportUnreadValues(const Profile& profile) {
    const std::vector<UnreadValue> unread = profile.UnreadValues();
    if (unread.empty())
        return;
    std::string values;
    for (const UnreadValue& value : unread)
        values += fmt::format("{}{} \"{}\" ({} is used)", values.empty() ? "" : ", ", value.key,
                              value.text, value.used);
    ShowMessage(fmt::format("In the file {}, these values are not used as they stand: "
                            "{}.",
                            profile.File().string(), values),
                Buttons::Ok, Severity::Warning);
}

/// A captured picture, and most pages, do not outlast the session that they were shown in.
void ForgetLastSession(SessionSettings& session) {
    if (session.imageSource == ImageSource::Captured)
        session.imageSource = ImageSource::Camera;
    // Measure, Comparison and BallGrid come back as they were saved; any other stored page opens
    // as Image.
    if (session.page != Page::Measure && session.page != Page::Comparison &&
        session.page != Page::BallGrid)
        session.page = Page::Image;
}

// The language code calls this through its host. The position of a text in the list is the
// engine's index for it, so the order must not change.
std::vector<std::string> ResetEngineTexts(CEngine& engine) {
    engine.InitLanguage();
    std::vector<std::string> texts;
    for (int index = 0; index < engine.GetTextStringTotal(); ++index)
        texts.push_back(engine.GetTextString(index));
    return texts;
}

}  // namespace

CMainApp& App() {
    assert(g_app);
    return *g_app;
}

// Needs the current Installation, as the machine's model and type code go into the settings here.
// The devices, the window and the document are still null afterwards, and the command handlers
// look up what they use only when they run.
CMainApp::CMainApp(StartOptions options)
    : m_options{std::move(options)},
      m_recentFiles{std::make_unique<RecentFiles>()},
      m_stillImage{std::make_unique<CDibImage>()},
      m_engine{std::make_unique<CAppEngine>()} {
    assert(!g_app);
    g_app = this;
    const MachineDescription machine = Installation::Current().Machine();
    m_settings = std::make_unique<CSystemSettings>(machine.model, machine.typeCode);

    AddCommands({
        {CommandId::HelpTopics, [this] { ShowHelpTopics(MainFrame()); }},
        {CommandId::About, [this] { ShowAboutBox(Settings()); }},
        {CommandId::PrintSetup, [] { Application::Instance().GetPrinter().Setup(); }},
    });
}

// The language host holds functions that use this object and its engine, so it is emptied before
// the engine goes. g_app is cleared last, so that App() still answers while the engine is being
// destroyed.
CMainApp::~CMainApp() {
    ExitInstance();
    Lang().SetHost({});
    m_engine.reset();
    g_app = nullptr;
}

// The order matters: the lock is taken before any settings are read, the language number comes out
// of the settings, and the devices are handed to the engine before it starts. After a false result
// the destructor still cleans up whatever was started.
bool CMainApp::InitInstance() {
    if (!ClaimInstallation())
        return false;
    const Size screen = m_options.screen.value_or(ScreenSize());
    // This text and those of ClaimInstallation are fixed English, because no language has been
    // selected yet.
    if (screen.width < kLeastScreenWidth)
        return Refuse("Require minimum screen resolution 1024 x 768");

    LoadSettings();
    SelectLanguage();
    if (!Settings().ClassifyScreen(screen))
        return Refuse(Tr(TextId::ScreenTooSmall));
    if (!StartDevices())
        return false;
    StartEngine();

    ShowMainWindow(screen);
    // Must follow ShowMainWindow, since the document's frames are created in the main window.
    OnFileNew();
    StartWork();
    // From here on ExitInstance saves the settings. A start that broke off earlier does not call
    // SaveSettings.
    m_started = true;

    if (!m_options.program.empty())
        OpenStartProgram();
    return true;
}

bool CMainApp::ClaimInstallation() {
    Installation& installation = Installation::Current();
    if (!installation.CreateFolders())
        return Refuse("Fail to create the folders in " + installation.Home().string());
    // Refuse runs only when the lock was not obtained, and its false becomes the result.
    return installation.LockForThisCopy() ||
           Refuse(
               "The program is still running! If you just exit the program, wait several "
               "seconds, then restart.");
}

void CMainApp::LoadSettings() {
    Installation& installation = Installation::Current();
    // A damaged file is put aside now, before SaveSettings can write to the profile.
    ReportDamagedSettings(installation.Settings());
    m_settings->LoadSettings(installation.Settings());
    m_recentFiles->Load(installation.Settings());
    Application::Instance().GetPrinter().SetMargins(m_settings->display.printTopMargin,
                                                    m_settings->display.printSideMargin);
    // The path and the machine are set before OpenConfig and OpenFormat, which take no arguments
    // and have only what the engine already holds to go by.
    m_engine->SetPath(installation.SettingsFolder());
    m_engine->SetMachine(m_settings->Machine());
    m_engine->OpenConfig();
    m_engine->OpenFormat();

    CONTROL_STRUCT& control = m_engine->GetControl();
    // Comes after OpenConfig, so that it corrects the sizes in use: a pixelX of 0 becomes 0.001,
    // while 0.002 stays.
    for (double* pixel : {&control.pixelX, &control.pixelY}) {
        if (*pixel < kLeastPixelSize)
            *pixel = kFallbackPixelSize;
    }
    if (!m_settings->general.init)
        UseFirstStartDefaults(*m_settings, control);
    // One assignment fills both the engine's image folder and the path in the vision settings, so
    // that the two start out equal.
    if (control.imageFolder.empty())
        control.imageFolder = m_settings->vision.imageFilePath = installation.ImageFolder();
    ForgetLastSession(m_settings->system);
    // Follows UseFirstStartDefaults, which may only just have set the result folder.
    InstallReportTemplates(m_engine->GetResultFolder());
    ReportUnreadValues(installation.Description());
    ReportUnreadValues(installation.Settings());
}

void CMainApp::SelectLanguage() {
    CLangText& language = Lang();
    // Starts from an empty object, so nothing from an earlier selection remains. The host is set
    // before a language is selected, so its functions are in place by then; they capture this, and
    // the destructor takes them away again.
    language = {};
    language.SetHost({
        .formMeasures = m_settings->Machine().OffersFormMeasures(),
        .measuresWithoutImage = m_settings->Machine().MeasuresWithoutImage(),
        .resetEngineTexts = [this] { return ResetEngineTexts(*m_engine); },
        .setEngineText = [this](int index,
                                const std::string& text) { m_engine->SetTextString(index, text); },
    });
    language.ScanLanguageFiles(m_engine->GetPath());
    language.SetLanguageFolder(m_engine->GetPath());
    language.SelectLanguage(m_settings->general.language);
}

bool CMainApp::StartDevices() {
    // A devices function in the start options takes precedence, and MakeDevices is then not
    // called.
    m_devices = std::make_unique<Devices>(
        m_options.devices ? m_options.devices() : MakeDevices(Installation::Current().Machine()));
    // The motion and both cameras are moved out of m_devices, so from here on they are reached
    // through the engine.
    StartMotion(*m_engine, std::move(m_devices->motion));
    StartZoom(*m_engine, *m_settings);
    // This is the only step here that can break off the start. Motion and zoom have been started
    // by then.
    if (!StartCameras(*m_engine, *m_settings, *m_stillImage, std::move(m_devices->camera),
                      std::move(m_devices->lineCamera)))
        return false;
    // Comes after the cameras, which have been given the same still picture.
    OpenStartImage(*m_engine, *m_settings, *m_stillImage, m_options.image);
    return true;
}

void CMainApp::StartEngine() {
    m_engine->EnableToolAutoTeach(false);
    // The engine opens its probe rack at start only on a machine that carries a touch probe.
    m_engine->GetControl().probeRack = Installation::Current().Machine().probe != Fitted::None;
    m_engine->Start();
    // A motion error is shown as a warning and does not end the start.
    if (!Motion().GetErrorMsg().empty())
        ShowMessage(Motion().GetErrorMsg(), Buttons::Ok, Severity::Warning);
    SwitchOnSimulation(*m_engine, Installation::Current().Machine());
    ChooseThreads(*m_engine, *m_settings);
}

void CMainApp::ShowMainWindow(Size screen) {
    Application::setWindowIcon(LoadIcon("kep"));
    m_mainFrame = std::make_unique<CMainFrame>();
    // Registers the two outer levels of command routing. OnFileNew adds the document's level once
    // there is a document.
    Commands().SetTarget(RouteLevel::Application, this);
    Commands().SetTarget(RouteLevel::MainWindow, m_mainFrame.get());
    // A file can be dropped before the first document exists; OpenDocumentFile then returns false.
    AcceptDroppedFiles(*m_mainFrame, [this](const auto& file) { OpenDocumentFile(file); });

    // Without a window manager nothing maximises it.
    m_mainFrame->setGeometry(0, 0, screen.width, screen.height);
    m_mainFrame->showMaximized();
    // Without a splash window m_splash stays null, which StartWork takes as the sign to start the
    // live picture itself.
    if (m_options.splash) {
        m_splash = std::make_unique<CSplashWnd>(*m_mainFrame, *m_settings, m_engine->GetPath(),
                                                [this] { OnSplashClosed(); });
        m_splash->ShowSplashScreen();
    }
}

// Starts the live picture that StartWork left alone because there was a splash window.
void CMainApp::OnSplashClosed() {
    m_mainFrame->RestartLive(true);
    m_mainFrame->raise();
    if (m_settings->lighting.showLightDlg)
        SendCommand(CommandId::LightingPanel);
}

void CMainApp::OnFileNew() {
    m_document = std::make_unique<CKEDoc>();
    // The new document can receive commands before OnNewDocument runs and before the window makes
    // its frames.
    Commands().SetTarget(RouteLevel::Document, m_document.get());
    m_document->OnNewDocument();
    m_mainFrame->CreateFrames(*m_document);
}

void CMainApp::StartWork() {
    if (m_settings->watchThread)
        m_mainFrame->StartWatchThread();
    if (NeedsFramesCopied(LiveCamera()))
        m_mainFrame->EnableLiveImage(true);
    m_mainFrame->InitScreen();
    if (m_settings->moveThread)
        m_engine->StartMoveThread(kMoveThreadPriority);
    // With a splash window this waits for OnSplashClosed, so the live picture is restarted on one
    // of the two paths.
    if (!m_splash)
        m_mainFrame->RestartLive(true);
    StartLinks(*m_engine, *m_settings);
}

// A running program blocks closing outright. Otherwise SaveModified decides, and without a
// document there is nothing to lose.
bool CMainApp::CanExit() {
    if (m_engine->GetMode() == WorkMode::Run)
        return Refuse(Tr(TextId::StopProgramFirst));
    return !m_document || m_document->SaveModified();
}

void CMainApp::ExitInstance() {
    // The destructor calls this again after an explicit call, and the second call must find
    // nothing left to do.
    if (std::exchange(m_exited, true))
        return;
    // The run and move threads are stopped first, while the document, the window and the engine
    // they may work with still exist.
    m_engine->StopRunThread();
    m_engine->StopMoveThread();
    m_splash.reset();
    if (m_document) {
        m_document->OnCloseDocument();
        m_document->CloseViews();
    }
    // Stopping the watch thread serves the window's events until it ends, and those may reach
    // the window through the application: stop it while the window is still the application's.
    if (m_mainFrame)
        m_mainFrame->StopWatchThread();
    // The document was closed above, but its object is freed after the window, whose frames were
    // created with a reference to it.
    m_mainFrame.reset();
    m_document.reset();

    // An engine that never read the machine's configuration would write its defaults over it.
    if (m_engine->IfStarted())
        m_engine->Stop();
    // The engine is still there after Stop, and SaveSettings needs it to save its configuration.
    if (m_started)
        SaveSettings();
}

// The program's settings and the recent files go into the profile, while the engine saves its own
// configuration and fills in failure when it cannot.
bool CMainApp::SaveSettings() {
    Profile& profile = Installation::Current().Settings();
    m_settings->SaveSettings(profile);
    m_recentFiles->Save(profile);
    std::string failure;
    if (m_engine->SaveConfig(failure))
        return true;
    ShowMessage(Tr(TextId::FailToSave) + ": " + failure);
    return false;
}

void CMainApp::OpenStartProgram() {
    // Nobody at the window asked for it: a machine that keeps no programs starts on its picture
    // alone, with no box that waits for an answer before the window can be used or closed.
    if (!Settings().ShowsProgramSteps()) {
        // The text from the language table is a printf pattern, which is why it goes through
        // fmt::sprintf and not fmt::format.
        Log(fmt::sprintf(Tr(TextId::KeepsNoPrograms), m_options.program.filename().string()));
        return;
    }
    OpenDocumentFile(m_options.program);
}

bool CMainApp::OpenDocumentFile(const std::filesystem::path& file) {
    // Without a document there is nothing to open the file into, as during start-up or after
    // ExitInstance.
    if (!m_document)
        return false;
    // Any mode but Idle refuses, not only Run, and so does an application that is waiting.
    if (m_engine->GetMode() != WorkMode::Idle || Application::Instance().IsWaiting())
        return Refuse(Tr(TextId::StopProgramFirst));
    // Steps that the window does not show would run unseen and be measured again unasked.
    if (!Settings().ShowsProgramSteps())
        return Refuse(fmt::sprintf(Tr(TextId::KeepsNoPrograms), file.filename().string()));
    return m_document->OpenPartFile(file);
}

bool CMainApp::SendCommand(CommandId id) {
    return Commands().Execute(id);
}

// The splash object stays until ExitInstance, so that it exists does not mean that it is still on
// the screen.
bool CMainApp::IsSplashShown() const {
    return m_splash && m_splash->isVisible();
}

CEngine& CMainApp::Engine() {
    return *m_engine;
}

CMotion& CMainApp::Motion() {
    return *m_engine->Motion();
}

CZoom& CMainApp::Zoom() {
    return *m_engine->Zoom();
}

CVision& CMainApp::Camera() {
    return *m_engine->Vision();
}

CVision& CMainApp::LiveCamera() {
    return *m_engine->Vision(CameraSlot::Live);
}

}  // namespace kep
