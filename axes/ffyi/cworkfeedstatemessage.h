/*
 * Carries a feed's position, range and mapping origins from the publishing handler to its readers.
 * The position sits in heap-allocated holders that the message owns, so that "no position" can be
 * told from zero. describe hands the fields to a serializer, and the static getters read the
 * latest message from the channel under its lock.
 */
#pragma once

#include "trace/seri/cnullablevalue.h"
#include "axes/ffyi/cstepmapping.h"
#include "frame/bti/cscopedlock.h"
#include "frame/mmu/crcptr.h"
#include "messaging/msgi/ctypedmessage.h"
#include "trace/seri/ccomplexattribute.h"

#include <cstdint>
#include <optional>

namespace FFYI {

using SERI::CNullableValue;

// The state a feed publishes: its position in steps (none before the first
// move), its range in steps and mm and the origins of the mapping between
// them; WithMm adds the position in mm. The channel keeps the latest one.
template <class Derived, bool WithMm> class CWorkFeedStateMessage : public MSGI::CTypedMessage<Derived> {
public:
    // getLastState depends on the channel keeping the message.
    static constexpr bool kKeptByChannel = true;

    // Leaves the position empty and the range at zero. The mapping of such a message divides 0 by
    // 0, which mmToSteps answers with the step origin, here 0.
    CWorkFeedStateMessage() = default;
    // The mm argument is dropped when WithMm is false. The holders named here replace the member
    // initializers, so no second pair is allocated.
    CWorkFeedStateMessage(std::optional<std::int32_t> steps, std::optional<double> mm, std::int32_t minSteps,
        std::int32_t maxSteps, float minMm, float maxMm, std::int32_t mappingStepOrg, float mappingMmOrg)
        : mWorkFeedSteps(CNullableValue<std::int32_t>::make(steps))
        , mWorkFeedMm(WithMm ? CNullableValue<double>::make(mm) : nullptr)
        , mWorkFeedMinSteps(minSteps)
        , mWorkFeedMaxSteps(maxSteps)
        , mWorkFeedMinMm(minMm)
        , mWorkFeedMaxMm(maxMm)
        , mWorkFeedMappingStepOrg(mappingStepOrg)
        , mWorkFeedMappingMmOrg(mappingMmOrg)
    {
    }
    // Deletes whatever the pointers hold by then; a null mm holder is fine.
    ~CWorkFeedStateMessage() override
    {
        delete mWorkFeedSteps;
        delete mWorkFeedMm;
    }
    // A copy would share the holders, and both destructors would delete them.
    CWorkFeedStateMessage(const CWorkFeedStateMessage&) = delete;
    CWorkFeedStateMessage& operator=(const CWorkFeedStateMessage&) = delete;

    void describe(SERI::ISerContext& sink) override
    {
        // The address of the pointer goes in together with a factory, because the holder is an
        // object of its own and not a plain field.
        SERI::CComplexAttribute steps("WorkFeedSteps", &mWorkFeedSteps, &CNullableValue<std::int32_t>::factory());
        sink.addComplexAttribute(steps);
        if constexpr (WithMm) {
            SERI::CComplexAttribute mm("WorkFeedMm", &mWorkFeedMm, &CNullableValue<double>::factory());
            sink.addComplexAttribute(mm);
        }
        SERI::CSimpleAttribute<std::int32_t> minSteps("WorkFeedMinSteps", &mWorkFeedMinSteps);
        sink.addSimpleAttribute(minSteps);
        SERI::CSimpleAttribute<std::int32_t> maxSteps("WorkFeedMaxSteps", &mWorkFeedMaxSteps);
        sink.addSimpleAttribute(maxSteps);
        SERI::CSimpleAttribute<float> minMm("WorkFeedMinMm", &mWorkFeedMinMm);
        sink.addSimpleAttribute(minMm);
        SERI::CSimpleAttribute<float> maxMm("WorkFeedMaxMm", &mWorkFeedMaxMm);
        sink.addSimpleAttribute(maxMm);
        SERI::CSimpleAttribute<std::int32_t> stepOrg("WorkFeedMappingStepOrg", &mWorkFeedMappingStepOrg);
        sink.addSimpleAttribute(stepOrg);
        SERI::CSimpleAttribute<float> mmOrg("WorkFeedMappingMmOrg", &mWorkFeedMappingMmOrg);
        sink.addSimpleAttribute(mmOrg);
    }

    std::optional<std::int32_t> getWorkFeedSteps() const
    {
        return CNullableValue<std::int32_t>::valueOf(mWorkFeedSteps);
    }
    std::optional<double> getWorkFeedMm() const { return CNullableValue<double>::valueOf(mWorkFeedMm); }

    // Returns a copy that outlives the message. With -200..200 steps over -4..4 mm and the origins
    // 12 and 0, 1 mm maps to 12 + 400 * 1 / 8 = 62 steps.
    CStepMapping getMapping() const
    {
        return { mWorkFeedMinSteps, mWorkFeedMaxSteps, mWorkFeedMinMm, mWorkFeedMaxMm, mWorkFeedMappingStepOrg,
            mWorkFeedMappingMmOrg };
    }

    // The latest published one, counted, taken under the channel's lock;
    // none before the first.
    static MMU::CRcPtr<const Derived> getLastState()
    {
        // The counted pointer is built before the guard is released, so a newer state cannot
        // replace the message before it is counted. The cast gives null when nothing is kept.
        BTI::CScopedLock guard(Derived::channel().getLock());
        return dynamic_cast<const Derived*>(Derived::channel().getKeptMessage());
    }
    static std::optional<std::int32_t> getLastWorkFeedSteps()
    {
        // Holding the pointer keeps the message alive while its steps are read.
        const auto last = getLastState();
        return last.get() != nullptr ? last->getWorkFeedSteps() : std::nullopt;
    }

    // Null holders until set or read; the mm only where the message has it.
    CNullableValue<std::int32_t>* mWorkFeedSteps = new CNullableValue<std::int32_t>();
    CNullableValue<double>* mWorkFeedMm = WithMm ? new CNullableValue<double>() : nullptr;
    std::int32_t mWorkFeedMinSteps = 0;
    std::int32_t mWorkFeedMaxSteps = 0;
    float mWorkFeedMinMm = 0.0F;
    float mWorkFeedMaxMm = 0.0F;
    std::int32_t mWorkFeedMappingStepOrg = 0;
    float mWorkFeedMappingMmOrg = 0.0F;
};

} // namespace FFYI
