/*
 * Carries a function to a chosen framework thread inside an event, addressed to a reactive bound
 * to that thread whose overridden consumeEvent calls it without any state chart. Posting just
 * queues; running also settles, so the work and whatever it set off are finished on return.
 */
#include "oxf/TestRunner.h"

#include <utility>

#include "oxf/OMEvent.h"
#include "oxf/OMReactive.h"
#include "oxf/OXFTest.h"

namespace oxf::test {
namespace {

    struct evRun : OMEvent {
        static constexpr OMEventId kId = 17;
        explicit evRun(std::function<void()> w)
            : OMEvent(kId)
            , work(std::move(w))
        {
        }
        std::function<void()> work;
    };

} // namespace

class Runner::Sink : public OMReactive {
public:
    explicit Sink(OMThread* thread)
        : OMReactive(thread)
    {
    }

    OMTakeResult consumeEvent(OMEvent& event) override
    {
        if (event.getId() != evRun::kId)
            return OMReactive::consumeEvent(event);
        // The id check above is what makes this downcast valid.
        static_cast<evRun&>(event).work();
        return OMTakeResult::Consumed;
    }
};

Runner::Runner(OMThread* thread)
    : mSink(std::make_unique<Sink>(thread))
{
}

Runner::~Runner() = default;

void Runner::post(std::function<void()> work) { mSink->gen(new evRun(std::move(work))); }

void Runner::run(std::function<void()> work)
{
    post(std::move(work));
    settle();
}

} // namespace oxf::test
