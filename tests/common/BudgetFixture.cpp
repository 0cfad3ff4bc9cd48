/*
 * Creates a fresh database file in a temporary folder, builds the schema in it and offers
 * chainable builders for test rows. Sections, items and lines go through a TBudgetStore made for
 * the current owner. Pictures, favourites and catalogue rows are written with direct SQL.
 */
#include "BudgetFixture.h"
#include "Schema.h"
#include "SqlExtensions.h"

TBudgetFixture::TBudgetFixture()
{
    // The SQL extensions are registered before the file is created or opened.
    TSqlExtensions::Register();
    m_file = m_dir.filePath(QStringLiteral("Rezavuvir.dat"));
    Database::createFile(m_file, QString()); // plain: quicker, and nothing secret here
    m_db.open(m_file, QString());
    TSchema::Create(m_db);
}

TBudgetFixture::~TBudgetFixture() = default;

// Only rows added afterwards go to this owner, because store() builds a new TBudgetStore from
// m_owner on each call.
TBudgetFixture &TBudgetFixture::Owner(const TBudgetOwner &owner)
{
    m_owner = owner;
    return *this;
}

Money::Qty TBudgetFixture::Qty(const char *text)
{
    // The text must parse, because the result is dereferenced: for example "2.5" in tests.
    return *Money::parseQty(QString::fromLatin1(text));
}

TBudgetItemRow TBudgetFixture::ItemRow(int xmId, const char *quantity, int pxBh)
{
    TBudgetItemRow r;
    r.XmID = xmId;
    // Example: xmId 10 gives code "X10".
    r.XmDm = QStringLiteral("X%1").arg(xmId);
    r.XmMc = QStringLiteral("项目%1").arg(xmId);
    r.XmDw = QStringLiteral("m2");
    r.XmGcl = Qty(quantity);
    r.PxBh = pxBh;
    return r;
}

TBudgetLineRow TBudgetFixture::LineRow(int clId, int cls, Money::Fen price, const char *amount, qint64 discount,
                                       int pxBh)
{
    TBudgetLineRow r;
    r.ClID = clId;
    r.ClMc = QStringLiteral("材料%1").arg(clId);
    r.ClDw = QStringLiteral("块");
    r.ClDj = price;
    r.ClZk = discount;
    r.ClSx = cls;
    r.ClSl = Qty(amount);
    r.PxBh = pxBh;
    return r;
}

TBudgetFixture &TBudgetFixture::Section(int fxId, const QString &name, int pxBh)
{
    store().InsertSection(fxId, name, pxBh);
    return *this;
}

TBudgetFixture &TBudgetFixture::Item(int fxId, int xmId, const char *quantity, int pxBh)
{
    store().InsertItem(fxId, ItemRow(xmId, quantity, pxBh));
    return *this;
}

TBudgetFixture &TBudgetFixture::Line(int fxId, int xmId, int clId, int cls, Money::Fen price, const char *amount,
                                     qint64 discount, int pxBh)
{
    store().InsertLine(fxId, xmId, LineRow(clId, cls, price, amount, discount, pxBh ? pxBh : clId));
    return *this;
}

TBudgetFixture &TBudgetFixture::Picture(int tpId, const QString &name, int kind, const QByteArray &bytes)
{
    // The same bytes and size fill both the full picture and the thumbnail. Folder and order are
    // 0.
    m_db.exec(QStringLiteral("INSERT INTO TpZl (TpID, TpMc, TpLx, YsTp, YsTpDx, SxTp, SxTpDx, TpMl, PxBh)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0)"),
              {tpId, name, kind, bytes, bytes.size(), bytes, bytes.size()});
    return *this;
}

TBudgetFixture &TBudgetFixture::Favourite(int khId, int tpId, int pxBh)
{
    // The favourite copies the picture's name from TpZl, so if no picture has that tpId, no row is
    // inserted.
    m_db.exec(QStringLiteral("INSERT INTO KhTp (KhID, KhTp, TpMc, PxBh) SELECT ?, TpID, TpMc, ? FROM TpZl"
                             " WHERE TpID = ?"),
              {khId, pxBh, tpId});
    return *this;
}

TBudgetFixture &TBudgetFixture::Material(int clId, int cls, Money::Fen price, qint64 discount)
{
    // Every material goes into folder 1 with a remark "备注<clId>" and sorts by its own id.
    m_db.exec(QStringLiteral("INSERT INTO ClZl (ClID, ClMl, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz,"
                             " ClTp, ClSm, ClGys, ClDl, PxBh) VALUES (?, 1, ?, ?, ?, '块', '', '', '', ?, ?, 0, 0, 0, 1, ?)"),
              {clId, QStringLiteral("材料%1").arg(clId), price, discount, cls, QStringLiteral("备注%1").arg(clId), clId});
    return *this;
}

TBudgetFixture &TBudgetFixture::CatalogueItem(int deId, const QList<QPair<int, const char *>> &lines,
                                              const QString &remark)
{
    m_db.exec(QStringLiteral("INSERT INTO DeZl (DeID, DeMl, DeDm, DeMc, DeDw, DeBz, DeSm, DeGys, PxBh)"
                             " VALUES (?, 1, ?, ?, 'm2', ?, 0, 0, ?)"),
              {deId, QStringLiteral("D%1").arg(deId), QStringLiteral("定额%1").arg(deId), remark, deId});
    int order = 0;
    // Lines are numbered 1, 2, … in the order given, and each amount is stored as its raw quantity
    // value.
    for (const auto &line : lines)
        m_db.exec(QStringLiteral("INSERT INTO DeClZl (DeID, ClID, ClSl, PxBh) VALUES (?, ?, ?, ?)"),
                  {deId, line.first, Qty(line.second).raw, ++order});
    return *this;
}
