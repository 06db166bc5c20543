// Where the ANSI writer's text goes: a text-mode stream, in which the writer
// ends a line with "\n" and the stream stores it as CR LF.
#pragma once

#include <string>
#include <string_view>

namespace quilton::engine {

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// A text-mode stream into memory: each "\n" is stored as "\r\n".
class MemoryTextSink : public TextSink {
public:
    void write(std::string_view bytes) override;
    const std::string& contents() const { return contents_; }
    void clear() { contents_.clear(); }
    void reserve(std::size_t bytes) { contents_.reserve(bytes); }

private:
    std::string contents_;
};

}  // namespace quilton::engine
