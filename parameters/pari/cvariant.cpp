#include "parameters/pari/cvariant.h"

#include "frame/bti/cbytearray.h"
#include "frame/ossi/iosservicemgr.h"
#include "parameters/pari/paritrace.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/icollectionattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/ioutputstreamer.h"
#include "trace/seri/isercontext.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/serivalue.h"
#include "frame/ossi/ossiassert.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace PARI {

namespace {

// Truncated toward zero and kept inside the 32-bit range (NaN gives 0).
std::int32_t truncToInt(double x)
{
    if (std::isnan(x))
        return 0;
    const double t = std::trunc(x);
    if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

// The elements of a vector value. Elements are appended as they are read,
// so a count the data does not hold allocates nothing ahead; a negative
// count or fewer elements than announced fail the stream.
template <class Vector>
class CValueCollection : public SERI::ICollectionAttribute {
public:
    CValueCollection(const char* name, Vector* values)
        : ICollectionAttribute(name, static_cast<std::int32_t>(values->size())), m_values(values)
    {
    }

    void readItems(SERI::IInputStreamer& streamer) override
    {
        m_values->clear();
        const std::int32_t announced = getSize();
        std::int32_t taken = 0;
        while (taken < announced && streamer.isGood()) {
            typename Vector::value_type value{};
            SERI::readTyped(streamer, &value);
            if (!streamer.isGood())
                break;
            m_values->push_back(std::move(value));
            ++taken;
        }
        if (announced < 0 || taken < announced) {
            traceError(std::string("Bad element count ") + std::to_string(announced) + " of " + getName() + ", " +
                       std::to_string(taken) + " read");
            if (streamer.getState() == SERI::IStreamer::eGood)
                streamer.setState(SERI::IStreamer::eBadFormat);
        }
    }

    void writeItems(SERI::IOutputStreamer& streamer) override
    {
        for (const auto& value : *m_values)
            SERI::writeTyped(streamer, value);
    }

private:
    Vector* m_values;
};

template <class T>
const T& emptyValue()
{
    static const T empty{};
    return empty;
}

} // namespace

CVariant::CVariant(bool value) : m_type(BOOL)
{
    m_value.b = value;
}

CVariant::CVariant(std::int32_t value) : m_type(LONG)
{
    m_value.i = value;
}

CVariant::CVariant(float value) : m_type(FLOAT)
{
    m_value.f = value;
}

CVariant::CVariant(const char* text) : m_type(STRING)
{
    m_value.text = new std::string(text != nullptr ? text : "");
}

CVariant::CVariant(const std::string& text) : m_type(STRING)
{
    m_value.text = new std::string(text);
}

CVariant::CVariant(const std::vector<std::int32_t>& values) : m_type(VECT_LONG)
{
    m_value.longs = new std::vector<std::int32_t>(values);
}

CVariant::CVariant(const std::vector<double>& values) : m_type(VECT_DOUBLE)
{
    m_value.doubles = new std::vector<double>(values);
}

CVariant::CVariant(const std::vector<std::string>& values) : m_type(VECT_STRING)
{
    m_value.texts = new std::vector<std::string>(values);
}

CVariant::CVariant(BTI::CByteArray* bytes) : m_type(BYTE_ARRAY)
{
    ZEL_ASSERT(bytes != nullptr);
    m_value.bytes = bytes != nullptr ? bytes : new BTI::CByteArray;
}

CVariant::~CVariant()
{
    clear();
}

CVariant* CVariant::createDefault(std::int32_t type)
{
    switch (type) {
    case BOOL:
        return new CVariant(false);
    case LONG:
        return new CVariant(std::int32_t{0});
    case FLOAT:
        return new CVariant(0.0f);
    case STRING:
        return new CVariant(std::string());
    case VECT_LONG:
        return new CVariant(std::vector<std::int32_t>());
    case VECT_DOUBLE:
        return new CVariant(std::vector<double>());
    case VECT_STRING:
        return new CVariant(std::vector<std::string>());
    case BYTE_ARRAY:
        return new CVariant(new BTI::CByteArray);
    default:
        return new CVariant;
    }
}

CVariant* CVariant::createFromNumber(float x, std::int32_t type)
{
    switch (type) {
    case BOOL:
        return new CVariant(x != 0.0f);
    case LONG:
        return new CVariant(truncToInt(x));
    case FLOAT:
        return new CVariant(x);
    default:
        ZEL_ASSERT(false);
        return new CVariant;
    }
}

CVariant* CVariant::clone() const
{
    auto* copy = new CVariant;
    copy->copyValueFrom(*this);
    return copy;
}

void CVariant::addRef()
{
    OSSI::atomicIncrement(m_count);
}

void CVariant::release()
{
    const std::int32_t left = OSSI::atomicDecrement(m_count);
    ZEL_ASSERT(left >= 0);
    if (left == 0)
        delete this;
}

bool CVariant::getBool() const
{
    switch (m_type) {
    case BOOL:
        return m_value.b;
    case LONG:
        return m_value.i != 0;
    case FLOAT:
        return m_value.f != 0.0f;
    default:
        ZEL_ASSERT(false);
        return false;
    }
}

std::int32_t CVariant::getInt() const
{
    switch (m_type) {
    case BOOL:
        return m_value.b ? 1 : 0;
    case LONG:
        return m_value.i;
    case FLOAT:
        return truncToInt(m_value.f);
    default:
        ZEL_ASSERT(false);
        return 0;
    }
}

float CVariant::getFloat() const
{
    switch (m_type) {
    case BOOL:
        return m_value.b ? 1.0f : 0.0f;
    case LONG:
        return static_cast<float>(m_value.i);
    case FLOAT:
        return m_value.f;
    default:
        ZEL_ASSERT(false);
        return 0.0f;
    }
}

double CVariant::getDouble() const
{
    switch (m_type) {
    case BOOL:
        return m_value.b ? 1.0 : 0.0;
    case LONG:
        return static_cast<double>(static_cast<float>(m_value.i));
    case FLOAT:
        return std::trunc(static_cast<double>(m_value.f) * 100000.0) / 100000.0;
    default:
        ZEL_ASSERT(false);
        return 0.0;
    }
}

const std::string& CVariant::getString() const
{
    ZEL_ASSERT(m_type == STRING && m_value.text != nullptr);
    return m_type == STRING && m_value.text != nullptr ? *m_value.text : emptyValue<std::string>();
}

const std::vector<std::int32_t>& CVariant::getIntVector() const
{
    ZEL_ASSERT(m_type == VECT_LONG);
    return m_type == VECT_LONG ? *m_value.longs : emptyValue<std::vector<std::int32_t>>();
}

const std::vector<double>& CVariant::getDoubleVector() const
{
    ZEL_ASSERT(m_type == VECT_DOUBLE);
    return m_type == VECT_DOUBLE ? *m_value.doubles : emptyValue<std::vector<double>>();
}

const std::vector<std::string>& CVariant::getStringVector() const
{
    ZEL_ASSERT(m_type == VECT_STRING);
    return m_type == VECT_STRING ? *m_value.texts : emptyValue<std::vector<std::string>>();
}

const BTI::CByteArray& CVariant::getByteArray() const
{
    ZEL_ASSERT(m_type == BYTE_ARRAY && m_value.bytes != nullptr);
    return m_type == BYTE_ARRAY && m_value.bytes != nullptr ? *m_value.bytes : emptyValue<BTI::CByteArray>();
}

void CVariant::assign(const CVariant& other)
{
    if (&other == this)
        return;
    clear();
    copyValueFrom(other);
}

void CVariant::copyValueFrom(const CVariant& other)
{
    m_type = other.m_type;
    switch (other.m_type) {
    case STRING:
        m_value.text = new std::string(*other.m_value.text);
        break;
    case VECT_LONG:
        m_value.longs = new std::vector<std::int32_t>(*other.m_value.longs);
        break;
    case VECT_DOUBLE:
        m_value.doubles = new std::vector<double>(*other.m_value.doubles);
        break;
    case VECT_STRING:
        m_value.texts = new std::vector<std::string>(*other.m_value.texts);
        break;
    case BYTE_ARRAY:
        m_value.bytes = new BTI::CByteArray(*other.m_value.bytes);
        break;
    default:
        m_value = other.m_value;
        break;
    }
}

void CVariant::clear()
{
    switch (m_type) {
    case STRING:
        delete m_value.text;
        break;
    case VECT_LONG:
        delete m_value.longs;
        break;
    case VECT_DOUBLE:
        delete m_value.doubles;
        break;
    case VECT_STRING:
        delete m_value.texts;
        break;
    case BYTE_ARRAY:
        delete m_value.bytes;
        break;
    default:
        break;
    }
    m_value.text = nullptr;
    m_type = EMPTY;
}

void CVariant::setInt(std::int32_t value)
{
    ZEL_ASSERT(m_type == LONG);
    if (m_type == LONG)
        m_value.i = value;
}

void CVariant::setFloat(float value)
{
    ZEL_ASSERT(m_type == FLOAT);
    if (m_type == FLOAT)
        m_value.f = value;
}

bool CVariant::equals(const CVariant* a, const CVariant* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->m_type != b->m_type)
        return false;
    switch (a->m_type) {
    case EMPTY:
        return true;
    case BOOL:
        return a->m_value.b == b->m_value.b;
    case LONG:
        return a->m_value.i == b->m_value.i;
    case FLOAT:
        return a->m_value.f == b->m_value.f;
    case STRING:
        return *a->m_value.text == *b->m_value.text;
    case BYTE_ARRAY:
        return *a->m_value.bytes == *b->m_value.bytes;
    default:
        // Vectors are equal only as the same object.
        return false;
    }
}

