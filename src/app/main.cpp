#include "app/velior_app.h"

int main(int argc, char** argv)
{
    CVeliorApp app(argc, argv);
    return app.InitInstance();
}
