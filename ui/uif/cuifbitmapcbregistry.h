#pragma once

#include <cstddef>
#include <cstdint>

namespace UIF {

class IUIFBitmapCB;
class IUIFBitmapProvider;

// The process-wide pairs (bitmap callback, bitmap provider) that connect
// animated providers to what shows them, in registration order, each pair
// once. It holds no references: a callback's and a provider's destruction
// remove their pairs. Everything runs on the UI thread.
class CUIFBitmapCBRegistry {
public:
    // Only for a provider that animates: marks the callback registered,
    // appends the pair unless present and starts the provider's animation
    // for the callback.
    static void registerCallback(IUIFBitmapCB* callback, IUIFBitmapProvider* provider);
    // For a registered callback: removes its pairs with provider, or all its
    // pairs and its mark for none.
    static void unregisterCallback(IUIFBitmapCB* callback, IUIFBitmapProvider* provider);
    static void providerGone(IUIFBitmapProvider* provider);
    static void callbackGone(IUIFBitmapCB* callback);

    // Forwarded to the provider of each pair of a registered callback (with
    // that provider, or with any for none).
    static void togglePlayPause(IUIFBitmapCB* callback, IUIFBitmapProvider* provider);
    // Whether any provider took the drag.
    static bool onDrag(IUIFBitmapCB* callback, IUIFBitmapProvider* provider, std::int32_t flag, std::int32_t value);

    // The answer of the last pair's callback; false with no pair.
    static bool askDecoration(IUIFBitmapProvider* provider);
    // Tells every callback paired with provider; whether there was one.
    static bool notifyChanged(IUIFBitmapProvider* provider);

    static bool hasPair(const IUIFBitmapCB* callback, const IUIFBitmapProvider* provider);
    static std::size_t getPairCount();
};

} // namespace UIF
