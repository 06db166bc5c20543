// Fixture: an engine folder reaching one built on it.
#include "converter/engine/cells/scan.h"
