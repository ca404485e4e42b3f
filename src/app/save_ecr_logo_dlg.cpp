#include "app/save_ecr_logo_dlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/dialog_units.h"
#include "app/writer_events.h"
#include "platform/port_names.h"
#include "res/strings.h"
#include "settings/remembered_choices.h"

namespace {

// The layout, in dialog units.
using Box = velior::DialogBox;
constexpr int kDialogWidth = 182;
constexpr int kDialogHeight = 95;
constexpr Box kWriteButtonBox{69, 74, 50, 14};
constexpr Box kCloseButtonBox{125, 74, 50, 14};
constexpr Box kFindButtonBox{13, 74, 50, 14};  // in the free room left of "Записать"
constexpr Box kProgressBox{7, 54, 168, 14};
constexpr Box kPortLabelBox{12, 8, 50, 9};
constexpr Box kSpeedLabelBox{7, 21, 55, 9};
constexpr Box kEcrNumberLabelBox{7, 36, 55, 9};
// The port list leaves room on its right for the device the chosen name stands for.
constexpr Box kPortListBox{68, 7, 46, 12};
constexpr Box kPortDeviceBox{117, 9, 58, 9};
constexpr Box kSpeedListBox{68, 21, 105, 12};
constexpr Box kEcrNumberListBox{68, 35, 105, 12};

void Place(const velior::DialogUnits& units, QWidget& widget, const Box& box)
{
    units.Place(widget, box.x, box.y, box.width, box.height);
}

QLabel* MakeLabel(QWidget* parent, const char* text, Qt::Alignment alignment)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QComboBox* MakeList(QWidget* parent, const velior::ChoiceList& choices)
{
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    for (const std::string& text : choices.texts) list->addItem(QString::fromStdString(text));
    list->setCurrentIndex(static_cast<int>(choices.initial));
    return list;
}

}  // namespace

