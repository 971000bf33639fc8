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
    static constexpr CCountSource kCountSource{"ccommand", __LINE__, __LINE__, __LINE__, __LINE__};

    // The argument order of the system (FFY fourth, FFX last). A feed
    // outside -1000 to 1000 becomes 0.0 with a warning; a type of 0 or less
    // is an error and an assertion report, the command is still made. Null
    // when the pool gives no block.
    static RcCommandPtr create(std::int32_t type, double x, double y, double ffy, double minX, double maxX,
                               double ffx);
    // The same with the feeds by name.
    static RcCommandPtr create(std::int32_t type, double x, double y, CFabricFeedY ffy, double minX, double maxX,
                               CFabricFeedX ffx)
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
    const char* getTypeName() const { return getCommandTypeName(m_type); }

    std::int32_t getType() const { return m_type; }
    void setType(std::int32_t type) { m_type = type; }
    double getMyX() const { return m_x; }
    // Rounded and kept within [min X, max X].
    void setMyX(double x);
    double getMyY() const { return m_y; }
    void setMyY(double y) { m_y = y; }
    double getMyFFX() const { return m_ffx; }
    // Rounded; no range check.
    void setMyFFX(double ffx);
    double getMyFFY() const { return m_ffy; }
    void setMyFFY(double ffy);
    double getMinX() const { return m_minX; }
    double getMaxX() const { return m_maxX; }
    double getMyOrientationAngle() const { return m_orientationAngle; }
    void setMyOrientationAngle(double angle) { m_orientationAngle = angle; }
    double getSecondOrientationAngle() const { return m_secondOrientationAngle; }
    void setSecondOrientationAngle(double angle) { m_secondOrientationAngle = angle; }
    std::int32_t getRepeatCount() const { return m_repeatCount; }
    void setRepeatCount(std::int32_t count) { m_repeatCount = count; }
    float getBalanceX() const { return m_balanceX; }
    void setBalanceX(float balance) { m_balanceX = balance; }
    float getBalanceY() const { return m_balanceY; }
    void setBalanceY(float balance) { m_balanceY = balance; }
    std::int32_t getBreakMode() const { return m_breakMode; }
    void setBreakMode(std::int32_t mode) { m_breakMode = mode; }
    std::int32_t getElementIndex() const { return m_elementIndex; }
    void setElementIndex(std::int32_t index) { m_elementIndex = index; }
    float getDistortionX() const { return m_distortionX; }
    void setDistortionX(float distortion) { m_distortionX = distortion; }
    float getDistortionY() const { return m_distortionY; }
    void setDistortionY(float distortion) { m_distortionY = distortion; }
    float getMyThreadTension() const { return m_threadTension; }
    void setMyThreadTension(float tension) { m_threadTension = tension; }

    bool getBreakFlag() const { return m_breakFlag; }
    void setBreakFlag(bool on) { m_breakFlag = on; }
    bool isPatternStart() const { return m_patternStart; }
    void setPatternStart(bool on) { m_patternStart = on; }
    bool getConstructorFlag() const { return m_constructorFlag; }
    void setConstructorFlag(bool on) { m_constructorFlag = on; }
    bool isType44() const { return m_type44; }
    void setType44(bool on) { m_type44 = on; }
    bool getMergeFlag() const { return m_merge; }
    void setMergeFlag(bool on) { m_merge = on; }
    bool isForceStitchInStitch() const { return m_forceStitchInStitch; }
    void setForceStitchInStitch(bool on) { m_forceStitchInStitch = on; }
    bool isHiddenSegment() const { return m_hiddenSegment; }
    void setHiddenSegment(bool on) { m_hiddenSegment = on; }
    // The second flag: the partial mark of a command that was split because
    // it exceeded the feed ranges.
    bool isPartial() const { return m_partial; }
    void setPartial(bool on) { m_partial = on; }
    bool isSecuringStitch() const { return m_securingStitch; }
    void setSecuringStitch(bool on) { m_securingStitch = on; }
    bool isZeroStitch() const { return m_zeroStitch; }
    void setZeroStitch(bool on) { m_zeroStitch = on; }
    bool getSpareFlag() const { return m_spare; }
    void setSpareFlag(bool on) { m_spare = on; }

private:
    CCommand(std::int32_t type, double x, double y, double ffy, double minX, double maxX, double ffx);
    // The copy of clone: the range is the source's, X and the feeds rounded.
    CCommand(const CCommand& source);
    CCommand& operator=(const CCommand&) = delete;

    // x rounded and within the range.
    double fitX(double x) const;

    PARI::CRwParamSet* m_parameters = nullptr;
    std::int32_t m_repeatCount = 1;
    std::int32_t m_type;
    double m_x;
    double m_y;
    double m_orientationAngle = 0.0;
    double m_secondOrientationAngle = 0.0;
    float m_balanceX = 0.0f;
    float m_balanceY = 0.0f;
    std::int32_t m_breakMode = 0;
    std::int32_t m_elementIndex = -1;
    float m_distortionX = 0.0f;
    float m_distortionY = 0.0f;
    double m_ffx;
    double m_ffy;
    bool m_breakFlag = false;
    bool m_patternStart = false;
    bool m_constructorFlag = false;
    bool m_type44 = false;
    bool m_merge = false;
    bool m_forceStitchInStitch = false;
    bool m_hiddenSegment = false;
    bool m_partial = false;
    bool m_securingStitch = false;
    bool m_zeroStitch = false;
    bool m_spare = false;
    double m_minX;
    double m_maxX;
    float m_threadTension = -1.0f;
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

    void push_back(const RcCommandPtr& command) { m_commands.push_back(command); }
    void push_front(const RcCommandPtr& command) { m_commands.push_front(command); }
    void pop_back() { m_commands.pop_back(); }
    void pop_front() { m_commands.pop_front(); }
    RcCommandPtr& front() { return m_commands.front(); }
    const RcCommandPtr& front() const { return m_commands.front(); }
    RcCommandPtr& back() { return m_commands.back(); }
    const RcCommandPtr& back() const { return m_commands.back(); }
    iterator begin() { return m_commands.begin(); }
    iterator end() { return m_commands.end(); }
    const_iterator begin() const { return m_commands.begin(); }
    const_iterator end() const { return m_commands.end(); }
    iterator erase(iterator at) { return m_commands.erase(at); }
    bool empty() const { return m_commands.empty(); }
    std::size_t size() const { return m_commands.size(); }
    void clear() { m_commands.clear(); }

private:
    std::list<RcCommandPtr> m_commands;
};

} // namespace USP
