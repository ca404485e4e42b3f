#include "app/text_editor_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <vector>

#include "app/dialog_units.h"

namespace {

// The layout, in dialog units, as the Win32 template draws it.
using Box = velior::DialogBox;
constexpr int kDialogWidth = 260;
constexpr int kDialogHeight = 217;
constexpr Box kLinesLabelBox{7, 7, 148, 8};
constexpr Box kSizeLabelBox{160, 7, 32, 8};
constexpr Box kAlignLabelBox{195, 7, 58, 8};
constexpr int kFirstLineY = 18;
constexpr int kLineStep = 16;
constexpr Box kLineBox{7, 0, 148, 13};  // y from the line's row
constexpr Box kSizeBox{160, 0, 32, 13};
constexpr Box kAlignBox{195, 0, 58, 13};
constexpr Box kFontLabelBox{7, 120, 36, 8};
constexpr Box kFontListBox{46, 118, 102, 13};
constexpr Box kBoldBox{152, 118, 58, 12};
constexpr Box kItalicBox{212, 118, 41, 12};
constexpr Box kSpacingLabelBox{7, 138, 36, 8};
constexpr Box kSpacingBox{46, 136, 30, 13};
constexpr Box kFrameLabelBox{80, 138, 24, 8};
constexpr Box kFrameBox{107, 136, 30, 13};
constexpr Box kFitBox{152, 136, 70, 12};
constexpr Box kPositionLabelBox{7, 156, 36, 8};
constexpr Box kPositionListBox{46, 154, 109, 13};
constexpr Box kMessageBox{7, 172, 246, 20};
constexpr Box kCloseButtonBox{203, 196, 50, 14};

template <typename Widget>
Widget* Make(QWidget* parent, const velior::DialogUnits& units, const Box& box, const QString& name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    units.Place(*widget, box.x, box.y, box.width, box.height);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const velior::DialogUnits& units, const Box& box, const char* text,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    units.Place(*label, box.x, box.y, box.width, box.height);
    return label;
}

QSpinBox* MakeNumber(QWidget* parent, const velior::DialogUnits& units, const Box& box, const QString& name, int low,
                     int high)
{
    auto* spin = Make<QSpinBox>(parent, units, box, name);
    spin->setRange(low, high);
    return spin;
}

template <typename Entries>
QComboBox* MakeList(QWidget* parent, const velior::DialogUnits& units, const Box& box, const QString& name,
                    const Entries& entries)
{
    auto* list = Make<QComboBox>(parent, units, box, name);
    for (const auto& entry : entries)
        list->addItem(QString::fromUtf8(entry.second.data(), static_cast<qsizetype>(entry.second.size())));
    return list;
}

QCheckBox* MakeCheckBox(QWidget* parent, const velior::DialogUnits& units, const Box& box, const char* name,
                        const char* text)
{
    auto* check = Make<QCheckBox>(parent, units, box, QString::fromLatin1(name));
    check->setText(QString::fromUtf8(text));
    return check;
}

}  // namespace

