/*
 * Carries events and state between the widgets and the model. What the user does goes to the
 * model, which answers through Draw, Tell, Ask and Close; its wake-ups arrive as posted events in
 * customEvent and go back to it. Nothing here closes the dialog by itself: a request to close ends
 * in the model's OnClose, and the dialog goes when the model calls Close.
 */
#include "app/save_ecr_logo_dlg.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/dialog_widgets.h"
#include "app/writer_events.h"

namespace {

// Appends in order to a list that starts empty, so an item's index is its position in the choices,
// the number exchanged with the model.
void Fill(QComboBox& list, const velior::ChoiceList& choices)
{
    for (const std::string& text : choices.texts) list.addItem(QString::fromStdString(text));
}

// The model's position, without telling the model again.
void ShowChoice(QComboBox& list, int position)
{
    const QSignalBlocker quiet(list);
    list.setCurrentIndex(position);
}

}  // namespace

// The model receives this dialog as its view before the widget pointers are set, and Draw
// dereferences them; hence Start is called only once the widgets are made, filled and connected.
CSaveECRLogoDlg::CSaveECRLogoDlg(velior::WriteOffer offer, QWidget* parent, velior::WindowServices services)
    : QDialog(parent),
      services(services),
      model(std::move(offer), {services.write, services.search, services.settings}, *this,
            [this](velior::WakeUpToken token) { velior::PostWriterProgress(*this, token); })
{
    // The widgets stand in the order of the Tab key, as the template lists them.
    const velior::DialogWidgets widgets(*this, velior::kWriteDialog);
    portList = widgets.Take<QComboBox>(IDC_PORT_LIST, "portList");
    portDevice = widgets.Take<QLabel>(IDC_PORT_DEVICE, "portDevice");
    speedList = widgets.Take<QComboBox>(IDC_SPEED_LIST, "speedList");
    ecrNumberList = widgets.Take<QComboBox>(IDC_ECR_NUMBER_LIST, "ecrNumberList");
    progressBar = widgets.Take<QProgressBar>(IDC_PROGRESS, "progressBar");
    findButton = widgets.Take<QPushButton>(IDC_FIND_ECR, "findButton");
    writeButton = widgets.Take<QPushButton>(IDC_WRITE, "writeButton");
    auto* closeButton = widgets.Take<QPushButton>(IDCANCEL, "closeButton");
    // Filled before the signals are connected: the first item added moves the index from -1 to 0,
    // which would otherwise reach the model as the user's choice.
    Fill(*portList, velior::PortChoices());
    Fill(*speedList, velior::SpeedChoices());
    Fill(*ecrNumberList, velior::EcrNumberChoices());

    connect(writeButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::OnWrite);
    connect(closeButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::reject);
    connect(findButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::OnFind);
    connect(portList, &QComboBox::currentIndexChanged, this, &CSaveECRLogoDlg::OnPortChanged);
    connect(speedList, &QComboBox::currentIndexChanged, this, [this](int at) { model.OnChooseSpeed(at); });
    connect(ecrNumberList, &QComboBox::currentIndexChanged, this, [this](int at) { model.OnChooseNumber(at); });
    model.Start();

    writeButton->setFocus();
}

CSaveECRLogoDlg::~CSaveECRLogoDlg() = default;

void CSaveECRLogoDlg::accept()
{
    OnCancel();
}

// Escape and the window's close button arrive here too. Until the model calls Close the dialog
// stays open.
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

// Enter is taken before QDialog sees it, since its handler would click the default button.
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
    ShowChoice(*portList, state.chosen.port);
    ShowChoice(*speedList, state.chosen.speed);
    ShowChoice(*ecrNumberList, state.chosen.number);
    const QString device = QString::fromStdString(state.portDevice);
    portDevice->setToolTip(device);
    // Cut in the middle so that both ends of a long name stay visible; the tooltip has it whole.
    portDevice->setText(QFontMetrics(portDevice->font()).elidedText(device, Qt::ElideMiddle, portDevice->width()));
    // The range goes first because QProgressBar ignores a value outside it: with a range still at
    // 0 to 10, a value of 50 would be dropped.
    progressBar->setRange(0, static_cast<int>(state.progressTop));
    progressBar->setValue(static_cast<int>(state.progress));
    progressBar->setToolTip(QString::fromStdString(state.progressText));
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

// Any answer other than Yes counts as a refusal.
bool CSaveECRLogoDlg::Ask(const std::string& question)
{
    return services.prompts->ShowMessage(this, QMessageBox::Question, QString::fromStdString(question),
                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Calls the base class by name: this class's own reject would lead back to the model's OnClose.
void CSaveECRLogoDlg::Close()
{
    QDialog::reject();
}
