// ActionScript 1 and 2 as the player runs it: functions and their scopes, objects and prototypes,
// the built-in classes, the SWF 4 and 5 actions and the conversions of each version.
#include "recording_host.h"

#include <gtest/gtest.h>

namespace {

using vt::swf::ActionCode;
using vt::swf::ActionWriter;

// Takes its cases from kScripts, which are registered under the Avm1 prefix, so each entry reports
// as its own test. The plain TEST(Scripts, ...) further down lands in a separate suite without
// that prefix.
class Scripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, TraceWhatTheyCompute) {
    // The movie is ticked once, so whatever a case expects must be traced by the first frame's
    // actions; output that needs movie time to pass can't be tested through this table.
    ExpectTraces(GetParam());
}

// name = [values...] given as numbers.
ActionWriter& ArrayOf(ActionWriter& a, const std::string& name, std::vector<double> values) {
    // The name goes down first because SetVariable takes the value from the top of the stack and
    // the name from beneath it.
    a.PushString(name);
    // InitArray pops element 0 first, so the values are pushed from the back: {3, 1, 2} is pushed
    // as 2, 1, 3 and then the count 3.
    for (auto it = values.rbegin(); it != values.rend(); ++it) a.PushNumber(*it);
    return a.PushNumber(static_cast<double>(values.size())).Op(ActionCode::InitArray).SetVariable();
}

