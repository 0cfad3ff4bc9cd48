#pragma once
#include "DynaVars.h"
#include "EventList.h"
#include "FunList.h"
#include "IdentList.h"
#include "InternalVar.h"
#include "ResConstList.h"
#include <QByteArray>
#include <QHash>

struct QMetaObject;

// The process-wide tables of the engine, made on first use in a fixed order:
// host routines, keywords, host variables (the shared Result first),
// named constants, known classes, event types.
class THalEngine
{
public:
    static THalEngine &Instance();

    TFunList &Routines() { return m_routines; }
    const TIdentList &Keywords() const { return m_keywords; }
    TDynaVars &Variables() { return m_variables; }
    TInternalVar &Internal() { return m_internal; }
    TResConstList &Constants() { return m_constants; }
    TEventList &Events() { return m_events; }

    // Makes a class and its ancestors known by upper-cased name.
    void RegisterClass(const QMetaObject *meta);
    bool IsClassKnown(const QByteArray &name) const;
    // Upper-cased name of the parent of a known class; empty when none.
    QByteArray ParentClassNameByName(const QByteArray &name) const;
    static QByteArray ClassNameOf(const QMetaObject *meta);

private:
    THalEngine();

    TFunList m_routines;
    TIdentList m_keywords;
    TDynaVars m_variables;
    TInternalVar m_internal;
    TResConstList m_constants;
    QHash<QByteArray, QByteArray> m_classes;  // name to parent name
    TEventList m_events;
};
