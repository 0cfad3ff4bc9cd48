#pragma once
#include "ExprCompiler.h"
#include "ProgStream.h"

// The statement half of the compiler: the program frame, declarations
// (labels, variables, classes, routines), statements and the final checks.
// Compile() returns the program stream the machine loads.
class THalCompiler : public TExprCompiler
{
public:
    using TExprCompiler::TExprCompiler;

    // The program stream.
    QByteArray Compile();
    // The same program without its byte form, for loading straight away.
    TProgImage CompileImage();

private:
    void CompileProgram();
    void CompileDeclarations();
    void CompileLabelDeclarations();
    void CompileVarDeclarations();
    void CompileTypeDeclaration();
    void CompileClassBody(const QByteArray &className);
    bool CompileClassMembers();
    int CompileRoutineHeading();
    void CompileParameterList(int routine, bool declare);
    void SkipDirectives();
    void CompileRoutineBody(int routine);
    void CompileBlock();
    void CompileStatementInList();
    void CompileStatement();
    void CompileAssignment(const QByteArray &name);
    void CompileLabelStatement(const QByteArray &name);
    void CompileGoto();
    void CompileIf();
    void CompileWhile();
    void CompileRepeat();
    void CompileFor();
    void CheckRoutineBodies();
    TProgImage ProgramImage();

    int NewLinkedLabel();
    void PlaceLabel(int label) { m_labels.SetAddress(label, Here()); }

    bool m_lastWasLabel = false;
};
