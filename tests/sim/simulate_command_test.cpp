// velior-cli simulate run as a process, as scripts and the demo run it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "support/pty_host.h"

namespace {

using namespace std::chrono_literals;
using velior::test::PtyHost;
namespace fs = std::filesystem;

constexpr auto kPatience = 5000ms;

// velior-cli with its stdout and stderr on pipes.
class CliProcess {
public:
    explicit CliProcess(std::vector<std::string> args)
    {
        std::array<int, 2> out{};
        std::array<int, 2> err{};
        if (::pipe(out.data()) != 0 || ::pipe(err.data()) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            std::vector<char*> argv;
            args.insert(args.begin(), {VELIOR_CLI_PATH, "simulate"});
            // The pointers are taken after the insert, which moves the strings; execv finds the
            // end of the list by the null pointer that closes it.
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(VELIOR_CLI_PATH, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        // With the parent's copies of the write ends closed, a read here reports the end of output
        // once the child's side is gone too.
        stdoutFd = out[0];
        stderrFd = err[0];
    }
    ~CliProcess()
    {
        // A child already reaped by Wait is left alone, and pid > 0 matters because kill with -1
        // would signal every process the test may reach. SIGKILL cannot be caught, so the waitpid
        // that follows returns even for a child that hangs.
        if (!exitCode && pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (stdoutFd >= 0) ::close(stdoutFd);
        if (stderrFd >= 0) ::close(stderrFd);
    }

    // The first line on stdout, without its newline; empty when none came in time.
    std::string FirstLine()
    {
        // Whatever arrives behind the newline stays in stdoutText, so Stdout() later returns the
        // whole output, this line included.
        while (stdoutText.find('\n') == std::string::npos)
            if (!ReadSome(stdoutFd, stdoutText, kPatience)) return "";
        return stdoutText.substr(0, stdoutText.find('\n'));
    }

    // Waits for the exit and gathers the rest of both outputs; nullopt when it did not end in time.
    std::optional<int> Wait(std::chrono::milliseconds timeout = kPatience)
    {
        // The outputs are drained before the exit is awaited, because a child blocked on a full
        // pipe could not finish. The timeout counts anew for each chunk, and the deadline below
        // starts after the draining, so a call can last longer than timeout.
        while (ReadSome(stdoutFd, stdoutText, timeout)) {
        }
        while (ReadSome(stderrFd, stderrText, timeout)) {
        }
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + timeout;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(10ms);
        // Death by a signal gives nullopt as well, so a test that sends SIGTERM and expects 0
        // proves that the program caught it and exited by itself.
        if (ended != pid || !WIFEXITED(status)) return std::nullopt;
        exitCode = WEXITSTATUS(status);
        return exitCode;
    }

    void Signal(int signal) const { ::kill(pid, signal); }
    const std::string& Stdout() const { return stdoutText; }
    const std::string& Stderr() const { return stderrText; }

private:
    // False at end of output or when nothing came in time.
    static bool ReadSome(int fd, std::string& into, std::chrono::milliseconds timeout)
    {
        pollfd probe{fd, POLLIN, 0};
        // A closed write end also wakes poll; the read below then gives 0 bytes, which is how the
        // end of output is told from data.
        if (::poll(&probe, 1, static_cast<int>(timeout.count())) <= 0) return false;
        std::array<char, 4096> buffer;
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got <= 0) return false;
        into.append(buffer.data(), static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
    std::string stdoutText;
    std::string stderrText;
    std::optional<int> exitCode;
};

class SimulateCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so pattern must be a writable string and afterwards
        // holds the real name of the directory.
        std::string pattern = (fs::temp_directory_path() / "velior-simulate-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

bool IsCharacterDevice(const std::string& path)
{
    // stat follows links, so a link to a terminal passes; an empty path, as FirstLine returns on a
    // timeout, fails the call and gives false.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

TEST_F(SimulateCommandTest, ServesOneWriteAndSavesIt)
{
    const fs::path link = dir / "ecr";
    const fs::path picture = dir / "logo.pbm";
    CliProcess cli({"--once", "--ecr", "07", "--link", link.string(), "--save", picture.string()});
    const std::string device = cli.FirstLine();
    ASSERT_TRUE(IsCharacterDevice(device)) << "first line: " << device;
    EXPECT_EQ(fs::read_symlink(link), device);

    PtyHost host;
    ASSERT_TRUE(host.Open(link.string()));
    ASSERT_TRUE(host.Write({velior::kDC1, velior::kDC1, '0', '7'}));
    EXPECT_EQ(host.ReadCount(6, kPatience).size(), 6u);
    for (const char* text : {"W5;1;1;1;;;;;;;", "W136;1;192;"}) {
        ASSERT_TRUE(host.Write(BuildCommandFrame(text)));
        EXPECT_EQ(host.ReadCount(6, kPatience).size(), 6u);
    }
    ASSERT_TRUE(host.Write({velior::kDC3, velior::kDC3, velior::kDC3}));

    EXPECT_EQ(cli.Wait(), 0) << cli.Stderr();
    EXPECT_NE(cli.Stdout().find("\n\u2580 "), std::string::npos) << cli.Stdout();  // columns 0 and 1 of one row
    EXPECT_NE(cli.Stdout().find("Запись окончена: заголовок QS-480A"), std::string::npos) << cli.Stdout();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the link is removed at exit";
    std::ifstream file(picture, std::ios::binary);
    std::string pbm((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(pbm.size(), 9u + 24u);
    EXPECT_EQ(pbm.substr(0, 10), "P4\n192 1\n\xC0");
}

// A search wakes the register and ends with the end sequence alone: no logo came, so nothing is
// saved and no saving is said to have failed.
TEST_F(SimulateCommandTest, AnEndWithoutCommandsSaysNoLogoCameAndSavesNothing)
{
    const fs::path picture = dir / "logo.png";
    CliProcess cli({"--once", "--save", picture.string()});
    const std::string device = cli.FirstLine();
    ASSERT_TRUE(IsCharacterDevice(device)) << "first line: " << device;

    PtyHost host;
    ASSERT_TRUE(host.Open(device));
    ASSERT_TRUE(host.Write({velior::kDC1, velior::kDC1, '0', '1'}));
    EXPECT_EQ(host.ReadCount(6, kPatience).size(), 6u);
    ASSERT_TRUE(host.Write({velior::kDC3, velior::kDC3, velior::kDC3}));

    EXPECT_EQ(cli.Wait(), 0) << cli.Stderr();
    EXPECT_NE(cli.Stdout().find("логотип не получен"), std::string::npos) << cli.Stdout();
    EXPECT_EQ(cli.Stderr().find("сохран"), std::string::npos) << cli.Stderr();
    EXPECT_FALSE(fs::exists(picture));
}

TEST_F(SimulateCommandTest, EndsCleanlyOnSigterm)
{
    const fs::path link = dir / "ecr";
    fs::create_symlink("/dev/pts/999999", link);  // left by an earlier run that was killed: replaced
    CliProcess cli({"--link", link.string()});
    const std::string device = cli.FirstLine();
    ASSERT_TRUE(IsCharacterDevice(device)) << "first line: " << device;
    EXPECT_EQ(fs::read_symlink(link), device);
    cli.Signal(SIGTERM);
    EXPECT_EQ(cli.Wait(), 0) << cli.Stderr();
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

// The console is not the register's business: with its standard output never read after the first
// line (each write's drawing of 200 white rows is about 10 KB, and a pipe holds 64 KB), it answers
// write after write, and SIGTERM still ends it.
TEST_F(SimulateCommandTest, KeepsAnsweringWhileNobodyReadsItsConsole)
{
    CliProcess cli({});
    const std::string device = cli.FirstLine();
    PtyHost host;
    ASSERT_TRUE(host.Open(device)) << device;
    for (int write = 1; write <= 8; ++write) {
        SCOPED_TRACE(write);
        ASSERT_TRUE(host.Write({velior::kDC1, velior::kDC1, '0', '1'}));
        ASSERT_EQ(host.ReadCount(6, kPatience).size(), 6u);
        ASSERT_TRUE(host.Write(BuildCommandFrame("W5;1;1;200;;;;;;;")));
        ASSERT_EQ(host.ReadCount(6, kPatience).size(), 6u);
        ASSERT_TRUE(host.Write({velior::kDC3, velior::kDC3, velior::kDC3}));
    }
    cli.Signal(SIGTERM);
    EXPECT_EQ(cli.Wait(), 0) << cli.Stderr();
}

// "--ecr 01,03": two registers on one line; "--speed": only at that speed.
TEST_F(SimulateCommandTest, AnswersItsNumbersAtItsSpeed)
{
    CliProcess cli({"--ecr", "01,03", "--speed", "9600"});
    const std::string device = cli.FirstLine();
    PtyHost host;
    ASSERT_TRUE(host.Open(device)) << device;
    const auto setSpeed = [&](speed_t speed) {
        termios settings{};
        ASSERT_EQ(::tcgetattr(host.Fd(), &settings), 0);
        ::cfsetispeed(&settings, speed);
        ::cfsetospeed(&settings, speed);
        ASSERT_EQ(::tcsetattr(host.Fd(), TCSANOW, &settings), 0);
    };
    const auto answer = [&](char second) {
        EXPECT_TRUE(host.Write({velior::kDC1, velior::kDC1, '0', static_cast<std::uint8_t>(second)}));
        return host.ReadCount(6, 300ms);
    };
    setSpeed(B9600);
    EXPECT_EQ(answer('3'), BuildCommandFrame("03"));
    EXPECT_EQ(answer('1'), BuildCommandFrame("01"));
    EXPECT_TRUE(answer('2').empty());
    setSpeed(B4800);
    EXPECT_TRUE(answer('1').empty());
    cli.Signal(SIGTERM);
    EXPECT_EQ(cli.Wait(), 0) << cli.Stderr();
    EXPECT_NE(cli.Stderr().find("№ 01,03 (9600 бит/с)"), std::string::npos) << cli.Stderr();
}

TEST_F(SimulateCommandTest, RefusesBadUsageWithExitCode2)
{
    // --link replaces nothing but a link to a pseudo-terminal: not a file, not a link to a file.
    const fs::path regular = dir / "file";
    std::ofstream(regular) << "keep me";
    const fs::path userLink = dir / "user-link";
    fs::create_symlink(regular, userLink);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--ecr", "100"}, "--ecr"},
        {{"--ecr", "01,100"}, "--ecr"},
        {{"--ecr", "1,"}, "--ecr"},
        // Two digits, as every other --ecr takes the number.
        {{"--ecr", "7"}, "двух цифр"},
        {{"--ecr", "01,3"}, "двух цифр"},
        {{"--speed", "1234"}, "--speed"},
        {{"--nak-on", "0"}, "--nak-on"},
        {{"--delay", "-5"}, "--delay"},
        {{"--hang-up-after", "x"}, "--hang-up-after"},
        {{"--save", (dir / "logo.jpg").string()}, ".png, .bmp или .pbm"},
        {{"--link", regular.string()}, "не заменяю"},
        {{"--link", userLink.string()}, "не заменяю"},
        {{"--link", (dir / "none" / "ecr").string()}, "не удалось создать ссылку"},
        {{"extra"}, "extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        CliProcess cli(c.args);
        EXPECT_EQ(cli.Wait(), 2);
        EXPECT_NE(cli.Stderr().find("velior-cli simulate: "), std::string::npos) << cli.Stderr();
        EXPECT_NE(cli.Stderr().find(c.says), std::string::npos) << cli.Stderr();
        // The reasons are the program's own, in Russian: no system text in English.
        EXPECT_EQ(cli.Stderr().find("No such"), std::string::npos) << cli.Stderr();
    }
    std::ifstream file(regular);
    std::string kept;
    std::getline(file, kept);
    EXPECT_EQ(kept, "keep me");
    EXPECT_EQ(fs::read_symlink(userLink), regular);
}

}  // namespace
