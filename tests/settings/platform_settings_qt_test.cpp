// The layers on Linux with real QSettings files: the user's file (QSettings' own, pointed at a
// temporary folder) over the machine's Velior/Velior.conf, found through $XDG_CONFIG_DIRS as on a
// shop PC with /etc/xdg, over the built-in defaults.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "settings/platform_settings.h"
#include "settings/remembered_choices.h"

namespace velior {
namespace {

void WriteFile(const QString& path, const QByteArray& text)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

class PlatformSettingsQtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("home"));
        // QSettings' own system folder, which the user's file falls back on unless told not to.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath("qt-system"));
        WriteFile(dir.filePath("qt-system/Velior/Velior.conf"), "[General]\nModel=B\nSpeed=115200\n");
        // A relative folder and one without the file come first: both are passed over.
        const QString dirs = "relative/xdg:" + dir.filePath("empty") + ":" + dir.filePath("xdg");
        ASSERT_EQ(setenv("XDG_CONFIG_DIRS", dirs.toLocal8Bit().constData(), 1), 0);
    }
    void TearDown() override { unsetenv("XDG_CONFIG_DIRS"); }

    QString UserFile() const { return dir.filePath("home/Velior/Velior.conf"); }
    QString MachineFile() const { return dir.filePath("xdg/Velior/Velior.conf"); }

    QTemporaryDir dir;
};

TEST_F(PlatformSettingsQtTest, UserOverMachineOverDefault)
{
    struct Case {
        const char* name;
        QByteArray user;     // empty: no file
        QByteArray machine;  // empty: no file
        std::uint32_t speed;
        int number;
        EcrModel model;
        std::string journalFolder;
    };
    const QByteArray machine = "[General]\nSpeed=19200\nEcrNumber=7\nModel=B\nJournalFolder=/srv/velior\n";
    const std::vector<Case> cases = {
        {"nothing: the defaults", "", "", 4800, 1, EcrModel::QS480A, ""},
        {"the machine's", "", machine, 19200, 7, EcrModel::QS480B, "/srv/velior"},
        {"the user's over the machine's", "[General]\nSpeed=9600\nModel=A\n", machine, 9600, 7, EcrModel::QS480A,
         "/srv/velior"},
        {"a damaged value of the user's: the machine's", "[General]\nSpeed=1234\nEcrNumber=x\n", machine, 19200, 7,
         EcrModel::QS480B, "/srv/velior"},
        {"the user's alone", "[General]\nEcrNumber=3\n", "", 4800, 3, EcrModel::QS480A, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(UserFile());
        QFile::remove(MachineFile());
        if (!c.user.isEmpty()) WriteFile(UserFile(), c.user);
        if (!c.machine.isEmpty()) WriteFile(MachineFile(), c.machine);
        PlatformSettings settings(UserLayer::REMEMBERED);
        SettingsStore& store = settings.Layered();
        const LineSettings line = LoadLine(store, {"COM1"});
        EXPECT_EQ(line.speed, c.speed);
        EXPECT_EQ(line.ecr.Value(), c.number);
        EXPECT_EQ(RememberedChoices::Load(store).logo.model, c.model);
        EXPECT_EQ(LoadJournalFolder(store), c.journalFolder);
        // Nothing on Linux is enforced: a machine's value is a default only.
        EXPECT_EQ(Locked(store), LockedChoices{});
    }
}

TEST_F(PlatformSettingsQtTest, ASaveGoesToTheUsersFileAndNeverIntoTheMachines)
{
    const QByteArray machine = "[General]\nSpeed=19200\n";
    WriteFile(MachineFile(), machine);
    {
        PlatformSettings settings(UserLayer::REMEMBERED);
        SaveLine(settings.Layered(), {"COM2", 57600, *EcrNumber::OfValue(4)});
    }
    QFile file(MachineFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), machine);
    QSettings user(UserFile(), QSettings::IniFormat);
    EXPECT_EQ(user.value("Speed").toString(), "57600");
    EXPECT_EQ(user.value("EcrNumber").toString(), "4");

    // velior-cli's layers leave the user's choice out.
    PlatformSettings cli(UserLayer::NONE);
    EXPECT_EQ(LoadLine(cli.Layered(), {}).speed, 19200u);
}

}  // namespace
}  // namespace velior
