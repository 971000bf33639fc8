#pragma once

#include "frame/ossi/ossiassert.h"
#include "trace/seri/isimpleattribute.h"
#include "trace/seri/serivalue.h"

namespace SERI {

// A simple attribute that may be missing from the input: the member gets
// the default first, so a read that finds no value leaves the default.
template <class T> class CSimpleOptionalAttribute : public ISimpleAttribute {
public:
    CSimpleOptionalAttribute(const char* name, T* member, const T& defaultValue)
        : ISimpleAttribute(name)
        , mMember(member)
        , mDefault(defaultValue)
    {
    }

    void readValue(IInputStreamer& streamer) override
    {
        ZEL_ASSERT(mMember != nullptr);
        if (mMember == nullptr)
            return;
        *mMember = mDefault;
        readTyped(streamer, mMember);
    }

    void writeValue(IOutputStreamer& streamer) override
    {
        ZEL_ASSERT(mMember != nullptr);
        if (mMember != nullptr)
            writeTyped(streamer, *mMember);
    }

    ISimpleAttribute* clone() const override { return new CSimpleOptionalAttribute(*this); }
    bool hasDefaultValue() const override { return mMember != nullptr && *mMember == mDefault; }
    bool isMandatory() const override { return false; }
    T* getMember() const { return mMember; }

private:
    CSimpleOptionalAttribute(const CSimpleOptionalAttribute&) = default;

    T* mMember;
    T mDefault;
};

} // namespace SERI
