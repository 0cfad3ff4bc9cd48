// Budget files whose pictures ask the most of a decoder, each checked and
// imported by the budget-file tool (`budgetfile check` and `budgetfile import`)
// as a process of its own: prints each run's wall time, processor time, peak
// memory (the tool's own; the reader program runs under its own bounds) and
// the tool's first line. The target: peak memory under 600 MB for any file.
//   - small: a photograph of 640 x 480, for the tool's own floor;
//   - eight: eight flat progressive pictures of 8192 x 8192 at one bit a block
//     (3 MB; every block's coefficients, 400 MB, for a decoder of each);
//   - one: one such picture;
//   - four: four of them, in a file made large enough (14 MB more) that it
//     may declare them: their checks run one after another;
//   - photo: a genuine 8000 x 8000 progressive photograph;
//   - wrapping: the eight pictures and three BMP headers of 32 bits declaring
//     2147483647 x -2147483648 each (beyond every limit: refused by the sum
//     of what the pictures declare, before any is decoded);
//   - rle8: a genuine 8000 x 8000 BMP of 8-bit runs (64 MB decoded, above
//     Qt's own allocation limit unless raised).
#include "common/CraftedBmp.h"
#include "common/CraftedJpeg.h"
#include "BudgetFileFormat.h"
#include "Database.h"
#include "Schema.h"
#include "PictureCodec.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <iterator>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

// A picture and its kind (`TpLx`: 1 BMP, 2 JPEG).
struct Picture
{
    int kind;
    QByteArray bytes;
};

// A budget file of customer 12 holding `pictures` as its own favourites, each
// with a small thumbnail, and a picture row of `padding` bytes that no
// favourite names (read by no check, it only makes the file larger).
void writeFile(const QString &path, const QList<Picture> &pictures, qsizetype padding)
{
    Database::createFile(path, QString());
    Database file;
    file.open(path, QString());
    TBudgetFileFormat::Create(file);
    QImage small(140, 140, QImage::Format_RGB32);
    small.fill(Qt::gray);
    int id = 0;
    for (const auto &[kind, bytes] : pictures) {
        --id;
        const QByteArray thumbnail = PictureCodec::EncodePicture(small, kind);
        file.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, YsTpDx, SxTp, SxTpDx, TpMl, PxBh)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                  {id, QStringLiteral("%1.%2").arg(-id).arg(QLatin1String(kind == 1 ? "bmp" : "jpg")), kind, bytes, bytes.size(),
                   thumbnail, thumbnail.size()});
        file.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) VALUES (12, ?, ?, ?)"),
                  {id, QStringLiteral("%1.jpg").arg(-id), -id});
    }
    if (padding > 0)
        file.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpLx, YsTp) VALUES (-1000, 2, zeroblob(?))"), {padding});
}

// Runs the tool with `args`; prints its times, peak memory and first line.
void run(const QString &name, const QStringList &args, const QString &output,
         const QString &program = QStringLiteral(RZ_BUDGETFILE_TOOL))
{
    const QByteArray tool = QFile::encodeName(program);
    std::vector<QByteArray> words{tool};
    for (const QString &a : args)
        words.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.constData(), &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    posix_spawn_file_actions_destroy(&actions);
    QFile said(output);
    said.open(QIODevice::ReadOnly);
    const QString first = QString::fromUtf8(said.readLine()).trimmed();
    std::printf("%-14s %-7s wall %7.2f s  cpu %7.2f s  peak %6ld MB  exit %d  %s\n", qPrintable(name),
                qPrintable(args[0]), (t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9,
                usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
                usage.ru_maxrss / 1024, WIFEXITED(status) ? WEXITSTATUS(status) : -1, qPrintable(first.left(100)));
    std::fflush(stdout);
}

const char *const kFiles[] = {"small", "eight", "one", "four", "photo", "wrapping", "rle8"};

// The library with customer 30 and the files, in `dir`.
void writeAll(const QString &dir)
{
    const QString library = dir + QStringLiteral("/data/Rezavuvir.dat");
    QDir().mkpath(QFileInfo(library).path());
    Database::createFile(library, QStringLiteral("bench-key"));
    Database db;
    db.open(library, QStringLiteral("bench-key"));
    TSchema::Create(db);
    db.exec(QStringLiteral("INSERT INTO KhZl (KhID, KhXm) VALUES (30, '客户')"));
    const Picture crafted{2, CraftedJpeg::OneBitABlock({8192, 8192})};
    QImage one(4, 4, QImage::Format_RGB32);
    one.fill(Qt::gray);
    const Picture wrapping{1, CraftedBmp::Declaring(PictureCodec::EncodePicture(one, 1), 2147483647, -2147483647 - 1, 32)};
    const QList<Picture> pictures[] = {
        {{2, CraftedJpeg::Photo({640, 480}, true, 40)}},
        QList<Picture>(8, crafted),
        {crafted},
        QList<Picture>(4, crafted),
        {{2, CraftedJpeg::Photo({8000, 8000}, true, 40)}},
        QList<Picture>(8, crafted) + QList<Picture>(3, wrapping),
        {{1, CraftedBmp::Indexed({8000, 8000}, 8, true)}},
    };
    for (size_t i = 0; i < std::size(kFiles); ++i)
        writeFile(dir + QLatin1Char('/') + QLatin1String(kFiles[i]) + QStringLiteral(".ydk"), pictures[i],
                  qstrcmp(kFiles[i], "four") == 0 ? 14 << 20 : 0);
}

} // namespace

// The files are written by a process of its own: a process's peak memory
// counts that of the one it was started from (until its program is loaded),
// so the runs start from one that never held them.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--write") {
        writeAll(QFile::decodeName(argv[2]));
        return 0;
    }
    QTemporaryDir dir;
    run(QStringLiteral("(writing)"), {QStringLiteral("--write"), dir.path()}, dir.filePath(QStringLiteral("output")),
        QCoreApplication::applicationFilePath());
    qputenv("REZAVUVIR_DATA_DIR", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("REZAVUVIR_DB_PASSWORD", "bench-key");
    for (const char *f : kFiles) {
        const QString path = dir.filePath(QLatin1String(f) + QStringLiteral(".ydk"));
        const QString name = QStringLiteral("%1 (%2 KB)").arg(QLatin1String(f)).arg(QFileInfo(path).size() / 1024);
        const QString output = dir.filePath(QStringLiteral("output"));
        run(name, {QStringLiteral("check"), path}, output);
        run(name, {QStringLiteral("import"), QStringLiteral("30"), path}, output);
    }
    return 0;
}
