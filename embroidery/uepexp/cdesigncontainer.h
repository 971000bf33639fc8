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

    std::int32_t getContainerId() const { return m_id; }
    void setContainerId(std::int32_t id) { m_id = id; }
    bool isHeld() const { return m_held; }
    void setHeld(bool held) { m_held = held; }
    CDesignContainer* getNextElement() const { return m_next; }
    void setNextElement(CDesignContainer* next) { m_next = next; }
    CDesignContainer* getParent() const { return m_parent; }
    void setParent(CDesignContainer* parent) { m_parent = parent; }

    static std::int32_t getLiveCount();

protected:
    std::int32_t incrementRef();
    std::int32_t decrementRef();
    std::int32_t getRefCount() const { return m_refCount.load(); }

private:
    std::int32_t m_id;
    std::atomic<std::int32_t> m_refCount{0};
    bool m_held = false;
    CDesignContainer* m_next = nullptr;
    CDesignContainer* m_parent = nullptr;
};

} // namespace UEPExp
