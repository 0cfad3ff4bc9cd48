/*
 * Builds the main menu from a JSON layout file and sends each picked entry's command and arguments
 * out through FSCommand. setMovie reads and parses the file, capped at 1 MiB, loads the header
 * picture and calls rebuild. rebuild discards the old scroll area and recreates the page: window
 * buttons, title, a four-column category grid, a services row, an optional decoration and a
 * footer. It also records the buttons in m_rows, which sets the Tab order and the arrow-key moves
 * done by eventFilter and moveFocus. MenuPage paints the header band through paintPage so the band
 * scrolls with the buttons, while paintEvent draws the background and the load-error message.
 */
#include "FlashMenu.h"
#include "FlashPlayer.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <limits>

namespace {

// Height of the painted band in pixels; paintPage draws the band and the light line at its foot
// from it, and rebuild's spacing keyed to it places the category caption below the band.
const int kHeaderHeight = 210;
// Categories per grid row: category i goes to row i / 4, column i % 4, so the sixth (i = 5) lands
// at row 1, column 1, and a new m_rows entry starts at i = 0, 4, 8 and so on.
const int kColumns = 4;
// A larger file is refused before reading, and the read itself is capped at the same size.
const qint64 kMaxLayoutBytes = 1 << 20;

// The rules select buttons by the "role" property that makeButton sets (category, service, window)
// and labels by the object names rebuild gives them.
const char *kMenuStyle = R"(
FlashMenu QLabel#menuTitle { color: #fffaf2; font-size: 34px; font-weight: bold; }
FlashMenu QLabel#menuSubtitle { color: #f6e2cb; font-size: 16px; }
FlashMenu QLabel#sectionCaption { color: #7a4b2c; font-size: 17px; font-weight: bold; padding: 6px 2px; }
FlashMenu QLabel#menuNotice { color: #a4522a; font-size: 16px; padding: 4px 2px; }
FlashMenu QScrollArea, FlashMenu QWidget#menuContent { background: transparent; border: none; }
FlashMenu QPushButton[role="category"] {
    min-width: 160px; min-height: 84px; font-size: 19px; color: #4a2e1e; text-align: center;
    border: 2px solid #dcc3a2; border-radius: 10px;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffaf3, stop:1 #f1dfc7);
}
FlashMenu QPushButton[role="category"]:hover, FlashMenu QPushButton[role="category"]:focus {
    border: 2px solid #c8693a; color: #8b3f1c;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff5ea, stop:1 #f5d6b5);
}
FlashMenu QPushButton[role="service"] {
    min-width: 160px; min-height: 58px; font-size: 18px; color: #ffffff; font-weight: bold;
    border: 2px solid transparent; border-radius: 8px;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #b8794e, stop:1 #8b5a36);
}
FlashMenu QPushButton[role="service"]:hover, FlashMenu QPushButton[role="service"]:focus {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #d4824c, stop:1 #a4522a);
    border: 2px solid #fff1e0;
}
FlashMenu QPushButton[role="window"] {
    min-width: 64px; min-height: 26px; font-size: 13px; color: #fff6ec;
    border: 1px solid rgba(255,255,255,120); border-radius: 13px; background-color: rgba(60,35,20,70);
}
FlashMenu QPushButton[role="window"]:hover, FlashMenu QPushButton[role="window"]:focus {
    background-color: rgba(200,105,58,200); border-color: #ffffff;
}
)";

} // namespace

// The scrolled page: it draws the header band behind the buttons, so the band
// moves with them when the page scrolls.
class MenuPage : public QWidget
{
public:
    // The menu is not owned; the page is a child of the scroll area and dies with it in rebuild.
    MenuPage(FlashMenu *menu, QWidget *parent) : QWidget(parent), m_menu(menu) {}

protected:
    // paintPage is private, so MenuPage reaches it as a friend of FlashMenu.
    void paintEvent(QPaintEvent *) override { m_menu->paintPage(this); }

private:
    FlashMenu *m_menu;
};

FlashMenu::FlashMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShockwaveFlash1"));
    setStyleSheet(QString::fromLatin1(kMenuStyle));
    // The buttons take the focus, never the menu itself.
    setFocusPolicy(Qt::NoFocus);
}

