/*
 * Presents a chain of embroidery designs and nested combinations as one design, so a caller can
 * measure, transform, stitch or write them together. The chain starts at mFirst, and its direct
 * elements are addressed by container id. The methods that add an element take a position in atId:
 * 0 appends, -1 puts it first, and the id of an element puts it behind that one. Recalculation
 * runs design by design: mPending keeps the designs with their stop interfaces, and a progress
 * aggregator stands between them and the caller.
 */
#pragma once

#include "embroidery/uepexp/cdesigncontainer.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/iuepstopworkcb.h"
#include "parameters/pari/cparameter.h"
#include "trace/seri/iserializable.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace UEPExp {

// A forward declaration is enough, since this header only names pointers to CDesign.
class CDesign;

// The document of the embroidery screens: designs, and nested
// combinations, stitched one after the other.
class CCombinedDesign : public UEPI::ICombinedDesign,
                        public SERI::ISerializable,
                        public UEPI::IUepStopWorkCB,
                        public CDesignContainer {
public:
    // Sums the progress of the designs of one recalculation for the caller.
    class CRecalculateStitchDataProgressCB : public UEPI::IUepProgressCB {
    public:
        // Both counters start at total, so the number of designs has to be settled before the
        // first of them can answer.
        CRecalculateStitchDataProgressCB(std::int32_t total, UEPI::IUepProgressCB* user)
            : mRemaining(total)
            , mTotal(total)
            , mUser(user)
        {
        }
        void onProgress(std::int32_t percent) override;
        // Deletes the aggregator with the last design's answer.
        void onDone(bool success) override;
        // Lowers the result only. The count of outstanding answers stays as it is, so a failure
        // known early does not end the aggregator before its last answer.
        void markFailed() { mSuccess = false; }

    private:
        bool mSuccess = true;
        std::int32_t mRemaining;
        std::int32_t mTotal;
        UEPI::IUepProgressCB* mUser;
    };

    // Time the caller's thread pauses after the last design's answer.
    static constexpr unsigned kDoneDelayMs = 500;

    explicit CCombinedDesign(OMThread* context = nullptr);
    ~CCombinedDesign() override;

    // IDesignElement
    void clear() override;
    void getBoundingBox(UEPI::CBoundingBox& box, bool stitchedOnly) override;
    void createStitchIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator*>& access) override;
    // IDesign
    void addRef() override;
    void setRecalculationSettings(const UEPI::CRecalculationSettings& settings) override;
    UEPI::IDesign* clone(bool newId) override;
    // The design id and the container id are the same number, so a value from getId can be passed
    // to the methods that look an element up.
    std::int32_t getId() const override { return getContainerId(); }
    // The pointer leads into m_name and is valid only until the name changes or the combination is
    // destroyed.
    const char* getName() const override { return m_name.c_str(); }
    std::int32_t getFirstStitchIndex() override;
    UEPI::ILetteringData* getLetteringData() override { return nullptr; }
    UEPI::IStitchCoord* getCenterPoint() override;
    // Counts the leaf designs, also those inside nested combinations; getElementCount counts
    // direct elements. A nested pair beside a single design gives 3 here and 2 there.
    std::int32_t getDesignCount() override;
    std::int32_t getStitchCount() override;
    void reservedHook(std::int32_t a, std::int32_t b) override;
    void createStopLayerIterator(UEPI::CIteratorAccess<UEPI::IStopLayerIterator*>& access) override;
    void prepareStitches() override;
    std::int32_t getMissingStitchCount() const override;
    bool needsRecalculation() const override;
    // Returns null when nothing needs recalculating; progress has then already received
    // onDone(true) within the call.
    UEPI::IUepStopWorkCB* recalculate(UEPI::IUepProgressCB* progress) override;
    void refreshAutomaticTrims() override;
    void release() override;
    bool groupStopLayersByThread(std::int32_t arg) override;
    void clearStartJump() override {}
    void setName(const char* name) override;
    void setStartPoint(float x, float y) override;
    void setActiveContext(OMThread* context) override;
    void trace() override;
    void transform(const UEPI::CTransformation& transformation) override;

    // ICombinedDesign
    UEPI::IDesign* addDesign(UEPI::IDesign* design, std::int32_t atId) override;
    UEPI::IDesign* addDesignFromStitches(
        UEPI::CIteratorAccess<UEPI::IStitchIterator*>& stitches, std::int32_t atId) override;
    // The combination's own id is accepted too: the whole document is then copied and inserted
    // into itself as one nested element.
    UEPI::IDesign* cloneDesign(std::int32_t id, std::int32_t atId) override;
    bool removeDesign(std::int32_t id) override;
    // The parameter comes with one reference, which the caller has to release.
    PARI::CParameter* createColorInformation() override;
    void createDesignIterator(UEPI::CIteratorAccess<UEPI::IDesignIterator*>& access) override;
    UEPI::IDesignOptimizer* createOptimizer(std::uint32_t mode, double minLength) override;
    // A count below 1 or past the end takes all remaining elements, and the combination's own id
    // starts at the first. Returns null when fewer than two elements would be grouped.
    UEPI::IDesign* groupDesigns(std::int32_t id, std::int32_t count) override;
    bool canGroupDesigns(std::int32_t id, std::int32_t count) override;
    bool hasStops(std::int32_t id) override;
    // A design with missing stitches is returned but not added, so the caller has to compare
    // before assuming the combination holds it, and release it.
    UEPI::IDesign* loadDesignFromStream(
        SERI::IInputStreamer& reader, PARI::CRwParamSet* parameters, std::int32_t atId) override;
    UEPI::IDesign* loadDesign(SERI::IInputStreamer& reader, PCC::CCatalogNode* node, std::int32_t atId) override;
    UEPI::IDesign* loadAndAddLetteringDesign(
        SERI::IInputStreamer& reader, PARI::CRwParamSet* parameters, std::int32_t atId) override;
    UEPI::IDesign* loadAndAddLetteringDesign(
        SERI::IInputStreamer& reader, PCC::CCatalogNode* node, std::int32_t atId) override;
    bool mergeDesigns(std::int32_t targetId, std::int32_t sourceId, bool appendLayers) override;
    // Returns false when the element already stands at that end of the chain.
    bool moveDesign(std::int32_t id, bool up) override;
    bool writeSvg(SERI::IOutputStreamer& writer, UEPI::CIteratorAccess<UEPI::IStitchIterator*>& outline) override;
    bool write(SERI::IOutputStreamer& writer) override;
    bool read(SERI::IInputStreamer& reader) override;
    UEPI::IDesign* flatten() override;
    // Returns the number of pieces, or 0 when there is nothing to split. In both cases id is
    // overwritten with the id of the element in front, or 0 when there is none.
    std::int32_t splitDesign(std::int32_t& id) override;

    // ISerializable: writing emits the EXP stream; reading is not supported.
    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return "CCombinedDesign"; }
    void writeTo(SERI::IOutputStreamer& streamer) override;

    // IUepStopWorkCB: abandons every design of the running recalculation.
    void stopWork() override;

    // CDesignContainer
    CCombinedDesign* asCombinedDesign() override { return this; }
    UEPI::IDesign* asIDesign() override { return this; }
    CDesign* getFirstLeafDesign() override;
    void stripLeadingAndTrailingNonStitches() override;
    void removeStopLayersWithoutStitches() override;
    CDesignContainer* getFirstElement() const override { return mFirst; }

    // Own operations.
    // Inserts element and the elements chained behind it at the position of id.
    virtual void insertElement(CDesignContainer* element, std::int32_t id);
    virtual void hold() { setHeld(true); }
    virtual void unhold();

    OMThread* getActiveContext() const { return mContext; }
    std::int32_t getElementCount() const;
    // Unlinks a direct element without releasing it; false when it is none.
    bool unlinkElement(CDesignContainer* element);
    // The automatic trims over all elements, from the current parameter.
    void markTrimsOverAll();
    // Removes the points the preparation inserted into every element.
    void removeInsertedStitches();

