#pragma once

#include "messaging/cmdi/ctypedcmd.h"
#include "parameters/pari/cmsgparchangeparameter.h"

#include <cstdint>
#include <string>

namespace UMSCmd {

// The line through the calibration points Name1 and Name2 (their "_dac" and
// "_realspeed" variables) becomes the speed calibration's factor and offset:
// the regulation value of speed s is (offset + (s - 100) * factor) / divisor.
// Two points of one value or one speed fail and change nothing.
class CCmdUMSCalibrationCalculate : public CMDI::CTypedCmd<CCmdUMSCalibrationCalculate>,
                                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
public:
    ZEL_COMMAND(CCmdUMSCalibrationCalculate)

    static auto attributes()
    {
        return std::make_tuple(CMDI::attribute("Name1", &CCmdUMSCalibrationCalculate::mName1),
            CMDI::attribute("Name2", &CCmdUMSCalibrationCalculate::mName2));
    }

    struct CLine {
        std::int32_t factor = 0;
        std::int32_t offset = 0;
    };
    // False for points that make no line.
    static bool calculate(std::int32_t dac1, std::int32_t speed1, std::int32_t dac2, std::int32_t speed2,
        std::int32_t divisor, CLine& line);

    void doExecute() override;

    std::string mName1;
    std::string mName2;
};

} // namespace UMSCmd
