// The in-memory text-mode stream.
#include "converter/engine/output/text_sink.h"

namespace quilton::engine {

void MemoryTextSink::write(std::string_view bytes) {
    for (char byte : bytes) {
        if (byte == '\n') {
            contents_ += '\r';
        }
        contents_ += byte;
    }
}

}  // namespace quilton::engine
