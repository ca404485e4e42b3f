// The open-file dialog lists files by the chosen filter's patterns, regardless of case, and the
// all-files entry lists every file, also those without an extension; its dates are in the
// window's language.

#include "app/user_prompts.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDateTime>
#include <QLocale>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <set>
#include <string>

#include "app/qt_test_support.h"

namespace velior::test {
namespace {

using namespace std::chrono_literals;

// Returns the names the dialog shows for the folder under the filter now in force.
std::set<std::string> Listed(QFileDialog& dialog, const QString& folder)
{
    // The rows are read through the proxy, since that is what the view shows. The folder's index
    // comes from the file system model beneath it and has to be mapped first.
    QAbstractProxyModel* proxy = dialog.proxyModel();
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    const QModelIndex root = proxy->mapFromSource(files->index(folder));
    std::set<std::string> names;
    for (int row = 0; row < proxy->rowCount(root); ++row) {
        const QModelIndex index = proxy->index(row, 0, root);
        // A file system model can show files that fail the filter as disabled instead of hiding
        // them, so a listed name must also be enabled.
        EXPECT_TRUE(proxy->flags(index).testFlag(Qt::ItemIsEnabled)) << index.data().toString().toStdString();
        names.insert(index.data().toString().toStdString());
    }
    return names;
}

TEST(OpenFileDialogTest, FiltersListByTheirPatternsRegardlessOfCase)
{
    QTemporaryDir dir;
    // Upper and lower case are mixed in the extensions, and README has none, so a pattern that
    // asks for a dot would miss it.
    const QStringList names{"a.bmp", "B.BMP", "c.Gif", "d.jpeg", "e.jpg", "README"};
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The last label says *.*, but its pattern is a bare *, which README matches too.
    const std::vector<FileFilter> filters{
        {QStringLiteral("Графичские файлы(*.bmp)"), {QStringLiteral("*.bmp")}},
        {QStringLiteral("Графичские файлы(*.gif)"), {QStringLiteral("*.gif")}},
        {QStringLiteral("Графичские файлы(*.jpeg)"), {QStringLiteral("*.jpeg")}},
        {QStringLiteral("Все файлы(*.*)"), {QStringLiteral("*")}},
    };
    const std::vector<std::set<std::string>> expected{
        {"a.bmp", "B.BMP"},
        {"c.Gif"},
        {"d.jpeg"},
        {"a.bmp", "B.BMP", "c.Gif", "d.jpeg", "e.jpg", "README"},
    };

    const auto dialog = MakeOpenFileDialog(nullptr, filters);
    dialog->setDirectory(dir.path());
    dialog->show();
    auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 4);
    EXPECT_EQ(types->currentIndex(), 0);  // the first filter is in force

    for (int i = 0; i < types->count(); ++i) {
        SCOPED_TRACE(types->itemText(i).toStdString());
        EXPECT_EQ(types->itemText(i), filters[i].label);
        // The first pass checks the filter set at the start; after that, one Down per pass brings
        // the index to i.
        if (i > 0) {
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);  // as the user picks the next type
        }
        ASSERT_EQ(types->currentIndex(), i);
        // The model reads the folder in the background, so the list is polled. The comparison
        // after it prints both sets if they differ.
        EXPECT_TRUE(WaitUntil([&] { return Listed(*dialog, dir.path()) == expected[i]; }, 5s));
        EXPECT_EQ(Listed(*dialog, dir.path()), expected[i]);
    }
}

// The dates and sizes of the file list are in the window's language (QLocale's default, which the program
// sets to Russian), not in the system's, which is English or C with LANG unset.
TEST(OpenFileDialogTest, DatesAreInTheWindowsLanguage)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    file.close();
    const QDateTime modified(QDate(2026, 1, 4), QTime(18, 29, 26));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    const auto dialog = MakeOpenFileDialog(nullptr, {{QStringLiteral("Все файлы(*.*)"), {QStringLiteral("*")}}});
    dialog->setDirectory(dir.path());
    dialog->show();
    QAbstractProxyModel* proxy = dialog->proxyModel();
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    ASSERT_TRUE(WaitUntil([&] { return Listed(*dialog, dir.path()).size() == 1; }, 5s));
    constexpr int kDateColumn = 3;
    const QModelIndex date = proxy->mapFromSource(files->index(path, kDateColumn));
    EXPECT_EQ(date.data().toString(), QStringLiteral("04.01.2026 18:29"));
    constexpr int kSizeColumn = 1;  // the decimal comma; the unit is Qt's own text
    EXPECT_EQ(proxy->mapFromSource(files->index(path, kSizeColumn)).data().toString(), QStringLiteral("2,00 KiB"));
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace velior::test
