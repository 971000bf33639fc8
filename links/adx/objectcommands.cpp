/*
 * Carries out PC commands that switch parameter reports, fetch a thumbnail, and read or write the
 * properties of a device's objects. The constructors take the parameters from the stream, and
 * execute starts the work. The storage commands go on in callbacks, where onTargetFolder or
 * onCatalog walks the children of the node it gets and closes the request with finish, 0 meaning
 * success. StoreObject first counts one answer for each change it has sent. appendObjectText and
 * findPropertyText are the two ends of one text format, so a change to the data item tags must be
 * made in both.
 */
#include "links/adx/objectcommands.h"

#include "links/adx/adxrecord.h"
#include "links/adx/cadxparamhandler.h"
#include "links/adx/storagequerycommands.h"
#include "parameters/pari/cparamidkeyset.h"
#include "parameters/pari/paramids.h"
#include "frame/bti/itypedwriter.h"
#include "parameters/pari/creadparamset.h"
#include "persistence/pcc/ccatalogfolder.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/ilogicdevice.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cxml2objstreamer.h"

#include <algorithm>
#include <cstdio>

namespace ADX {

// ParameterRequest

CCmdParameterRequest::CCmdParameterRequest(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, CADXParamHandler* handler)
    : mParamHandler(handler)
{
    readParameters(*stream, blockLength);
    // A bad id stops the reading, so an Action behind it is not seen and mAction may still be 0.
    // Leaving here keeps kBadId from being replaced by kNoAction.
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
            // With a length of 4 the value was read from the stream. With another length the read
            // is skipped and the bytes still stand there, as for an unknown key, which returns
            // false too.
            return valueLength == 4;
        }
        mParameterId = id;
        return true;
    }
    if (key == "Action") {
        std::string action;
        readValue(stream, valueLength, action);
        // The match is exact: "Notify" or an empty text gives 0, which the constructor turns into
        // kNoAction.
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

bool CCmdLoadIcon::execute() { return requestUpperCasedPath(); }

// Compares the upper-cased stored name with mTargetName, so a file kept as star.exp answers a
// request for STAR.EXP. The first match decides: without a thumbnail it ends the request, and
// later children are not tried.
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
        // Must be filled before finish, because getStatus answers with a failure as long as
        // mStatus is empty.
        mStatus = out;
        finish(0);
        return;
    }
    finish(kFileMissing);
}

std::string CCmdLoadIcon::getStatus() { return mStatus.empty() ? makeStatus(false, getMessageCode()) : mStatus; }

// Object text

void appendObjectText(PCC::CCatalogNode& node, std::string& out)
{
    char id[32];
    // The longest 64-bit number takes 20 characters, so it fits with the blank and the terminator.
    // Id 12 becomes "12 ", and the blank is part of the text.
    std::snprintf(id, sizeof(id), "%li ", static_cast<long>(node.getObjectId()));
    out += "<OBJECT>\r\n<SRC_INFO ID=\"";
    out += id;
    out += "\">\r\n<FolderEntries SIZE=\"0\">\r<Element TYPE=\"CatalogEntry\">\r\n";
    if (!node.isEntry()) {
        // The cast is unchecked and relies on every node that is no entry being a folder.
        auto& folder = static_cast<PCC::CCatalogFolder&>(node);
        for (auto children = folder.getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
            PCC::CCatalogNodePtr child = children.next();
            if (child.get() == nullptr)
                continue;
            if (!child->isEntry()) {
                appendObjectText(*child, out);
                continue;
            }
            out += "<DataItem name=\"" + child->getName() + "\">\r\n";
            PARI::CReadParamSet properties = child->getProperties();
            std::string xml;
            PARI::writeObjectAsXmlText(properties, xml);
            out += xml;
            out += "</DataItem>\r\n";
        }
    }
    out += "</Element>\r\n</FolderEntries>\r\n</SRC_INFO>\r\n</OBJECT>\r\n";
}

// LoadObject

