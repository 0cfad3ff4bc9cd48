/*
 * Exercises THalComp, which wraps an expression into a three-line script, compiles it and runs it
 * on the engine. It also exercises THalEvent, which routes a form's events into procedures of a
 * compiled script. SetExpression or SetScript changes the source, and EvaluateScript recompiles
 * after such a change and then runs. The result is the engine's shared Result, so tests reset it
 * with setShared when a value must come from their own run. In every test here, host variable
 * callbacks, a control link and an event link are set before Loaded is called.
 */
#include "Clicker.h"
#include "ScriptHelpers.h"
#include "HalComp.h"
#include "HalEvent.h"
#include "HalRuner.h"
#include <gtest/gtest.h>

namespace {

// Overwrites the engine-wide Result that every component's run shares.
void setShared(const TVariant &v) { THalEngine::Instance().Internal().SetResult(v); }

// Returns the engine error's message, or an empty string when the run succeeds; other exceptions
// pass through to the test.
std::string errorOf(THalComp &comp)
{
    try {
        comp.EvaluateScript();
    } catch (const EEngineError &e) {
        return e.message().toStdString();
    }
    return {};
}

TEST(HalComp, EvaluatesExpressions)
{
    THalComp comp;
    comp.SetExpression("12345*5*0.01");
    const TVariant r = comp.EvaluateScript();
    EXPECT_EQ(r.kind(), TVariant::Kind::Double);
    EXPECT_DOUBLE_EQ(r.doubleValue(), 617.25);
    EXPECT_EQ(comp.Script(), QStringList({"begin", "Result:=12345*5*0.01;", "end."}));

    // A trailing semicolon is dropped before the line adds its own, so the line never ends in two.
    comp.SetExpression("1+2;");
    EXPECT_EQ(comp.Script()[1], "Result:=1+2;");
    EXPECT_EQ(comp.EvaluateScript().intValue(), 3);
    // An empty expression leaves the script and its program as they were.
    comp.SetExpression("");
    EXPECT_EQ(comp.Script()[1], "Result:=1+2;");
    // Clearing the shared Result first shows that the 3 comes from running the kept program, not
    // from a leftover value.
    setShared(TVariant());
    EXPECT_EQ(comp.EvaluateScript().intValue(), 3);
    EXPECT_EQ(comp.Script()[1], "Result:=1+2;");
}

// Scripts are compiled from the bytes of the Chinese code page, so strings
// compare, and are shown, as that code page has them.
TEST(HalComp, ChineseTextIsInTheCodePage)
{
    THalComp comp;
    comp.SetExpression("'啊'<'吧'");  // B0A1 < B0C9, though U+554A > U+5427
    EXPECT_TRUE(comp.EvaluateScript().boolValue());
    comp.SetExpression("'材料'+'费'");
    const TVariant r = comp.EvaluateScript();
    // The string value holds the code page's bytes, and ToDisplay decodes them back to the text.
    EXPECT_EQ(r.stringValue(), QByteArray("\xb2\xc4\xc1\xcf\xb7\xd1"));
    EXPECT_EQ(r.ToDisplay(), "材料费");
}

TEST(HalComp, CompileErrorsCarryTheLine)
{
    THalComp comp;
    comp.SetExpression("12345*5%");
    EXPECT_EQ(errorOf(comp), "Syntax error in  (2): \r\nOperator delimeter expected.");
    EXPECT_EQ(errorOf(comp), "Syntax error in  (2): \r\nOperator delimeter expected.");  // and again
    comp.SetExpression("1; ");
    EXPECT_EQ(errorOf(comp), "Syntax error in  (2): \r\nUnknown identifier: 0.");
    comp.SetExpression("\u6750\u6599\u8d39*2");
    EXPECT_EQ(errorOf(comp), "Syntax error in  (2): \r\nBad identifier <\u6750\u6599\u8d39>.");
    comp.SetExpression("1/0");
    // Run-time faults are not turned into syntax messages; they throw their own exception types.
    EXPECT_THROW(comp.EvaluateScript(), EZeroDivide);
    comp.SetExpression("1 div 0");
    EXPECT_THROW(comp.EvaluateScript(), EDivByZero);
}

TEST(HalComp, SharesResultAndKeepsRegistersBetweenRuns)
{
    THalComp first, fresh;
    first.SetExpression("41+1");
    EXPECT_EQ(first.EvaluateScript().intValue(), 42);
    EXPECT_EQ(fresh.EvaluateScript().intValue(), 42);  // "begin end." leaves the shared Result

    THalComp counter;
    const QStringList script{"var n: Integer;", "begin n := n + 1; Result := n end."};
    counter.SetScript(script);
    // n starts at 0 in a fresh program and keeps its value between runs, so the same program
    // counts 1, then 2.
    EXPECT_EQ(counter.EvaluateScript().intValue(), 1);
    EXPECT_EQ(counter.EvaluateScript().intValue(), 2);
    counter.SetScript(script);  // a change recompiles and starts the registers afresh
    EXPECT_EQ(counter.EvaluateScript().intValue(), 1);
    counter.SetExpression("7");
    EXPECT_EQ(counter.EvaluateScript().intValue(), 7);
}

TEST(HalComp, OwnHostVariablesAreVisibleToItsScriptsOnly)
{
    THalComp comp, other;
    comp.setObjectName("HalComp1");
    int m = 500, written = 0;
    // Only the name M maps to an id. The getter reads m through a reference each time the script
    // runs, and the setter records what the script writes.
    comp.SetVarNameTOID([](const QString &name) { return name == QLatin1String("M") ? 1 : -1; });
    comp.SetGetVar([&m](int) { return TVariant::FromInt(m); });
    comp.SetSetVar([&written](int, const TVariant &v) { written = v.ToInt(); });
    comp.Loaded();
    comp.SetExpression("M*8*0.01");
    // 500 * 8 * 0.01 = 40, then 1000 * 8 * 0.01 = 80.
    EXPECT_DOUBLE_EQ(comp.EvaluateScript().ToDouble(), 40);
    m = 1000;  // no recompilation: the run reads the current value
    EXPECT_DOUBLE_EQ(comp.EvaluateScript().ToDouble(), 80);
    comp.SetScript({"begin M := 5 end."});
    comp.EvaluateScript();
    EXPECT_EQ(written, 5);
    // A component without these callbacks does not see M.
    other.SetExpression("M");
    EXPECT_EQ(errorOf(other), "Syntax error in  (2): \r\nUnknown identifier: M.");
}

// Names reach the component's look-up as the script's code page has them:
// 中文 is D6D0 CEC4, which the lexer takes as an identifier.
TEST(HalComp, OwnHostVariablesWithChineseNames)
{
    THalComp comp, other;
    comp.setObjectName("HalComp1");
    QString asked;
    int written = 0;
    // asked keeps the last name the look-up received, already decoded from the code page, so the
    // test can check that the unknown 中文文 reached it whole.
    comp.SetVarNameTOID([&asked](const QString &name) {
        asked = name;
        return name == QStringLiteral("中文") ? 3 : -1;
    });
    comp.SetGetVar([](int id) { return TVariant::FromInt(id == 3 ? 21 : 0); });
    comp.SetSetVar([&written](int id, const TVariant &v) { written = id == 3 ? v.ToInt() : -1; });
    comp.Loaded();
    comp.SetExpression("中文*2");
    // The getter gives 21 for id 3, so 21 * 2 = 42, and the assignment below writes 21 + 1 = 22
    // through the same id.
    EXPECT_EQ(comp.EvaluateScript().intValue(), 42);
    comp.SetScript({"begin 中文 := 中文 + 1 end."});
    comp.EvaluateScript();
    EXPECT_EQ(written, 22);
    comp.SetExpression("中文文*2");
    EXPECT_EQ(errorOf(comp), "Syntax error in  (2): \r\nUnknown identifier: 中文文.");
    EXPECT_EQ(asked, "中文文");
    other.SetExpression("中文");
    EXPECT_EQ(errorOf(other), "Syntax error in  (2): \r\nUnknown identifier: 中文.");
}

TEST(HalComp, OwnerComponentsAndLinkedEvents)
{
    QObject form;
    form.setObjectName("Form1");
    Clicker button(&form);
    button.setObjectName("Button1");
    auto *comp = new THalComp(&form);
    // Button1 resolves to the Clicker on the same form and compares unequal to Self.
    comp->SetExpression("Button1 <> Self");
    EXPECT_TRUE(comp->EvaluateScript().boolValue());

    comp->SetScript({"var n: Integer;", "begin n := n + 1; Result := n end."});
    comp->SetControlLink(&button);
    // The event name matches the signal clicked regardless of case.
    comp->SetEventLink("CLICKED");
    comp->Loaded();
    // Reset so that the 2 below comes from the two clicks, each running the script once while n is
    // kept between runs.
    setShared(TVariant());
    button.click();
    button.click();
    EXPECT_EQ(THalEngine::Instance().Internal().Result().intValue(), 2);

    THalComp unlinked(&form);
    unlinked.SetControlLink(&button);
    unlinked.SetEventLink("moved");  // not a parameterless signal: nothing is linked
    unlinked.Loaded();
    // A signal with a parameter is not linked, so no runner exists, and a click does not create
    // one.
    EXPECT_FALSE(unlinked.Runner());
    button.click();
    EXPECT_FALSE(unlinked.Runner());
}

TEST(HalComp, StepBudgetStopsEndlessFormulas)
{
    THalComp comp;
    comp.SetStepBudget(10000);
    // The script line becomes Result:=0; while 1 do Result := 1, an endless loop that the budget
    // of 10000 steps stops with ELimitError.
    comp.SetExpression("0; while 1 do Result := 1");
    EXPECT_THROW(comp.EvaluateScript(), ELimitError);
}

TEST(HalEvent, RoutesEventsIntoScriptProcedures)
{
    QObject form;
    form.setObjectName("Form1_2");
    THalComp comp(&form);
    // The two handlers are written as methods of TForm1 and TForm1_2, while the form itself is
    // named Form1_2.
    comp.SetScript({"procedure TForm1.DragOver(Sender, Source: TObject; X, Y, State: Integer; var Accept: Boolean);",
                    "begin Accept := X > Y end;",
                    "procedure TForm1_2.KeyDown(Sender: TObject; var Key: Integer; Shift: Integer);",
                    "begin if Key = 27 then Key := 0 end;",
                    "begin end."});
    // The runner is set to keep identifiers and to compile only before RunScript; the THalEvent
    // objects below then look procedures up in it by name.
    comp.PrepareRunner({}, nullptr);
    comp.Runner()->SetKeepIdentifiers(true);
    comp.Runner()->SetCompileOnly(true);
    comp.RunScript();

    THalEvent drag(&form, "DragOver", comp.Runner());
    // The list holds the arguments after Sender, which comes from the object passed in, and Fire
    // returns them after the call. Element 4 is therefore Accept, set because X = 5 > Y = 2.
    const QList<TVariant> accepted = drag.Fire("TDragOverEvent", &form,
        {TVariant::FromObject(0), TVariant::FromInt(5), TVariant::FromInt(2), TVariant::FromInt(0), TVariant::FromBool(false)});
    EXPECT_TRUE(accepted[4].boolValue());
    // No TFORM1_2.DRAGOVER exists, so the handler is found under the form name with its numeric
    // suffix removed.
    EXPECT_EQ(drag.HandlerName(), "TFORM1.DRAGOVER");

    THalEvent key(&form, "KeyDown", comp.Runner());
    EXPECT_EQ(key.Fire("TKeyEvent", &form, {TVariant::FromInt(27), TVariant::FromInt(0)})[0].intValue(), 0);
    EXPECT_EQ(key.HandlerName(), "TFORM1_2.KEYDOWN");  // found under the whole name

    // With neither name present, the error message gives the whole form name.
    THalEvent missing(&form, "Click", comp.Runner());
    try {
        missing.Fire("TNotifyEvent", &form, {});
        ADD_FAILURE();
    } catch (const EEngineError &e) {
        EXPECT_EQ(e.message().toStdString(), "Procedure TFORM1_2.CLICK not found");
    }
    // Firing with the type name TMouseEvent and no arguments throws ERangeError.
    EXPECT_THROW(key.Fire("TMouseEvent", &form, {}), ERangeError);
}

TEST(HalEvent, StripsNumericSuffixes)
{
    // Only a trailing underscore followed by nothing but digits is removed.
    EXPECT_EQ(THalEvent::StripNumericSuffix("Button_3"), "Button");
    EXPECT_EQ(THalEvent::StripNumericSuffix("Edit_1a"), "Edit_1a");
    EXPECT_EQ(THalEvent::StripNumericSuffix("Panel"), "Panel");
    EXPECT_EQ(THalEngine::Instance().Events().Count(), 24);
}

} // namespace
