/*
 * Evaluates a typed arithmetic expression and hands back the result as text, or shows what is
 * wrong with it. expr_eval_input runs the stages: expr_parse turns the text into a fixed array of
 * tokens, expr_compute reduces that array to one number, and format_value or show_error produces
 * the output. Names become numbers during parsing, so computing needs no lookup, but it destroys
 * the tokens and a second run needs a new parse. A result is kept in expr_last_value, which later
 * expressions can use as Lv. The prompt, the parameters and the last point are reached through
 * expr_host, whose members may be null.
 */
#include "core/expr_eval.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"

// refresh_named_values fills the rows by index, so their order here and there must agree. Names
// are compared with case: "lx" is not found.
ExprNamedValue expr_named_values[EXPR_NAMED_COUNT] = {
    {"Lx", 0}, {"Ly", 0}, {"Lz", 0}, {"Ll", 0}, {"Lr", 0}, {"Lv", 0}, {"La", 0},
};
double expr_last_value;
ExprHost expr_host;

namespace {

// Degrees to radians and back, exactly as the program has always used them.
const double DEG = 0.0174532925199433;
const double RAD = 57.2957795130824;
// Numbers closer to zero than this count as zero for a divisor or the base of a power.
const double TINY = 1e-34;


// The position plus 1 is the function's code and selects the case in apply_function: "sin" is 1,
// "sqrt" is 13. A new name goes at the end, with a new case and a higher loop limit in
// function_code.
const char* const function_names[] = {
    "sin", "cos", "tan", "asin", "acos", "atan", "log", "ln", "exp", "rtd", "dtr", "sqr", "sqrt",
};

int function_code(const char* name)
{
    for (int i = 0; i < 13; ++i)
        if (std::strcmp(name, function_names[i]) == 0)
            return i + 1;
    return 0;
}

bool is_operator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

double source(const double* p)
{
    return p ? *p : 0.0;
}

// A source the host has not installed reads as 0. Lv is the last successful result: after "2+3",
// "Lv*2" gives 10.
void refresh_named_values()
{
    expr_named_values[0].value = source(expr_host.last_x);
    expr_named_values[1].value = source(expr_host.last_y);
    expr_named_values[2].value = 0.0;
    expr_named_values[3].value = source(expr_host.last_distance);
    expr_named_values[4].value = source(expr_host.last_radius);
    expr_named_values[5].value = expr_last_value;
    expr_named_values[6].value = source(expr_host.last_angle);
}

bool param_mode()
{
    return expr_host.param_mode && expr_host.param_mode();
}

bool lookup_name(const char* name, double* value)
{
    // In parameter mode the host's lookup alone decides; a name it does not know is an error even
    // when the table below has it.
    if (param_mode())
        return expr_host.param_lookup && expr_host.param_lookup(name, value);
    for (const ExprNamedValue& row : expr_named_values)
        if (std::strcmp(row.name, name) == 0) {
            *value = row.value;
            return true;
        }
    return false;
}

enum Pending { PEND_NONE, PEND_NAME, PEND_NUMBER };

// The name or number being collected stays pending here until an operator, a parenthesis or the
// end of the text shows that it is complete.
struct Parser {
    ExprToken* tokens;
    int count;
    char text[EXPR_NAME_MAX + 2];   // pending name or number, "0" put before a '.'
    int len;
    Pending kind;
    bool has_dot;
};

bool append(Parser* p, uint8_t kind, uint8_t code, double value)
{
    if (p->count >= EXPR_MAX_TOKENS)
        return false;
    ExprToken& t = p->tokens[p->count++];
    t.kind = kind;
    t.code = code;
    t.value = value;
    return true;
}

bool pend_char(Parser* p, char c)
{
    // text is two bytes longer than the limit, one for the terminator and one for the "0" that
    // finish may put in front.
    if (p->len >= EXPR_NAME_MAX)
        return false;
    p->text[p->len++] = c;
    p->text[p->len] = 0;
    return true;
}

// Finishes the pending name or number; false on an error.
bool finish(Parser* p)
{
    if (p->kind == PEND_NONE)
        return true;
    Pending kind = p->kind;
    p->kind = PEND_NONE;
    p->len = 0;
    double value = 0;
    if (kind == PEND_NAME) {
        if (function_code(p->text))
            return false;
        if (!lookup_name(p->text, &value))
            return false;
    } else {
        // "5." is refused. ".5" becomes "0.5": n is 2, and n + 1 = 3 bytes move up so that the
        // terminator goes along.
        size_t n = std::strlen(p->text);
        if (p->text[n - 1] == '.')
            return false;
        if (p->text[0] == '.') {
            std::memmove(p->text + 1, p->text, n + 1);
            p->text[0] = '0';
        }
        value = std::strtod(p->text, nullptr);
    }
    return append(p, EXPR_NUMBER, 0, value);
}

bool last_is(const Parser* p, uint8_t kind)
{
    return p->count > 0 && p->tokens[p->count - 1].kind == kind;
}

// Joins a minus sign to the number behind it before any operator is applied, so "-2^2" is (-2)^2 =
// 4. A sign before a parenthesis or a function stays a token for expr_compute.
void fold_negations(ExprToken* t, int* count)
{
    for (int i = 0; i + 1 < *count; ++i) {
        if (t[i].kind == EXPR_NEGATION && t[i + 1].kind == EXPR_NUMBER) {
            t[i + 1].value = -t[i + 1].value;
            std::memmove(&t[i], &t[i + 1], sizeof(ExprToken) * (size_t)(*count - i - 1));
            --*count;
        }
    }
}

// Replaces tokens [from, to] by one number.
void replace_range(ExprToken* t, int* count, int from, int to, double value)
{
    t[from].kind = EXPR_NUMBER;
    t[from].code = 0;
    t[from].value = value;
    int removed = to - from;
    std::memmove(&t[from + 1], &t[to + 1], sizeof(ExprToken) * (size_t)(*count - to - 1));
    *count -= removed;
}

// asin and acos take values a hair beyond +-1 as +-1.
bool unit_range(double* v)
{
    // 1.00005 becomes 1, while 1.0002 is left as it is and refused by the last line.
    if (*v > -1.0001 && *v < -1)
        *v = -1;
    else if (*v > 1 && *v < 1.0001)
        *v = 1;
    return *v >= -1 && *v <= 1;
}

int apply_function(int code, double v, double* out)
{
    switch (code) {
    case 1: *out = std::sin(v * DEG); return 0;
    case 2: *out = std::cos(v * DEG); return 0;
    case 3: {
        double c = std::cos(v * DEG);
        // The cosine of 90 degrees does not come out as exactly 0 in floating point, so a narrow
        // band around 0 stands for the pole.
        if (c > -1e-14 && c < 1e-14)
            return 8;
        *out = std::tan(v * DEG);
        return 0;
    }
    case 4:
        if (!unit_range(&v))
            return 3;
        *out = std::asin(v) * RAD;
        return 0;
    case 5:
        if (!unit_range(&v))
            return 3;
        *out = std::acos(v) * RAD;
        return 0;
    case 6:
        if (v < -1 || v > 1)
            return 3;
        *out = std::atan(v) * RAD;
        return 0;
    case 7:
        if (v <= TINY)
            return 4;
        *out = std::log10(v);
        return 0;
    case 8:
        if (v <= TINY)
            return 4;
        *out = std::log(v);
        return 0;
    case 9: *out = std::exp(v); return 0;
    case 10: *out = v * RAD; return 0;
    case 11: *out = v * DEG; return 0;
    case 12: *out = v * v; return 0;
    case 13:
        if (v <= TINY)
            return 6;
        *out = std::sqrt(v);
        return 0;
    default:
        return 16;
    }
}

int binary(char op, double a, double b, double* out)
{
    switch (op) {
    case '^':
        if (a > -TINY && a < TINY)
            return 6;
        // A negative base needs a whole exponent that is not negative: (-2)^3 gives -8, while
        // (-2)^0.5 is error 7.
        if (a < -TINY && (b != std::trunc(b) || b < 0))
            return 7;
        *out = std::pow(a, b);
        return 0;
    case '*': *out = a * b; return 0;
    case '/':
        if (b > -TINY && b < TINY)
            return 2;
        *out = a / b;
        return 0;
    case '+': *out = a + b; return 0;
    default: *out = a - b; return 0;
    }
}

// One left-to-right pass over the operators of ops.
int reduce_operators(ExprToken* t, int* count, const char* ops)
{
    for (int i = 0; i < *count; ++i) {
        // The kind must be tested first: strchr also finds the terminator of ops, so a token with
        // code 0 would pass the second test.
        if (t[i].kind != EXPR_OPERATOR || !std::strchr(ops, t[i].code))
            continue;
        if (i == 0 || i + 1 >= *count || t[i - 1].kind != EXPR_NUMBER || t[i + 1].kind != EXPR_NUMBER)
            return 16;
        double v = 0;
        int err = binary((char)t[i].code, t[i - 1].value, t[i + 1].value, &v);
        if (err)
            return err;
        replace_range(t, count, i - 1, i + 1, v);
        --i;   // go on from the new number
    }
    return 0;
}

} // namespace

