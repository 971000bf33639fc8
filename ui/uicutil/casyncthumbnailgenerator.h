#pragma once

#include "oxf/OMReactive.h"

#include <cstddef>

class OMThread;

namespace UIF {
class CUIFLoadableBitmapProvider;
}

namespace UICUtil {

class CAsyncThumbnailReceiver;
class CNodePresentationModel;

// Reads the thumbnails of catalogue entries on the "ThumbnailGenerator"
// thread, so that the UI thread never waits for a device, and hands each
// result to the receiver on the UI thread. One for the program.
class CAsyncThumbnailGenerator : public OMReactive {
public:
    static constexpr const char* kThreadName = "ThumbnailGenerator";
    static constexpr std::size_t kQueueSize = 128;
    static constexpr const char* kPlaceholderName = "usdf0023";

    // Built on the UI thread, bound to its own thread; loads the placeholder.
    CAsyncThumbnailGenerator(OMThread* thread, CAsyncThumbnailReceiver& receiver);
    ~CAsyncThumbnailGenerator() override;

    // UI thread: the request holds a reference on the model and on its node,
    // so the worker reads nothing the UI thread changes.
    void requestThumbnail(CNodePresentationModel* model);
    UIF::CUIFLoadableBitmapProvider* getPlaceholder() const { return mPlaceholder; }

private:
    struct Chart;
    void load(OMEvent& event);

    CAsyncThumbnailReceiver& mReceiver;
    UIF::CUIFLoadableBitmapProvider* mPlaceholder = nullptr;
    OMChartPtr<Chart> mChart;
};

// Puts the thumbnails read into their models, on the thread the catalogue
// runs on.
class CAsyncThumbnailReceiver : public OMReactive {
public:
    explicit CAsyncThumbnailReceiver(OMThread* replyThread);
    ~CAsyncThumbnailReceiver() override;

private:
    struct Chart;
    void loaded(OMEvent& event);

    OMChartPtr<Chart> mChart;
};

// The catalogue calls it with its own thread whenever it makes a node
// model: the first call makes the thread and the generator, a call while
// there is no receiver makes one on the reply thread.
void ensureThumbnailWorkers(OMThread* replyThread);
// None before the first call.
CAsyncThumbnailGenerator* getThumbnailGenerator();
OMThread* getThumbnailThread();
// Ends the workers and their thread; on the reply thread, at the end of the
// UI (and of each test).
void destroyThumbnailWorkers();

} // namespace UICUtil
