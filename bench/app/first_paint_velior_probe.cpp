// The program as main starts it, for the first-paint benchmark. With FIRST_LOAD_PICTURE set, the
// window then opens that picture twice and adds both times (ns) to the line: the first load carries
// the cost of loading the picture readers, which the start leaves out.

#include <cstdlib>
#include <string>

#include "app/velior_app.h"
#include "app/velior_dlg.h"
#include "first_paint_probe.h"

int main(int argc, char** argv)
{
    CVeliorApp app(argc, argv);
    const char* picture = std::getenv("FIRST_LOAD_PICTURE");
    velior::bench::FirstPaintProbe probe([picture]() -> std::string {
        auto* window = qobject_cast<CVeliorDlg*>(QApplication::activeModalWidget());
        if (picture == nullptr || window == nullptr) return {};
        std::string times;
        for (int load = 0; load < 2; ++load) {
            const long long start = velior::bench::MonotonicNanoseconds();
            if (window->OpenPicture(picture).result != velior::PICTURE_DECODED) return " failed";
            times += ' ';
            times += std::to_string(velior::bench::MonotonicNanoseconds() - start);
        }
        return times;
    });
    app.installEventFilter(&probe);
    return app.InitInstance();
}
