#pragma once

#include "parameters/pari/cparameter.h"
#include "usp/usp/ccountedobject.h"
#include "usp/usp/cfabricfeed.h"
#include "usp/usp/usptypes.h"

#include "frame/mmu/crcptr.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <new>

namespace MMU {
class CPagedPool;
}

namespace PARI {
class CRwParamSet;
}

namespace USP {

class CCommand;

using RcCommandPtr = MMU::CRcPtr<CCommand>;

// One raw stitch command: what the command creator makes of one action and
// the pattern compiler fits, accumulates and hands on. Commands come from a
// paged pool of their own, which may give nothing: every creation is
// checked. X is kept within [min X, max X] by the operations that round it;
// X, FFX and FFY round to 0.001, halves away from zero.
class CCommand : public CCountedObject<CCommand, std::uint32_t> {
public:
    // The last line: a command destroyed while it is referenced.
    static constexpr CCountSource kCountSource { "ccommand", __LINE__, __LINE__, __LINE__, __LINE__ };

    // The argument order of the system (FFY fourth, FFX last). A feed
    // outside -1000 to 1000 becomes 0.0 with a warning; a type of 0 or less
    // is an error and an assertion report, the command is still made. Null
    // when the pool gives no block.
    static RcCommandPtr create(std::int32_t type, double x, double y, double ffy, double minX, double maxX, double ffx);
    // The same with the feeds by name.
    static RcCommandPtr create(
        std::int32_t type, double x, double y, CFabricFeedY ffy, double minX, double maxX, CFabricFeedX ffx)
    {
        return create(type, x, y, ffy.value, minX, maxX, ffx.value);
    }

    // Deletes the parameter set.
    virtual ~CCommand();
    // The member of the command's parameters, or null (also without any).
    virtual PARI::CParameterPtr getParameter(PARI::PARAM_ID id) const;
    virtual bool hasParameter(PARI::PARAM_ID id) const;

    // Commands are made by create and clone only.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block);
    static void operator delete(void* block, const std::nothrow_t&);
    static MMU::CPagedPool& getPagedPool();
    // Commands alive, process-wide.
    static std::int32_t getLiveCount();
    // For tests: once that many commands live, the pool gives nothing; -1
    // lifts the limit.
    static void limitPoolForTest(std::int32_t commands);

    // A copy with no references and its own copy of the parameters; X is
    // rounded and kept within the range, the feeds rounded. Null when the
    // pool gives nothing.
    RcCommandPtr clone() const;
    // The same through a pointer that may be missing: a warning and an
    // assertion report, then null.
    static RcCommandPtr cloneOf(const CCommand* source);
    // Folds a following partial command into this one; nothing for null.
    void accumulate(const CCommand* other);
    // Adds a copy of the parameter, replacing one of its id; false for null.
    bool addParameter(const PARI::CParameterPtr& parameter);
    // The enumerator's name of the type.
    const char* getTypeName() const { return getCommandTypeName(mType); }

    std::int32_t getType() const { return mType; }
    void setType(std::int32_t type) { mType = type; }
    double getMyX() const { return mX; }
    // Rounded and kept within [min X, max X].
    void setMyX(double x);
    double getMyY() const { return mY; }
    void setMyY(double y) { mY = y; }
    double getMyFFX() const { return mFfx; }
    // Rounded; no range check.
    void setMyFFX(double ffx);
    double getMyFFY() const { return mFfy; }
    void setMyFFY(double ffy);
    double getMinX() const { return mMinX; }
    double getMaxX() const { return mMaxX; }
    double getMyOrientationAngle() const { return mOrientationAngle; }
    void setMyOrientationAngle(double angle) { mOrientationAngle = angle; }
    double getSecondOrientationAngle() const { return mSecondOrientationAngle; }
    void setSecondOrientationAngle(double angle) { mSecondOrientationAngle = angle; }
    std::int32_t getRepeatCount() const { return mRepeatCount; }
    void setRepeatCount(std::int32_t count) { mRepeatCount = count; }
    float getBalanceX() const { return mBalanceX; }
    void setBalanceX(float balance) { mBalanceX = balance; }
    float getBalanceY() const { return mBalanceY; }
    void setBalanceY(float balance) { mBalanceY = balance; }
    std::int32_t getBreakMode() const { return mBreakMode; }
    void setBreakMode(std::int32_t mode) { mBreakMode = mode; }
    std::int32_t getElementIndex() const { return mElementIndex; }
    void setElementIndex(std::int32_t index) { mElementIndex = index; }
    float getDistortionX() const { return mDistortionX; }
    void setDistortionX(float distortion) { mDistortionX = distortion; }
    float getDistortionY() const { return mDistortionY; }
    void setDistortionY(float distortion) { mDistortionY = distortion; }
    float getMyThreadTension() const { return mThreadTension; }
    void setMyThreadTension(float tension) { mThreadTension = tension; }

