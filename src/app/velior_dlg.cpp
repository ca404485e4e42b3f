#include "app/velior_dlg.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>

#include "app/about_dlg.h"
#include "app/dialog_units.h"
#include "app/logo_view.h"
#include "app/text_editor_dlg.h"
#include "app/vertical_slider.h"
#include "picture/dots_file.h"
#include "picture/halftone_names.h"
#include "res/strings.h"

namespace {

// The layout, in dialog units.
using Box = velior::DialogBox;
constexpr int kDialogWidth = 295;  // a column for the logo's tools right of the height slider
constexpr int kDialogHeight = 306;
constexpr Box kChooseButtonBox{7, 285, 71, 14};
constexpr Box kCloseButtonBox{176, 285, 50, 14};
constexpr Box kPreviewBox{7, 7, 204, 161};
constexpr Box kWriteButtonBox{82, 285, 71, 14};
constexpr Box kWidthSliderBox{7, 172, 207, 12};
constexpr Box kHeightSliderBox{214, 7, 12, 169};
constexpr Box kSizeLabelBox{53, 185, 25, 13};
constexpr Box kSizeBox{81, 184, 69, 13};
constexpr Box kKeepProportionsBox{154, 181, 72, 20};  // room for two lines of its caption
// The threshold's value stands between its slider and the halftone list.
constexpr Box kThresholdSliderBox{77, 205, 56, 12};
constexpr Box kThresholdValueBox{134, 206, 16, 10};
// Where the "Полутона" check box was, widened to the left so that "Флойд–Стейнберг" shows whole.
constexpr Box kHalftoneListBox{151, 204, 79, 14};
constexpr Box kThresholdLabelBox{26, 205, 50, 10};
constexpr Box kBetweenReceiptsBox{26, 235, 86, 8};
constexpr Box kAfterHeaderBox{26, 247, 84, 8};
constexpr Box kAfterAdvertisingBox{26, 259, 103, 8};
constexpr Box kPlacementGroupBox{7, 221, 137, 54};
constexpr Box kModelABox{167, 239, 43, 11};
constexpr Box kModelBBox{167, 251, 43, 11};
constexpr Box kModelGroupBox{149, 220, 77, 55};
constexpr Box kCentredBox{232, 8, 58, 12};
constexpr Box kNegativeBox{232, 24, 58, 12};
constexpr Box kTurnButtonBox{232, 40, 58, 14};
constexpr Box kTurnAngleBox{232, 57, 58, 10};  // under its button
constexpr Box kAutoThresholdButtonBox{232, 204, 58, 14};  // on the threshold's row
constexpr Box kTextButtonBox{232, 285, 58, 14};           // in the tools' column, on the bottom row

// The group frames drawn from a style sheet: the style's own frame is a picture, and reading it
// loads every picture-format plugin installed before the window's first paint.
constexpr char kGroupFrameStyle[] =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 1.4em; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; }";

// The first local file among the dragged items; empty when there is none (a web address, text).
QString DraggedFile(const QMimeData* data)
{
    if (data == nullptr) return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

template <typename Widget>
Widget* Make(QWidget* parent, const velior::DialogUnits& units, const Box& box, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    units.Place(*widget, box.x, box.y, box.width, box.height);
    return widget;
}

template <typename Slider = QSlider>
QSlider* MakeSlider(QWidget* parent, const velior::DialogUnits& units, const Box& box, const char* name,
                    Qt::Orientation orientation, int maximum)
{
    auto* slider = Make<Slider>(parent, units, box, name);
    slider->setOrientation(orientation);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setRange(0, maximum);
    return slider;
}

QCheckBox* MakeCheckBox(QWidget* parent, const velior::DialogUnits& units, const Box& box, const char* name,
                        const char* text)
{
    auto* check = Make<QCheckBox>(parent, units, box, name);
    QString caption = QString::fromUtf8(text);
    check->setText(caption);
    // A caption wider than its box goes on two lines, as a multi-line Windows check box does: the
    // box beside the size box is no wider than the window leaves, and many fonts need more.
    if (check->sizeHint().width() > check->width() && caption.contains(QLatin1Char(' '))) {
        caption[caption.lastIndexOf(QLatin1Char(' '))] = QLatin1Char('\n');
        check->setText(caption);
    }
    return check;
}

QLabel* MakeLabel(QWidget* parent, const velior::DialogUnits& units, const Box& box, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    units.Place(*label, box.x, box.y, box.width, box.height);
    return label;
}

QRadioButton* MakeRadio(QWidget* parent, const velior::DialogUnits& units, const Box& box, const char* name,
                        const char* text, QButtonGroup& group, int id)
{
    auto* radio = Make<QRadioButton>(parent, units, box, name);
    radio->setText(QString::fromUtf8(text));
    // Tab reaches the group, the arrow keys move within it (its buttons are one QButtonGroup).
    group.addButton(radio, id);
    return radio;
}

}  // namespace

