#pragma once

#include "machine/miei/cmsgmieencodervaluechanged.h"
#include "machine/miei/imanualincrementencoder.h"
#include "ui/uicsim/cmsguicsimencodervaluechanged.h"

#include <cstdint>

namespace MIES {

// Forwards the turns of its knob on the simulator's panel as encoder
// turns. Built on the thread that is to receive the panel's messages.
class CManualIncrementEncoder : public MIEI::IManualIncrementEncoder,
                                public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender,
                                public UICSim::CMsgUICSimEncoderValueChanged::CMsgUICSimEncoderValueChangedReceiver {
public:
    static constexpr std::int32_t kTicksPerRotation = 96;

    explicit CManualIncrementEncoder(std::uint16_t code)
        : mCode(code)
    {
    }

    std::uint16_t getEncoderCode() const override { return mCode; }
    void onMessage(const UICSim::CMsgUICSimEncoderValueChanged& message) override;

private:
    std::uint16_t mCode;
};

} // namespace MIES
