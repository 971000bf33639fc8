#pragma once

#include <atomic>
#include <cstdint>

namespace UEPI {
class IDesign;
}

namespace UEPExp {

class CCombinedDesign;
class CDesign;
class CStopLayer;

// Links design elements into the element list of a combined design; gives
// each element its id and reference count.
class CDesignContainer {
public:
    CDesignContainer();
    virtual ~CDesignContainer();
    CDesignContainer(const CDesignContainer&) = delete;
    CDesignContainer& operator=(const CDesignContainer&) = delete;

    // A combined design answers itself.
    virtual CCombinedDesign* asCombinedDesign() { return nullptr; }
    virtual CDesign* asDesign() { return nullptr; }
    virtual UEPI::IDesign* asIDesign() { return nullptr; }
    virtual CDesign* getFirstLeafDesign() { return nullptr; }
    virtual void refreshAutomaticTrims() {}
    virtual void stripLeadingAndTrailingNonStitches() {}
    virtual void removeStopLayersWithoutStitches() {}

    // The stop layers a stitch iterator walks (null for a container without
    // its own layers).
    virtual CStopLayer* getFirstStopLayer() const { return nullptr; }
    // The head of a combination's element list.
    virtual CDesignContainer* getFirstElement() const { return nullptr; }
    // The leaf design after this one, depth first, without leaving end (null:
    // up to the top).
    CDesignContainer* getNextInWalk(const CDesignContainer* end = nullptr) const;
    // The first leaf design at or after c, depth first, within end.
    static CDesignContainer* firstLeafFrom(CDesignContainer* c, const CDesignContainer* end);

    // Design elements alive in the process.
    static std::int32_t getLiveCount();

    std::int32_t getContainerId() const { return mId; }
    void setContainerId(std::int32_t id) { mId = id; }
    bool isHeld() const { return mHeld; }
    void setHeld(bool held) { mHeld = held; }
    CDesignContainer* getNextElement() const { return mNext; }
    void setNextElement(CDesignContainer* next) { mNext = next; }
    CDesignContainer* getParent() const { return mParent; }
    void setParent(CDesignContainer* parent) { mParent = parent; }

protected:
    std::int32_t incrementRef();
    std::int32_t decrementRef();
    std::int32_t getRefCount() const { return mRefCount.load(); }

private:
    std::int32_t mId;
    std::atomic<std::int32_t> mRefCount { 0 };
    bool mHeld = false;
    CDesignContainer* mNext = nullptr;
    CDesignContainer* mParent = nullptr;
};

} // namespace UEPExp
