/*
 * Keeps a parameter's Default, User and Temp values and its limits as handles of shared,
 * reference-counted variants. The value slots change through store, which swaps the references;
 * the setters then notify the observers. Reads start at a layer and may fall through to the lower
 * ones, and dynamic limits are applied to a copy at read time, so the stored value outlives them.
 * Dynamic limits, that copy and the callbacks live in a separate block made on first need. The
 * rest counts instances per id, streams a parameter in a full or a compact form, and implements
 * the counting handle CParameterPtr.
 */
#include "parameters/pari/cparameter.h"

#include "frame/ossi/iosservicemgr.h"
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cparameteradditionaldata.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/paritrace.h"
#include "trace/seri/ccomplexattribute.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace PARI {

namespace {

    // Indexed by id; read without a lock.
    std::array<std::atomic<std::int32_t>, CParameter::kCounterSlots> gInstances {};
    // The highest count each id has reached; countUp raises it and nothing lowers it.
    std::array<std::atomic<std::int32_t>, CParameter::kCounterSlots> gMaxInstances {};

    bool isCountedId(std::int32_t id) { return id >= 0 && id < CParameter::kCounterSlots; }

    // Takes a reference on value and puts its handle into slot, releasing the
    // variant the slot held. A variant without a handle is refused (and freed
    // when nobody holds it).
    bool store(std::uint16_t& slot, CVariant* value)
    {
        if (value != nullptr) {
            const std::uint16_t handle = value->getHandle();
            ZEL_ASSERT(handle != CVariant::kNoHandle);
            value->addRef();
            if (handle == CVariant::kNoHandle) {
                value->release();
                return false;
            }
            // The new reference is taken before the old one is released: storing the variant the
            // slot already holds takes its count from 1 to 2 and back to 1, where the other order
            // would free it in between.
            if (CVariant* old = CVariant::fromHandle(slot))
                old->release();
            slot = handle;
            return true;
        }
        // Null empties the slot and counts as success, which is how layers are cleared and how the
        // destructors give their references back.
        if (CVariant* old = CVariant::fromHandle(slot))
            old->release();
        slot = CVariant::kNoHandle;
        return true;
    }

    // A value given to a setter that is to be clamped: a value others hold
    // already is never changed, a copy is clamped instead.
    CVariant* ownValue(CVariant* value) { return value->getReferenceCount() > 0 ? value->clone() : value; }

    // Frees a value that was given but not stored, when nobody holds it.
    void dropValue(CVariant* value)
    {
        // A fresh variant goes from 0 references to 1 and back to 0, which frees it; one that
        // others hold ends with the count it had.
        value->addRef();
        value->release();
    }

    // A limit that takes part in range checks: there, not empty and of a type
    // the values convert to (a stored limit of another type is no limit).
    bool isUsableLimit(const CVariant* limit)
    {
        return limit != nullptr && !limit->isEmpty() && limit->convertsTo(LONG);
    }

} // namespace

// --- additional data ---------------------------------------------------------

CParameterAdditionalData::~CParameterAdditionalData()
{
    store(dynamicMax, nullptr);
    store(dynamicMin, nullptr);
    store(clampedTemp, nullptr);
}

// --- parameter ---------------------------------------------------------------

CParameter::CParameter(PARAM_ID id, CVariant* defaultValue, CVariant* minValue, CVariant* maxValue)
    : mId(static_cast<std::uint16_t>(id))
{
    ZEL_ASSERT(id != kNoParameter);
    // An omitted default is stored as an empty variant, so the Default slot is filled, while
    // omitted limits stay absent.
    store(mDefault, defaultValue != nullptr ? defaultValue : new CVariant);
    if (minValue != nullptr)
        store(mMin, minValue);
    if (maxValue != nullptr)
        store(mMax, maxValue);
    countUp(mId);
}

// For clone and the streamer, which fill the slots themselves: no empty Default is put in, so a
// layer that is absent in the source stays absent.
CParameter::CParameter(PARAM_ID id, CReadTag)
    : mId(static_cast<std::uint16_t>(id))
{
    countUp(mId);
}

