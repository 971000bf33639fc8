/*
 * Ties a name to a variable of type T, so that a streamer can read or write it through the untyped
 * attribute interface. It holds only a pointer, so the variable must outlive the attribute.
 */
#pragma once

#include "frame/ossi/ossiassert.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/serivalue.h"

namespace SERI {

// A simple attribute over a member of type T.
template <class T> class CSimpleAttribute : public ISimpleAttribute {
public:
    CSimpleAttribute(const char* name, T* member, bool mandatory = true)
        : ISimpleAttribute(name)
        , mMember(member)
        , mMandatory(mandatory)
    {
    }

    void readValue(IInputStreamer& streamer) override
    {
        ZEL_ASSERT(mMember != nullptr);
        if (mMember != nullptr)
            readTyped(streamer, mMember);
    }

    void writeValue(IOutputStreamer& streamer) override
    {
        ZEL_ASSERT(mMember != nullptr);
        if (mMember != nullptr)
            writeTyped(streamer, *mMember);
    }

    // The copy points at the same variable, so a read through the clone changes the original
    // member.
    ISimpleAttribute* clone() const override { return new CSimpleAttribute(*this); }
    bool isMandatory() const override { return mMandatory; }
    T* getMember() const { return mMember; }

private:
    // Private, so outside code copies through clone.
    CSimpleAttribute(const CSimpleAttribute&) = default;

    T* mMember;
    bool mMandatory;
};

} // namespace SERI