CCmdLoadObject::CCmdLoadObject(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    // Set before the reading because readParameter clears it on a bad id; set afterwards it would
    // hide that failure from execute.
    mComplete = true;
    readParameters(*stream, blockLength);
}

bool CCmdLoadObject::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key == "ClassName") {
        readValue(stream, valueLength, mDeviceName);
    } else if (key == "ObjectName") {
        readValue(stream, valueLength, mObjectName);
    } else if (key == "ObjectId") {
        mIdGiven = true;
        if (valueLength != 4 || !stream.readRawU32(mObjectId)) {
            setMessageCode(kBadId);
            mComplete = false;
            stopReading();
            return valueLength == 4;
        }
    } else {
        return false;
    }
    return true;
}

bool CCmdLoadObject::execute()
{
    if (!mComplete)
        return false;
    requestDevice();
    return true;
}

// Looks at direct children only, and the first that fits by name or by id ends the search. With id
// 12 and no name sent, a folder OBJ holding id 12 is found by its id alone.
void CCmdLoadObject::onCatalog(const PCC::CCatalogNodePtr& root)
{
    PCC::CCatalogFolder* folder = asFolder(root);
    if (folder == nullptr) {
        finish(kNoObject);
        return;
    }
    mObjectFound = false;
    for (auto children = folder->getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        // An id only counts when the PC sent one: nodes without an id of
        // their own hold 0, which would match the first child of all.
        if (child.get() == nullptr
            || (child->getName() != mObjectName && !(mIdGiven && child->getObjectId() == mObjectId)))
            continue;
        mObjectFound = true;
        // Only a folder is an object: an entry of that name answers at once.
        if (child->isEntry()) {
            finish(kNoObject);
            return;
        }
        appendObjectText(*child, mObjectText);
        finish(0);
        return;
    }
    finish(kNoObject);
}

std::string CCmdLoadObject::getReplyHeader()
{
    std::string out;
    const std::size_t record = openRecord(out, "LoadResult");
    appendElement(out, "Valid", "true");
    closeRecord(out, record);
    return out;
}

void CCmdLoadObject::writeReplyData(const SPDI::CTypedWriterPtr& writer)
{
    if (writer.isEmpty())
        return;
    // A text of 5000 bytes goes out as blocks of 2048, 2048 and 904; an empty text writes no
    // block.
    for (std::size_t at = 0; at < mObjectText.size(); at += 2048) {
        const std::size_t length = std::min<std::size_t>(2048, mObjectText.size() - at);
        writer->writeBlock(mObjectText.data() + at, static_cast<std::uint32_t>(length));
    }
}

// StoreObject

CCmdStoreObject::CCmdStoreObject(
    const CADXInputStreamPtr& stream, std::uint32_t blockLength, PLAI::IPersistenceMGR* persistence)
    : CStorageCmd(persistence)
{
    readParameters(*stream, blockLength);
    CADXInputStream& in = *stream;
    // The text carries no length of its own: it is what lies between the parameters and the end of
    // the frame. Both numbers are unsigned, so the comparison below keeps a position past the end
    // from giving a huge length.
    const std::uint32_t position = in.getPosition();
    const std::uint32_t end = in.getFrameLength();
    readValue(in, end > position ? end - position : 0, mObjectText);
    mComplete = true;
}

bool CCmdStoreObject::readParameter(CADXInputStream& stream, const std::string& key, std::uint32_t valueLength)
{
    if (key == "ClassName")
        readValue(stream, valueLength, mDeviceName);
    else if (key == "ObjectName")
        readValue(stream, valueLength, mObjectName);
    else
        return false;
    return true;
}

bool CCmdStoreObject::execute()
{
    if (!mComplete)
        return false;
    requestDevice();
    return true;
}