CTextEditorDlg::CTextEditorDlg(velior::TextEditorModel& model, std::function<void()> changed, QWidget* parent)
    : QDialog(parent), model(model), changed(std::move(changed))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Текст логотипа"));
    const velior::DialogUnits units = velior::SetUpDialog(*this, kDialogWidth, kDialogHeight);

    MakeLabel(this, units, kLinesLabelBox, "Строки", Qt::AlignLeft);
    MakeLabel(this, units, kSizeLabelBox, "Размер", Qt::AlignLeft);
    MakeLabel(this, units, kAlignLabelBox, "Выравнивание", Qt::AlignLeft);
    std::vector<QWidget*> tabOrder;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = kFirstLineY + static_cast<int>(i) * kLineStep;
        const QString number = QString::number(i + 1);
        lines[i] = Make<QLineEdit>(this, units, {kLineBox.x, y, kLineBox.width, kLineBox.height}, "line" + number);
        sizes[i] = MakeNumber(this, units, {kSizeBox.x, y, kSizeBox.width, kSizeBox.height}, "size" + number,
                              velior::kMinFontSize, velior::kMaxFontSize);
        aligns[i] = MakeList(this, units, {kAlignBox.x, y, kAlignBox.width, kAlignBox.height}, "align" + number,
                             velior::kTextAlignEntries);
        tabOrder.insert(tabOrder.end(), {lines[i], sizes[i], aligns[i]});
    }
    MakeLabel(this, units, kFontLabelBox, "Шрифт", Qt::AlignRight);
    fontList = Make<QComboBox>(this, units, kFontListBox, QStringLiteral("fontList"));
    for (const std::string& family : model.FontFamilies()) fontList->addItem(QString::fromStdString(family));
    boldBox = MakeCheckBox(this, units, kBoldBox, "boldBox", "Полужирный");
    italicBox = MakeCheckBox(this, units, kItalicBox, "italicBox", "Курсив");
    MakeLabel(this, units, kSpacingLabelBox, "Интервал", Qt::AlignRight);
    spacingBox = MakeNumber(this, units, kSpacingBox, QStringLiteral("spacingBox"), 0, velior::kMaxLineSpacing);
    MakeLabel(this, units, kFrameLabelBox, "Рамка", Qt::AlignRight);
    frameBox = MakeNumber(this, units, kFrameBox, QStringLiteral("frameBox"), 0, velior::kMaxFrame);
    fitBox = MakeCheckBox(this, units, kFitBox, "fitBox", "По ширине");
    MakeLabel(this, units, kPositionLabelBox, "Текст", Qt::AlignRight);
    positionList =
        MakeList(this, units, kPositionListBox, QStringLiteral("positionList"), velior::kTextPositionEntries);
    message = Make<QLabel>(this, units, kMessageBox, QStringLiteral("message"));
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setWordWrap(true);
    auto* closeButton = Make<QPushButton>(this, units, kCloseButtonBox, QStringLiteral("closeButton"));
    closeButton->setText(QStringLiteral("Закрыть"));

    // The order on screen: the lines row by row, then the rows under them, as velior.rc lists them.
    tabOrder.insert(tabOrder.end(),
                    {fontList, boldBox, italicBox, spacingBox, frameBox, fitBox, positionList, closeButton});
    for (std::size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    ShowModel();

    for (std::size_t i = 0; i < lines.size(); ++i) {
        connect(lines[i], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            this->model.SetLineText(i, text.toStdString());
            Changed();
        });
        connect(sizes[i], &QSpinBox::valueChanged, this, [this, i](int size) {
            this->model.SetLineSize(i, size);
            Changed();
        });
        connect(aligns[i], &QComboBox::currentIndexChanged, this, [this, i](int entry) {
            this->model.SetLineAlignEntry(i, entry);
            Changed();
        });
    }
    connect(fontList, &QComboBox::currentIndexChanged, this, [this](int entry) {
        this->model.SetFontEntry(entry);
        Changed();
    });
    connect(boldBox, &QCheckBox::toggled, this, [this](bool bold) {
        this->model.SetBold(bold);
        Changed();
    });
    connect(italicBox, &QCheckBox::toggled, this, [this](bool italic) {
        this->model.SetItalic(italic);
        Changed();
    });
    connect(spacingBox, &QSpinBox::valueChanged, this, [this](int spacing) {
        this->model.SetLineSpacing(spacing);
        Changed();
    });
    connect(frameBox, &QSpinBox::valueChanged, this, [this](int frame) {
        this->model.SetFrame(frame);
        Changed();
    });
    connect(fitBox, &QCheckBox::toggled, this, [this](bool fit) {
        this->model.SetFit(fit);
        Changed();
    });
    connect(positionList, &QComboBox::currentIndexChanged, this, [this](int entry) {
        this->model.SetPositionEntry(entry);
        Changed();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    lines[0]->setFocus();
}

void CTextEditorDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CTextEditorDlg::Changed()
{
    ShowModel();
    changed();
}

void CTextEditorDlg::ShowModel()
{
    const velior::TextEditorShown shown = model.Shown();
    std::vector<QSignalBlocker> blockers;
    for (QObject* control :
         std::initializer_list<QObject*>{fontList, boldBox, italicBox, spacingBox, frameBox, fitBox, positionList})
        blockers.emplace_back(control);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        blockers.emplace_back(lines[i]);
        blockers.emplace_back(sizes[i]);
        blockers.emplace_back(aligns[i]);
        const QString text = QString::fromStdString(shown.texts[i]);
        if (lines[i]->text() != text) lines[i]->setText(text);
        if (sizes[i]->value() != shown.sizes[i]) sizes[i]->setValue(shown.sizes[i]);
        sizes[i]->setEnabled(shown.sizesEnabled);
        aligns[i]->setCurrentIndex(static_cast<int>(shown.alignEntries[i]));
    }
    fontList->setCurrentIndex(shown.fontEntry ? static_cast<int>(*shown.fontEntry) : -1);
    boldBox->setChecked(shown.bold);
    italicBox->setChecked(shown.italic);
    if (spacingBox->value() != shown.lineSpacing) spacingBox->setValue(shown.lineSpacing);
    if (frameBox->value() != shown.frame) frameBox->setValue(shown.frame);
    fitBox->setChecked(shown.fit);
    positionList->setCurrentIndex(static_cast<int>(shown.positionEntry));
    message->setText(QString::fromStdString(shown.message));
}
