#pragma once

#include "messaging/msgi/ctypedmessage.h"

#include <cstdint>
#include <string>

namespace PFEI {

// An item announces itself to the control panel with its presentation data.
// A receiver with an item-id filter gets only the announcement of that item.
class CMsgPFEItemInitialized : public MSGI::CTypedMessage<CMsgPFEItemInitialized> {
public:
    static constexpr const char* kClassName = "CMsgPFEItemInitialized";
    static constexpr std::uint16_t kPoolSize = 1000;
    using CMsgPFEItemInitializedSender = MSGI::CTypedMsgSender<CMsgPFEItemInitialized>;

    class CMsgPFEItemInitializedReceiver : public MSGI::CTypedMsgReceiver<CMsgPFEItemInitialized> {
    public:
        void onMessage(const CMsgPFEItemInitialized& message) final;
        // Does nothing here.
        virtual void onItemInitialized(const std::string& itemId, std::uint32_t itemType, bool output,
            const std::string& description, double value, double factor);
        // The whole announcement (with the item's range); hands its fields
        // to onItemInitialized here.
        virtual void onInitialized(const CMsgPFEItemInitialized& message);

        // Empty: every announcement.
        void setItemIdFilter(const std::string& itemId);

    protected:
        CMsgPFEItemInitializedReceiver() = default;
        ~CMsgPFEItemInitializedReceiver() override;
    };

    static auto attributes()
    {
        return std::make_tuple(MSGI::attribute("itemId", &CMsgPFEItemInitialized::mItemId),
            MSGI::attribute("itemType", &CMsgPFEItemInitialized::mItemType),
            MSGI::attribute("output", &CMsgPFEItemInitialized::mOutput),
            MSGI::attribute("description", &CMsgPFEItemInitialized::mDescription),
            MSGI::attribute("value", &CMsgPFEItemInitialized::mValue),
            MSGI::attribute("factor", &CMsgPFEItemInitialized::mFactor),
            MSGI::attribute("rangeMin", &CMsgPFEItemInitialized::mRangeMin),
            MSGI::attribute("rangeMax", &CMsgPFEItemInitialized::mRangeMax),
            MSGI::attribute("unit", &CMsgPFEItemInitialized::mUnit));
    }

    // To the receivers whose filter lets the item through (or the target,
    // when it does).
    bool dispatchToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    std::string mItemId;
    std::uint32_t mItemType = 0;
    bool mOutput = false;
    std::string mDescription;
    double mValue = 0.0;
    double mFactor = 0.0;
    double mRangeMin = 0.0;
    double mRangeMax = 0.0;
    std::string mUnit;
};

} // namespace PFEI
