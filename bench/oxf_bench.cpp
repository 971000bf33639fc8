// The execution framework against a plain mutex-and-condition-variable queue
// of the same shape: one-way cross-thread throughput (one poster, one
// reactive on its own thread, pooled events) and the round trip latency
// (post, handle, post back) with its median and 99th percentile. Heap
// allocations per event are counted once the pools are warm. The idle spin
// of the framework's threads is measured apart: latency and CPU time per
// round trip for a few spin lengths, with an answer that comes at once and
// one that takes longer than any short spin.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "oxf/OMChart.h"
#include "oxf/OMEvent.h"
#include "oxf/OMThread.h"
#include "oxf/OXF.h"

// ---- heap allocation counter (not under the sanitizers, which own the allocator)

// The replacement pairs malloc with free; g++ cannot see that across inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// A running total for the whole process, so users take the difference of two readings. Its
// constant initialisation makes it usable by allocations that happen during static initialisation.
std::atomic<long long> g_allocations { 0 };
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr bool kCountsAllocations = true;
// The default array and nothrow forms call this one, so their allocations are counted too. Relaxed
// order is enough because only the total matters.
void* operator new(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // asks for one.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#else
constexpr bool kCountsAllocations = false; // a zero here would read as the goal met
#endif

namespace {

using Clock = std::chrono::steady_clock;

// ---- a pool of event blocks, shared by both sides. Each thread keeps a
// small cache and trades whole chunks with the shared list, so that the
// poster and the consumer rarely meet on its lock.

class BlockPool {
public:
    explicit BlockPool(std::size_t blockSize)
        : mSize(blockSize)
    {
    }
    // Blocks come from the thread's own cache first, then from a chunk of the shared list, and
    // from the heap only when both are empty. Only the first path avoids the lock.
    void* take()
    {
        Cache& c = cache();
        if (c.n == 0)
            refill(c);
        if (c.n == 0)
            return allocate();
        return c.blocks[--c.n];
    }
    // A full cache of 128 blocks is cut to 64 before the new one goes in. Stopping halfway leaves
    // room in both directions, so alternating calls do not take the lock each time.
    void give(void* p)
    {
        Cache& c = cache();
        if (c.n == kChunk * 2)
            flush(c);
        c.blocks[c.n++] = p;
    }
    // Tops the shared list up to n free blocks, so a repeated call adds only what is missing.
    // Blocks sitting in thread caches are not counted as free.
    void warm(std::size_t n)
    {
        std::lock_guard lk(mMu);
        while (mFree.size() < n) {
            void* p = ::operator new(mSize);
            mAll.push_back(p);
            mFree.push_back(p);
        }
        // Spare capacity keeps push_back in flush from allocating while events are being counted.
        // For n = 201024 on a fresh pool it is 402048 + 256 = 402304 entries.
        mFree.reserve(mFree.size() * 2 + 4 * kChunk);
    }

private:
    static constexpr std::size_t kChunk = 64;
    struct Cache {
        void* blocks[kChunk * 2];
        std::size_t n = 0;
    };
    // The cache belongs to the thread, not to a pool object, so all BlockPool instances would
    // share it. That fits here because evPing::pool() makes the single instance, and all blocks
    // have one size.
    static Cache& cache()
    {
        thread_local Cache c;
        return c;
    }
    void refill(Cache& c)
    {
        std::lock_guard lk(mMu);
        // Takes at most one chunk. If the shared list is empty the cache stays empty, which tells
        // take() to go to the heap.
        while (c.n < kChunk && !mFree.empty()) {
            c.blocks[c.n++] = mFree.back();
            mFree.pop_back();
        }
    }
    void flush(Cache& c)
    {
        std::lock_guard lk(mMu);
        while (c.n > kChunk)
            mFree.push_back(c.blocks[--c.n]);
    }
    // Every block stays listed, so that blocks left in the caches of ended
    // threads are not reported as leaks.
    void* allocate()
    {
        // The heap is called before the lock is taken, which keeps the other thread's wait short.
        // The block goes straight to the caller and reaches the free list later, through give()
        // and flush().
        void* p = ::operator new(mSize);
        std::lock_guard lk(mMu);
        mAll.push_back(p);
        return p;
    }
    std::mutex mMu;
    std::vector<void*> mFree;
    // Holds every block ever made, while mFree holds just those in the shared list. Blocks in use
    // or in a cache appear only here.
    std::vector<void*> mAll;
    std::size_t mSize;
};

struct evPing : OMEvent {
    static constexpr OMEventId kId = 100;
    explicit evPing(Clock::time_point t = {})
        : OMEvent(kId)
        , sent(t)
    {
    }
    static BlockPool& pool()
    {
        static BlockPool* p = new BlockPool(sizeof(evPing)); // never destroyed: events may outlive main
        return *p;
    }
    // The requested size is ignored, so a class derived from evPing with more data would not fit
    // its block.
    static void* operator new(std::size_t) { return pool().take(); }
    static void operator delete(void* p) { pool().give(p); }
    // The time the round trip began. The answering side copies it into its reply, so it covers
    // both hops.
    Clock::time_point sent;
};

// ---- the framework side: a one-state chart

class Sink : public OMReactive {
public:
    explicit Sink(OMThread* t);
    // Counts handled pings. The throughput runs never reset it and wait for growing totals; the
    // round trips reset it on the measuring side before each iteration.
    std::atomic<long long> count { 0 };
    // Null in the throughput runs, where a ping is only counted.
    Sink* peer = nullptr; // round trip: where to post back
    bool measuring = false; // the side that measures the round trip
    long long target = 0;
    std::chrono::nanoseconds work { 0 }; // the answering side works this long first
    // Borrowed from the benchmark function. It is filled on the measuring side's thread and read
    // by the main thread only after done has been seen.
    std::vector<double>* samples = nullptr;
    std::atomic<bool> done { false };

private:
    struct Chart;
    // Runs on the thread of the Sink that received the ping. The answering side sends a reply; the
    // measuring side records a sample and starts the next trip, so only one ping is in flight at a
    // time.
    void onPing(evPing& ev)
    {
        const long long n = count.fetch_add(1, std::memory_order_relaxed) + 1;
        if (!peer)
            return;
        if (!measuring) {
            if (work.count() != 0) {
                const auto end = Clock::now() + work;
                // A busy loop rather than a sleep: the thread does not park for the work, and the
                // work shows up in the CPU time per trip.
                while (Clock::now() < end) {}
            }
            peer->gen(new evPing(ev.sent));
            return;
        }
        // The clock is read before the sample is stored, so the cost of push_back stays out of
        // this sample.
        const auto now = Clock::now();
        samples->push_back(std::chrono::duration<double, std::micro>(now - ev.sent).count());
        // The main thread posts the first ping and this branch the rest. With a target of 20000 it
        // posts 19999 times, and the 20000th answer ends the run.
        if (n < target) {
            peer->gen(new evPing(Clock::now()));
        } else {
            // The release store pairs with the acquire in the main thread's wait, which makes all
            // samples visible there. The notify is needed because that thread may be blocked on
            // the flag.
            done.store(true, std::memory_order_release);
            done.notify_one();
        }
    }
    OMChartPtr<Chart> mChart;
};

struct Sink::Chart : OMChart<Sink, Chart> {
    using OMChart::OMChart;

    class Sink_ROOT : public Root {
    public:
        using Root::Root;
    };

    class Sink_Idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The id check must come before the cast below, since other event types can arrive
            // through the same OMEvent reference.
            if (ev.getId() != evPing::kId)
                return OMTakeResult::NotConsumed;
            o().onPing(static_cast<evPing&>(ev));
            return OMTakeResult::Consumed;
        }
    };

    // The root must be declared before idle, whose constructor takes a reference to it; members
    // are initialised in order of declaration.
    Sink_ROOT root { *this };
    Sink_Idle idle { *this, root, OMInitial };
};

