#include "converter/flow/quilton_program.h"

namespace quilton {

int QuiltonMain(pc::Machine&, const pc::ProgramContext&) {
    // Placeholder until the main routine lands.
    return 0;
}

}  // namespace quilton
