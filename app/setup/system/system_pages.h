// The first page of the system set-up sheet: language, units, display of angles and coordinates,
// the screen width and the working folders. The full page serves most models; the short one the
// small and series-1 models, which also set their result digits there.
#pragma once

#include <string>

#include "app/setup/system/setup_context.h"
#include "app/setup/system/setup_page.h"

namespace kep {

class CSystemPageBase : public CSetupPage {
public:
    /// The values of both variants, in the units of the sheet's context.
    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;
    /// A position in the list of languages that have a file.
    int Language() const { return m_language; }
    int Unit() const { return m_unit; }

protected:
    explicit CSystemPageBase(double factor);

    form::Item LanguageChoice();
    /// Lists the language files again afterwards, whatever the answer.
    void EditLanguageFiles();
    form::Item CoordinateGroup();
    form::Item ScreenWidth(bool shown = true);
    form::Item ComputerChoice();

    double m_factor;
    int m_language = 0;
    int m_unit = 0;
    int m_angle = 0;
    int m_coordinate = 0;
    double m_monitorSize = 0;
    int m_computerType = 0;  ///< 0 a desktop, 1 a notebook: the layouts' strip sizes follow it.
    std::string m_resultPath;
    std::string m_imagePath;
};

class CSysSystemPage : public CSystemPageBase {
public:
    explicit CSysSystemPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    bool m_milUm = false;
    int m_sound = 0;
    int m_dualMonitor = 0;
    int m_operation = 0;
    std::string m_programPath;

private:
    void OnMilUm();

    bool m_toolless = false;  ///< Machines without a camera have no picture to scale or save.
};

class CSysSystem1Page : public CSystemPageBase {
public:
    explicit CSysSystem1Page(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    std::string m_fileName;
    int m_digits = 4;
    int m_interfacePort = 0;
    int m_droSize = 0;         ///< 0 small, 1 medium: the read-out's height on the small layouts.
    bool m_portShown = false;  ///< The stage's read-out is on a serial port.

private:
    int m_shownDigits = 4;  ///< The view page shows the same digits: only a change is written.
};

}  // namespace kep
