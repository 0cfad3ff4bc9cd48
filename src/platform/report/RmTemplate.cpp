/*
 * Parses report-template XML into TRmTemplate pages, bands and objects, and throws ERmError at the
 * first fault. parse checks the input size and then hands the bytes to Reader. Reader walks the
 * document top down with one QXmlStreamReader: read takes the root and its pages, readPage takes
 * the bands, and readBand takes the memo and line objects. Lengths arrive in millimetres and are
 * stored as layout units. Band and object counts run across the whole document. checkPage
 * validates a page once all of its bands have been read.
 */
#include "RmTemplate.h"
#include "RmError.h"
#include "Skin.h"
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

namespace {

using Kind = TRmBand::Kind;

// Marked noreturn so that callers such as nextChild may end on it without returning a value; every
// message carries the template-error prefix.
[[noreturn]] void fail(const QString &what)
{
    throw ERmError(QStringLiteral("报表模板有误：%1").arg(what));
}

// A length in millimetres within [lo, hi], as units.
double length(const QXmlStreamAttributes &a, const char *name, double lo, double hi, double fallback)
{
    // An absent or empty attribute takes the fallback. Otherwise the text must parse as a finite
    // number inside the range: left="12.5" gives 1250 units, while "abc", or "90" for a margin
    // whose limit is 80, fails.
    const QStringView v = a.value(QLatin1String(name));
    if (v.isEmpty())
        return fallback * Rm::kUnitsPerMm;
    bool ok = false;
    const double mm = v.toDouble(&ok);
    if (!ok || !std::isfinite(mm) || mm < lo || mm > hi)
        fail(QStringLiteral("%1 的值 %2").arg(QLatin1String(name), v.toString()));
    return mm * Rm::kUnitsPerMm;
}

bool flag(const QXmlStreamAttributes &a, const char *name)
{
    const QStringView v = a.value(QLatin1String(name));
    // Only "1" or any case of "true" counts; an absent attribute or other text such as "yes" is
    // false.
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

Kind bandKind(QStringView s)
{
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("reportTitle"), Kind::ReportTitle}, {QStringLiteral("pageHeader"), Kind::PageHeader},
        {QStringLiteral("columnHeader"), Kind::ColumnHeader}, {QStringLiteral("groupHeader"), Kind::GroupHeader},
        {QStringLiteral("groupFooter"), Kind::GroupFooter}, {QStringLiteral("masterData"), Kind::MasterData},
        {QStringLiteral("detailData"), Kind::DetailData}, {QStringLiteral("summary"), Kind::Summary},
        {QStringLiteral("pageFooter"), Kind::PageFooter}};
    // The lookup is case-sensitive, so "MasterData" or an empty kind fails rather than taking a
    // default.
    const auto it = kinds.constFind(s.toString());
    if (it == kinds.cend())
        fail(QStringLiteral("未知的栏目 %1").arg(s.toString()));
    return *it;
}

QPageSize paper(QStringView name)
{
    static const QHash<QString, QPageSize::PageSizeId> sizes{
        {QStringLiteral("A3"), QPageSize::A3}, {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5}, {QStringLiteral("B5"), QPageSize::B5},
        {QStringLiteral("Letter"), QPageSize::Letter}, {QStringLiteral("Legal"), QPageSize::Legal}};
    // A missing paper means A4, but an unknown or differently cased name such as "a4" fails.
    if (name.isEmpty())
        return QPageSize(QPageSize::A4);
    const auto it = sizes.constFind(name.toString());
    if (it == sizes.cend())
        fail(QStringLiteral("未知的纸张 %1").arg(name.toString()));
    return QPageSize(*it);
}

class Reader
{
public:
    explicit Reader(const QByteArray &data) : m_xml(data) {}

