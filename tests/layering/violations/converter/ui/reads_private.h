// Converter code that reads DOS internals.
#include "platform/pc/dos/private/kernel.h"
