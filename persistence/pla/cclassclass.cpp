/*
 * Keeps the objects of one class in an archive and hands out their object ids. Objects are written
 * as a deflate stream and loaded by inflating it; references between objects are resolved after
 * the object itself has been streamed. importOrLoadObject prefers a waiting import file, whose
 * content goes through storeObject into the archive before the file is deleted. The archive must
 * be set first: without one, storing, loading and deleting answer false. The list of next ids is
 * shared by allocation and deletion and is streamed with the record.
 */
#include "persistence/pla/cclassclass.h"

#include "frame/mmu/crcptr.h"
#include "frame/ossi/ossiassert.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pla/cclassclassinputstreamer.h"
#include "persistence/pla/cclassclassoutputstreamer.h"
#include "persistence/pla/cdeflatebufferwriter.h"
#include "persistence/pla/cinflatebufferreader.h"
#include "persistence/pla/platrace.h"
#include "persistence/plai/iinstanceupdateoperator.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/csimplecollection.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/seri/cutilities.h"
#include "trace/seri/icomplextypefactory.h"
#include "trace/seri/ireference.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace PLA {

namespace {
    constexpr const char* kSource = "cclassclass";
} // namespace

CClassClass::CClassClass(std::uint16_t classId, const std::string& name, const std::string& archiveName, void* context)
    : IClassClass(context)
    , mArchiveName(archiveName)
    , mClassId(classId)
    , m_name(name)
{
}

void CClassClass::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::uint16_t> classId("ClsId", &mClassId, true);
    sink.addSimpleAttribute(classId);
    SERI::CSimpleAttribute<std::string> name("Name", &m_name, true);
    sink.addSimpleAttribute(name);
    SERI::CSimpleAttribute<std::string> archive("ArchiveName", &mArchiveName, true);
    sink.addSimpleAttribute(archive);
    SERI::CSimpleAttribute<std::string> importName("ImportFileName", &mImportFileName, true);
    sink.addSimpleAttribute(importName);
    SERI::CSimpleAttribute<std::string> importExt("ImportFileExt", &mImportFileExt, true);
    sink.addSimpleAttribute(importExt);
    // Saved with the record, so that allocation goes on after a reload where the saved record
    // stood.
    SERI::CSimpleCollection<std::deque<std::uint16_t>> ids("nextObjIds", &mNextObjectIds);
    sink.addCollection(ids);
    SERI::CSimpleAttribute<bool> compressed("StoreCompressed", &mStoreCompressed, false);
    sink.addSimpleAttribute(compressed);
}

void CClassClass::readFrom(SERI::IInputStreamer& streamer)
{
    IClassClass::readFrom(streamer);
    // Look-ups upper-case their request.
    SERI::CUtilities::toUpper(m_name);
}

// The last id in the list is the lowest one not yet used, and those before it are recycled. From
// {3, 7} the first call gives 3 and leaves {7}, the second gives 7 and leaves {8}. After 65535 the
// list stays empty and further calls give 0, which means no id.
std::uint16_t CClassClass::allocateObjectId()
{
    ZEL_ASSERT_AS(kSource, !mNextObjectIds.empty());
    if (mNextObjectIds.empty())
        return 0;
    const std::uint16_t id = mNextObjectIds.front();
    mNextObjectIds.pop_front();
    if (mNextObjectIds.empty()) {
        // That was the never-used id: the next one follows it.
        ZEL_ASSERT_AS(kSource, id < 0xFFFF);
        if (id < 0xFFFF)
            mNextObjectIds.push_back(static_cast<std::uint16_t>(id + 1));
    }
    return id;
}

bool CClassClass::storeObject(SERI::IComplexType& object)
{
    if (mArchive == nullptr)
        return false;
    // Id 0 marks a new object, which keeps the id it gets here; if it is still 0 afterwards, no id
    // was left.
    if (object.getObjectId() == 0)
        object.setObjectId(allocateObjectId());
    if (object.getObjectId() == 0)
        return false;
    std::string bytes;
    bool good = false;
    {
        // Uncompressed objects are a level-0 stream: loading inflates always.
        CDeflateBufferWriter writer(bytes, mStoreCompressed);
        CClassClassOutputStreamer streamer(&writer, this);
        streamer.streamObject(object);
        good = streamer.getState() == SERI::IStreamer::eGood && streamer.resolveDeferred();
        // The stream has to be finished before bytes is complete, and finishing can itself fail,
        // so the writer is asked once more afterwards.
        writer.finish();
        good = good && writer.isGood();
    }
    // After a streaming error the archive is not touched, so what it held under this id stays.
    return good && mArchive->writeObject(archiveClassId(), object.getObjectId(), bytes);
}

