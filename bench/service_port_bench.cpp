// The service port against a plain blocking-socket server of the same
// framing. A client in this process runs command scripts over loopback
// against the real TCP channel, serial protocol, script interpreter and
// execution framework: the trivial script "a=6, b=7, c=a*b" (an answer of
// one frame) and a script of 20 variables (an answer of two frames). The
// baseline reads the same frames with blocking calls and answers with the
// bytes the service port answered. Each side gives its round-trip p50 and
// p99, scripts per second, process CPU per round trip and heap calls per
// round trip once warm.
//
// --heap-sites prints the call stacks of the heap calls of one warm trivial
// round trip (Release builds link with -rdynamic for the names);
// --thread-parks the parks per round trip of each thread; --answer-spin=NS
// sets how long a thread that posted waits for the answer before it parks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <functional>
#include <future>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <arpa/inet.h>
#include <new>
#include <string>
#include <dirent.h>
#include <map>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "frame/osswin32/cosservicemgr.h"
#include "frame/thm/cthreadmgr.h"
#include "io/iopmgr/ciopointmgr.h"
#include "messaging/cmdi/cmdicommands.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/csi/ccommandscriptinterpretermgr.h"
#include "messaging/spds/cserialprotokollmgr.h"
#include "messaging/ucswin32/ccommunicationchanneltcpip.h"
#include "messaging/ucswin32/cucswin32mgr.h"
#include "oxf/OMThread.h"
#include "oxf/OXF.h"
#include "oxf/TestRunner.h"
#include "platform/testing/Isolation.h"
#include "trace/tcsi/cobservablesadmin.h"

// ---- heap call counter (not under the sanitizers, which own the allocator)

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> g_heapCalls { 0 };
// --heap-sites: the stacks of the calls while armed.
std::atomic<bool> g_recordSites { false };
constexpr int kMaxSites = 256;
constexpr int kSiteDepth = 24;
struct Site {
    void* frames[kSiteDepth];
    int depth;
    std::size_t size;
};
Site g_sites[kMaxSites];
std::atomic<int> g_siteCount { 0 };
thread_local bool t_inRecord = false;

[[maybe_unused]] void recordSite(std::size_t n)
{
    if (t_inRecord)
        return;
    const int at = g_siteCount.fetch_add(1);
    if (at >= kMaxSites)
        return;
    t_inRecord = true;
    g_sites[at].depth = backtrace(g_sites[at].frames, kSiteDepth);
    g_sites[at].size = n;
    t_inRecord = false;
}
} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr bool kCountsHeapCalls = true;
void* operator new(std::size_t n)
{
    g_heapCalls.fetch_add(1, std::memory_order_relaxed);
    if (g_recordSites.load(std::memory_order_relaxed))
        recordSite(n);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#else
constexpr bool kCountsHeapCalls = false;
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kScriptPort = 2;
constexpr std::size_t kHeader = 7;
constexpr std::size_t kMaxPayload = 1886;
constexpr int kWarmTrips = 300;
constexpr int kTrivialTrips = 5000;
constexpr int kTwoFrameTrips = 2000;
// Every wait on a socket or a start-up step gives up after this.
constexpr auto kGuard = std::chrono::seconds(10);

// ---- frames and scripts

void appendFrames(Bytes& out, std::uint8_t port, const std::uint8_t* data, std::size_t n)
{
    std::size_t at = 0;
    do {
        const std::size_t slice = std::min(n - at, kMaxPayload);
        const bool last = at + slice == n;
        const std::uint8_t header[kHeader] = { port, 0, static_cast<std::uint8_t>(last ? 1 : 0),
            static_cast<std::uint8_t>(slice), static_cast<std::uint8_t>(slice >> 8),
            static_cast<std::uint8_t>(slice >> 16), static_cast<std::uint8_t>(slice >> 24) };
        out.insert(out.end(), header, header + kHeader);
        out.insert(out.end(), data + at, data + at + slice);
        at += slice;
    } while (at < n);
}

std::string element(const std::string& type, const std::string& body)
{
    return "<Element TYPE=\"" + type + "\">" + body + "</Element>";
}
std::string text(const std::string& name, const std::string& value)
{
    return "<" + name + ">\"" + value + "\"</" + name + ">";
}
std::string setVariable(const std::string& name, int value)
{
    return element("CCmdSetVariable", text("Name", name) + "<Value>" + std::to_string(value) + "</Value>");
}
std::string script(const std::vector<std::string>& commands)
{
    std::string s
        = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"" + std::to_string(commands.size()) + "\">";
    for (const std::string& c : commands)
        s += c;
    return s + "</Commands></CCmdComposite></OBJECT>";
}
Bytes requestFrames(const std::string& body)
{
    char length[16];
    std::snprintf(length, sizeof length, "%10d", static_cast<int>(body.size()));
    const std::string request = "<CSI_Command>" + std::string(length) + body + "</CSI_Command>";
    Bytes out;
    appendFrames(out, kScriptPort, reinterpret_cast<const std::uint8_t*>(request.data()), request.size());
    return out;
}
// a=6, b=7, c=a*b
Bytes trivialRequest()
{
    return requestFrames(script({ setVariable("a", 6), setVariable("b", 7),
        element("CCmdCalculateVariable",
            text("NameResult", "c") + text("Name1", "a") + text("Calculation", "*") + text("Name2", "b")) }));
}
Bytes twentyVariablesRequest()
{
    std::vector<std::string> commands;
    for (int i = 1; i <= 20; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "v%02d", i);
        commands.push_back(setVariable(name, i));
    }
    return requestFrames(script(commands));
}

