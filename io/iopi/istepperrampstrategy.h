#pragma once

#include "io/iopi/istepper.h"
#include "trace/seri/icomplextype.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SERI {
class IInputStreamer;
class IOutputStreamer;
class ISerContext;
} // namespace SERI

namespace IOPI {

// A way of spreading a number of stepper steps over a time budget in µs.
// Strategies compose into trees, are read from files by class name and are
// found by their "StrategyName". Each counts its holders (a parent, a
// stepper, a handler, a command) in a 16-bit count changed atomically and
// deletes itself with the last release. A walk never changes a strategy, so
// one may be walked from several threads.
class IStepperRampStrategy : public SERI::IComplexType {
public:
    // Told every step, pause, block and table change of a walk.
    class IStepperRampCB {
    public:
        virtual ~IStepperRampCB() = default;
        // The largest repeat count one block may carry.
        virtual std::int32_t getMaxRepeat() { return 255; }
        virtual void endBlock() {}
        // A pause without a step.
        virtual void addDelay(std::int32_t) {}
        virtual void enableStallGuard() {}
        // Only callbacks that walk inverted ramps support it.
        virtual void invertDirection();
        // The steps and delays up to the matching endBlock run repeat times.
        virtual void beginBlock(std::int32_t) {}
        // A table of coil-current words for a slot; the source owns it.
        virtual void setCurrentTable(const std::vector<std::int32_t>&, std::uint16_t, const IStepperRampStrategy*) {}
        virtual void addStep(std::uint16_t) {}
        // Later steps use the table of that slot.
        virtual void useCurrentTable(std::uint16_t) {}
        // The next step goes to that entry of the current table.
        virtual void useCurrentTableItem(const std::uint32_t&) {}
        // Later steps advance by the full-step distance over the divisor.
        virtual void setStepDivisor(std::uint16_t) {}

        // Strategies open and close blocks through these, so that only the
        // outermost block of a nest reaches beginBlock and endBlock.
        void beginNested(std::int32_t repeat);
        void endNested();
        std::int32_t getNesting() const { return mNesting; }

    private:
        std::int32_t mNesting = 0;
    };

    // What a strategy leads to: a child (no name), or a strategy it refers
    // to by name (none while unbound).
    struct CLink {
        const IStepperRampStrategy* target;
        const std::string* name;
    };

    IStepperRampStrategy() = default;
    ~IStepperRampStrategy() override = default;
    IStepperRampStrategy(const IStepperRampStrategy&) = delete;
    IStepperRampStrategy& operator=(const IStepperRampStrategy&) = delete;

    // Reads the attributes, checks what was read (a breach is a format
    // error of the input), then binds names against its own subtree.
    void readFrom(SERI::IInputStreamer& streamer) override;
    const char* getClassName() const override = 0;
    void writeTo(SERI::IOutputStreamer& streamer) override;
    // "StrategyName"; each class appends its own attributes.
    void describe(SERI::ISerContext& sink) override;
    std::uint16_t getObjectId() const override { return mObjectId; }
    std::int32_t getVersion() const override { return 0; }
    void setObjectId(std::uint16_t id) override { mObjectId = id; }
    void setVersion(std::int32_t) override {}

    // Lowers steps by the steps it moves and time by the µs they take; with
    // a callback it reports them, without one it only counts.
    virtual void apply(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* callback) const = 0;
    // The µs the first limit steps take when the strategy moves steps.
    virtual std::uint16_t getActualTime(std::int32_t steps, std::int32_t limit) const;
    virtual double getCurrentFactor() const { return 1.0; }
    // The fewest steps it needs; a composite keeps them for later children.
    virtual std::int32_t getMinSteps() const = 0;
    virtual bool isReverseOrder() const { return false; }
    virtual void applyDry(std::int32_t& steps, std::int32_t& timeUs) const;
    // The µs the walk takes; steps are lowered as by apply.
    virtual std::int32_t getTime(std::int32_t& steps) const;
    virtual bool isSpecial() const { return false; }
    // Binds the strategies it names, by the root's findStrategy.
    virtual void resolveReferences(IStepperRampStrategy& root);
    // Itself when the name matches exactly, else the first match of its
    // subtree (parents before children), else none.
    virtual CStepperRampStrategyRef findStrategy(const std::string& name);
    // Its children and named references, for the walks over the tree.
    virtual void collectLinks(std::vector<CLink>& links) const;

    void addRef();
    // Deletes the strategy when the count reaches 0.
    void release();
    std::uint16_t getRefCount() const { return mRefCount; }

    const std::string& getStrategyName() const { return mStrategyName; }
    void setStrategyName(const std::string& name) { mStrategyName = name; }
    // While its attributes are being read.
    bool isReading() const { return mReading; }

protected:
    bool hasName(const std::string& name) const { return mStrategyName == name; }
    // Checks of what was read; refuseInput makes a breach a format error.
    virtual void checkRead(SERI::IInputStreamer&) {}
    void refuseInput(SERI::IInputStreamer& streamer, const std::string& text) const;
    // A reference looked up by name, refused when the strategy found leads
    // back to this one (it could never be walked to its end).
    CStepperRampStrategyRef lookUp(IStepperRampStrategy& root, const std::string& name) const;

private:
    std::string mStrategyName;
    std::uint16_t mObjectId = 1;
    std::uint16_t mRefCount = 0;
    bool mReading = false;
};

// Whether from reaches target through children and bound references.
bool leadsTo(const IStepperRampStrategy& from, const IStepperRampStrategy* target);

// The names referred to in the tree that no strategy answers, each as
// "<strategy>: <name>".
std::vector<std::string> findUnboundReferences(const IStepperRampStrategy& tree);

// Emits d: steps −1, time −d, and the step to the callback when there is one.
void emitStep(
    std::uint16_t stepUs, std::int32_t& steps, std::int32_t& timeUs, IStepperRampStrategy::IStepperRampCB* callback);
// One block of pauses of at most 10000 µs each, summing to delayUs.
void addDelayBlock(std::int32_t delayUs, IStepperRampStrategy::IStepperRampCB& callback);
// A repeat limit of the callback that makes progress: 0 and below count as 1.
std::int32_t usableMaxRepeat(IStepperRampStrategy::IStepperRampCB& callback);

} // namespace IOPI