CSaveECRLogoDlg::CSaveECRLogoDlg(velior::WriteOffer offer, QWidget* parent, velior::WindowServices services)
    : QDialog(parent),
      services(services),
      offer(std::move(offer)),
      session(services.write, [this] { velior::PostWriterProgress(*this); }),
      search(services.search, [this] { velior::PostWriterProgress(*this); })
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Запись логотипа"));
    const velior::DialogUnits units = velior::SetUpDialog(*this, kDialogWidth, kDialogHeight);

    writeButton = new QPushButton(QStringLiteral("Записать"), this);
    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    findButton = new QPushButton(QStringLiteral("Найти ЭККА"), this);
    progressBar = new QProgressBar(this);
    QLabel* portLabel = MakeLabel(this, "Порт", Qt::AlignRight | Qt::AlignTop);
    QLabel* speedLabel = MakeLabel(this, "Скорость", Qt::AlignRight | Qt::AlignTop);
    QLabel* ecrNumberLabel = MakeLabel(this, "Номер ЭККА", Qt::AlignRight | Qt::AlignTop);
    portList = MakeList(this, velior::PortChoices());
    portDevice = MakeLabel(this, "", Qt::AlignLeft | Qt::AlignTop);
    speedList = MakeList(this, velior::SpeedChoices());
    ecrNumberList = MakeList(this, velior::EcrNumberChoices());

    writeButton->setObjectName(QStringLiteral("writeButton"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    findButton->setObjectName(QStringLiteral("findButton"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    portList->setObjectName(QStringLiteral("portList"));
    portDevice->setObjectName(QStringLiteral("portDevice"));
    speedList->setObjectName(QStringLiteral("speedList"));
    ecrNumberList->setObjectName(QStringLiteral("ecrNumberList"));

    Place(units, *writeButton, kWriteButtonBox);
    Place(units, *closeButton, kCloseButtonBox);
    Place(units, *findButton, kFindButtonBox);
    Place(units, *progressBar, kProgressBox);
    Place(units, *portLabel, kPortLabelBox);
    Place(units, *speedLabel, kSpeedLabelBox);
    Place(units, *ecrNumberLabel, kEcrNumberLabelBox);
    Place(units, *portList, kPortListBox);
    Place(units, *portDevice, kPortDeviceBox);
    Place(units, *speedList, kSpeedListBox);
    Place(units, *ecrNumberList, kEcrNumberListBox);

    // The order on screen, as velior.rc lists the controls; the focus starts on "Записать".
    setTabOrder(portList, speedList);
    setTabOrder(speedList, ecrNumberList);
    setTabOrder(ecrNumberList, findButton);
    setTabOrder(findButton, writeButton);
    setTabOrder(writeButton, closeButton);
    progressBar->setFocusPolicy(Qt::NoFocus);

    progressBar->setRange(0, static_cast<int>(this->offer.commands.size()));
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    connect(writeButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::OnWrite);
    connect(closeButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::reject);
    connect(findButton, &QPushButton::clicked, this, &CSaveECRLogoDlg::OnFind);
    ShowLine(velior::LoadLine(*services.settings, velior::PresentPortNames()));
    connect(portList, &QComboBox::currentIndexChanged, this, &CSaveECRLogoDlg::OnPortChanged);
    OnPortChanged();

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
        if (searching) {
            OnSearchProgress();
        } else {
            OnProgress();
        }
        return;
    }
    QDialog::customEvent(event);
}

void CSaveECRLogoDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter reaches the dialog only when no push button has the focus (a focused button takes it
    // itself), on a list: it does nothing there.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSaveECRLogoDlg::OnWrite()
{
    if (writing || searching) return;
    if (asksZReport) {
        const QString question = QString::fromStdString(velior::ZReportQuestion());
        if (services.prompts->ShowMessage(this, QMessageBox::Question, question,
                                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        asksZReport = false;
    }

    const velior::LineSettings line =
        velior::ChosenLine(portList->currentIndex(), speedList->currentIndex(), ecrNumberList->currentIndex());
    if (const std::optional<velior::SessionOutcome> failed = session.Start({offer, line, {}})) {
        // Nothing was sent; the button stays enabled so that another port can be chosen.
        ShowOutcome(*failed);
        return;
    }
    writing = true;
    lineWritten = line;
    progressBar->setValue(0);  // the bar of a write before, full, goes
    writeButton->setEnabled(false);
    findButton->setEnabled(false);
}

void CSaveECRLogoDlg::OnFind()
{
    if (writing || searching) return;
    const velior::SearchRequest request = velior::SearchFromChoice(
        velior::ChosenLine(portList->currentIndex(), speedList->currentIndex(), ecrNumberList->currentIndex()));
    const std::size_t total = request.ports.size() * velior::ProbeOrder(request).size();
    progressBar->setRange(0, static_cast<int>(total));
    progressBar->setValue(0);
    progressBar->setToolTip(QString::fromStdString(velior::WorstCaseText(request)));
    searching = true;
    writeButton->setEnabled(false);
    findButton->setEnabled(false);
    search.Start(request);
}

void CSaveECRLogoDlg::OnSearchProgress()
{
    const velior::SearchNews news = search.TakeNews();
    progressBar->setValue(static_cast<int>(news.progress.done));
    if (!news.progress.port.empty()) progressBar->setToolTip(QString::fromStdString(velior::ProgressText(news.progress)));
    if (!news.outcome) return;

    searching = false;
    progressBar->setRange(0, static_cast<int>(offer.commands.size()));
    progressBar->setValue(0);
    progressBar->setToolTip({});
    writeButton->setEnabled(true);
    findButton->setEnabled(true);
    if (news.outcome->end == velior::SearchEnd::FOUND) ShowFound(news.outcome->found.front());
    const auto severity = news.outcome->end == velior::SearchEnd::FOUND ? velior::Severity::INFORMATION
                                                                       : velior::Severity::WARNING;
    services.prompts->ShowMessage(this, velior::IconOf(severity), QString::fromStdString(velior::SearchMessage(*news.outcome)));
}

void CSaveECRLogoDlg::ShowFound(const velior::FoundRegister& found)
{
    const int port = portList->findText(QString::fromStdString(found.line.port));
    if (port >= 0) portList->setCurrentIndex(port);
    speedList->setCurrentIndex(speedList->findText(QString::number(found.line.speed)));
    ecrNumberList->setCurrentIndex(found.line.ecr.Value());
    velior::SaveLine(*services.settings, found.line);
}

void CSaveECRLogoDlg::OnProgress()
{
    const velior::SessionNews news = session.TakeNews();
    progressBar->setValue(static_cast<int>(news.answered));
    if (!news.outcome) return;
    writing = false;
    ShowOutcome(*news.outcome);
    const velior::NextWrite next = velior::NextWriteAfter(news.outcome->outcome);
    if (next.offered) {
        writeButton->setEnabled(true);
        findButton->setEnabled(true);
    }
    asksZReport = next.asksZReport;
    if (velior::ShownAs(news.outcome->outcome).closesDialog) OnCancel();
}

void CSaveECRLogoDlg::OnCancel()
{
    // A write under way is not given up without the user's word; the write goes on while asking.
    if (writing && services.prompts->ShowMessage(this, QMessageBox::Question,
                                                 QString::fromUtf8(velior::strings::kStopWriteQuestion),
                                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Blocks for the pass (or the probe) under way at most; neither waits for this thread.
    session.Stop();
    search.Stop();
    // Wake-ups posted before the write stopped are of no use to a closing dialog; an outcome not yet
    // shown (the stop's own) is shown before it goes.
    QCoreApplication::removePostedEvents(this, velior::WriterProgressEventType());
    if (const std::optional<velior::SessionOutcome> unseen = session.TakeNews().outcome) ShowOutcome(*unseen);
    QDialog::reject();
}

void CSaveECRLogoDlg::EndForSystem()
{
    writing = false;
    searching = false;
    session.Stop();  // the STOPPED outcome, its journal and history line, before it returns
    search.Stop();
    QCoreApplication::removePostedEvents(this, velior::WriterProgressEventType());
    session.TakeNews();  // nobody is there to read it
    QDialog::reject();
}

void CSaveECRLogoDlg::ShowOutcome(const velior::SessionOutcome& ended)
{
    services.prompts->ShowMessage(this, velior::IconOf(velior::ShownAs(ended.outcome).severity),
                                  QString::fromStdString(velior::DialogMessage(ended)));
    // Shown first, then remembered; also a success that came just as the user closed the dialog.
    if (ended.outcome == velior::WriteOutcome::SUCCEEDED) velior::SaveLine(*services.settings, lineWritten);
}

void CSaveECRLogoDlg::ShowLine(const velior::LineSettings& line)
{
    const velior::ChoicePositions at = velior::PositionsOf(line);
    portList->setCurrentIndex(at.port);
    speedList->setCurrentIndex(at.speed);
    ecrNumberList->setCurrentIndex(at.number);
}

void CSaveECRLogoDlg::OnPortChanged()
{
    const std::optional<std::string> device = velior::ResolvePortName(portList->currentText().toStdString());
    const QString text = device ? QString::fromStdString(*device) : QString::fromUtf8(velior::kNoDeviceText);
    portDevice->setToolTip(text);
    portDevice->setText(QFontMetrics(portDevice->font()).elidedText(text, Qt::ElideMiddle, portDevice->width()));
}