// Uses the first data item with exactly this name; the closing quote in the tag keeps "one" from
// matching "one2". If a tag is missing or the two inner ones stand in the wrong order, the result
// is false and out stays untouched.
bool CCmdStoreObject::findPropertyText(const std::string& text, const std::string& entryName, std::string& out)
{
    const std::string open = "<DataItem name=\"" + entryName + "\">";
    const std::size_t start = text.find(open);
    if (start == std::string::npos)
        return false;
    const std::size_t from = start + open.size();
    const std::size_t to = text.find("</DataItem>", from);
    if (to == std::string::npos)
        return false;
    const std::string item = text.substr(from, to - from);
    const std::size_t content = item.find("<Content");
    const std::size_t last = item.rfind("</ParameterSet>");
    if (content == std::string::npos || last == std::string::npos || last < content)
        return false;
    out = item.substr(content, last - content + 1);
    return true;
}

// Starts from the entries that exist, not from the text, so an item without an entry creates
// nothing and an entry without a usable item is left out.
void CCmdStoreObject::collectChanges(PCC::CCatalogFolder& folder, std::vector<Change>& changes) const
{
    for (auto children = folder.getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() == nullptr)
            continue;
        // A sub-folder's entries are part of the object as well.
        if (!child->isEntry()) {
            if (PCC::CCatalogFolder* inner = asFolder(child))
                collectChanges(*inner, changes);
            continue;
        }
        std::string propertyText;
        if (!findPropertyText(mObjectText, child->getName(), propertyText))
            continue;
        PARI::CReadParamSet read;
        {
            // The reader works on the bytes of propertyText, which must outlive it. The inner
            // block ends both helpers before the result is used.
            SERI::CStringBufferReader reader(propertyText.data(), static_cast<std::int32_t>(propertyText.size()));
            SERI::CXML2ObjStreamer streamer(&reader);
            streamer.readInPlace(read);
        }
        auto* properties = new SDDI::CPropertySet(read);
        // This reference belongs to the Change. onCatalog gives it back once the request is sent;
        // another caller would have to do the same or leak the set.
        properties->addRef();
        changes.emplace_back(child, properties);
    }
}

void CCmdStoreObject::onCatalog(const PCC::CCatalogNodePtr& root)
{
    PCC::CCatalogFolder* top = asFolder(root);
    if (top == nullptr) {
        finish(kNoObject);
        return;
    }
    PCC::CCatalogNodePtr object;
    for (auto children = top->getConstIterator(PARI::ZEL_CATALOG_NODE_NAME, false); children.hasMore();) {
        PCC::CCatalogNodePtr child = children.next();
        if (child.get() != nullptr && child->getName() == mObjectName) {
            object = child;
            break;
        }
    }
    // Covers a name that was not found as well as one that belongs to an entry.
    if (asFolder(object) == nullptr) {
        finish(kNoObject);
        return;
    }
    mObjectFound = true;
    std::vector<Change> changes;
    collectChanges(*asFolder(object), changes);
    // Nothing to change counts as success. It has to be answered here, since answered is reached
    // only through the reply to a change.
    if (changes.empty()) {
        buildStatus(true);
        finish(0);
        return;
    }
    // Every change answers before the result: a refused one fails the request.
    mOutstanding = static_cast<int>(changes.size());
    // The count is complete before the first request goes out, so an answer arriving while the
    // loop still runs cannot bring it to 0 early.
    holdSelf();
    for (auto& [entry, properties] : changes) {
        mDevice->changeCatalogEntry(entry, properties, false, this);
        properties->release();
    }
}

void CCmdStoreObject::onEntry(const PCC::CCatalogNodePtr&) { answered(); }

// One refusal fails the whole request, yet the other answers are still awaited, and changes
// already accepted are not taken back here.
void CCmdStoreObject::onRefused()
{
    mRefused = true;
    answered();
}

void CCmdStoreObject::answered()
{
    // With three changes the count goes from 3 to 2, 1 and 0: the first two answers hold the
    // command again, the third sends the result.
    if (--mOutstanding > 0) {
        holdSelf();
        return;
    }
    if (mRefused) {
        finish(kFolderMissing);
        return;
    }
    buildStatus(true);
    finish(0);
}

} // namespace ADX