// Defined down here because make() needs the complete Chart, which is only declared inside Sink.
Sink::Sink(OMThread* t)
    : OMReactive(t)
{
    mChart.make(*this);
}

// ---- the plain side: a mutex-and-condition-variable queue and a thread

class PlainQueue {
public:
    // The capacity must be at least 1: the indices are taken modulo the ring size, and grow()
    // doubles it.
    explicit PlainQueue(std::size_t capacity)
        : mRing(capacity)
    {
    }
    void post(OMEvent* ev)
    {
        std::lock_guard lk(mMu);
        if (mCount == mRing.size())
            grow();
        // The write position wraps round: with 100 slots, head 98 and 5 events queued, the new one
        // goes to slot 103 % 100 = 3.
        mRing[(mHead + mCount) % mRing.size()] = ev;
        ++mCount;
        // The notify is skipped while the consumer is busy, so a burst does not pay for a wake-up
        // per event. A single flag and notify_one suffice for one consumer.
        if (mWaiting)
            mCv.notify_one();
    }
    OMEvent* take()
    {
        std::unique_lock lk(mMu);
        // The loop covers spurious wake-ups. The flag changes only under the lock and wait()
        // releases that lock atomically, so a post cannot slip in between unnoticed.
        while (mCount == 0) {
            mWaiting = true;
            mCv.wait(lk);
            mWaiting = false;
        }
        OMEvent* ev = mRing[mHead];
        mHead = (mHead + 1) % mRing.size();
        --mCount;
        return ev;
    }

private:
    // Called with mMu held. Copying from the head onwards straightens out a wrapped ring, which is
    // why the head can restart at 0. From 100 slots, eleven doublings reach 204800, enough for a
    // whole batch of 200000.
    void grow()
    {
        std::vector<OMEvent*> bigger(mRing.size() * 2);
        for (std::size_t i = 0; i < mCount; ++i)
            bigger[i] = mRing[(mHead + i) % mRing.size()];
        mRing.swap(bigger);
        mHead = 0;
    }
    std::mutex mMu;
    std::condition_variable mCv;
    std::vector<OMEvent*> mRing;
    std::size_t mHead = 0, mCount = 0;
    bool mWaiting = false;
};