    bool getBreakFlag() const { return mBreakFlag; }
    void setBreakFlag(bool on) { mBreakFlag = on; }
    bool isPatternStart() const { return mPatternStart; }
    void setPatternStart(bool on) { mPatternStart = on; }
    bool getConstructorFlag() const { return mConstructorFlag; }
    void setConstructorFlag(bool on) { mConstructorFlag = on; }
    bool isType44() const { return mType44; }
    void setType44(bool on) { mType44 = on; }
    bool getMergeFlag() const { return mMerge; }
    void setMergeFlag(bool on) { mMerge = on; }
    bool isForceStitchInStitch() const { return mForceStitchInStitch; }
    void setForceStitchInStitch(bool on) { mForceStitchInStitch = on; }
    bool isHiddenSegment() const { return mHiddenSegment; }
    void setHiddenSegment(bool on) { mHiddenSegment = on; }
    // The second flag: the partial mark of a command that was split because
    // it exceeded the feed ranges.
    bool isPartial() const { return mPartial; }
    void setPartial(bool on) { mPartial = on; }
    bool isSecuringStitch() const { return mSecuringStitch; }
    void setSecuringStitch(bool on) { mSecuringStitch = on; }
    bool isZeroStitch() const { return mZeroStitch; }
    void setZeroStitch(bool on) { mZeroStitch = on; }
    bool getSpareFlag() const { return mSpare; }
    void setSpareFlag(bool on) { mSpare = on; }

private:
    CCommand(std::int32_t type, double x, double y, double ffy, double minX, double maxX, double ffx);
    // The copy of clone: the range is the source's, X and the feeds rounded.
    CCommand(const CCommand& source);
    CCommand& operator=(const CCommand&) = delete;

    // x rounded and within the range.
    double fitX(double x) const;

    PARI::CRwParamSet* mParameters = nullptr;
    std::int32_t mRepeatCount = 1;
    std::int32_t mType;
    double mX;
    double mY;
    double mOrientationAngle = 0.0;
    double mSecondOrientationAngle = 0.0;
    float mBalanceX = 0.0f;
    float mBalanceY = 0.0f;
    std::int32_t mBreakMode = 0;
    std::int32_t mElementIndex = -1;
    float mDistortionX = 0.0f;
    float mDistortionY = 0.0f;
    double mFfx;
    double mFfy;
    bool mBreakFlag = false;
    bool mPatternStart = false;
    bool mConstructorFlag = false;
    bool mType44 = false;
    bool mMerge = false;
    bool mForceStitchInStitch = false;
    bool mHiddenSegment = false;
    bool mPartial = false;
    bool mSecuringStitch = false;
    bool mZeroStitch = false;
    bool mSpare = false;
    double mMinX;
    double mMaxX;
    float mThreadTension = -1.0f;
};

// The list of counted commands the compiler and the suppliers pass around.
// Copying a list copies its commands (clones), so two lists never share
// one; clearing or destroying it releases them.
class RcCommandList {
public:
    using iterator = std::list<RcCommandPtr>::iterator;
    using const_iterator = std::list<RcCommandPtr>::const_iterator;

    RcCommandList() = default;
    RcCommandList(const RcCommandList& other);
    RcCommandList& operator=(const RcCommandList& other);
    RcCommandList(RcCommandList&&) = default;
    RcCommandList& operator=(RcCommandList&&) = default;

    void push_back(const RcCommandPtr& command) { mCommands.push_back(command); }
    void push_front(const RcCommandPtr& command) { mCommands.push_front(command); }
    void pop_back() { mCommands.pop_back(); }
    void pop_front() { mCommands.pop_front(); }
    RcCommandPtr& front() { return mCommands.front(); }
    const RcCommandPtr& front() const { return mCommands.front(); }
    RcCommandPtr& back() { return mCommands.back(); }
    const RcCommandPtr& back() const { return mCommands.back(); }
    iterator begin() { return mCommands.begin(); }
    iterator end() { return mCommands.end(); }
    const_iterator begin() const { return mCommands.begin(); }
    const_iterator end() const { return mCommands.end(); }
    iterator erase(iterator at) { return mCommands.erase(at); }
    bool empty() const { return mCommands.empty(); }
    std::size_t size() const { return mCommands.size(); }
    void clear() { mCommands.clear(); }

private:
    std::list<RcCommandPtr> mCommands;
};

} // namespace USP
