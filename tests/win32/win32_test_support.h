#pragma once
// Helpers of the Win32 window tests: prompts the test answers, a decoder of pictures the test made,
// driving controls by their messages, and reaching a dialog that runs its own modal loop.

#include <windows.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "picture/picture_change.h"
#include "picture/picture_file.h"
#include "picture/raster.h"
#include "win32/dialog.h"
#include "win32/logo_view.h"
#include "win32/prompts.h"

namespace velior::test {

// Records every question and answers from a script: IDOK (or the script's next answer) for a
// message box, the next scripted path (empty: cancelled) for the file dialog.
class ScriptedPrompts final : public win32::Prompts {
public:
    struct Message {
        std::wstring text;
        UINT type;
    };

    int ShowMessage(HWND owner, const std::wstring& text, UINT type) override;
    std::wstring ChooseFileToOpen(HWND owner, const std::wstring& filter, const std::wstring& startFolder) override;
    std::wstring ChooseFileToSave(HWND owner, const std::wstring& filter) override;

    std::deque<int> answers;         // for message boxes; IDOK once empty
    std::deque<std::wstring> paths;  // for the file dialogs, open and save
    // Run after a message box is recorded, with the box's owner: a test closes a dialog from here.
    std::function<void(HWND owner, const Message&)> afterMessage;

    std::vector<Message> messages;
    std::vector<std::wstring> filters;
    std::wstring folderOffered;  // where the last open-file dialog would have started

private:
    std::wstring NextPath(const std::wstring& filter);
};

// Pictures by path, made by the test; any other path is no picture, refused before its pixels.
// Decode is a window's PictureDecode.
class PictureShelf {
public:
    void Put(const std::wstring& path, Raster picture);
    // A file refused only once its pixels are being decoded (its data broken inside).
    void PutBroken(const std::wstring& path);
    void Remove(const std::wstring& path);
    DecodedPicture Decode(const std::string& path, const std::function<void()>& beforePixels) const;
    PictureDecode Decoder() const
    {
        return [this](const std::string& path, const std::function<void()>& beforePixels) {
            return Decode(path, beforePixels);
        };
    }

private:
    std::map<std::string, Raster> pictures;  // by UTF-8 path; an empty raster for a broken file
};

// A picture of grey bands and a black frame, w x h: thresholds and sizes change its dots.
Raster BandedPicture(int width, int height);
// The picture as a 24-bit BMP file, for the program's own decoder.
void WriteBmp(const std::filesystem::path& path, const Raster& picture);

using win32::IsChecked;
using win32::WindowText;
// Moves a trackbar as a user's drag does: the position, then the parent's notification.
void DragTrackbar(HWND dialog, int id, int position);
void Click(HWND dialog, int id);
// The focus to a control as the dialog manager gives it (a push button becomes the default one).
// A test program running beside this one may take the desktop's activation, and an inactive
// dialog has no focus at all: the dialog is activated first. Both return the control with the focus.
HWND FocusControl(HWND dialog, int id);
// A key pressed and let go on the control with the focus, through the dialog's own keyboard
// handling (IsDialogMessage), as the program's message loop passes it.
HWND PressKey(HWND dialog, UINT key);
// Chooses an item of a drop-down list as a user does: the selection, then the parent's notification.
void SelectListItem(HWND dialog, int id, int index);

// Calls `open`, which runs a dialog's modal loop; from within that loop, calls `act` with the first
// enabled dialog window of this thread captioned `caption`. `act` ends the dialog, or starts what ends it. False when
// no such dialog opened within a few seconds (the dialogs then found are closed, so the test goes on).
bool WithModalDialog(const std::wstring& caption, const std::function<void(HWND)>& act,
                     const std::function<void()>& open);

}  // namespace velior::test