bool CVariant::convertsTo(std::int32_t type) const
{
    switch (type) {
    case BOOL:
    case LONG:
    case FLOAT:
        return m_type == BOOL || m_type == LONG || m_type == FLOAT;
    case STRING:
        return m_type == STRING;
    default:
        return false;
    }
}

bool CVariant::equalsAs(const CVariant* a, const CVariant* b, std::int32_t type)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->m_type != b->m_type)
        return false;
    if (a->m_type == EMPTY)
        return true;
    // Values that do not convert (stored data of another type) are not
    // equal rather than a fault.
    if (!a->convertsTo(type))
        return false;
    switch (type) {
    case BOOL:
        return a->getBool() == b->getBool();
    case LONG:
        return a->getInt() == b->getInt();
    case FLOAT:
        return a->getFloat() == b->getFloat();
    case STRING:
        return a->getString() == b->getString();
    default:
        return false;
    }
}

bool CVariant::isLess(const CVariant* a, const CVariant* b, std::int32_t type)
{
    if (a == nullptr || b == nullptr || !a->convertsTo(type) || !b->convertsTo(type))
        return false;
    switch (type) {
    case BOOL:
        return !a->getBool() && b->getBool();
    case LONG:
        return a->getInt() < b->getInt();
    case FLOAT:
        return a->getFloat() < b->getFloat();
    case STRING:
        return a->getString() < b->getString();
    default:
        return false;
    }
}