// On failure the object may already be partly filled, so the caller must not use its content.
bool CClassClass::loadObject(std::uint16_t objectId, SERI::IComplexType& object)
{
    if (mArchive == nullptr)
        return false;
    std::string bytes;
    if (!mArchive->readObject(archiveClassId(), objectId, bytes))
        return false;
    // The reader works on the memory of bytes, which therefore has to live and stay unchanged
    // until the references are resolved.
    CInflateBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    CClassClassInputStreamer streamer(&reader, this);
    streamer.streamObject(object);
    if (!streamer.isGood())
        return false;
    return streamer.resolveDeferred() && streamer.isGood();
}

bool CClassClass::deleteObject(std::uint16_t objectId, bool recycle)
{
    if (mArchive == nullptr || !mArchive->deleteObject(archiveClassId(), objectId))
        return false;
    // A freed id goes to the front, so it is handed out next and the unused id stays last:
    // deleting 3 with {8} gives {3, 8}. An id already in the list is not added again, or two
    // objects would get the same one.
    if (recycle && std::find(mNextObjectIds.begin(), mNextObjectIds.end(), objectId) == mNextObjectIds.end())
        mNextObjectIds.push_front(objectId);
    // The dependent class holds its object under the same id. It does not recycle the id, and its
    // result does not change the answer here.
    if (mDependentClass != nullptr)
        mDependentClass->deleteObject(objectId, false);
    return true;
}

bool CClassClass::deleteAllObjects() { return mArchive != nullptr && mArchive->collectGarbage(archiveClassId()); }

void CClassClass::archiveObjectIds(std::vector<std::uint16_t>& objectIds) const
{
    if (mArchive == nullptr)
        return;
    std::uint16_t objectId = 0;
    std::int16_t classId = 0;
    for (bool more = mArchive->getFirstObjectId(objectId, classId); more;
         more = mArchive->getNextObjectId(objectId, classId)) {
        // The walk goes over the whole archive, which can hold objects of other classes too.
        if (classId == archiveClassId())
            objectIds.push_back(objectId);
    }
}

void CClassClass::importObjectIds(std::vector<std::uint16_t>& objectIds) const
{
    if (mImportFileName.empty())
        return;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return;
    // The import name may lie in a folder below "v:\": "PFE\ExpressionNamespace".
    std::string folder = kImportFolder;
    std::string prefix = mImportFileName;
    const std::size_t backslash = prefix.rfind('\\');
    if (backslash != std::string::npos) {
        folder += prefix.substr(0, backslash + 1);
        prefix = prefix.substr(backslash + 1);
    }
    // Compares without regard to case. The casts matter because tolower is undefined for negative
    // char values.
    const auto sameText = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    FSAI::CFileEnumeratorPtr entries = files->createEnumerator(folder);
    if (entries.get() == nullptr)
        return;
    while (entries->hasMore()) {
        const std::string name = entries->getNext().name;
        // The length test leaves at least one character for the id and keeps prefix and extension
        // from overlapping. With "A_" and ".bin", "A_.bin" is passed over and "A_12.bin" leaves
        // "12".
        if (name.size() <= prefix.size() + mImportFileExt.size()
            || !sameText(std::string_view(name).substr(0, prefix.size()), prefix)
            || !sameText(std::string_view(name).substr(name.size() - mImportFileExt.size()), mImportFileExt))
            continue;
        // Only the id as importFromFile spells it: decimal, no leading zero.
        const std::string_view digits
            = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - mImportFileExt.size());
        // Five digits are enough for 65535 and keep the sum below from overflowing; values from
        // 65536 to 99999 are dropped after it. The test for a leading zero also rejects "0", which
        // is no object id.
        if (digits.size() > 5 || digits.front() == '0'
            || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::uint32_t id = 0;
        for (const char c : digits)
            id = id * 10 + static_cast<std::uint32_t>(c - '0');
        if (id <= 0xFFFF)
            objectIds.push_back(static_cast<std::uint16_t>(id));
    }
}

