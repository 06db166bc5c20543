// What quilconv says of its options comes from the option table: --help names
// every option within 79 columns, and the README's table is the one the
// table makes.
#include <gtest/gtest.h>

#include <sstream>

#include "converter/engine/options/option_help.h"
#include "converter/engine/options/option_table.h"
#include "tests/support/process_run.h"

namespace quilton::engine {
namespace {

TEST(QuilconvHelp, NamesEveryOptionOfTheTableWithinTheLine) {
    const std::string usage = quilconvUsage();
    for (const OptionEntry& entry : quilconvOptionTable()) {
        for (std::string_view name : entry.names) {
            const bool listed = usage.find("  " + std::string(name)) != std::string::npos ||
                                usage.find(", " + std::string(name)) != std::string::npos;
            EXPECT_TRUE(listed) << name;
        }
        if (entry.takesValue()) {
            EXPECT_NE(usage.find(std::string(entry.longName()) + " " + entry.value), std::string::npos);
        }
    }
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

TEST(QuilconvHelp, TheReadmeShowsTheTablesOwnOptions) {
    const std::string readme = quiltest::ReadFile(quiltest::SourceDir() / "README.md");
    const std::string table = quilconvOptionsMarkdown();
    EXPECT_NE(readme.find(table), std::string::npos)
        << "README.md's table of quilconv's options is made from the option table; put this one in its place:\n"
        << table;
}

}  // namespace
}  // namespace quilton::engine
