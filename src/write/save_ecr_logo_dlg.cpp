/*
 * Shows the write dialog and runs one write of the prepared commands from it. OnWrite opens the
 * chosen port and starts a writer thread, which takes over the link; its reports come back as
 * posted events through customEvent to OnProgress, which moves the bar and restarts the timeout.
 * When reports stay away, OnTimer tells the user and closes. Close, Escape, Enter outside a button
 * and the timeout all end in OnCancel, which stops and joins the writer before the dialog goes.
 */
#include "write/save_ecr_logo_dlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <system_error>

#include "link/open_failure_text.h"
#include "platform/port_names.h"
#include "res/strings.h"
#include "write/dialog_units.h"

namespace {

// The layout, in dialog units.
using Box = velior::DialogBox;
constexpr int kDialogWidth = 182;
constexpr int kDialogHeight = 95;
constexpr Box kWriteButtonBox{69, 74, 50, 14};
constexpr Box kCloseButtonBox{125, 74, 50, 14};
constexpr Box kProgressBox{7, 54, 168, 14};
constexpr Box kPortLabelBox{12, 8, 50, 9};
constexpr Box kSpeedLabelBox{7, 21, 55, 9};
constexpr Box kEcrNumberLabelBox{7, 36, 55, 9};
// The port list leaves room on its right for the device the chosen name stands for.
constexpr Box kPortListBox{68, 7, 46, 12};
constexpr Box kPortDeviceBox{117, 9, 58, 9};
constexpr Box kSpeedListBox{68, 21, 105, 12};
constexpr Box kEcrNumberListBox{68, 35, 105, 12};

constexpr const char* kSpeeds[] = {"4800", "9600", "14400", "19200", "38400", "57600", "115200", "128000"};
constexpr int kLastEcrNumber = 99;
constexpr int kDefaultEcrNumberIndex = 1;  // "01"
// OnWrite sends the entry's first two characters, so 7 must be listed as 07, giving '0' and '7'.
constexpr int kEcrNumberDigits = 2;

void Place(const velior::DialogUnits& units, QWidget& widget, const Box& box)
{
    units.Place(widget, box.x, box.y, box.width, box.height);
}

QLabel* MakeLabel(QWidget* parent, const char* text, Qt::Alignment alignment)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(alignment);
    // Without this, QLabel would guess whether a text is markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QComboBox* MakeList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    // With no typing allowed, the current text is one of the entries and OnWrite can parse it
    // unchecked.
    list->setEditable(false);
    return list;
}

}  // namespace

CSaveECRLogoDlg::CSaveECRLogoDlg(std::vector<std::string> commands, int wakeUpMode, QWidget* parent,
                                 velior::WindowServices services)
    : QDialog(parent), services(services), commands(std::move(commands)), wakeUpMode(wakeUpMode)
{
    // CustomizeWindowHint drops the default title bar buttons, so just those named here are asked
    // for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Запись логотипа"));
    const velior::DialogUnits units = velior::SetUpDialog(*this, kDialogWidth, kDialogHeight);

    writeButton = new QPushButton(QStringLiteral("Записать"), this);
    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    progressBar = new QProgressBar(this);
    QLabel* portLabel = MakeLabel(this, "Порт", Qt::AlignRight | Qt::AlignTop);
    QLabel* speedLabel = MakeLabel(this, "Скорость", Qt::AlignRight | Qt::AlignTop);
    QLabel* ecrNumberLabel = MakeLabel(this, "Номер ЭККА", Qt::AlignRight | Qt::AlignTop);
    portList = MakeList(this);
    portDevice = MakeLabel(this, "", Qt::AlignLeft | Qt::AlignTop);
    speedList = MakeList(this);
    ecrNumberList = MakeList(this);

    writeButton->setObjectName(QStringLiteral("writeButton"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    portList->setObjectName(QStringLiteral("portList"));
    portDevice->setObjectName(QStringLiteral("portDevice"));
    speedList->setObjectName(QStringLiteral("speedList"));
    ecrNumberList->setObjectName(QStringLiteral("ecrNumberList"));

    Place(units, *writeButton, kWriteButtonBox);
    Place(units, *closeButton, kCloseButtonBox);
    Place(units, *progressBar, kProgressBox);
    Place(units, *portLabel, kPortLabelBox);
    Place(units, *speedLabel, kSpeedLabelBox);
    Place(units, *ecrNumberLabel, kEcrNumberLabelBox);
    Place(units, *portList, kPortListBox);
    Place(units, *portDevice, kPortDeviceBox);
    Place(units, *speedList, kSpeedListBox);
    Place(units, *ecrNumberList, kEcrNumberListBox);

    setTabOrder(writeButton, closeButton);
    setTabOrder(closeButton, portList);
    setTabOrder(portList, speedList);
    setTabOrder(speedList, ecrNumberList);
    progressBar->setFocusPolicy(Qt::NoFocus);

    for (int i = velior::kFirstComPort; i <= velior::kLastComPort; ++i)
        portList->addItem(QStringLiteral("COM%1").arg(i));
    portList->setCurrentIndex(0);
    for (const char* speed : kSpeeds) speedList->addItem(QString::fromLatin1(speed));
    speedList->setCurrentIndex(0);
    for (int i = 0; i <= kLastEcrNumber; ++i) {
        ecrNumberList->addItem(QStringLiteral("%1").arg(i, kEcrNumberDigits, 10, QLatin1Char('0')));
    }
    ecrNumberList->setCurrentIndex(kDefaultEcrNumberIndex);

    // Through this->, because the parameter of the same name has been moved from. The bar has one
    // step for each command.
    progressBar->setRange(0, static_cast<int>(this->commands.size()));
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    timeoutTimer.setSingleShot(true);
    // The time allowed between two reports, not for the whole write: OnProgress starts it anew at
    // each step.
    timeoutTimer.setInterval(services.writeTimeout);

    connect(writeButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::OnWrite);
    connect(closeButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::reject);
    connect(&timeoutTimer, &QTimer::timeout, this, &CSaveECRLogoDlg::OnTimer);
    connect(portList, &QComboBox::currentIndexChanged, this, &CSaveECRLogoDlg::OnPortChanged);
    // The list was filled before the connection was made, so the first port's device is looked up
    // by hand.
    OnPortChanged();

    writeButton->setFocus();
}

CSaveECRLogoDlg::~CSaveECRLogoDlg() = default;

// No path yields an accepted result: closing counts as cancelling even after a successful write.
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
        // The type was checked, so the cast holds. Posted events are delivered on the dialog's
        // thread, where widgets may be touched.
        OnProgress(*static_cast<velior::WriterProgressEvent*>(event));
        return;
    }
    QDialog::customEvent(event);
}

void CSaveECRLogoDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter reaches the dialog only when no push button has the focus (a focused button takes it
    // itself); with no OK button of its own the dialog then closes, through the cancel path.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSaveECRLogoDlg::OnWrite()
{
    // The writer is kept after its write ends, so a dialog makes one write; another needs a new
    // dialog.
    if (writer) return;

    const std::string portName = portList->currentText().toStdString();
    const auto baudRate = speedList->currentText().toUInt();
    const QByteArray ecrNumber = ecrNumberList->currentText().toLatin1();

    link.timer = std::make_unique<velior::Deadline>(*services.clock);
    const int opened = link.port.Open(portName, baudRate);
    if (opened != PORT_OPENED) {
        // No write starts; the button stays enabled so that another port can be chosen.
        const std::error_code error = link.port.LastError();
        link.timer.reset();
        services.prompts->ShowMessage(this, QMessageBox::Critical,
                                      QString::fromStdString(DescribeOpenFailure(portName, opened, error)));
        return;
    }

    // The commands are copied, not moved, so that a second press after a failed start still has
    // them.
    velior::CWriterThread::Job job{commands, ecrNumber.at(0), ecrNumber.at(1), wakeUpMode};
    writer =
        std::make_unique<velior::CWriterThread>(std::move(job), link, progress, *services.clock, *services.wakeUpFlag);
    try {
        writer->Start();
    } catch (const std::system_error&) {
        // No thread: nothing was sent. The port is released so that a second press can open it again.
        writer.reset();
        link.timer.reset();
        link.port.Close();
        return;
    }
    writeButton->setEnabled(false);
    timeoutTimer.start();
}

void CSaveECRLogoDlg::OnProgress(const velior::WriterProgressEvent& event)
{
    // Stopped first, so that the timeout cannot fire while the outcome box is open; a step starts
    // it again, a completion does not.
    timeoutTimer.stop();
    if (!event.IsCompletion()) {
        timeoutTimer.start();
        // With 40 commands, the tenth step moves the bar to 10 of 40. QProgressBar ignores a value
        // past its maximum.
        progressBar->setValue(progressBar->value() + 1);
        return;
    }
    const velior::WriteResult& result = event.Result();
    const bool succeeded = velior::OutcomeOf(result) == velior::WriteOutcome::SUCCEEDED;
    // Anything but a success gets the warning icon. The dialog stays open afterwards until the
    // user closes it.
    services.prompts->ShowMessage(this, succeeded ? QMessageBox::Information : QMessageBox::Warning,
                                  QString::fromStdString(velior::OutcomeText(result)));
}

void CSaveECRLogoDlg::OnTimer()
{
    timeoutTimer.stop();
    // The writer goes on while the box is shown; its steps are still taken.
    services.prompts->ShowMessage(this, QMessageBox::Critical, QString::fromUtf8(velior::strings::kWriteTimedOut));
    // The write is given up even if reports came in while the box was open.
    OnCancel();
}

void CSaveECRLogoDlg::OnCancel()
{
    if (writer) {
        // Blocks for the pass under way at most; the writer never waits for this thread.
        writer->RequestStop();
        // Joined before the reports are removed: until its thread has ended, the writer could post
        // another.
        writer->Join();
        // Reports it posted before it stopped are of no use to a closing dialog.
        QCoreApplication::removePostedEvents(this, velior::WriterProgressEventType());
    }
    timeoutTimer.stop();
    // Calls the base class by name, since this class's reject leads back here and would recurse
    // without end.
    QDialog::reject();
}

void CSaveECRLogoDlg::OnPortChanged()
{
    // Just informs the user: a port without a device can still be chosen, and OnWrite then tries
    // to open it.
    const std::optional<std::string> device = velior::ResolvePortName(portList->currentText().toStdString());
    const QString text = device ? QString::fromStdString(*device) : QStringLiteral("нет устройства");
    portDevice->setToolTip(text);
    // Shortened in the middle so that both ends stay readable. The constructor places the label
    // before the first call, so its width is already set.
    portDevice->setText(QFontMetrics(portDevice->font()).elidedText(text, Qt::ElideMiddle, portDevice->width()));
}