// Appends to the caller's list without clearing it. The new ids are sorted among themselves, and
// an id both archived and waiting for import appears once. Without an archive the import files
// alone count.
bool CClassClass::getObjectIds(std::vector<std::uint16_t>& objectIds)
{
    // An object still waiting in its import file is one of the class's too:
    // loading it takes the file in (importOrLoadObject).
    std::vector<std::uint16_t> found;
    archiveObjectIds(found);
    importObjectIds(found);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    objectIds.insert(objectIds.end(), found.begin(), found.end());
    return true;
}

bool CClassClass::patchObjectIds(const FSAI::TObjectIdPairs& pairs)
{
    return mArchive != nullptr && mArchive->patchObjectIds(archiveClassId(), pairs);
}

bool CClassClass::updateAllObjects(PLAI::IInstanceUpdateOperator* updater)
{
    if (mArchive == nullptr || updater == nullptr)
        return false;
    MMU::CRcPtr<PLAI::IInstanceUpdateOperator> held(updater);
    // Only archived objects: the update loads each from the archive.
    std::vector<std::uint16_t> objectIds;
    // The ids are collected before the loop, so that storing objects does not disturb a walk over
    // the archive.
    archiveObjectIds(objectIds);
    bool result = true;
    for (const std::uint16_t objectId : objectIds) {
        SERI::IComplexType* target = updater->getTarget();
        // Without a target this object is passed over and the result so far stands.
        if (target == nullptr)
            continue;
        result = loadObject(objectId, *target) && updater->apply();
        if (result) {
            // No result means that the object did not change, so it is not written back.
            if (SERI::IComplexType* changed = updater->getResult())
                result = storeObject(*changed);
        }
        // Stops at the first failure; objects stored before it keep their update.
        if (!result)
            break;
    }
    return result;
}

bool CClassClass::importOrLoadObject(SERI::IComplexType*& object, std::uint16_t objectId,
    SERI::IComplexTypeFactory* factory, const std::string& fileName)
{
    if (!prepareObject(object, objectId, factory))
        return false;
    // The import file comes before the archive, so a file put there later replaces the archived
    // object of the same id.
    if (importFromFile(*object, factory, fileName))
        return true;
    return loadObject(objectId, *object);
}

bool CClassClass::importFromFile(
    SERI::IComplexType& object, SERI::IComplexTypeFactory* /*factory*/, const std::string& fileName)
{
    std::string folder = kImportFolder;
    std::string name;
    // A given file name makes the import name a folder: with "A_" and "x.xml" the path is
    // "v:\A_\x.xml". Without one the import name starts the file name: object 12 with ".bin" gives
    // "v:\A_12.bin".
    if (!fileName.empty()) {
        folder += mImportFileName;
        name = fileName;
    } else {
        name = mImportFileName + std::to_string(object.getObjectId()) + mImportFileExt;
    }
    const std::size_t backslash = name.rfind('\\');
    if (backslash != std::string::npos) {
        folder += name.substr(0, backslash);
        name = name.substr(backslash + 1);
    }
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    ZEL_ASSERT_AS(kSource, files != nullptr);
    // Absent import files are the rule: nothing is opened or traced then.
    if (files == nullptr || !files->exists(folder + name))
        return false;

    // The whole path as the name: the text input opens a path on drive "v:"
    // only as given.
    SERI::CTextFileInput input(folder + name, std::string(), SERI::CTextFileOutput::eCompactXml);
    if (!input.isGood())
        return false;
    input.streamObject(object);
    if (input.getState() != SERI::IStreamer::eGood)
        return false;
    // The objects the file refers to go to their own classes first.
    if (SERI::TDeferredList* references = input.getDeferredList()) {
        input.resolveDeferred();
        // If one of these cannot be stored, the import ends here and the file stays, though
        // objects stored before it remain in their archives.
        for (SERI::IReference* reference : *references) {
            if (reference == nullptr || reference->getTarget() == nullptr)
                continue;
            IClassClass* target = IClassClass::findClass(reference->getClassName());
            ZEL_ASSERT_AS(kSource, target != nullptr);
            if (target == nullptr || !target->storeObject(*reference->getTarget()))
                return false;
        }
    }
    // Resolving the references can change the state of the input, so it is checked again before
    // the object is stored.
    if (input.getState() != SERI::IStreamer::eGood)
        return false;
    const bool stored = storeObject(object);
    // The file is deleted only once its content is in the archive, since until then it may be the
    // sole copy. From then on the object is loaded from the archive.
    if (stored)
        files->deleteFile(folder + name);
    return stored;
}

} // namespace PLA
