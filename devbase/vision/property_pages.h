// The settings that a capture device offers on its own pages, beside those of the camera
// interface: what the driver calls them, their range and their value, in the driver's units.
#pragma once

#include <string>
#include <vector>

namespace kep {

struct DeviceProperty {
    std::string name;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

/// The device itself, the format of its stream, and the routing of its inputs.
enum class PropertyPage { Device = 0, Stream = 1, Crossbar = 2 };

/// A camera that has such pages derives from this as well.
class DevicePropertyPages {
public:
    /// Empty when the device offers nothing on that page.
    virtual std::vector<DeviceProperty> GetProperties(PropertyPage page) const = 0;
    /// False when the device has no such setting. A value outside the range is clamped.
    virtual bool SetProperty(PropertyPage page, const std::string& name, int value) = 0;

protected:
    ~DevicePropertyPages() = default;
};

}  // namespace kep
