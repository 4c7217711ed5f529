// A laser distance sensor. This class keeps the settings and their file, and otherwise answers as
// a sensor that is not there; a driver derives from it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kep {

class Archive;
class ViewWindow;

enum class LaserInteger {
    Sign = 1,
    Power = 4,
    FinePower = 5,
    Frequency = 6,
    Rate = 7,
    Option = 13
};
enum class LaserReal { Scale = 2, Bias = 3 };

enum class LaserUnit { Inch = 0, Millimetre = 1, Micron = 2 };

/// What a reading in `unit` is divided by to give inches.
double UnitsPerInch(LaserUnit unit);

/// Called on the driver's own thread while it streams.
struct LaserCallbacks {
    std::function<void()> start;
    std::function<bool(int index, double reading)> measurement;  ///< False ends the stream.
    std::function<void(int status)> end;
};

class CLaser {
public:
    virtual ~CLaser() = default;

    /// Connects to the sensor. True on success.
    virtual bool Init(int value, bool enable);
    virtual bool Create(ViewWindow* parent);
    virtual void Close() {}
    /// Sends the settings to the sensor.
    virtual bool Update() { return true; }
    virtual int GetType() const { return 0; }  ///< 0: there is no sensor.
    virtual LaserUnit GetUnit() const { return LaserUnit::Micron; }
    void Enable(bool enable) { m_enabled = enable; }
    bool IfEnabled() const { return m_enabled; }

    /// The mean of `samples` readings. Without a sensor, noise between 10 and 11.
    virtual double Read(int samples);
    /// The same, false when out of range. Without a sensor nothing is written.
    virtual bool Read(int /*samples*/, double& /*reading*/) { return true; }
    virtual bool Read(int /*samples*/, std::span<double> /*readings*/) { return true; }

    /// Nothing for a value that the sensor does not have; setting one is ignored.
    virtual std::optional<int> Get(LaserInteger which) const;
    virtual std::optional<double> Get(LaserReal which) const;
    virtual bool Set(LaserInteger which, int value);
    virtual bool Set(LaserReal which, double value);
    int GetRate() const { return m_settings.rate; }
    void SetSign(int sign) { m_settings.sign = sign; }
    void SetScale(double scale) { m_settings.scale = scale; }
    void SetBias(double bias) { m_settings.bias = bias; }

    // "laser.pst" in the working folder. A missing or damaged file changes nothing.
    void SetWorkingPath(const std::filesystem::path& folder) { m_workingPath = folder; }
    virtual bool OpenSetting();
    virtual bool SaveSetting();

    // The sensor's lenses.
    virtual int GetLensCount(int /*table*/) const { return 0; }
    virtual double GetLens(int /*lens*/) const { return 100.0; }
    virtual int GetActiveLensIndex() const { return m_settings.activeLens; }
    virtual void SetActiveLensIndex(int /*lens*/) {}

    // Lists of choices for the set-up page, the first being the lens.
    virtual int GetSettingTotal() const { return 0; }
    virtual std::string GetSettingTitle(int /*list*/) const { return {}; }
    virtual int GetSettingCount(int /*list*/) const { return 0; }
    virtual std::string GetSettingString(int /*list*/, int /*entry*/) const { return {}; }
    virtual void SetSettingString(int /*list*/, int /*entry*/, const std::string& /*text*/) {}
    virtual int GetSettingSelect(int /*list*/) const { return 0; }
    virtual bool SetSettingSelect(int /*list*/, int /*entry*/) { return true; }

    // The driver's own dialogs.
    virtual bool Setup(int /*dialog*/) { return true; }
    virtual bool IfDlgExist(int /*dialog*/) const { return false; }
    virtual bool ShowDlg(int /*dialog*/, bool /*show*/) { return true; }

    // Streams: bursts of readings taken at the sensor's own pace.
    virtual int GetStreamEventType() const { return 0; }  ///< 1 when the sensor can stream.
    virtual void SetCallback(const LaserCallbacks& /*callbacks*/) {}
    virtual bool StartStreamEvent(int /*mode*/, int /*count*/, int /*intervalMs*/) { return false; }
    virtual void AbortStreamEvent() {}
    virtual bool IfStreamEventEnded() { return true; }
    virtual int GetStreamEventMeasurementCount() { return 0; }
    virtual double GetStreamEventMeasurement(int /*index*/) { return 0.0; }
    virtual bool GetStreamEventMeasurement(std::span<double> /*readings*/) { return true; }
    virtual double GetStreamEventCurMeasurement() { return 0.0; }

protected:
    struct LensTable {
        std::array<std::int32_t, 10> words{};
        std::array<double, 10> values{};
    };

    struct Settings {
        void Serialize(Archive& ar);

        std::int32_t sign = 1;
        double scale = 1.0;
        double bias = 0.0;
        std::int32_t power = 15;
        std::int32_t finePower = 0;
        std::int32_t frequency = 400;
        std::int32_t rate = 50;  ///< Not in the file.
        std::int32_t option = 1;
        std::int32_t activeLens = 0;
        std::array<std::int32_t, 5> driverWords{0, 0, 3, 0, 0};
        std::array<LensTable, 2> lensTables;  ///< Only the first is in the file.
    };

    Settings m_settings;
    bool m_settingsMissing = false;
    int m_initValue = 0;
    ViewWindow* m_window = nullptr;

private:
    std::filesystem::path m_workingPath;
    bool m_enabled = false;
};

}  // namespace kep