// ---- blocking sockets

bool sendAll(int fd, const std::uint8_t* data, std::size_t n)
{
    while (n > 0) {
        const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        n -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool receiveAll(int fd, std::uint8_t* data, std::size_t n)
{
    while (n > 0) {
        const ssize_t got = ::recv(fd, data, n, 0);
        if (got <= 0)
            return false;
        data += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

void setNoDelay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void setReceiveGuard(int fd)
{
    timeval tv { static_cast<time_t>(std::chrono::seconds(kGuard).count()), 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// The PC tool: sends a request and reads frames until the last one of a
// port-2 datagram. Buffers are sized once, so the loop makes no heap call.
class Client {
public:
    explicit Client(std::uint16_t port)
    {
        mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in peer {};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(port);
        peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(mFd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
            ::close(mFd);
            mFd = -1;
            return;
        }
        setNoDelay(mFd);
        setReceiveGuard(mFd);
        mAnswer.reserve(1 << 20);
        mPayload.resize(1 << 16);
    }
    ~Client()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    bool ok() const { return mFd >= 0; }

    // The answer's payload is left in answer().
    bool roundTrip(const Bytes& request)
    {
        if (!sendAll(mFd, request.data(), request.size()))
            return false;
        mAnswer.clear();
        for (;;) {
            std::uint8_t h[kHeader];
            if (!receiveAll(mFd, h, kHeader))
                return false;
            const std::uint32_t n = h[3] | (h[4] << 8) | (h[5] << 16) | (static_cast<std::uint32_t>(h[6]) << 24);
            if (n > mPayload.size())
                return false;
            if (!receiveAll(mFd, mPayload.data(), n))
                return false;
            if (h[0] != kScriptPort)
                continue;
            mAnswer.insert(mAnswer.end(), mPayload.begin(), mPayload.begin() + n);
            if (h[2] != 0)
                return true;
        }
    }
    const Bytes& answer() const { return mAnswer; }

private:
    int mFd = -1;
    Bytes mAnswer;
    Bytes mPayload;
};

// The baseline: one thread, blocking calls, header then payload, and the
// whole framed answer in one send.
class EchoServer {
public:
    EchoServer()
    {
        mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(mListener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListener, reinterpret_cast<sockaddr*>(&local), sizeof local);
        ::listen(mListener, 1);
        socklen_t length = sizeof local;
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&local), &length);
        mPort = ntohs(local.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    ~EchoServer()
    {
        ::shutdown(mListener, SHUT_RDWR);
        const int client = mClient.load();
        if (client >= 0)
            ::shutdown(client, SHUT_RDWR);
        mThread.join();
        ::close(mListener);
        if (mClient >= 0)
            ::close(mClient);
    }
    std::uint16_t port() const { return mPort; }
    // Set while no request is outstanding.
    void answerWith(const Bytes& payload)
    {
        Bytes framed;
        appendFrames(framed, kScriptPort, payload.data(), payload.size());
        std::lock_guard<std::mutex> lock(mMutex);
        mAnswer = std::move(framed);
    }

private:
    void serve()
    {
        const int client = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        mClient.store(client);
        if (client < 0)
            return;
        setNoDelay(client);
        Bytes payload(1 << 16);
        for (;;) {
            std::uint8_t h[kHeader];
            if (!receiveAll(client, h, kHeader))
                return;
            const std::uint32_t n = h[3] | (h[4] << 8) | (h[5] << 16) | (static_cast<std::uint32_t>(h[6]) << 24);
            if (n > payload.size() || !receiveAll(client, payload.data(), n))
                return;
            if (h[0] != kScriptPort || h[2] == 0)
                continue;
            std::lock_guard<std::mutex> lock(mMutex);
            if (!sendAll(client, mAnswer.data(), mAnswer.size()))
                return;
        }
    }
    int mListener = -1;
    // Set by the serving thread, shut by the destructor.
    std::atomic<int> mClient { -1 };
    std::uint16_t mPort = 0;
    std::mutex mMutex;
    Bytes mAnswer;
    std::thread mThread;
};

// ---- the service port: TCP channel, serial protocol and script
// interpreter on the framework, as the start-up routine makes them.

// Runs work on the runner's thread and waits for it, within the guard.
bool runOn(oxf::test::Runner& runner, std::function<void()> work)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    runner.post([&] {
        work();
        done.set_value();
    });
    return finished.wait_for(kGuard) == std::future_status::ready;
}

class ServicePort {
public:
    bool start()
    {
        if (!OXF::initialize(10, 100, true))
            return false;
        OSSI::setInstance(new OSSWin32::COSServiceMGR());
        IOPI::IIOPointMGR::registerInstance(new IOPMgr::CIOPointMGR());
        THM::CThreadMGR::createInstance();
        TCSI::CObservablesAdmin::getInstance();
        CUCSWin32MGR::create();
        CMDI::registerCommands();
        CMDI::registerScriptCommands();
        mSpd = new SPDS::CSerialProtokollMGR();
        THM::registerThreadOwner(mSpd);
        SPDI::ISerialProtokollMGR::setInstance(mSpd);
        mCsi = new CSI::CCommandScriptInterpreterMGR();
        THM::registerThreadOwner(mCsi);
        CSI::CCommandScriptInterpreterMGR::registerInstance(mCsi);
        OXF::start(true);
        mSpdRunner = std::make_unique<oxf::test::Runner>(mSpd->getThread());
        mCsiRunner = std::make_unique<oxf::test::Runner>(mCsi->getThread());
        if (!runOn(*mSpdRunner, [this] { mSpd->doCreateSubSystem(); }))
            return false;
        if (!runOn(*mCsiRunner, [this] {
                mCsi->doCreateSubSystem();
                mCsi->doResolveRelations();
                mCsi->doInitialize(SYMI::CConfirmationTokenPtr());
            }))
            return false;
        const auto until = Clock::now() + kGuard;
        while (CUCSWin32MGR::getChannel()->getBoundPort() == 0 && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return CUCSWin32MGR::getChannel()->getBoundPort() != 0;
    }
    std::uint16_t port() const { return CUCSWin32MGR::getChannel()->getBoundPort(); }
    // False when a manager did not end in time; nothing more is torn down then.
    bool stop()
    {
        // In reverse order of registration, as the system manager ends them.
        if (!end(mCsiRunner, mCsi) || !end(mSpdRunner, mSpd))
            return false;
        // The threads are idle and without owners; the protocol's links have
        // closed the channel, which goes last.
        THM::CThreadMGR::destroyInstance();
        CUCSWin32MGR::destroy();
        OXF::cleanup();
        return true;
    }

private:
    // As a subsystem runner ends its manager: the last two steps and the
    // deletion on the manager's own thread, so that no event of the thread is
    // under way while the manager's objects go.
    template <class Manager> static bool end(std::unique_ptr<oxf::test::Runner>& runner, Manager*& manager)
    {
        if (!runner || manager == nullptr)
            return true;
        if (!runOn(*runner, [&manager] { manager->doPrepareTerminate(SYMI::CConfirmationTokenPtr()); }))
            return false;
        // What the prepare step queued runs first.
        if (!runOn(*runner, [&manager] {
                manager->doTerminate();
                delete manager;
                manager = nullptr;
            }))
            return false;
        runner.reset();
        return true;
    }

    // The service listens on an ephemeral loopback port.
    platform::testing::EphemeralServicePort mEnv;
    SPDS::CSerialProtokollMGR* mSpd = nullptr;
    CSI::CCommandScriptInterpreterMGR* mCsi = nullptr;
    std::unique_ptr<oxf::test::Runner> mSpdRunner;
    std::unique_ptr<oxf::test::Runner> mCsiRunner;
};

// ---- figures

struct Figures {
    double p50 = 0, p99 = 0, perSecond = 0, cpuUs = 0, parks = 0, heapCalls = -1;
    bool ok = false;
};

struct Run {
    Figures servicePort, baseline;
};

Run g_trivial, g_twoFrames;
Client* g_portClient = nullptr;
EchoServer* g_echo = nullptr;
Client* g_echoClient = nullptr;
Bytes g_trivialAnswer, g_twentyAnswer;

double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Voluntary context switches of the whole process: the parks of its
// threads, each a wake-up to pay for.
long long parks()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw;
}

// --thread-parks: the parks and the CPU time of each thread.
bool g_threadParks = false;
struct ThreadUsage {
    long long parks = 0;
    long long cpuNs = 0;
};
std::map<std::string, ThreadUsage> threadUsage()
{
    std::map<std::string, ThreadUsage> byName;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return byName;
    while (dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string dir = std::string("/proc/self/task/") + entry->d_name;
        char name[64] = {};
        if (FILE* f = std::fopen((dir + "/comm").c_str(), "r")) {
            if (std::fgets(name, sizeof name, f) != nullptr)
                name[std::strcspn(name, "\n")] = 0;
            std::fclose(f);
        }
        ThreadUsage& usage = byName[std::string(name) + " (" + entry->d_name + ")"];
        if (FILE* f = std::fopen((dir + "/status").c_str(), "r")) {
            char line[128];
            while (std::fgets(line, sizeof line, f) != nullptr)
                std::sscanf(line, "voluntary_ctxt_switches: %lld", &usage.parks);
            std::fclose(f);
        }
        if (FILE* f = std::fopen((dir + "/schedstat").c_str(), "r")) {
            if (std::fscanf(f, "%lld", &usage.cpuNs) != 1)
                usage.cpuNs = 0;
            std::fclose(f);
        }
    }
    ::closedir(tasks);
    return byName;
}

double percentile(std::vector<double>& v, double p)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// Each answer must be the one the service port gave first (same length),
// so that a side that falls out of step shows as a failure.
Figures measure(Client& client, const Bytes& request, const Bytes& answer, int trips)
{
    Figures f;
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(trips));
    const auto trip = [&] { return client.roundTrip(request) && client.answer().size() == answer.size(); };
    for (int i = 0; i < kWarmTrips; ++i)
        if (!trip())
            return f;
    const std::map<std::string, ThreadUsage> threadsBefore
        = g_threadParks ? threadUsage() : std::map<std::string, ThreadUsage> {};
    const long long heapBefore = g_heapCalls.load();
    const long long parksBefore = parks();
    const double cpuBefore = cpuSeconds();
    const auto start = Clock::now();
    for (int i = 0; i < trips; ++i) {
        const auto sent = Clock::now();
        if (!trip())
            return f;
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    f.cpuUs = (cpuSeconds() - cpuBefore) * 1e6 / trips;
    f.heapCalls = static_cast<double>(g_heapCalls.load() - heapBefore) / trips;
    f.parks = static_cast<double>(parks() - parksBefore) / trips;
    if (g_threadParks) {
        for (const auto& [name, after] : threadUsage()) {
            const auto found = threadsBefore.find(name);
            const ThreadUsage before = found == threadsBefore.end() ? ThreadUsage {} : found->second;
            if (after.parks == before.parks && after.cpuNs == before.cpuNs)
                continue;
            std::printf("  %-28s %8.2f parks/trip %9.2f CPU us/trip\n", name.c_str(),
                static_cast<double>(after.parks - before.parks) / trips,
                static_cast<double>(after.cpuNs - before.cpuNs) * 1e-3 / trips);
        }
    }
    f.perSecond = trips / wall;
    f.p50 = percentile(samples, 0.50);
    f.p99 = percentile(samples, 0.99);
    f.ok = true;
    return f;
}

void report(benchmark::State& state, const Figures& f)
{
    if (!f.ok) {
        state.SkipWithError("a round trip failed");
        return;
    }
    state.counters["p50_us"] = f.p50;
    state.counters["p99_us"] = f.p99;
    state.counters["scripts/s"] = f.perSecond;
    state.counters["cpu_us/trip"] = f.cpuUs;
    state.counters["parks/trip"] = f.parks;
    if (kCountsHeapCalls)
        state.counters["heap/trip"] = f.heapCalls;
}

void BM_ServicePortTrivial(benchmark::State& state)
{
    for (auto _ : state)
        g_trivial.servicePort = measure(*g_portClient, trivialRequest(), g_trivialAnswer, kTrivialTrips);
    report(state, g_trivial.servicePort);
}
void BM_BaselineTrivial(benchmark::State& state)
{
    for (auto _ : state) {
        g_echo->answerWith(g_trivialAnswer);
        g_trivial.baseline = measure(*g_echoClient, trivialRequest(), g_trivialAnswer, kTrivialTrips);
    }
    report(state, g_trivial.baseline);
}
void BM_ServicePortTwoFrames(benchmark::State& state)
{
    for (auto _ : state)
        g_twoFrames.servicePort = measure(*g_portClient, twentyVariablesRequest(), g_twentyAnswer, kTwoFrameTrips);
    report(state, g_twoFrames.servicePort);
}
void BM_BaselineTwoFrames(benchmark::State& state)
{
    for (auto _ : state) {
        g_echo->answerWith(g_twentyAnswer);
        g_twoFrames.baseline = measure(*g_echoClient, twentyVariablesRequest(), g_twentyAnswer, kTwoFrameTrips);
    }
    report(state, g_twoFrames.baseline);
}

BENCHMARK(BM_ServicePortTrivial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BaselineTrivial)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ServicePortTwoFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BaselineTwoFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void printHeapSites(Client& client, const Bytes& request)
{
    if (!kCountsHeapCalls) {
        std::printf("heap sites: not counted under the sanitizers\n");
        return;
    }
    void* warm[4];
    backtrace(warm, 4); // loads the unwinder before anything is recorded
    for (int i = 0; i < kWarmTrips; ++i)
        client.roundTrip(request);
    g_siteCount = 0;
    g_recordSites = true;
    client.roundTrip(request);
    // Work after the answer left (the sent report, the executer's end).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    g_recordSites = false;
    const int n = std::min(g_siteCount.load(), kMaxSites);
    std::printf("heap calls of one warm trivial round trip: %d\n", g_siteCount.load());
    for (int i = 0; i < n; ++i) {
        std::printf("--- %d: %zu bytes\n", i, g_sites[i].size);
        std::fflush(stdout);
        backtrace_symbols_fd(g_sites[i].frames + 1, g_sites[i].depth - 1, STDOUT_FILENO);
    }
}

void printLine(const char* what, double port, double base, const char* goal)
{
    std::printf("%-26s %12.2f %12.2f %9.2f  %s\n", what, port, base, base > 0 ? port / base : 0.0, goal);
}

void printSummary(const char* name, const Run& r, const char* p50Goal, const char* heapGoal)
{
    if (!r.servicePort.ok || !r.baseline.ok) {
        std::printf("%s: no figures (a round trip failed)\n", name);
        return;
    }
    std::printf("\n%-26s %12s %12s %9s\n", name, "service port", "baseline", "ratio");
    printLine("round trip p50 us", r.servicePort.p50, r.baseline.p50, p50Goal);
    printLine("round trip p99 us", r.servicePort.p99, r.baseline.p99, "");
    printLine("scripts/s", r.servicePort.perSecond, r.baseline.perSecond, "");
    printLine("CPU us per round trip", r.servicePort.cpuUs, r.baseline.cpuUs, "(whole process)");
    printLine("parks per round trip", r.servicePort.parks, r.baseline.parks, "(thread wake-ups)");
    if (kCountsHeapCalls)
        printLine("heap calls per round trip", r.servicePort.heapCalls, r.baseline.heapCalls, heapGoal);
    else
        std::printf("heap calls per round trip  not counted: the sanitizers own the allocator (run a Release build)\n");
}

// The answers the baseline gives: the service port's own, one of one frame
// and one of two.
bool captureAnswers(Client& client)
{
    if (!client.roundTrip(trivialRequest()))
        return false;
    g_trivialAnswer = client.answer();
    if (!client.roundTrip(twentyVariablesRequest()))
        return false;
    g_twentyAnswer = client.answer();
    return g_trivialAnswer.size() <= kMaxPayload && g_twentyAnswer.size() > kMaxPayload
        && g_twentyAnswer.size() <= 2 * kMaxPayload;
}

} // namespace

int main(int argc, char** argv)
{
    bool heapSites = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--heap-sites") == 0)
            heapSites = true;
        else if (std::strcmp(argv[i], "--thread-parks") == 0)
            g_threadParks = true;
        else if (std::strncmp(argv[i], "--answer-spin=", 14) == 0)
            OMThread::setAnswerSpinNs(static_cast<unsigned>(std::strtoul(argv[i] + 14, nullptr, 10)));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    ServicePort port;
    if (!port.start()) {
        std::fprintf(stderr, "the service port did not start\n");
        return 1;
    }
    int rc = 0;
    {
        Client portClient(port.port());
        EchoServer echo;
        Client echoClient(echo.port());
        if (!portClient.ok() || !echoClient.ok() || !captureAnswers(portClient)) {
            std::fprintf(stderr, "no answers of one and two frames from the service port\n");
            rc = 1;
        } else if (heapSites) {
            printHeapSites(portClient, trivialRequest());
        } else {
            g_portClient = &portClient;
            g_echo = &echo;
            g_echoClient = &echoClient;
            benchmark::RunSpecifiedBenchmarks();
            std::printf("\nanswers: trivial %zu bytes, 20 variables %zu bytes\n", g_trivialAnswer.size(),
                g_twentyAnswer.size());
            printSummary("trivial script", g_trivial, "(goal <= 1)", "(goal <= 16)");
            printSummary("two-frame answer", g_twoFrames, "(goal <= 3)", "");
        }
    }
    benchmark::Shutdown();
    if (!port.stop()) {
        std::fprintf(stderr, "the service port did not end\n");
        return 1;
    }
    return rc;
}
