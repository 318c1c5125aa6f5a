#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvelle"));
    QLabel window(QStringLiteral("Orvelle"));
    window.resize(480, 800);
    window.show();
    return app.exec();
}
