/*
 * Keeps the accumulated transformation of a design side by side with the figures derived for
 * display, so readers take stored numbers instead of decomposing a matrix. A change enters with a
 * kind and two amounts, and the private steps each stand for one sort of change, such as a move, a
 * turn or a mirror. Point-based positioning has state of its own: a first point, a start and a
 * current second point, and a separate transformation. The value getters hand out stored members
 * and recompute nothing, so what they return is as fresh as the last update.
 */
#pragma once

#include "embroidery/uepi/crecalculationsettings.h"
#include "embroidery/uepi/ctransformation.h"
#include "frame/mmu/crcptr.h"

#include <atomic>
#include <cstdint>

namespace UEPI {
class IDesign;
}

namespace UIF {
class CUIFWidget;
}

namespace UICEby {

class CDesignPositioningDrawer;
class CUICEbyCombinedDesign;
class IUICEbyDrawer;

// The transformation record of one design of the document, or of the
// combined design as a whole: what was applied since the last reset, the
// values the screens show, the design's centre and its position relative to
// the hoop. Every transformation kind 0..27 enters through
// applyTransformation. Counted; UI thread (only the count is atomic).
class CDesignTransformationShare {
public:
    static constexpr std::int32_t kKindCount = 28;

    CDesignTransformationShare(CUICEbyCombinedDesign* document, UEPI::IDesign* design);
    // A copy would duplicate the reference count and the raw drawer pointer, so the object is
    // shared by reference only.
    CDesignTransformationShare(const CDesignTransformationShare&) = delete;
    CDesignTransformationShare& operator=(const CDesignTransformationShare&) = delete;
    virtual ~CDesignTransformationShare();

    void addRef();
    void release();

    // The positioning overlay, drawn for the selected design.
    virtual void draw(UIF::CUIFWidget* widget, IUICEbyDrawer* viewDrawer);
    // The user picked a stitch: the needle's point becomes the next cross
    // line.
    virtual void markNeedlePoint();
    CDesignPositioningDrawer* getPositioningDrawer() const { return mDrawer; }

    // Both amounts are floats whatever the kind, although moves are counted in whole units; a
    // float holds whole numbers exactly only up to 16777216.
    void applyTransformation(std::int32_t kind, float x, float y);
    void resetTransformations();
    void resetPositioning(bool undoPositioning);
    void updatePosition(bool recomputeCentre, bool keepOrigin);
    void propagate(bool recompute);

    void setFirstPoint(std::int32_t x, std::int32_t y);
    void setSecondPointStart(std::int32_t x, std::int32_t y);
    void setSecondPoint(std::int32_t x, std::int32_t y);
    void clearPoints();
    // Both coordinates must differ from -1, so a point such as (-1, 250) reads as not set.
    bool hasFirstPoint() const { return mFirstPointX != -1 && mFirstPointY != -1; }
    // Judged by the positioning transformation alone: having a first point does not yet make the
    // design positioned.
    bool isPositioned() const { return !mPositioningTransformation.isIdentity(); }

    // The raw pointer carries no reference of its own; a caller that keeps it beyond the life of
    // this object must take one.
    UEPI::IDesign* getDesign() const { return mDesign.get(); }
    // A reference to the live member, which shows later changes too; copy it to compare before and
    // after.
    const UEPI::CTransformation& getTransformation() const { return mTransformation; }
    std::int32_t getPositionX() const { return mPositionX; }
    std::int32_t getPositionY() const { return mPositionY; }
    std::int32_t getCentreX() const { return mCentreX; }
    std::int32_t getCentreY() const { return mCentreY; }
    float getAngle() const { return mAngle; }
    float getUniformPercent() const { return mUniformPercent; }
    float getWidthPercent() const { return mWidthPercent; }
    float getHeightPercent() const { return mHeightPercent; }
    // These three setters store the shown percentage and nothing else: neither the transformation
    // nor the design is touched.
    void setWidthPercent(float value) { mWidthPercent = value; }
    void setHeightPercent(float value) { mHeightPercent = value; }
    void setUniformPercent(float value) { mUniformPercent = value; }
    bool isMirroredHorizontally() const { return mMirroredHorizontally; }
    bool isMirroredVertically() const { return mMirroredVertically; }
    double getLetteringBend() const { return mLetteringBend; }
    std::int32_t getLetteringSpacing() const { return mLetteringSpacing; }
    const UEPI::CRecalculationSettings& getRecalculationSettings() const { return mRecalculationSettings; }
    std::int32_t getFirstPointX() const { return mFirstPointX; }
    std::int32_t getFirstPointY() const { return mFirstPointY; }
    std::int32_t getSecondPointStartX() const { return mSecondPointStartX; }
    std::int32_t getSecondPointStartY() const { return mSecondPointStartY; }
    std::int32_t getSecondPointX() const { return mSecondPointX; }
    std::int32_t getSecondPointY() const { return mSecondPointY; }

private:
    void move(std::int32_t dx, std::int32_t dy);
    void turn(double degrees);
    void resize(std::int32_t kind, float delta);
    void mirror(bool horizontally, bool on);
    void positioningMove(std::int32_t dx, std::int32_t dy);
    void secondPointStep(std::int32_t dx, std::int32_t dy);
    void recalculation(std::int32_t kind, float x);
    void bend(double value);
    void spacing(double value);

    // transformation := S after transformation, the design and the centre.
    void applyScratch();
    void refreshPosition();
    void recomputeCentre();
    void recomputeShownValues();
    void finish(std::int32_t reason);
    void refreshDocument(std::int32_t reason);
    void handRecalculationSettings(float factor);
    void translateBackTo(std::int32_t centreX, std::int32_t centreY);
    static double reduceTurns(double degrees);

    // Members are initialised in the order declared here, whatever the constructor's list says, so
    // the initialiser of mDesign must not read mDocument.
    UEPI::CTransformation mTransformation;
    MMU::CRcPtr<UEPI::IDesign> mDesign;
    std::int32_t mOriginX = 0;
    std::int32_t mOriginY = 0;
    bool mMirroredHorizontally = false;
    bool mMirroredVertically = false;
    double mLetteringBend = 0.0;
    std::int32_t mLetteringSpacing = 0;
    std::int32_t mCentreX = 0;
    std::int32_t mCentreY = 0;
    std::int32_t mPositionX = 0;
    std::int32_t mPositionY = 0;
    // -1 marks a coordinate as not set, here and in the second point's fields below.
    std::int32_t mFirstPointX = -1;
    std::int32_t mFirstPointY = -1;
    float mAngle = 0.0F;
    std::int32_t mSecondPointStartX = -1;
    std::int32_t mSecondPointStartY = -1;
    std::int32_t mSecondPointX = -1;
    std::int32_t mSecondPointY = -1;
    UEPI::CTransformation mPositioningTransformation;
    float mWidthPercent = 100.0F;
    float mUniformPercent = 100.0F;
    float mHeightPercent = 100.0F;
    UEPI::CRecalculationSettings mRecalculationSettings;
    // Starts at 0, not 1: a new object belongs to nobody until the first addRef.
    std::atomic<std::int32_t> mReferenceCount { 0 };
    CDesignPositioningDrawer* mDrawer = nullptr;
    // A plain pointer without a default: the constructor has to set it, and it does not keep the
    // document alive.
    CUICEbyCombinedDesign* mDocument;
    UEPI::CTransformation mScratch;
    double mRequestedBend = 0.0;
};

} // namespace UICEby
