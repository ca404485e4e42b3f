// The JSON Lines of velior-cli --json written alone: a line always parses, whatever bytes a text
// brings in.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/json_output.h"

namespace velior::cli {
namespace {

// A file name on Linux may hold any bytes; the message that names it must not break the line (the
// library refuses to write text that is not UTF-8 unless told what to do with it).
TEST(JsonOutputTest, TextThatIsNotUtf8StillGivesALineThatParses)
{
    JsonResult result;
    result.exit = 2;
    result.outcome = "bad_input";
    result.message = "файл «logo\xff\xfe.png» не найден";
    result.output = "\xc3";  // cut inside a character
    std::ostringstream out;
    WriteResultEvent(out, result);

    const std::string line = out.str();
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
    const nlohmann::json parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed.at("message"), "файл «logo\xef\xbf\xbd\xef\xbf\xbd.png» не найден");
    EXPECT_EQ(parsed.at("output"), "\xef\xbf\xbd");
    EXPECT_EQ(parsed.at("exit"), 2);
}

}  // namespace
}  // namespace velior::cli
