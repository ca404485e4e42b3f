// The Qt window's "Язык / Мова / Language" menu: each language by its own name, a choice showing
// every text of the open window in it at once (captions, the lists' entries, the menu) with Qt's
// own texts, the choice checked and remembered; a window opened later speaks it from the start.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

#include "app/qt_language.h"
#include "app/velior_dlg.h"
#include "picture/halftone_names.h"
#include "res/dialog_templates.h"
#include "res/strings.h"
#include "support/memory_store.h"
#include "window/window_language.h"

namespace velior::test {
namespace {

class WindowLanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.settings = &store;
        window = std::make_unique<CVeliorDlg>(nullptr, services);
    }
    void TearDown() override
    {
        SetLanguage(Language::RUSSIAN);
        FollowLanguageInQt(Language::RUSSIAN);
    }

    QAction* LanguageAction(Language language) const
    {
        return window->findChild<QAction*>(QStringLiteral("language_") + QString::fromLatin1(LanguageCode(language)));
    }

    // Every text the window shows in its controls, its menu and its lists, but the language menu's
    // (its title is in all three languages, its items each in its own).
    QStringList Texts() const
    {
        QStringList texts{window->windowTitle()};
        for (const QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) texts << button->text();
        for (const QGroupBox* frame : window->findChildren<QGroupBox*>()) texts << frame->title();
        for (const QComboBox* list : window->findChildren<QComboBox*>())
            for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
        for (const QAction* action : window->actions()) {
            if (action->menu() == nullptr) texts << action->text();
        }
        return texts;
    }

    MemoryStore store;
    WindowServices services;
    std::unique_ptr<CVeliorDlg> window;
};

TEST_F(WindowLanguageTest, AChoiceShowsEveryTextInItAtOnceAndIsRemembered)
{
    const QList<QAction*> actions = window->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Язык / Мова / Language"));
    ASSERT_NE(actions[1]->menu(), nullptr);
    QStringList names;
    for (const QAction* item : actions[1]->menu()->actions()) names << item->text();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Русский"), QStringLiteral("Українська"), QStringLiteral("English")}));
    EXPECT_TRUE(LanguageAction(Language::RUSSIAN)->isChecked());

    struct Case {
        Language language;
        const char* code;
        QString yes, cancel;  // Qt's own
    };
    const Case cases[] = {
        {Language::ENGLISH, "en", QStringLiteral("Yes"), QStringLiteral("Cancel")},
        {Language::UKRAINIAN, "uk", QStringLiteral("Так"), QStringLiteral("Скасувати")},
        {Language::RUSSIAN, "ru", QStringLiteral("Да"), QStringLiteral("Отмена")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LanguageAction(c.language)->trigger();
        EXPECT_TRUE(LanguageAction(c.language)->isChecked());
        EXPECT_EQ(store.values.at("Language"), Stored(std::string(c.code)));

        // Each control's caption as the language's catalogue has it, the lists' entries and the
        // menu's entries too.
        for (const DialogControl& control : kMainWindow.controls) {
            if (*control.caption == '\0') continue;
            const QString expected = QString::fromUtf8(TrIn(c.language, control.caption));
            QString shown;
            for (const QString& text : Texts()) {
                if (QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) == expected) shown = expected;
            }
            EXPECT_EQ(shown, expected) << control.caption;
        }
        const auto* halftones = window->findChild<QComboBox*>(QStringLiteral("halftoneList"));
        for (std::size_t i = 0; i < kHalftoneNames.size(); ++i)
            EXPECT_EQ(halftones->itemText(static_cast<int>(i)),
                      QString::fromUtf8(TrIn(c.language, kHalftoneNames[i].label.data())));
        EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("saveLogoAction"))->text(),
                  QString::fromUtf8(TrIn(c.language, strings::kSaveLogoEntry)));
        EXPECT_EQ(window->actions()[2]->text(), QString::fromUtf8(TrIn(c.language, strings::kAboutEntry)));

        // Qt's own buttons, as the message boxes and the file dialog show them.
        const QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), c.yes);
        EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), c.cancel);

        // A window opened now speaks the language from the start.
        const CVeliorDlg later(nullptr, services);
        EXPECT_EQ(later.findChild<QAbstractButton*>(QStringLiteral("writeButton"))->text(),
                  window->findChild<QAbstractButton*>(QStringLiteral("writeButton"))->text());
    }
}

// In English no word of Russian or Ukrainian is left anywhere in the window.
TEST_F(WindowLanguageTest, EnglishLeavesNoCyrillicText)
{
    LanguageAction(Language::ENGLISH)->trigger();
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const QString& text : Texts()) EXPECT_FALSE(text.contains(cyrillic)) << text.toStdString();
}

}  // namespace
}  // namespace velior::test
