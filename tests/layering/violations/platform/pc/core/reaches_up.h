// A core file that reaches up into DOS.
#include "platform/pc/dos/dos.h"