CVariant* CVariant::add(const CVariant& a, const CVariant& b)
{
    ZEL_ASSERT(a.isNumeric() && b.convertsTo(LONG));
    if (!b.convertsTo(LONG))
        return a.clone();
    switch (a.m_type) {
    case LONG: {
        // Saturates instead of wrapping around.
        const std::int64_t sum = std::int64_t{a.getInt()} + std::int64_t{b.getInt()};
        return new CVariant(truncToInt(static_cast<double>(sum)));
    }
    case FLOAT:
        return new CVariant(a.getFloat() + b.getFloat());
    default:
        return a.clone();
    }
}

void CVariant::toText(std::string& out) const
{
    SERI::CStringBufferWriter writer(out);
    switch (m_type) {
    case BOOL:
        writer.writeShort(m_value.b ? 1 : 0);
        break;
    case LONG:
        writer.writeLong(m_value.i);
        break;
    case FLOAT:
        writer.writeFloat(m_value.f);
        break;
    case STRING:
        writer.writeString(*m_value.text);
        break;
    case VECT_LONG:
        for (std::int32_t value : *m_value.longs)
            writer.writeLong(value);
        break;
    case VECT_DOUBLE:
        for (double value : *m_value.doubles)
            writer.writeDouble(value);
        break;
    case VECT_STRING:
        for (const std::string& value : *m_value.texts)
            writer.writeString(value);
        break;
    case BYTE_ARRAY:
        writer.writeByteArray(*m_value.bytes);
        break;
    default:
        break;
    }
    writer.flush();
}