// Returns -1 on success, otherwise the position in the text where parsing stopped, which
// expr_eval_input turns into a caret. 0 is therefore an error, and an empty text gives it too.
// count_out stays 0 on an error.
int expr_parse(ExprToken* tokens, int* count_out, const char* text)
{
    *count_out = 0;
    if (!param_mode())
        refresh_named_values();
    // Looking one character past the limit tells a text that is too long from one that just fits,
    // without running through the rest.
    int len = (int)strnlen(text, EXPR_TEXT_MAX + 1);
    if (len == 0)
        return 0;
    if (len > EXPR_TEXT_MAX)
        return EXPR_TEXT_MAX;
    Parser p = {};
    p.tokens = tokens;
    for (int i = 0; i < len; ++i) {
        char c = text[i];
        char prev = i > 0 ? text[i - 1] : 0;
        // At the last character this reads the terminator, which is there because len is within
        // the limit.
        char next = text[i + 1];
        if (c >= '0' && c <= '9') {
            if (p.kind == PEND_NONE)
                p.kind = PEND_NUMBER;
            if (!pend_char(&p, c))
                return i;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // Digits may follow letters, as in "a1", but not the other way round: "2x" is no
            // product and "1e5" no number.
            if (p.kind == PEND_NUMBER)
                return i;
            p.kind = PEND_NAME;
            if (!pend_char(&p, c))
                return i;
        } else if (c == '.') {
            if (p.kind == PEND_NAME || (p.kind == PEND_NUMBER && p.has_dot))
                return i;
            if (p.kind == PEND_NONE)
                p.kind = PEND_NUMBER;
            p.has_dot = true;
            if (!pend_char(&p, c))
                return i;
        } else if (is_operator(c)) {
            if (i == len - 1)
                return i;
            if (!finish(&p))
                return i;
            // The next number may have a point of its own again; finish does not clear this.
            p.has_dot = false;
            if (c == '-') {
                if (next == '+' || next == '*' || next == '/' || next == '^')
                    return i;
                // A minus at the start, after an operator or after '(' is a sign, so "2--3" is 2 -
                // (-3) = 5. Any other operator in such a place is refused further down.
                if (prev == 0 || is_operator(prev) || prev == '(') {
                    if (!append(&p, EXPR_NEGATION, 0, 0))
                        return i;
                    continue;
                }
            }
            if (prev == '(' || is_operator(prev))
                return i;
            if (i == 0)
                return 1;
            if (!append(&p, EXPR_OPERATOR, (uint8_t)c, 0))
                return i;
        } else if (c == '(' || c == ')') {
            if (p.kind == PEND_NAME) {
                int code = function_code(p.text);
                if (code) {
                    if (c == ')')
                        return i;
                    // The function name is dropped from the pending text and replaced by its code;
                    // finish would refuse it.
                    p.kind = PEND_NONE;
                    p.len = 0;
                    if (!append(&p, EXPR_FUNCTION, (uint8_t)code, 0))
                        return i;
                } else {
                    if (c == '(')
                        return i;
                    if (!finish(&p))
                        return i;
                }
            } else if (p.kind == PEND_NUMBER) {
                if (c == '(')
                    return i;
                if (!finish(&p))
                    return i;
            }
            p.has_dot = false;
            // There is no implied product: "(2)(3)" and "2(3)" are both refused.
            if (c == '(' && (prev == ')' || last_is(&p, EXPR_NUMBER)))
                return i;
            if (c == ')' && (prev == '(' || last_is(&p, EXPR_OPERATOR)))
                return i;
            // Whether the parentheses pair up is not checked here; expr_compute reports that as
            // error 1.
            if (!append(&p, c == '(' ? EXPR_OPEN : EXPR_CLOSE, (uint8_t)c, 0))
                return i;
        } else {
            return i;
        }
    }
    if (!finish(&p))
        return len;
    // Done once all tokens are there, as a sign is stored before the number it belongs to.
    fold_negations(tokens, &p.count);
    *count_out = p.count;
    return -1;
}

