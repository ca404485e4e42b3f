// The text editor's wiring in the Qt window, on the real store (QSettings' file in a folder of the
// test) and the installed fonts: "Текст..." opens it, each key press in a line reaches the main
// window's preview as the dots velior-cli composes from the same text, each control reaches the
// model, and a new window after a restart shows the same choices and the same logo. What the
// model does is tests/window/text_editor_model_test.cpp's.

#include "app/text_editor_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <set>

#include "app/logo_view.h"
#include "app/qt_test_support.h"
#include "app/velior_dlg.h"
#include "lang/translate.h"
#include "settings/qt_settings_store.h"
#include "settings/settings_store.h"
#include "text/installed_fonts.h"

namespace velior::test {
namespace {

template <typename Widget>
Widget* Child(QWidget& window, const char* name)
{
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Runs `inside` on the text editor that "Текст..." opens, then closes it; whether one opened.
bool InTextEditor(CVeliorDlg& window, const std::function<void(CTextEditorDlg&)>& inside)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* editor = qobject_cast<CTextEditorDlg*>(QApplication::activeModalWidget())) {
            opened = true;
            inside(*editor);
            editor->reject();
        }
    });
    Child<QPushButton>(window, "textButton")->click();
    return opened;
}

// Types the text a letter a key press, as a keyboard with those letters does (QTest's own clicks
// take Latin keys only).
void Type(QWidget* widget, const QString& text)
{
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(widget, &release);
    }
}

// The text as velior-cli composes it, with the installed font of that family.
LogoArea Composed(const TextLogoSettings& settings, const FontRequest& request, TextPosition position)
{
    std::string error;
    const std::optional<FontChoice> font = ChooseFont(request, InstalledFonts, &error);
    EXPECT_TRUE(font) << error;
    TextRasteriser rasteriser;
    TextLogo logo = rasteriser.Draw(*font, settings);
    EXPECT_EQ(logo.result, TextLogoResult::TEXT_DRAWN) << logo.message;
    return MakeTextOnlyLogo({std::move(logo.dots), position}, false);
}

class TextEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Before the first store: QSettings reads its path as it is made.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuration.path());
        Restart();
    }
    // The program ended and started again: the store read from its file anew.
    void Restart()
    {
        store.reset();
        store = std::make_unique<QtSettingsStore>();
        services.settings = store.get();
    }

    QTemporaryDir configuration;
    std::unique_ptr<QtSettingsStore> store;
    WindowServices services;
};

