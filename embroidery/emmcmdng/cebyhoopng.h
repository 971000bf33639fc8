#pragma once

#include "embroidery/emmcmd/cebyhoop.h"

#include <cstdint>

namespace EMMCmdNG {

// The module hoop of the next generation: its position comes from the
// module model, and the hoops that need the zudavarev hoop's care keep
// their condition item.
class CEbyHoopNG : public EMMCmd::CEbyHoop {
public:
    std::int32_t getPositionX() override;
    std::int32_t getPositionY() override;
    void onModuleHoopCode(std::int32_t code) override;
    void updateHoopConditions() override;

    // Whether a hoop of the name keeps EmbroideryValidZudavarevHoop
    // fulfilled.
    static bool isZudavarevHoopName(const std::string& name);
};

} // namespace EMMCmdNG
