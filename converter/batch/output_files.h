// Writing one input's outputs so that they are all there or none is: each
// output that is a file (or does not exist yet) is written under a temporary
// name in its own folder and renamed over the old one only when every output
// is whole. A symbolic link is followed and its target replaced, the link
// kept. What is not a regular file is never replaced: standard output, a FIFO,
// a device or a terminal is written to directly, after every file has been
// written and before any is put in place.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace quilton::batch {

class OutputSet {
public:
    OutputSet() = default;
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;
    ~OutputSet();  // removes what was written but not put in place

    // The bytes must outlive write().
    void addFile(const std::filesystem::path& path, std::string_view bytes);
    void addStandardOutput(std::string_view bytes);

    // Done, or an output failure that says which output and why, with every
    // file as it was.
    common::Result<void> write();

private:
    struct Output {
        std::filesystem::path path;  // empty: standard output
        std::string_view bytes;
        std::filesystem::path target;     // what is replaced: the path, or its link's target
        std::filesystem::path temporary;  // written, not yet in place
        int stream = -1;                  // a descriptor to write to directly
        bool ownsStream = false;
    };
    common::Result<void> prepare(Output& output);
    void removeTemporaries();

    std::vector<Output> outputs_;
};

}  // namespace quilton::batch