TEST_F(TextEditorTest, TypingALineChangesThePreviewAtEachKeyAndTheChoicesComeBackAfterARestart)
{
    LogoArea written;
    {
        CVeliorDlg window(nullptr, services);
        window.show();
        const LogoPreview& preview = Child<CLogoView>(window, "preview")->Preview();
        EXPECT_FALSE(preview.HasText());
        EXPECT_TRUE(InTextEditor(window, [&](CTextEditorDlg& editor) {
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Текст логотипа"));
            auto* fonts = Child<QComboBox>(editor, "fontList");
            EXPECT_EQ(fonts->currentText(), QStringLiteral("DejaVu Sans"));
            // Each key press: a new logo in the preview.
            std::set<std::vector<std::uint8_t>> logos;
            auto* line = Child<QLineEdit>(editor, "line1");
            for (const QString& letter : {QStringLiteral("Р"), QStringLiteral("о"), QStringLiteral("м"),
                                          QStringLiteral("а"), QStringLiteral("ш")}) {
                Type(line, letter);
                std::vector<std::uint8_t> rows;
                for (int y = 0; y < kLogoAreaHeight; ++y)
                    rows.insert(rows.end(), preview.Area().Row(y).begin(), preview.Area().Row(y).end());
                logos.insert(rows);
            }
            EXPECT_EQ(logos.size(), 5u) << line->text().toStdString();
            Type(Child<QLineEdit>(editor, "line2"), QStringLiteral("вул. Франка, 5"));
            Child<QSpinBox>(editor, "size1")->setValue(24);
            Child<QComboBox>(editor, "align2")->setCurrentIndex(2);
            Child<QCheckBox>(editor, "boldBox")->click();
            Child<QSpinBox>(editor, "spacingBox")->setValue(3);
            Child<QSpinBox>(editor, "frameBox")->setValue(1);
            Child<QComboBox>(editor, "positionList")->setCurrentIndex(2);
            EXPECT_EQ(Child<QLabel>(editor, "message")->text(), QString());
            TextLogoSettings settings;
            settings.lines = {{"Рома", 24, TextAlign::CENTRE}, {"вул. Франка, 5", 16, TextAlign::RIGHT}};
            settings.lineSpacing = 3;
            settings.frame = 1;
            // "ш" went in last: the text as shown, not as typed, is what counts.
            settings.lines[0].text = line->text().toStdString();
            EXPECT_EQ(preview.Area(), Composed(settings, {"DejaVu Sans", true, false}, TextPosition::ALONE));
            // A letter the font lacks is said beneath, and the write refused.
            Type(Child<QLineEdit>(editor, "line3"), QStringLiteral("漢"));
            EXPECT_EQ(Child<QLabel>(editor, "message")->text(),
                      QStringLiteral("В шрифте «DejaVu Sans» нет буквы «漢»"));
            QTest::keyClick(Child<QLineEdit>(editor, "line3"), Qt::Key_Backspace);
            EXPECT_EQ(Child<QLabel>(editor, "message")->text(), QString());
            // Enter in a line leaves the editor open, as in the main window.
            QTest::keyClick(Child<QLineEdit>(editor, "line3"), Qt::Key_Return);
            EXPECT_TRUE(editor.isVisible());
        }));
        written = preview.Area();
        EXPECT_TRUE(preview.HasText());
    }
    Restart();
    CVeliorDlg window(nullptr, services);
    EXPECT_EQ(Child<CLogoView>(window, "preview")->Preview().Area(), written);
    EXPECT_TRUE(InTextEditor(window, [&](CTextEditorDlg& editor) {
        EXPECT_EQ(Child<QLineEdit>(editor, "line1")->text(), QStringLiteral("Ромаш"));
        EXPECT_EQ(Child<QLineEdit>(editor, "line2")->text(), QStringLiteral("вул. Франка, 5"));
        EXPECT_EQ(Child<QSpinBox>(editor, "size1")->value(), 24);
        EXPECT_EQ(Child<QComboBox>(editor, "align2")->currentIndex(), 2);
        EXPECT_TRUE(Child<QCheckBox>(editor, "boldBox")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(editor, "italicBox")->isChecked());
        EXPECT_EQ(Child<QSpinBox>(editor, "spacingBox")->value(), 3);
        EXPECT_EQ(Child<QSpinBox>(editor, "frameBox")->value(), 1);
        EXPECT_EQ(Child<QComboBox>(editor, "positionList")->currentText(), QStringLiteral("Без рисунка"));
        // Fit to width: the sizes are the model's to choose.
        Child<QCheckBox>(editor, "fitBox")->click();
        EXPECT_FALSE(Child<QSpinBox>(editor, "size1")->isEnabled());
    }));
}

TEST(TextEditorLanguageTest, TheListsAreInTheLanguageSet)
{
    struct Case {
        Language language;
        QStringList aligns;
        QStringList positions;
    };
    const Case cases[] = {
        {Language::RUSSIAN,
         {"По левому краю", "По центру", "По правому краю"},
         {"Над рисунком", "Под рисунком", "Без рисунка"}},
        {Language::UKRAINIAN,
         {"По лівому краю", "По центру", "По правому краю"},
         {"Над малюнком", "Під малюнком", "Без малюнка"}},
        {Language::ENGLISH,
         {"Left", "Centred", "Right"},
         {"Above the picture", "Below the picture", "Without the picture"}},
    };
    const auto items = [](QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        return texts;
    };
    TextEditorModel model(NothingRemembered(), InstalledFonts, [] {});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        SetLanguage(c.language);
        CTextEditorDlg editor(model, [] {});
        EXPECT_EQ(items(Child<QComboBox>(editor, "align6")), c.aligns);
        EXPECT_EQ(items(Child<QComboBox>(editor, "positionList")), c.positions);
    }
    SetLanguage(Language::RUSSIAN);
}

}  // namespace
}  // namespace velior::test
