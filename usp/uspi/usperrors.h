#pragma once

// The numbered error and warning codes of the stitch-pattern processor
// (EError, EWarning) and the texts of the default error table, generated
// from tools/tables/usp_errors.tsv. Error 12 and warning 6 have no text of
// their own.
#include "usp/uspi/usperrors_gen.h"