// The plain counterpart of Sink, with the same ping and reply logic but no added work. After
// start(), stop() must run before destruction, because destroying a joinable std::thread
// terminates the process.
struct PlainActor {
    PlainQueue queue { 100 };
    std::atomic<long long> count { 0 };
    PlainActor* peer = nullptr;
    bool measuring = false;
    long long target = 0;
    std::vector<double>* samples = nullptr;
    std::atomic<bool> done { false };
    std::thread thread;

    void start()
    {
        thread = std::thread([this] {
            for (;;) {
                OMEvent* ev = queue.take();
                // The queue is first in, first out, so events posted before the end event are
                // handled before the thread leaves.
                if (ev->getId() == OMEndThreadEventId) {
                    delete ev;
                    return;
                }
                handle(static_cast<evPing&>(*ev));
                delete ev;
            }
        });
    }
    void stop()
    {
        queue.post(new OMEvent(OMEndThreadEventId));
        thread.join();
    }
    void handle(evPing& ev)
    {
        const long long n = count.fetch_add(1, std::memory_order_relaxed) + 1;
        if (!peer)
            return;
        if (!measuring) {
            // Passes the original time on, as Sink does, so both sides measure the same span.
            peer->queue.post(new evPing(ev.sent));
            return;
        }
        samples->push_back(std::chrono::duration<double, std::micro>(Clock::now() - ev.sent).count());
        if (n < target) {
            peer->queue.post(new evPing(Clock::now()));
        } else {
            done.store(true, std::memory_order_release);
            done.notify_one();
        }
    }
};

// ---- figures gathered for the summary

struct Figures {
    // Zero marks a figure that was not measured, for instance when a filter skipped its benchmark.
    // The allocation figures start at -1 instead, because zero is a valid result there.
    double oxfRate = 0, plainRate = 0;
    double oxfP50 = 0, oxfP99 = 0, plainP50 = 0, plainP99 = 0;
    double oxfCpu = 0, plainCpu = 0; // µs of process CPU time per round trip
    double oxfAllocsPerEvent = -1, plainAllocsPerEvent = -1;
} g_fig;

struct SpinRow {
    long long spinNs, answerNs, workUs;
    double p50, p99, cpuUs, parks;
};
std::vector<SpinRow> g_spinRows;

// CPU time of the whole process (every thread) and its voluntary context
// switches, which are the parks of its threads.
struct Usage {
    double cpuUs;
    long long parks;
    static Usage now()
    {
        rusage u {};
        getrusage(RUSAGE_SELF, &u);
        // Converts to microseconds: 1 s and 250000 us become 1250000.
        const auto us
            = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
        return Usage { us(u.ru_utime) + us(u.ru_stime), u.ru_nvcsw };
    }
};

