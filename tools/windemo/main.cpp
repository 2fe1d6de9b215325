// Shows the demo dialog of the window layer until it is closed.
#include <QApplication>

#include "DemoDialog.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DemoDialog dialog;
    return dialog.DoModal() == IDOK ? 0 : 1;
}