// Replaces the first outermost parenthesis by its value until none is left, then applies the
// operators by rank. "2*(3+4)" has seven tokens; open is 2 and close 6, the inner call gives 7,
// and replace_range leaves the three tokens of "2*7".
int expr_compute(ExprToken* t, int count, double* value_out)
{
    *value_out = 0;
    for (;;) {
        int open = -1, depth = 0, close = -1;
        for (int i = 0; i < count && close < 0; ++i) {
            if (t[i].kind == EXPR_OPEN) {
                if (open < 0)
                    open = i;
                ++depth;
            } else if (t[i].kind == EXPR_CLOSE) {
                if (open < 0)
                    return 1;
                if (--depth == 0)
                    close = i;
            }
        }
        if (open < 0)
            break;
        if (close < 0 || close == open + 1)
            return 1;
        double v = 0;
        // The inner call works on the same array but with its own count, so it moves tokens only
        // inside the parentheses and close still points at the right one.
        int err = expr_compute(&t[open + 1], close - open - 1, &v);
        if (err)
            return err;
        int from = open;
        // The function comes before the sign: "-cos(60)" is 0.5, then -0.5, whereas negating the
        // 60 first would lose the minus. from steps back over both tokens so that they vanish with
        // the parentheses.
        if (from > 0 && t[from - 1].kind == EXPR_FUNCTION) {
            err = apply_function(t[from - 1].code, v, &v);
            if (err)
                return err;
            --from;
            if (from > 0 && t[from - 1].kind == EXPR_NEGATION) {
                v = -v;
                --from;
            }
        } else if (from > 0 && t[from - 1].kind == EXPR_NEGATION) {
            v = -v;
            --from;
        }
        replace_range(t, &count, from, close, v);
    }
    // The three passes set the rank of the operators, so their order must stay.
    int err = reduce_operators(t, &count, "^");
    if (!err)
        err = reduce_operators(t, &count, "*/");
    if (!err)
        err = reduce_operators(t, &count, "+-");
    if (err)
        return err;
    if (count < 1 || t[0].kind != EXPR_NUMBER)
        return 16;
    *value_out = t[0].value;
    return 0;
}

