#pragma once
// velior-cli --json: JSON Lines, one object a line, each written whole and flushed at once, so that a
// script reading the pipe sees every event when it happens. One function per kind of event; every
// object begins with "event". Strings are UTF-8; bytes that are not (a file name on Linux can hold
// any) are written as U+FFFD, so that a line always parses.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/port_names.h"
#include "write/journal.h"
#include "write/line_settings.h"
#include "write/register_search.h"

namespace velior::cli {

// One face of fonts' list.
struct FontRow {
    std::string family;
    std::string style;
    std::string file;
    int index = 0;  // the face's number in a collection file
};

// The one result line that ends a run with --json; only the fields that are set are written.
struct JsonResult {
    int exit = 0;         // the process's exit code
    std::string outcome;  // the stable English key (exit_codes.h, OutcomeKey of the core)
    std::string message;  // the user's words, Russian, as stderr has them; empty when there are none
    std::string hint;     // what to check or where to look, when there is something

    // A write's: where it went ("device" null when the port stands for no device) and its counts.
    std::optional<LineSettings> line;
    std::optional<std::string> device;
    std::optional<std::size_t> answered;
    std::optional<std::size_t> total;

    std::optional<int> threshold;                      // the logo's level (the one --threshold auto chose)
    std::optional<std::vector<std::string>> commands;  // script's command list
    std::optional<std::string> output;                 // preview's file
    std::optional<std::vector<PresentPort>> ports;     // ports
    std::optional<std::vector<FontRow>> fonts;         // fonts
    std::optional<std::vector<FoundRegister>> found;   // find: every register found
    std::optional<std::vector<SkippedPort>> skipped;   // find: every port that could not be opened
    std::optional<std::string> version;                // --version
    std::optional<JournalState> journal;               // a write's or a search's journal
};

// {"event":"result","exit":N,"outcome":KEY,"message":TEXT,...}
void WriteResultEvent(std::ostream& out, const JsonResult& result);
// A write's: {"event":"progress","answered":N,"total":N}
void WriteProgressEvent(std::ostream& out, std::size_t answered, std::size_t total);
// A search's: {"event":"progress","done":N,"total":N,"port":...,"speed":N,"ecr":"NN","left_ms":N}
void WriteSearchProgressEvent(std::ostream& out, const SearchProgress& progress);

}  // namespace velior::cli
