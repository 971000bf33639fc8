#include "parameters/pari/cparametereepromarchive.h"

#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/paramids.h"
#include "parameters/pari/paritrace.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ieepromdevice.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/ctracearea.h"

#include <atomic>
#include <cstdio>
#include <vector>

namespace PARI {

namespace {

    std::atomic<std::int32_t> gWriteHolds { 0 };
    // The process's archive once made; none again when it is gone.
    std::atomic<CParameterEEPromArchive*> gProcessArchive { nullptr };

    void traceWarning(const std::string& text) { getTraceArea().traceText(TCSI::eTraceWarning, text); }

    // The EEPROM header word that keeps the id's value instead of the list, or
    // -1.
    std::int32_t headerWordOf(PARAM_ID id)
    {
        if (id == ZEL_DISPLAY_CONTRAST)
            return 2;
        if (id == ZEL_DISPLAY_BRIGHTNESS)
            return 3;
        return -1;
    }

} // namespace

CParameterEEPromArchive::CValueStreamer::CValueStreamer(CRwParamSet& values)
    : ICollectionAttribute(kName, values.getSize())
    , mValues(values)
{
}

void CParameterEEPromArchive::CValueStreamer::writeItems(SERI::IOutputStreamer& streamer)
{
    for (const auto& [key, member] : mValues.getMembers()) {
        auto id = static_cast<std::int16_t>(key);
        CVariant* value = member->getValue(LAYER_TEMP, true);
        auto type = static_cast<std::uint16_t>(value != nullptr ? value->getType() : EMPTY);
        SERI::ISerContext& sink = streamer.beginAttributes();
        SERI::CSimpleAttribute<std::int16_t> idAttribute("Id", &id);
        sink.addSimpleAttribute(idAttribute);
        SERI::CSimpleAttribute<std::uint16_t> typeAttribute("VARIANT_TYPE", &type);
        sink.addSimpleAttribute(typeAttribute);
        if (value != nullptr && type != EMPTY)
            value->describeValue(sink, "VARIANT_VALUE");
        streamer.endAttributes();
    }
}

void CParameterEEPromArchive::CValueStreamer::readItems(SERI::IInputStreamer& streamer)
{
    const std::int32_t announced = getSize();
    std::int32_t taken = 0;
    for (; taken < announced && streamer.isGood(); ++taken) {
        std::int16_t id = kNoParameter;
        std::uint16_t type = EMPTY;
        SERI::ISerContext& sink = streamer.beginAttributes();
        SERI::CSimpleAttribute<std::int16_t> idAttribute("Id", &id);
        sink.addSimpleAttribute(idAttribute);
        SERI::CSimpleAttribute<std::uint16_t> typeAttribute("VARIANT_TYPE", &type);
        sink.addSimpleAttribute(typeAttribute);
        if (!streamer.isGood()) {
            streamer.endAttributes();
            break;
        }
        // The bytes of an unknown type cannot be skipped.
        if (type > BYTE_ARRAY) {
            streamer.endAttributes();
            traceError("CParameterEEPromArchive: unknown VARIANT_TYPE " + std::to_string(type) + " of "
                + std::to_string(id) + ". Stop!");
            streamer.setState(SERI::IStreamer::eBadFormat);
            break;
        }
        CVariant* value = CVariant::createDefault(type);
        value->addRef();
        value->describeValue(sink, "VARIANT_VALUE");
        streamer.endAttributes();
        if (!streamer.isGood()) {
            value->release();
            break;
        }
        if (!isParameterId(id)) {
            value->release();
            traceError("No valid ParamId: " + std::to_string(id) + ". Stop!");
            streamer.setState(SERI::IStreamer::eBadFormat);
            break;
        }
        CParameterPtr parameter(new CParameter(id));
        parameter->setTempValue(value);
        value->release();
        mValues.addParameter(parameter);
    }
    // A count the data does not hold.
    if (taken < announced && streamer.getState() == SERI::IStreamer::eGood)
        streamer.setState(SERI::IStreamer::eBadFormat);
}

std::string CParameterEEPromArchive::writeValueList(CRwParamSet& values)
{
    std::string bytes;
    SERI::CBinaryBufferWriter writer(bytes);
    SERI::CObj2ByteStream streamer(&writer);
    CValueStreamer list(values);
    streamer.streamCollection(list);
    writer.flush();
    return bytes;
}

bool CParameterEEPromArchive::readValueList(const std::string& bytes, CRwParamSet& values)
{
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader);
    CValueStreamer list(values);
    streamer.streamCollection(list);
    return streamer.getState() == SERI::IStreamer::eGood;
}

CParameterEEPromArchive& CParameterEEPromArchive::getInstance()
{
    static CParameterEEPromArchive archive;
    gProcessArchive.store(&archive);
    return archive;
}

CParameterEEPromArchive::CParameterEEPromArchive()
    : mValues(std::make_unique<CRwParamSet>())
{
    FSAI::IEepromDevice::CAcquire eeprom;
    if (FSAI::IEepromDevice::exists()) {
        std::string bytes;
        if (FSAI::IEepromDevice::getInstance()->readParamData(bytes))
            readValueList(bytes, *mValues);
    }
    bool rewrite = false;
    if (mValues->getSize() == 0 && FSAI::IAbstractFactory::getInstance() != nullptr)
        rewrite = readFromBackupFile();
    dropUnmirrored(rewrite);
    mValues->addArchive(this);
    if (rewrite) {
        mDirty = true;
        synchronize();
    } else {
        mDirty = false;
    }
}