constexpr long long kBatch = 200000;
constexpr long long kTrips = 20000;
constexpr long long kSpinTrips = 20000;

void waitFor(const std::atomic<long long>& count, long long target)
{
    // Polls with a yield instead of parking, so the main thread uses CPU time of its own here; the
    // throughput runs therefore report no CPU figure. The target is a running total, not a batch
    // size.
    while (count.load(std::memory_order_relaxed) < target)
        std::this_thread::yield();
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// The library may call this several times while it settles on an iteration count; each call
// overwrites g_fig, so the summary shows the last one.
void BM_OxfThroughput(benchmark::State& state)
{
    OXF::initialize(10, 100, true);
    OXF::start(true);
    // At most one batch is alive at a time, because each batch is waited for. The extra 1024
    // blocks cover those idle in thread caches, at most 128 per thread.
    evPing::pool().warm(kBatch + 1024);
    {
        // The inner scope destroys the sink first, then its thread, both before OXF::cleanup().
        OMThread t("Sink", 0, 0, OXF::defaultQueueSize, true);
        t.start();
        Sink sink(&t);
        sink.startBehavior();
        // Warm-up: the queue grows to its working size, the pool fills.
        for (long long i = 0; i < kBatch; ++i)
            sink.gen(new evPing);
        waitFor(sink.count, kBatch);
        // The sink's count already includes the warm-up, so the first measured batch waits for a
        // total of 400000.
        long long posted = kBatch, events = 0;
        const long long allocsBefore = g_allocations.load();
        const auto start = Clock::now();
        for (auto _ : state) {
            for (long long i = 0; i < kBatch; ++i)
                sink.gen(new evPing);
            posted += kBatch;
            waitFor(sink.count, posted);
            events += kBatch;
        }
        // Read after the last waitFor, so the rate covers handling as well as posting.
        const double secs = std::chrono::duration<double>(Clock::now() - start).count();
        g_fig.oxfAllocsPerEvent
            = static_cast<double>(g_allocations.load() - allocsBefore) / static_cast<double>(events);
        g_fig.oxfRate = static_cast<double>(events) / secs;
        state.SetItemsProcessed(events);
        if (kCountsAllocations)
            state.counters["allocs/event"] = g_fig.oxfAllocsPerEvent;
    }
    OXF::cleanup();
}

// Follows the same steps as the framework side, with the same pool, batch size and warm-up, so
// that the two rates can be compared.
void BM_PlainThroughput(benchmark::State& state)
{
    evPing::pool().warm(kBatch + 1024);
    PlainActor sink;
    sink.start();
    for (long long i = 0; i < kBatch; ++i)
        sink.queue.post(new evPing);
    waitFor(sink.count, kBatch);
    long long posted = kBatch, events = 0;
    const long long allocsBefore = g_allocations.load();
    const auto start = Clock::now();
    for (auto _ : state) {
        for (long long i = 0; i < kBatch; ++i)
            sink.queue.post(new evPing);
        posted += kBatch;
        waitFor(sink.count, posted);
        events += kBatch;
    }
    const double secs = std::chrono::duration<double>(Clock::now() - start).count();
    g_fig.plainAllocsPerEvent = static_cast<double>(g_allocations.load() - allocsBefore) / static_cast<double>(events);
    g_fig.plainRate = static_cast<double>(events) / secs;
    state.SetItemsProcessed(events);
    if (kCountsAllocations)
        state.counters["allocs/event"] = g_fig.plainAllocsPerEvent;
    // Stopping comes after the readings, so the end event and the join do not enter the figures.
    sink.stop();
}

void BM_OxfRoundTrip(benchmark::State& state)
{
    OXF::initialize(10, 100, true);
    OXF::start(true);
    std::vector<double> samples;
    {
        OMThread ta("A"), tb("B");
        ta.start();
        tb.start();
        Sink a(&ta), b(&tb);
        // The links and settings are complete before the first ping is posted, since from then on
        // the two threads read them without a lock.
        a.peer = &b;
        b.peer = &a;
        a.measuring = true;
        a.samples = &samples;
        a.startBehavior();
        b.startBehavior();
        const Usage before = Usage::now();
        for (auto _ : state) {
            // The reset happens between runs, when the last ping has been answered and none is in
            // flight. done must be false again before the next ping, or the wait would return at
            // once. Clearing here also means the percentiles describe the last iteration only.
            samples.clear();
            // Reserving up front keeps reallocation out of the measured trips.
            samples.reserve(kTrips);
            a.count = 0;
            a.target = kTrips;
            a.done = false;
            b.gen(new evPing(Clock::now()));
            a.done.wait(false, std::memory_order_acquire); // parked: the CPU time is the two threads'
        }
        // Unlike the percentiles, the CPU figure averages over all iterations: five of them make
        // 100000 trips.
        g_fig.oxfCpu = (Usage::now().cpuUs - before.cpuUs) / static_cast<double>(state.iterations() * kTrips);
    }
    OXF::cleanup();
    g_fig.oxfP50 = percentile(samples, 0.50);
    g_fig.oxfP99 = percentile(samples, 0.99);
    state.counters["p50_us"] = g_fig.oxfP50;
    state.counters["p99_us"] = g_fig.oxfP99;
    state.counters["cpu_us/trip"] = g_fig.oxfCpu;
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * kTrips);
}

