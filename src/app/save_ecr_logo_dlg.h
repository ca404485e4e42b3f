#pragma once
// CSaveECRLogoDlg: the write dialog of the Qt window, a view of WriteDialogModel (window/), which
// holds its behaviour: the write, the search, the questions, what is remembered. The dialog lays
// out its widgets, passes on what the user does (the lists, "Записать", "Найти ЭККА", every way of
// closing), draws the model's state (the bar's text is its tooltip) and shows its boxes. The
// model's wake-ups come as posted events (writer_events.h). Enter on a list does nothing.

#include <QDialog>

#include "app/user_prompts.h"
#include "settings/settings_store.h"
#include "window/write_dialog_model.h"
#include "write/register_search.h"
#include "write/write_session.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace velior {

// What the windows stand on; tests replace the parts they control. Each must outlive the windows.
struct WindowServices {
    UserPrompts* prompts = &UserPrompts::Standard();
    WriteSession::Services write;
    RegisterSearch::Services search;
    SettingsStore* settings = &NothingRemembered();  // what the windows remember between runs
};

}  // namespace velior

class CSaveECRLogoDlg : public QDialog, private velior::WriteDialogView {
    Q_OBJECT

public:
    CSaveECRLogoDlg(velior::WriteOffer offer, QWidget* parent = nullptr, velior::WindowServices services = {});
    ~CSaveECRLogoDlg() override;

    // Both end the dialog through the cancel path.
    void accept() override;
    void reject() override;
    // The system ends the program (CSystemEnd): a write or search under way is stopped as the
    // user's stop does, recorded as such, and the dialog closes without asking or telling anything.
    void EndForSystem();

protected:
    void customEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnWrite();
    void OnFind();
    void OnCancel();
    void OnPortChanged();

    // WriteDialogView
    void Draw(const velior::WriteDialogState& state) override;
    void Tell(velior::Severity severity, const std::string& text) override;
    bool Ask(const std::string& question) override;
    void Close() override;

    velior::WindowServices services;
    QComboBox* portList;
    QLabel* portDevice;
    QComboBox* speedList;
    QComboBox* ecrNumberList;
    QPushButton* writeButton;
    QPushButton* findButton;
    QProgressBar* progressBar;
    velior::WriteDialogModel model;  // posts its wake-ups to this dialog
};
