#pragma once

#include <cstdint>
#include <string>

namespace EMMCmd {

// The generation's query of the attached hoop type; evaluateResponse as
// the position move's.
class IGetEbyHoopType {
public:
    virtual ~IGetEbyHoopType() = default;
    virtual std::int32_t evaluateResponse(const std::string& answer, std::int32_t id) = 0;
    virtual void requestHoopType() = 0;
};

} // namespace EMMCmd
