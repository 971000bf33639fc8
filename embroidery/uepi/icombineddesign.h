#pragma once

#include "embroidery/uepi/idesign.h"
#include "embroidery/uepi/idesigniterator.h"
#include "embroidery/uepi/idesignoptimizer.h"

#include <cstdint>

namespace PARI {
class CParameter;
class CRwParamSet;
} // namespace PARI
namespace PCC {
class CCatalogNode;
}
namespace SERI {
class IInputStreamer;
class IOutputStreamer;
} // namespace SERI

namespace UEPI {

class IStopLayer;

// The document of the embroidery screens: designs stitched one after the
// other. An insert id above 0 inserts after that element (at the end when
// there is none), 0 at the end, a negative id at the front.
class ICombinedDesign : public IDesign {
public:
    virtual IDesign* addDesign(IDesign* design, std::int32_t atId) = 0;
    virtual IDesign* addDesignFromStitches(CIteratorAccess<IStitchIterator*>& stitches, std::int32_t atId) = 0;
    virtual IDesign* cloneDesign(std::int32_t id, std::int32_t atId) = 0;
    virtual bool removeDesign(std::int32_t id) = 0;
    // The thread data of all layers as a new EBY_DESIGN_COLOR_INFORMATION,
    // one reference held for the caller.
    virtual PARI::CParameter* createColorInformation() = 0;
    virtual IDesign* findDesign(std::int32_t id);
    virtual void createDesignIterator(CIteratorAccess<IDesignIterator*>& access) = 0;
    virtual IDesign* getDesignAt(std::int32_t index);
    // Owned by the caller; null when none can be made.
    virtual IDesignOptimizer* createOptimizer(std::uint32_t mode, double minLength) = 0;
    virtual IStopLayer* getStopLayerAt(std::int32_t index);
    virtual IDesign* groupDesigns(std::int32_t id, std::int32_t count) = 0;
    virtual bool canGroupDesigns(std::int32_t id, std::int32_t count) = 0;
    virtual bool hasStops(std::int32_t id) = 0;
    virtual IDesign* loadDesignFromStream(
        SERI::IInputStreamer& reader, PARI::CRwParamSet* parameters, std::int32_t atId)
        = 0;
    virtual IDesign* loadDesign(SERI::IInputStreamer& reader, PCC::CCatalogNode* node, std::int32_t atId) = 0;
    virtual IDesign* loadAndAddLetteringDesign(
        SERI::IInputStreamer& reader, PARI::CRwParamSet* parameters, std::int32_t atId)
        = 0;
    virtual IDesign* loadAndAddLetteringDesign(SERI::IInputStreamer& reader, PCC::CCatalogNode* node, std::int32_t atId)
        = 0;
    virtual bool mergeDesigns(std::int32_t /*targetId*/, std::int32_t /*sourceId*/, bool /*appendLayers*/)
    {
        return false;
    }
    virtual bool moveDesign(std::int32_t id, bool up) = 0;
    virtual bool writeSvg(SERI::IOutputStreamer& writer, CIteratorAccess<IStitchIterator*>& outline) = 0;
    // The combination as an EXP stream; whether the writer is still good.
    virtual bool write(SERI::IOutputStreamer& writer) = 0;
    virtual bool read(SERI::IInputStreamer& reader) = 0;
    virtual IDesign* flatten() = 0;
    virtual std::int32_t splitDesign(std::int32_t& id) = 0;
};

} // namespace UEPI
