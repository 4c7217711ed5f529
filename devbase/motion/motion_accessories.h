// What may be wired to a motion controller beside its axes: ports, foot switch, emergency stop,
// probes. The answers here are those of a machine that has none of it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kep {

class CSerialComm;

struct AnalogRange {
    int low = 0;
    int high = 0;
};

class MotionAccessories {
public:
    virtual ~MotionAccessories() = default;

    // Digital and analogue lines. `port` is a `MotionPort`; analogue values are volts.
    virtual int Inport(int /*port*/, int /*line*/) { return 0; }
    virtual bool Outport(int /*port*/, int /*line*/, int /*value*/) { return true; }
    virtual double Input(int /*kind*/, int /*channel*/) { return 0.0; }
    virtual bool Output(int /*kind*/, int /*channel*/, double /*volts*/) { return false; }
    virtual int DigitalInputTotal() const { return 0; }
    virtual int DigitalOutputTotal() const { return 0; }
    virtual int AnalogInputTotal() const { return 0; }
    virtual int AnalogOutputTotal() const { return 0; }
    virtual std::optional<AnalogRange> AnalogInputRange() const { return std::nullopt; }
    virtual std::optional<AnalogRange> AnalogOutputRange() const { return std::nullopt; }

    // The controller's own serial line.
    virtual bool InitComPort() { return true; }
    virtual CSerialComm* GetComportHandle(int /*index*/) { return nullptr; }
    virtual bool SendComportStrin(std::string_view /*text*/) { return true; }
    virtual bool GetComportStrin(std::string& /*text*/) { return true; }
    bool IfComBusy() const { return m_comBusy; }

    // The foot switch.
    virtual int GetFootswitchType() const { return m_footSwitchType; }
    virtual int GetFootswitchPort() const { return m_footSwitchPort; }
    virtual void SetFootswitchType(int type, int port) {
        m_footSwitchType = type;
        m_footSwitchPort = port;
    }
    virtual bool IfFootSwitchPresse() { return false; }
    virtual bool IfFootSwitchRelease() { return true; }

    // The emergency stop, and releasing the motors so that the stage can be pushed by hand.
    virtual bool IfEMOPressed() const { return m_emergencyStop; }
    virtual bool CanReleaseMotion() const { return false; }
    virtual void ReleaseMotion(bool released) { m_motionReleased = released; }
    virtual bool IfMotionReleased() const { return m_motionReleased; }

    // The touch probe. Here and below, `Init` is true on success.
    virtual bool InitTouchProbe(bool enable) { return Switch(m_touchProbeEnabled, enable); }
    virtual void CloseTouchProbe() {}
    virtual bool IfTouchProbeEnabled() const { return m_touchProbeEnabled; }
    virtual int TouchProbeType() const { return 0; }
    virtual bool IfTouched() { return false; }
    virtual bool GetTouchPos(int /*axis*/, double& /*position*/) { return true; }
    virtual void EnableTriggerProbe(bool enable) { m_triggerProbeEnabled = enable; }
    virtual bool IfTriggerProbeEnabled() const { return m_triggerProbeEnabled; }
    virtual bool IfTriggered() { return true; }

    // The laser focus.
    virtual bool InitLaserFocus(bool enable) { return Switch(m_laserFocusEnabled, enable); }
    virtual void CloseLaserFocus() {}
    virtual bool IfLaserFocusEnabled() const { return m_laserFocusEnabled; }
    virtual int GetLaserFocusType() const { return 0; }
    virtual void LaserFocusOn(bool on) { m_laserFocusOn = on; }
    virtual bool IfLaserFocusOn() const { return m_laserFocusOn; }

    // One further device that can be switched.
    virtual bool InitDevice(bool enable) { return Switch(m_deviceEnabled, enable); }
    virtual void CloseDevice() {}
    virtual bool IfDeviceEnabled() const { return m_deviceEnabled; }
    virtual int GetDeviceType() const { return 0; }
    virtual void DeviceOn(bool on) { m_deviceOn = on; }
    virtual bool IfDeviceOn() const { return m_deviceOn; }

protected:
    std::int32_t m_footSwitchType = 0;
    std::int32_t m_footSwitchPort = 0;
    std::atomic<bool> m_emergencyStop = false;
    std::atomic<bool> m_comBusy = false;

private:
    static bool Switch(bool& flag, bool on) {
        flag = on;
        return true;
    }

    bool m_motionReleased = false;
    bool m_touchProbeEnabled = false;
    bool m_triggerProbeEnabled = false;
    bool m_laserFocusEnabled = false;
    bool m_laserFocusOn = false;
    bool m_deviceEnabled = false;
    bool m_deviceOn = false;
};

}  // namespace kep
