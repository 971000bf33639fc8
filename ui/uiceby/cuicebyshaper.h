#pragma once

#include "frame/mmu/crcptr.h"
#include "ui/uiceby/cdesignviewmapping.h"
#include "ui/uiceby/iuicebyshaper.h"
#include "ui/uiceby/iuiebyhoopcb.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmodelcb.h"
#include "ui/uif/cuifvaluemodel.h"
#include "ui/uif/iuifactioncb.h"
#include "ui/uif/iuifactionposcb.h"
#include "ui/uif/iuifbitmapprovider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UEPI {
class ICombinedDesign;
class IDesign;
} // namespace UEPI

namespace UIF {
class CUIFStreamedBitmapProvider;
class CUIFWidget;
} // namespace UIF

namespace UICEby {

class CUICEbyCombinedDesign;
class CUICEbyControl;

// The shaper: copies of the selected design along a shape outline from
// "eby_shapes.zip", rebuilt as "$shaping" designs of the document after
// every change, then grouped on apply. One per process. UI thread.
class CUICEbyShaper : public UIF::CUIFPresentationModel,
                      public UIF::CUIFModelCB,
                      public IUIEbyHoopCB,
                      public IUICEbyShaper {
public:
    static constexpr const char* kShapesArchive = "eby_shapes.zip";
    static constexpr const char* kCopyName = "$shaping";

    struct SPoint {
        double x = 0.0;
        double y = 0.0;
    };
    struct SPlacement {
        double angle = 0.0;
        bool valid = true;
        bool mirrored = false;
        std::int32_t number = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // The shapes of the archive as a list; its value is the chosen one.
    class CUIModelShapes : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
    public:
        // One shape: its name and its two list pictures.
        class CFile : public UIF::CUIFDefaultPresentationModel {
        public:
            explicit CFile(std::string member);
            ~CFile() override;
            UIF::IUIFBitmapProvider* getBitmapProvider() override;
            const std::string& getPath() const { return mPath; }
            const std::string& getMember() const { return mMember; }
            // The picture's path while selected or not.
            std::string imagePath(bool pressed) const;

        private:
            std::string mMember;
            std::string mPath;
            UIF::CUIFStreamedBitmapProvider* mNormal = nullptr;
            UIF::CUIFStreamedBitmapProvider* mPressed = nullptr;
        };

        CUIModelShapes();
        ~CUIModelShapes() override;
        float getValue() override { return static_cast<float>(mSelected); }
        float getMin() override { return 0.0F; }
        float getMax() override { return static_cast<float>(mFiles.size()) - 1.0F; }
        UIF::CUIFPresentationModel* getItemModel(float value) override;
        void setValue(float value) override;
        void modelChanged() override { notifyListeners(); }
        std::int32_t getSelected() const { return mSelected; }
        const std::vector<CFile*>& getFiles() const { return mFiles; }

    private:
        std::int32_t mSelected = -1;
        std::vector<CFile*> mFiles;
    };

    // The user's scale of the shape in percent, per axis.
    class CModelScale : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
    public:
        // Follows the shaper, so that every scale model of an axis reads a
        // change made through another (or through the other axis's lock).
        CModelScale(CUICEbyShaper* shaper, std::int32_t axis);
        ~CModelScale() override;
        CModelScale(const CModelScale&) = delete;
        CModelScale& operator=(const CModelScale&) = delete;
        float getValue() override;
        float getMin() override { return 10.0F; }
        float getMax() override { return 1000.0F; }
        // The size every shaping starts at, which a dial's reset gives back.
        float getDefault() override { return 100.0F; }
        void setValue(float value) override;
        void modelChanged() override { notifyListeners(); }

    private:
        CUICEbyShaper* mShaper;
        std::int32_t mAxis;
    };

    // OK (0), apply (1), cancel (2) or clean up (3).
    class CAction : public UIF::IUIFActionCB {
    public:
        CAction(CUICEbyShaper* shaper, std::int32_t kind)
            : mShaper(shaper)
            , mKind(kind)
        {
        }
        void execute(UIF::CUIFWidget* widget) override;

