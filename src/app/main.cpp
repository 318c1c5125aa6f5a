#include "shell/ModuleShell.h"
#include "ui/Orvelle.h"

#include <QApplication>


int main(int argc, char *argv[])
{
    // The advertisement strip's web view needs contexts shared before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvelle"));
    QApplication::setApplicationVersion(QStringLiteral(ORVELLE_VERSION));

    int status = 0;
    {
        Orvelle window;
        window.resize(480, 800);
        window.show();
        status = app.exec();
    }
    ModuleShell::resetInstance();
    return status;
}
