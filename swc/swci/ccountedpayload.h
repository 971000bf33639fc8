#pragma once

#include "frame/mmu/crcptr.h"

#include <type_traits>

namespace SWCI {

// One counted reference that a message carries for a type it only names:
// the reference is taken and later released through the complete type of
// the sender's side, and handed out again as a new counted reference.
template <class Base> class CCountedPayload {
public:
    CCountedPayload() = default;
    template <class R> explicit CCountedPayload(R* object)
    {
        static_assert(std::is_base_of_v<Base, R>);
        if (object == nullptr)
            return;
        object->addRef();
        mObject = object;
        mRelease = [](Base* held) { static_cast<R*>(held)->release(); };
    }
    ~CCountedPayload()
    {
        if (mObject != nullptr)
            mRelease(mObject);
    }
    CCountedPayload(const CCountedPayload&) = delete;
    CCountedPayload& operator=(const CCountedPayload&) = delete;

    // R must be the type the sender gave, or a base of it.
    template <class R> MMU::CRcPtr<R> get() const { return MMU::CRcPtr<R>(static_cast<R*>(mObject)); }
    bool isSet() const { return mObject != nullptr; }

private:
    Base* mObject = nullptr;
    void (*mRelease)(Base*) = nullptr;
};

} // namespace SWCI
