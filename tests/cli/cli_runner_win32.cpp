/*
 * Runs the program under test as a child process whose standard handles are bound to files, and
 * returns its exit code and printed bytes. Paths and arguments come in as UTF-8 and are widened
 * for the Windows calls. Output goes to two files in a ScratchFolder that lives for one run, so
 * the child can print at length with no pipe to drain. Those files are read back once the child
 * has ended or been terminated.
 */
#include "cli/cli_runner_win32.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text_win32.h"

namespace velior::test {
namespace {

constexpr DWORD kRunLimitMs = 120000;

// Goes through wide characters because a narrow string would be taken in the process's code page,
// which garbles Cyrillic names.
std::filesystem::path FromUtf8(const std::string& path)
{
    return std::filesystem::path(WideFromUtf8(path));
}

// One argument quoted as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes just when a quote follows: a\b keeps its one backslash,
        // while in a\"b the one becomes 2 * 1 + 1 = 3 before the quote.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

HANDLE InheritableFile(const std::wstring& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ScratchFolder::ScratchFolder()
{
    wchar_t base[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, base);
    // CreateDirectoryW fails on a name already taken, so success means the folder is new. Starting
    // from the process id keeps parallel runs apart.
    for (unsigned attempt = GetCurrentProcessId() * 1000u;; ++attempt) {
        const std::wstring name = std::wstring(base) + L"velior-cli-test-" + std::to_wstring(attempt);
        if (CreateDirectoryW(name.c_str(), nullptr)) {
            folder = Utf8FromWide(name);
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(FromUtf8(folder), ignored);
}

std::optional<std::string> ReadFileBytes(const std::string& path)
{
    std::ifstream in(FromUtf8(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(FromUtf8(path), std::ios::binary);
    return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

CliRun RunCli(const std::vector<std::string>& arguments, const std::optional<std::string>& input)
{
    CliRun run;
    ScratchFolder outputs;
    const std::wstring outPath = WideFromUtf8(outputs.Path("out")), errPath = WideFromUtf8(outputs.Path("err"));
    const HANDLE in = InheritableFile(input ? WideFromUtf8(*input) : L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = InheritableFile(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = InheritableFile(errPath, GENERIC_WRITE, CREATE_ALWAYS);

    // With no application name passed, CreateProcessW takes the program from this first quoted
    // word.
    std::wstring commandLine = Quoted(WideFromUtf8(HostPath(VELIOR_CLI_PATH)));
    for (const std::string& argument : arguments) commandLine += L" " + Quoted(WideFromUtf8(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool started =
        in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    if (started) {
        DWORD code = 0;
        if (WaitForSingleObject(process.hProcess, kRunLimitMs) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process.hProcess, &code)) {
            run.exitCode = static_cast<int>(code);
        } else {
            // Reached on time-out or when the code can't be read; exitCode then keeps its initial
            // -1.
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // The files were opened without delete sharing, so a handle left open would keep the outputs
    // folder from being removed on return.
    for (const HANDLE handle : {in, out, err})
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    run.out = ReadFileBytes(outputs.Path("out")).value_or("");
    run.err = ReadFileBytes(outputs.Path("err")).value_or("");
    return run;
}

}  // namespace velior::test
