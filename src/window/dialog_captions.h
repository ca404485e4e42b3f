#pragma once
// The text a dialog's caption shows (res/dialogs): the caption in the current language, with %1
// standing for the program's name and %2 for its short version (the About box's first line).
// Both windows set every caption through it, when a dialog opens and again when the language
// changes.

#include <string>

#include "picture/picture_filters.h"

namespace velior {

std::string ShownCaption(const char* caption);
// A file dialog's type entry in the current language, %1 standing for its patterns.
std::string ShownFilterLabel(const PictureFilter& filter);

}  // namespace velior
