#pragma once

// One PARAM_ID constant per parameter name (PARI::SEW_MAX_SPEED ...),
// generated from the definitions table.
#include "parameters/pari/paramids_gen.h"