// Everything is reset first, so a failed load leaves no earlier layout or picture behind; an empty
// m_layout is what makes isLoaded false.
void FlashMenu::setMovie(const QString &fileName)
{
    m_movie = fileName;
    m_layout = QJsonObject();
    m_header = QPixmap();
    m_loadError.clear();
    QFile f(fileName);
    // Checks run in order: a missing file, then an oversized or unopenable one, then bad JSON. An
    // empty object also counts as invalid, since isLoaded needs a non-empty layout.
    if (!QFileInfo(fileName).isFile()) {
        m_loadError = QStringLiteral("文件不存在");
    } else if (f.size() > kMaxLayoutBytes || !f.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("文件无法读取");
    } else {
        QJsonParseError err{};
        QJsonDocument doc = QJsonDocument::fromJson(f.read(kMaxLayoutBytes), &err);
        if (err.error == QJsonParseError::NoError && doc.isObject() && !doc.object().isEmpty())
            m_layout = doc.object();
        else
            m_loadError = QStringLiteral("文件内容不是有效的菜单布局");
    }
    // After a failed load the value is absent, so the name is empty, resolveAsset returns empty
    // and the header stays null.
    QString header = resolveAsset(m_layout.value(QStringLiteral("header")).toString());
    if (!header.isEmpty())
        m_header.load(header);
    // rebuild runs on failure too, removing the old buttons so only the painted message remains.
    rebuild();
}

void FlashMenu::setCategories(const QList<Category> &categories)
{
    m_categories = categories;
    rebuild();
}

void FlashMenu::setNotice(const QString &text)
{
    m_notice = text;
    rebuild();
}

// A numeric edition is written as an integer (3 gives "3"), a string as it stands; a missing or
// other value gives "1".
QString FlashMenu::edition() const
{
    QJsonValue v = m_layout.value(QStringLiteral("edition"));
    if (v.isDouble())
        return QString::number(v.toInt());
    if (v.isString())
        return v.toString();
    return QStringLiteral("1");
}

// Category buttons are preferred even though the window row comes first in m_rows; without
// categories the first button of the first non-empty row (window, then services) is used.
QPushButton *FlashMenu::firstButton() const
{
    if (!m_categoryButtons.isEmpty())
        return m_categoryButtons.first();
    for (const auto &row : m_rows)
        if (!row.isEmpty())
            return row.first();
    return nullptr;
}

void FlashMenu::Play()
{
    // Before a layout has loaded nothing is announced and no focus is given.
    if (!isLoaded())
        return;
    emit FSCommand(QStringLiteral("banben"), edition());
    // Keyboard focus, so that the start is plain to see.
    if (QPushButton *b = firstButton())
        b->setFocus(Qt::TabFocusReason);
}

// A picture named by the layout must lie in the layout's own folder tree.
QString FlashMenu::resolveAsset(const QString &relative) const
{
    // With no name, or no layout file to resolve against, there is no picture.
    if (relative.isEmpty() || m_movie.isEmpty())
        return QString();
    QDir base = QFileInfo(m_movie).absoluteDir();
    // The name is resolved against the layout's folder and cleaned, so "../x.png" collapses to a
    // path outside it and fails the prefix test; an absolute name is checked the same way. The
    // trailing slash on root keeps a sibling folder whose name starts with the same text from
    // passing.
    QString path = QDir::cleanPath(base.absoluteFilePath(relative));
    QString root = QDir::cleanPath(base.absolutePath()) + QLatin1Char('/');
    if (!path.startsWith(root) || !QFileInfo(path).isFile())
        return QString();
    return path;
}

QPushButton *FlashMenu::makeButton(const QString &caption, const QString &command, const QString &args,
                                   const QString &role)
{
    // The button has no parent here; the layout it is added to reparents it into the page.
    auto *b = new QPushButton(caption);
    b->setProperty("role", role);
    b->setProperty("command", command);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    // A button would take the arrows as Tab and Shift+Tab; the menu moves as drawn.
    b->installEventFilter(this);
    // command and args are captured by value, so each button keeps sending its own pair after
    // rebuild's locals are gone.
    connect(b, &QPushButton::clicked, this, [this, command, args] { emit FSCommand(command, args); });
    return b;
}