CVeliorDlg::CVeliorDlg(QWidget* parent, velior::WindowServices services)
    : QDialog(parent), services(services), model(*services.settings, velior::DecodePicture)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Velior"));
    const velior::DialogUnits units = velior::SetUpDialog(*this, kDialogWidth, kDialogHeight);

    // The group frames come first so that the radio buttons lie above them.
    auto* placementGroup = Make<QGroupBox>(this, units, kPlacementGroupBox, "placementGroup");
    placementGroup->setTitle(QStringLiteral("Положение логотипа"));
    auto* modelGroup = Make<QGroupBox>(this, units, kModelGroupBox, "modelGroup");
    modelGroup->setTitle(QStringLiteral("Тип ЭККА"));
    for (QGroupBox* group : {placementGroup, modelGroup}) group->setStyleSheet(QString::fromLatin1(kGroupFrameStyle));

    auto* chooseButton = Make<QPushButton>(this, units, kChooseButtonBox, "chooseButton");
    chooseButton->setText(QStringLiteral("Выбрать рисунок"));
    auto* closeButton = Make<QPushButton>(this, units, kCloseButtonBox, "closeButton");
    closeButton->setText(QStringLiteral("Закрыть"));
    preview = Make<CLogoView>(this, units, kPreviewBox, "preview");
    auto* writeButton = Make<QPushButton>(this, units, kWriteButtonBox, "writeButton");
    writeButton->setText(QStringLiteral("Записать в ЭККА"));
    widthSlider = MakeSlider(this, units, kWidthSliderBox, "widthSlider", Qt::Horizontal, velior::kLogoAreaWidth);
    heightSlider = MakeSlider<velior::VerticalSlider>(this, units, kHeightSliderBox, "heightSlider", Qt::Vertical,
                                                      velior::kLogoAreaHeight);
    // 0 at the top, as the logo grows downwards; the keys move the thumb the way they point.
    heightSlider->setInvertedAppearance(true);
    heightSlider->setInvertedControls(true);
    MakeLabel(this, units, kSizeLabelBox, "Размер");
    sizeBox = Make<QLineEdit>(this, units, kSizeBox, "sizeBox");
    sizeBox->setReadOnly(true);
    sizeBox->setAlignment(Qt::AlignCenter);
    keepProportionsBox = MakeCheckBox(this, units, kKeepProportionsBox, "keepProportionsBox", "Сохранять пропорции");
    thresholdSlider =
        MakeSlider(this, units, kThresholdSliderBox, "thresholdSlider", Qt::Horizontal, velior::kMaxThreshold);
    thresholdValue = Make<QLabel>(this, units, kThresholdValueBox, "thresholdValue");
    thresholdValue->setTextFormat(Qt::PlainText);
    thresholdValue->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    halftoneList = Make<QComboBox>(this, units, kHalftoneListBox, "halftoneList");
    for (const velior::HalftoneName& name : velior::kHalftoneNames)
        halftoneList->addItem(QString::fromUtf8(name.label.data(), static_cast<qsizetype>(name.label.size())));
    centredBox = MakeCheckBox(this, units, kCentredBox, "centredBox", "По центру");
    negativeBox = MakeCheckBox(this, units, kNegativeBox, "negativeBox", "Негатив");
    auto* turnButton = Make<QPushButton>(this, units, kTurnButtonBox, "turnButton");
    turnButton->setText(QStringLiteral("Повернуть"));
    turnAngle = Make<QLabel>(this, units, kTurnAngleBox, "turnAngle");
    turnAngle->setTextFormat(Qt::PlainText);
    turnAngle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* autoThresholdButton = Make<QPushButton>(this, units, kAutoThresholdButtonBox, "autoThresholdButton");
    autoThresholdButton->setText(QStringLiteral("Авто"));
    MakeLabel(this, units, kThresholdLabelBox, "Альфа канал");
    auto* textButton = Make<QPushButton>(this, units, kTextButtonBox, "textButton");
    textButton->setText(QStringLiteral("Текст..."));

    placementButtons = new QButtonGroup(this);
    modelButtons = new QButtonGroup(this);
    QRadioButton* betweenReceipts =
        MakeRadio(this, units, kBetweenReceiptsBox, "betweenReceipts", "Между чеками", *placementButtons,
                  static_cast<int>(velior::LogoPlacement::BETWEEN_RECEIPTS));
    QRadioButton* afterHeader = MakeRadio(this, units, kAfterHeaderBox, "afterHeader", "После клише",
                                          *placementButtons, static_cast<int>(velior::LogoPlacement::AFTER_HEADER));
    QRadioButton* afterAdvertising =
        MakeRadio(this, units, kAfterAdvertisingBox, "afterAdvertising", "После рекламного текста", *placementButtons,
                  static_cast<int>(velior::LogoPlacement::AFTER_ADVERTISING));
    QRadioButton* modelA = MakeRadio(this, units, kModelABox, "modelA", "QS-480A", *modelButtons,
                                     static_cast<int>(velior::EcrModel::QS480A));
    QRadioButton* modelB = MakeRadio(this, units, kModelBBox, "modelB", "QS-480B", *modelButtons,
                                     static_cast<int>(velior::EcrModel::QS480B));
    // Captions left of the buttons.
    modelA->setLayoutDirection(Qt::RightToLeft);
    modelB->setLayoutDirection(Qt::RightToLeft);

    // The order on screen: row by row from the top, left to right in a row (a tall control where
    // it starts), as velior.rc lists the controls.
    QWidget* const tabOrder[] = {
        heightSlider,    centredBox,   negativeBox,      turnButton,           // beside the preview
        widthSlider,     sizeBox,      keepProportionsBox,                     // under it
        thresholdSlider, halftoneList, autoThresholdButton,                    // the threshold's row
        betweenReceipts, afterHeader,  afterAdvertising, modelA,      modelB,  // the two groups
        chooseButton,    writeButton,  closeButton,      textButton};          // the bottom row
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    auto* saveLogo = new QAction(QStringLiteral("Сохранить логотип..."), this);
    saveLogo->setObjectName(QStringLiteral("saveLogoAction"));
    addAction(saveLogo);
    auto* about = new QAction(QString::fromUtf8(velior::strings::kAboutEntry), this);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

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
    connect(textButton, &QPushButton::clicked, this, &CVeliorDlg::OnText);
    connect(placementButtons, &QButtonGroup::idToggled, this, &CVeliorDlg::OnPlacement);
    connect(modelButtons, &QButtonGroup::idToggled, this, &CVeliorDlg::OnModel);
    connect(saveLogo, &QAction::triggered, this, &CVeliorDlg::OnSaveLogo);
    connect(about, &QAction::triggered, this, &CVeliorDlg::OnAbout);

    setAcceptDrops(true);
    chooseButton->setFocus();
}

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
    // A focused push button takes Enter itself and is pressed; here no push button has the focus,
    // and Enter does nothing: it used to close the window, and the picture went with it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CVeliorDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CVeliorDlg::dropEvent(QDropEvent* event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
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

void CVeliorDlg::OnText()
{
    CTextEditorDlg editor(model.TextEditor(), [this] { ShowModel(); }, this);
    editor.exec();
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