void BM_PlainRoundTrip(benchmark::State& state)
{
    std::vector<double> samples;
    PlainActor a, b;
    a.peer = &b;
    b.peer = &a;
    a.measuring = true;
    a.samples = &samples;
    a.start();
    b.start();
    const Usage before = Usage::now();
    for (auto _ : state) {
        samples.clear();
        samples.reserve(kTrips);
        a.count = 0;
        a.target = kTrips;
        a.done = false;
        b.queue.post(new evPing(Clock::now()));
        a.done.wait(false, std::memory_order_acquire);
    }
    g_fig.plainCpu = (Usage::now().cpuUs - before.cpuUs) / static_cast<double>(state.iterations() * kTrips);
    // No ping is in flight any more, so neither side can post to the other while they are being
    // stopped.
    a.stop();
    b.stop();
    g_fig.plainP50 = percentile(samples, 0.50);
    g_fig.plainP99 = percentile(samples, 0.99);
    state.counters["p50_us"] = g_fig.plainP50;
    state.counters["p99_us"] = g_fig.plainP99;
    state.counters["cpu_us/trip"] = g_fig.plainCpu;
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * kTrips);
}

// The round trip with the idle spin set to range(0) ns and the look for an
// answer to range(2) ns; the answering side works range(1) µs before it
// answers. Longer spins catch answers that come later, at the price of CPU
// time spent looking at an empty queue.
void spinRoundTrip(benchmark::State& state, long long spinNs, long long workUs, long long answerNs)
{
    // Both spin lengths are process-wide settings, so they are set before the threads exist and
    // put back after cleanup for the benchmarks that follow.
    OMThread::setIdleSpinNs(static_cast<unsigned>(spinNs));
    OMThread::setAnswerSpinNs(static_cast<unsigned>(answerNs));
    OXF::initialize(10, 100, true);
    OXF::start(true);
    std::vector<double> samples;
    SpinRow row { spinNs, answerNs, workUs, 0, 0, 0, 0 };
    {
        OMThread ta("A"), tb("B");
        ta.start();
        tb.start();
        Sink a(&ta), b(&tb);
        a.peer = &b;
        b.peer = &a;
        a.measuring = true;
        a.samples = &samples;
        // Only the answering side works, so with 20 us each sample is at least 20 us long.
        b.work = std::chrono::microseconds(workUs);
        a.startBehavior();
        b.startBehavior();
        const Usage before = Usage::now();
        for (auto _ : state) {
            samples.clear();
            samples.reserve(kSpinTrips);
            a.count = 0;
            a.target = kSpinTrips;
            a.done = false;
            b.gen(new evPing(Clock::now()));
            a.done.wait(false, std::memory_order_acquire);
        }
        const Usage after = Usage::now();
        const auto trips = static_cast<double>(state.iterations() * kSpinTrips);
        row.cpuUs = (after.cpuUs - before.cpuUs) / trips;
        // 40000 voluntary switches over 20000 trips give 2.00, as when both threads park once per
        // trip. The main thread's own wait is included but adds next to nothing.
        row.parks = static_cast<double>(after.parks - before.parks) / trips;
    }
    OXF::cleanup();
    OMThread::setIdleSpinNs(OMThread::kDefaultIdleSpinNs);
    OMThread::setAnswerSpinNs(OMThread::kDefaultAnswerSpinNs);
    row.p50 = percentile(samples, 0.50);
    row.p99 = percentile(samples, 0.99);
    g_spinRows.push_back(row);
    state.counters["p50_us"] = row.p50;
    state.counters["p99_us"] = row.p99;
    state.counters["cpu_us/trip"] = row.cpuUs;
    state.counters["parks/trip"] = row.parks;
}

