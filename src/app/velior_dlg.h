#pragma once
// CVeliorDlg: the main window. The user picks a picture, sets the logo's width (0 to 192 dots),
// height (0 to 200 dots) and threshold (0 to 255) with three sliders, watches the preview, chooses
// the placement and the register's model, and starts a write: the command list is built from the
// preview, and after the Z-report question the write dialog runs with it. Every slider movement
// reaches the preview at once; the size box follows the two size sliders. "Сохранять пропорции"
// makes either size slider move the other by the picture's proportion; the "Полутона" list picks a
// halftone method (the threshold slider then divides black from white); "По центру" and "Негатив"
// centre and invert the logo; "Авто" sets the threshold slider by the picture; "Повернуть" turns
// the picture a quarter clockwise (the size sliders follow; its angle stands under the button).
// All are off at start, and a new picture starts unturned. A picture that cannot be used leaves
// the one loaded as it was. A picture file dropped on the window loads as if chosen in the
// open-file dialog. Tab reaches every control in the order on screen, the arrow keys move within
// a radio group; Enter presses a focused push button and does nothing elsewhere. Closing the
// window ends the program. The context menu holds "Сохранить логотип..." (the logo area as a PNG
// or BMP file), "Язык / Мова / Language" (the three languages: a choice shows every text of the
// window in it at once, Qt's own too, and is remembered) and the About box. The model, the placement, the three check boxes, the halftone method, the folder
// of the last picture chosen (where the open-file dialog starts) and the window's position, restored
// only onto a screen that shows its title bar and kept whole on it, are remembered between runs;
// the sliders, the turn and the picture are not. What the controls do and show is the core's
// (window/main_window_model.h): this class holds the widgets, passes each action on and draws
// what the model then shows.

#include <QDialog>
#include <memory>

#include "app/save_ecr_logo_dlg.h"
#include "window/main_window_model.h"

class CLogoView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QAction;
namespace velior {
class DialogWidgets;
}

class CVeliorDlg : public QDialog {
    Q_OBJECT

public:
    // services: what the write dialog runs on; its prompts also ask this window's questions.
    explicit CVeliorDlg(QWidget* parent = nullptr, velior::WindowServices services = {});
    ~CVeliorDlg() override;

    // Makes the file (a name as the system's bytes, which need not be UTF-8) the preview's picture,
    // as choosing it in the open-file dialog does, but leaves the dialog's folder alone. The
    // outcome, for callers that can tell the user.
    velior::DecodeOutcome OpenPicture(const std::string& systemPath);
    // The picture named on the command line: opened at once; one that does not decode is named
    // with the reason once the window is up, in the box a chosen one gets.
    velior::DecodeOutcome OpenStartPicture(const std::string& systemPath);

protected:
    // Enter when no push button has the focus does nothing.
    void keyPressEvent(QKeyEvent* event) override;
    // A drag is taken when it carries a local file; of several, the first is opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // However the window ends, its position is remembered first.
    void done(int result) override;
    // At its first showing, once the window has its frame, it goes where it was remembered.
    void showEvent(QShowEvent* event) override;

private:
    void OnChoosePicture();
    // A picture the user chose or dropped: loaded under the wait cursor; one that does not decode
    // is named with the reason.
    void LoadChosenPicture(const QString& path);
    void TellPictureRefused(const velior::DecodeOutcome& outcome, const std::string& systemPath);
    void OnWriteToECR();
    void OnWidthChanged();
    void OnHeightChanged();
    void OnKeepProportions(bool keep);
    void OnThresholdChanged();
    void OnHalftone(int index);
    void OnCentred(bool centred);
    void OnNegative(bool negative);
    void OnPlacement(int id, bool checked);
    void OnModel(int id, bool checked);
    void OnAutoThreshold();
    void OnTurn();
    void OnSaveLogo();
    void OnAbout();
    void OnLanguage(velior::Language language);
    // Every text of the window in the current language: the captions, the menu, the lists.
    void ShowTexts();
    // What the model shows, to the controls (without their notifications) and the preview.
    void ShowModel();
    void PlaceAsRemembered();

    velior::WindowServices services;
    velior::MainWindowModel model;
    bool placed = false;  // put there at its first showing
    std::unique_ptr<velior::DialogWidgets> dialogWidgets;
    QAction* saveLogoAction;
    QAction* aboutAction;

    CLogoView* preview;
    QSlider* widthSlider;
    QSlider* heightSlider;
    QLineEdit* sizeBox;
    QCheckBox* keepProportionsBox;
    QSlider* thresholdSlider;
    QComboBox* halftoneList;
    QCheckBox* centredBox;
    QCheckBox* negativeBox;
    QLabel* thresholdValue;
    QLabel* turnAngle;
    QButtonGroup* placementButtons;
    QButtonGroup* modelButtons;
};
