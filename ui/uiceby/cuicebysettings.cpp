/*
 * Keeps one shared settings object, built on first use, reset in place.
 */
#include "ui/uiceby/cuicebysettings.h"

namespace UICEby {

CUICEbySettings& CUICEbySettings::get()
{
    static CUICEbySettings settings;
    return settings;
}

// Assigns into the existing object, so references handed out by get() stay valid.
void CUICEbySettings::reset() { get() = CUICEbySettings {}; }

} // namespace UICEby
