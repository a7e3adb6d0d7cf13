// SPDX-License-Identifier: GPL-3.0-or-later
#include "window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Window window;
    if (window.hasStartupFailed())
        return 1;
    window.show();
    return app.exec();
}
