/*
 * Describes the foot's stored configuration to the persistence layer and looks up the
 * stitch-length range of the selected mode. load() empties the range list and has the object
 * filled through describe(), which also hands the retry maximum to the attached resolution
 * commands. Attaching a command hands it over as well, so attaching and loading may come in either
 * order. The ranges are owned and deleted here, while commands and configuration parts are only
 * pointed to.
 */
#include "asl/asl/caslconfigurations.h"

#include "asl/asl/asltrace.h"
#include "asl/asl/cgetresolution.h"
#include "asl/asl/cseenattribute.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimpleoptionalattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/serivalue.h"

namespace ASL {

CAslConfigurations::~CAslConfigurations() { clearRanges(); }

void CAslConfigurations::clearRanges()
{
    for (CASLStitchLengthRange* range : mRanges)
        delete range;
    mRanges.clear();
}

void CAslConfigurations::describe(SERI::ISerContext& sink)
{
    CSeenAttribute<std::uint16_t> retryMax("VSR_RESOLUTION_RETRY_MAX", &mResolutionRetryMax);
    sink.addSimpleAttribute(retryMax);
    // Tells a missing attribute from a stored one. The default is written explicitly, so that a
    // value from an earlier load does not stay in force.
    if (!retryMax.wasTouched()) {
        mResolutionRetryMax = kDefaultResolutionRetryMax;
        trace(TCSI::eTraceError,
            "ASL_CAslConfigurations without VSR_RESOLUTION_RETRY_MAX: taking "
                + std::to_string(kDefaultResolutionRetryMax));
    }
    handRetryMax();
    SERI::CSimpleOptionalAttribute<std::uint16_t> streamErrors(
        "ON_STREAM_ERROR_RETRY_COUNTER_MAX", &mStreamErrorRetryMax, kDefaultStreamErrorRetryMax);
    sink.addSimpleAttribute(streamErrors);
    SERI::CComplexCollection<std::vector<CASLStitchLengthRange*>> ranges(
        "Ranges", &mRanges, &SERI::CGlobalFactory::getInstance());
    sink.addCollection(ranges);
    SERI::CSimpleOptionalAttribute<float> stitchWith("VSR_FOOT_STITCH_WITH", &mFootStitchWith, 0.0F);
    sink.addSimpleAttribute(stitchWith);
    SERI::CSimpleOptionalAttribute<std::string> checkFoot("MsgCheckVsrFoot", &mCheckFootText, std::string());
    sink.addSimpleAttribute(checkFoot);
    SERI::CSimpleOptionalAttribute<std::string> updateFailed(
        "MsgVsrFootUpdateFailed", &mUpdateFailedText, std::string());
    sink.addSimpleAttribute(updateFailed);
    SERI::CSimpleOptionalAttribute<std::string> removeFoot("MsgRemoveFoot", &mRemoveFootText, std::string());
    sink.addSimpleAttribute(removeFoot);
    describePart(sink, "VSRCalculationConfiguration", mSensorData);
    describePart(sink, "SEW_WITH_VSR", mSew);
    describePart(sink, "VSRSensorTest", mSensorTest);
}

void CAslConfigurations::describePart(SERI::ISerContext& sink, const char* name, SERI::IComplexType* part)
{
    if (part != nullptr) {
        SERI::CComplexAttribute attribute(name, part);
        sink.addComplexAttribute(attribute);
        return;
    }
    // Nothing attached keeps the part: a stored one is read and dropped.
    SERI::IComplexType* none = nullptr;
    SERI::CComplexAttribute attribute(name, &none, &SERI::CGlobalFactory::getInstance());
    sink.addComplexAttribute(attribute);
    // Reading a stored part can make the factory create an object, which belongs to this method.
    // If none was created, the pointer is still null and the delete does nothing.
    delete none;
}

void CAslConfigurations::attachResolutionX(CGetResolution* command)
{
    mResolutionX = command;
    handRetryMax();
}

void CAslConfigurations::attachResolutionY(CGetResolution* command)
{
    mResolutionY = command;
    handRetryMax();
}

void CAslConfigurations::handRetryMax()
{
    if (mResolutionX != nullptr)
        mResolutionX->setRetryMax(mResolutionRetryMax);
    if (mResolutionY != nullptr)
        mResolutionY->setRetryMax(mResolutionRetryMax);
}

bool CAslConfigurations::load()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr)
        return false;
    // Done before loading because findRange() takes the first match, and an old range would win
    // over a newly read one. If loading then fails, the old ranges are gone; without a persistence
    // manager they are kept.
    clearRanges();
    return persistence->loadObject(*this, kClassName);
}

const CASLStitchLengthRange* CAslConfigurations::findRange() const
{
    for (const CASLStitchLengthRange* range : mRanges)
        if (range != nullptr && range->mMode == mSelectedMode)
            return range;
    return nullptr;
}

std::uint32_t CAslConfigurations::getMinLength() const
{
    const CASLStitchLengthRange* range = findRange();
    // Zero stands for no matching range. With a single range for mode 0 from 1000 to 4000,
    // selected mode 0 gives 1000 and mode 1 gives 0; hasRange() tells a missing range from a
    // stored minimum of 0.
    return range != nullptr ? range->mMinLength : 0;
}

std::uint32_t CAslConfigurations::getMaxLength() const
{
    const CASLStitchLengthRange* range = findRange();
    return range != nullptr ? range->mMaxLength : 0;
}

} // namespace ASL