CParameter::~CParameter()
{
    countDown(mId);
    store(mDefault, nullptr);
    store(mMax, nullptr);
    store(mMin, nullptr);
    store(mTemp, nullptr);
    store(mUser, nullptr);
    // The block's destructor releases the dynamic limits and the clamped copy.
    delete getAdditionalData();
}

CParameter* CParameter::clone() const
{
    // The copy shares the variants instead of duplicating them. That works because a setter puts
    // another handle into its own slot and does not write into a shared variant. The copy has no
    // reference yet; whoever receives it must take one.
    auto* copy = new CParameter(getId(), CReadTag {});
    store(copy->mDefault, CVariant::fromHandle(mDefault));
    store(copy->mMax, CVariant::fromHandle(mMax));
    store(copy->mMin, CVariant::fromHandle(mMin));
    store(copy->mTemp, CVariant::fromHandle(mTemp));
    store(copy->mUser, CVariant::fromHandle(mUser));
    if (const CParameterAdditionalData* data = getAdditionalData()) {
        // Only the dynamic limits go along. Callbacks stay with the original, and the clamped copy
        // is made again by the first read that needs it.
        if (CParameterAdditionalData* own = copy->makeAdditionalData()) {
            store(own->dynamicMax, CVariant::fromHandle(data->dynamicMax));
            store(own->dynamicMin, CVariant::fromHandle(data->dynamicMin));
        }
    }
    return copy;
}

void CParameter::addRef() { OSSI::atomicIncrement(mCount); }

void CParameter::release()
{
    // The count after the decrement decides, so of several threads releasing at once just one sees
    // 0 and deletes.
    const std::int32_t left = OSSI::atomicDecrement(mCount);
    ZEL_ASSERT(left >= 0);
    if (left == 0)
        delete this;
}

std::int32_t CParameter::getValueType() const { return getParameterType(mId); }

std::uint16_t& CParameter::layerHandle(std::int32_t layer)
{
    // Here every layer other than Default and User means Temp, while the const overload answers
    // kNoHandle for an unknown one. getValue uses this overload and therefore checks the range of
    // the layer itself.
    return layer == LAYER_DEFAULT ? mDefault : layer == LAYER_USER ? mUser : mTemp;
}

std::uint16_t CParameter::layerHandle(std::int32_t layer) const
{
    if (layer == LAYER_DEFAULT)
        return mDefault;
    if (layer == LAYER_USER)
        return mUser;
    if (layer == LAYER_TEMP)
        return mTemp;
    return CVariant::kNoHandle;
}

CParameterAdditionalData* CParameter::getAdditionalData() const
{
    return CParameterAdditionalData::fromHandle(mAdditional);
}

CParameterAdditionalData* CParameter::makeAdditionalData()
{
    // Made once and kept until the parameter is destroyed, so a pointer to the block stays valid
    // while the parameter lives. Callers must expect null when no block with a handle was to be
    // had.
    if (CParameterAdditionalData* data = getAdditionalData())
        return data;
    auto* data = new CParameterAdditionalData;
    const std::uint16_t handle = data->getHandle();
    // A block from the heap has no handle: never attached.
    ZEL_ASSERT(handle != CVariant::kNoHandle);
    if (handle == CVariant::kNoHandle) {
        delete data;
        return nullptr;
    }
    mAdditional = handle;
    return data;
}

bool CParameter::hasDynamicLimit() const
{
    const CParameterAdditionalData* data = getAdditionalData();
    return data != nullptr && (data->dynamicMax != CVariant::kNoHandle || data->dynamicMin != CVariant::kNoHandle);
}

