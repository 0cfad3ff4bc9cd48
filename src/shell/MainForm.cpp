#include "MainForm.h"
#include "DataMod.h"
#include "FlashMenu.h"
#include "TransientWindows.h"
#include "uPubDefine.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("奎洛玛软件"));
    setWindowFlag(Qt::FramelessWindowHint);
    // The window manager keeps the full-screen menu below the program's other
    // windows, whichever window they belong to: a click on the menu never
    // buries the window the user works in.
    setWindowFlag(Qt::WindowStaysOnBottomHint);
    ShockwaveFlash1 = new FlashMenu(this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(ShockwaveFlash1);
    connect(ShockwaveFlash1, &FlashMenu::FSCommand, this, &TMainForm::ShockwaveFlash1FSCommand);
    // Every other window belongs to the window it was opened from.
    TransientWindows::Install(this);
    FormCreate();
}

QString TMainForm::menuFile()
{
    return uPubDefine::AssetDir() + QStringLiteral("/Flash/RezavuvirR.json");
}

void TMainForm::FormCreate()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Maximized, not sized to the screen: a window manager takes a bare window
    // as large as the screen for a full-screen one and, while it has the focus,
    // lifts it above every other window whatever it asked for.
    setWindowState(Qt::WindowMaximized);
    uPubDefine::CurrentEdition = 0;
    // A missing layout leaves the window empty.
    ShockwaveFlash1->setMovie(menuFile());
}

QString TMainForm::menuFailureText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("无法读取主菜单文件“%1”：%2。\n请重新安装本程序。按 Esc 键退出。")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

QString TMainForm::noLibraryNotice()
{
    return QStringLiteral("资料库没有打开，样板分类无法显示。请按启动时的提示处理后重新启动本程序。");
}

void TMainForm::StartMenu()
{
    activateWindow();
    raise();
    if (!ShockwaveFlash1->isLoaded()) {
        SkinMessage::MessageDlg(menuFailureText(ShockwaveFlash1->movie(), ShockwaveFlash1->loadError()),
                                SkinMessage::Error, SkinMessage::Ok);
        return;
    }
    QList<FlashMenu::Category> categories;
    if (DM && DM->ACon.isOpen()) {
        const DbResult &r = DM->AQryTemp.open(QStringLiteral("select FlDm, FlMc from ZxFl order by FlID"));
        for (int i = 0; i < r.recordCount(); ++i)
            categories.append({r.field(i, QStringLiteral("FlDm")).asText(), r.field(i, QStringLiteral("FlMc")).asText()});
        ShockwaveFlash1->setNotice(QString());
    } else {
        ShockwaveFlash1->setNotice(noLibraryNotice());
    }
    ShockwaveFlash1->setCategories(categories);
    ShockwaveFlash1->Play();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    QApplication::quit();
}

void TMainForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !ShockwaveFlash1->isLoaded()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TMainForm::ShockwaveFlash1FSCommand(const QString &command, const QString &args)
{
    const QString word = command.toLower();
    if (word == QLatin1String("banben")) {
        bool ok = false;
        int edition = args.trimmed().toInt(&ok);
        uPubDefine::CurrentEdition = ok ? edition : 0;
        LoadCurrentCustomer();
    } else if (word == QLatin1String("yangbanfenlei")) {
        if (targets.showCategory)
            targets.showCategory(args);
    } else if (word == QLatin1String("woxuanwoxing")) {
        if (targets.openFavourites)
            targets.openFavourites(uPubDefine::CurrentKhID);
    } else if (word == QLatin1String("bangzhu")) {
        if (targets.showCustomers)
            targets.showCustomers();
    } else if (word == QLatin1String("jichengziliaoku")) {
        if (targets.showLibrary)
            targets.showLibrary();
    } else if (word == QLatin1String("zuixiaohua")) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->showMinimized();
    } else if (word == QLatin1String("tuichu")) {
        close();
    }
}

void TMainForm::LoadCurrentCustomer()
{
    if (static_cast<unsigned>(uPubDefine::CurrentEdition) > 2u)
        uPubDefine::CurrentEdition = 0;
    if (uPubDefine::CurrentEdition != 2) {
        uPubDefine::CurrentKhID = 0;
        return;
    }
    // Without the library no customer can be chosen; start-up already said why.
    if (!TDM::IsOpen()) {
        uPubDefine::CurrentKhID = -1;
        return;
    }
    const DbResult &r = DM->AQryTemp.open(QStringLiteral("Select * from KhZl  where XzBz=1"));
    uPubDefine::CurrentKhID = r.recordCount() > 0 ? r.fieldByName(QStringLiteral("KhID")).asInt() : -1;
}