private:
    CDesignContainer* findElement(std::int32_t id, CDesignContainer** before = nullptr) const;
    void releaseElements();
    UEPI::IDesign* loadFile(SERI::IInputStreamer& reader, const std::string& name, bool asStream,
        PCC::CCatalogNode* node, PARI::CRwParamSet* parameters, std::int32_t atId, bool withThreadData);
    CDesignContainer* readElement(
        SERI::IInputStreamer& reader, const std::string& name, bool asStream, std::int32_t atId);
    UEPI::IDesign* loadLettering(
        SERI::IInputStreamer& reader, bool hasSource, const PARI::CParameterPtr& characters, std::int32_t atId);
    void applyThreadData(CDesignContainer* element, PCC::CCatalogNode* node, PARI::CRwParamSet* parameters);
    void purgeAndPrepare();
    void writeStream(SERI::IOutputStreamer& writer);

    std::string m_name;
    std::int32_t mTrimDistance = -1;
    OMThread* mContext = nullptr;
    // Null for an empty combination.
    CDesignContainer* mFirst = nullptr;
    // The designs of the running recalculation with their stop interfaces.
    std::vector<std::pair<CDesign*, UEPI::IUepStopWorkCB*>> mPending;
};

// Holds or releases an element as its kind does.
void holdElement(CDesignContainer* element);
void unholdElement(CDesignContainer* element);

} // namespace UEPExp
