/*
 * Defines the interface through which the screens handle one design: its stitches, layers, name,
 * recalculation and handles. Nearly everything is left to the implementing class; the base itself
 * only holds the two handle collections and the non-virtual forwarders to them. Lifetime is shared
 * through addRef and release, whose counting is also left to the implementation.
 */
#pragma once

#include "embroidery/uepi/crecalculationsettings.h"
#include "embroidery/uepi/ctransformation.h"
#include "embroidery/uepi/iboxpointcollection.h"
#include "embroidery/uepi/idesignelement.h"
#include "embroidery/uepi/ifreemarkerpointcollection.h"
#include "embroidery/uepi/istoplayeriterator.h"
#include "embroidery/uepi/iuepprogresscb.h"
#include "embroidery/uepi/iuepstopworkcb.h"

#include <cstdint>
#include <memory>

// Declared outside UEPI on purpose: inside the namespace the name would denote a different type.
class OMThread;

namespace UEPI {

class ILetteringData;

// One design as the embroidery screens see it.
class IDesign : public IDesignElement {
public:
    virtual void addRef() = 0;
    virtual void setRecalculationSettings(const CRecalculationSettings& settings) = 0;
    virtual IDesign* clone(bool newId) = 0;
    // The base does not call this by itself; after a change of geometry the box handles keep their
    // places until they are refitted here or transformed.
    virtual void updateBoxPoints();
    virtual void updateFreeMarkers();
    virtual std::int32_t getId() const = 0;
    virtual const char* getName() const = 0;
    virtual std::int32_t getFirstStitchIndex() = 0;
    virtual ILetteringData* getLetteringData() = 0;
    virtual IStitchCoord* getCenterPoint() = 0;
    virtual std::int32_t getDesignCount() = 0;
    virtual std::int32_t getStitchCount() = 0;
    virtual void reservedHook(std::int32_t, std::int32_t) {}
    // Test access before using it: it can stay empty, which the lookups in ICombinedDesign treat
    // as nothing found.
    virtual void createStopLayerIterator(CIteratorAccess<IStopLayerIterator*>& access) = 0;
    virtual void prepareStitches() = 0;
    virtual std::int32_t getMissingStitchCount() const = 0;
    virtual bool needsRecalculation() const = 0;
    virtual IUepStopWorkCB* recalculate(IUepProgressCB* progress) = 0;
    virtual void refreshAutomaticTrims() = 0;
    // Gives up one reference; the holder must not use the pointer afterwards.
    virtual void release() = 0;
    virtual bool groupStopLayersByThread(std::int32_t arg) = 0;
    // Does nothing by default, so only a design with something to clear needs to override it.
    virtual void clearStartJump() {}
    virtual void setName(const char* name) = 0;
    virtual void setStartPoint(float x, float y) = 0;
    virtual void setActiveContext(OMThread* context) = 0;
    virtual void trace() = 0;
    virtual void transform(const CTransformation& transformation) = 0;

    // Forwarders to the handles; nothing (or null) without them.
    IStitchCoord* getBoxPoint(std::int32_t index) const;
    IStitchCoord* getFreeMarker(std::int32_t index) const;
    IStitchCoord* getSelectedBoxPoint() const;
    IStitchCoord* getSelectedFreeMarker() const;
    void setFreeMarker(float x, float y, std::int32_t index) const;
    void selectBoxPoint(std::int32_t index) const;
    void selectFreeMarker(std::int32_t index) const;

protected:
    // Owned by the design and null until a derived class fills it, which is why each forwarder
    // tests it first.
    std::unique_ptr<IBoxPointCollection> mBoxPoints;
    // Independent of mBoxPoints: either set may exist without the other.
    std::unique_ptr<IFreeMarkerPointCollection> mFreeMarkers;
};

} // namespace UEPI