CVariant* CParameter::getValue(std::int32_t layer, bool fallThrough)
{
    // Layers are numbered in order of precedence, Default lowest and Temp highest, and the loop
    // below counts down through them.
    if (layer < LAYER_DEFAULT || layer > LAYER_TEMP)
        return nullptr;
    CVariant* value = nullptr;
    for (std::int32_t at = layer; at >= LAYER_DEFAULT; --at) {
        const std::uint16_t handle = layerHandle(at);
        // A slot that holds an empty variant is filled too and ends the search. With Default 10,
        // User 20 and no Temp, a read of Temp gives 20 with fall-through and null without.
        if (handle != CVariant::kNoHandle) {
            value = CVariant::fromHandle(handle);
            break;
        }
        if (!fallThrough)
            break;
    }
    // Only a fall-through read from Temp is clamped, and only while a dynamic limit is set; every
    // other read gives the stored variant itself. With a static minimum of 0, a Temp of 80 and a
    // dynamic maximum of 50 the read gives 50, and 80 again once the limit is cleared.
    if (value == nullptr || !fallThrough || layer != LAYER_TEMP || !hasDynamicLimit() || !isOutOfRange(value))
        return value;
    CParameterAdditionalData* data = getAdditionalData();
    CVariant* copy = CVariant::fromHandle(data->clampedTemp);
    // The copy is overwritten by the next such read unless someone else
    // holds it by now.
    if (copy != nullptr && copy->getReferenceCount() == 1) {
        copy->assign(*value);
    } else {
        copy = value->clone();
        // When store refuses the copy it has also freed it, so the copy must not be touched and
        // the stored value is returned instead.
        if (!store(data->clampedTemp, copy))
            return value;
    }
    clampToLimits(copy);
    return copy;
}

bool CParameter::hasLayerValue(std::int32_t layer) const { return layerHandle(layer) != CVariant::kNoHandle; }

bool CParameter::isValueUndefined(std::int32_t layer, bool fallThrough)
{
    const CVariant* value = getValue(layer, fallThrough);
    return value == nullptr || value->isEmpty();
}

bool CParameter::hasNumericValue(std::int32_t layer, bool fallThrough)
{
    // The value itself must be a number: a PC may publish any type for any
    // parameter.
    const std::int32_t type = getValueType();
    if (type != LONG && type != FLOAT)
        return false;
    const CVariant* value = getValue(layer, fallThrough);
    return value != nullptr && value->isNumeric();
}

CVariant* CParameter::getMaxValue() const
{
    // A dynamic limit replaces the static one and is not combined with it: with a static maximum
    // of 100 and a dynamic one of 120 the answer is 120.
    if (const CParameterAdditionalData* data = getAdditionalData())
        if (data->dynamicMax != CVariant::kNoHandle)
            return CVariant::fromHandle(data->dynamicMax);
    return CVariant::fromHandle(mMax);
}

CVariant* CParameter::getMinValue() const
{
    if (const CParameterAdditionalData* data = getAdditionalData())
        if (data->dynamicMin != CVariant::kNoHandle)
            return CVariant::fromHandle(data->dynamicMin);
    return CVariant::fromHandle(mMin);
}

bool CParameter::hasNoMaxValue() const
{
    // Looks at the static limit alone; a dynamic maximum does not change the answer.
    const CVariant* limit = CVariant::fromHandle(mMax);
    return limit == nullptr || limit->isEmpty();
}

bool CParameter::hasNoMinValue() const
{
    const CVariant* limit = CVariant::fromHandle(mMin);
    return limit == nullptr || limit->isEmpty();
}

void CParameter::notify()
{
    // Callbacks live in the additional data, so without that block there is nobody to tell.
    if (mAdditional != CVariant::kNoHandle)
        notifyObservers();
}

void CParameter::setDefaultValue(CVariant* value)
{
    // Default and User values are neither checked against the limits nor compared with the old
    // value: each successful store notifies, and null empties the layer.
    if (store(mDefault, value))
        notify();
}

void CParameter::setUserValue(CVariant* value)
{
    if (store(mUser, value))
        notify();
}

