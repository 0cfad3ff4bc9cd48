#pragma once
// The library fixture with helpers that store material folders, materials,
// work items and their material lines the way the catalogue holds them.
#include "LibraryFixture.h"
#include "Money.h"

class CatalogueFixture : public LibraryFixture
{
protected:
    void addFolder(int id, const QString &name, int parent, int order)
    {
        db().exec(QStringLiteral("INSERT INTO ClMl (MlID, MlMc, FqMl, PxBh) VALUES (?, ?, ?, ?)"),
                  {id, name, parent, order});
    }
    void addMaterial(int id, int folder, const QString &name, qint64 price, int discount, int cls, int order,
                     int sm = 0, int gys = 0)
    {
        db().exec(QStringLiteral("INSERT INTO ClZl (ClID, ClMl, ClMc, ClDj, ClZk, ClDw, ClPp, ClGg, ClCd, ClSx, ClBz,"
                                 " ClTp, ClSm, ClGys, ClDl, PxBh) VALUES (?, ?, ?, ?, ?, '块', '品牌', '规格', '产地', ?,"
                                 " '', 0, ?, ?, 0, ?)"),
                  {id, folder, name, price, discount, cls, sm, gys, order});
    }
    void addItem(int id, const QString &code, const QString &name, int order, int sm = 0, int gys = 0)
    {
        db().exec(QStringLiteral("INSERT INTO DeZl (DeID, DeMl, DeDm, DeMc, DeDw, DeBz, DeSm, DeGys, PxBh)"
                                 " VALUES (?, 1, ?, ?, '平方米', '', ?, ?, ?)"),
                  {id, code, name, sm, gys, order});
    }
    // amount: the decimal text of the amount per unit of the item.
    void addLine(int deId, int clId, const char *amount, int order)
    {
        db().exec(QStringLiteral("INSERT INTO DeClZl (DeID, ClID, ClSl, PxBh) VALUES (?, ?, ?, ?)"),
                  {deId, clId, Money::parseQty(QString::fromLatin1(amount))->raw, order});
    }
    void addTextDocument(int id, const QString &text)
    {
        addDocument(id, text, text.toUtf8(), text);
    }
};
