/*
 * Offers a reading view of the manager's windows under the interface that other components use.
 */
#pragma once

#include "drive/umsi/iwindowdata.h"

namespace UMS {

class CWindowEncoderManager;

// The windows' geometry for the other components.
class CWindowData : public UMSI::IWindowData {
public:
    explicit CWindowData(CWindowEncoderManager* manager);
    ~CWindowData();

    std::int32_t getResolution() override;
    bool getWindowDefault(const std::string& name, std::int16_t& start, std::int16_t& stop) override;
    bool getWindow(const std::string& name, std::int16_t& start, std::int16_t& stop) override;
    std::int16_t getWindowValue(const std::string& name) override;

private:
    // Not owned, so the manager must outlive this object; with null the queries answer 0, false or
    // -1.
    CWindowEncoderManager* mManager;
};

} // namespace UMS