// clang-format off
const ScriptCase kScripts[] = {
    // --- functions ---------------------------------------------------------------------------
    {"function_returns_its_arguments_sum", 6, [](ActionWriter& a) {
        ActionWriter body;
        Get(body, "x").PushString("y").GetVariable().Add2().Op(ActionCode::Return);
        a.DefineFunction("add", {"x", "y"}, body);
        // Arguments are pushed last first, so x is 3 and y is 4.
        Call(a, "add", 2, [](ActionWriter& b) { b.PushNumber(4).PushNumber(3); }).Trace();
     }, {"7"}},
    {"locals_stay_in_their_call", 6, [](ActionWriter& a) {
        ActionWriter body;
        // DefineLocal binds v in the running call, where SetVariable would have overwritten the
        // timeline's v and made the second trace "inner" too.
        body.PushString("v").PushString("inner").Op(ActionCode::DefineLocal);
        Get(body, "v").Trace();
        a.SetVariable("v", "outer");
        a.DefineFunction("f", {}, body);
        // A call leaves a result even when the function returns nothing; Pop keeps it from piling
        // up on the stack.
        Call(a, "f", 0).Pop();
        Get(a, "v").Trace();
     }, {"inner", "outer"}},
    {"assignment_without_var_reaches_the_timeline", 6, [](ActionWriter& a) {
        ActionWriter body;
        // No local called "made" exists in the call, so the assignment falls through to the
        // timeline, where the trace after the call finds it.
        body.PushString("made").PushString("here").SetVariable();
        a.DefineFunction("f", {}, body);
        Call(a, "f", 0).Pop();
        Get(a, "made").Trace();
     }, {"here"}},
    {"closures_see_the_scope_they_were_made_in", 7, [](ActionWriter& a) {
        // function outer(n) { return function () { return n * 2; }; }  trace(outer(21)());
        ActionWriter inner;
        // n is neither a parameter nor a local here; it has to be found in the scope of the outer
        // call, which has already returned by the time this body runs.
        Get(inner, "n").PushNumber(2).Op(ActionCode::Multiply).Op(ActionCode::Return);
        ActionWriter outer;
        // A function defined with an empty name is left on the stack instead of being bound to a
        // variable, so Return can hand it straight back.
        outer.DefineFunction("", {}, inner).Op(ActionCode::Return);
        a.DefineFunction("outer", {"n"}, outer);
        // The target name waits beneath the call, so the returned function ends up above it, as
        // SetVariable needs.
        a.PushString("g");
        Call(a, "outer", 1, [](ActionWriter& b) { b.PushNumber(21); }).SetVariable();
        Call(a, "g", 0).Trace();
     }, {"42"}},
    {"arguments_counts_what_was_passed", 6, [](ActionWriter& a) {
        ActionWriter body;
        // The length is 3 although the function declares a single parameter: it counts what the
        // caller passed, not what was declared.
        Member(body, "arguments", "length").Trace();
        // Index 1 is the second argument, "b", which has no parameter name and can be reached in
        // no other way here.
        body.PushString("arguments").GetVariable().PushNumber(1).Op(ActionCode::GetMember).Trace();
        a.DefineFunction("f", {"only"}, body);
        Call(a, "f", 3, [](ActionWriter& b) { b.PushString("c").PushString("b").PushString("a"); }).Pop();
     }, {"3", "b"}},
    {"function2_keeps_parameters_in_registers", 7, [](ActionWriter& a) {
        ActionWriter body;
        body.PushRegister(1).PushRegister(2).Op(ActionCode::Subtract).Trace();
        body.PushString("a").GetVariable().Trace(); // a lives in a register, not as a variable
        // Three registers make 0 to 2 usable; a goes to register 1 and b to register 2, leaving
        // register 0 free.
        a.DefineFunction2("f", 3, 0, {{1, "a"}, {2, "b"}}, body);
        // 10 is pushed last and so becomes a, which gives 10 - 3 = 7; swapped arguments would
        // trace -7.
        Call(a, "f", 2, [](ActionWriter& b) { b.PushNumber(3).PushNumber(10); }).Pop();
     }, {"7", "undefined"}},
    {"function2_preloads_this_and_globals", 7, [](ActionWriter& a) {
        // flags: this (1), _root (0x40), _global (0x100) into r1, r2, r3
        ActionWriter body;
        body.PushRegister(1).Trace().PushRegister(2).Trace();
        // The global object is checked through a member, since Math is looked up on it: typeof
        // gives "object" only if register 3 really holds _global.
        body.PushRegister(3).PushString("Math").Op(ActionCode::GetMember).Op(ActionCode::TypeOf).Trace();
        // 0x0141 is 0x100 + 0x40 + 0x01, and the register count of 4 is needed for register 3 to
        // exist.
        a.DefineFunction2("f", 4, 0x0141, {}, body);
        Call(a, "f", 0).Pop();
     }, {"_level0", "_level0", "object"}},
    {"methods_get_this", 6, [](ActionWriter& a) {
        a.PushString("o").PushNumber(0).Op(ActionCode::InitObject).SetVariable();
        a.PushString("o").GetVariable().PushString("name").PushString("box").Op(ActionCode::SetMember);
        ActionWriter body;
        Get(body, "this").PushString("name").Op(ActionCode::GetMember).Op(ActionCode::Return);
        // The object and the member name are pushed ahead of the function, because SetMember pops
        // value, name and object in that order.
        a.PushString("o").GetVariable().PushString("who");
        a.DefineFunction("", {}, body).Op(ActionCode::SetMember);
        Method(a, "o", "who", 0).Trace();
     }, {"box"}},
    {"call_and_apply_set_this_and_arguments", 6, [](ActionWriter& a) {
        ActionWriter body;
        Get(body, "this").PushString("k").Op(ActionCode::GetMember).PushString("p").GetVariable().Add2().Trace();
        a.DefineFunction("f", {"p"}, body);
        // InitObject takes name and value pairs followed by the number of pairs, so one pair gives
        // {k: "K"}.
        a.PushString("o").PushString("k").PushString("K").PushNumber(1).Op(ActionCode::InitObject).SetVariable();
        // This is f.call(o, "1"): the argument goes down first, then the object that becomes this.
        // The count of 2 includes that object.
        a.PushString("1").PushString("o").GetVariable().PushNumber(2).PushString("f").GetVariable();
        a.PushString("call").Op(ActionCode::CallMethod).Pop();
        ArrayOf(a, "list", {2});
        // This is f.apply(o, list). The count stays 2 however long the list is, since the list is
        // a single argument that apply spreads out into p = 2.
        a.PushString("list").GetVariable().PushString("o").GetVariable().PushNumber(2).PushString("f").GetVariable();
        a.PushString("apply").Op(ActionCode::CallMethod).Pop();
     }, {"K1", "K2"}},
    {"recursion_works_and_runaway_recursion_stops", 6, [](ActionWriter& a) {
        // function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); }
        ActionWriter body;
        // For whole numbers n < 2 is the same test as n <= 1, and it is what ends the recursion.
        Get(body, "n").PushNumber(2).Less2().If("base");
        // This n stays on the stack while the inner call runs and is the left factor of the
        // Multiply after it, so each call must leave exactly one value behind.
        Get(body, "n");
        Call(body, "fact", 1, [](ActionWriter& b) { Get(b, "n").PushNumber(1).Op(ActionCode::Subtract); });
        body.Op(ActionCode::Multiply).Op(ActionCode::Return);
        body.Label("base").PushNumber(1).Op(ActionCode::Return);
        a.DefineFunction("fact", {"n"}, body);
        Call(a, "fact", 1, [](ActionWriter& b) { b.PushNumber(10); }).Trace();
     }, {"3628800"}},

    // --- objects and prototypes ----------------------------------------------------------------
    {"objects_hold_members", 6, [](ActionWriter& a) {
        // The closing 2 counts pairs, not pushed values: {a: 1, b: "two"}.
        a.PushString("o").PushString("a").PushNumber(1).PushString("b").PushString("two").PushNumber(2);
        a.Op(ActionCode::InitObject).SetVariable();
        Member(a, "o", "a").Trace();
        Member(a, "o", "b").Trace();
        Member(a, "o", "c").Trace();
     }, {"1", "two", "undefined"}},
    {"for_in_lists_the_newest_first", 6, [](ActionWriter& a) {
        a.PushString("o").PushNumber(0).Op(ActionCode::InitObject).SetVariable();
        // The members are added one at a time so that their order of creation is known; the
        // enumeration is expected to run backwards through it.
        for (const char* k : {"first", "second", "third"})
            a.PushString("o").GetVariable().PushString(k).PushNumber(1).Op(ActionCode::SetMember);
        // Enumerate2 puts a null on the stack and the member names above it, so popping names
        // until null comes up visits every one.
        a.PushString("o").GetVariable().Op(ActionCode::Enumerate2);
        // StoreRegister copies the top value without popping it, and the comparison then consumes
        // it. The name survives in register 0, and the stack is ready for the next round.
        a.Label("next").StoreRegister(0).PushNull().Op(ActionCode::Equals2).If("done");
        a.PushRegister(0).Trace().Jump("next").Label("done");
     }, {"third", "second", "first"}},
    {"prototypes_are_shared_and_own_members_hide_them", 6, [](ActionWriter& a) {
        ActionWriter ctor;
        a.DefineFunction("Point", {}, ctor);
        // The member is set on the prototype, not on an instance, so both p and q can read it
        // without owning it.
        a.PushString("Point").GetVariable().PushString("prototype").Op(ActionCode::GetMember);
        a.PushString("kind").PushString("shared").Op(ActionCode::SetMember);
        a.PushString("p").PushNumber(0).PushString("Point").Op(ActionCode::NewObject).SetVariable();
        a.PushString("q").PushNumber(0).PushString("Point").Op(ActionCode::NewObject).SetVariable();
        // Writing through q creates a member on q itself and leaves the prototype alone, which is
        // why p still traces "shared".
        a.PushString("q").GetVariable().PushString("kind").PushString("own").Op(ActionCode::SetMember);
        Member(a, "p", "kind").Trace();
        Member(a, "q", "kind").Trace();
        a.PushString("p").GetVariable().PushString("Point").GetVariable().Op(ActionCode::InstanceOf).Trace();
        a.PushString("p").GetVariable().PushString("Array").GetVariable().Op(ActionCode::InstanceOf).Trace();
     }, {"shared", "own", "true", "false"}},
    {"extends_and_super_reach_the_parent_class", 7, [](ActionWriter& a) {
        // function A(v) { this.v = v; }  A.prototype.hi = function () { return "A" + this.v; };
        ActionWriter ctorA;
        // The first "v" is the member's name and the second is looked up as the parameter, so this
        // is this.v = v.
        Get(ctorA, "this").PushString("v").PushString("v").GetVariable().Op(ActionCode::SetMember);
        a.DefineFunction("A", {"v"}, ctorA);
        ActionWriter hiA;
        hiA.PushString("A");
        Get(hiA, "this").PushString("v").Op(ActionCode::GetMember).Add2().Op(ActionCode::Return);
        Member(a, "A", "prototype").PushString("hi").DefineFunction("", {}, hiA).Op(ActionCode::SetMember);
        // function B(v) { super(v + 1); }  B extends A;  B.prototype.hi = function () { return "B" + super.hi(); };
        ActionWriter ctorB;
        // Calling super with an undefined method name runs the parent's constructor on the current
        // object, here with v + 1 = 42.
        Get(ctorB, "v").PushNumber(1).Add2().PushNumber(1).PushString("super").GetVariable().PushUndefined();
        ctorB.Op(ActionCode::CallMethod).Pop();
        a.DefineFunction("B", {"v"}, ctorB);
        Get(a, "B");
        // Extends gives B a new prototype linked to A's. It has to come before B's own hi is set,
        // or that method would be lost with the old prototype.
        Get(a, "A").Op(ActionCode::Extends);
        ActionWriter hiB;
        // super.hi() runs A's method with this still being the B object, so it reads the 42 that
        // the constructor stored and returns "A42".
        hiB.PushString("B").PushNumber(0).PushString("super").GetVariable().PushString("hi").Op(ActionCode::CallMethod);
        hiB.Add2().Op(ActionCode::Return);
        Member(a, "B", "prototype").PushString("hi").DefineFunction("", {}, hiB).Op(ActionCode::SetMember);
        a.PushString("b").PushNumber(41).PushNumber(1).PushString("B").Op(ActionCode::NewObject).SetVariable();
        Method(a, "b", "hi", 0).Trace();
        a.PushString("b").GetVariable().PushString("A").GetVariable().Op(ActionCode::InstanceOf).Trace();
     }, {"BA42", "true"}},
    {"delete_removes_what_is_not_protected", 6, [](ActionWriter& a) {
        a.PushString("o").PushString("gone").PushNumber(1).PushString("kept").PushNumber(2).PushNumber(2);
        a.Op(ActionCode::InitObject).SetVariable();
        // The call reads ASSetPropFlags(o, "kept", 2); "gone" isn't named, so it stays deletable.
        Call(a, "ASSetPropFlags", 3, [](ActionWriter& b) {
            b.PushNumber(2).PushString("kept").PushString("o").GetVariable(); // DontDelete
        }).Pop();
        // Delete pushes whether it removed the member, and that result is what gets traced; the
        // two reads below confirm that the object agrees.
        a.PushString("o").GetVariable().PushString("gone").Op(ActionCode::Delete).Trace();
        a.PushString("o").GetVariable().PushString("kept").Op(ActionCode::Delete).Trace();
        Member(a, "o", "gone").Trace();
        Member(a, "o", "kept").Trace();
     }, {"true", "false", "undefined", "2"}},
    {"getters_and_setters_of_addProperty", 6, [](ActionWriter& a) {
        ActionWriter getter;
        getter.PushString("got").Op(ActionCode::Return);
        ActionWriter setter;
        setter.PushString("set ").PushString("v").GetVariable().Add2().Trace();
        a.PushString("o").PushNumber(0).Op(ActionCode::InitObject).SetVariable();
        // These are the arguments of addProperty("p", getter, setter), last first. Both functions
        // are nameless, so they stay on the stack as values.
        a.DefineFunction("", {"v"}, setter).DefineFunction("", {}, getter).PushString("p");
        a.PushNumber(3).PushString("o").GetVariable().PushString("addProperty").Op(ActionCode::CallMethod).Pop();
        Member(a, "o", "p").Trace();
        // Assigning to p runs the setter with 5. The trace comes from inside the setter, so
        // nothing is traced here directly.
        a.PushString("o").GetVariable().PushString("p").PushNumber(5).Op(ActionCode::SetMember);
     }, {"got", "set 5"}},
    {"typeof_names_every_kind", 6, [](ActionWriter& a) {
        a.PushNumber(1).Op(ActionCode::TypeOf).Trace().PushString("s").Op(ActionCode::TypeOf).Trace();
        a.PushBool(true).Op(ActionCode::TypeOf).Trace().PushUndefined().Op(ActionCode::TypeOf).Trace();
        a.PushNull().Op(ActionCode::TypeOf).Trace();
        a.PushNumber(0).Op(ActionCode::InitObject).Op(ActionCode::TypeOf).Trace();
        Get(a, "Math").PushString("max").Op(ActionCode::GetMember).Op(ActionCode::TypeOf).Trace();
        Get(a, "_root").Op(ActionCode::TypeOf).Trace();
     }, {"number", "string", "boolean", "undefined", "null", "object", "function", "movieclip"}},
    {"with_puts_an_object_in_scope", 6, [](ActionWriter& a) {
        a.PushString("o").PushString("inside").PushString("yes").PushNumber(1).Op(ActionCode::InitObject).SetVariable();
        ActionWriter body;
        Get(body, "inside").Trace();
        // Get leaves o on the stack for With to take; names in the body are then looked up on o
        // before the timeline.
        Get(a, "o").With(body);
        // Once the block ends the lookup no longer includes o, and the timeline has no such
        // variable.
        Get(a, "inside").Trace();
     }, {"yes", "undefined"}},
    {"functions_found_on_a_with_object_are_called_on_it", 6, [](ActionWriter& a) {
        // num = 7; f = function () { return this.num; }; o = {num: 4, f: f};
        // with (o) { trace(f()); } trace(f());
        ActionWriter method;
        Get(method, "this").PushString("num").Op(ActionCode::GetMember).Op(ActionCode::Return);
        a.PushString("num").PushNumber(7).SetVariable();
        a.DefineFunction("f", {}, method);
        a.PushString("o").PushString("num").PushNumber(4).PushString("f");
        // o.f is the same function object as the timeline's f, so different results can come only
        // from the this each call gets.
        Get(a, "f").PushNumber(2).Op(ActionCode::InitObject).SetVariable();
        ActionWriter body;
        // The call names no object, yet the function is found on o, so o becomes this and num is
        // 4. The call after the block gets the timeline and its 7.
        Call(body, "f", 0).Trace();
        Get(a, "o").With(body);
        Call(a, "f", 0).Trace();
     }, {"4", "7"}},

    // --- paths -----------------------------------------------------------------------------------
    {"a_colon_in_a_path_parts_names_and_two_name_nothing", 6, [](ActionWriter& a) {
        a.PushString("obj").PushNumber(0).Op(ActionCode::InitObject).SetVariable();
        a.SetVariable("obj::v", "one");
        Member(a, "obj", "v").Trace();
        // With three colons the write must not reach obj.v, so the next trace still gives "one"
        // and not "two".
        a.SetVariable("obj:::v", "two");
        Member(a, "obj", "v").Trace();
        Get(a, "::obj:v").Trace();
        Get(a, "::obj.v").Trace();
     }, {"one", "one", "one", "one"}},
    {"slash_names_that_name_no_clip_are_variables", 6, [](ActionWriter& a) {
        a.SetVariable("no/clip", "seven");
        Get(a, "no/clip").Trace();
        // Unlike the slash form above, a colon splits the path into a clip and a variable. There
        // is no clip called "no", so the write goes nowhere and reading it back gives undefined.
        a.SetVariable("no:clip", "eight");
        Get(a, "no:clip").Trace();
     }, {"seven", "undefined"}},
    {"every_clip_sees_level0", 6, [](ActionWriter& a) {
        a.SetVariable("v", "root's");
        Get(a, "this._root._level0.v").Trace();
     }, {"root's"}},
    {"methods_newer_than_the_movie_are_not_there", 5, [](ActionWriter& a) {
        Member(a, "_root", "createEmptyMovieClip").Op(ActionCode::TypeOf).Trace();
        // The second check shows that the methods a version 5 movie does know are still there, so
        // the first result isn't just an empty _root.
        Member(a, "_root", "attachMovie").Op(ActionCode::TypeOf).Trace();
     }, {"undefined", "function"}},
    {"methods_of_the_movie_s_version_are", 6, [](ActionWriter& a) {
        Member(a, "_root", "createEmptyMovieClip").Op(ActionCode::TypeOf).Trace();
        // This method belongs to version 7, one above this movie's, so it must be hidden while
        // createEmptyMovieClip is visible.
        Member(a, "_root", "getNextHighestDepth").Op(ActionCode::TypeOf).Trace();
     }, {"function", "undefined"}},

    // --- exceptions ------------------------------------------------------------------------------
    {"try_catch_finally", 7, [](ActionWriter& a) {
        ActionWriter body, handler, cleanup;
        body.TraceString("try").PushString("boom").Op(ActionCode::Throw).TraceString("not reached");
        Get(handler, "e").Trace();
        cleanup.TraceString("finally");
        // The thrown value is bound to the variable e for the handler. The cleanup runs after the
        // handler, and the script then carries on to trace "after".
        a.Try(body, "e", &handler, &cleanup);
        a.TraceString("after");
     }, {"try", "boom", "finally", "after"}},
    {"a_throw_leaves_the_functions_it_passes", 7, [](ActionWriter& a) {
        ActionWriter thrower;
        thrower.PushNumber(7).Op(ActionCode::Throw);
        a.DefineFunction("f", {}, thrower);
        ActionWriter body, handler;
        // The throw happens inside f with no handler there, so it has to leave the call and skip
        // the rest of this body too.
        Call(body, "f", 0).Pop().TraceString("not reached");
        handler.PushRegister(0).Trace();
        // With an empty variable name and a register given, the caught value goes to register 0,
        // which is where the handler reads it. There is no finally block.
        a.Try(body, "", &handler, nullptr, std::uint8_t{0});
     }, {"7"}},

    // --- the built-in classes --------------------------------------------------------------------
    {"array_methods", 6, [](ActionWriter& a) {
        ArrayOf(a, "l", {3, 1, 2});
        // push returns the new length, 4, not the pushed value.
        Method(a, "l", "push", 1, [](ActionWriter& b) { b.PushNumber(10); }).Trace();
        // Without options the elements are compared as text, so 10 sorts between 1 and 2.
        Method(a, "l", "sort", 0).Pop();
        Method(a, "l", "join", 1, [](ActionWriter& b) { b.PushString("-"); }).Trace();
        Method(a, "l", "sort", 1, [](ActionWriter& b) { b.PushNumber(16); }).Pop(); // NUMERIC
        Get(a, "l").Trace();
        Method(a, "l", "reverse", 0).Pop();
        // This is slice(1, 3) on 10,3,2,1: the end index is excluded, and the array itself isn't
        // changed.
        Method(a, "l", "slice", 2, [](ActionWriter& b) { b.PushNumber(3).PushNumber(1); }).Trace();
        // splice(0, 2) does change the array: it returns the two removed elements and leaves a
        // length of 2.
        Method(a, "l", "splice", 2, [](ActionWriter& b) { b.PushNumber(2).PushNumber(0); }).Trace();
        Member(a, "l", "length").Trace();
     }, {"4", "1-10-2-3", "1,2,3,10", "3,2", "10,3", "2"}},
    {"string_methods_count_in_utf16", 7, [](ActionWriter& a) {
        // The accented letter takes two bytes in UTF-8 but one UTF-16 unit. Counting bytes would
        // give a length of 12, and indexOf("o") would be 5 instead of 4.
        a.SetVariable("s", "h\xC3\xA9llo world");
        Member(a, "s", "length").Trace();
        Method(a, "s", "charAt", 1, [](ActionWriter& b) { b.PushNumber(1); }).Trace();
        Method(a, "s", "indexOf", 1, [](ActionWriter& b) { b.PushString("o"); }).Trace();
        // substr(-5, 3): a negative start counts from the end, so it begins at "world" and takes
        // three characters.
        Method(a, "s", "substr", 2, [](ActionWriter& b) { b.PushNumber(3).PushNumber(-5); }).Trace();
        Method(a, "s", "toUpperCase", 0).Trace();
        Method(a, "s", "split", 1, [](ActionWriter& b) { b.PushString(" "); }).PushString("1").Op(ActionCode::GetMember).Trace();
        Get(a, "String").PushString("fromCharCode").Op(ActionCode::GetMember).Pop();
        a.PushNumber(65).PushNumber(1).PushString("String").GetVariable().PushString("fromCharCode").Op(ActionCode::CallMethod).Trace();
     }, {"11", "\xC3\xA9", "4", "wor", "H\xC3\x89LLO WORLD", "world", "A"}},
    {"numbers_and_math", 7, [](ActionWriter& a) {
        a.PushNumber(255).PushNumber(1).PushString("n");
        a.PushNumber(0).Op(ActionCode::Pop).Pop();
        a.PushString("n").PushNumber(255).SetVariable();
        Method(a, "n", "toString", 1, [](ActionWriter& b) { b.PushNumber(16); }).Trace();
        Call(a, "parseInt", 2, [](ActionWriter& b) { b.PushNumber(2).PushString("101"); }).Trace();
        Call(a, "parseFloat", 1, [](ActionWriter& b) { b.PushString("3.5kg"); }).Trace();
        Call(a, "isNaN", 1, [](ActionWriter& b) { b.PushString("x"); }).Trace();
        a.PushNumber(2).PushNumber(10).PushNumber(2).PushString("Math").GetVariable().PushString("pow").Op(ActionCode::CallMethod).Trace();
        // Halves round upwards, so -2.5 becomes -2 and not -3.
        a.PushNumber(-2.5).PushNumber(1).PushString("Math").GetVariable().PushString("round").Op(ActionCode::CallMethod).Trace();
        a.PushNumber(3).PushNumber(9).PushNumber(2).PushString("Math").GetVariable().PushString("max").Op(ActionCode::CallMethod).Trace();
     }, {"ff", "5", "3.5", "true", "100", "-2", "9"}},
    {"numbered_natives_by_name", 8, [](ActionWriter& a) {
        // ASSetNative(o, 101, "a,9b,6c", 5): numbers 5 on; "9b" is not there before version 9 but
        // keeps its number, "6c" is there under "c". Natives the stand-in lacks are still functions.
        a.PushString("o").PushNumber(0).Op(ActionCode::InitObject).SetVariable();
        Call(a, "ASSetNative", 4, [](ActionWriter& b) {
            b.PushNumber(5).PushString("a,9b,6c").PushNumber(101).PushString("o").GetVariable();
        }).Pop();
        for (const char* name : {"a", "b", "c"}) Member(a, "o", name).Op(ActionCode::TypeOf).Trace();
        Member(a, "o", "a");
        // Number 5 must be the very same function as hasOwnProperty, since functions compare by
        // identity.
        Member(a, "Object", "prototype").PushString("hasOwnProperty").Op(ActionCode::GetMember).Equals2().Trace();
        Member(a, "o", "c");
        // Matching isPropertyEnumerable shows that c got number 7. Had the hidden b not used up 6,
        // c would be a different function.
        Member(a, "Object", "prototype").PushString("isPropertyEnumerable").Op(ActionCode::GetMember).Equals2().Trace();
        Call(a, "ASnative", 2, [](ActionWriter& b) { b.PushNumber(1).PushNumber(900); }).Op(ActionCode::TypeOf).Trace();
     }, {"function", "undefined", "function", "true", "true", "function"}},
    {"flash_geom_colour_transforms", 8, [](ActionWriter& a) {
        // name = new flash.geom.<type>(args...), the arguments pushed by args, last first.
        auto make = [](ActionWriter& w, const char* name, const char* type, int count, auto args) {
            w.PushString(name);
            args(w);
            w.PushNumber(count);
            // NewMethod takes the type name, the object holding it and the argument count from the
            // top down, so it acts as new flash.geom[type](...).
            Member(w, "flash", "geom").PushString(type).Op(ActionCode::NewMethod).SetVariable();
        };
        // Read from the top, the arguments are the multipliers 0.5, 1, 1, 1 and the red offset 10;
        // the three offsets left out come back as 0.
        make(a, "c", "ColorTransform", 5, [](ActionWriter& w) {
            w.PushNumber(10).PushNumber(1).PushNumber(1).PushNumber(1).PushDouble(0.5);
        });
        Get(a, "c").Trace();
        // Setting rgb puts the colour in the offsets and zeroes the colour multipliers, hence the
        // 0 traced for green. 0x102030 reads back in decimal as 1056816.
        a.PushString("c").GetVariable().PushString("rgb").PushNumber(0x102030).Op(ActionCode::SetMember);
        Member(a, "c", "rgb").Trace();
        Member(a, "c", "greenMultiplier").Trace();
        // A clip's colour through a Transform, read back by a Color.
        a.PushNumber(1).PushString("m").PushNumber(2).PushString("createEmptyMovieClip").Op(ActionCode::CallFunction).Pop();
        make(a, "t", "Transform", 1, [](ActionWriter& w) { w.PushString("m").GetVariable(); });
        Get(a, "t").PushString("colorTransform");
        // Eight arguments, last first: the red, green, blue and alpha multipliers are 0.5, 0.25, 1
        // and 0.5, and the red offset is -16.
        a.PushNumber(0).PushNumber(0).PushNumber(0).PushNumber(-16).PushNumber(0.5).PushNumber(1).PushNumber(0.25).PushDouble(0.5);
        a.PushNumber(8);
        Member(a, "flash", "geom").PushString("ColorTransform").Op(ActionCode::NewMethod).Op(ActionCode::SetMember);
        Member(a, "t", "colorTransform").Trace();
        a.PushString("m").GetVariable().PushNumber(1).PushString("Color").Op(ActionCode::NewObject);
        // The new Color is already on the stack, but CallMethod wants the count beneath the
        // object. The swap puts it there without a variable to hold the object.
        a.PushNumber(0).Op(ActionCode::StackSwap).PushString("getTransform").Op(ActionCode::CallMethod);
        // Color reports multipliers as percentages, so the 0.25 set through the Transform shows up
        // as 25.
        a.PushString("ga").Op(ActionCode::GetMember).Trace();
        // The clip's transform property: a new Transform to read; setting one takes its colour.
        auto green = [](ActionWriter& w) {
            Member(w, "m", "transform").PushString("colorTransform").Op(ActionCode::GetMember);
            w.PushString("greenMultiplier").Op(ActionCode::GetMember).Trace();
        };
        green(a);
        a.PushNumber(2).PushString("n").PushNumber(2).PushString("createEmptyMovieClip").Op(ActionCode::CallFunction).Pop();
        Get(a, "m").PushString("transform");
        // The clip n has no colour change of its own, so taking over its transform brings m's
        // green multiplier from 0.25 back to 1.
        Member(a, "n", "transform").Op(ActionCode::SetMember);
        green(a);
     }, {"(redMultiplier=0.5, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, redOffset=10, greenOffset=0, blueOffset=0, alphaOffset=0)",
         "1056816", "0",
         "(redMultiplier=0.5, greenMultiplier=0.25, blueMultiplier=1, alphaMultiplier=0.5, redOffset=-16, greenOffset=0, blueOffset=0, alphaOffset=0)",
         "25", "0.25", "1"}},
    {"flash_geom_is_not_there_before_version_8", 7, [](ActionWriter& a) {
        Get(a, "flash").Op(ActionCode::TypeOf).Trace();
        Member(a, "_root", "transform").Op(ActionCode::TypeOf).Trace();
     }, {"undefined", "undefined"}},

    // --- stack, number and bit actions -------------------------------------------------------------
    {"stack_actions", 6, [](ActionWriter& a) {
        a.PushString("a").PushString("b").Op(ActionCode::StackSwap).Trace().Trace();
        // Multiply consumes two values, so the duplicate is what makes 5 * 5 possible.
        a.PushNumber(5).Op(ActionCode::PushDuplicate).Op(ActionCode::Multiply).Trace();
        a.PushNumber(5).Op(ActionCode::Increment).Trace().PushNumber(5).Op(ActionCode::Decrement).Trace();
        a.PushNumber(7).PushNumber(3).Op(ActionCode::Modulo).Trace();
        // The fraction is cut off towards zero; rounding down would give -8.
        a.PushNumber(-7.5).Op(ActionCode::ToInteger).Trace();
        a.PushString("12").Op(ActionCode::ToNumber).PushNumber(1).Add2().Trace();
        // Once 12 is text, Add2 joins instead of adding, giving "121" where the line above gives
        // 13.
        a.PushNumber(12).Op(ActionCode::ToString).PushNumber(1).Add2().Trace();
     }, {"a", "b", "25", "6", "4", "1", "-7", "13", "121"}},
    {"bit_actions_work_on_32_bits", 6, [](ActionWriter& a) {
        a.PushNumber(12).PushNumber(10).Op(ActionCode::BitAnd).Trace();
        a.PushNumber(12).PushNumber(10).Op(ActionCode::BitOr).Trace();
        a.PushNumber(12).PushNumber(10).Op(ActionCode::BitXor).Trace();
        // Bit 31 is the sign bit of the 32-bit result, so the shift gives the lowest negative
        // number.
        a.PushNumber(1).PushNumber(31).Op(ActionCode::BitLShift).Trace();
        a.PushNumber(-16).PushNumber(2).Op(ActionCode::BitRShift).Trace();
        // The unsigned shift fills with zeros: 32 one bits moved by 28 leave four of them, 15. The
        // signed shift above keeps the sign instead.
        a.PushNumber(-1).PushNumber(28).Op(ActionCode::BitURShift).Trace();
        // Operands wrap modulo 2 to the power 32, so 4294967296 + 5 becomes 5; clamping to the
        // largest integer would fail here.
        a.PushNumber(4294967296.0 + 5).PushNumber(0).Op(ActionCode::BitOr).Trace();
     }, {"8", "14", "6", "-2147483648", "-4", "15", "5"}},
    {"strict_and_loose_equality", 6, [](ActionWriter& a) {
        a.PushString("1").PushNumber(1).Op(ActionCode::StrictEquals).Trace();
        a.PushString("1").PushNumber(1).Equals2().Trace();
        a.PushNumber(2).PushNumber(1).Op(ActionCode::Greater).Trace();
     }, {"false", "true", "true"}},

    // --- SWF 4 -------------------------------------------------------------------------------------
    {"version_4_arithmetic_and_strings", 4, [](ActionWriter& a) {
        a.PushString("7").PushString("3x").Op(ActionCode::Add).Trace();      // numbers, "3x" reads as 3
        a.PushNumber(1).PushNumber(0).Op(ActionCode::Divide).Trace();       // no infinities in version 4
        a.PushNumber(2).PushNumber(3).Op(ActionCode::Less).Trace();         // 1, not true
        a.PushString("abc").Op(ActionCode::StringLength).Trace();
        // Positions count from 1: starting at 2 and taking 3 characters of "abcdef" gives "bcd".
        a.PushString("abcdef").PushNumber(2).PushNumber(3).Op(ActionCode::StringExtract).Trace();
        a.PushString("a").PushString("b").Op(ActionCode::StringEquals).Trace();
        a.PushString("A").Op(ActionCode::CharToAscii).Trace().PushNumber(98).Op(ActionCode::AsciiToChar).Trace();
     }, {"10", "#ERROR#", "1", "3", "bcd", "0", "65", "b"}},
    {"version_5_divides_by_zero_into_infinity", 5, [](ActionWriter& a) {
        a.PushNumber(1).PushNumber(0).Op(ActionCode::Divide).Trace();
        a.PushNumber(0).PushNumber(0).Op(ActionCode::Divide).Trace();
     }, {"Infinity", "NaN"}},
    {"conversions_of_undefined_by_version", 6, [](ActionWriter& a) {
        // Up to version 6 undefined counts as 0 in sums and as an empty string in text; the
        // version 7 case below runs the same actions with other results.
        a.PushUndefined().PushNumber(1).Add2().Trace();
        a.PushString("[").PushUndefined().StringAdd().PushString("]").StringAdd().Trace();
     }, {"1", "[]"}},
    {"conversions_of_undefined_from_version_7", 7, [](ActionWriter& a) {
        a.PushUndefined().PushNumber(1).Add2().Trace();
        a.PushString("[").PushUndefined().StringAdd().PushString("]").StringAdd().Trace();
     }, {"NaN", "[undefined]"}},
    {"paths_reach_objects_and_clips", 6, [](ActionWriter& a) {
        a.PushString("o").PushString("k").PushString("v").PushNumber(1).Op(ActionCode::InitObject).SetVariable();
        Get(a, "o.k").Trace();
        a.PushString("o.k").PushString("w").SetVariable();
        Member(a, "o", "k").Trace();
        // The slash names the root timeline and the colon parts it from the variable, so this
        // older notation reaches the same object as _root.o.
        Get(a, "/:o").PushString("k").Op(ActionCode::GetMember).Trace();
        Get(a, "_root.o.k").Trace();
        a.PushString("nothing.k").PushString("x").SetVariable(); // no object: nothing happens
        Get(a, "nothing").Trace();
     }, {"v", "w", "w", "w", "undefined"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Avm1, Scripts, ::testing::ValuesIn(kScripts),
                         [](const auto& p) { return std::string(p.param.name); });

// Covers what the table can't: code that runs over many ticks, and an interval that clears itself
// from within its own callback.
TEST(Scripts, IntervalsRunWithMovieTimeUntilCleared) {
    // id = setInterval(function () { trace("tick"); if (++n == 3) clearInterval(id); }, 250);
    ActionWriter tick;
    tick.TraceString("tick");
    tick.PushString("n").PushString("n").GetVariable().Op(ActionCode::Increment).SetVariable();
    // The jump skips the clearing while n isn't 3 yet, so the third run is the one that stops the
    // interval.
    Get(tick, "n").PushNumber(3).Equals2().Not().If("more");
    Call(tick, "clearInterval", 1, [](ActionWriter& b) { Get(b, "id"); }).Pop();
    tick.Label("more");
    ActionWriter a;
    // n starts as text; Increment turns it into a number, so the comparison with 3 works from the
    // first run on.
    a.SetVariable("n", "0");
    // The name is pushed ahead of the call so that the returned interval id can be stored with
    // SetVariable; the callback reads it later from the timeline.
    a.PushString("id");
    Call(a, "setInterval", 2, [&](ActionWriter& b) {
        // The delay is the last argument and goes down first; the nameless function stays above it
        // as the first argument.
        b.PushNumber(250).DefineFunction("", {}, tick);
    }).SetVariable();
    RecordingHost host;
    standin::Runtime runtime(host);
    ASSERT_TRUE(runtime.Load(ScriptMovie(a))); // 12 frames a second: three ticks a second
    // This tick runs the frame's actions and sets up the interval, so the time counted below
    // starts after it.
    runtime.Tick();
    // Nine ticks of a twelfth of a second make 750 ms, exactly three periods of 250 ms, so the
    // third run falls due on the last tick.
    for (int i = 0; i < 9; ++i) runtime.Tick(); // 750 ms
    EXPECT_EQ(host.traces.size(), 3u);
    // Another two seconds would be eight more runs, so an unchanged count shows that clearInterval
    // took effect.
    for (int i = 0; i < 24; ++i) runtime.Tick();
    EXPECT_EQ(host.traces.size(), 3u);
}

} // namespace
