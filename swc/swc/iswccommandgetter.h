#pragma once

#include "usp/uspi/iuspduallayeredcommand.h"

#include <cstdint>

namespace USPI {
class IUniversalSewingProcessor;
}

namespace SWC {

class CSwcAxisServer;
class CSwcLogicalAxis;
class ISewingController;
class ISwcCoordDistributor;

// Where the coordinate distributor takes its stitch commands from: the
// processor's next command, prepared (needle range, per-stitch tension,
// balance, clutch), with the command history kept in the distributor's held
// commands. SWC thread only.
class ISwcCommandGetter {
public:
    using RcCommand = USPI::RcUspDualLayeredCommandPtr;

    // A null controller or distributor is a fault; the axes may be missing.
    ISwcCommandGetter(ISewingController* controller, ISwcCoordDistributor* distributor, CSwcAxisServer* axes);
    virtual ~ISwcCommandGetter() = default;
    ISwcCommandGetter(const ISwcCommandGetter&) = delete;
    ISwcCommandGetter& operator=(const ISwcCommandGetter&) = delete;

    virtual void startCurrentCombination(RcCommand& command) = 0;
    // After an edit: the commands around the held command C taken anew.
    virtual void updateCommand(RcCommand& command, std::int32_t parameterId) = 0;
    virtual std::int32_t getInWindowFlag() { return mInWindow ? 1 : 0; }
    virtual bool isBreakAtEndReached() { return false; }
    virtual void getNextCommand(RcCommand& command, bool flag) = 0;
    virtual void getRelativeCommand(RcCommand& command) = 0;

    void setVSRInsertSecuringStitchesIsActive(bool active) { mVSRInsertSecuringStitchesIsActive = active; }
    bool isVSRInsertSecuringStitchesIsActive() const { return mVSRInsertSecuringStitchesIsActive; }
    // The next stitch value is not told to the processor.
    void setSkipNotification(bool skip) { mSkipNotification = skip; }
    bool isSkipNotification() const { return mSkipNotification; }
    void setTieUpRelease(bool release) { mTieUpRelease = release; }
    void setInWindowFlag(bool inWindow) { mInWindow = inWindow; }
    const RcCommand& getCurrentCommand() const { return mCurrentCommand; }

protected:
    USPI::IUniversalSewingProcessor* processor() const;
    CSwcLogicalAxis* needlePositionXAxis() const;
    CSwcLogicalAxis* threadTensionAxis() const;

    ISewingController* mController;
    ISwcCoordDistributor* mDistributor;
    CSwcAxisServer* mAxes;
    RcCommand mCurrentCommand;
    bool mVSRInsertSecuringStitchesIsActive = false;
    bool mSkipNotification = false;
    bool mTieUpRelease = false;
    bool mInWindow = false;
};

} // namespace SWC
