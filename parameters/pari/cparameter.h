#pragma once

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramid.h"
#include "parameters/pari/cslotstreamer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace TCSI {
class CTraceArea;
}

namespace PARI {

class CParameterAdditionalData;

// One parameter as components hold it: its number, the Default, User and
// Temp layers, static and dynamic limits and the observers of its changes.
// Layers and limits refer to shared variants by their pool handles; a
// parameter is changed only on the thread of its owner, and others get
// clones.
class CParameter final : public CPooledBlocks<CParameter> {
public:
    static constexpr std::uint32_t kPoolSize = 25000;
    static constexpr const char* kPoolName = "CParameter";
    // Per-id instance counters: ids 0 to 1093.
    static constexpr std::int32_t kCounterSlots = 1094;

    // Told of every change of a parameter it was added to.
    class CParameterCB {
    public:
        virtual ~CParameterCB() = default;
        virtual void onParameterChanged(CParameter* parameter) = 0;
    };

    // Streams one parameter through a slot, class "Parameter". Compact XML:
    // "ID", then the values "Min", "Max", "Def", "Usr", "Tmp" that are
    // present and not empty. Other forms: "PARAM_ID", then "MIN_VALUE",
    // "VALUE" (the Default) and "MAX_VALUE", each a "VARIANT". Reading puts
    // a new parameter with one reference into the empty slot; an unknown id
    // is a format error of the stream.
    class CStreamer : public CSlotStreamer {
    public:
        static constexpr const char* kClassName = "Parameter";

        explicit CStreamer(CParameter** slot)
            : mSlot(slot)
        {
        }

        const char* getClassName() const override { return kClassName; }
        void describe(SERI::ISerContext& sink) override;

    private:
        void describeWrite(SERI::ISerContext& sink);
        void describeRead(SERI::ISerContext& sink);

        CParameter** mSlot;
    };

    // Takes a reference on each given variant; without a Default the
    // parameter gets an empty one. Id -1 is a fault of the caller.
    explicit CParameter(
        PARAM_ID id, CVariant* defaultValue = nullptr, CVariant* minValue = nullptr, CVariant* maxValue = nullptr);
    ~CParameter();
    CParameter(const CParameter&) = delete;
    CParameter& operator=(const CParameter&) = delete;

    // A new parameter sharing the five variants; dynamic limits are shared
    // too, callbacks are not copied.
    CParameter* clone() const;

    void addRef();
    // Destroys the parameter with its last reference.
    void release();
    std::int32_t getReferenceCount() const { return mCount.load(std::memory_order_relaxed); }

    PARAM_ID getId() const { return static_cast<PARAM_ID>(mId); }
    // The declared type of the definition.
    std::int32_t getValueType() const;

    // The value of the layer (with fall-through the first value from the
    // layer down to Default), or null. The effective Temp value is clamped
    // to the dynamic limits.
    CVariant* getValue(std::int32_t layer, bool fallThrough = true);
    // Whether that layer alone holds a value (an empty variant counts).
    bool hasLayerValue(std::int32_t layer) const;
    bool isValueUndefined(std::int32_t layer, bool fallThrough = true);
    // A number parameter whose value is an int or a float (not of another
    // type, as a value from outside may be).
    bool hasNumericValue(std::int32_t layer, bool fallThrough = true);

    // The dynamic limit when set, else the static one, else null.
    CVariant* getMaxValue() const;
    CVariant* getMinValue() const;
    // The static limit alone, or null.
    CVariant* getStaticMaxValue() const { return CVariant::fromHandle(mMax); }
    CVariant* getStaticMinValue() const { return CVariant::fromHandle(mMin); }
    // The static limit is absent or empty.
    bool hasNoMaxValue() const;
    bool hasNoMinValue() const;

    // The setters take a reference on the variant they store. A variant
    // without a pool handle is never stored (a fault of the caller).
    void setDefaultValue(CVariant* value);
    // No limit check.
    void setUserValue(CVariant* value);
    void setUserFloat(float value);
    // Clamped to the limits; dropped while a dynamic limit holds and a Temp
    // value exists; notifies only a change.
    void setTempValue(CVariant* value);
    void setTempInt(std::int32_t value);
    void setTempFloat(float value);
    void setTempBool(bool value);
    void clearTempValue();
    // User only with flag 0x02 of the definition; Default never. Whether a
    // value was removed.
    bool clearLayer(std::int32_t layer);

    void setMaxValue(CVariant* value);
    void setMinValue(CVariant* value);
    void setDynamicMaxValue(CVariant* value);
    void setDynamicMinValue(CVariant* value);
    void clearDynamicMaxValue();
    void clearDynamicMinValue();

    // Each callback at most once, in the order added; not owned.
    void addCallback(CParameterCB* callback);
    void removeCallback(CParameterCB* callback);
    void notifyObservers();

