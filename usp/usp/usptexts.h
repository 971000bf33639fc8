#pragma once

namespace USP {

// The Default of SEW_COMBINATION_RELEASE_INFO, for the combination that
// makes the missing property and for the element default properties alike
// (ASCII: the umlauts are written out).
inline constexpr const char kCombinationReleaseInfoDefault[]
    = "Dieser Parameter ist auf dem Level Combination und kann als InformationsTraeger benutzt werden. "
      "Immer wieder kommen Tester und fragen nach dem richtigen Verhalten beim Ausnaehen von diesem Muster. "
      "Hier koennte der MusterEntwickler einen Satz eintragen, der das Wichtigste erklaert oder mindestens "
      "einen Hinweis gibt, wo eine Beschreibung zu finden ist.";

} // namespace USP
