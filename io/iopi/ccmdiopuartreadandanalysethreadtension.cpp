/*
 * Collects numbers from a measuring device byte by byte, gathers them into a frame and evaluates
 * it when the line feed arrives. prepare opens a device that belongs to this command alone, apart
 * from the session's; doExecute then starts a chain in which onRead handles one byte and requests
 * the next. A NUL closes a number and a line feed closes the frame. The chain ends as soon as no
 * further read is requested, so each path through onRead must either request one or finish the
 * command.
 */
#include "io/iopi/ccmdiopuartreadandanalysethreadtension.h"

#include "io/iopi/iopicmdhelpers.h"
#include "messaging/cmdi/ccmdsession.h"

#include <cmath>
#include <cstdio>

namespace IOPI {

namespace {

    constexpr double kSamplePitch = 2.5;
    constexpr std::int32_t kFirstPosition = 210;

    std::string format(double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

} // namespace

CCmdIOPUartReadAndAnalyseThreadTension::CCmdIOPUartReadAndAnalyseThreadTension() = default;

CCmdIOPUartReadAndAnalyseThreadTension::~CCmdIOPUartReadAndAnalyseThreadTension() = default;

// Both ends of a window count. Position 260 with size 50 gives first = 50 / 2.5 = 20 and count = 1
// + 20 = 21, which is samples 20 to 40 or positions 260 to 310. Size 0 still covers one sample.
// Truncation goes towards zero, so 208 and 209 also fall on sample 0, while 200 gives -4, which
// analyseFrame rejects.
CCmdIOPUartReadAndAnalyseThreadTension::SWindow CCmdIOPUartReadAndAnalyseThreadTension::window(
    std::int32_t position, std::int32_t size)
{
    SWindow w;
    // The subtraction is done in 64 bits, as a position near the lower int32 limit would overflow.
    const double offset = static_cast<double>(static_cast<std::int64_t>(position) - kFirstPosition);
    w.first = static_cast<std::int32_t>(std::trunc(offset / kSamplePitch));
    w.count = static_cast<std::int32_t>(1 - static_cast<std::int64_t>(std::trunc(size / -kSamplePitch)));
    return w;
}

void CCmdIOPUartReadAndAnalyseThreadTension::prepare()
{
    // A repeated prepare keeps the device that is already open. After a cancel the device is gone,
    // and a new prepare has to create it before doExecute can succeed.
    if (mDevice || getSession() == nullptr)
        return;
    mDevice = std::make_unique<CUartDevice>(mUartDeviceName, getSession()->getThread());
    mDevice->open();
}

void CCmdIOPUartReadAndAnalyseThreadTension::doExecute()
{
    // A name that names no point would wait for ever for its first byte.
    if (!mDevice || !mDevice->hasPoint()) {
        fail("CCmdIOPUartReadAndAnalyseThreadTension: no UartDevice " + mUartDeviceName);
        return;
    }
    mNumber.clear();
    mFrame.clear();
    requestNext();
}

void CCmdIOPUartReadAndAnalyseThreadTension::requestNext() { mDevice->read(&mCell, 1, this); }

void CCmdIOPUartReadAndAnalyseThreadTension::fail(const std::string& text)
{
    mArea.traceText(TCSI::eTraceError, text);
    mNumber.clear();
    mFrame.clear();
    if (isRunning())
        notifyFailed();
}

void CCmdIOPUartReadAndAnalyseThreadTension::onRead()
{
    if (!isRunning())
        return;
    const char c = static_cast<char>(mCell);
    if (c == '\0' || c == '.' || c == ';' || (c >= '0' && c <= '9')) {
        mNumber += c;
        if (c == '\0') {
            // On false, fail has already ended the command, so no further byte may be requested.
            if (!takeNumber())
                return;
        } else if (mNumber.size() > kMaxNumberLength) {
            fail("CCmdIOPUartReadAndAnalyseThreadTension: number too long");
            return;
        }
        requestNext();
        return;
    }
    // Only numbers closed by a NUL are in the frame at this point; digits still waiting in mNumber
    // are not evaluated.
    if (c == '\n') {
        endFrame();
        return;
    }
    if (c != '\r') {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%2x", static_cast<unsigned>(mCell));
        mArea.traceText(TCSI::eTraceError, std::string("Invalid char received: ") + hex);
    }
    requestNext();
}

bool CCmdIOPUartReadAndAnalyseThreadTension::takeNumber()
{
    float read = 0.0F;
    // Going through c_str drops the closing NUL that onRead appended. "12.5;" and "12.5" both read
    // as 12.5, while an empty text or a lone ";" is malformed and fails the command.
    const std::string text = mNumber.c_str();
    if (std::sscanf(text.c_str(), "%g;", &read) != 1) {
        fail("CCmdIOPUartReadAndAnalyseThreadTension: invalid number \"" + text + "\"");
        return false;
    }
    if (mFrame.size() >= kMaxFrameSamples) {
        fail("CCmdIOPUartReadAndAnalyseThreadTension: frame too long");
        return false;
    }
    mArea.traceText(TCSI::eTraceInfo, "CCmdIOPUartReadNumericValue: " + format(read));
    double sample = read;
    // An observer hears of changes only: a repeated sample is moved a little.
    if (!mFrame.empty() && mFrame.back() == sample)
        sample += 0.00001;
    mFrame.push_back(sample);
    mNumber.clear();
    return true;
}

void CCmdIOPUartReadAndAnalyseThreadTension::endFrame()
{
    // Both steps read mFrame and so come before the clear. The command succeeds even if
    // analyseFrame turned the frame down; the window variables then keep their earlier values.
    analyseFrame();
    traceFrame();
    if (mArea.isEnabled(TCSI::eTraceInfo))
        for (double sample : mFrame)
            mArea.traceText(TCSI::eTraceInfo, format(sample));
    mFrame.clear();
    notifySuccessful();
}

void CCmdIOPUartReadAndAnalyseThreadTension::analyseFrame()
{
    // The frame must have exactly mFrameSize samples. The negative test comes first because the
    // cast would turn a negative size into a huge one.
    if (mFrameSize < 0 || mFrame.size() != static_cast<std::size_t>(mFrameSize)) {
        mArea.traceText(TCSI::eTraceError, "received only: " + std::to_string(mFrame.size()) + " values!");
        return;
    }
    const SWindow windows[] = { window(mWindow1, mWindow1Size), window(mWindow2, mWindow2Size) };
    bool inside = true;
    for (int k = 0; k < 2; ++k) {
        const SWindow& w = windows[k];
        // A count of 0 or less must not get past this test, since the mean divides by it. The end
        // is summed in 64 bits: first 20 and count 21 need at least 41 samples.
        if (w.count <= 0 || w.first < 0
            || static_cast<std::int64_t>(w.first) + w.count > static_cast<std::int64_t>(mFrame.size())) {
            mArea.traceText(TCSI::eTraceError, "Window" + std::to_string(k + 1) + " outside the frame!");
            inside = false;
        }
    }
    // Both windows are checked before either mean is stored, so the two variables are set together
    // or not at all.
    if (!inside)
        return;
    double means[2] = {};
    for (int k = 0; k < 2; ++k) {
        double sum = 0.0;
        for (std::int32_t i = 0; i < windows[k].count; ++i)
            sum += mFrame[static_cast<std::size_t>(windows[k].first + i)];
        means[k] = sum / windows[k].count;
    }
    setSessionVariable(*this, mWindow1Variable, means[0]);
    setSessionVariable(*this, mWindow2Variable, means[1]);
}

void CCmdIOPUartReadAndAnalyseThreadTension::traceFrame()
{
    // This also runs for frames that analyseFrame rejected; holds copes with windows that lie
    // partly or wholly outside.
    const SWindow w1 = window(mWindow1, mWindow1Size);
    const SWindow w2 = window(mWindow2, mWindow2Size);
    double low = 0.0;
    double high = 100.0;
    // The growing markers make every write a change the observers hear of.
    for (std::size_t i = 0; i < mFrame.size(); ++i) {
        // The steps are too small to blur the two levels: after 65536 samples low has only reached
        // about 0.07, against 100 for high.
        low += 0.000001;
        high += 0.000001;
        setSessionVariable(*this, mActualValueTraceVariable, mFrame[i]);
        setSessionVariable(*this, mWindow1TraceVariable, w1.holds(i) ? high : low);
        setSessionVariable(*this, mWindow2TraceVariable, w2.holds(i) ? high : low);
    }
}

void CCmdIOPUartReadAndAnalyseThreadTension::onCancel()
{
    // Deleting the device drops a read still under way.
    if (mDevice) {
        mDevice->close();
        mDevice.reset();
    }
    mNumber.clear();
}

} // namespace IOPI
