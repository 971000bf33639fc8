#pragma once

#include "parameters/pari/cparameter.h"
#include "peg/PegTypes.h"
#include "swc/swci/csewcombinationstitches.h"
#include "ui/uici/iuiaction.h"
#include "ui/uif/iuifbitmapprovider.h"
#include "ui/uif/iuiftextprovider.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PegBitmap;

namespace UIF {
class CUIFWidget;
}

namespace UICSew {

class CUICSewStitchView;

// From stitch coordinates (micrometres) to screen pixels. A plain value.
// The arithmetic runs in 64 bits and the results are kept within the kit's
// coordinate range, so metres of stitches at a large zoom never wrap.
struct CStitchMapping {
    std::int32_t pivotMinX = 0;
    std::int32_t pivotMaxX = 0;
    bool rotated = false;
    std::int32_t scaleNumX = 1;
    std::int32_t scaleNumY = 1;
    std::int32_t targetX = 0;
    std::int32_t targetY = 0;
    std::int32_t scaleDenX = 1;
    std::int32_t scaleDenY = 1;
    std::int32_t sourceX = 0;
    std::int32_t sourceY = 0;
    float zoom = 1.0F;

    // The screen values stay within this, on either side of 0.
    static constexpr std::int64_t kScreenLimit = 30000;

    void reset() { *this = CStitchMapping(); }
    PegPoint toScreen(std::int32_t x, std::int32_t y) const;
    // A factor that truncates to 0 gives the source origin.
    void toSource(std::int32_t screenX, std::int32_t screenY, std::int32_t& x, std::int32_t& y) const;
    void fit(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY, std::int32_t left,
        std::int32_t top, std::int32_t right, std::int32_t bottom, bool keepAspect);
    void fitRotated(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY, std::int32_t left,
        std::int32_t top, std::int32_t right, std::int32_t bottom, bool keepAspect);
    void setScale(std::int32_t num, std::int32_t den)
    {
        scaleNumX = scaleNumY = num;
        scaleDenX = scaleDenY = den;
    }
    void setZoom(float z) { zoom = z; }
    // trunc(scaleNumX * zoom) and its Y twin.
    std::int64_t factorX() const;
    std::int64_t factorY() const;
};

// A colour word 0xTTRRGGBB (T a transparency, 0 opaque).
using TColour = std::uint32_t;
constexpr TColour rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t t = 0)
{
    return (t << 24) | (r << 16) | (g << 8) | b;
}

// The style flags of a preview widget.
namespace PreviewStyle {
    constexpr std::uint16_t kDetail = 0x0001;
    constexpr std::uint16_t kRanges = 0x0002;
    constexpr std::uint16_t kSelectionBand = 0x0004;
    constexpr std::uint16_t kCurrentSegment = 0x0010;
    constexpr std::uint16_t kMultiMove = 0x0020;
    constexpr std::uint16_t kFitWhenLeaving = 0x0040;
    constexpr std::uint16_t kGrid = 0x0080;
    constexpr std::uint16_t kInsertMarker = 0x0100;
    constexpr std::uint16_t kRepeated = 0x0200;
    constexpr std::uint16_t kEmphasis = 0x0400;
    constexpr std::uint16_t kBalanced = 0x0800;
    constexpr std::uint16_t kTurned = 0x1000;
    constexpr std::uint16_t kFitAll = 0x2000;
    constexpr std::uint16_t kRangesOnly = 0x4000;
    constexpr std::uint16_t kTurnedAspect = 0x8000;
} // namespace PreviewStyle

// The base of the stitch previews: the mapping into a widget, the drawing
// sequence, the relief, the thumbnails, the pattern-type icons, the extent
// text and the listeners. UI thread only.
class CUICSewStitchSnapshot {
public:
    // Told when a new combination stitch list replaces the patterns.
    class ISewStitchSnapshotCB {
    public:
        virtual ~ISewStitchSnapshotCB() = default;
        virtual void onStitchesChanged(const SWCI::RcSewCombinationStitchesPtr& stitches) { (void)stitches; }
    };

    // Draws its snapshot directly on the widget, or through the view of the
    // widget's name. No picture of its own.
    class CDrawer : public UIF::IUIFBitmapProvider {
    public:
        explicit CDrawer(CUICSewStitchSnapshot* snapshot)
            : mSnapshot(snapshot)
        {
        }
        PegBitmap* getBitmap() override { return nullptr; }
        void drawDirect(PegThing* thing) override;
        void detach() { mSnapshot = nullptr; }

    private:
        CUICSewStitchSnapshot* mSnapshot;
    };

    // "%dx%d": the size in whole millimetres, built on every request.
    class CTextProviderExtent : public UIF::IUIFTextProvider {
    public:
        explicit CTextProviderExtent(CUICSewStitchSnapshot* snapshot)
            : mSnapshot(snapshot)
        {
        }
        const char* getText() override;
        void detach() { mSnapshot = nullptr; }

    private:
        CUICSewStitchSnapshot* mSnapshot;
        std::string mText;
    };

    // The process-wide icons of the special pattern types.
    class CPatternTypeIcons {
    public:
        struct CIcon {
            std::int32_t patternType = 0;
            UIF::IUIFBitmapProvider* provider = nullptr;
        };
        static CPatternTypeIcons& getInstance();
        UIF::IUIFBitmapProvider* findIcon(std::int32_t patternType) const;
        // One more reference to the provider.
        void add(std::int32_t patternType, UIF::IUIFBitmapProvider* provider);
        // Lets go of every entry; the UI's end calls it.
        void clear();
        std::size_t getCount() const { return mIcons.size(); }

