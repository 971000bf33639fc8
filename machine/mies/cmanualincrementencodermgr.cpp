/*
 * Owns the two knobs from the create step until termination and looks them up by code. Pointers
 * from getEncoder dangle once doTerminate has run.
 */
#include "machine/mies/cmanualincrementencodermgr.h"

#include "machine/mies/cmanualincrementencoder.h"

namespace MIES {

CManualIncrementEncoderMGR::CManualIncrementEncoderMGR() = default;

CManualIncrementEncoderMGR::~CManualIncrementEncoderMGR()
{
    doTerminate();
    clearInstance(this);
}

MIEI::IManualIncrementEncoder* CManualIncrementEncoderMGR::getEncoder(std::uint32_t code)
{
    // The upper half is ignored: 0x10001 & 0xFFFF gives 1, so it finds knob 1.
    const auto wanted = static_cast<std::uint16_t>(code & 0xFFFFU);
    for (const auto& encoder : mEncoders)
        if (encoder->getEncoderCode() == wanted)
            return encoder.get();
    return nullptr;
}

// Appends without clearing, so it should run once per lifetime of the knobs, on the thread that is
// to receive the panel's messages.
void CManualIncrementEncoderMGR::doCreateSubSystem()
{
    for (const std::uint16_t code : { std::uint16_t { 1 }, std::uint16_t { 2 } })
        mEncoders.push_back(std::make_unique<CManualIncrementEncoder>(code));
}

void CManualIncrementEncoderMGR::doTerminate() { mEncoders.clear(); }

} // namespace MIES