    private:
        CUICEbyShaper* mShaper;
        std::int32_t mKind;
    };

    // A drag moves the preview of the shape.
    class CActionMoveShape : public UIF::IUIFActionPosCB {
    public:
        explicit CActionMoveShape(CUICEbyShaper* shaper)
            : mShaper(shaper)
        {
        }
        void execute(UIF::CUIFWidget* widget, const UIF::CUIFPositionRecord& position) override;

    private:
        CUICEbyShaper* mShaper;
    };

    class CDrawer : public UIF::IUIFBitmapProvider {
    public:
        explicit CDrawer(CUICEbyShaper* shaper)
            : mShaper(shaper)
        {
        }
        PegBitmap* getBitmap() override { return nullptr; }
        void drawDirect(PegThing* thing) override;

    private:
        CUICEbyShaper* mShaper;
    };

    CUICEbyShaper(CUICEbyCombinedDesign* document, CUICEbyControl* owner);
    ~CUICEbyShaper() override;
    static CUICEbyShaper* getInstance();

    void startShaping() override;
    void endShaping(std::int32_t kind) override;
    void modelChanged() override;
    void onHoopDataChanged() override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override;

    CUIModelShapes* getShapes() const { return mShapes; }
    UIF::CUIFDefaultValueModel* getRotationMode() const { return mRotationMode; }
    UIF::CUIFDefaultValueModel* getClosedShape() const { return mClosedShape; }
    UIF::CUIFDefaultValueModel* getMirrorAlternate() const { return mMirrorAlternate; }
    UIF::CUIFDefaultValueModel* getCopyCount() const { return mCopyCount; }
    UIF::CUIFDefaultValueModel* getKeepProportions() const { return mKeepProportions; }
    // New models for the builder.
    CModelScale* createModelScale(std::int32_t axis) { return new CModelScale(this, axis); }

    void setScale(std::int32_t axis, float percent);
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    float getShapeScale() const { return mShapeScale; }
    double getSpacing() const { return mSpacing; }
    const std::vector<SPlacement>& getPlacements() const { return mPlacements; }
    void moveShape(std::int32_t dx, std::int32_t dy);
    void draw(UIF::CUIFWidget* widget);

    // The rebuild steps.
    void loadShape(bool fitToHoop);
    void computeSpacing();
    void buildPlacements();
    void createCopies();
    void applyShaping();

    // The real stitch points of the loaded shape.
    std::vector<SPoint> shapePoints() const;
    // The placements of c copies along the points.
    static std::vector<SPlacement> placementsAlong(const std::vector<SPoint>& points, std::int32_t copies,
        double spacing, bool closed, bool clockwise, std::int32_t rotationMode, bool mirrorAlternate);

private:
    void rebuild(bool fitToHoop);
    void dropSnapshot();

    float mShapeScale = 1.0F;
    CDesignViewMapping mMapping;
    double mSpacing = 0.0;
    float mScaleX = 1.0F;
    float mScaleY = 1.0F;
    bool mClockwise = false;
    double mPathLength = 0.0;
    std::int16_t mShapeOffsetX = 0;
    std::int16_t mShapeOffsetY = 0;
    CDrawer* mDrawer = nullptr;
    std::vector<SPlacement> mPlacements;
    CUICEbyCombinedDesign* mDocument;
    CUICEbyControl* mOwner;
    CUIModelShapes* mShapes = nullptr;
    MMU::CRcPtr<UEPI::ICombinedDesign> mShapeDesign;
    UIF::CUIFDefaultValueModel* mRotationMode = nullptr;
    UIF::CUIFDefaultValueModel* mClosedShape = nullptr;
    UIF::CUIFDefaultValueModel* mMirrorAlternate = nullptr;
    UIF::CUIFDefaultValueModel* mCopyCount = nullptr;
    UIF::CUIFDefaultValueModel* mKeepProportions = nullptr;
    UEPI::IDesign* mSelectedDesign = nullptr;
    UEPI::ICombinedDesign* mSnapshot = nullptr;
    bool mHoopRegistered = false;
};

} // namespace UICEby
