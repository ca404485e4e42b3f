#pragma once
// Answers the windows' message boxes and file dialogs without a modal loop: records every box,
// answers questions with a set button, and returns a set file. A hook runs while a box "is shown",
// so a test can look at the window at that moment.

#include <QMessageBox>
#include <QString>
#include <functional>
#include <vector>

#include "app/user_prompts.h"

namespace velior::test {

class ScriptedPrompts final : public UserPrompts {
public:
    struct Message {
        QMessageBox::Icon icon;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    std::vector<Message> messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;  // to boxes that offer it; else OK
    std::function<void(const Message&)> whileShown;

    QString fileToChoose;  // empty: the dialog is cancelled
    std::vector<FileFilter> filtersOffered;
    QString folderOffered;  // where the open-file dialog would have started
    QString fileToSave;  // empty: the save dialog is cancelled
    std::vector<FileFilter> saveFiltersOffered;

    QMessageBox::StandardButton ShowMessage(QWidget*, QMessageBox::Icon icon, const QString& text,
                                            QMessageBox::StandardButtons buttons) override
    {
        messages.push_back({icon, text, buttons});
        if (whileShown) whileShown(messages.back());
        if (buttons.testFlag(answer)) return answer;
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
    }

    QString ChooseFileToOpen(QWidget*, const std::vector<FileFilter>& filters, const QString& startFolder) override
    {
        filtersOffered = filters;
        folderOffered = startFolder;
        return fileToChoose;
    }

    QString ChooseFileToSave(QWidget*, const std::vector<FileFilter>& filters) override
    {
        saveFiltersOffered = filters;
        return fileToSave;
    }
};

}  // namespace velior::test
