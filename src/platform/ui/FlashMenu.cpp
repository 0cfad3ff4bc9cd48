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
#include <QVBoxLayout>

namespace {

const int kHeaderHeight = 210;
const int kColumns = 4;

const char *kMenuStyle = R"(
FlashMenu QWidget#menuContent { background: transparent; }
FlashMenu QLabel#menuTitle { color: #fffaf2; font-size: 34px; font-weight: bold; }
FlashMenu QLabel#menuSubtitle { color: #f6e2cb; font-size: 16px; }
FlashMenu QLabel#sectionCaption { color: #7a4b2c; font-size: 17px; font-weight: bold; padding: 6px 2px; }
FlashMenu QPushButton[role="category"] {
    min-width: 190px; min-height: 92px; font-size: 19px; color: #4a2e1e; text-align: center;
    border: 1px solid #d2b48f; border-radius: 10px;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffaf3, stop:1 #f1dfc7);
}
FlashMenu QPushButton[role="category"]:hover, FlashMenu QPushButton[role="category"]:focus {
    border: 2px solid #c8693a; color: #8b3f1c;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff5ea, stop:1 #f5d6b5);
}
FlashMenu QPushButton[role="service"] {
    min-width: 190px; min-height: 58px; font-size: 18px; color: #ffffff; font-weight: bold;
    border: none; border-radius: 8px;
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

FlashMenu::FlashMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ShockwaveFlash1"));
    setStyleSheet(QString::fromLatin1(kMenuStyle));
    setFocusPolicy(Qt::StrongFocus);
}

void FlashMenu::setMovie(const QString &fileName)
{
    m_movie = fileName;
    m_layout = QJsonObject();
    m_header = QPixmap();
    QFile f(fileName);
    if (f.open(QIODevice::ReadOnly)) {
        QJsonParseError err{};
        QJsonDocument doc = QJsonDocument::fromJson(f.read(1 << 20), &err);
        if (err.error == QJsonParseError::NoError && doc.isObject())
            m_layout = doc.object();
    }
    QString header = resolveAsset(m_layout.value(QStringLiteral("header")).toString());
    if (!header.isEmpty())
        m_header.load(header);
    rebuild();
}

void FlashMenu::setCategories(const QList<Category> &categories)
{
    m_categories = categories;
    rebuild();
}

QString FlashMenu::edition() const
{
    QJsonValue v = m_layout.value(QStringLiteral("edition"));
    if (v.isDouble())
        return QString::number(v.toInt());
    if (v.isString())
        return v.toString();
    return QStringLiteral("1");
}

void FlashMenu::Play()
{
    if (!isLoaded())
        return;
    emit FSCommand(QStringLiteral("banben"), edition());
    if (!m_rows.isEmpty() && !m_rows.first().isEmpty())
        m_rows.first().first()->setFocus();
}

// A picture named by the layout must lie in the layout's own folder tree.
QString FlashMenu::resolveAsset(const QString &relative) const
{
    if (relative.isEmpty() || m_movie.isEmpty())
        return QString();
    QDir base = QFileInfo(m_movie).absoluteDir();
    QString path = QDir::cleanPath(base.absoluteFilePath(relative));
    QString root = QDir::cleanPath(base.absolutePath()) + QLatin1Char('/');
    if (!path.startsWith(root) || !QFileInfo(path).isFile())
        return QString();
    return path;
}

QPushButton *FlashMenu::makeButton(const QString &caption, const QString &command, const QString &args,
                                   const QString &role)
{
    auto *b = new QPushButton(caption, m_content);
    b->setProperty("role", role);
    b->setProperty("command", command);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, command, args] { emit FSCommand(command, args); });
    return b;
}

