#pragma once

#include "embroidery/uepexp/cdesigncontainer.h"
#include "embroidery/uepexp/cstitchcoord.h"
#include "embroidery/uepexp/cstoplayer.h"
#include "embroidery/uepi/idesign.h"
#include "trace/seri/iserializable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace MSBI {
class CRecalcStitchList;
}
namespace SERI {
class IInputStreamer;
}

namespace UEPExp {

class CStopLayerIterator;
class CUepRecalculateStitchData;

// One recalculated stitch as the recalculation result carries it.
struct CRecalculatedRecord {
    std::int8_t dx = 0;
    std::int8_t dy = 0;
    std::uint8_t type = 0;
};

// One embroidery design: its colour layers with their stitch points, boxes,
// handles, accumulated scale and recalculation settings. Reads the EXP
// stream itself; the other formats derive from it.
class CDesign : public UEPI::IDesign, public SERI::ISerializable, public CDesignContainer {
public:
    // Passes a recalculation's progress on and stores its result.
    class CRecalculateStitchDataProgressCB : public UEPI::IUepProgressCB {
    public:
        explicit CRecalculateStitchDataProgressCB(CDesign& design)
            : mDesign(design)
        {
        }
        void onProgress(std::int32_t percent) override;
        void onDone(bool success) override;

        void attach(CUepRecalculateStitchData* client, UEPI::IUepProgressCB* user)
        {
            mClient = client;
            mUser = user;
        }

    private:
        CDesign& mDesign;
        CUepRecalculateStitchData* mClient = nullptr;
        UEPI::IUepProgressCB* mUser = nullptr;
    };

    static constexpr double kMaximumScale = 1.21;
    static constexpr double kMinimumScale = 0.9;
    // Positions beyond this many units end a parse as a format error.
    static constexpr std::int32_t kPositionLimit = 1 << 23;
    // Free points a clone needs beyond the design's own.
    static constexpr std::int32_t kCloneReserve = 1000;

    explicit CDesign(OMThread* context = nullptr);
    ~CDesign() override;

    // IDesignElement
    void clear() override;
    void getBoundingBox(UEPI::CBoundingBox& box, bool stitchedOnly) override;
    void createStitchIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator*>& access) override;
    // IDesign
    void addRef() override;
    void setRecalculationSettings(const UEPI::CRecalculationSettings& settings) override { mSettings = settings; }
    UEPI::IDesign* clone(bool newId) override;
    std::int32_t getId() const override { return getContainerId(); }
    const char* getName() const override { return m_name.empty() ? nullptr : m_name.c_str(); }
    std::int32_t getFirstStitchIndex() override;
    UEPI::ILetteringData* getLetteringData() override { return nullptr; }
    UEPI::IStitchCoord* getCenterPoint() override;
    std::int32_t getDesignCount() override { return 1; }
    std::int32_t getStitchCount() override;
    void createStopLayerIterator(UEPI::CIteratorAccess<UEPI::IStopLayerIterator*>& access) override;
    void prepareStitches() override;
    std::int32_t getMissingStitchCount() const override { return mMissing; }
    bool needsRecalculation() const override;
    UEPI::IUepStopWorkCB* recalculate(UEPI::IUepProgressCB* progress) override;
    void refreshAutomaticTrims() override;
    void release() override;
    bool groupStopLayersByThread(std::int32_t arg) override;
    void clearStartJump() override;
    void setName(const char* name) override;
    void setStartPoint(float x, float y) override;
    void setActiveContext(OMThread* context) override;
    void trace() override;
    void transform(const UEPI::CTransformation& transformation) override;

    // ISerializable: reads EXP records from the streamer; writing a single
    // design is not supported (designs are written by their combination).
    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return "CDesign"; }
    void writeTo(SERI::IOutputStreamer& streamer) override;

    // CDesignContainer
    CDesign* asDesign() override { return this; }
    UEPI::IDesign* asIDesign() override { return this; }
    CDesign* getFirstLeafDesign() override { return this; }
    void stripLeadingAndTrailingNonStitches() override;
    void removeStopLayersWithoutStitches() override;
    CStopLayer* getFirstStopLayer() const override { return mLayers; }

    // Own operations.
    virtual void hold() { setHeld(true); }
    virtual void unhold();
    // Counts the two-byte records left as the missing stitch count.
    virtual void skipRemainingRecords(SERI::IInputStreamer& stream);
    // The EXP parser: the next design when the stream goes on with one, else null.
    virtual CDesign* readStitches(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y);

    // Moves the handles too.
    void transformWithHandles(const UEPI::CTransformation& transformation);
    // Replaces the stitches by recalculated records; false (old stitches
    // kept) when they are empty or do not fit the free points.
    bool storeRecalculatedStitches(const std::vector<CRecalculatedRecord>& records);
    bool storeRecalculatedResult(const MSBI::CRecalcStitchList& records);
    // A design with the same context, scale, settings, name and parent, no layers.
    CDesign* copyWithoutLayers() const;

    // Applies INF thread data to the layers in order; false when refused.
    bool setupThreadDataFromINFData(const std::uint8_t* data, std::size_t size);
    // The same over the layers an iterator walks.
    static bool setupThreadDataFromINFData(CStopLayerIterator& layers, const std::uint8_t* data, std::size_t size);
    // The INF block of a chain of layers, or of the layers an iterator walks.
    static std::vector<std::uint8_t> createINFData(const CStopLayer* firstLayer);
    static std::vector<std::uint8_t> createINFData(CStopLayerIterator& layers);

    std::int32_t getLayerCount() const;
    CStopLayer* getLayerAt(std::int32_t index) const;
    // Appends a layer chain.
    void appendLayer(CStopLayer* layer);
    // Hands the layer chain to the caller; the design keeps none.
    CStopLayer* takeLayers();
    // Merges neighbouring layers of the same thread; the earlier layer's last
    // stitch becomes a trim set by the model.
    void mergeLayersOfSameThread();
    CUepRecalculateStitchData* getRecalculationClient() const { return mClient; }
    double getScaleX() const { return mScaleX; }
    double getScaleY() const { return mScaleY; }
    const UEPI::CRecalculationSettings& getRecalculationSettings() const { return mSettings; }
    OMThread* getActiveContext() const { return mContext; }
    void clearBoxes();
    // The name of the file being read, for the warning of a cut file.
    void setFileName(const std::string& name) { mFileName = name; }
    const std::string& getFileName() const { return mFileName; }

protected:
    // The Warning of a file whose data ends before its end record (or before
    // the stitches its header gives): what was read stays.
    void warnCutShort(const char* reader);
    // For a reader that counts what it could not store in its own way.
    void setMissingStitchCount(std::int32_t count) { mMissing = count; }

private:
    void deleteLayers();
    void releaseRecalculation();

    UEPI::CBoundingBox mStitchedBox;
    UEPI::CBoundingBox mFullBox;
    std::string m_name;
    std::string mFileName;
    double mMaxScale = kMaximumScale;
    double mMinScale = kMinimumScale;
    double mScaleX = 1.0;
    double mScaleY = 1.0;
    UEPI::CRecalculationSettings mSettings;
    std::int32_t mMissing = 0;
    OMThread* mContext = nullptr;
    CStopLayer* mLayers = nullptr;
    CRecalculateStitchDataProgressCB* mProgress = nullptr;
    CUepRecalculateStitchData* mClient = nullptr;
};

} // namespace UEPExp