void CParameter::setUserFloat(float value)
{
    const std::int32_t type = getValueType();
    ZEL_ASSERT(type == BOOL || type == LONG || type == FLOAT);
    // The number becomes a variant of the parameter's own type; for a type that is not a flag or a
    // number nothing is set.
    if (type == BOOL || type == LONG || type == FLOAT)
        setUserValue(CVariant::createFromNumber(value, type));
}

void CParameter::setTempValue(CVariant* value)
{
    if (value == nullptr) {
        store(mTemp, nullptr);
        notify();
        return;
    }
    // Also taken when the parameter lacks a usable minimum or maximum, since nothing is out of
    // range then.
    if (!isOutOfRange(value)) {
        const CVariant* old = CVariant::fromHandle(mTemp);
        // Compared before store, which may free the old variant. An equal value is still stored,
        // but the observers are not told.
        const bool changed = old == nullptr || !CVariant::equals(old, value);
        if (store(mTemp, value) && changed)
            notify();
        return;
    }
    // Only static limits hold: with 0 to 100, an integer of 150 is stored as 100. Unlike the case
    // above this notifies even if the old Temp value was 100 already.
    if (!hasDynamicLimit()) {
        value = ownValue(value);
        clampToLimits(value);
        if (store(mTemp, value))
            notify();
        return;
    }
    // A dynamic limit holds: the Temp value there stays; without one the
    // value is kept within the static limits, and reading it clamps it to
    // the dynamic ones.
    if (mTemp != CVariant::kNoHandle) {
        dropValue(value);
        return;
    }
    // With static limits 0 to 100 and a dynamic maximum of 50, a request for 150 is stored as 100
    // and read as 50; when the dynamic maximum is cleared it reads as 100.
    value = ownValue(value);
    clampBetween(value, CVariant::fromHandle(mMin), CVariant::fromHandle(mMax));
    if (store(mTemp, value))
        notify();
}

void CParameter::setTempInt(std::int32_t value)
{
    const std::int32_t type = getValueType();
    ZEL_ASSERT(type == BOOL || type == LONG || type == FLOAT);
    // An integer of an integer parameter keeps all its digits.
    if (type == LONG)
        setTempValue(new CVariant(value));
    else if (type == BOOL || type == FLOAT)
        setTempValue(CVariant::createFromNumber(static_cast<float>(value), type));
}

void CParameter::setTempFloat(float value)
{
    const std::int32_t type = getValueType();
    ZEL_ASSERT(type == BOOL || type == LONG || type == FLOAT);
    if (type == BOOL || type == LONG || type == FLOAT)
        setTempValue(CVariant::createFromNumber(value, type));
}

// Going through the number setter lets a flag be set on integer and float parameters too, as 1 or
// 0.
void CParameter::setTempBool(bool value) { setTempFloat(value ? 1.0f : 0.0f); }

void CParameter::clearTempValue()
{
    // Notifies even when there was no Temp value; clearLayer does so only when it removed one.
    store(mTemp, nullptr);
    notify();
}

bool CParameter::clearLayer(std::int32_t layer)
{
    ZEL_ASSERT(layer != LAYER_DEFAULT);
    if (layer == LAYER_USER) {
        // The User layer can be cleared only for parameters whose table flags allow it. False
        // tells the caller that nothing changed, and then no observer was called.
        if ((getParameterFlags(mId) & kFlagUserClearable) == 0 || mUser == CVariant::kNoHandle)
            return false;
        store(mUser, nullptr);
        notify();
        return true;
    }
    if (layer == LAYER_TEMP && mTemp != CVariant::kNoHandle) {
        store(mTemp, nullptr);
        notify();
        return true;
    }
    return false;
}

void CParameter::setMaxValue(CVariant* value)
{
    ZEL_ASSERT(value != nullptr);
    // The layers already stored are left as they are. A new limit counts for the next
    // setTempValue, and for reads while a dynamic limit is set.
    if (value != nullptr && store(mMax, value))
        notify();
}

void CParameter::setMinValue(CVariant* value)
{
    ZEL_ASSERT(value != nullptr);
    if (value != nullptr && store(mMin, value))
        notify();
}

