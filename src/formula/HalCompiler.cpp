/*
 * Compiles a Pascal-like script by recursive descent into a code image. The image holds the
 * constants, one address per label, and the code. The program starts with a jump over the routine
 * bodies, which are compiled in place among the declarations, then the main block, then opStop.
 * Jumps name labels rather than addresses. PlaceLabel records a label's address as Here(), and the
 * final checks require every routine label to be placed and every label to be linked. Registers
 * come from NewReg, and m_nextReg, m_highReg and m_tempBase track the free, highest and
 * routine-base registers as scopes nest.
 */
#include "HalCompiler.h"
#include "HalEngine.h"
#include "ObjCollect.h"
#include "OpCode.h"
#include "ProgStream.h"

QByteArray THalCompiler::Compile()
{
    // The same image as CompileImage, serialized by TProgStream.
    return TProgStream::Write(CompileImage());
}

TProgImage THalCompiler::CompileImage()
{
    CompileProgram();
    // Runs only after the whole text is compiled, so a later body can still satisfy an earlier
    // heading.
    CheckRoutineBodies();
    if (!m_labels.AllLinked())
        SyntaxError(QStringLiteral("Link Error"));
    return ProgramImage();
}

// Hands the compiler's tables over; the compiler is done with them.
TProgImage THalCompiler::ProgramImage()
{
    TProgImage image;
    image.constants = m_consts.TakeValues();
    image.labels.reserve(size_t(m_labels.Count()));
    // The image keeps only each label's address, indexed by label number, which is what jump
    // operands refer to.
    for (int i = 0; i < m_labels.Count(); ++i)
        image.labels.push_back(m_labels.At(i).address);
    image.code = m_code.TakeItems();
    return image;
}

int THalCompiler::NewLinkedLabel()
{
    // Marked as referenced at once, because the compiler always emits a jump to such a label and
    // places it itself.
    const int label = m_labels.NewLabel();
    m_labels.MarkReferenced(label);
    return label;
}

// A routine declared in a class or with "forward" that never got a body would
// be entered at a label that was never placed.
void THalCompiler::CheckRoutineBodies()
{
    for (int i = 0; i < m_idents.Count(); ++i) {
        const TIdentListItem &item = m_idents.Item(i);
        // kind 1 marks a routine, whose value is its entry label.
        if (item.kind == 1 && !m_labels.At(item.value).placed)
            SyntaxError(QStringLiteral("Unsatisfied forward declaration: %1").arg(Text(m_idents.Name(i))));
    }
}

void THalCompiler::CompileProgram()
{
    const int main = NewLinkedLabel();
    // The main label is placed only after the declarations, so this jump skips every routine body
    // compiled between them.
    Emit(opJmp, main, 0);  // routines come first; execution jumps over them
    // The header is optional and its name is read and then ignored.
    if (Peek().is(kwProgram) || Peek().is(kwUnit)) {
        Next();
        ExpectIdentifier(QStringLiteral("Program name expected"));
        ExpectSemicolon();
    }
    CompileDeclarations();
    PlaceLabel(main);
    CompileBlock();
    // The token is consumed without being checked.
    Next();  // the final "."
    Emit(opStop, 0, 0);
}

void THalCompiler::CompileDeclarations()
{
    // Stops at BEGIN, or at END, in which case CompileBlock accepts the bare "end" and "end." is
    // an empty program.
    while (!Peek().is(kwBegin) && !Peek().is(kwEnd)) {
        switch (Next().code) {
        case kwLabel: CompileLabelDeclarations(); break;
        case kwVar: CompileVarDeclarations(); break;
        case kwType:
            while (Peek().is(tkIdent))
                CompileTypeDeclaration();
            break;
        case kwUses:
            // Alternates between a name and a separator. "uses A, B;" reads A, ',', B, then ';',
            // which ends the loop.
            do
                Next();
            while (Next().is(','));
            break;
        case kwInterface:
        // Section markers are accepted and ignored.
        case kwImplementation: break;
        case kwProcedure:
        case kwFunction: CompileRoutineBody(CompileRoutineHeading()); break;
        default: SyntaxError(QStringLiteral("Error in declaration block"));
        }
    }
}