namespace {

// Mode 0 gives six digits, 1/3 as 0.333333; mode 1 cuts towards zero, -2.7 to -2. Any other mode
// leaves the text empty as the caller set it, though the value still counts as computed.
void format_value(int mode, double v, char* out)
{
    if (mode == 0) {
        std::snprintf(out, EXPR_RESULT_SIZE, "%g", v);
    } else if (mode == 1) {
        // Values beyond the int range stop at its limits (a value that is no
        // number gives 0) rather than wrap.
        double t = std::trunc(v);
        // The limits are tested before the cast, because converting a double outside the int range
        // is undefined.
        int n = std::isnan(t) ? 0 : t >= (double)INT_MAX ? INT_MAX : t <= (double)INT_MIN ? INT_MIN : (int)t;
        std::snprintf(out, EXPR_RESULT_SIZE, "%d", n);
    }
}

// Calls a member of expr_host when it is installed.
template <typename F, typename... Args>
void host_call(F fn, Args... args)
{
    if (fn)
        fn(args...);
}

void show_and_wait(const char* text)
{
    host_call(expr_host.prompt_append, text);
    host_call(expr_host.prompt_cursor_off);
    host_call(expr_host.prompt_wait_key);
}

// The field case must come first: expr_eval_input has set line and column to 0 for it, and its
// error goes into result_text without touching the prompt. With beep 0 and a real position, the
// text is not shown at all, only the beep sounds.
void show_error(const char* text, bool field, char* result_text, int column, int line, int beep)
{
    const ExprHost& h = expr_host;
    if (field) {
        std::snprintf(result_text, EXPR_RESULT_SIZE, "%s", text);
        return;
    }
    if (line == -1 || column == -1) {
        host_call(h.prompt_print, " ");
        show_and_wait(text);
        return;
    }
    if (beep == 0) {
        host_call(h.beep);
        return;
    }
    // The error shows on the line below (or in place of the last line) until
    // a key is pressed; then the line being typed comes back as it was.
    char kept[256] = {};
    // Copied before the prompt changes, since the steps below replace the line; up to 255
    // characters come back.
    if (h.prompt_line_text)
        std::snprintf(kept, sizeof kept, "%s", h.prompt_line_text());
    if (line >= 2)
        host_call(h.prompt_clear_line);
    else
        host_call(h.prompt_print, " ");
    show_and_wait(text);
    if (line < 2) {
        host_call(h.prompt_set_line_text, "");
        host_call(h.prompt_line_back);
    }
    host_call(h.prompt_set_line_text, (const char*)kept);
}

} // namespace