    private:
        std::vector<CIcon> mIcons;
    };

    class CActionSetPatternTypeIcon : public UICI::IUIAction {
    public:
        CActionSetPatternTypeIcon(std::int32_t patternType, UIF::IUIFBitmapProvider* provider,
            CPatternTypeIcons& registry = CPatternTypeIcons::getInstance());
        ~CActionSetPatternTypeIcon() override;
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        std::int32_t mPatternType;
        UIF::IUIFBitmapProvider* mProvider = nullptr;
        CPatternTypeIcons& mRegistry;
    };

    // The process-wide preview settings.
    struct Settings {
        static inline std::int32_t minimumExtent = 5500;
        static inline TColour lineColour = rgb(50, 50, 50);
        static inline TColour rangeColour = rgb(180, 180, 180);
        static inline std::int32_t followWindowMin = -4500;
        static inline std::int32_t followWindowMax = 4500;
        static inline std::int32_t centreMarkSize = 9;
        static void reset();
    };
    // Value at least 1 (else an assertion); true when it changed.
    static bool setMinimumExtent(std::int32_t value);
    // max(minimumExtent, 5500).
    static std::int32_t fixedExtent();
    // Every process-wide registry of the previews and views emptied, the
    // settings back to their start; the UI's end calls it before the kit
    // and the channels go.
    static void releaseRegistries();

    CUICSewStitchSnapshot();
    virtual ~CUICSewStitchSnapshot();
    CUICSewStitchSnapshot(const CUICSewStitchSnapshot&) = delete;
    CUICSewStitchSnapshot& operator=(const CUICSewStitchSnapshot&) = delete;

    virtual void computeMapping(UIF::CUIFWidget& widget, CStitchMapping& mapping);
    virtual void drawStitches(const CStitchMapping& mapping, UIF::CUIFWidget& widget, bool singleRepetition);
    void draw(UIF::CUIFWidget& widget);
    virtual void getExtents(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY, std::int32_t& maxY,
        bool balanced, bool allRepetitionsOff)
        = 0;
    virtual void getStitchPosition(std::int32_t patternIndex, std::int32_t segmentIndex, std::int32_t stitchIndex,
        std::int32_t& x, std::int32_t& y)
        = 0;
    virtual bool hasSidewayMotion() = 0;
    virtual bool allowsRotation() { return true; }
    virtual void notifyChanged() = 0;
    virtual void drawInView(UIF::CUIFWidget& widget, CUICSewStitchView& view);
    virtual void setUseDefaultLayer(bool useDefault);

    CDrawer* getDrawer() const { return mDrawer; }
    CTextProviderExtent* getExtentText();
    void registerListener(ISewStitchSnapshotCB* cb, bool add);
    const std::vector<ISewStitchSnapshotCB*>& getListeners() const { return mListeners; }
    std::int32_t getParameterLayer() const { return mParameterLayer; }

    PARI::CParameterPtr renderThumbnailImpl(
        std::int32_t width, std::int32_t height, bool rotated, bool keepAspect, bool useSaveView);
    PARI::CParameterPtr renderHistoryThumbnailImpl(std::int32_t width, std::int32_t height);
    void applyRelief(UIF::CUIFWidget& widget, bool strong);
    void drawThroughView(UIF::CUIFWidget& widget, CUICSewStitchView& view);
    // The 10 mm grid over the widget in the colour.
    static void drawGrid(const CStitchMapping& mapping, const PegRect& rect, TColour colour);
    // Shadow relief around pixels of exactly key on the widget's pixels.
    void applyShadowRelief(const PegRect& rect, TColour key, TColour upperLeft, TColour lowerRight);

protected:
    // The latest published parameter read in the preview's layer, copied
    // out while it is held: a newer publication frees the old one.
    std::optional<bool> readBool(std::int32_t id) const;
    std::optional<std::int32_t> readInt(std::int32_t id) const;
    std::optional<double> readDouble(std::int32_t id) const;
    std::optional<std::vector<double>> readDoubles(std::int32_t id) const;
    std::optional<std::vector<std::int32_t>> readInts(std::int32_t id) const;
    // The bitmap that the current thumbnail draws into, none on screen.
    PegBitmap* getTarget() const { return mTarget; }
    // The pixel rows of the widget area: the thumbnail's bitmap or the frame.
    std::int32_t mParameterLayer = 2;

private:
    // The reads above: the value converted while its parameter is held.
    template <typename T>
    std::optional<T> readAs(std::int32_t id, std::optional<T> (*convert)(const PARI::CVariant&)) const;
    // The extents of a thumbnail of that size; false for a size it cannot have.
    bool thumbnailExtents(std::int32_t width, std::int32_t height, std::int32_t& minX, std::int32_t& maxX,
        std::int32_t& minY, std::int32_t& maxY);
    void drawBand(const CStitchMapping& mapping, UIF::CUIFWidget& widget);

    CDrawer* mDrawer = nullptr;
    CTextProviderExtent* mExtentText = nullptr;
    std::vector<ISewStitchSnapshotCB*> mListeners;
    PegBitmap* mTarget = nullptr;
};

// A bitmap loaded once by name (transparent white); none when it cannot be
// loaded, and the next call tries again.
PegBitmap* namedBitmap(const char* name);
// Lets go of the bitmaps loaded by name.
void releaseNamedBitmaps();

} // namespace UICSew
