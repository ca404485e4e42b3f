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

#include "app/dialog_units.h"
#include "app/writer_events.h"

namespace {

// The layout, in dialog units.
using Box = velior::DialogBox;
constexpr int kDialogWidth = 182;
constexpr int kDialogHeight = 105;
constexpr Box kWriteButtonBox{69, 84, 50, 14};
constexpr Box kCloseButtonBox{125, 84, 50, 14};
constexpr Box kFindButtonBox{13, 84, 50, 14};  // in the free room left of "Записать"
constexpr Box kProgressBox{7, 54, 168, 14};
constexpr Box kSearchProgressBox{7, 71, 168, 8};  // the search's worst case, then the probe under way
constexpr Box kPortLabelBox{12, 8, 50, 9};
constexpr Box kSpeedLabelBox{7, 21, 55, 9};
constexpr Box kEcrNumberLabelBox{7, 36, 55, 9};
// As wide as the other lists: its entries say what each port is; the device is its tooltip.
constexpr Box kPortListBox{68, 7, 105, 12};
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
    return list;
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
    portList = MakeList(this, {});  // the model's entries, drawn from its state
    searchProgress = MakeLabel(this, "", Qt::AlignLeft | Qt::AlignTop);
    speedList = MakeList(this, velior::SpeedChoices());
    ecrNumberList = MakeList(this, velior::EcrNumberChoices());

    writeButton->setObjectName(QStringLiteral("writeButton"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    findButton->setObjectName(QStringLiteral("findButton"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    portList->setObjectName(QStringLiteral("portList"));
    searchProgress->setObjectName(QStringLiteral("searchProgress"));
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
    Place(units, *searchProgress, kSearchProgressBox);
    Place(units, *speedList, kSpeedListBox);
    Place(units, *ecrNumberList, kEcrNumberListBox);

    // The order on screen, as velior.rc lists the controls; the focus starts on "Записать".
    setTabOrder(portList, speedList);
    setTabOrder(speedList, ecrNumberList);
    setTabOrder(ecrNumberList, findButton);
    setTabOrder(findButton, writeButton);
    setTabOrder(writeButton, closeButton);
    progressBar->setFocusPolicy(Qt::NoFocus);
    progressBar->setTextVisible(false);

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
