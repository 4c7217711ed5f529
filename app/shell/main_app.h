// The running program. It owns the settings, the still picture, the engine with its devices, the
// main window and the document, and everything in app/ reaches those through App(). One exists at
// a time, inside an Application and the current Installation.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/ui/commands/command_target.h"
#include "platform/drawing/rect.h"

namespace kep {

class CAppEngine;
class CDibImage;
class CEngine;
class CKEDoc;
class CMainFrame;
class CMotion;
class CSplashWnd;
class CSystemSettings;
class CVision;
class CZoom;
class RecentFiles;
struct Devices;

struct StartOptions {
    bool splash = true;
    std::filesystem::path image;
    std::filesystem::path program;
    /// In place of the real screen's size.
    std::optional<Size> screen;
    /// In place of the devices that the installation names.
    std::function<Devices()> devices;
};

class CMainApp : public CommandTarget {
public:
    explicit CMainApp(StartOptions options = {});
    ~CMainApp() override;

    /// Brings the machine and the window up. False, once the operator knows why, when it cannot.
    [[nodiscard]] bool InitInstance();
    /// Closes the document and the window, saves the settings if start-up was completed, and stops
    /// the engine. The destructor does it for whoever has not.
    void ExitInstance();
    /// Whether the main window may close: no program is running, and no change would be lost.
    bool CanExit();

    /// Opens a part program that comes from outside the File menu. Refused unless idle, and where
    /// the window shows no program's steps.
    bool OpenDocumentFile(const std::filesystem::path& file);
    /// Carries out a command as if it had been chosen from a menu. False when it is disabled.
    bool SendCommand(CommandId id);

    CSystemSettings& Settings() { return *m_settings; }
    CEngine& Engine();
    CAppEngine& AppEngine() { return *m_engine; }
    /// The picture that the still camera shows.
    CDibImage& StillImage() { return *m_stillImage; }
    RecentFiles& Recent() { return *m_recentFiles; }

    // Start-up has made the devices by the time it makes the window.
    CMotion& Motion();
    CZoom& Zoom();
    /// The engine's active camera: the live one or the still one.
    CVision& Camera();
    /// On a machine without a camera, one of type 0 that shows nothing.
    CVision& LiveCamera();

    /// The window is made before the document, and outlives it.
    CMainFrame& MainFrame() { return *m_mainFrame; }
    CKEDoc& Document() { return *m_document; }
    bool HasDocument() const { return m_document != nullptr; }
    bool IsSplashShown() const;
    /// The program's and the engine's settings, now; a failure is told to the operator.
    bool SaveSettings();

private:
    bool ClaimInstallation();
    void LoadSettings();
    void SelectLanguage();
    bool StartDevices();
    void StartEngine();
    void ShowMainWindow(Size screen);
    void OnSplashClosed();
    void OnFileNew();
    void StartWork();
    /// The program named when kep was started.
    void OpenStartProgram();

    StartOptions m_options;
    std::unique_ptr<CSystemSettings> m_settings;
    std::unique_ptr<RecentFiles> m_recentFiles;
    std::unique_ptr<CDibImage> m_stillImage;
    std::unique_ptr<Devices> m_devices;
    std::unique_ptr<CAppEngine> m_engine;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::unique_ptr<CKEDoc> m_document;
    std::unique_ptr<CSplashWnd> m_splash;
    bool m_started = false;
    bool m_exited = false;
};

CMainApp& App();

}  // namespace kep
