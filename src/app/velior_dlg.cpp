#include "app/velior_dlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "app/about_dlg.h"
#include "app/dialog_widgets.h"
#include "app/logo_view.h"
#include "app/qt_language.h"
#include "picture/dots_file.h"
#include "picture/halftone_names.h"
#include "res/strings.h"
#include "window/window_language.h"

namespace {

// The first local file among the dragged items; empty when there is none (a web address, text).
QString DraggedFile(const QMimeData* data)
{
    if (data == nullptr) return {};
    // Items that are not local files are passed over, so a file dragged together with a web
    // address is still found.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

}  // namespace

CVeliorDlg::CVeliorDlg(QWidget* parent, velior::WindowServices services)
    : QDialog(parent), services(services), model(*services.settings, velior::DecodePicture)
{
    // The widgets stand in the order of the Tab key, as the template lists them.
    dialogWidgets = std::make_unique<velior::DialogWidgets>(*this, velior::kMainWindow);
    const velior::DialogWidgets& widgets = *dialogWidgets;
    preview = widgets.Take<CLogoView>(IDC_LOGO_VIEW, "preview");
    heightSlider = widgets.Take<QSlider>(IDC_HEIGHT_SLIDER, "heightSlider");
    centredBox = widgets.Take<QCheckBox>(IDC_CENTRED, "centredBox");
    negativeBox = widgets.Take<QCheckBox>(IDC_NEGATIVE, "negativeBox");
    auto* turnButton = widgets.Take<QPushButton>(IDC_TURN, "turnButton");
    turnAngle = widgets.Take<QLabel>(IDC_TURN_ANGLE, "turnAngle");
    widthSlider = widgets.Take<QSlider>(IDC_WIDTH_SLIDER, "widthSlider");
    sizeBox = widgets.Take<QLineEdit>(IDC_SIZE_BOX, "sizeBox");
    keepProportionsBox = widgets.Take<QCheckBox>(IDC_KEEP_PROPORTIONS, "keepProportionsBox");
    thresholdSlider = widgets.Take<QSlider>(IDC_THRESHOLD_SLIDER, "thresholdSlider");
    thresholdValue = widgets.Take<QLabel>(IDC_THRESHOLD_VALUE, "thresholdValue");
    halftoneList = widgets.Take<QComboBox>(IDC_HALFTONE_LIST, "halftoneList");
    auto* autoThresholdButton = widgets.Take<QPushButton>(IDC_AUTO_THRESHOLD, "autoThresholdButton");
    // In their groups the radio buttons have the values they stand for as their ids.
    placementButtons = widgets.GroupOf(IDC_BETWEEN_RECEIPTS);
    placementButtons->setId(widgets.Take<QRadioButton>(IDC_BETWEEN_RECEIPTS, "betweenReceipts"),
                            static_cast<int>(velior::LogoPlacement::BETWEEN_RECEIPTS));
    placementButtons->setId(widgets.Take<QRadioButton>(IDC_AFTER_HEADER, "afterHeader"),
                            static_cast<int>(velior::LogoPlacement::AFTER_HEADER));
    placementButtons->setId(widgets.Take<QRadioButton>(IDC_AFTER_ADVERTISING, "afterAdvertising"),
                            static_cast<int>(velior::LogoPlacement::AFTER_ADVERTISING));
    modelButtons = widgets.GroupOf(IDC_MODEL_A);
    modelButtons->setId(widgets.Take<QRadioButton>(IDC_MODEL_A, "modelA"), static_cast<int>(velior::EcrModel::QS480A));
    modelButtons->setId(widgets.Take<QRadioButton>(IDC_MODEL_B, "modelB"), static_cast<int>(velior::EcrModel::QS480B));
    auto* chooseButton = widgets.Take<QPushButton>(IDC_CHOOSE_PICTURE, "chooseButton");
    auto* writeButton = widgets.Take<QPushButton>(IDC_WRITE_TO_ECR, "writeButton");
    auto* closeButton = widgets.Take<QPushButton>(IDCANCEL, "closeButton");

    widthSlider->setRange(0, velior::kLogoAreaWidth);
    heightSlider->setRange(0, velior::kLogoAreaHeight);
    // 0 at the top, as the logo grows downwards; the keys move the thumb the way they point.
    heightSlider->setInvertedAppearance(true);
    heightSlider->setInvertedControls(true);
    thresholdSlider->setRange(0, velior::kMaxThreshold);
    for (std::size_t i = 0; i < velior::kHalftoneNames.size(); ++i) halftoneList->addItem(QString());

    saveLogoAction = new QAction(this);
    saveLogoAction->setObjectName(QStringLiteral("saveLogoAction"));
    addAction(saveLogoAction);
    // Each language by its own name, under a title in all three: found whatever the window speaks.
    auto* languageAction = new QAction(QString::fromUtf8(velior::kLanguageMenuTitle), this);
    languageAction->setObjectName(QStringLiteral("languageAction"));
    auto* languageMenu = new QMenu(this);
    auto* languages = new QActionGroup(this);
    for (const velior::LanguageItem& item : velior::kLanguageItems) {
        QAction* choice = languageMenu->addAction(QString::fromUtf8(item.name));
        choice->setObjectName(QStringLiteral("language_") + QString::fromLatin1(velior::LanguageCode(item.language)));
        choice->setCheckable(true);
        choice->setChecked(item.language == velior::CurrentLanguage());
        languages->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, language = item.language] { OnLanguage(language); });
    }
    languageAction->setMenu(languageMenu);
    addAction(languageAction);
    aboutAction = new QAction(this);
    addAction(aboutAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    ShowTexts();

    preview->SetPreview(model.Preview());
    ShowModel();

    connect(chooseButton, &QPushButton::clicked, this, &CVeliorDlg::OnChoosePicture);
    connect(writeButton, &QPushButton::clicked, this, &CVeliorDlg::OnWriteToECR);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(widthSlider, &QSlider::valueChanged, this, &CVeliorDlg::OnWidthChanged);
    connect(heightSlider, &QSlider::valueChanged, this, &CVeliorDlg::OnHeightChanged);
    connect(keepProportionsBox, &QCheckBox::toggled, this, &CVeliorDlg::OnKeepProportions);
    connect(thresholdSlider, &QSlider::valueChanged, this, &CVeliorDlg::OnThresholdChanged);
    connect(halftoneList, &QComboBox::currentIndexChanged, this, &CVeliorDlg::OnHalftone);
    connect(centredBox, &QCheckBox::toggled, this, &CVeliorDlg::OnCentred);
    connect(negativeBox, &QCheckBox::toggled, this, &CVeliorDlg::OnNegative);
    connect(autoThresholdButton, &QPushButton::clicked, this, &CVeliorDlg::OnAutoThreshold);
    connect(turnButton, &QPushButton::clicked, this, &CVeliorDlg::OnTurn);
    connect(placementButtons, &QButtonGroup::idToggled, this, &CVeliorDlg::OnPlacement);
    connect(modelButtons, &QButtonGroup::idToggled, this, &CVeliorDlg::OnModel);
    connect(saveLogoAction, &QAction::triggered, this, &CVeliorDlg::OnSaveLogo);
    connect(aboutAction, &QAction::triggered, this, &CVeliorDlg::OnAbout);

    setAcceptDrops(true);
    chooseButton->setFocus();
}

