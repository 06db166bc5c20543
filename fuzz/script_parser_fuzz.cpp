// The script parser on any bytes: it parses or names the bad line, and every
// command it returns carries what its kind needs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const common::Result<host::Script> script = host::parseScript(text, "F");
    if (!script) {
        // A message names the line and shows no raw control byte.
        for (char c : script.error().message) {
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) std::abort();
        }
        return 0;
    }
    for (const host::ScriptCommand& command : script->commands) {
        if (command.x < 0 || command.x > 319 || command.y < 0 || command.y > 199) std::abort();
        const bool keys = command.op == host::ScriptOp::Key || command.op == host::ScriptOp::Type ||
                          command.op == host::ScriptOp::Run;
        if (keys && command.keys.empty()) std::abort();
        if (command.isOutput() && command.target.empty()) std::abort();
    }
    return 0;
}
