#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Numerische Lösung der Schrödingergleichung für wasserstoffähnliche Elemente"));
    label.show();
    return app.exec();
}
