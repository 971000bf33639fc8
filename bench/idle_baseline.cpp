// The least an idle process with the simulator's wake-ups can cost: one plain
// thread per rate given on the command line, each parked in clock_nanosleep
// until its next absolute period, doing nothing when it wakes. It prints its
// own CPU time and wake-ups over the measured seconds, so that the idle
// benchmark can set the simulator's CPU per wake-up against it.
//
//   idle_baseline SECONDS RATE [RATE ...]      (RATE: wake-ups per second)
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

std::atomic<bool> g_stop { false };

timespec plus(timespec t, long ns)
{
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1'000'000'000L) {
        t.tv_nsec -= 1'000'000'000L;
        ++t.tv_sec;
    }
    return t;
}

void wakeAt(double rate, std::atomic<long>& wakes)
{
    const long period = static_cast<long>(1e9 / rate);
    timespec next {};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (!g_stop.load(std::memory_order_relaxed)) {
        next = plus(next, period);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        wakes.fetch_add(1, std::memory_order_relaxed);
    }
}

double cpuSeconds()
{
    rusage use {};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
        + static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SECONDS RATE [RATE ...]\n", argv[0]);
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    std::vector<std::atomic<long>> wakes(static_cast<std::size_t>(argc - 2));
    std::vector<std::thread> threads;
    for (int i = 2; i < argc; ++i) {
        const double rate = std::atof(argv[i]);
        if (rate > 0)
            threads.emplace_back(wakeAt, rate, std::ref(wakes[static_cast<std::size_t>(i - 2)]));
    }
    // Let every thread reach its first park before the measurement starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    long before = 0;
    for (auto& w : wakes)
        before += w.load();
    const double cpuBefore = cpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = cpuSeconds() - cpuBefore;
    long after = 0;
    for (auto& w : wakes)
        after += w.load();
    g_stop = true;
    for (auto& t : threads)
        t.join();
    std::printf("threads %zu wakeups %ld cpu_s %.6f\n", threads.size(), after - before, cpu);
    return 0;
}
