// The program's entry: everything else lives in the libraries.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("奎洛玛软件"));
    w.show();
    return app.exec();
}
