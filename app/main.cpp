#include "app/application.h"
#include "app/menubar.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char** argv) {
    // The application object, holding the menu bar that its first use builds.
    shell::App app(argc, argv);
    app.setMenuBar(MenuBar1());
    shell::_ApplicationAddMenuHandlers();
    // The main window is the only window start-up opens; the run ends when the user quits.
    return shell::runEventLoop([] { mainwindow(); });
}