void THalCompiler::CompileLabelDeclarations()
{
    for (;;) {
        const QByteArray name = ExpectIdentifier(QStringLiteral("Label name expected"));
        if (m_labelNames.IndexOf(name) >= 0)
            SyntaxError(QStringLiteral("Label <%1> already defined").arg(Text(name)));
        // Label names live in their own table, which maps each name to its label number; the label
        // statement places it later.
        m_labelNames.AddIdent(name, m_labels.NewLabel());
        const TToken &t = Next();
        if (t.is(';'))
            return;
        if (!t.is(','))
            SyntaxError(QStringLiteral("Comma or delimeter expected"));
    }
}

void THalCompiler::CompileVarDeclarations()
{
    do {
        QList<int> declared;
        int names = 0;
        for (;;) {
            const QByteArray name = ExpectIdentifier(QStringLiteral("Variable name expected"));
            if (LookupIdent(name) >= 0)
                SyntaxError(QStringLiteral("Variable <%1> already defined").arg(Text(name)));
            // Every name counts toward the limit, including object names that are not declared.
            if (++names > ListLimit)
                SyntaxError(QStringLiteral("Too many variables in one list (at most %1)").arg(ListLimit));
            // A name that matches a registered object gets no register, so later uses resolve to
            // the object.
            if (!m_objects || m_objects->FindObject(name) < 0)  // an object's name refers to the object
                declared << DeclareIdent(name, NewReg());
            const TToken &t = Next();
            if (t.is(':'))
                break;
            if (!t.is(','))
                SyntaxError(QStringLiteral("Error in variable declaration block"));
        }
        // The type name is any next token, unchecked, stored on each variable of this group.
        const QByteArray typeName = Next().ValueText();
        for (int position : declared)
            m_idents.Item(position).typeName = typeName;
        ExpectSemicolon();
    } while (!Peek().isKeyword());
}

void THalCompiler::CompileTypeDeclaration()
{
    // The class name itself is not declared as an identifier; it only names the scope of its
    // members.
    const QByteArray name = Next().ValueText();
    if (!Next().is('='))
        SyntaxError(QStringLiteral("%1 declaration  error").arg(Text(name)));
    const TToken &kind = Next();
    if (!kind.is(kwClass) && !kind.is(kwRecord))
        SyntaxError(QStringLiteral("Only class declarations allowed"));
    CompileClassBody(name);
}

void THalCompiler::CompileClassBody(const QByteArray &className)
{
    const int saved = m_scope;
    // Members and method headings declared here go into the class's scope under the root.
    m_scope = m_idents.ScopeOf(TIdentList::Root, className);
    // The parent's name is read and discarded.
    if (Peek().is('(')) {
        Next();
        ExpectIdentifier(QStringLiteral("Parent name expected"));
        if (!Next().is(')'))
            SyntaxError(QStringLiteral(") Expected"));
    }
    for (;;) {
        const TToken &t = Peek();
        // A bare ';' ends the declaration; with members present, END and ';' end it.
        if (t.is(';')) {
            Next();
            break;
        }
        if (t.is(kwEnd)) {
            Next();
            ExpectSemicolon();
            break;
        }
        if (t.is(kwPrivate) || t.is(kwPublic) || t.is(kwProtected) || t.is(kwPublished))
            Next();
        else if (!CompileClassMembers())
            // Anything else (constructor, a number, the end of the text) would
            // otherwise be met again and again.
            SyntaxError(QStringLiteral("Error in class declaration: %1").arg(Text(Peek().ValueText())));
    }
    m_scope = saved;
}

// Returns false when no member was read.
bool THalCompiler::CompileClassMembers()
{
    bool any = false;
    for (;;) {
        const TToken &t = Peek();
        if (t.is(tkIdent)) {
            // One call may read several field groups, since it stops only at a keyword.
            CompileVarDeclarations();
        } else if (t.is(kwProcedure) || t.is(kwFunction)) {
            Next();
            // Only the heading is read. The routine stays unplaced until a later body under the
            // same name, or CheckRoutineBodies reports it.
            CompileRoutineHeading();
        } else if (t.is(kwProperty)) {
            SyntaxError(QStringLiteral("Properties not implemented"));
        } else {
            return any;
        }
        any = true;
    }
}