void FlashMenu::rebuild()
{
    delete m_content;
    m_content = nullptr;
    m_rows.clear();
    delete layout();
    if (!isLoaded()) {
        update();
        return;
    }

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("menuContent"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);

    auto *v = new QVBoxLayout(m_content);
    v->setContentsMargins(48, 18, 48, 28);
    v->setSpacing(10);

    // Header: window buttons on the right, title and subtitle on the band.
    QList<QPushButton *> windowRow;
    auto *top = new QHBoxLayout;
    top->addStretch();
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
    auto *title = new QLabel(m_layout.value(QStringLiteral("title")).toString(), m_content);
    title->setObjectName(QStringLiteral("menuTitle"));
    auto *subtitle = new QLabel(m_layout.value(QStringLiteral("subtitle")).toString(), m_content);
    subtitle->setObjectName(QStringLiteral("menuSubtitle"));
    v->addSpacing(28);
    v->addWidget(title);
    v->addWidget(subtitle);
    v->addSpacing(kHeaderHeight - 150);

    // Decoration categories, one button each.
    auto *caption = new QLabel(m_layout.value(QStringLiteral("categoriesCaption")).toString(), m_content);
    caption->setObjectName(QStringLiteral("sectionCaption"));
    v->addWidget(caption);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(16);
    const QString categoryCommand = m_layout.value(QStringLiteral("categoryCommand")).toString();
    for (int i = 0; i < m_categories.size(); ++i) {
        const Category &c = m_categories[i];
        QPushButton *b = makeButton(c.name, categoryCommand, c.code, QStringLiteral("category"));
        b->setObjectName(QStringLiteral("category_") + c.code);
        if (i % kColumns == 0)
            m_rows.append(QList<QPushButton *>());
        m_rows.last() << b;
        grid->addWidget(b, i / kColumns, i % kColumns);
    }
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    v->addLayout(grid);
    v->addSpacing(22);

    // The services below the categories.
    auto *services = new QHBoxLayout;
    services->setSpacing(18);
    QList<QPushButton *> serviceRow;
    for (const QJsonValue &item : m_layout.value(QStringLiteral("items")).toArray()) {
        QJsonObject o = item.toObject();
        QPushButton *b = makeButton(o.value(QStringLiteral("caption")).toString(),
                                    o.value(QStringLiteral("command")).toString(), QString(), QStringLiteral("service"));
        services->addWidget(b, 1);
        serviceRow << b;
    }
    if (!serviceRow.isEmpty())
        m_rows << serviceRow;
    if (!windowRow.isEmpty())
        m_rows << windowRow;
    v->addLayout(services);
    v->addStretch(1);

    // A quiet decoration strip under the menu, when the layout names one.
    const QString decoration = resolveAsset(m_layout.value(QStringLiteral("decoration")).toString());
    if (!decoration.isEmpty()) {
        auto *strip = new FlashPlayer(m_content);
        strip->setObjectName(QStringLiteral("menuDecoration"));
        strip->setFixedHeight(120);
        strip->SetMovie(decoration);
        strip->Play();
        v->addWidget(strip);
    }

    auto *footer = new QLabel(m_layout.value(QStringLiteral("footer")).toString(), m_content);
    footer->setAlignment(Qt::AlignCenter);
    footer->setStyleSheet(QStringLiteral("color: #9a8470; font-size: 12px;"));
    v->addWidget(footer);

    // Tab order follows the reading order.
    QWidget *prev = nullptr;
    for (const auto &row : m_rows)
        for (QPushButton *b : row) {
            if (prev)
                setTabOrder(prev, b);
            prev = b;
        }
    update();
}

void FlashMenu::moveFocus(int dx, int dy)
{
    for (int r = 0; r < m_rows.size(); ++r) {
        int c = m_rows[r].indexOf(qobject_cast<QPushButton *>(focusWidget()));
        if (c < 0)
            continue;
        int nr = qBound(0, r + dy, static_cast<int>(m_rows.size()) - 1);
        int nc = dy != 0 ? qMin(c, static_cast<int>(m_rows[nr].size()) - 1)
                         : qBound(0, c + dx, static_cast<int>(m_rows[nr].size()) - 1);
        m_rows[nr][nc]->setFocus(Qt::TabFocusReason);
        return;
    }
    if (!m_rows.isEmpty() && !m_rows.first().isEmpty())
        m_rows.first().first()->setFocus(Qt::TabFocusReason);
}

void FlashMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left: moveFocus(-1, 0); return;
    case Qt::Key_Right: moveFocus(1, 0); return;
    case Qt::Key_Up: moveFocus(0, -1); return;
    case Qt::Key_Down: moveFocus(0, 1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *b = qobject_cast<QPushButton *>(focusWidget())) {
            b->click();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void FlashMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xf6, 0xf0, 0xe6));
    if (!isLoaded())
        return;

    // Header band: walnut to terracotta, or the layout's picture.
    QRect band(0, 0, width(), kHeaderHeight);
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
        int x = width() - 560;
        const int base = kHeaderHeight;
        const int heights[] = {120, 160, 105, 140};
        const int widths[] = {120, 140, 110, 130};
        for (int i = 0; i < 4; ++i) {
            int w = widths[i], h = heights[i];
            QPainterPath house;
            house.moveTo(x, base);
            house.lineTo(x, base - h + w / 2);
            house.lineTo(x + w / 2, base - h);
            house.lineTo(x + w, base - h + w / 2);
            house.lineTo(x + w, base);
            house.closeSubpath();
            p.setBrush(QColor(255, 244, 230, 40 + 12 * i));
            p.drawPath(house);
            p.setBrush(QColor(255, 226, 160, 120));
            p.drawRect(x + w / 2 - 12, base - h / 2, 24, 20);
            x += w + 8;
        }
    }
    // A thin light line under the band.
    p.fillRect(QRect(0, kHeaderHeight, width(), 3), QColor(0xe8, 0xc9, 0xa4));
}
