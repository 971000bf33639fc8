#pragma once

#include <functional>
#include <memory>

class OMThread;

namespace oxf::test {

// Runs work on the framework thread it is bound to: post queues the work as
// an event of that thread; run also waits until everything is quiet. The
// reactive that carries it stays out of this header.
class Runner {
public:
    explicit Runner(OMThread* thread);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    void post(std::function<void()> work);
    void run(std::function<void()> work);

private:
    class Sink;
    std::unique_ptr<Sink> mSink;
};

} // namespace oxf::test
