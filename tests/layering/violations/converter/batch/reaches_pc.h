// Fixture: the batch converter reaching the virtual PC.
#include "platform/pc/core/machine.h"
