// Compiles and runs a formula or a whole script and prints Result.
//   formularun [--listing] [TEXT]      TEXT or, without it, standard input
// A text ending in "end." is a script; anything else is an expression. On an
// error it prints the error's class and message and exits with status 1.
#include "Disassembler.h"
#include "EngineError.h"
#include "HalComp.h"
#include "HalRuner.h"
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool listing = args.removeAll(QStringLiteral("--listing")) > 0;
    QString text;
    if (!args.isEmpty()) {
        text = args.join(QLatin1Char(' '));
    } else {
        QTextStream in(stdin);
        text = in.readAll();
    }
    QTextStream out(stdout);
    THalComp comp;
    const QString trimmed = text.trimmed();
    if (trimmed.endsWith(QLatin1String("end."), Qt::CaseInsensitive))
        comp.SetScript(trimmed.split(QLatin1Char('\n')));
    else
        comp.SetExpression(trimmed);
    try {
        const TVariant result = comp.EvaluateScript();
        if (listing)
            out << TDisassembler::Listing(comp.Runner()->Program()->Image()) << "\n";
        out << result.ToDisplay() << " (" << TVariant::KindName(result.kind()) << ")\n";
        return 0;
    } catch (const EEngineError &e) {
        out << e.className() << ": " << QString(e.message()).replace(QLatin1String("\r\n"), QLatin1String(" ")) << "\n";
        return 1;
    } catch (const std::exception &e) {  // the engine makes its own errors of these; a last guard
        out << "Error: " << e.what() << "\n";
        return 1;
    }
}
