#include "app/text_editor_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <string>
#include <vector>

#include "app/dialog_widgets.h"
#include "lang/translate.h"

namespace {

template <typename Entries>
void Fill(QComboBox& list, const Entries& entries)
{
    for (const auto& entry : entries) list.addItem(QString::fromUtf8(velior::Tr(entry.second)));
}

}  // namespace

CTextEditorDlg::CTextEditorDlg(velior::TextEditorModel& model, std::function<void()> changed, QWidget* parent)
    : QDialog(parent), model(model), changed(std::move(changed))
{
    // The widgets stand in the order of the Tab key, as the template lists them.
    const velior::DialogWidgets widgets(*this, velior::kTextEditor);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = static_cast<int>(i);
        const std::string number = std::to_string(i + 1);
        lines[i] = widgets.Take<QLineEdit>(IDC_TEXT_LINE1 + row, ("line" + number).c_str());
        sizes[i] = widgets.Take<QSpinBox>(IDC_TEXT_SIZE1 + row, ("size" + number).c_str());
        sizes[i]->setRange(velior::kMinFontSize, velior::kMaxFontSize);
        aligns[i] = widgets.Take<QComboBox>(IDC_TEXT_ALIGN1 + row, ("align" + number).c_str());
        Fill(*aligns[i], velior::kTextAlignEntries);
    }
    fontList = widgets.Take<QComboBox>(IDC_FONT_LIST, "fontList");
    for (const std::string& family : model.FontFamilies()) fontList->addItem(QString::fromStdString(family));
    boldBox = widgets.Take<QCheckBox>(IDC_BOLD, "boldBox");
    italicBox = widgets.Take<QCheckBox>(IDC_ITALIC, "italicBox");
    spacingBox = widgets.Take<QSpinBox>(IDC_LINE_SPACING, "spacingBox");
    spacingBox->setRange(0, velior::kMaxLineSpacing);
    frameBox = widgets.Take<QSpinBox>(IDC_FRAME, "frameBox");
    frameBox->setRange(0, velior::kMaxFrame);
    fitBox = widgets.Take<QCheckBox>(IDC_FIT_TEXT, "fitBox");
    positionList = widgets.Take<QComboBox>(IDC_TEXT_POSITION, "positionList");
    Fill(*positionList, velior::kTextPositionEntries);
    message = widgets.Take<QLabel>(IDC_TEXT_MESSAGE, "message");
    // Two lines of room, as a Windows text wraps at its words.
    message->setWordWrap(true);
    auto* closeButton = widgets.Take<QPushButton>(IDCANCEL, "closeButton");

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
    if (!velior::TakeUnfocusedEnter(*event)) QDialog::keyPressEvent(event);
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
