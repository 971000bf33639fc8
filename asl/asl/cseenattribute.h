#pragma once

#include "trace/seri/isimpleattribute.h"
#include "trace/seri/serivalue.h"

namespace ASL {

// An optional value that tells whether a read found it: a describe that
// neither read nor wrote it was a read of an object without it.
template <class T> class CSeenAttribute : public SERI::ISimpleAttribute {
public:
    CSeenAttribute(const char* name, T* member)
        : ISimpleAttribute(name)
        , mMember(member)
    {
    }
    void readValue(SERI::IInputStreamer& streamer) override
    {
        SERI::readTyped(streamer, mMember);
        mTouched = true;
    }
    void writeValue(SERI::IOutputStreamer& streamer) override
    {
        SERI::writeTyped(streamer, *mMember);
        mTouched = true;
    }
    bool isMandatory() const override { return false; }
    bool wasTouched() const { return mTouched; }

private:
    T* mMember;
    bool mTouched = false;
};

} // namespace ASL
