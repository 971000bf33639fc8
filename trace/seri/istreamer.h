#pragma once

#include "frame/mmu/cgenericrcptr.h"
#include "trace/seri/isimpleattribute.h"

#include <cstdint>
#include <vector>

namespace SERI {

class CComplexAttribute;
class ICollectionAttribute;
class IComplexType;
class IReference;
class ISerContext;

using TDeferredList = std::vector<IReference*>;
using TAliasList = std::vector<MMU::CGenericRCPtr<ISimpleAttribute>>;

// What every serialisation form has in common: the state, the alias list
// and the five entries through which objects are walked.
class IStreamer {
public:
    enum EState : int {
        eGood = 1,
        eIOError = 2, // the underlying reader or writer failed
        eBadFormat = 3, // the data has not the expected form
    };

    IStreamer() = default;
    virtual ~IStreamer();
    IStreamer(const IStreamer&) = delete;
    IStreamer& operator=(const IStreamer&) = delete;

    virtual void streamInPlace(IComplexType& object) = 0;
    virtual void streamComplexAttribute(CComplexAttribute& attribute) = 0;
    virtual void streamCollection(ICollectionAttribute& collection) = 0;
    virtual void streamObject(IComplexType& object) = 0;
    virtual void streamSimpleAttribute(ISimpleAttribute& attribute) = 0;
    virtual void endAttributes() = 0;
    virtual ISerContext& beginAttributes() = 0;
    virtual bool resolveDeferred() = 0;
    virtual std::int32_t getPosition() = 0;
    virtual bool isGood() = 0;
    virtual void addDeferred(IReference* reference);
    virtual int getState() const { return mState; }
    virtual void seek(std::int32_t) {}
    virtual TDeferredList* getDeferredList() { return nullptr; }

    // Grows only; readers note its length before a read and take what
    // was appended during it.
    TAliasList& getAliasList() { return mAliases; }
    const TAliasList& getAliasList() const { return mAliases; }

    // A failed streamer never becomes good again.
    void setState(int state);

    // State 3 and the warning "<name> : BadFormat Error during streaming at
    // position <n>" (without a name: "BadFormat Error during ...").
    void reportBadFormat(const char* name);

private:
    TAliasList mAliases;
    int mState = eGood;
};

} // namespace SERI
