#pragma once
// The standard output of velior-cli --json read back as a script reads it: every line one JSON
// object, progress lines first, then exactly one result line, the last, whose exit is the
// process's exit code. Fails the test where it is not so.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velior::test {

struct JsonLines {
    std::vector<nlohmann::json> progress;
    nlohmann::json result;
};

inline void ReadJsonLines(const std::string& out, int exitCode, JsonLines& read)
{
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out.back(), '\n') << out;
    std::vector<nlohmann::json> lines;
    for (std::size_t start = 0; start < out.size();) {
        const std::size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        nlohmann::json object;
        ASSERT_NO_THROW(object = nlohmann::json::parse(line)) << "not JSON: " << line;
        ASSERT_TRUE(object.is_object()) << line;
        lines.push_back(object);
    }
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        ASSERT_EQ(lines[i].at("event"), "progress") << "line " << i << " of\n" << out;
    read.result = lines.back();
    lines.pop_back();
    read.progress = std::move(lines);
    ASSERT_EQ(read.result.at("event"), "result") << out;
    EXPECT_EQ(read.result.at("exit"), exitCode) << out;
    EXPECT_TRUE(read.result.at("outcome").is_string() && read.result.at("message").is_string()) << out;
}

}  // namespace velior::test