void FlashMenu::rebuild()
{
    // Deleting the scroll area deletes the page and every button on it, so both button lists are
    // cleared before they can dangle. The old layout is deleted because a widget holds only one,
    // and new QVBoxLayout(this) would not take.
    delete m_scroll;
    m_scroll = nullptr;
    m_rows.clear();
    m_categoryButtons.clear();
    delete layout();
    // An unloaded menu has no widgets; paintEvent shows why.
    if (!isLoaded()) {
        update();
        return;
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
    auto *page = new MenuPage(this, m_scroll);
    page->setObjectName(QStringLiteral("menuContent"));

    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(48, 18, 48, 16);
    v->setSpacing(10);

    // Header: window buttons on the right, title and subtitle on the band.
    QList<QPushButton *> windowRow;
    auto *top = new QHBoxLayout;
    top->addStretch();
    // Minimize comes before exit; an entry that is missing or not an object is skipped.
    for (const char *key : {"minimize", "exit"}) {
        QJsonObject o = m_layout.value(QLatin1String(key)).toObject();
        if (o.isEmpty())
            continue;
        QPushButton *b = makeButton(o.value(QStringLiteral("caption")).toString(),
                                    o.value(QStringLiteral("command")).toString(), QString(), QStringLiteral("window"));
        top->addWidget(b);
        windowRow << b;
    }
    v->addLayout(top);
    auto *title = new QLabel(m_layout.value(QStringLiteral("title")).toString(), page);
    title->setObjectName(QStringLiteral("menuTitle"));
    auto *subtitle = new QLabel(m_layout.value(QStringLiteral("subtitle")).toString(), page);
    subtitle->setObjectName(QStringLiteral("menuSubtitle"));
    // Their place is fixed on the painted band: a taller window must not
    // stretch them down onto its edge.
    for (QLabel *label : {title, subtitle})
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    v->addSpacing(28);
    v->addWidget(title);
    v->addWidget(subtitle);
    v->addSpacing(kHeaderHeight - 150);

    // Decoration categories, one button each.
    auto *caption = new QLabel(m_layout.value(QStringLiteral("categoriesCaption")).toString(), page);
    caption->setObjectName(QStringLiteral("sectionCaption"));
    v->addWidget(caption);
    if (!m_notice.isEmpty()) {
        auto *notice = new QLabel(m_notice, page);
        notice->setObjectName(QStringLiteral("menuNotice"));
        notice->setWordWrap(true);
        v->addWidget(notice);
    }
    // The window row is the first row in m_rows, above the categories, for both Tab and the
    // arrows.
    if (!windowRow.isEmpty())
        m_rows << windowRow;
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(14);
    const QString categoryCommand = m_layout.value(QStringLiteral("categoryCommand")).toString();
    for (int i = 0; i < m_categories.size(); ++i) {
        const Category &c = m_categories[i];
        QPushButton *b = makeButton(c.name, categoryCommand, c.code, QStringLiteral("category"));
        b->setObjectName(QStringLiteral("category_") + c.code);
        if (i % kColumns == 0)
            m_rows.append(QList<QPushButton *>());
        m_rows.last() << b;
        m_categoryButtons << b;
        grid->addWidget(b, i / kColumns, i % kColumns);
    }
    // Equal stretch gives the four columns the same width even when the last row is short.
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    v->addLayout(grid);
    v->addSpacing(18);

    // The services below the categories.
    auto *services = new QHBoxLayout;
    services->setSpacing(18);
    QList<QPushButton *> serviceRow;
    // All services share one row with equal stretch, however many the layout lists.
    for (const QJsonValue &item : m_layout.value(QStringLiteral("items")).toArray()) {
        QJsonObject o = item.toObject();
        QPushButton *b = makeButton(o.value(QStringLiteral("caption")).toString(),
                                    o.value(QStringLiteral("command")).toString(), QString(), QStringLiteral("service"));
        services->addWidget(b, 1);
        serviceRow << b;
    }
    if (!serviceRow.isEmpty())
        m_rows << serviceRow;
    v->addLayout(services);

    // A quiet decoration strip under the menu, when the layout names one; it
    // gives up height first on a small screen.
    const QString decoration = resolveAsset(m_layout.value(QStringLiteral("decoration")).toString());
    // The Ignored vertical policy with stretch 1 lets the strip take spare height up to 120 pixels
    // and shrink to nothing first; without it a stretch pushes the footer down.
    if (!decoration.isEmpty()) {
        auto *strip = new FlashPlayer(page);
        strip->setObjectName(QStringLiteral("menuDecoration"));
        strip->setFocusPolicy(Qt::NoFocus);
        strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        strip->setMaximumHeight(120);
        strip->SetMovie(decoration);
        strip->Play();
        v->addSpacing(6);
        v->addWidget(strip, 1);
    } else {
        v->addStretch(1);
    }

    auto *footer = new QLabel(m_layout.value(QStringLiteral("footer")).toString(), page);
    footer->setObjectName(QStringLiteral("menuFooter"));
    footer->setAlignment(Qt::AlignCenter);
    footer->setStyleSheet(QStringLiteral("color: #9a8470; font-size: 12px;"));
    v->addWidget(footer);

    // The scroll area takes ownership of the page here.
    m_scroll->setWidget(page);
    // Shown now, not from the event loop, so that Play can give the focus.
    if (isVisible())
        m_scroll->show();

    // Tab follows the reading order, as drawn.
    QWidget *prev = nullptr;
    // The Tab chain runs row by row, left to right, exactly as m_rows is ordered.
    for (const auto &row : m_rows)
        for (QPushButton *b : row) {
            if (prev)
                setTabOrder(prev, b);
            prev = b;
        }
    update();
}

// Left and Right stay in the row; Up and Down go to the button of the next row
// whose middle lies nearest, as the rows are drawn. At an edge the focus stays.
void FlashMenu::moveFocus(QPushButton *from, int key)
{
    // This finds the row and column of the button; c stays -1 for a widget not in m_rows, and then
    // nothing moves.
    int r = 0, c = -1;
    for (; r < m_rows.size(); ++r)
        if ((c = m_rows[r].indexOf(from)) >= 0)
            break;
    if (c < 0)
        return;
    QPushButton *to = nullptr;
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int nc = c + (key == Qt::Key_Left ? -1 : 1);
        if (nc >= 0 && nc < m_rows[r].size())
            to = m_rows[r][nc];
    } else {
        const int nr = r + (key == Qt::Key_Up ? -1 : 1);
        if (nr >= 0 && nr < m_rows.size()) {
            // Centres are mapped into the menu's coordinates so buttons from different layouts
            // compare. With a centre at x 300 and next-row centres at 200 and 420 (distances 100
            // and 120), the one at 200 wins; on a tie the strict < keeps the earlier button.
            const int x = from->mapTo(this, from->rect().center()).x();
            int best = std::numeric_limits<int>::max();
            for (QPushButton *b : m_rows[nr]) {
                const int d = qAbs(b->mapTo(this, b->rect().center()).x() - x);
                if (d < best) {
                    best = d;
                    to = b;
                }
            }
        }
    }
    if (to) {
        to->setFocus(Qt::TabFocusReason);
        // The page is scrolled so that the newly focused button is in view.
        if (m_scroll)
            m_scroll->ensureWidgetVisible(to);
    }
}