    // Same id and equal effective values.
    bool hasSameValue(CParameter* other);
    bool hasOtherValue(CParameter* other) { return !hasSameValue(other); }
    // The effective values compared as this parameter's declared type.
    bool isLessThan(CParameter* other);
    bool isOutOfRange(const CVariant* value) const;
    // Clamps an integer or float value to both limits when both are there;
    // whether they were.
    bool clampToLimits(CVariant* value) const;

    // The effective value's text form for traces and dumps; "***" for a
    // secret parameter.
    void toText(std::string& out);

    static std::int32_t getInstanceCount(std::int32_t id);
    static std::int32_t getMaxInstanceCount(std::int32_t id);

private:
    struct CReadTag {};
    // A parameter read from a stream: no Default until one is read.
    CParameter(PARAM_ID id, CReadTag);

    std::uint16_t& layerHandle(std::int32_t layer);
    std::uint16_t layerHandle(std::int32_t layer) const;
    CParameterAdditionalData* getAdditionalData() const;
    CParameterAdditionalData* makeAdditionalData();
    bool hasDynamicLimit() const;
    void setDynamicLimit(std::uint16_t CParameterAdditionalData::*limit, CVariant* value);
    void clearDynamicLimit(std::uint16_t CParameterAdditionalData::*limit);
    static bool clampBetween(CVariant* value, const CVariant* min, const CVariant* max);
    void notify();
    static void countUp(std::uint16_t id);
    static void countDown(std::uint16_t id);

    std::uint16_t mId;
    std::atomic<std::int32_t> mCount { 0 };
    std::uint16_t mAdditional = CVariant::kNoHandle;
    std::uint16_t mDefault = CVariant::kNoHandle;
    std::uint16_t mMax = CVariant::kNoHandle;
    std::uint16_t mMin = CVariant::kNoHandle;
    std::uint16_t mTemp = CVariant::kNoHandle;
    std::uint16_t mUser = CVariant::kNoHandle;
};

// A counted handle of a parameter: copying adds a reference, dropping
// releases one.
class CParameterPtr {
public:
    CParameterPtr() = default;
    explicit CParameterPtr(CParameter* parameter);
    CParameterPtr(const CParameterPtr& other);
    CParameterPtr(CParameterPtr&& other) noexcept;
    CParameterPtr& operator=(const CParameterPtr& other);
    CParameterPtr& operator=(CParameterPtr&& other) noexcept;
    ~CParameterPtr();

    void reset(CParameter* parameter = nullptr);
    CParameter* get() const { return mParameter; }
    CParameter* operator->() const;
    CParameter& operator*() const;
    bool isNull() const { return mParameter == nullptr; }
    explicit operator bool() const { return mParameter != nullptr; }
    // A parameter whose value of the layer is there and not empty.
    bool hasValue(std::int32_t layer = LAYER_TEMP, bool fallThrough = true) const;

private:
    CParameter* mParameter = nullptr;
};

// The value from the temporary layer down; null for an empty handle and for
// an empty variant, since a parameter published without a value says nothing.
CVariant* definedValue(const CParameterPtr& parameter);

// The counted handle a reader of a parameter is given: the same handle, since
// the parameter model has one kind of counted handle.
using RcParamPtrConst = CParameterPtr;

// The number of live parameter objects of the id (0 for an id outside the
// counters).
std::int32_t getInstanceCount(std::int32_t id);

// "NAME::LAYER" with the layer "DEFAULT", "USER" or "TEMP"; any other form
// means Temp. Whether the name is a parameter's.
bool parseParameterLayerText(const std::string& text, PARAM_ID& id, std::int32_t& layer);

// The effective value of the latest published parameter of the id, read
// with the variant's readers for that type; false when there is none, it is
// empty, or it is of another type or beyond what the type holds, as a PC may
// publish any value; the value is left as it is then. Given the reader's
// trace area, a value that is there but cannot be read is a Warning there
// naming the parameter, once for each publication. Answered from the
// latest-value table of the parameter messages.
bool getIntParameterValue(PARAM_ID id, std::int32_t& value, TCSI::CTraceArea* area = nullptr);
bool getBoolParameterValue(PARAM_ID id, bool& value, TCSI::CTraceArea* area = nullptr);
bool getFloatParameterValue(PARAM_ID id, float& value, TCSI::CTraceArea* area = nullptr);
bool getDoubleParameterValue(PARAM_ID id, double& value, TCSI::CTraceArea* area = nullptr);
bool getStringParameterValue(PARAM_ID id, std::string& value, TCSI::CTraceArea* area = nullptr);

// The same check for a value in hand (a parameter of a set, a message's
// value): false for a missing or empty value; a value of another type or
// beyond the type is a Warning in the area, when one is given.
bool readIntValue(const CVariant* value, PARAM_ID id, std::int32_t& out, TCSI::CTraceArea* area);
bool readFloatValue(const CVariant* value, PARAM_ID id, float& out, TCSI::CTraceArea* area);

} // namespace PARI