void CParameter::setDynamicLimit(std::uint16_t CParameterAdditionalData::*limit, CVariant* value)
{
    ZEL_ASSERT(value != nullptr);
    if (value == nullptr)
        return;
    // The member pointer selects the maximum or the minimum, so both share this path. The value
    // was handed over, so it has to be dropped when there is no block to keep it in.
    CParameterAdditionalData* data = makeAdditionalData();
    if (data == nullptr) {
        dropValue(value);
        return;
    }
    if (store(data->*limit, value))
        notify();
}

void CParameter::clearDynamicLimit(std::uint16_t CParameterAdditionalData::*limit)
{
    CParameterAdditionalData* data = getAdditionalData();
    if (data == nullptr)
        return;
    store(data->*limit, nullptr);
    // The copy was clamped to the limit that has just gone. If the other dynamic limit still
    // holds, the next read makes a new one.
    store(data->clampedTemp, nullptr);
    notify();
}

void CParameter::setDynamicMaxValue(CVariant* value) { setDynamicLimit(&CParameterAdditionalData::dynamicMax, value); }

void CParameter::setDynamicMinValue(CVariant* value) { setDynamicLimit(&CParameterAdditionalData::dynamicMin, value); }

void CParameter::clearDynamicMaxValue() { clearDynamicLimit(&CParameterAdditionalData::dynamicMax); }

void CParameter::clearDynamicMinValue() { clearDynamicLimit(&CParameterAdditionalData::dynamicMin); }

void CParameter::addCallback(CParameterCB* callback)
{
    if (callback == nullptr)
        return;
    CParameterAdditionalData* data = makeAdditionalData();
    if (data == nullptr)
        return;
    // A callback is kept once however often it is added, so one removal is enough. The list holds
    // plain pointers and does not own them: a callback must be removed before it is destroyed if
    // the parameter lives on.
    if (std::find(data->callbacks.begin(), data->callbacks.end(), callback) == data->callbacks.end())
        data->callbacks.push_back(callback);
}

void CParameter::removeCallback(CParameterCB* callback)
{
    CParameterAdditionalData* data = getAdditionalData();
    if (data == nullptr)
        return;
    std::erase(data->callbacks, callback);
}

void CParameter::notifyObservers()
{
    CParameterAdditionalData* data = getAdditionalData();
    if (data == nullptr || data->callbacks.empty())
        return;
    // A callback may add or remove callbacks, or drop the last reference of
    // this parameter: the parameter lives until all are called, and one
    // removed meanwhile is not called.
    const bool held = getReferenceCount() > 0;
    // A parameter that nobody holds yet, such as a fresh clone, has count 0; addRef and release
    // would take it to 1 and back to 0 and delete it under its caller.
    if (held)
        addRef();
    // The loop runs over a copy because adding or removing a callback in the original would
    // invalidate the iteration. One added during the round is first called at the next change.
    const std::vector<CParameterCB*> callbacks = data->callbacks;
    for (CParameterCB* callback : callbacks) {
        const auto& now = data->callbacks;
        if (std::find(now.begin(), now.end(), callback) != now.end())
            callback->onParameterChanged(this);
    }
    if (held)
        release();
}

bool CParameter::hasSameValue(CParameter* other)
{
    ZEL_ASSERT(other != nullptr);
    if (other == nullptr || other->mId != mId)
        return false;
    // Compares the values in force, not the layers they come from: a User value of 5 equals a
    // Default of 5 in the other parameter.
    return CVariant::equals(getValue(LAYER_TEMP, true), other->getValue(LAYER_TEMP, true));
}

bool CParameter::isLessThan(CParameter* other)
{
    ZEL_ASSERT(other != nullptr);
    if (other == nullptr)
        return false;
    // The ids may differ here; the type of this parameter is the one handed to the comparison.
    return CVariant::isLess(getValue(LAYER_TEMP, true), other->getValue(LAYER_TEMP, true), getValueType());
}

