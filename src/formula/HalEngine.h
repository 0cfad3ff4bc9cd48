#pragma once
#include "DynaVars.h"
#include "EventList.h"
#include "FunList.h"
#include "ByteHash.h"
#include "InternalVar.h"
#include "ResConstList.h"
#include <QByteArray>
#include <QHash>
#include <string_view>
#include <unordered_map>
#include <vector>

struct QMetaObject;

// The process-wide tables of the engine, made on first use in a fixed order:
// host routines, keywords, host variables (the shared Result first),
// named constants, known classes, event types.
class THalEngine
{
public:
    static THalEngine &Instance();

    TFunList &Routines() { return m_routines; }
    // Token code of an upper-cased keyword, 0 for any other word; name gets
    // the keyword's own text.
    qint32 KeywordCode(std::string_view upperWord, QByteArray &name) const
    {
        const auto it = m_keywords.find(upperWord);
        if (it == m_keywords.end())
            return 0;
        name = m_keywordNames[size_t(it->second.index)];
        return it->second.code;
    }
    TDynaVars &Variables() { return m_variables; }
    TInternalVar &Internal() { return m_internal; }
    TResConstList &Constants() { return m_constants; }
    const TResConstList &Constants() const { return m_constants; }
    TEventList &Events() { return m_events; }

    // Makes a class and its ancestors known by upper-cased name.
    void RegisterClass(const QMetaObject *meta);
    bool IsClassKnown(const QByteArray &name) const;
    // Upper-cased name of the parent of a known class; empty when none.
    QByteArray ParentClassNameByName(const QByteArray &name) const;
    static QByteArray ClassNameOf(const QMetaObject *meta);
    // Upper-cased class name of a registered class, kept from its registration.
    QByteArray UpperClassName(const QMetaObject *meta);

private:
    THalEngine();

    TFunList m_routines;
    struct Keyword
    {
        int index;
        qint32 code;
    };
    std::vector<QByteArray> m_keywordNames;
    std::unordered_map<std::string_view, Keyword, TByteHash> m_keywords;
    TDynaVars m_variables;
    TInternalVar m_internal;
    TResConstList m_constants;
    QHash<QByteArray, QByteArray> m_classes;  // name to parent name
    TEventList m_events;
    std::unordered_map<const QMetaObject *, QByteArray> m_registered;
};
