/*
 * Turns the result and the progress of a run into JSON lines. Each writer starts an object with
 * Event, sets its fields in the order they should appear and hands it to Emit, which alone touches
 * the stream. The optional parts of a result become keys only when they are set, so a missing key
 * differs from a null or an empty list. Nothing is kept between calls, so the order of the events
 * is the caller's.
 */
#include "cli/json_output.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace velior::cli {
namespace {

// Fields in the order they are set, "event" first, as a reader of the log expects them.
using Json = nlohmann::ordered_json;

void Emit(std::ostream& out, const Json& object)
{
    // The indent of -1 keeps the object on one line, and line breaks inside strings are escaped.
    // The default error handler would throw on bytes that are not UTF-8, and the event would be
    // lost.
    out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

Json Event(const char* kind)
{
    // The double braces make an object with one pair; single ones would make the array ["event",
    // kind].
    return Json{{"event", kind}};
}

}  // namespace

void WriteResultEvent(std::ostream& out, const JsonResult& result)
{
    Json object = Event("result");
    object["exit"] = result.exit;
    object["outcome"] = result.outcome;
    object["message"] = result.message;
    if (!result.hint.empty()) object["hint"] = result.hint;
    // The line governs the device too: without a line, a device that is set is not written.
    if (result.line) {
        object["port"] = result.line->port;
        object["device"] = result.device ? Json(*result.device) : Json(nullptr);
        object["speed"] = result.line->speed;
        object["ecr"] = result.line->ecr.Text();
    }
    // The test is whether a value is held, so a count of 0 is still written.
    if (result.answered) object["answered"] = *result.answered;
    if (result.total) object["total"] = *result.total;
    if (result.commands) object["commands"] = *result.commands;
    if (result.threshold) object["threshold"] = *result.threshold;
    if (result.output) object["output"] = *result.output;
    if (result.ports) {
        // Set before the loop, so that an empty list comes out as [].
        object["ports"] = Json::array();
        for (const PresentPort& port : *result.ports) object["ports"].push_back({{"port", port.name}, {"device", port.device}});
    }
    if (result.fonts) {
        object["fonts"] = Json::array();
        for (const FontRow& font : *result.fonts)
            object["fonts"].push_back(
                {{"family", font.family}, {"style", font.style}, {"file", font.file}, {"index", font.index}});
    }
    if (result.found) {
        object["found"] = Json::array();
        for (const FoundRegister& found : *result.found)
            object["found"].push_back({{"port", found.line.port},
                                       {"device", found.device},
                                       {"speed", found.line.speed},
                                       {"ecr", found.line.ecr.Text()}});
    }
    if (result.skipped) {
        object["skipped"] = Json::array();
        for (const SkippedPort& skipped : *result.skipped)
            object["skipped"].push_back({{"port", skipped.port}, {"reason", skipped.text}});
    }
    if (result.version) object["version"] = *result.version;
    if (result.journal) {
        // The journal file, or null with the reason it could not be written.
        object["journal"] = result.journal->file ? Json(*result.journal->file) : Json(nullptr);
        if (result.journal->missing) object["journal_missing"] = *result.journal->missing;
        if (result.journal->historyMissing) object["history_missing"] = *result.journal->historyMissing;
    }
    Emit(out, object);
}

void WriteProgressEvent(std::ostream& out, std::size_t answered, std::size_t total)
{
    Json object = Event("progress");
    object["answered"] = answered;
    object["total"] = total;
    Emit(out, object);
}

void WriteSearchProgressEvent(std::ostream& out, const SearchProgress& progress)
{
    // Shares its kind with a write's progress; a reader tells them apart by "done" against
    // "answered".
    Json object = Event("progress");
    object["done"] = progress.done;
    object["total"] = progress.total;
    object["port"] = progress.port;
    object["speed"] = progress.speed;
    object["ecr"] = progress.ecr.Text();
    object["left_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(progress.left).count();
    Emit(out, object);
}

}  // namespace velior::cli
