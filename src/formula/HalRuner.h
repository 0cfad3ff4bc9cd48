#pragma once
#include "BinProg.h"
#include "IdentList.h"
#include "ObjCollect.h"
#include <QByteArray>
#include <memory>

class QObject;

// Owns one compiled program of a formula component: compiles the source on
// the first run and only runs it afterwards. Names of objects are resolved
// when compiling; later runs register the objects again under the same
// handles.
class THalRuner
{
public:
    explicit THalRuner(const QByteArray &source);
    // Back to the state of a new runner for another source.
    void Reset(const QByteArray &source);

    void AddComponent(const QByteArray &name, QObject *object);
    void AddObject(const QByteArray &name, const QByteArray &className, QObject *object);
    tobjcollect &Objects() { return m_objects; }

    // Every failure, running out of memory included, is an engine error.
    void CompileAndRun();
    bool IsCompiled() const { return m_program != nullptr; }
    TBinProg *Program() { return m_program.get(); }

    void SetOwner(const QObject *owner) { m_owner = owner; }
    // Keeps a copy of the compiler's names (event handlers need it).
    void SetKeepIdentifiers(bool keep) { m_keepIdentifiers = keep; }
    void SetCompileOnly(bool only) { m_compileOnly = only; }
    void SetStepBudget(qint64 steps) { m_stepBudget = steps; }
    const TIdentList &Identifiers() const { return m_identifiers; }

private:
    void compileAndRun();

    QByteArray m_source;
    const QObject *m_owner = nullptr;
    tobjcollect m_objects;
    std::unique_ptr<TBinProg> m_program;
    bool m_keepIdentifiers = false;
    bool m_compileOnly = false;
    qint64 m_stepBudget = TBinProg::DefaultStepBudget;
    TIdentList m_identifiers;
};
