#pragma once

#include "ui/uici/iuiaction.h"

#include <cstdint>

namespace UIF {
class CUIFPresentationModel;
}

namespace UICI {
class IMIEMapAction;
}

namespace UIMRX {

// The main application's knob map; none without a main application.
UICI::IMIEMapAction* mainEncoderMap();

// The skin's background picture, or a plain model while there is no
// bitmap stream factory or it has none.
UIF::CUIFPresentationModel* backgroundImageModel();

// Runs the actions one after the other (each held with one reference);
// none when both are none.
UICI::IUIAction* bothActions(UICI::IUIAction* first, UICI::IUIAction* second);

// Binds knobs 1 and 2 to the scroll model of the panel it is run for (a
// page being shown): a value binding of each knob with its degrees and
// step. Without a map it does nothing.
class CActionPushScroll : public UICI::IUIAction {
public:
    CActionPushScroll(UICI::IMIEMapAction* map, float degrees1, float step1, float degrees2, float step2);
    void execute(UIF::CUIFWidget* widget) override;
    void doAction(UICI::CUIConfirmationTokenPtr) override {}

private:
    UICI::IMIEMapAction* mMap;
    float mDegrees1, mStep1, mDegrees2, mStep2;
};

// Releases knobs 1 and 2 (the top binding of each); none without a map.
UICI::IUIAction* popBothEncoders(UICI::IMIEMapAction* map);

// The knob pushes of the widget being built, so that its hide pops take the
// mappings its show pushed wherever they sit on the knob's stack (another
// owner may have pushed after them), not the newest. A pop asked without a
// push pops the newest.
class CKnobPushes {
public:
    // The push, remembered for the knob's next pop; none stays none.
    UICI::IUIAction* push(UICI::IMIEMapAction* map, std::int16_t code, UICI::IUIAction* push);
    // The pop of the knob's remembered push; none without a map.
    UICI::IUIAction* pop(UICI::IMIEMapAction* map, std::int16_t code);

private:
    UICI::IUIAction* mPushes[2] = {};
};

} // namespace UIMRX
