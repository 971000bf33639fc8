#pragma once

#include "ui/uici/iuiaction.h"

#include <cstdint>
#include <vector>

namespace UIF {
class CUIFWidget;
}

namespace UICUtil {

// The widgets shown as favourite functions, each with its kind. One
// registry at most serves the process: while it lives, the factories make
// actions on it; without one they make none and the bound widgets do
// nothing.
class CUIFavoriteFunction {
public:
    struct CEntry {
        std::uint32_t mKind;
        UIF::CUIFWidget* mWidget;
    };

    // Enters the widget again on every run.
    class CActionRegisterWidget : public UICI::IUIAction {
    public:
        CActionRegisterWidget(std::uint32_t kind, UIF::CUIFWidget* widget, CUIFavoriteFunction* registry);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        std::uint32_t mKind;
        UIF::CUIFWidget* mWidget;
        CUIFavoriteFunction* mRegistry;
    };

    // Removes every entry of the widget.
    class CActionUnregisterWidget : public UICI::IUIAction {
    public:
        CActionUnregisterWidget(UIF::CUIFWidget* widget, CUIFavoriteFunction* registry);
        void doAction(UICI::CUIConfirmationTokenPtr token) override;

    private:
        UIF::CUIFWidget* mWidget;
        CUIFavoriteFunction* mRegistry;
    };

    // Serves the process while it lives; a second one is reported and
    // serves nothing.
    CUIFavoriteFunction();
    ~CUIFavoriteFunction();
    CUIFavoriteFunction(const CUIFavoriteFunction&) = delete;
    CUIFavoriteFunction& operator=(const CUIFavoriteFunction&) = delete;

    static CUIFavoriteFunction* getInstance();
    // New actions on the registry, none without one; a null widget is a
    // fault of the caller (reported, none).
    static UICI::IUIAction* createRegisterAction(std::uint32_t kind, UIF::CUIFWidget* widget);
    static UICI::IUIAction* createUnregisterAction(UIF::CUIFWidget* widget);

    void registerWidget(std::uint32_t kind, UIF::CUIFWidget* widget);
    void unregisterWidget(UIF::CUIFWidget* widget);
    // The first entry of the widget, or none.
    const CEntry* find(const UIF::CUIFWidget* widget) const;
    const std::vector<CEntry>& getEntries() const { return mEntries; }

private:
    std::vector<CEntry> mEntries;
};

} // namespace UICUtil
