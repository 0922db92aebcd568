/*
 * Checks the expression evaluator at two levels. evaluate() calls expr_parse and expr_compute
 * directly and keeps error position, reduction code and value apart; field() and the later tests
 * go through expr_eval_input and look at the text it returns or at its calls to the prompt. Both
 * levels read the globals expr_host and expr_last_value, which the fixture resets before a test,
 * so a test sets the hooks it needs in its own body. An evaluation also leaves its value behind
 * for Lv, which makes the order of calls within a test matter.
 */
#include "core/expr_eval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// After a syntax error expr_compute is not called, so code stays -1 and value 0: "2x" gives {1,
// -1, 0}, "1/0" gives {-1, 2, 0}.
struct Outcome {
    int pos;         // -1 parsed
    int code;        // reduction result
    double value;
};

Outcome evaluate(const std::string& text)
{
    ExprToken tokens[EXPR_MAX_TOKENS] = {};
    int count = 0;
    Outcome o = {expr_parse(tokens, &count, text.c_str()), -1, 0};
    if (o.pos == -1)
        o.code = expr_compute(tokens, count, &o.value);
    return o;
}

// Drops the return value: a result, a caret line and an empty text are told apart by the content
// of out alone.
std::string field(int mode, const std::string& text)
{
    char out[EXPR_RESULT_SIZE];
    expr_eval_input(mode, text.c_str(), out, -3, 0, 0);
    return out;
}

class ExprEval : public ::testing::Test {
protected:
    void SetUp() override
    {
        expr_host = {};
        expr_last_value = 0;
    }
    // Some tests put addresses of their own local variables into expr_host; clearing it keeps a
    // later evaluation from following them once the test has returned.
    void TearDown() override { expr_host = {}; }
};

TEST_F(ExprEval, ValuesOfWellFormedTexts)
{
    // A leading minus is applied before the power, a minus between operands after it: "-2^2" is
    // (-2)^2 = 4, "3-2^2" is 3-4 = -1. Powers group from the left, "2^3^2" = 8^2 = 64, and angles
    // are in degrees.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {".5", 0.5}, {"-2^2", 4}, {"3-2^2", -1}, {"2^3^2", 64}, {"2^-2", 0.25},
        {"(-2)^3", -8}, {"2--3", 5}, {"-(2+3)", -5}, {"-sin(30)", -0.5}, {"sin(30)", 0.5},
        {"Lz", 0}, {"2*3+4*5", 26}, {"10/4/5", 0.5}, {"sqr(3)+sqrt(16)", 13},
        {"((1+2)*(3+4))", 21}, {"rtd(dtr(45))", 45}, {"log(1000)", 3}, {"exp(0)", 1},
    };
    for (const Case& c : cases) {
        Outcome o = evaluate(c.text);
        ASSERT_EQ(o.pos, -1) << c.text;
        ASSERT_EQ(o.code, 0) << c.text;
        EXPECT_NEAR(o.value, c.value, 1e-12) << c.text;
    }
}

TEST_F(ExprEval, SyntaxErrorsStopAtTheirCharacter)
{
    // Positions count from 0. A text that breaks off inside a number gives its length ("5." gives
    // 2), a dangling operator its own place ("2+" gives 1).
    struct Case {
        const char* text;
        int pos;
    } cases[] = {
        {"", 0}, {"5.", 2}, {"1.5.2", 3}, {"2x", 1}, {"x2", 2}, {"sin 30", 3},
        {"SIN(30)", 3}, {"sin", 3}, {"sin+1", 3}, {"2-+3", 1}, {"()", 1}, {"+2", 1},
        {"2+", 1}, {"1_2", 1}, {"(1+)", 3}, {"2(3)", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluate(c.text).pos, c.pos) << c.text;
}

TEST_F(ExprEval, ReductionErrorCodes)
{
    // Unbalanced parentheses pass the parser and show up here, as code 1.
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"(-8)^(1/3)", 7}, {"0^2", 6}, {"sqrt(0)", 6}, {"asin(1.0002)", 3}, {"atan(2)", 3},
        {"tan(90)", 8}, {"tan(270)", 8}, {"1/0", 2}, {"(1+2", 1}, {"1+2)", 1},
        {"2---3", 16}, {"ln(0)", 4}, {"acos(-1.0002)", 3}, {"(-2)^-1", 7},
    };
    for (const Case& c : cases) {
        Outcome o = evaluate(c.text);
        ASSERT_EQ(o.pos, -1) << c.text;
        EXPECT_EQ(o.code, c.code) << c.text;
        EXPECT_EQ(o.value, 0.0) << c.text;
    }
}

TEST_F(ExprEval, ResultTextsOfTheModes)
{
    EXPECT_EQ(field(0, "1/3"), "0.333333");
    // An argument this little past 1 counts as 1, while 1.0002 is refused with code 3.
    EXPECT_EQ(field(0, "asin(1.00005)"), "90");
    EXPECT_EQ(field(0, "acos(-1.00005)"), "180");
    EXPECT_EQ(field(1, "7.9"), "7");
    EXPECT_EQ(field(1, "-7.9"), "-7");
    EXPECT_EQ(field(1, "1e0+3000000000*2"), "   ^");   // no exponent notation
    // The value 6000000000 does not fit an int and is held at the nearest limit.
    EXPECT_EQ(field(1, "3000000000*2"), "2147483647");
    EXPECT_EQ(field(1, "-3000000000*2"), "-2147483648");
    // exp(1000) exceeds the range of a double; the text must still be a plain number.
    EXPECT_EQ(field(1, "exp(1000)*0"), "0");
    EXPECT_EQ(field(2, "12"), "");
    EXPECT_EQ(expr_last_value, 12.0);
}

