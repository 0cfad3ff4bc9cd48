/*
 * Shows modal message boxes in the skin's look, with Chinese captions and buttons, and lets a
 * registered interceptor answer them instead. MessageDlg and ShowPlain build a Request and pass it
 * to show. show calls the interceptor when one is set; otherwise it runs a MessageBox over the
 * window chosen by owner. The box sizes its text to the longest line within a limit based on the
 * screen, centres itself over its owner, and returns the result code of the button clicked or of
 * Escape.
 */
#include "SkinMessage.h"
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Empty by default; setInterceptor, intercepted and show all share this one function object.
SkinMessage::Interceptor &interceptor()
{
    static SkinMessage::Interceptor fn;
    return fn;
}

// Walks up the parent chain, so a box owned by any child of a stay-on-top window stays on top as
// well.
bool staysOnTop(const QWidget *window)
{
    for (const QWidget *w = window; w; w = w->parentWidget())
        if (w->isWindow() && (w->windowFlags() & Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

// Escape answers No in a Yes/No box and OK in an OK box.
class MessageBox : public QDialog
{
public:
    MessageBox(const SkinMessage::Request &r, QWidget *owner) : QDialog(owner)
    {
        setObjectName(QStringLiteral("bsSkinMessage1"));
        setWindowTitle(r.caption);
        setModal(true);
        // A box is answered, not minimised or maximised: its frame offers neither.
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // Over a stay-on-top window (the find dialog) the box must not open under it.
        if (staysOnTop(owner))
            setWindowFlag(Qt::WindowStaysOnTopHint, true);

        auto *icon = new QLabel(this);
        // Warning is the starting value; each kind then picks its own standard icon.
        QStyle::StandardPixmap px = QStyle::SP_MessageBoxWarning;
        switch (r.kind) {
        case SkinMessage::Warning: px = QStyle::SP_MessageBoxWarning; break;
        case SkinMessage::Error: px = QStyle::SP_MessageBoxCritical; break;
        case SkinMessage::Information: px = QStyle::SP_MessageBoxInformation; break;
        case SkinMessage::Confirmation: px = QStyle::SP_MessageBoxQuestion; break;
        }
        icon->setPixmap(style()->standardIcon(px).pixmap(40, 40));
        icon->setAlignment(Qt::AlignTop);

        auto *text = new QLabel(SkinMessage::breakablePaths(r.text), this);
        text->setObjectName(QStringLiteral("stdlabel"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // As wide as the longest line needs, within bounds; longer lines wrap.
        const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        // A width of 1024 is assumed when no screen is found; the limit is three fifths of the
        // width, kept between 240 and 640.
        const int limit = SkinMessage::maxTextWidth(screen ? screen->availableGeometry().width() : 1024);
        int widest = 0;
        // Lines are measured on the text as given, without the inserted zero-width characters; 2
        // pixels of slack keep a line that just fits from wrapping. Example: a 500-pixel line on a
        // 1920-pixel screen gives a limit of 640 and a width of 502.
        for (const QString &line : r.text.split(QLatin1Char('\n')))
            widest = std::max(widest, text->fontMetrics().horizontalAdvance(line) + 2);
        text->setFixedWidth(std::clamp(widest, 240, limit));

        auto *top = new QHBoxLayout;
        top->setSpacing(16);
        top->addWidget(icon);
        top->addWidget(text, 1);

        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        // A Yes/No box defaults to Yes, but Escape and the close button answer No; an OK box
        // answers OK either way.
        if (r.buttons == SkinMessage::YesNo) {
            auto *yes = addButton(buttons, QStringLiteral("是"), SkinMessage::mrYes);
            addButton(buttons, QStringLiteral("否"), SkinMessage::mrNo);
            yes->setDefault(true);
            yes->setFocus();
            m_escapeResult = SkinMessage::mrNo;
        } else {
            auto *ok = addButton(buttons, QStringLiteral("确定"), SkinMessage::mrOk);
            ok->setDefault(true);
            ok->setFocus();
            m_escapeResult = SkinMessage::mrOk;
        }
        buttons->addStretch();

        auto *v = new QVBoxLayout(this);
        v->setContentsMargins(20, 18, 20, 14);
        v->setSpacing(16);
        v->addLayout(top);
        v->addLayout(buttons);
        // Of the size its text needs: a window manager offers no maximise for it.
        v->setSizeConstraint(QLayout::SetFixedSize);
        adjustSize();
        // Over the window it speaks for; centred on the screen when there is none.
        const QRect area = owner ? owner->frameGeometry()
                                 : (screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size()));
        // The centre is taken after adjustSize, so the box's final fixed size is used.
        move(area.center() - rect().center());
    }

protected:
    // Escape and the window's close button both end here, returning the stored result instead of
    // QDialog's Rejected.
    void reject() override { done(m_escapeResult); }
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        // Raised and activated on every show, so the box comes to the front rather than opening
        // behind other windows.
        raise();
        activateWindow();
    }

private:
    QPushButton *addButton(QHBoxLayout *row, const QString &caption, int result)
    {
        auto *b = new QPushButton(caption, this);
        // Each button gets an object name by its result, so the style sheet can style it apart
        // from the others.
        b->setObjectName(result == SkinMessage::mrNo ? QStringLiteral("BtnNo")
                         : result == SkinMessage::mrYes ? QStringLiteral("BtnYes")
                                                        : QStringLiteral("BtnOk"));
        b->setMinimumWidth(80);
        b->setAutoDefault(true);
        // A click closes the dialog with that button's result code, which exec then returns.
        QObject::connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(b);
        return b;
    }

    int m_escapeResult = SkinMessage::mrOk;
};

} // namespace

QString SkinMessage::captionFor(Kind kind)
{
    switch (kind) {
    case Warning: return QStringLiteral("警告");
    case Error: return QStringLiteral("错误");
    case Information: return QStringLiteral("信息");
    case Confirmation: return QStringLiteral("确认");
    }
    // Reached only for a value outside the enum, which gets an empty caption.
    return QString();
}

int SkinMessage::MessageDlg(const QString &text, Kind kind, Buttons buttons)
{
    return show({text, captionFor(kind), kind, buttons});
}

void SkinMessage::ShowPlain(const QString &text)
{
    // The caption is the application's display name rather than the caption for a kind.
    QString title = QApplication::applicationDisplayName();
    show({text, title, Information, Ok});
}

void SkinMessage::setInterceptor(Interceptor fn)
{
    interceptor() = std::move(fn);
}

bool SkinMessage::intercepted()
{
    return static_cast<bool>(interceptor());
}

QString SkinMessage::breakablePaths(const QString &text)
{
    QString out = text;
    // A zero-width space after each separator lets a long path wrap there; a
    // word joiner after each hyphen keeps a folder name whole.
    out.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\u200B"));
    out.replace(QLatin1Char('-'), QStringLiteral("-\u2060"));
    return out;
}

int SkinMessage::maxTextWidth(int screenWidth)
{
    // Example: a 1000-pixel screen gives 600, a 300-pixel one gives 240, and a 2560-pixel one
    // gives 640.
    return std::clamp(screenWidth * 3 / 5, 240, 640);
}

QWidget *SkinMessage::owner()
{
    // A non-null window from WindowOwner::For comes first. Otherwise this takes the first visible
    // top-level window, in Qt's list order, that is neither a popup nor a tooltip, and returns
    // nullptr when there is none.
    if (QWidget *w = WindowOwner::For())
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
            return w;
    return nullptr;
}

QWidget *SkinMessage::createBox(const Request &request)
{
    // The box is returned unshown, and the caller takes it; it is parented to the owner when there
    // is one.
    return new MessageBox(request, owner());
}

int SkinMessage::show(const Request &request)
{
    // When an interceptor is set, its answer is returned and no box is built.
    if (interceptor())
        return interceptor()(request);
    // The box lives on the stack: exec blocks in a nested event loop, and the box is destroyed
    // when show returns.
    MessageBox box(request, owner());
    return box.exec();
}
