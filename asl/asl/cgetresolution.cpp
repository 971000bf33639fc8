/*
 * Asks the foot for one sensor resolution again and again until enough readings agree, then stores
 * it in CVsrVersions and reports it to the callback. evaluate() takes each answer and either ends
 * the command or has askAgain() start another round. The counters and mPrevious carry over between
 * the rounds. The X and Y variants differ only in name, letter and setter.
 */
#include "asl/asl/cgetresolution.h"

#include "asl/asl/asltrace.h"
#include "asl/asl/cvsrversions.h"
#include "asl/asl/cvsrwriter.h"
#include "asl/asl/ivsrcommandexecutor.h"
#include "asl/asl/ivsrfootcb.h"

#include <cstdio>
#include <cstring>

namespace ASL {

CGetResolution::CGetResolution(
    CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions, const char* name, char letter, TSetter setter)
    : CVsrSingleCommand(reader, writer, SShape { name, 5, 5000, false })
    , mLetter(static_cast<std::uint8_t>(letter))
    , mVersions(versions)
    , mSetter(setter)
{
    // Set here and not through the base constructor, because mLetter has its value only after the
    // base is built.
    setRequest(&mLetter, 1);
}

CGetResolutionX::CGetResolutionX(CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions)
    : CGetResolution(reader, writer, versions, "CGetResolutionX", 'K', &CVsrVersions::setResolutionX)
{
}

CGetResolutionY::CGetResolutionY(CVSRReader* reader, CVSRWriter* writer, CVsrVersions* versions)
    : CGetResolution(reader, writer, versions, "CGetResolutionY", 'Y', &CVsrVersions::setResolutionY)
{
}

void CGetResolution::resetReadings()
{
    mMatching = 0;
    mDiffering = 0;
    mPrevious.fill(0);
}

// A new reading, without touching the failure retry count.
void CGetResolution::askAgain()
{
    mWriter->releaseWrite();
    mExecutor->onCommandFailed(this, mCallback);
}

void CGetResolution::evaluate()
{
    if (answer(0) != mLetter) {
        // A wrong first byte also sets the stored resolution to 0, so an earlier value does not
        // stay in use.
        if (mVersions != nullptr)
            (mVersions->*mSetter)(0.0F);
        reject();
        return;
    }
    const std::array<std::uint8_t, 4> reading { answer(1), answer(2), answer(3), answer(4) };
    if (reading == mPrevious) {
        ++mMatching;
        mPrevious = reading;
        // With a maximum of 3, a first non-zero reading differs from the cleared mPrevious; three
        // more equal ones bring mMatching to 3 and the value is taken.
        if (mMatching < mRetryMax) {
            askAgain();
            return;
        }
        // The bytes 3F 80 00 00 give 0x3F800000, which is 1.0. Shifting keeps this independent of
        // the host's byte order, and memcpy reinterprets the bits without an aliasing cast.
        const std::uint32_t bits = (std::uint32_t { reading[0] } << 24) | (std::uint32_t { reading[1] } << 16)
            | (std::uint32_t { reading[2] } << 8) | std::uint32_t { reading[3] };
        float value = 0.0F;
        std::memcpy(&value, &bits, sizeof value);
        if (mVersions != nullptr)
            (mVersions->*mSetter)(value);
        mCallback->resolutionIs(value);
        finish();
        char text[32];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
        trace(TCSI::eTraceInfo, std::string(mLetter == 'K' ? "VSR-ResolutionX =" : "VSR-ResolutionY =") + text);
        return;
    }
    ++mDiffering;
    if (mDiffering >= mRetryMax + 1) {
        // The whole query starts afresh on its retry.
        resetReadings();
        fail(mShape.name, mLetter);
        return;
    }
    mPrevious = reading;
    askAgain();
}

} // namespace ASL
