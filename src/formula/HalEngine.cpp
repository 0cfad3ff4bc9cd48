/*
 * Holds the state every script shares as a single instance made on first use. That state is the
 * keyword table, the named constants, the variables with their internal store, and a registry of
 * Qt classes. RegisterClass walks a meta-object's superclass chain and records each class's
 * upper-cased name with its parent's name. Name lookups upper-case what they are given, so they
 * ignore case. UpperClassName caches each meta-object's name and registers the class on first
 * sight.
 */
#include "HalEngine.h"
#include <QMetaObject>
#include <QObject>
#include <iterator>

THalEngine &THalEngine::Instance()
{
    // A function-local static, built on the first call.
    static THalEngine engine;
    return engine;
}

// m_internal is given m_variables.
THalEngine::THalEngine() : m_internal(m_variables)
{
    static const struct { const char *name; qint32 code; } keywords[] = {
        {"PROGRAM", 1000}, {"LABEL", 1001}, {"GOTO", 1002}, {"VAR", 1003}, {"BEGIN", 1004},
        {"END", 1005}, {"AND", 1006}, {"OR", 1007}, {"XOR", 1008}, {"NOT", 1009},
        {"SHL", 1010}, {"SHR", 1011}, {"DIV", 1012}, {"MOD", 1013}, {"TRUE", 1014},
        {"FALSE", 1015}, {"IF", 1016}, {"THEN", 1017}, {"ELSE", 1018}, {"WHILE", 1019},
        {"REPEAT", 1020}, {"UNTIL", 1021}, {"FOR", 1022}, {"TO", 1023}, {"DOWNTO", 1024},
        {"DO", 1025}, {"NIL", 1027}, {"INITIALIZATION", 1031}, {"FINALIZATION", 1032},
        {"CLASS", 1033}, {"TYPE", 1034}, {"CONSTRUCTOR", 1035}, {"DESTRUCTOR", 1036},
        {"USES", 1037}, {"UNIT", 1038}, {"INTERFACE", 1039}, {"IMPLEMENTATION", 1040},
        {"PROCEDURE", 1041}, {"PRIVATE", 1042}, {"PUBLIC", 1043}, {"PROTECTED", 1044},
        {"PUBLISHED", 1045}, {"FUNCTION", 1046}, {"CONST", 1047}, {"PROPERTY", 1048},
        {"VIRTUAL", 1049}, {"OVERRIDE", 1050}, {"DYNAMIC", 1051}, {"RECORD", 1052},
        {"FORWARD", 1053}, {"INDEX", 1054}, {"READ", 1055}, {"WRITE", 1056},
        {"STORED", 1057}, {"DEFAULT", 1058}, {"ABSTRACT", 1059}, {"STDCALL", 1069},
    };
    // Each keyword maps to its position in m_keywordNames and to its token code. The map keys view
    // the string literals, which live for the whole program.
    m_keywordNames.reserve(std::size(keywords));
    for (const auto &k : keywords) {
        m_keywordNames.emplace_back(k.name);
        m_keywords.emplace(std::string_view(k.name), Keyword{int(m_keywordNames.size()) - 1, k.code});
    }

    // In name order: a constant's position is its token value.
    static const struct { const char *name; qint32 value; } constants[] = {
        {"MBLEFT", 0}, {"MBMIDDLE", 2}, {"MBRIGHT", 1}, {"QRBANDPRINTED", 1},
        {"QRBANDSIZECHANGE", 2}, {"QRMASTERDATAADVANCE", 0}, {"SSALT", 1}, {"SSCTRL", 2},
        {"SSDOUBLE", 6}, {"SSLEFT", 3}, {"SSMIDDLE", 5}, {"SSRIGHT", 4}, {"SSSHIFT", 0},
    };
    // A constant's token value is its position in this list; the listed number is the value it
    // yields.
    for (const auto &c : constants)
        m_constants.RegisterConstant(c.name, TVariant::FromInt(c.value));
}

QByteArray THalEngine::ClassNameOf(const QMetaObject *meta)
{
    return QByteArray(meta->className()).toUpper();
}

void THalEngine::RegisterClass(const QMetaObject *meta)
{
    // Records the meta-object's name the first time only. For example, a first class with QObject
    // as its base adds its own name with QOBJECT as parent, then QOBJECT with an empty parent. A
    // later class stops at QOBJECT, already present.
    if (m_registered.count(meta) || !m_registered.emplace(meta, ClassNameOf(meta)).second)
        return;
    for (; meta; meta = meta->superClass()) {
        const QByteArray name = ClassNameOf(meta);
        // The rest of the chain was recorded when this class was.
        if (m_classes.contains(name))
            return;
        m_classes.insert(name, meta->superClass() ? ClassNameOf(meta->superClass()) : QByteArray());
    }
}

bool THalEngine::IsClassKnown(const QByteArray &name) const
{
    return m_classes.contains(UpperName(name));
}

QByteArray THalEngine::ParentClassNameByName(const QByteArray &name) const
{
    // Empty for an unknown class and for one with no parent.
    return m_classes.value(UpperName(name));
}

QByteArray THalEngine::UpperClassName(const QMetaObject *meta)
{
    const auto it = m_registered.find(meta);
    // A meta-object met before returns its cached name.
    if (it != m_registered.end())
        return it->second;
    // Registering fills m_registered, so the lookup below finds the name.
    RegisterClass(meta);
    return m_registered[meta];
}