bool CParameter::isOutOfRange(const CVariant* value) const
{
    const CVariant* min = getMinValue();
    const CVariant* max = getMaxValue();
    // Both limits are needed; a minimum or a maximum alone restricts nothing.
    if (value == nullptr || !isUsableLimit(min) || !isUsableLimit(max))
        return false;
    switch (value->getType()) {
    case BOOL: {
        const bool v = value->getBool();
        // False lies below a minimum of true, and true lies above a maximum of false.
        return (!v && min->getBool()) || (v && !max->getBool());
    }
    case LONG:
        // The limits themselves are allowed: with 0 to 100, 100 is in range and 101 is not.
        return value->getInt() < min->getInt() || value->getInt() > max->getInt();
    case FLOAT:
        return value->getFloat() < min->getFloat() || value->getFloat() > max->getFloat();
    default:
        return false;
    }
}

bool CParameter::clampToLimits(CVariant* value) const { return clampBetween(value, getMinValue(), getMaxValue()); }

bool CParameter::clampBetween(CVariant* value, const CVariant* min, const CVariant* max)
{
    // The result says whether a usable pair of limits exists, not whether the value was changed,
    // so a caller can pass null just to ask that.
    if (!isUsableLimit(min) || !isUsableLimit(max))
        return false;
    if (value == nullptr)
        return true;
    // The value is changed in place, so the caller must be its only user. It keeps its type; the
    // limits are read in that type.
    if (value->isInt()) {
        const std::int32_t v = value->getInt();
        if (v < min->getInt())
            value->setInt(min->getInt());
        else if (v > max->getInt())
            value->setInt(max->getInt());
    } else if (value->isFloat()) {
        const float v = value->getFloat();
        if (v < min->getFloat())
            value->setFloat(min->getFloat());
        else if (v > max->getFloat())
            value->setFloat(max->getFloat());
    }
    return true;
}

void CParameter::toText(std::string& out)
{
    // The value is not even read, so neither its length nor its absence shows in the text.
    if (isSecretParameter(mId)) {
        out += "***";
        return;
    }
    if (const CVariant* value = getValue(LAYER_TEMP, true))
        value->toText(out);
}

void CParameter::countUp(std::uint16_t id)
{
    if (!isCountedId(id))
        return;
    const std::int32_t now = gInstances[id].fetch_add(1, std::memory_order_relaxed) + 1;
    std::int32_t high = gMaxInstances[id].load(std::memory_order_relaxed);
    // Raises the maximum without a lock. If threads arrive with 4 and 5 while the maximum is 3 and
    // 5 is stored first, the exchange of the other fails, loads 5 into high, and the loop ends
    // because 4 is not greater.
    while (now > high && !gMaxInstances[id].compare_exchange_weak(high, now, std::memory_order_relaxed)) {}
}

void CParameter::countDown(std::uint16_t id)
{
    if (isCountedId(id))
        gInstances[id].fetch_sub(1, std::memory_order_relaxed);
}

std::int32_t CParameter::getInstanceCount(std::int32_t id)
{
    return isCountedId(id) ? gInstances[id].load(std::memory_order_relaxed) : 0;
}

std::int32_t CParameter::getMaxInstanceCount(std::int32_t id)
{
    return isCountedId(id) ? gMaxInstances[id].load(std::memory_order_relaxed) : 0;
}

std::int32_t getInstanceCount(std::int32_t id) { return CParameter::getInstanceCount(id); }

// --- streamer ----------------------------------------------------------------

namespace {

    // Ties an element name of the compact form to the slot it is read into.
    struct CValueName {
        const char* compact;
        std::uint16_t CParameter::*handle;
    };

} // namespace

void CParameter::CStreamer::describe(SERI::ISerContext& sink)
{
    if (isReading())
        describeRead(sink);
    else
        describeWrite(sink);
}

