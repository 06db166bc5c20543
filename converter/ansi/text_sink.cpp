// The in-memory text-mode stream.
#include "converter/ansi/text_sink.h"

namespace quilton {

void MemoryTextSink::write(std::string_view bytes) {
    for (char byte : bytes) {
        if (byte == '\n') {
            contents_ += '\r';
        }
        contents_ += byte;
    }
}

}  // namespace quilton