int THalCompiler::CompileRoutineHeading()
{
    QByteArray name = ExpectIdentifier();
    while (Peek().is('.')) {
        Next();
        // "TFoo.Bar" becomes one dotted name.
        name += '.' + ExpectIdentifier();
    }
    int routine = LookupIdent(name);
    const bool isNew = routine < 0;
    // Only a routine may be named again (forward or class headings); any other identifier under
    // the name is an error.
    if (!isNew && m_idents.Item(routine).kind != 1)
        SyntaxError(QStringLiteral("Identifier <%1> already defined").arg(Text(name)));
    if (isNew) {
        // A new routine's value is a fresh, unplaced label, its entry point.
        routine = DeclareIdent(name, m_labels.NewLabel());
        m_idents.Item(routine).kind = 1;
    }
    if (Peek().is('(')) {
        ExpectOpenBracket();
        // A repeated heading's list is read but not recorded, so the first heading's parameters
        // and registers stay.
        CompileParameterList(routine, isNew);
        ExpectCloseBracket();
    }
    if (Peek().is(':')) {
        Next();
        const QByteArray resultType = Next().ValueText();
        if (isNew)
            m_idents.Item(routine).typeName = resultType;
    }
    if (isNew) {
        // Each routine gets its own RESULT register in its scope, the same scope its parameters
        // and locals use.
        m_idents.AddIdentAt(m_idents.ScopeOfIdent(routine), "RESULT", NewReg());
    }
    ExpectSemicolon();
    // At most two directives, each followed by ';', as in "virtual; abstract;".
    SkipDirectives();
    return routine;
}

void THalCompiler::CompileParameterList(int routine, bool declare)
{
    const int scope = m_idents.ScopeOfIdent(routine);
    while (!Peek().is(')')) {
        bool isVar = false;
        if (Peek().is(kwVar) || Peek().is(kwConst)) {
            // Only VAR makes a parameter a variable; CONST and bare names are taken as values.
            isVar = Next().is(kwVar);
        } else if (!Peek().is(tkIdent)) {
            Next();
            SyntaxError(QStringLiteral("Method parameters declaration error"));
        }
        QList<int> group;
        for (;;) {
            const QByteArray param = ExpectIdentifier();
            if (declare) {
                TIdentListItem &item = m_idents.Item(routine);
                // Checked before adding, so the count never passes MaxParams.
                if (item.paramCount == TIdentListItem::MaxParams)
                    SyntaxError(QStringLiteral("Too many parameters (at most %1)").arg(TIdentListItem::MaxParams));
                group << m_idents.AddIdentAt(scope, param, NewReg());
                ++item.paramCount;
                item.paramNames << param;
                item.paramIsVar << isVar;
            }
            if (!Peek().is(','))
                break;
            Next();
        }
        if (!Next().is(':'))
            SyntaxError(QStringLiteral("Method declaration error"));
        const QByteArray typeName = Next().ValueText();
        for (int position : group)
            m_idents.Item(position).typeName = typeName;
        // Groups are separated by ';', and the last one ends at ')'.
        if (!Peek().is(')'))
            ExpectSemicolon();
    }
}

void THalCompiler::SkipDirectives()
{
    for (int i = 0; i < 2; ++i) {
        const qint32 code = Peek().code;
        if (code != kwVirtual && code != kwOverride && code != kwDynamic && code != kwAbstract
            && code != kwStdCall)
            return;
        Next();
        ExpectSemicolon();
    }
}

void THalCompiler::CompileRoutineBody(int routine)
{
    // A forward routine leaves its label unplaced until a later heading with a body.
    if (Peek().is(kwForward)) {
        Next();
        ExpectSemicolon();
        return;
    }
    // Routines nest through their declarations: bounded like expressions.
    const DepthGuard guard(*this);
    const int saved = m_scope, savedBase = m_tempBase;
    m_scope = m_idents.ScopeOfIdent(routine);
    // Nested routines are compiled before this body's label is placed, so their code lies before
    // this entry point and is never run into.
    CompileDeclarations();
    const int label = m_idents.Item(routine).value;
    PlaceLabel(label);
    m_labels.MarkReferenced(label);
    // Temporaries start above every register allocated so far: parameters, RESULT and locals.
    m_tempBase = m_nextReg;
    CompileBlock();
    ExpectSemicolon();
    m_scope = saved;
    m_tempBase = savedBase;
    // Restarting from the high-water mark keeps later code off any register this body used.
    m_nextReg = m_highReg;  // the body keeps its temporaries: nothing after it reuses them
    Emit(opRet, 0, 0);
}

