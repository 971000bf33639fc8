#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>

namespace FFYI {

// The requests every stepper axis package shares, in the form of the
// traversing range: the axis's class names them, the template holds their
// attributes.

// Moves the axis to a position in steps; Behavior 0 waits for the move's
// main-shaft window, any other value moves at once.
template <class Derived> class CMoveToPositionStepsMessage : public MSGI::CTypedMessage<Derived> {
public:
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using M = CMoveToPositionStepsMessage;
        using Field = std::int32_t Derived::*;
        return std::make_tuple(MSGI::attribute("PositionSteps", static_cast<Field>(&M::mPositionSteps)),
            MSGI::attribute("Behavior", static_cast<Field>(&M::mBehavior)));
    }

    std::int32_t mPositionSteps = 0;
    std::int32_t mBehavior = 0;
};

// A reference run of the axis; Behavior 0 waits for the calibration window.
template <class Derived> class CCalibrateMessage : public MSGI::CTypedMessage<Derived> {
public:
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using Field = std::int32_t Derived::*;
        return std::make_tuple(MSGI::attribute("Behavior", static_cast<Field>(&CCalibrateMessage::mBehavior)));
    }

    std::int32_t mBehavior = 0;
};

// The axis motor's current: 0 on (a reference run follows when it was off),
// any other value off.
template <class Derived> class CSetCurrentMessage : public MSGI::CTypedMessage<Derived> {
public:
    static constexpr std::uint16_t kPoolSize = 8;

    static auto attributes()
    {
        using Field = std::int32_t Derived::*;
        return std::make_tuple(
            MSGI::attribute("CurrentSetting", static_cast<Field>(&CSetCurrentMessage::mCurrentSetting)));
    }

    std::int32_t mCurrentSetting = 0;
};

} // namespace FFYI
