#pragma once

#include <cstdint>
#include <string>

namespace UMSI {

// What the encoder windows tell about themselves. One process-wide instance,
// registered while it lives.
class IWindowData {
public:
    // The window encoder's resolution, 0 without a window manager behind it.
    virtual std::int32_t getResolution() = 0;
    // The window's start and stop as configured; false for an unknown name.
    virtual bool getWindowDefault(const std::string& name, std::int16_t& start, std::int16_t& stop) = 0;
    // The window's current start and stop; false for an unknown name.
    virtual bool getWindow(const std::string& name, std::int16_t& start, std::int16_t& stop) = 0;
    // -1 for an unknown name.
    virtual std::int16_t getWindowValue(const std::string& name) = 0;

    // The instance, or null.
    static IWindowData* getInstance();

protected:
    // A second instance is a program error.
    IWindowData();
    ~IWindowData();
};

// 0 without an instance.
std::int32_t getWindowResolution();
// False without an instance.
bool getWindowData(const std::string& name, std::int16_t& start, std::int16_t& stop);

} // namespace UMSI
