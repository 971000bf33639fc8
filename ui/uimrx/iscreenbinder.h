#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace UIF {
class CUIFPresentationModel;
class CUIFValueModel;
class CUIFWidget;
class IUIFActionCB;
class IUIFActionGestureCB;
class IUIFActionPosCB;
} // namespace UIF

namespace UICI {
class CUIParamAdapter;
}

namespace UICSew {
class CUICSewStitchSnapshot;
}

namespace UIMRX {

// What a window gives the generated builder of its layout: the models and
// actions its screen table names, by the binding ids of that window.
class IScreenBinder {
public:
    virtual ~IScreenBinder() = default;
    virtual UIF::CUIFPresentationModel* getBoundModel(std::int32_t binding) = 0;
    virtual UIF::CUIFValueModel* getBoundValueModel(std::int32_t binding) = 0;
    virtual UIF::IUIFActionCB* getBoundAction(std::int32_t binding) = 0;
    virtual UICI::CUIParamAdapter* getBoundParamAdapter(std::int32_t id) = 0;
    virtual UIF::IUIFActionCB* getBoundCloseAction() = 0;
    // The model and the add-text action of a keyboard key's label; none
    // where the window has no keyboard.
    virtual UIF::CUIFPresentationModel* getBoundKeyModel(const char* /*label*/) { return nullptr; }
    virtual UIF::IUIFActionCB* getBoundTextAction(const char* /*text*/) { return nullptr; }
    // The save and restore actions over the window's saved parameters, and
    // a knob's push of a bound action and its pop; none where the window
    // has none of them.
    virtual UIF::IUIFActionCB* getBoundSaveAction(std::int32_t /*id*/) { return nullptr; }
    virtual UIF::IUIFActionCB* getBoundSaveAction(std::int32_t /*first*/, std::int32_t /*second*/) { return nullptr; }
    virtual UIF::IUIFActionCB* getBoundRestoreAction() { return nullptr; }
    // A new action that changes each parameter other than -1 by its
    // difference from its current value, and one that sets a parameter to
    // a value; none where the window has no parameter actions.
    virtual UIF::IUIFActionCB* getBoundIncrementAction(
        std::int32_t /*first*/, float /*firstStep*/, std::int32_t /*second*/, float /*secondStep*/)
    {
        return nullptr;
    }
    virtual UIF::IUIFActionCB* getBoundChangeAction(std::int32_t /*id*/, float /*value*/) { return nullptr; }
    virtual UIF::IUIFActionCB* getBoundEncoderPush(std::int32_t /*code*/, std::int32_t /*binding*/) { return nullptr; }
    virtual UIF::IUIFActionCB* getBoundEncoderPop(std::int32_t /*code*/) { return nullptr; }
    // The pop of one push of the knob: it takes that push's mapping wherever
    // it sits; a window without the pairing pops the newest.
    virtual UIF::IUIFActionCB* getBoundEncoderPopOf(std::int32_t code, UIF::IUIFActionCB* /*push*/)
    {
        return getBoundEncoderPop(code);
    }
    // The action that installs a pattern type's icon in the window's stitch
    // preview, with the type's icon provider; none where the window has no
    // preview or the type no icon.
    virtual UIF::IUIFActionCB* getBoundPatternTypeIconAction(std::int32_t /*patternType*/) { return nullptr; }
    // The window's stitch editor's action of that number as a value model
    // (setting it runs the action); none where the window has no editor.
    virtual UIF::CUIFValueModel* getBoundEditorAction(std::int32_t /*action*/) { return nullptr; }
    // A model the builder makes right after the root for several screens,
    // by its binding id; the window holds it while the tree is up.
    virtual void onSharedModel(std::int32_t /*binding*/, UIF::CUIFValueModel* /*model*/) {}
    // The preview the window's stitch views draw; none where it has none.
    virtual UICSew::CUICSewStitchSnapshot* getBoundStitchSource() { return nullptr; }
    // A pointer callback (down, up or move) of a position binding; none where
    // the window has none.
    virtual UIF::IUIFActionPosCB* getBoundPositionAction(std::int32_t /*binding*/) { return nullptr; }
    // A gesture callback of a gesture binding; none where the window has none.
    virtual UIF::IUIFActionGestureCB* getBoundGestureAction(std::int32_t /*binding*/) { return nullptr; }
    // The simulator panel's key (pressed or released) and knob actions;
    // none where the window has no panel.
    virtual UIF::IUIFActionPosCB* getBoundKeyAction(std::int32_t /*code*/, bool /*pressed*/) { return nullptr; }
    virtual UIF::IUIFActionCB* getBoundEncoderAction(std::int32_t /*code*/, std::int32_t /*delta*/) { return nullptr; }
    // The service window's request of a service sub mode, the visibility
    // of a registered component (by its subsystem name) and of the debug
    // welcome text, and the edit of a parameter in an entry box; none where
    // the window has none of them.
    virtual UIF::IUIFActionCB* getBoundServiceModeAction(std::int32_t /*subMode*/) { return nullptr; }
    // A page's show action asking for that sub mode, except when the page
    // shows again because its window came back (a box over it went); none
    // where the window has none.
    virtual UIF::IUIFActionCB* getBoundPageModeAction(std::int32_t /*subMode*/) { return nullptr; }
    virtual UIF::CUIFPresentationModel* getBoundRegisteredModel(const char* /*name*/) { return nullptr; }
    virtual UIF::CUIFPresentationModel* getBoundDebugVisibleModel() { return nullptr; }
    virtual UIF::IUIFActionCB* getBoundEditParameterAction(std::int32_t /*id*/) { return nullptr; }
    // A new model of a virtual key function's first key, and a sound of
    // the audio output; none where the window has neither.
    virtual UIF::CUIFPresentationModel* getBoundKeyStateModel(std::int32_t /*keyFunction*/) { return nullptr; }
    virtual UIF::IUIFActionCB* getBoundSoundAction(std::int32_t /*sound*/) { return nullptr; }
    // Each widget once built, by its table name (a key: its row's name, "_"
    // and its column): told to the process's listener, then kept by the
    // window.
    void onBuilt(const char* name, UIF::CUIFWidget* widget)
    {
        if (gBuiltListener)
            gBuiltListener(name, widget);
        keepBuilt(name, widget);
    }
    // Whoever names what any window builds (the touch walk names a box's
    // buttons so), none for none. UI thread.
    using BuiltListener = std::function<void(const char*, UIF::CUIFWidget*)>;
    static void setBuiltListener(BuiltListener listener) { gBuiltListener = std::move(listener); }

protected:
    virtual void keepBuilt(const char* /*name*/, UIF::CUIFWidget* /*widget*/) {}

private:
    static inline BuiltListener gBuiltListener;
};

// A window with the binder part its layouts ask: the window's own parameter
// adapters and close action, and the bindings the window gives.
template <class Window> class TWindowBinder : public Window, public IScreenBinder {
public:
    using Window::Window;
    UICI::CUIParamAdapter* getBoundParamAdapter(std::int32_t id) override { return this->getParamAdapter(id); }
    UIF::IUIFActionCB* getBoundCloseAction() override { return this->getCloseAction(); }
};

} // namespace UIMRX
