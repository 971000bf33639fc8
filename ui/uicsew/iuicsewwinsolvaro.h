#pragma once

#include "ui/uicsew/cuicsewsolvaro.h"
#include "ui/uici/iuiwinadapter.h"

namespace UIF {
class CUIFWidget;
}

namespace UICSew {

// The fabric and technique advice window; its layout and its factory come
// from the screens. This holds the process-wide factory slot. UI thread.
class IUICSewWinSolvaro : public UICI::IUIWinAdapter {
public:
    class IFactory {
    public:
        virtual ~IFactory() = default;
        // Opens the window for the advice model.
        virtual void create(CUICSewSolvaro* advice) = 0;

        // A second factory is an assertion; it replaces the first, which is
        // deleted.
        static void setFactory(IFactory* factory);
        // Deletes the installed factory; none installed is an assertion.
        static void deleteFactory();
        static IFactory* getFactory();
    };

    // Opens the advice window through the installed factory; none installed
    // is an assertion.
    static void create(CUICSewSolvaro* advice);

    // The advice model must be given (asserted).
    explicit IUICSewWinSolvaro(CUICSewSolvaro* advice);

    // Opens the window modally and returns once it has closed; while it is
    // open it closes it instead. The screen below is hidden meanwhile and
    // the kit's timers and the thread's events keep running. A factory
    // destroys its window object only after show has returned.
    void show();
    // Nothing while closed; otherwise the window's root goes later.
    void close() override;
    // The window's widgets; the root is returned.
    virtual UIF::CUIFWidget* buildLayout() = 0;

    CUICSewSolvaro* getAdvice() const { return mAdvice; }
    // Process-wide: one advice window at a time.
    static bool isShown();
    static UIF::CUIFWidget* getRoot();

private:
    CUICSewSolvaro* mAdvice;
};

} // namespace UICSew