CVeliorDlg::~CVeliorDlg() = default;

velior::DecodeOutcome CVeliorDlg::OpenPicture(const std::string& systemPath)
{
    const velior::DecodeOutcome outcome = model.OpenPicture(systemPath);
    ShowModel();
    return outcome;
}

velior::DecodeOutcome CVeliorDlg::OpenStartPicture(const std::string& systemPath)
{
    const velior::DecodeOutcome outcome = OpenPicture(systemPath);
    // A zero timer fires in the window's own loop, after exec has shown it: the box stands over it.
    if (outcome.result != velior::PICTURE_DECODED)
        QTimer::singleShot(0, this, [this, outcome, systemPath] { TellPictureRefused(outcome, systemPath); });
    return outcome;
}

void CVeliorDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter used to close the window, and the picture went with it.
    if (!velior::TakeUnfocusedEnter(*event)) QDialog::keyPressEvent(event);
}

void CVeliorDlg::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag left unaccepted here is never delivered to dropEvent, and the pointer shows that it
    // cannot be dropped.
    if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CVeliorDlg::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    // Takes the same way as the choose button, so a dropped file that cannot be used is reported
    // in a message too.
    LoadChosenPicture(path);
}

void CVeliorDlg::done(int result)
{
    if (!isMinimized()) model.RememberPosition({x(), y()});
    QDialog::done(result);
}

void CVeliorDlg::OnChoosePicture()
{
    const QString folder = QFile::decodeName(QByteArray::fromStdString(model.PictureFolder()));
    const QString path =
        services.prompts->ChooseFileToOpen(this, velior::FileFilters(velior::PictureFilters()), folder);
    if (path.isEmpty()) return;  // cancelled: the current picture stays
    LoadChosenPicture(path);
}

void CVeliorDlg::LoadChosenPicture(const QString& path)
{
    const std::string systemPath = QFile::encodeName(path).toStdString();
    // A large photo takes seconds to decode: the window first repaints where the file dialog was,
    // and the wait cursor shows that it works.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const velior::DecodeOutcome outcome = model.ChoosePicture(systemPath);
    ShowModel();
    QApplication::restoreOverrideCursor();
    if (outcome.result != velior::PICTURE_DECODED) TellPictureRefused(outcome, systemPath);
}

void CVeliorDlg::TellPictureRefused(const velior::DecodeOutcome& outcome, const std::string& systemPath)
{
    const std::string reason = velior::DescribeDecodeResult(outcome, systemPath);
    services.prompts->ShowMessage(this, QMessageBox::Warning, QString::fromStdString(reason));
}