// The idle spin alone (no look for an answer).
void BM_OxfIdleSpin(benchmark::State& state) { spinRoundTrip(state, state.range(0), state.range(1), 0); }

// The look for an answer, with the default idle spin.
void BM_OxfAnswerSpin(benchmark::State& state)
{
    // The argument order differs from the idle spin benchmark: here range(0) is the look for an
    // answer, and the work is still range(1).
    spinRoundTrip(state, OMThread::kDefaultIdleSpinNs, state.range(1), state.range(0));
}

// Real time is used because much of the work runs on other threads, which the main thread's CPU
// time would miss.
BENCHMARK(BM_OxfThroughput)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PlainThroughput)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_OxfRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PlainRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// Seven spin lengths by two work times give 14 runs. The fixed iteration count matters: while
// searching for a count the library would call the function repeatedly, and each call appends a
// row to the summary.
BENCHMARK(BM_OxfIdleSpin)
    ->ArgsProduct({ { 0, 1000, 2000, 4000, 6500, 20000, 50000 }, { 0, 20 } })
    ->ArgNames({ "spin_ns", "work_us" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_OxfAnswerSpin)
    ->ArgsProduct({ { 30000, 100000, 300000 }, { 0, 20, 200 } })
    ->ArgNames({ "answer_ns", "work_us" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nsummary                      framework        plain   framework/plain\n");
    // Rows that compare both sides need both benchmarks to have run; the check also keeps the
    // divisions away from zero. Rates of 4e6 and 5e6 would print as 0.80 and 1.25, just within the
    // goal.
    if (g_fig.oxfRate > 0 && g_fig.plainRate > 0)
        std::printf("one-way events/s         %12.0f %12.0f   %.2f (goal >= 5e6, plain/framework %.2f <= 1.25)\n",
            g_fig.oxfRate, g_fig.plainRate, g_fig.oxfRate / g_fig.plainRate, g_fig.plainRate / g_fig.oxfRate);
    if (!kCountsAllocations)
        std::printf("heap allocations/event   not counted: the sanitizers own the allocator (run a Release build)\n");
    else if (g_fig.oxfAllocsPerEvent >= 0)
        std::printf("heap allocations/event   %12.4f %12.4f   (goal 0 once warm)\n", g_fig.oxfAllocsPerEvent,
            g_fig.plainAllocsPerEvent);
    if (g_fig.oxfP50 > 0 && g_fig.plainP50 > 0) {
        std::printf("round trip p50 us        %12.2f %12.2f   %.2f\n", g_fig.oxfP50, g_fig.plainP50,
            g_fig.oxfP50 / g_fig.plainP50);
        std::printf("round trip p99 us        %12.2f %12.2f   %.2f (goal p99 <= 50 us, ratio <= 1.25)\n", g_fig.oxfP99,
            g_fig.plainP99, g_fig.oxfP99 / g_fig.plainP99);
        std::printf("round trip CPU us        %12.2f %12.2f   %.2f (idle spin %u ns)\n", g_fig.oxfCpu, g_fig.plainCpu,
            g_fig.oxfCpu / g_fig.plainCpu, OMThread::kDefaultIdleSpinNs);
    }
    if (!g_spinRows.empty()) {
        std::printf("\nidle spin   answer look   answer after   p50 us   p99 us   CPU us/trip   parks/trip\n");
        for (const SpinRow& r : g_spinRows) {
            // Compared with the constants rather than fixed numbers, so the mark follows a change
            // of the defaults.
            const bool byDefault
                = r.spinNs == OMThread::kDefaultIdleSpinNs && r.answerNs == OMThread::kDefaultAnswerSpinNs;
            std::printf("%6lld ns %10lld ns   %9lld us %8.2f %8.2f %13.2f %12.2f%s\n", r.spinNs, r.answerNs, r.workUs,
                r.p50, r.p99, r.cpuUs, r.parks, byDefault ? "   (default)" : "");
        }
    }
    return 0;
}