void THalCompiler::CompileBlock()
{
    const TToken &first = Next();
    // A bare END is an empty block.
    if (first.is(kwEnd))
        return;
    if (!first.is(kwBegin))
        SyntaxError(QStringLiteral("BEGIN expected"));
    // tkEnd stops the loop at the end of the text, so a missing END reports an error instead of
    // looping.
    while (!Peek().is(kwEnd) && !Peek().is(tkEnd))
        CompileStatementInList();
    if (!Next().is(kwEnd))
        SyntaxError(QStringLiteral("END expected"));
}

void THalCompiler::CompileStatementInList()
{
    m_lastWasLabel = false;
    CompileStatement();
    if (Peek().is(';')) {
        Next();
        return;
    }
    // A label needs no semicolon. "L: x:=1;" places L, then the caller's loop compiles x:=1. No
    // semicolon is needed before END or UNTIL either.
    if (m_lastWasLabel || Peek().is(kwEnd) || Peek().is(kwUntil))
        return;
    ExpectSemicolon();
}

void THalCompiler::CompileStatement()
{
    DepthGuard guard(*this);
    m_lastWasLabel = false;
    switch (Peek().code) {
    case tkIdent: {
        // After a name, ':=' means assignment, ':' alone means a label, and anything else means a
        // call statement.
        const QByteArray name = ReadDottedName(Next().text);
        if (!Peek().is(':')) {
            CompileCall(name, true);
            return;
        }
        Next();
        if (Peek().is('=')) {
            Next();
            CompileAssignment(name);
        } else {
            CompileLabelStatement(name);
        }
        return;
    }
    case kwGoto: CompileGoto(); return;
    case kwBegin: CompileBlock(); return;
    case kwIf: CompileIf(); return;
    case kwWhile: CompileWhile(); return;
    case kwRepeat: CompileRepeat(); return;
    case kwFor: CompileFor(); return;
    // The token is consumed so the message can name it.
    default: SyntaxError(QStringLiteral("Unknown identifier: %1").arg(Text(Next().ValueText())));
    }
}

void THalCompiler::CompileAssignment(const QByteArray &name)
{
    const int ident = LookupIdent(name);
    // kind 0 is a script variable, whose value is its register.
    if (ident >= 0 && m_idents.Item(ident).kind == 0) {
        const int target = m_idents.Item(ident).value;
        Emit(opMove, target, CompileTempExpression());
        return;
    }
    int provider = 0, id = 0;
    if (FindHostVariable(name, provider, id)) {
        const int value = CompileTempExpression();
        // A two-word instruction: the variable's id and provider, then an operand word carrying
        // the value's register.
        Emit(opSetVar, id, provider);
        Emit(opOperand, value, 0);
        return;
    }
    // Dotted names look for a host setter named with "_SET" appended, so "A.B" looks up "A.B_SET".
    const int setter = name.contains('.') ? FindHostRoutine(name + "_SET") : -1;
    if (setter >= 0) {
        const qint32 hostObject = m_hostObject;
        const bool inReg = m_hostObjectInReg;
        const int value = CompileTempExpression();
        m_hostObject = hostObject;  // the value's own dotted names may have changed it
        m_hostObjectInReg = inReg;
        EmitHostObject();
        // The host object's register and the setter's position go in the call; the next word
        // carries the value's register as its one argument.
        Emit(opHostCall, PeekReg(), setter);
        Emit(value, 0, 0);
        return;
    }
    SyntaxError(QStringLiteral("Variable <%1> not defined").arg(Text(name)));
}

void THalCompiler::CompileLabelStatement(const QByteArray &name)
{
    qint32 label = 0;
    // Only labels declared in a LABEL section can be placed or jumped to.
    if (!m_labelNames.FindValue(name, label))
        SyntaxError(QStringLiteral("Label <%1> not defined").arg(Text(name)));
    PlaceLabel(label);
    m_lastWasLabel = true;
}

