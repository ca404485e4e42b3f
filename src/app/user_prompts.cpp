#include "app/user_prompts.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include "picture/picture_filters.h"
#include "res/version.h"
#include "window/dialog_captions.h"

namespace velior {
namespace {

// Lists a folder's files by the patterns of the chosen filter. The dialog's own name filtering
// cannot do this: it takes the patterns from the label, so "Все файлы(*.*)" would hide every file
// without a dot. The dialog's model is therefore told to keep every file (greyed), and this proxy
// hides those the chosen patterns do not match and makes the rest selectable again. It also
// writes the sizes and dates in the window's language.
class PatternFilterModel final : public QSortFilterProxyModel {
    // QFileSystemModel's columns.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setSourceModel(QAbstractItemModel* model) override
    {
        // Any other kind of model, or none, is passed on without this setting.
        if (auto* files = qobject_cast<QFileSystemModel*>(model)) files->setNameFilterDisables(true);
        QSortFilterProxyModel::setSourceModel(model);
    }

    void SetPatterns(const QStringList& patterns)
    {
        // The previous filter's expressions must go first, or its files would stay listed beside
        // the new ones.
        expressions.clear();
        for (const QString& pattern : patterns) {
            // The converted expression is anchored at both ends: "*.bmp" accepts "LOGO.BMP" but
            // not "logo.bmp.txt".
            expressions.push_back(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive));
        }
        // Makes the base class ask filterAcceptsRow again; without it the rows chosen by the old
        // patterns would remain.
        invalidateFilter();
    }

    // The file model writes sizes and dates in the system's language (English, or C with LANG
    // unset); the window's language is QLocale's default (app/qt_language.h).
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || !index.isValid())
            return QSortFilterProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return QSortFilterProxyModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The source model greys files by the patterns in the label, so its verdict is overridden
        // for real rows. An invalid index stands for no item and keeps its flags.
        Qt::ItemFlags result = QSortFilterProxyModel::flags(index);
        if (index.isValid()) result |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return result;
    }

protected:
    // The row and parent are in the source model's terms, so the name is asked of that model and
    // not of this proxy.
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr) return true;
        const QModelIndex index = files->index(sourceRow, 0, sourceParent);
        // Folders pass whatever the patterns are, so the user can still walk through the tree.
        if (files->isDir(index)) return true;
        const QString name = files->fileName(index);
        // One matching pattern is enough. With no patterns set, folders alone are listed.
        for (const QRegularExpression& expression : expressions) {
            if (expression.match(name).hasMatch()) return true;
        }
        return false;
    }

private:
    std::vector<QRegularExpression> expressions;
};

class StandardPrompts final : public UserPrompts {
public:
    QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons) override
    {
        QMessageBox box(icon, QString::fromLatin1(kProgramName), text, buttons, parent);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    QString ChooseFileToOpen(QWidget* parent, const std::vector<FileFilter>& filters,
                             const QString& startFolder) override
    {
        const std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(parent, filters);
        if (!startFolder.isEmpty()) dialog->setDirectory(startFolder);
        if (dialog->exec() != QDialog::Accepted) return {};
        const QStringList files = dialog->selectedFiles();
        return files.isEmpty() ? QString() : files.front();
    }

    QString ChooseFileToSave(QWidget* parent, const std::vector<FileFilter>& filters) override
    {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QStringList labels;
        for (const FileFilter& filter : filters) labels << filter.label;
        dialog.setNameFilters(labels);
        // Takes what follows the last dot of the first pattern: "*.png" gives "png". An unknown
        // label or a filter without patterns gives an empty suffix, and then nothing is appended.
        const auto suffixOf = [&](const QString& label) {
            for (const FileFilter& filter : filters) {
                if (filter.label == label && !filter.patterns.isEmpty())
                    return filter.patterns.front().section(QLatin1Char('.'), -1);
            }
            return QString();
        };
        // The signal connected below reports later choices only, so the first filter's suffix is
        // set by hand.
        if (!labels.isEmpty()) dialog.setDefaultSuffix(suffixOf(labels.front()));
        // The lambda refers to locals of this function, which is sound because the dialog dies
        // before it returns.
        QObject::connect(&dialog, &QFileDialog::filterSelected,
                         [&](const QString& label) { dialog.setDefaultSuffix(suffixOf(label)); });
        if (dialog.exec() != QDialog::Accepted) return {};
        const QStringList files = dialog.selectedFiles();
        return files.isEmpty() ? QString() : files.front();
    }
};

}  // namespace

UserPrompts& UserPrompts::Standard()
{
    // Built on the first call; later calls return the same object.
    static StandardPrompts prompts;
    return prompts;
}

std::vector<FileFilter> FileFilters(std::span<const PictureFilter> filters)
{
    const auto text = [](std::string_view utf8) {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    };
    std::vector<FileFilter> list;
    for (const PictureFilter& filter : filters)
        list.push_back({QString::fromStdString(ShownFilterLabel(filter)), text(filter.patterns).split(QLatin1Char(';'))});
    return list;
}

QMessageBox::Icon IconOf(Severity severity)
{
    switch (severity) {
        case Severity::INFORMATION:
            return QMessageBox::Information;
        case Severity::WARNING:
            return QMessageBox::Warning;
        // Leaves the switch so that the return below also serves a value outside the enumeration.
        case Severity::CRITICAL:
            break;
    }
    return QMessageBox::Critical;
}

std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* parent, const std::vector<FileFilter>& filters)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    // The type list must do the listing described above, which a system dialog would not.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setSizeGripEnabled(true);

    QStringList labels;
    for (const FileFilter& filter : filters) labels << filter.label;
    dialog->setNameFilters(labels);

    // The dialog owns the proxy as its child, so both go when the caller drops the returned
    // pointer.
    auto* proxy = new PatternFilterModel(dialog.get());
    dialog->setProxyModel(proxy);
    // The dialog starts on its first filter without a signal, so its patterns are applied here.
    // Without this call no file would be listed until the user changed the type.
    if (!filters.empty()) proxy->SetPatterns(filters.front().patterns);
    // The filters are copied into the lambda, since the dialog outlives this call and perhaps the
    // caller's list.
    QObject::connect(dialog.get(), &QFileDialog::filterSelected, proxy, [proxy, filters](const QString& label) {
        for (const FileFilter& filter : filters) {
            if (filter.label == label) proxy->SetPatterns(filter.patterns);
        }
    });
    return dialog;
}

}  // namespace velior