TEST_F(ExprEval, LastValueIsLvAndSurvivesErrors)
{
    EXPECT_EQ(field(0, "21"), "21");
    EXPECT_EQ(field(0, "1/0"), "");          // message text; the catalogue is empty here
    EXPECT_EQ(expr_last_value, 21.0);
    EXPECT_EQ(field(0, "Lv+Lv"), "42");
}

TEST_F(ExprEval, NamedValuesComeFromTheirSources)
{
    double x = 3, r = 2.5;
    expr_host.last_x = &x;
    expr_host.last_radius = &r;
    EXPECT_EQ(field(0, "2*Lr+Lx"), "8");
    // The host holds the address, not a copy, so the new value counts without setting last_x
    // again.
    x = 10;
    EXPECT_EQ(field(0, "Lx"), "10");
}

TEST_F(ExprEval, ParameterModeLooksUpTheGroupOnly)
{
    expr_host.param_mode = [] { return 1; };
    expr_host.param_lookup = [](const char* name, double* v) {
        if (std::string(name) != "width")
            return 0;
        *v = 4;
        return 1;
    };
    EXPECT_EQ(field(0, "width*2"), "8");
    // Outside parameter mode Lz evaluates to 0; here the lookup does not know it, which makes it a
    // syntax error.
    EXPECT_EQ(field(0, "Lz"), "   ^");
}

TEST_F(ExprEval, CaretLinesAndSilentErrors)
{
    // Field mode: position 5 gives three blanks, d = 3 blanks, then the caret.
    EXPECT_EQ(field(0, "12345x"), "      ^");
    char out[EXPR_RESULT_SIZE];
    EXPECT_EQ(expr_eval_input(0, "", out, -2, -2, 0), 0);
    EXPECT_STREQ(out, "");

    // Static, because the hooks below are lambdas without a capture and could not reach a local
    // variable.
    static std::vector<std::string> shown;
    shown.clear();
    expr_host.prompt_print = [](const char*) { shown.push_back("\n"); };
    expr_host.prompt_append = [](const char* t) { shown.push_back(t); };
    expr_host.beep = [] { shown.push_back("beep"); };
    EXPECT_EQ(expr_eval_input(0, "2x", out, 78, 1, 0), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"beep"});
    shown.clear();
    EXPECT_EQ(expr_eval_input(0, "123x", out, 79, -1, 1), 0);   // 79 + 1 is past the line
    EXPECT_EQ(shown, (std::vector<std::string>{"\n", "??"}));
    shown.clear();
    // Start column 4 puts the caret after 5 blanks; start column 79 above would need 80.
    EXPECT_EQ(expr_eval_input(0, "123x", out, 4, -1, 1), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"\n", "     ^"}));
}

TEST_F(ExprEval, InPlaceErrorKeepsThePromptLine)
{
    static std::string line_text;
    static int back = 0;
    line_text = "Length <10>: ";
    back = 0;
    expr_host.prompt_line_text = [] { return line_text.c_str(); };
    expr_host.prompt_set_line_text = [](const char* t) { line_text = t; };
    expr_host.prompt_line_back = [] { ++back; };
    expr_host.prompt_append = [](const char* t) { line_text += t; };
    char out[EXPR_RESULT_SIZE];
    // 13 is the length of "Length <10>: ", the column where the typed text begins.
    EXPECT_EQ(expr_eval_input(0, "1+", out, 13, 0, 1), 0);
    EXPECT_EQ(line_text, "Length <10>: ");
    EXPECT_EQ(back, 1);
}

TEST_F(ExprEval, LongInputIsASyntaxErrorNotAnOverrun)
{
    std::string at_limit = "1" + std::string(78, '0');          // 79-character number
    EXPECT_EQ(evaluate(at_limit).pos, -1);
    EXPECT_EQ(evaluate(at_limit + "0").pos, 79);
    std::string name(80, 'a');
    EXPECT_EQ(evaluate(name).pos, 79);

    std::string sum = "1";
    while (sum.size() < EXPR_TEXT_MAX)
        sum += "+1";
    sum.resize(EXPR_TEXT_MAX);                                   // ends in "+": trim to a term
    if (sum.back() == '+')
        sum.pop_back();
    // 159 characters is fine as text but far more than 50 tokens.
    EXPECT_EQ(evaluate(sum).pos, 51);
    std::string tokens49 = "1";
    for (int i = 0; i < 24; ++i)
        tokens49 += "+1";
    EXPECT_EQ(evaluate(tokens49).pos, -1);
    EXPECT_EQ(evaluate(tokens49 + "+1").pos, 51);
    EXPECT_EQ(evaluate(std::string(EXPR_TEXT_MAX, '1')).pos, 79);
    // The length of the whole text is tested first, otherwise the 79-character limit of a number
    // would answer here too.
    EXPECT_EQ(evaluate(std::string(253, '1')).pos, EXPR_TEXT_MAX);
    EXPECT_EQ(field(0, std::string(253, '(')), "??");            // caret column past 80
}

} // namespace