void CVeliorDlg::OnWriteToECR()
{
    velior::WritePress press = model.PressWrite();
    if (const auto& refusal = press.refusal) {
        services.prompts->ShowMessage(this, velior::IconOf(refusal->severity), QString::fromStdString(refusal->text));
        return;
    }
    if (services.prompts->ShowMessage(this, QMessageBox::Question, QString::fromStdString(press.question),
                                      QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    CSaveECRLogoDlg dialog(std::move(*press.offer), this, services);
    dialog.exec();
}

void CVeliorDlg::OnWidthChanged()
{
    model.SetLogoWidth(widthSlider->value());
    ShowModel();
}

void CVeliorDlg::OnHeightChanged()
{
    model.SetLogoHeight(heightSlider->value());
    ShowModel();
}

void CVeliorDlg::OnKeepProportions(bool keep)
{
    model.SetKeepProportions(keep);
    ShowModel();
}

void CVeliorDlg::OnThresholdChanged()
{
    model.SetThreshold(thresholdSlider->value());
    ShowModel();
}

void CVeliorDlg::OnHalftone(int index)
{
    model.SetHalftoneEntry(index);
    ShowModel();
}

void CVeliorDlg::OnCentred(bool centred)
{
    model.SetCentred(centred);
    ShowModel();
}

void CVeliorDlg::OnNegative(bool negative)
{
    model.SetNegative(negative);
    ShowModel();
}

void CVeliorDlg::OnPlacement(int id, bool checked)
{
    if (checked) model.SetPlacement(static_cast<velior::LogoPlacement>(id));
}

void CVeliorDlg::OnModel(int id, bool checked)
{
    if (checked) model.SetModel(static_cast<velior::EcrModel>(id));
}

void CVeliorDlg::OnAutoThreshold()
{
    model.SetAutoThreshold();
    ShowModel();
}

void CVeliorDlg::OnTurn()
{
    model.TurnClockwise();
    ShowModel();
}

void CVeliorDlg::OnSaveLogo()
{
    const QString path = services.prompts->ChooseFileToSave(this, velior::FileFilters(velior::kLogoSaveFilters));
    if (path.isEmpty()) return;
    std::string error;
    if (!velior::SaveDots(path.toStdString(), model.Preview().Area(), &error))
        services.prompts->ShowMessage(this, QMessageBox::Warning, QString::fromStdString(error));
}

void CVeliorDlg::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CVeliorDlg::OnLanguage(velior::Language language)
{
    model.ChooseLanguage(language);
    velior::FollowLanguageInQt(language);
    ShowTexts();
}

void CVeliorDlg::ShowTexts()
{
    dialogWidgets->ShowCaptions();
    saveLogoAction->setText(QString::fromUtf8(velior::Tr(velior::strings::kSaveLogoEntry)));
    aboutAction->setText(QString::fromUtf8(velior::Tr(velior::strings::kAboutEntry)));
    for (std::size_t i = 0; i < velior::kHalftoneNames.size(); ++i)
        halftoneList->setItemText(static_cast<int>(i), QString::fromUtf8(velior::Tr(velior::kHalftoneNames[i].label.data())));
}

void CVeliorDlg::ShowModel()
{
    const velior::MainWindowShown shown = model.Shown();
    // Set without notifying: the model already has all of it.
    const QSignalBlocker blockers[] = {QSignalBlocker(widthSlider),      QSignalBlocker(heightSlider),
                                       QSignalBlocker(thresholdSlider),  QSignalBlocker(halftoneList),
                                       QSignalBlocker(keepProportionsBox), QSignalBlocker(centredBox),
                                       QSignalBlocker(negativeBox),      QSignalBlocker(placementButtons),
                                       QSignalBlocker(modelButtons)};
    widthSlider->setValue(shown.width);
    heightSlider->setValue(shown.height);
    sizeBox->setText(QString::fromStdString(shown.sizeText));
    thresholdSlider->setValue(shown.threshold);
    thresholdValue->setText(QString::fromStdString(shown.thresholdText));
    turnAngle->setText(QString::fromStdString(shown.turnText));
    halftoneList->setCurrentIndex(static_cast<int>(shown.halftoneEntry));
    keepProportionsBox->setChecked(shown.choices.keepProportions);
    centredBox->setChecked(shown.choices.centred);
    negativeBox->setChecked(shown.choices.negative);
    placementButtons->button(static_cast<int>(shown.choices.placement))->setChecked(true);
    modelButtons->button(static_cast<int>(shown.choices.model))->setChecked(true);
    halftoneList->setEnabled(!shown.halftoneLocked);
    for (QAbstractButton* button : placementButtons->buttons()) button->setEnabled(!shown.placementLocked);
    for (QAbstractButton* button : modelButtons->buttons()) button->setEnabled(!shown.modelLocked);
    preview->update();
}

void CVeliorDlg::showEvent(QShowEvent* event)
{
    if (!placed) {
        placed = true;
        PlaceAsRemembered();
    }
    QDialog::showEvent(event);
}

void CVeliorDlg::PlaceAsRemembered()
{
    std::vector<velior::ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    }
    const QRect frame = frameGeometry();
    if (const auto position = model.StartPosition({frame.width(), frame.height()}, screens))
        move(position->x, position->y);
}
