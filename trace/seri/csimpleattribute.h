#pragma once

#include "frame/ossi/ossiassert.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/serivalue.h"

namespace SERI {

// A simple attribute over a member of type T.
template <class T>
class CSimpleAttribute : public ISimpleAttribute {
public:
    CSimpleAttribute(const char* name, T* member, bool mandatory = true)
        : ISimpleAttribute(name), m_member(member), m_mandatory(mandatory)
    {
    }

    void readValue(IInputStreamer& streamer) override
    {
        ZEL_ASSERT(m_member != nullptr);
        if (m_member != nullptr)
            readTyped(streamer, m_member);
    }

    void writeValue(IOutputStreamer& streamer) override
    {
        ZEL_ASSERT(m_member != nullptr);
        if (m_member != nullptr)
            writeTyped(streamer, *m_member);
    }

    ISimpleAttribute* clone() const override { return new CSimpleAttribute(*this); }
    bool isMandatory() const override { return m_mandatory; }
    T* getMember() const { return m_member; }

private:
    CSimpleAttribute(const CSimpleAttribute&) = default;

    T* m_member;
    bool m_mandatory;
};

} // namespace SERI
