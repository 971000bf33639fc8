#include "links/adx/objectcommands.h"

#include "links/adx/adxrecord.h"
#include "links/adx/cadxparamhandler.h"
#include "links/adx/storagequerycommands.h"
#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/paramids.h"
#include "persistence/pcc/ccatalogfolder.h"

namespace ADX {

// ParameterRequest

CCmdParameterRequest::CCmdParameterRequest(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, CADXParamHandler* handler)
    : mParamHandler(handler)
{
    readParameters(*stream, blockLength);
    if (mBadId)
        return;
    if (mAction == 0)
        setMessageCode(kNoAction);
    else
        mValid = true;
}

bool CCmdParameterRequest::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key == "ParameterId") {
        std::uint32_t id = 0;
        // Ids past the key set are refused like a wrong length: the set
        // holds no more.
        if (valueLength != 4 || !stream.readRawU32(id)
            || id > static_cast<std::uint32_t>(PARI::CParamIdKeySet::kHighestId)) {
            mBadId = true;
            setMessageCode(kBadId);
            stopReading();
            return valueLength == 4;
        }
        mParameterId = id;
        return true;
    }
    if (key == "Action") {
        std::string action;
        readValue(stream, valueLength, action);
        mAction = action == "notify" ? 1 : action == "remove" ? 2 : 0;
        return true;
    }
    return false;
}

bool CCmdParameterRequest::execute()
{
    if (!mValid || mParamHandler == nullptr)
        return false;
    const auto id = static_cast<std::int32_t>(mParameterId);
    if (mAction == 1)
        mParamHandler->subscribe(id);
    else
        mParamHandler->unsubscribe(id);
    mExecuted = true;
    return true;
}

// LoadIcon

CCmdLoadIcon::CCmdLoadIcon(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    readParameters(*stream, blockLength);
}

bool CCmdLoadIcon::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key != "Path")
        return false;
    readValue(stream, valueLength, mPath);
    mPathGiven = true;
    return true;
}

bool CCmdLoadIcon::execute()
{
    if (!mPathGiven)
        return false;
    takePath(mPath);
    mTargetName = upper(mTargetName);
    requestDevice();
    return true;
}

void CCmdLoadIcon::onTargetFolder(const PCC::CCatalogNodePtr& node)
{
    for (auto children = asFolder(node)->getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() == nullptr || !child->isEntry() || upper(child->getName()) != mTargetName)
            continue;
        mFound = true;
        if (!child->hasProperty(PARI::ZEL_THUMBNAIL)) {
            finish(kNoThumbnail);
            return;
        }
        std::string out;
        const std::size_t record = openRecord(out, "LoadResult");
        appendElement(out, "Valid", "true");
        appendElement(out, "DesignInfo", propertyBytes(*child, PARI::ZEL_THUMBNAIL));
        closeRecord(out, record);
        mStatus = out;
        finish(0);
        return;
    }
    finish(kFileMissing);
}

std::string CCmdLoadIcon::getStatus() { return mStatus.empty() ? makeStatus(false, getMessageCode()) : mStatus; }

} // namespace ADX