void CParameter::CStreamer::describeWrite(SERI::ISerContext& sink)
{
    ZEL_ASSERT(mSlot != nullptr && *mSlot != nullptr);
    if (mSlot == nullptr || *mSlot == nullptr)
        return;
    CParameter& parameter = **mSlot;
    std::uint16_t id = parameter.mId;
    // Form 2 writes the compact form, which carries all three layers; the describeRead counterpart
    // is form 1.
    if (sink.getForm() == 2) {
        SERI::CSimpleAttribute<std::uint16_t> idAttribute("ID", &id);
        sink.addSimpleAttribute(idAttribute);
        const std::pair<const char*, std::uint16_t> values[] = {
            { "Min", parameter.mMin },
            { "Max", parameter.mMax },
            { "Def", parameter.mDefault },
            { "Usr", parameter.mUser },
            { "Tmp", parameter.mTemp },
        };
        for (const auto& [name, handle] : values) {
            CVariant* value = CVariant::fromHandle(handle);
            // Absent and empty values are left out, and the reader takes a missing element as an
            // absent slot.
            if (value != nullptr && !value->isEmpty())
                value->describeValue(sink, name);
        }
        return;
    }
    SERI::CSimpleAttribute<std::uint16_t> idAttribute("PARAM_ID", &id);
    sink.addSimpleAttribute(idAttribute);
    // The full form carries the limits and the Default, under the name VALUE; User and Temp values
    // are not part of it.
    const std::pair<const char*, std::uint16_t> values[]
        = { { "MIN_VALUE", parameter.mMin }, { "VALUE", parameter.mDefault }, { "MAX_VALUE", parameter.mMax } };
    for (const auto& [name, handle] : values) {
        CVariant* value = CVariant::fromHandle(handle);
        CVariant::CStreamer streamer(&value);
        // Unlike in the compact form, an absent value is not skipped: each of the three names is
        // added every time.
        SERI::CComplexAttribute attribute(name, &streamer);
        sink.addComplexAttribute(attribute);
    }
}

void CParameter::CStreamer::describeRead(SERI::ISerContext& sink)
{
    ZEL_ASSERT(mSlot != nullptr && *mSlot == nullptr);
    const bool compact = sink.getForm() == 1;
    std::uint16_t id = CVariant::kNoHandle;
    SERI::CSimpleAttribute<std::uint16_t> idAttribute(compact ? "ID" : "PARAM_ID", &id);
    sink.addSimpleAttribute(idAttribute);
    // Without a well-read id there is nothing to build, and the slot stays null.
    if (!getStreamer().isGood())
        return;
    // An id the table does not define reads as an untyped parameter (its
    // lookup gives type EMPTY); only the no-parameter id cannot be built.
    if (id == static_cast<std::uint16_t>(kNoParameter)) {
        traceError("Parameter: unknown id " + std::to_string(id));
        getStreamer().setState(SERI::IStreamer::eBadFormat);
        return;
    }
    auto* parameter = new CParameter(static_cast<PARAM_ID>(id), CReadTag {});
    // This reference passes to the slot at the end, or is given back by the release that drops an
    // incomplete parameter.
    parameter->addRef();
    if (compact) {
        // A value the element does not hold stays absent, the Default too.
        const std::int32_t type = parameter->getValueType();
        const CValueName values[] = { { "Min", &CParameter::mMin }, { "Max", &CParameter::mMax },
            { "Def", &CParameter::mDefault }, { "Usr", &CParameter::mUser }, { "Tmp", &CParameter::mTemp } };
        for (const CValueName& value : values) {
            if (!sink.hasElement(value.compact))
                continue;
            // The elements carry no type here, so the variant is made in the type the table gives
            // for the id before its value is read.
            CVariant* read = CVariant::createDefault(type);
            read->describeValue(sink, value.compact);
            store(parameter->*value.handle, read);
        }
    } else {
        const std::pair<const char*, std::uint16_t CParameter::*> values[] = { { "MIN_VALUE", &CParameter::mMin },
            { "VALUE", &CParameter::mDefault }, { "MAX_VALUE", &CParameter::mMax } };
        for (const auto& [name, handle] : values) {
            CVariant* read = nullptr;
            CVariant::CStreamer streamer(&read);
            SERI::CComplexAttribute attribute(name, &streamer);
            sink.addComplexAttribute(attribute);
            // A value that did not come out of the stream leaves its slot absent.
            if (read != nullptr)
                store(parameter->*handle, read);
        }
    }
    // A parameter that did not read whole is dropped; a slot that was not
    // empty (a fault of the caller) is not overwritten.
    if (!getStreamer().isGood() || mSlot == nullptr || *mSlot != nullptr) {
        // Drops the only reference, so the destructor also releases the values read so far.
        parameter->release();
        return;
    }
    *mSlot = parameter;
}