void CVariant::describeValue(SERI::ISerContext& sink, const char* name)
{
    switch (m_type) {
    case BOOL: {
        SERI::CSimpleAttribute<bool> attribute(name, &m_value.b);
        sink.addSimpleAttribute(attribute);
        break;
    }
    case LONG: {
        SERI::CSimpleAttribute<std::int32_t> attribute(name, &m_value.i);
        sink.addSimpleAttribute(attribute);
        break;
    }
    case FLOAT: {
        SERI::CSimpleAttribute<float> attribute(name, &m_value.f);
        sink.addSimpleAttribute(attribute);
        break;
    }
    case STRING: {
        SERI::CSimpleAttribute<std::string> attribute(name, m_value.text);
        sink.addSimpleAttribute(attribute);
        break;
    }
    case VECT_LONG: {
        CValueCollection<std::vector<std::int32_t>> collection(name, m_value.longs);
        sink.addCollection(collection);
        break;
    }
    case VECT_DOUBLE: {
        CValueCollection<std::vector<double>> collection(name, m_value.doubles);
        sink.addCollection(collection);
        break;
    }
    case VECT_STRING: {
        CValueCollection<std::vector<std::string>> collection(name, m_value.texts);
        sink.addCollection(collection);
        break;
    }
    case BYTE_ARRAY: {
        SERI::CSimpleAttribute<BTI::CByteArray> attribute(name, m_value.bytes);
        sink.addSimpleAttribute(attribute);
        break;
    }
    default:
        break;
    }
}

void CVariant::CStreamer::describe(SERI::ISerContext& sink)
{
    if (isReading()) {
        describeRead(sink);
        return;
    }
    CVariant* variant = m_slot != nullptr ? *m_slot : nullptr;
    std::uint16_t type = variant != nullptr ? static_cast<std::uint16_t>(variant->getType()) : 0;
    SERI::CSimpleAttribute<std::uint16_t> typeAttribute("VARIANT_TYPE", &type);
    sink.addSimpleAttribute(typeAttribute);
    if (variant != nullptr && type != EMPTY)
        variant->describeValue(sink, "VARIANT_VALUE");
}

void CVariant::CStreamer::describeRead(SERI::ISerContext& sink)
{
    ZEL_ASSERT(m_slot != nullptr && *m_slot == nullptr);
    std::uint16_t type = 0;
    SERI::CSimpleAttribute<std::uint16_t> typeAttribute("VARIANT_TYPE", &type);
    sink.addSimpleAttribute(typeAttribute);
    SERI::IStreamer& streamer = getStreamer();
    if (!streamer.isGood() || type == EMPTY || type == kNoHandle)
        return;
    if (type > BYTE_ARRAY) {
        traceError("VARIANT: unknown VARIANT_TYPE " + std::to_string(type));
        streamer.setState(SERI::IStreamer::eBadFormat);
        return;
    }
    // Nobody holds the new variant yet: the caller takes the first reference.
    CVariant* variant = createDefault(type);
    variant->describeValue(sink, "VARIANT_VALUE");
    // A value that did not read leaves the slot empty; a slot that was not
    // empty (a fault of the caller) is not overwritten.
    if (!streamer.isGood()) {
        traceError("VARIANT: VARIANT_VALUE of type " + std::to_string(type) + " not read");
        delete variant;
        return;
    }
    if (m_slot == nullptr || *m_slot != nullptr) {
        delete variant;
        return;
    }
    *m_slot = variant;
}

} // namespace PARI
