/*
 * Checks the tables that map names to things: variable providers in TDynaVars (both the engine's
 * shared one and a fresh one), label linking in TIDLabelList, objects in tobjcollect and
 * identifiers in TIdentList. Names match without regard to case throughout. A second registration
 * of an already known name returns the first one's slot.
 */
#include "DynaVars.h"
#include "HalEngine.h"
#include "IDLabelList.h"
#include "IdentList.h"
#include "InternalVar.h"
#include "ObjCollect.h"
#include <QObject>
#include <gtest/gtest.h>

namespace {

// Builds a resolver that answers id for name in any letter case and -1 for anything else.
// FindVariable takes -1 to mean this provider does not know the name.
TDynaVarItem::Resolver knows(const QString &name, int id)
{
    return [name, id](const QString &s) { return s.compare(name, Qt::CaseInsensitive) == 0 ? id : -1; };
}

TEST(NameTables, SharedResultIsTheFirstProvider)
{
    THalEngine &engine = THalEngine::Instance();
    int provider = -1, id = -1;
    for (const char *name : {"Result", "RESULT", "result"}) {
        ASSERT_TRUE(engine.Variables().FindVariable(QString::fromLatin1(name), nullptr, provider, id));
        EXPECT_EQ(provider, 0);
        EXPECT_EQ(id, 0);
    }
    // Slot 5 reads 0 before the write, and writing 9 to it must leave Result with the kind it had.
    TInternalVar &internal = engine.Internal();
    EXPECT_EQ(internal.GetValue(5).intValue(), 0);
    const TVariant before = internal.Result();
    internal.SetValue(5, TVariant::FromInt(9));
    EXPECT_EQ(internal.Result().kind(), before.kind());
}

TEST(NameTables, ProviderIdsSurviveRemovalAndScopesAreRespected)
{
    TDynaVars vars;
    QObject compA, compB;
    auto value = [](int v) { return [v](int) { return TVariant::FromInt(v); }; };
    auto ignore = [](int, const TVariant &) {};
    const int shared = vars.RegisterVarProvider("shared", value(1), ignore, knows("X", 0));
    const int early = vars.RegisterVarProvider("early", value(2), ignore, knows("Y", 0));
    const int ownA = vars.RegisterComponentVarProvider("A", &compA, value(3), ignore, knows("X", 7));
    int provider = -1, id = -1;
    // The latest provider wins, but only for its own component.
    ASSERT_TRUE(vars.FindVariable("x", &compA, provider, id));
    EXPECT_EQ(provider, ownA);
    EXPECT_EQ(id, 7);
    // compB is not the component ownA was registered for, so the lookup passes over ownA and
    // reaches the shared provider, the first one that knows X.
    ASSERT_TRUE(vars.FindVariable("x", &compB, provider, id));
    EXPECT_EQ(provider, shared);
    EXPECT_FALSE(vars.FindVariable("z", &compA, provider, id));

    // Removing a provider leaves its slot empty rather than shifting the later ones down, so ownA
    // keeps its id.
    vars.UnregisterVarProviderAt(early);
    EXPECT_EQ(vars.At(early), nullptr);
    ASSERT_NE(vars.At(ownA), nullptr);
    EXPECT_EQ(vars.At(ownA)->getter(0).intValue(), 3);  // its id did not move
    const int later = vars.RegisterVarProvider("later", value(4), ignore, knows("Y", 0));
    EXPECT_NE(later, early);  // ids are never reused
}

TEST(NameTables, LabelsLinkWhenPlacedAndReferenced)
{
    TIDLabelList labels;
    const int a = labels.NewLabel();
    // A label that was only created counts as linked. Once it has an address, it also needs a
    // reference before AllLinked() holds again.
    EXPECT_TRUE(labels.AllLinked());
    labels.SetAddress(a, 4);
    EXPECT_FALSE(labels.AllLinked());
    labels.MarkReferenced(a);
    EXPECT_TRUE(labels.AllLinked());
}

TEST(NameTables, FirstRegistrationOfANameWins)
{
    QObject first, second;
    tobjcollect objects;
    EXPECT_EQ(objects.AddObject("Edit1", "QObject", &first), 0);
    // EDIT1 matches Edit1 whatever the case, so the second call returns slot 0 and the first
    // object stays.
    EXPECT_EQ(objects.AddObject("EDIT1", "QObject", &second), 0);
    EXPECT_EQ(objects.Object(objects.FindObject("edit1")), &first);
    {
        QObject gone;
        objects.AddObject("Gone", "QObject", &gone);
    }
    EXPECT_EQ(objects.Object(objects.FindObject("GONE")), nullptr);  // never a dangling pointer

    TIdentList idents;
    EXPECT_EQ(idents.AddIdent("foo", 1), 0);
    EXPECT_EQ(idents.AddIdent("FOO", 2), 0);
    qint32 v = 0;
    ASSERT_TRUE(idents.FindValue("Foo", v));
    EXPECT_EQ(v, 1);
}

} // namespace
