#include <windows.h>
// shellapi.h needs windows.h before it.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string_view>

#include "platform/console.h"
#include "platform/text_win32.h"

namespace velior {
namespace {

HANDLE HandleOf(std::FILE* stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// GetConsoleMode succeeds only for a console; _isatty is true for the null device as well.
bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

// How many bytes at the end of text begin a UTF-8 character that is not complete yet.
std::size_t IncompleteTail(std::string_view text)
{
    const std::size_t lookBack = std::min<std::size_t>(text.size(), 3);
    for (std::size_t back = 1; back <= lookBack; ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// The buffer of std::cout or std::cerr: UTF-16 for a console, the bytes unchanged otherwise. A
// character split between two flushes is held back until it is whole.
class ConsoleBuffer final : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE handle) : handle(handle), console(IsConsole(handle))
    {
        setp(buffer.data(), buffer.data() + buffer.size());
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!Flush()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }

    int sync() override { return Flush() ? 0 : -1; }

private:
    bool Flush()
    {
        const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        const std::size_t kept = console ? IncompleteTail(text) : 0;
        const bool written = Write(text.substr(0, text.size() - kept));
        std::memmove(buffer.data(), text.data() + text.size() - kept, kept);
        setp(buffer.data(), buffer.data() + buffer.size());
        pbump(static_cast<int>(kept));
        return written;
    }

    bool Write(std::string_view text) const
    {
        if (console) {
            const std::wstring wide = WideFromUtf8(text);
            for (std::size_t done = 0; done < wide.size();) {
                DWORD written = 0;
                const auto count = static_cast<DWORD>(wide.size() - done);
                if (!WriteConsoleW(handle, wide.data() + done, count, &written, nullptr) || written == 0) return false;
                done += written;
            }
            return true;
        }
        for (std::size_t done = 0; done < text.size();) {
            DWORD written = 0;
            const auto count = static_cast<DWORD>(text.size() - done);
            if (!WriteFile(handle, text.data() + done, count, &written, nullptr) || written == 0) return false;
            done += written;
        }
        return true;
    }

    HANDLE handle;
    bool console;
    std::array<char, 4096> buffer{};
};

UINT previousOutputCodePage = 0;

void RestoreOutputCodePage()
{
    SetConsoleOutputCP(previousOutputCodePage);
}

}  // namespace

std::vector<std::string> PrepareConsole(int, char**)
{
    // The console is shared with the shell that started us: its code page is given back at exit.
    previousOutputCodePage = GetConsoleOutputCP();
    if (previousOutputCodePage != 0 && SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreOutputCodePage);

    // Pictures come through standard input as they are, and redirected text keeps its LF line ends.
    for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
    // Never deleted: std::cout is flushed during the process's exit, after static objects are gone.
    std::cout.rdbuf(new ConsoleBuffer(HandleOf(stdout)));
    std::cerr.rdbuf(new ConsoleBuffer(HandleOf(stderr)));
    std::clog.rdbuf(std::cerr.rdbuf());

    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool IsTerminal(std::FILE* stream)
{
    return IsConsole(HandleOf(stream));
}

bool ReadInputLine(std::string& line, const std::function<bool()>& stopAsked)
{
    // Ctrl+C ends a console read by itself (with nothing read); the stop is then the caller's to see.
    (void)stopAsked;
    const HANDLE input = HandleOf(stdin);
    if (!IsConsole(input)) {
        if (!std::getline(std::cin, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    // A console gives typed text as UTF-16 whatever its code pages; a line ends with CR LF.
    std::wstring typed;
    std::array<wchar_t, 256> chunk{};
    while (typed.empty() || typed.back() != L'\n') {
        DWORD count = 0;
        if (!ReadConsoleW(input, chunk.data(), static_cast<DWORD>(chunk.size()), &count, nullptr) || count == 0) break;
        typed.append(chunk.data(), count);
    }
    if (typed.empty()) return false;
    while (!typed.empty() && (typed.back() == L'\n' || typed.back() == L'\r')) typed.pop_back();
    line = Utf8FromWide(typed);
    return true;
}

}  // namespace velior
