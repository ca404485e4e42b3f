#pragma once
// Keeps the process's standard error quiet while it lives. Some decoding libraries print their
// own English lines there (libpng's and libtiff's error handlers write to the stream directly, past
// Qt's message handler); a refused picture already gets its reason in Russian, so while a picture
// is decoded those lines go nowhere. Nothing else may rely on standard error meanwhile.

namespace velior {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved;  // the descriptor standard error had; -1 when it could not be kept (then nothing changes)
};

}  // namespace velior