void THalCompiler::CompileGoto()
{
    Next();
    const QByteArray name = ExpectIdentifier(QStringLiteral("Label name expected"));
    qint32 label = 0;
    if (!m_labelNames.FindValue(name, label))
        SyntaxError(QStringLiteral("Label <%1> not defined").arg(Text(name)));
    // The label may be placed later in the text; the link check after compiling catches one that
    // is never placed.
    m_labels.MarkReferenced(label);
    Emit(opJmp, label, 0);
}

void THalCompiler::CompileIf()
{
    Next();
    const int condition = CompileTempExpression();
    const int elseLabel = NewLinkedLabel();
    // Jumps to the else label when the condition is zero.
    Emit(opJZ, condition, elseLabel);
    if (!Next().is(kwThen))
        SyntaxError(QStringLiteral("THEN expected"));
    CompileStatement();
    // With ';' or END next there is no ELSE branch, so the else label falls right after the THEN
    // statement. Any other token must be ELSE.
    if (Peek().is(';') || Peek().is(kwEnd)) {
        PlaceLabel(elseLabel);
        return;
    }
    if (!Next().is(kwElse))
        SyntaxError(QStringLiteral("ELSE expected"));
    const int done = NewLinkedLabel();
    // The THEN branch jumps over the ELSE branch.
    Emit(opJmp, done, 0);
    PlaceLabel(elseLabel);
    CompileStatement();
    PlaceLabel(done);
}

void THalCompiler::CompileWhile()
{
    Next();
    const int top = NewLinkedLabel();
    PlaceLabel(top);
    const int done = NewLinkedLabel();
    // The condition sits below the top label, so it is evaluated again on every pass.
    Emit(opJZ, CompileTempExpression(), done);
    if (!Next().is(kwDo))
        SyntaxError(QStringLiteral("DO expected"));
    CompileStatement();
    Emit(opJmp, top, 0);
    PlaceLabel(done);
}

void THalCompiler::CompileRepeat()
{
    Next();
    const int top = NewLinkedLabel();
    PlaceLabel(top);
    while (!Peek().is(kwUntil) && !Peek().is(tkEnd))
        CompileStatementInList();
    if (!Next().is(kwUntil))
        SyntaxError(QStringLiteral("UNTIL Expected"));
    // Jumps back while the condition is zero, so the loop ends once it holds.
    Emit(opJZ, CompileTempExpression(), top);
}

// The limit is compiled at the top of the loop, so it is evaluated again on
// every pass.
void THalCompiler::CompileFor()
{
    Next();
    const QByteArray name = ExpectIdentifier(QStringLiteral("Variable name expected"));
    const int ident = LookupIdent(name);
    if (ident < 0 || m_idents.Item(ident).kind != 0)
        SyntaxError(QStringLiteral("Variable <%1> not defined").arg(Text(name)));
    const int var = m_idents.Item(ident).value;
    if (!Next().is(':'))
        SyntaxError(QStringLiteral("Colon expected"));
    if (!Next().is('='))
        SyntaxError(QStringLiteral("= expected"));
    // The start value is stored once, before the top label.
    Emit(opMove, var, CompileTempExpression());
    // The direction is read here but only checked after DO.
    const qint32 direction = Next().code;
    const int top = NewLinkedLabel();
    const int done = NewLinkedLabel();
    PlaceLabel(top);
    // Saved so the registers of the limit and the test are free again for the body.
    const int saved = m_nextReg;
    const int last = CompileExpression();
    // test is the next free register, which copies the variable and then receives the comparison
    // that opJZ checks.
    const int test = PeekReg();
    Emit(opMove, test, var);
    if (!Next().is(kwDo))
        SyntaxError(QStringLiteral("DO expected"));
    if (direction != kwTo && direction != kwDownTo)
        SyntaxError(QStringLiteral("TO or DOWNTO expected"));
    Emit(direction == kwTo ? opLE : opGE, test, last);
    Emit(opJZ, test, done);
    m_nextReg = saved;
    CompileStatement();
    // Example: "for i:=1 to 3" runs the body with i = 1, 2 and 3; at i = 4 the test fails and i
    // stays 4 after the loop.
    Emit(direction == kwTo ? opInc : opDec, var, 0);
    Emit(opJmp, top, 0);
    PlaceLabel(done);
}