// Returns 1 with the result in result_text, else 0. Column -3 marks an input field, which gets its
// error as text in result_text. With column and line both -2 a parse error is silent, but an error
// in computing is still shown.
int expr_eval_input(int mode, const char* text, char* result_text, int column, int line, int beep)
{
    bool field = column == -3;
    if (field)
        column = line = 0;
    ExprToken tokens[EXPR_MAX_TOKENS] = {};
    int count = 0;
    result_text[0] = 0;
    int pos = expr_parse(tokens, &count, text);
    char error[EXPR_RESULT_SIZE];
    if (pos == -1) {
        double v = 0;
        int err = expr_compute(tokens, count, &v);
        if (err == 0) {
            // Set only on success, so Lv keeps its value through a failed input.
            expr_last_value = v;
            format_value(mode, v, result_text);
            return 1;
        }
        if (err >= 1 && err <= 8)
            std::snprintf(error, sizeof error, "%s", msg_text(MSG_SPAN(2445, 8) + err - 1));
        else
            std::strcpy(error, "??");
    } else {
        if (column == -2 && line == -2)
            return 0;
        // The caret goes two columns before the reported position, but not left of column: column
        // 10 and pos 5 give at = 13, hence 13 blanks and '^'. A field has column 0 and three more
        // blanks, so pos 5 gives 6.
        int d = pos - 2 > 0 ? pos - 2 : 0;
        int at = column + d;
        if (at < 0)
            at = 0;
        // Keeps the caret inside error: the last byte written is at most index EXPR_CARET_COLUMNS
        // + 3, so EXPR_RESULT_SIZE must be at least EXPR_CARET_COLUMNS + 4.
        if (at >= EXPR_CARET_COLUMNS) {
            std::strcpy(error, "??");
        } else {
            int lead = field ? 3 : 0;
            std::memset(error, ' ', (size_t)(lead + at));
            error[lead + at] = '^';
            error[lead + at + 1] = 0;
        }
    }
    show_error(error, field, result_text, column, line, beep);
    return 0;
}
