#pragma once

#include "embroidery/hgd/clinecollection.h"
#include "embroidery/hgd/cpoint.h"
#include "trace/seri/icomplextype.h"
#include "trace/seri/icomplextypefactory.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HGD {

// The definition of one embroidery hoop as the store keeps it (class
// "HoopData", loaded by its key): its name, the code by which the module
// reports it, the presser feet it fits, its size, outline, grid, crosshair,
// points and offsets. Reading builds its edge list.
class CHoop : public SERI::IComplexType, public SERI::IComplexTypeFactory {
public:
    static constexpr const char* kClassName = "HoopData";
    static constexpr std::int32_t kScale = 1000;

    // An outline line as the normal seen from the middle of the hoop and
    // its distance from it, all times the scale.
    struct SEdge {
        std::int32_t normalX = 0;
        std::int32_t normalY = 0;
        std::int32_t distance = 0;
    };

    explicit CHoop(std::uint16_t key = 0);
    ~CHoop() override;
    CHoop(const CHoop&) = delete;
    CHoop& operator=(const CHoop&) = delete;

    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override { return kClassName; }
    void writeTo(SERI::IOutputStreamer& streamer) override;
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mKey; }
    void setObjectId(std::uint16_t key) override { mKey = key; }

    virtual void buildOutlineEdges();
    virtual const CPoint& getBobbinChange() const { return *mBobbinChange; }
    virtual const CPoint& getStartPoint() const { return *mStartPoint; }
    // The key when the point lies inside, else 0.
    virtual std::uint16_t getHoopKeyAt(std::int32_t x, std::int32_t y);
    virtual std::uint16_t getHoopKeyAtPoint(const CPoint& point);
    virtual CHoop* getFirstSibling() const { return mFirstSibling; }
    virtual CHoop* getSecondSibling() const { return mSecondSibling; }
    virtual std::int32_t getVerticalOffset() const { return mVerticalOffset; }
    // The crossing test over the outline; a point on an edge may count as
    // inside, and the outline need not be convex.
    virtual bool isInside(std::int32_t x, std::int32_t y);
    virtual bool isPointInside(const CPoint& point);

    // "CLine", "CPoint" or "CLineCollection" (bound to this hoop); any
    // other name is a program error of the stored definition.
    SERI::IComplexType* create(const char* className) override;

    const CPoint& getSize() const { return *mSize; }
    const CPoint& getHoopCentre() const { return *mHoopCentre; }
    CLineCollection& getOutline() const { return *mOutline; }
    CLineCollection& getGridVertical() const { return *mGridVertical; }
    CLineCollection& getGridHorizontal() const { return *mGridHorizontal; }
    CLineCollection& getCrossHair() const { return *mCrossHair; }
    std::string getPathButton() const { return mPathButton; }
    const std::vector<std::string>& getPresserFootNames() const { return mPresserFootNames; }
    const std::string& getHoopName() const { return mHoopName; }
    const std::string& getHelpText() const { return mHelpText; }
    std::uint32_t getHardwareId() const { return mHardwareId; }
    // The hardware id as read; the parts of a large hoop take the middle
    // part's.
    std::uint32_t getModuleHardwareId() const { return mModuleHardwareId; }
    void setModuleHardwareId(std::uint32_t id) { mModuleHardwareId = id; }
    std::int32_t getThreaderCollisionOffset() const { return mThreaderCollisionOffset; }
    std::int32_t getBasic() const { return mBasic; }
    std::int32_t getArea() const;
    bool hasName(const std::string& name) const { return mHoopName == name; }
    bool hasPresserFootName(const std::string& name) const;
    bool isBasic() const { return mBasic > 0; }
    bool isFirstBasic() const { return mBasic == 1; }
    void setFirstSibling(CHoop* hoop) { mFirstSibling = hoop; }
    void setSecondSibling(CHoop* hoop) { mSecondSibling = hoop; }
    void addReference() { mReferences.fetch_add(1, std::memory_order_relaxed); }
    const std::vector<SEdge>& getEdges() const { return mEdges; }

    // For building definitions in code (the tests and the data tools).
    void setHoopName(const std::string& name) { mHoopName = name; }
    void setPathButton(const std::string& path) { mPathButton = path; }
    void setHelpText(const std::string& text) { mHelpText = text; }
    void setHardwareId(std::uint32_t id) { mHardwareId = mModuleHardwareId = id; }
    void setBasic(std::int32_t basic) { mBasic = basic; }
    void setPresserFootNames(std::vector<std::string> names) { mPresserFootNames = std::move(names); }
    void setVerticalOffset(std::int32_t offset) { mVerticalOffset = offset; }
    void setSize(const CPoint& size) { mSize->assign(size); }
    void setStartPoint(const CPoint& point) { mStartPoint->assign(point); }
    void setBobbinChange(const CPoint& point) { mBobbinChange->assign(point); }
    void setHoopCentre(const CPoint& point) { mHoopCentre->assign(point); }

protected:
    bool isInsideOutline(std::int32_t x, std::int32_t y) const;
    void buildOwnOutlineEdges();

private:
    std::string mHoopName;
    std::string mPathButton;
    std::string mHelpText = "w4981";
    std::vector<std::string> mPresserFootNames;
    std::uint32_t mHardwareId = 0;
    std::int32_t mBasic = 0;
    std::unique_ptr<CPoint> mSize;
    std::int32_t mVerticalOffset = 0;
    std::int32_t mThreaderCollisionOffset = 0;
    std::unique_ptr<CPoint> mStartPoint;
    std::unique_ptr<CPoint> mBobbinChange;
    std::unique_ptr<CPoint> mHoopCentre;
    std::unique_ptr<CLineCollection> mOutline;
    std::unique_ptr<CLineCollection> mGridVertical;
    std::unique_ptr<CLineCollection> mGridHorizontal;
    std::unique_ptr<CLineCollection> mCrossHair;

    std::uint16_t mKey;
    std::atomic<std::uint32_t> mReferences { 0 };
    std::uint32_t mModuleHardwareId = 0;
    std::int32_t mScale = kScale;
    std::vector<SEdge> mEdges;
    CHoop* mFirstSibling = nullptr;
    CHoop* mSecondSibling = nullptr;
};

} // namespace HGD