CParameterEEPromArchive::~CParameterEEPromArchive()
{
    CParameterEEPromArchive* self = this;
    gProcessArchive.compare_exchange_strong(self, nullptr);
    mValues->removeArchive(this);
}

bool CParameterEEPromArchive::readFromBackupFile()
{
    std::unique_ptr<FSAI::IReader> reader
        = FSAI::IAbstractFactory::getInstance()->createReader(nullptr, mBackupFileName);
    if (reader == nullptr || !reader->isGood())
        return false;
    reader->seek(0, SEEK_END);
    const std::int32_t size = reader->tell();
    reader->seek(0, SEEK_SET);
    if (size > 0) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (reader->read(bytes.data(), size) == size)
            readValueList(bytes, *mValues);
    }
    traceWarning("CParameterEEPromArchive read EEPromParams from Backupfile: " + mBackupFileName);
    return true;
}

void CParameterEEPromArchive::dropUnmirrored(bool& rewrite)
{
    std::vector<PARAM_ID> dropped;
    for (const auto& [id, member] : mValues->getMembers())
        if ((getParameterFlags(id) & kFlagEeprom) == 0)
            dropped.push_back(static_cast<PARAM_ID>(id));
    for (PARAM_ID id : dropped) {
        mValues->remove(id);
        traceWarning("CParameterEEPromArchive param:" + std::to_string(id) + " not supported in EEPROM anymore");
        rewrite = true;
    }
}

void CParameterEEPromArchive::onParameterChanged(CParameter*)
{
    OMGuard guard(mMutex);
    mDirty = true;
}

bool CParameterEEPromArchive::isDirty()
{
    OMGuard guard(mMutex);
    return mDirty;
}

CVariant* CParameterEEPromArchive::readValue(PARAM_ID id)
{
    OMGuard guard(mMutex);
    const std::int32_t word = headerWordOf(id);
    if (word >= 0) {
        FSAI::IEepromDevice::CAcquire eeprom;
        std::uint32_t stored = 0;
        if (FSAI::IEepromDevice::exists() && FSAI::IEepromDevice::getInstance()->readHeaderWord(word, stored)) {
            auto* value = new CVariant(static_cast<std::int32_t>(stored));
            value->addRef();
            return value;
        }
    }
    CParameter* member = mValues->find(id);
    CVariant* value = member != nullptr ? member->getValue(LAYER_TEMP, true) : nullptr;
    if (value != nullptr)
        value->addRef();
    return value;
}

void CParameterEEPromArchive::writeValue(PARAM_ID id, const CVariant* value)
{
    OMGuard guard(mMutex);
    const std::int32_t word = headerWordOf(id);
    if (word >= 0 && value != nullptr) {
        // A header word holds a number: a value of another type is told and
        // not written.
        std::int32_t number = 0;
        if (!readIntValue(value, id, number, &getTraceArea()))
            return;
        FSAI::IEepromDevice::CAcquire eeprom;
        if (FSAI::IEepromDevice::exists())
            FSAI::IEepromDevice::getInstance()->writeHeaderWord(word, static_cast<std::uint32_t>(number));
        return;
    }
    CParameter* member = mValues->find(id);
    if (member == nullptr) {
        CParameterPtr added(new CParameter(id));
        mValues->insertShared(added);
        member = added.get();
        mDirty = true;
    }
    // The set tells the archive of a change only.
    if (value != nullptr)
        member->setTempValue(value->clone());
    else if (member->hasLayerValue(LAYER_TEMP))
        member->setTempValue(nullptr);
}

void CParameterEEPromArchive::clearValue(PARAM_ID id)
{
    OMGuard guard(mMutex);
    if (!mValues->contains(id))
        return;
    mValues->remove(id);
    traceWarning(std::string("CParameterEEPromArchive cleared param: ") + getParameterName(id));
    mDirty = true;
}

void CParameterEEPromArchive::synchronize()
{
    OMGuard guard(mMutex);
    if (!mDirty || gWriteHolds.load() > 0)
        return;
    FSAI::IEepromDevice::CAcquire eeprom;
    if (!FSAI::IEepromDevice::exists())
        return;
    const std::string bytes = writeValueList(*mValues);
    if (FSAI::IEepromDevice::getInstance()->writeParamData(bytes))
        mDirty = false;
    else
        traceError("CParameterEEPromArchive::synchronizeEEProm failed!");
    if (FSAI::IAbstractFactory::getInstance() != nullptr)
        writeBackupFile(bytes);
}

void CParameterEEPromArchive::holdWrites() { gWriteHolds.fetch_add(1); }

void CParameterEEPromArchive::releaseWrites()
{
    if (gWriteHolds.fetch_sub(1) != 1)
        return;
    if (CParameterEEPromArchive* archive = gProcessArchive.load())
        archive->synchronize();
}

void CParameterEEPromArchive::writeBackupFile(const std::string& bytes)
{
    // The list holds secrets (known passwords): a file for its owner only.
    std::unique_ptr<FSAI::IWriter> writer = FSAI::IAbstractFactory::getInstance()->createPrivateWriter(mBackupFileName);
    const auto size = static_cast<std::int32_t>(bytes.size());
    if (writer == nullptr || !writer->isGood() || writer->write(bytes.data(), size) != size)
        traceError("CParameterEEPromArchive failed to write the backup file: " + mBackupFileName);
}

} // namespace PARI
