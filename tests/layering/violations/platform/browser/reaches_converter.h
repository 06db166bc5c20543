// Fixture: the browser host reaching the converter.
#include "converter/flow/quilton.h"
