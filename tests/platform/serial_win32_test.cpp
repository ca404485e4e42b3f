// The Win32 serial line against the simulated register of the Linux build, on a pseudo-terminal
// that the harness (tests/support/wine/with_register.sh) maps to a COM name under Wine. Each suite
// runs against a register started with the options its name says (tests/platform/CMakeLists.txt).
// Without the harness's port the tests skip: they never open a COM port of their own choosing.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "link/cash_register.h"
#include "link/open_failure_text.h"
#include "platform/port_names.h"
#include "platform/text_win32.h"
#include "support/wine_version.h"
#include "write/writer_thread.h"
#include "support/ecr_numbers.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr std::uint32_t kSpeeds[] = {4800, 9600, 14400, 19200, 38400, 57600, 115200, 128000};
// No port of the test runs has this number: the harness maps the first few.
constexpr char kAbsentPort[] = "COM77";

// An unset variable and an empty one both give "", so callers test only for empty; the null check
// matters because a std::string cannot be built from a null pointer.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A file the harness keeps, named by its Linux path: Wine's drive Z: is the Linux root.
std::string ReadHarnessFile(const char* variable)
{
    // "/tmp/a.log" becomes "Z:\tmp\a.log". An unset variable or a file that cannot be opened gives
    // empty text, not an error, so a caller that needs the file must check for what it expects in
    // it.
    std::string path = Environment(variable);
    if (path.empty()) return {};
    std::replace(path.begin(), path.end(), '/', '\\');
    std::ifstream in(std::filesystem::path(velior::WideFromUtf8("Z:" + path)));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The DTR and RTS changes the modem-line library logged, from the offset given on.
std::vector<std::string> ModemChanges(std::size_t from)
{
    const std::string log = ReadHarnessFile("VELIOR_MODEM_LOG");
    std::vector<std::string> changes;
    // The offset is clamped because substr throws when it lies past the end; a log that is missing
    // or shorter than before then yields no changes.
    std::istringstream lines(log.substr(std::min(from, log.size())));
    for (std::string line; std::getline(lines, line);) changes.push_back(line);
    return changes;
}

// Measured on the same text that ModemChanges cuts, so the two offsets agree even if reading in
// text mode alters line ends. Take it before the action whose changes are wanted.
std::size_t ModemLogSize()
{
    return ReadHarnessFile("VELIOR_MODEM_LOG").size();
}

// Empty when not under Wine, which callers take as "run the check".
std::string SkipReasonUnderWine(const char* what)
{
    const std::optional<std::string> wine = velior::test::WineVersion();
    return wine ? "Wine " + *wine + " " + what : "";
}

// The aliases of this fixture further down give each group of tests a suite name of its own while
// sharing this set-up; a skip in SetUp keeps the test body from running.
class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = Environment("VELIOR_TEST_COM");
        if (port.empty()) {
            GTEST_SKIP() << "needs the simulated register on a COM port: run through CTest, which starts it "
                            "(tests/support/wine/with_register.sh)";
        }
    }

    // Gives the link a timer on the steady clock before opening its port, and passes on the port's
    // own result code, to be compared with PORT_OPENED.
    int Open(CCashRegister& link, std::uint32_t speed = 4800)
    {
        link.timer = std::make_unique<velior::Deadline>(velior::Clock::Steady());
        return link.port.Open(port, speed);
    }

    // The line settings as the driver holds them once the line is closed again.
    DCB SettingsAfterClose()
    {
        const HANDLE handle = CreateFileW(velior::WideFromUtf8("\\\\.\\" + port).c_str(), GENERIC_READ | GENERIC_WRITE,
                                          0, nullptr, OPEN_EXISTING, 0, nullptr);
        DCB settings{};
        // GetCommState requires the structure's length to be filled in beforehand.
        settings.DCBlength = sizeof settings;
        EXPECT_NE(handle, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(GetCommState(handle, &settings));
        CloseHandle(handle);
        return settings;
    }

    std::string port;
};

// Records a writer's reports and lets the test wait for the end.
class Progress final : public velior::WriterProgress {
public:
    void OnStep() override
    {
        std::lock_guard lock(mutex);
        ++steps;
    }
    // The result is stored under the lock before the notification, so a woken waiter finds it in
    // place.
    void OnCompleted(const velior::WriteResult& result) override
    {
        std::lock_guard lock(mutex);
        completion = result;
        done.notify_all();
    }
    // Returns nothing if the limit passes first. The value of wait_for can be ignored because the
    // completion itself tells which way it ended.
    std::optional<velior::WriteResult> WaitForCompletion(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex);
        done.wait_for(lock, limit, [this] { return completion.has_value(); });
        return completion;
    }

    std::mutex mutex;
    std::condition_variable done;
    int steps = 0;
    std::optional<velior::WriteResult> completion;
};

