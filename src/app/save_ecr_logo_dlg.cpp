#include "app/save_ecr_logo_dlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "app/dialog_widgets.h"
#include "app/writer_events.h"

namespace {

void Fill(QComboBox& list, const velior::ChoiceList& choices)
{
    for (const std::string& text : choices.texts) list.addItem(QString::fromStdString(text));
}

// The model's entries, when they changed, without telling the model of the change; the list opens
// wide enough for its longest entry.
void ShowEntries(QComboBox& list, const std::vector<std::string>& entries)
{
    bool same = list.count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < list.count(); ++i)
        same = list.itemText(i).toStdString() == entries[static_cast<std::size_t>(i)];
    if (same) return;
    const QSignalBlocker quiet(list);
    list.clear();
    for (const std::string& text : entries) list.addItem(QString::fromStdString(text));
    list.view()->setMinimumWidth(list.view()->sizeHintForColumn(0) +
                                 list.view()->verticalScrollBar()->sizeHint().width());
}

// The model's position, without telling the model again.
void ShowChoice(QComboBox& list, int position)
{
    const QSignalBlocker quiet(list);
    list.setCurrentIndex(position);
}

}  // namespace

CSaveECRLogoDlg::CSaveECRLogoDlg(velior::WriteOffer offer, QWidget* parent, velior::WindowServices services)
    : QDialog(parent),
      services(services),
      model(std::move(offer), {services.write, services.search, services.settings}, *this,
            [this](velior::WakeUpToken token) { velior::PostWriterProgress(*this, token); })
{
    // The widgets stand in the order of the Tab key, as the template lists them.
    const velior::DialogWidgets widgets(*this, velior::kWriteDialog);
    portList = widgets.Take<QComboBox>(IDC_PORT_LIST, "portList");
    speedList = widgets.Take<QComboBox>(IDC_SPEED_LIST, "speedList");
    ecrNumberList = widgets.Take<QComboBox>(IDC_ECR_NUMBER_LIST, "ecrNumberList");
    progressBar = widgets.Take<QProgressBar>(IDC_PROGRESS, "progressBar");
    searchProgress = widgets.Take<QLabel>(IDC_SEARCH_PROGRESS, "searchProgress");
    findButton = widgets.Take<QPushButton>(IDC_FIND_ECR, "findButton");
    writeButton = widgets.Take<QPushButton>(IDC_WRITE, "writeButton");
    auto* closeButton = widgets.Take<QPushButton>(IDCANCEL, "closeButton");
    Fill(*speedList, velior::SpeedChoices());
    Fill(*ecrNumberList, velior::EcrNumberChoices());

    connect(writeButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::OnWrite);
    connect(closeButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::reject);
    connect(findButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::OnFind);
    connect(portList, &QComboBox::currentIndexChanged, this, &CSaveECRLogoDlg::OnPortChanged);
    connect(speedList, &QComboBox::currentIndexChanged, this, [this](int at) { model.OnChooseSpeed(at); });
    connect(ecrNumberList, &QComboBox::currentIndexChanged, this, [this](int at) { model.OnChooseNumber(at); });
    model.Start();
    // Queued to this dialog's thread; dropped once the dialog is gone.
    portWatcher = std::make_unique<velior::PortWatcher>(velior::WatchedPortFolders(), [this] {
        QMetaObject::invokeMethod(
            this, [this] { model.OnPortsChanged(); }, Qt::QueuedConnection);
    });

    writeButton->setFocus();
}

CSaveECRLogoDlg::~CSaveECRLogoDlg() = default;

void CSaveECRLogoDlg::accept()
{
    OnCancel();
}

void CSaveECRLogoDlg::reject()
{
    OnCancel();
}

void CSaveECRLogoDlg::customEvent(QEvent* event)
{
    if (event->type() == velior::WriterProgressEventType()) {
        model.OnWakeUp(static_cast<velior::WriterProgressEvent*>(event)->token);
        return;
    }
    QDialog::customEvent(event);
}

void CSaveECRLogoDlg::keyPressEvent(QKeyEvent* event)
{
    if (!velior::TakeUnfocusedEnter(*event)) QDialog::keyPressEvent(event);
}

void CSaveECRLogoDlg::OnWrite()
{
    model.OnWrite();
}

void CSaveECRLogoDlg::OnFind()
{
    model.OnFind();
}

void CSaveECRLogoDlg::OnCancel()
{
    model.OnClose();
}

void CSaveECRLogoDlg::EndForSystem()
{
    model.EndForSystem();
}

void CSaveECRLogoDlg::OnPortChanged()
{
    model.OnChoosePort(portList->currentIndex());
}

void CSaveECRLogoDlg::Draw(const velior::WriteDialogState& state)
{
    ShowEntries(*portList, state.portEntries);
    ShowChoice(*portList, state.chosen.port);
    ShowChoice(*speedList, state.chosen.speed);
    ShowChoice(*ecrNumberList, state.chosen.number);
    portList->setToolTip(QString::fromStdString(state.portDevice));
    progressBar->setRange(0, static_cast<int>(state.progressTop));
    progressBar->setValue(static_cast<int>(state.progress));
    const QString progressText = QString::fromStdString(state.progressText);
    progressBar->setToolTip(progressText);
    searchProgress->setToolTip(progressText);
    searchProgress->setText(
        QFontMetrics(searchProgress->font()).elidedText(progressText, Qt::ElideRight, searchProgress->width()));
    writeButton->setEnabled(state.writeEnabled);
    findButton->setEnabled(state.findEnabled);
    portList->setEnabled(!state.portLocked);
    speedList->setEnabled(!state.speedLocked);
    ecrNumberList->setEnabled(!state.numberLocked);
}

void CSaveECRLogoDlg::Tell(velior::Severity severity, const std::string& text)
{
    services.prompts->ShowMessage(this, velior::IconOf(severity), QString::fromStdString(text));
}

bool CSaveECRLogoDlg::Ask(const std::string& question)
{
    return services.prompts->ShowMessage(this, QMessageBox::Question, QString::fromStdString(question),
                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CSaveECRLogoDlg::Close()
{
    QDialog::reject();
}
