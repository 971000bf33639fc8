#pragma once

#include "frame/bti/itypedwriter.h"
#include "messaging/msgi/cmsgtimer.h"
#include "ui/uif/cuifdefaultpresentationmodel.h"
#include "ui/uif/cuifvaluemodel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UIF {
class CUIFSimpleTextProvider;
}

namespace UICUtil {

// The observable values and state charts of the whole system as a list of
// lines "name: value", read through the registry's own export and read
// again every second once a bound widget has drawn. With a name filter it
// holds the one observable of that name. UI thread.
class CUIModelObservables : public UIF::CUIFValueModel,
                            public BTI::ITypedWriter,
                            public MSGI::CMsgTimer::CMsgTimerReceiver {
public:
    static constexpr std::uint32_t kRefreshMs = 1000;
    static constexpr const char* kScriptPrefix = "startupscripts.zip|";
    static constexpr const char* kClassPrefix = "class";

    // One line of the list.
    class CObservable : public UIF::CUIFDefaultPresentationModel {
    public:
        explicit CObservable(std::string text);
        ~CObservable() override;
        UIF::IUIFTextProvider* getTextProvider() override;
        const std::string& getText() const { return mText; }

    private:
        std::string mText;
        UIF::CUIFSimpleTextProvider* mProvider = nullptr;
    };

    // No filter, or null: every observable.
    explicit CUIModelObservables(const char* nameFilter = nullptr);
    ~CUIModelObservables() override;

    float getMin() override { return 0.0F; }
    float getDefault() override { return 0.0F; }
    float getMax() override { return static_cast<float>(mEntries.size()) - 1.0F; }
    float getValue() override { return -1.0F; }
    void setValue(float) override {}
    void setDefault(float) override {}
    void setMax(float) override {}
    void setMin(float) override {}
    UIF::CUIFPresentationModel* getItemModel(float index) override;
    // With a filter: the first line's, so that one bound widget shows it.
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isEnabled() override { return true; }
    bool isVisible() override { return true; }
    bool isActive() override { return false; }
    bool isSelected() override { return false; }
    // The first draw starts the refreshing.
    void beforeDraw(UIF::CUIFWidget* widget) override;
    void onMessage(const MSGI::CMsgTimer& tick) override;

    // The list anew from the registry.
    void refresh();
    const std::vector<CObservable*>& getEntries() const { return mEntries; }
    bool isStarted() const { return mStarted; }

    // The registry's export: texts and numbers make the lines.
    void flush() override {}
    std::uint32_t getPosition() override { return 0; }
    bool isGood() override { return true; }
    ITypedWriter& writeUChar(std::uint8_t) override { return *this; }
    ITypedWriter& writeByteArray(const BTI::CByteArray&) override { return *this; }
    ITypedWriter& writeUShort(std::uint16_t value) override;
    ITypedWriter& writeULong(std::uint32_t value) override;
    ITypedWriter& writeString(const std::string& value) override;
    ITypedWriter& writeShort(std::int16_t value) override;
    ITypedWriter& writeLong(std::int32_t value) override;
    ITypedWriter& writeFloat(float value) override;
    ITypedWriter& writeDouble(double value) override;
    ITypedWriter& writeChar(char) override { return *this; }
    void setPosition(std::uint32_t) override {}
    std::uint32_t writeBlock(const void*, std::uint32_t) override { return 0; }
    std::uint32_t writeBytes(const void*, std::uint32_t) override { return 0; }

private:
    void releaseEntries();
    ITypedWriter& addNumber(const char* format, double value, bool integer);
    void makeEntry();

    std::string mFilter;
    bool mStarted = false;
    std::string mPending;
    std::vector<CObservable*> mEntries;
};

} // namespace UICUtil