using OnRegister = RegisterTest;

TEST_F(OnRegister, OpensAtEverySpeedAsRaw8N1WithDtrOnAndRtsOff)
{
    for (std::uint32_t speed : kSpeeds) {
        SCOPED_TRACE(speed);
        // The log keeps earlier opens too; from this offset on it holds only what this open does.
        const std::size_t logged = ModemLogSize();
        CCashRegister link;
        ASSERT_EQ(Open(link, speed), PORT_OPENED) << link.port.LastError().message();
        // Lowered for a moment, then raised; RTS lowered and kept so.
        const std::vector<std::string> changes = ModemChanges(logged);
        // The search for "DTR on" starts at the "DTR off" found, so the order is checked as well.
        // If there is no "DTR off", the second search runs over an empty range and fails too,
        // without reading past the end.
        const auto dtrOff = std::find(changes.begin(), changes.end(), "DTR off");
        EXPECT_NE(dtrOff, changes.end());
        EXPECT_NE(std::find(dtrOff, changes.end(), "DTR on"), changes.end());
        // Searched from the back, passing over RTS lines: with "DTR off", "DTR on", "RTS off" it
        // stops at "DTR on", the state the line is left in.
        const auto lastDtr = std::find_if(changes.rbegin(), changes.rend(),
                                          [](const std::string& change) { return change.rfind("DTR", 0) == 0; });
        ASSERT_NE(lastDtr, changes.rend());
        EXPECT_EQ(*lastDtr, "DTR on");
        EXPECT_EQ(std::count(changes.begin(), changes.end(), "RTS on"), 0);
        EXPECT_EQ(link.port.Close(), PORT_CLOSED);

        const DCB settings = SettingsAfterClose();
        EXPECT_EQ(settings.ByteSize, 8);
        EXPECT_EQ(settings.Parity, NOPARITY);
        EXPECT_EQ(settings.StopBits, ONESTOPBIT);
        EXPECT_FALSE(settings.fOutX);
        EXPECT_FALSE(settings.fInX);
        EXPECT_FALSE(settings.fOutxCtsFlow);
        EXPECT_FALSE(settings.fNull);
        EXPECT_EQ(settings.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
        // Only the speed comparison is given up here; GTEST_SKIP would end the whole test and lose
        // the speeds still to come.
        if ((speed == 14400 || speed == 128000) && velior::test::WineVersion()) {
            std::cout << "[ SKIPPED  ] the speed read back at " << speed << ": "
                      << SkipReasonUnderWine("sets 14400 and 128000 as 38400") << "\n";
            continue;
        }
        EXPECT_EQ(settings.BaudRate, speed);
    }
}

TEST_F(OnRegister, SoftwareAndHardwareFlowControlFoundOnThePortAreTurnedOff)
{
    {
        const HANDLE handle = CreateFileW(velior::WideFromUtf8("\\\\.\\" + port).c_str(), GENERIC_READ | GENERIC_WRITE,
                                          0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        DCB settings{};
        settings.DCBlength = sizeof settings;
        ASSERT_TRUE(GetCommState(handle, &settings));
        // The driver keeps these settings after the handle is closed, so the link below opens a
        // port already set up wrongly: flow control both ways, even parity and two stop bits.
        settings.fOutX = settings.fInX = TRUE;
        settings.fOutxCtsFlow = TRUE;
        settings.fRtsControl = RTS_CONTROL_HANDSHAKE;
        settings.Parity = EVENPARITY;
        settings.StopBits = TWOSTOPBITS;
        ASSERT_TRUE(SetCommState(handle, &settings));
        CloseHandle(handle);
    }
    CCashRegister link;
    ASSERT_EQ(Open(link), PORT_OPENED);
    // DC1 and DC3, the wake-up and the end sequence, would be taken as XON and XOFF otherwise.
    Bytes reply;
    EXPECT_EQ(link.WakeUp(velior::Ecr("01"), reply), LINK_REPLY);
    link.port.Close();
    const DCB settings = SettingsAfterClose();
    EXPECT_FALSE(settings.fOutX);
    EXPECT_FALSE(settings.fInX);
    EXPECT_FALSE(settings.fOutxCtsFlow);
    EXPECT_EQ(settings.fRtsControl, static_cast<DWORD>(RTS_CONTROL_DISABLE));
    EXPECT_EQ(settings.Parity, NOPARITY);
    EXPECT_EQ(settings.StopBits, ONESTOPBIT);
}

TEST_F(OnRegister, AWakeUpAndACommandAreAnswered)
{
    CCashRegister link;
    ASSERT_EQ(Open(link), PORT_OPENED);
    Bytes reply;
    EXPECT_EQ(link.WakeUp(velior::Ecr("01"), reply), LINK_REPLY);
    EXPECT_EQ(reply, BuildCommandFrame("01"));
    std::uint8_t status = 0;
    EXPECT_EQ(link.SendCommand("W136;1;255;", reply, status), LINK_REPLY);
    // The register sends ACK, then the reply; when both arrive in one read the ACK stays in the reply.
    Bytes frame = BuildCommandFrame("0");
    // One byte more than the bare frame is accepted only as a leading ACK; any other difference
    // still fails the comparison below.
    if (reply.size() == frame.size() + 1) frame.insert(frame.begin(), velior::kACK);
    EXPECT_EQ(reply, frame);
    EXPECT_EQ(status, velior::kACK);
}

TEST_F(OnRegister, AWholeWriteReachesTheRegisterEndSequenceIncluded)
{
    CCashRegister link;
    ASSERT_EQ(Open(link), PORT_OPENED);
    Progress progress;
    velior::WakeUpFlag wakeUpFlag;
    velior::CWriterThread writer({{"W5;1;1;2;;;;;;;", "W136;1;255;", "W136;2;170;"}, velior::EcrNumber(),
                                  velior::WakeUp::EVERY_COMMAND}, link, progress,
                                 velior::Clock::Steady(), wakeUpFlag);
    writer.Start();
    const auto completion = progress.WaitForCompletion(30s);
    // Joined before the first assertion that can leave the test, so the writer never outlives the
    // link, progress and flag it was given.
    writer.Join();
    ASSERT_TRUE(completion);
    EXPECT_EQ(*completion, (velior::WriteResult{3, 3, true}));
    // Read without the mutex, which is fine once Join has ended the writer's thread. Three
    // commands were queued, so three steps are due.
    EXPECT_EQ(progress.steps, 3);
    // The test does not close the port itself; the writer must have done so by the time it is
    // joined.
    EXPECT_FALSE(link.port.IsOpen());
    // The register tells of the write only once the end sequence has come.
    std::string said;
    // The log is read again every 20 ms for up to 5 s. If the text never comes, the last reading
    // is kept and printed by the failing checks below.
    for (const auto until = Steady::now() + 5s; Steady::now() < until; std::this_thread::sleep_for(20ms)) {
        said = ReadHarnessFile("VELIOR_REGISTER_LOG");
        if (said.find("Запись окончена") != std::string::npos) break;
    }
    // Its counts run over the whole session, earlier tests' commands included.
    EXPECT_NE(said.find("Запись окончена: заголовок QS-480A, размещение 1, строк получено 2 из 2 (таблица 136)"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("отклонено 0, без ответа 0;"), std::string::npos) << said;
}

TEST_F(OnRegister, APortInUseIsRefusedAsBusy)
{
    if (const std::string reason = SkipReasonUnderWine("grants a second open of a COM port"); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    CCashRegister first;
    ASSERT_EQ(Open(first), PORT_OPENED);
    CCashRegister second;
    // The first link still holds the port here, since it lives until the end of the test.
    EXPECT_EQ(Open(second), PORT_CREATE_FAILED);
    EXPECT_EQ(second.port.LastError(), std::errc::device_or_resource_busy);
    const std::string text = DescribeOpenFailure(port, PORT_CREATE_FAILED, second.port.LastError());
    EXPECT_NE(text.find("порт занят другой программой"), std::string::npos) << text;
}

TEST_F(OnRegister, APortWithoutDeviceIsNotFoundAndThePortsPresentAreListed)
{
    CSerialPortEx absent;
    // A bare port is enough, as the open fails before there is anything to exchange.
    EXPECT_EQ(absent.Open(kAbsentPort, 4800), PORT_CREATE_FAILED);
    EXPECT_FALSE(absent.IsOpen());
    EXPECT_EQ(absent.LastError(), std::errc::no_such_file_or_directory);
    const std::string text = DescribeOpenFailure(kAbsentPort, PORT_CREATE_FAILED, absent.LastError());
    EXPECT_EQ(text, std::string("Не удалось открыть порт ") + kAbsentPort + ": устройство не найдено.");

    // Checked both ways: the harness's port must be listed and the absent one must not, so a list
    // of every possible name would fail.
    const std::vector<std::string> ports = velior::ListSerialDevices();
    EXPECT_NE(std::find(ports.begin(), ports.end(), port), ports.end());
    EXPECT_EQ(std::find(ports.begin(), ports.end(), kAbsentPort), ports.end());
}

using OnSilentRegister = RegisterTest;

TEST_F(OnSilentRegister, AnExchangeWaitsOutItsDeadlineAndThePortClosesAtOnce)
{
    CCashRegister link;
    ASSERT_EQ(Open(link), PORT_OPENED);
    Bytes reply;
    std::uint8_t status = 0;
    const Steady::time_point start = Steady::now();
    EXPECT_EQ(link.SendCommand("W136;1;255;", reply, status), LINK_TIMEOUT);
    // The lower bound shows that the exchange did not give up early; the result code alone would
    // not tell.
    EXPECT_GE(Steady::now() - start, velior::kExchangeDeadline);
    EXPECT_TRUE(reply.empty());
    // The exchange left its wait for input pending: closing must end it, not wait on it.
    const Steady::time_point closing = Steady::now();
    EXPECT_EQ(link.port.Close(), PORT_CLOSED);
    EXPECT_LT(Steady::now() - closing, 1s);
    CCashRegister again;
    EXPECT_EQ(Open(again), PORT_OPENED);
}

using OnNakingRegister = RegisterTest;

TEST_F(OnNakingRegister, ALoneNakEndsTheExchangeAtOnce)
{
    CCashRegister link;
    ASSERT_EQ(Open(link), PORT_OPENED);
    Bytes reply;
    std::uint8_t status = 0;
    const Steady::time_point start = Steady::now();
    EXPECT_EQ(link.SendCommand("W136;1;255;", reply, status), LINK_NAK);
    // Ending before the deadline shows that the NAK itself stopped the wait; its byte comes back
    // in the status and leaves the reply empty.
    EXPECT_LT(Steady::now() - start, velior::kExchangeDeadline);
    EXPECT_EQ(status, velior::kNAK);
    EXPECT_TRUE(reply.empty());
}

using OnDribblingRegister = RegisterTest;

TEST_F(OnDribblingRegister, AReplyByteByByteIsGatheredWhole)
{
    CCashRegister link;
    ASSERT_EQ(Open(link), PORT_OPENED);
    Bytes reply;
    std::uint8_t status = 0;
    EXPECT_EQ(link.SendCommand("W136;1;255;", reply, status), LINK_REPLY);
    // Compared with the bare frame, with no allowance for a leading ACK: when bytes arrive one at
    // a time, the ACK is read apart from the reply.
    EXPECT_EQ(reply, BuildCommandFrame("0"));
    EXPECT_EQ(status, velior::kACK);
}

using OnRegisterThatHangsUp = RegisterTest;

TEST_F(OnRegisterThatHangsUp, TheExchangeAfterTheHangUpFailsAtOnce)
{
    CCashRegister link;
    ASSERT_EQ(Open(link), PORT_OPENED);
    Bytes reply;
    std::uint8_t status = 0;
    // This first exchange must succeed, so that the failure of the next one can be put down to the
    // hang-up.
    EXPECT_EQ(link.SendCommand("W136;1;255;", reply, status), LINK_REPLY);
    std::this_thread::sleep_for(200ms);  // the register closes its end right after its answer
    const Steady::time_point start = Steady::now();
    // The failure must show in the write, not as a timeout after waiting for a reply.
    EXPECT_EQ(link.SendCommand("W136;2;255;", reply, status), LINK_WRITE_FAILED);
    EXPECT_LT(Steady::now() - start, 250ms);
    // The reply still held the first answer before this call, so a failed exchange must clear it
    // and not leave old bytes to be taken as new.
    EXPECT_TRUE(reply.empty());
    // Closing reports success even though the other end is gone.
    EXPECT_EQ(link.port.Close(), PORT_CLOSED);
}

}  // namespace
