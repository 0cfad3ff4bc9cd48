/*
 * Compiles the source on the first CompileAndRun and keeps the program, so later calls only apply
 * the step budget and run. Reset drops the program, objects and identifiers and restores the
 * default settings.
 */
#include "HalRuner.h"
#include "HalCompiler.h"
#include "EngineError.h"
#include "HalEngine.h"
#include <new>
#include <QObject>

THalRuner::THalRuner(const QByteArray &source) : m_source(source)
{
}

void THalRuner::Reset(const QByteArray &source)
{
    m_source = source;
    m_owner = nullptr;
    m_objects.Clear();
    m_program.reset();
    m_keepIdentifiers = false;
    m_compileOnly = false;
    m_stepBudget = TBinProg::DefaultStepBudget;
    m_identifiers.Clear();
}

void THalRuner::AddComponent(const QByteArray &name, QObject *object)
{
    AddObject(name, THalEngine::Instance().UpperClassName(object->metaObject()), object);
}

void THalRuner::AddObject(const QByteArray &name, const QByteArray &className, QObject *object)
{
    m_objects.AddObject(name, className, object);
}

void THalRuner::CompileAndRun()
{
    try {
        compileAndRun();
    } catch (const std::bad_alloc &) {
        throw ELimitError(QStringLiteral("Out of memory"));
    }
}

void THalRuner::compileAndRun()
{
    if (!m_program) {
        THalCompiler compiler(m_source, m_owner, &m_objects);
        TProgImage image;
        try {
            image = compiler.CompileImage();
        } catch (...) {
            if (m_keepIdentifiers)
                m_identifiers.Assign(compiler.Identifiers());
            throw;
        }
        if (m_keepIdentifiers)
            m_identifiers.Assign(compiler.Identifiers());
        m_program = std::make_unique<TBinProg>(std::move(image));
        // The program uses the runner's own object collection, so objects added later are visible
        // to it.
        m_program->SetObjects(&m_objects);
    }
    // The budget is set before every run, so a new SetStepBudget takes effect even after
    // compiling.
    m_program->SetStepBudget(m_stepBudget);
    if (!m_compileOnly)
        m_program->Run();
}
