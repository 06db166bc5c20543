// Fixture: the engine reaching the interactive stages.
#include "converter/ui/services.h"
