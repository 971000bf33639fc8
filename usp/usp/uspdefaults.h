#pragma once

// The built-in default properties of the element levels, the machine
// control links and the blocks of the property help texts, generated from
// tools/tables/usp_element_defaults.tsv, usp_machine_defaults.tsv and
// usp_property_help.tsv.
#include "usp/usp/uspdefaults_gen.h"

namespace PARI {
class CParameter;
}

namespace USP {

// A new parameter of the row's id with a new variant of the row's type for
// the Default and for each limit the row has; no reference taken.
PARI::CParameter* createDefaultParameter(const CDefaultPropertyRow& row);

} // namespace USP
