// Starts as the program does, then writes on standard output what start-up
// left behind, one "key=value" line each:
//   locale   the C library's locale and a multibyte round trip of Chinese text
#include "GuardedApplication.h"
#include "ProgramSetup.h"
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void say(const QString &key, const QString &value)
{
    std::printf("%s=%s\n", key.toUtf8().constData(), value.toUtf8().constData());
}

int reportLocale()
{
    say(QStringLiteral("ctype"), QString::fromLatin1(std::setlocale(LC_CTYPE, nullptr)));
    const char text[] = "奎洛玛软件";
    wchar_t wide[16] = {};
    char back[64] = {};
    const std::size_t chars = std::mbstowcs(wide, text, 16);
    const std::size_t bytes = chars == 5 ? std::wcstombs(back, wide, sizeof back) : std::size_t(-1);
    say(QStringLiteral("roundtrip"), bytes == std::strlen(text) && std::strcmp(back, text) == 0
                                         ? QStringLiteral("yes") : QStringLiteral("no"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    ProgramSetup::BeforeApplication();
    GuardedApplication app(argc, argv);
    ProgramSetup::AfterApplication(app);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("locale"))
        return reportLocale();
    return 2;
}