bool FlashMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *button = qobject_cast<QPushButton *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    // Any modifier but the keypad one lets the key through, so keypad arrows still move while
    // Shift or Ctrl with an arrow keeps the default handling.
    if (!button || key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveFocus(button, key->key());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // click() emits clicked, so Enter sends the same FSCommand as the mouse.
        button->click();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void FlashMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf6, 0xf0, 0xe6));
    // An empty menu still says why, and how to leave.
    if (!isLoaded() && !m_movie.isEmpty()) {
        p.setPen(QColor(0x7a, 0x4b, 0x2c));
        // Above the middle, where a message box over the window leaves it seen.
        p.drawText(QRect(0, 0, width(), height() / 3), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("主菜单无法显示：%1。按 Esc 键退出。").arg(m_loadError));
    }
}

void FlashMenu::paintPage(QWidget *page)
{
    QPainter p(page);
    p.setRenderHint(QPainter::Antialiasing);
    const int width = page->width();
    p.fillRect(page->rect(), QColor(0xf6, 0xf0, 0xe6));

    // Header band: walnut to terracotta, or the layout's picture.
    QRect band(0, 0, width, kHeaderHeight);
    // The picture is scaled to cover the band, cropped around its centre, then darkened by a
    // translucent brown layer.
    if (!m_header.isNull()) {
        QPixmap scaled = m_header.scaled(band.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawPixmap(band, scaled, QRect((scaled.width() - band.width()) / 2, (scaled.height() - band.height()) / 2,
                                         band.width(), band.height()));
        p.fillRect(band, QColor(60, 35, 20, 90));
    } else {
        QLinearGradient g(band.topLeft(), band.topRight());
        g.setColorAt(0, QColor(0x6b, 0x43, 0x2a));
        g.setColorAt(0.6, QColor(0x9c, 0x5a, 0x34));
        g.setColorAt(1, QColor(0xc8, 0x69, 0x3a));
        p.fillRect(band, g);
        // A row of roofs along the band's right side.
        p.setPen(Qt::NoPen);
        // The four widths plus three 8-pixel gaps take 524 pixels, so starting 560 from the right
        // the last roof ends 36 pixels short of the edge.
        int x = width - 560;
        const int base = kHeaderHeight;
        const int heights[] = {120, 160, 105, 140};
        const int widths[] = {120, 140, 110, 130};
        for (int i = 0; i < 4; ++i) {
            int w = widths[i], h = heights[i];
            // Walls rise from the band's foot and the roof peaks at half the width; for w 120 and
            // h 120 the eaves sit 60 above the foot and the peak 120 above it, with a 24×20 window
            // centred at half height.
            QPainterPath house;
            house.moveTo(x, base);
            house.lineTo(x, base - h + w / 2);
            house.lineTo(x + w / 2, base - h);
            house.lineTo(x + w, base - h + w / 2);
            house.lineTo(x + w, base);
            house.closeSubpath();
            // Opacity grows from 40 to 76 across the four houses.
            p.setBrush(QColor(255, 244, 230, 40 + 12 * i));
            p.drawPath(house);
            p.setBrush(QColor(255, 226, 160, 120));
            p.drawRect(x + w / 2 - 12, base - h / 2, 24, 20);
            x += w + 8;
        }
    }
    // A thin light line under the band.
    p.fillRect(QRect(0, kHeaderHeight, width, 3), QColor(0xe8, 0xc9, 0xa4));
}