// --- handle ------------------------------------------------------------------

CParameterPtr::CParameterPtr(CParameter* parameter)
    : mParameter(parameter)
{
    if (mParameter != nullptr)
        mParameter->addRef();
}

CParameterPtr::CParameterPtr(const CParameterPtr& other)
    : CParameterPtr(other.mParameter)
{
}

CParameterPtr::CParameterPtr(CParameterPtr&& other) noexcept
    : mParameter(other.mParameter)
{
    // The source is emptied, so its destructor does not release the reference that has moved here.
    other.mParameter = nullptr;
}

CParameterPtr& CParameterPtr::operator=(const CParameterPtr& other)
{
    reset(other.mParameter);
    return *this;
}

CParameterPtr& CParameterPtr::operator=(CParameterPtr&& other) noexcept
{
    // A handle moved onto itself must be left alone, or it would be emptied and its reference
    // released.
    if (this != &other) {
        CParameter* old = mParameter;
        mParameter = other.mParameter;
        other.mParameter = nullptr;
        if (old != nullptr)
            old->release();
    }
    return *this;
}

CParameterPtr::~CParameterPtr() { reset(); }

void CParameterPtr::reset(CParameter* parameter)
{
    // Taking the new reference first makes self-assignment harmless: the count goes from 1 to 2
    // and back to 1. The old parameter is released last, when this handle already points to the
    // new one.
    if (parameter != nullptr)
        parameter->addRef();
    CParameter* old = mParameter;
    mParameter = parameter;
    if (old != nullptr)
        old->release();
}

CParameter* CParameterPtr::operator->() const
{
    ZEL_ASSERT(mParameter != nullptr);
    return mParameter;
}

CParameter& CParameterPtr::operator*() const
{
    ZEL_ASSERT(mParameter != nullptr);
    return *mParameter;
}

bool CParameterPtr::hasValue(std::int32_t layer, bool fallThrough) const
{
    return mParameter != nullptr && !mParameter->isValueUndefined(layer, fallThrough);
}

CVariant* definedValue(const CParameterPtr& parameter)
{
    // The variant belongs to the parameter and no reference is taken for the caller, who must keep
    // the parameter held while using it.
    CVariant* value = parameter ? parameter->getValue(LAYER_TEMP, true) : nullptr;
    return value != nullptr && !value->isEmpty() ? value : nullptr;
}

// --- text form -----------------------------------------------------------------

bool parseParameterLayerText(const std::string& text, PARAM_ID& id, std::int32_t& layer)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits at each double colon: "A::USER" gives "A" and "USER", and a text without one gives a
    // single part, so the list is never empty.
    for (std::size_t at = text.find("::"); at != std::string::npos; at = text.find("::", start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    parts.push_back(text.substr(start));
    id = getParameterId(parts.front().c_str());
    layer = LAYER_TEMP;
    // Any other second word, or more than two parts, leaves the layer at Temp and is no error; the
    // result depends on the name alone.
    if (parts.size() == 2) {
        if (parts[1] == "DEFAULT")
            layer = LAYER_DEFAULT;
        else if (parts[1] == "USER")
            layer = LAYER_USER;
    }
    return id != kNoParameter;
}

} // namespace PARI
