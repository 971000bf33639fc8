#include "links/adx/ccmdchangeparameter.h"

#include "links/adx/cadxparamhandler.h"

namespace ADX {

CCmdChangeParameter::CCmdChangeParameter(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, CADXParamHandler* handler)
    : mParamHandler(handler)
{
    readParameters(*stream, blockLength);
    mParsed = !mBadId;
}

bool CCmdChangeParameter::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key == "Id") {
        if (valueLength != 4) {
            setMessageCode(kBadIdLength);
            mBadId = true;
            stopReading();
            return false;
        }
        std::uint32_t id = 0;
        if (stream.readRawU32(id))
            mParameterId = id;
        return true;
    }
    if (key == "Value") {
        readValue(stream, valueLength, mValue);
        return true;
    }
    return false;
}

bool CCmdChangeParameter::execute()
{
    if (!mParsed)
        return false;
    const CADXParamHandler::EChange change = mParamHandler != nullptr
        ? mParamHandler->changeParameter(static_cast<std::int32_t>(mParameterId), mValue)
        : CADXParamHandler::EChange::eUnknownId;
    if (change != CADXParamHandler::EChange::eSent) {
        setMessageCode(change == CADXParamHandler::EChange::eUnknownId ? kBadIdLength : kBadValue);
        return false;
    }
    mExecuted = true;
    return true;
}

std::string CCmdChangeParameter::getStatus()
{
    buildStatus(mExecuted);
    return mStatus;
}

} // namespace ADX
