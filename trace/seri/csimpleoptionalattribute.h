#pragma once

#include "frame/ossi/ossiassert.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/serivalue.h"

namespace SERI {

// A simple attribute that may be missing from the input: the member gets
// the default first, so a read that finds no value leaves the default.
template <class T>
class CSimpleOptionalAttribute : public ISimpleAttribute {
public:
    CSimpleOptionalAttribute(const char* name, T* member, const T& defaultValue)
        : ISimpleAttribute(name), m_member(member), m_default(defaultValue)
    {
    }

    void readValue(IInputStreamer& streamer) override
    {
        ZEL_ASSERT(m_member != nullptr);
        if (m_member == nullptr)
            return;
        *m_member = m_default;
        readTyped(streamer, m_member);
    }

    void writeValue(IOutputStreamer& streamer) override
    {
        ZEL_ASSERT(m_member != nullptr);
        if (m_member != nullptr)
            writeTyped(streamer, *m_member);
    }

    ISimpleAttribute* clone() const override { return new CSimpleOptionalAttribute(*this); }
    bool hasDefaultValue() const override { return m_member != nullptr && *m_member == m_default; }
    bool isMandatory() const override { return false; }
    T* getMember() const { return m_member; }

private:
    CSimpleOptionalAttribute(const CSimpleOptionalAttribute&) = default;

    T* m_member;
    T m_default;
};

} // namespace SERI
