#pragma once

#include <atomic>
#include <cstdint>

namespace SERI {
class IComplexType;
}

namespace PLAI {

// A change applied to every stored object of a class: the storage handler
// loads each object into the operator's target, lets it apply the change
// and stores its result. Counted: the object deletes itself with its last
// reference (hold it through MMU::CRcPtr).
class IInstanceUpdateOperator {
public:
    IInstanceUpdateOperator() = default;
    IInstanceUpdateOperator(const IInstanceUpdateOperator&) = delete;
    IInstanceUpdateOperator& operator=(const IInstanceUpdateOperator&) = delete;
    virtual ~IInstanceUpdateOperator() = default;

    // The object the next instance is loaded into; null skips the instance.
    virtual SERI::IComplexType* getTarget() = 0;
    // The object to store after the change; null stores nothing.
    virtual SERI::IComplexType* getResult() = 0;
    // Applies the change to the loaded instance.
    virtual bool apply() = 0;

    void addRef() { mCount.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

private:
    std::atomic<std::int32_t> mCount { 0 };
};

} // namespace PLAI