    TRmTemplate read()
    {
        TRmTemplate t;
        // The first start element must be rmreport with version exactly "1"; its direct children
        // are read as pages until its end tag.
        if (!nextElement() || m_xml.name() != QLatin1String("rmreport"))
            fail(QStringLiteral("不是报表模板"));
        if (m_xml.attributes().value(QLatin1String("version")) != QLatin1String("1"))
            fail(QStringLiteral("版本不受支持"));
        while (nextChild(1)) {
            if (m_xml.name() != QLatin1String("page"))
                fail(QStringLiteral("未知的元素 %1").arg(m_xml.name().toString()));
            if (t.pages.size() >= TRmTemplate::kMaxPages)
                fail(QStringLiteral("页数过多"));
            t.pages.append(readPage());
        }
        if (t.pages.isEmpty())
            fail(QStringLiteral("没有页"));
        return t;
    }

private:
    // Moves to the next start element; false at the end of the document.
    bool nextElement()
    {
        // Skips the prolog, comments and other non-element tokens; at the end it reports any
        // parser error before returning false.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
        }
        checkError();
        return false;
    }
    // The next child element at the given depth; false when its parent ends.
    bool nextChild(int depth)
    {
        // depth is the parent's depth, so a child at depth + 1 is refused past kMaxDepth.
        // Whitespace and comments between children pass and stray text fails. Input that runs out
        // before the parent's end tag fails as incomplete, after any parser error has been
        // reported.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) {
                if (depth + 1 > TRmTemplate::kMaxDepth)
                    fail(QStringLiteral("嵌套过深"));
                return true;
            }
            if (m_xml.isEndElement())
                return false;
            if (m_xml.isCharacters() && !m_xml.isWhitespace())
                fail(QStringLiteral("多余的文本"));
        }
        checkError();
        fail(QStringLiteral("文件不完整"));
    }
    void checkError()
    {
        if (m_xml.hasError())
            fail(QStringLiteral("第 %1 行：%2").arg(m_xml.lineNumber()).arg(m_xml.errorString()));
    }

    TRmPage readPage()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        TRmPage p;
        p.pageSize = paper(a.value(QLatin1String("paper")));
        // An empty or "portrait" value keeps the portrait default; anything but "landscape" fails.
        const QStringView o = a.value(QLatin1String("orientation"));
        if (o == QLatin1String("landscape"))
            p.orientation = QPageLayout::Landscape;
        else if (!o.isEmpty() && o != QLatin1String("portrait"))
            fail(QStringLiteral("未知的方向 %1").arg(o.toString()));
        // Each margin defaults to 10 mm, i.e. 1000 units, and must lie within 0–80 mm.
        p.margins = QMarginsF(length(a, "left", 0, 80, 10), length(a, "top", 0, 80, 10),
                              length(a, "right", 0, 80, 10), length(a, "bottom", 0, 80, 10));
        while (nextChild(2)) {
            if (m_xml.name() != QLatin1String("band"))
                fail(QStringLiteral("未知的元素 %1").arg(m_xml.name().toString()));
            // m_bands counts across all pages, so kMaxBands limits the whole template, not one
            // page.
            if (++m_bands > TRmTemplate::kMaxBands)
                fail(QStringLiteral("栏目过多"));
            p.bands.append(readBand());
        }
        checkPage(p);
        return p;
    }

    TRmBand readBand()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        TRmBand b;
        b.kind = bandKind(a.value(QLatin1String("kind")));
        b.height = length(a, "height", 0, 2000, 0);
        b.dataSet = a.value(QLatin1String("dataset")).toString();
        b.field = a.value(QLatin1String("field")).toString();
        b.master = a.value(QLatin1String("master")).toString();
        b.key = a.value(QLatin1String("key")).toString();
        while (nextChild(3)) {
            // Counted before the element name is checked, across every band and page.
            if (++m_objects > TRmTemplate::kMaxObjects)
                fail(QStringLiteral("对象过多"));
            if (m_xml.name() == QLatin1String("memo"))
                b.objects.append(readMemo());
            else if (m_xml.name() == QLatin1String("line"))
                b.objects.append(readLine());
            else
                fail(QStringLiteral("未知的元素 %1").arg(m_xml.name().toString()));
        }
        return b;
    }

    TRmObject readMemo()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        TRmObject m;
        m.kind = TRmObject::Kind::Memo;
        m.name = a.value(QLatin1String("name")).toString();
        m.rect = QRectF(length(a, "left", 0, 2000, 0), length(a, "top", 0, 2000, 0), length(a, "width", 0, 2000, 0),
                        length(a, "height", 0, 2000, 0));
        m.lineWidth = length(a, "linewidth", 0, 5, 0.2);
        const QStringView font = a.value(QLatin1String("font"));
        m.fontFamily = Skin::family(font.isEmpty() ? QStringLiteral("宋体") : font.toString());
        // size is read as millimetres only to reuse the range check; dividing by kUnitsPerMm gives
        // back the written number, e.g. 9 → 900 units → 9 points.
        m.fontSize = length(a, "size", 1, 200, 9) / Rm::kUnitsPerMm;
        m.bold = flag(a, "bold");
        m.italic = flag(a, "italic");
        const QStringView h = a.value(QLatin1String("align"));
        const QStringView v = a.value(QLatin1String("valign"));
        // Unknown align values fall back to left, and unknown valign values, "middle" included,
        // fall back to vertical centre.
        Qt::Alignment al = h == QLatin1String("center") ? Qt::AlignHCenter
                           : h == QLatin1String("right") ? Qt::AlignRight
                                                         : Qt::AlignLeft;
        al |= v == QLatin1String("top") ? Qt::AlignTop : v == QLatin1String("bottom") ? Qt::AlignBottom : Qt::AlignVCenter;
        m.align = al;
        // Each letter sets one side. Repeats are harmless since the bits are ORed, and any other
        // character fails.
        for (QChar c : a.value(QLatin1String("frame"))) {
            switch (c.unicode()) {
            case 'l': m.frame |= TRmObject::FrameLeft; break;
            case 't': m.frame |= TRmObject::FrameTop; break;
            case 'r': m.frame |= TRmObject::FrameRight; break;
            case 'b': m.frame |= TRmObject::FrameBottom; break;
            default: fail(QStringLiteral("未知的边框 %1").arg(c));
            }
        }
        m.wordWrap = flag(a, "wrap");
        m.stretch = flag(a, "stretch");
        // A child element inside a memo makes the reader raise an error, which checkError turns
        // into a failure. The length limit applies to the raw text before TRmMemoText::parse sees
        // it.
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        checkError();
        if (text.size() > TRmTemplate::kMaxTextLength)
            fail(QStringLiteral("文本过长"));
        m.text = TRmMemoText::parse(text);
        return m;
    }

    TRmObject readLine()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        TRmObject l;
        l.kind = TRmObject::Kind::Line;
        l.line = QLineF(length(a, "x1", 0, 2000, 0), length(a, "y1", 0, 2000, 0), length(a, "x2", 0, 2000, 0),
                        length(a, "y2", 0, 2000, 0));
        l.lineWidth = length(a, "width", 0, 5, 0.2);
        // Whatever a line element contains is skipped, not checked.
        m_xml.skipCurrentElement();
        checkError();
        return l;
    }

    // Bands that name data must name it consistently.
    static void checkPage(const TRmPage &p)
    {
        const QSizeF paper = p.paperSize();
        // The printable area must be at least 20 mm each way: an A5 portrait page, 148 mm wide,
        // with left 80 and right 50 leaves 18 mm and fails.
        if (paper.height() - p.margins.top() - p.margins.bottom() < 20 * Rm::kUnitsPerMm
            || paper.width() - p.margins.left() - p.margins.right() < 20 * Rm::kUnitsPerMm)
            fail(QStringLiteral("页边距过大"));
        // First pass: each master band needs a dataset not used by another master on the page.
        // Detail bands need dataset, master and key, with the master differing from their own
        // dataset. Group bands need dataset and field, and column headers need a dataset.
        QSet<QString> masters;
        for (const TRmBand &b : p.bands) {
            switch (b.kind) {
            case Kind::MasterData:
                if (b.dataSet.isEmpty() || masters.contains(b.dataSet))
                    fail(QStringLiteral("数据栏的数据集"));
                masters.insert(b.dataSet);
                break;
            case Kind::DetailData:
                if (b.dataSet.isEmpty() || b.master.isEmpty() || b.key.isEmpty() || b.master == b.dataSet)
                    fail(QStringLiteral("明细栏的数据集"));
                break;
            case Kind::GroupHeader:
            case Kind::GroupFooter:
                if (b.dataSet.isEmpty() || b.field.isEmpty())
                    fail(QStringLiteral("分组栏的字段"));
                break;
            case Kind::ColumnHeader:
                if (b.dataSet.isEmpty())
                    fail(QStringLiteral("列头栏的数据集"));
                break;
            default: break;
            }
        }
        // Runs after every master is known, so band order does not matter. A detail's master, or a
        // group or column header's dataset, must be a master dataset on this page; detailData
        // master="Orders" fails unless a masterData band with dataset="Orders" is here.
        for (const TRmBand &b : p.bands) {
            const QString &owner = b.kind == Kind::DetailData ? b.master : b.dataSet;
            if ((b.kind == Kind::DetailData || b.kind == Kind::GroupHeader || b.kind == Kind::GroupFooter
                 || b.kind == Kind::ColumnHeader)
                && !masters.contains(owner))
                fail(QStringLiteral("栏目所属的数据栏 %1").arg(owner));
        }
    }

    QXmlStreamReader m_xml;
    int m_bands = 0;
    int m_objects = 0;
};

} // namespace

QSizeF TRmPage::paperSize() const
{
    // QPageSize gives portrait millimetres and landscape swaps them: A4 becomes 29700 × 21000
    // units.
    QSizeF s = pageSize.size(QPageSize::Millimeter) * Rm::kUnitsPerMm;
    if (orientation == QPageLayout::Landscape)
        s.transpose();
    return s;
}

TRmTemplate TRmTemplate::parse(const QByteArray &data)
{
    // kMaxFileSize is 1 << 20, i.e. 1048576 bytes; larger input is refused before any parsing.
    if (data.size() > kMaxFileSize)
        fail(QStringLiteral("文件过大"));
    return Reader(data).read();
}

TRmTemplate TRmTemplate::load(const QString &fileName)
{
    QFile f(fileName);
    // An open failure reports the file name and system reason without the template-error prefix.
    // The size is checked on the open file, so an oversized file is never read.
    if (!f.open(QIODevice::ReadOnly))
        throw ERmError(QStringLiteral("无法打开报表模板“%1”：%2").arg(fileName, f.errorString()));
    if (f.size() > kMaxFileSize)
        fail(QStringLiteral("文件过大"));
    return parse(f.readAll());
}
