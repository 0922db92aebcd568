// The collation order, sorting by an attribute, the filter and the value
// replacement, on small catalogues built by the tests and decoded again.
#include <list>
#include <random>

#include "catalog/attributes/attr_defs.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_collate.h"
#include "catalog/cat_filter.h"
#include "catalog/cat_replace.h"
#include "catalog/cat_sort.h"
#include "catalog/tests/cat_builder.h"
#include "catalog/tests/cat_fixture.h"
#include "catalog/tests/cat_play.h"
#include "catalog/tests/cat_test_buffer.h"

namespace {

using Names = std::vector<std::string>;

// Owns one collation table for the length of a test: the text goes to t.con in the test's
// configuration folder, is read back, and is freed on leaving the scope. A failed read leaves t
// null and the line number in fault, so check fault before using t. Keep it a named local and
// don't copy it, because a copy would free the same table again.
struct Table {
    CollationTable* t = nullptr;
    int fault = 0;
    explicit Table(const std::string& text)
    {
        write_bytes(config_file("t.con"), text);
        fault = cat_collation_read(config_file("t.con").c_str(), &t);
    }
    ~Table() { cat_collation_free(&t); }
};

// Gives the weights as a vector so that whole keys can be compared; the overload that fills a
// caller's array returns just their number.
std::vector<int32_t> key(const char* text, const CollationTable* t) { return cat_collate_key(text, t, 0); }

using Collation = CatTest;

TEST_F(Collation, DigraphsSinglesAndUnlistedCharacters)
{
    // The first line gives the number of entries N, then each line holds a weight, a blank and the
    // character or pair. The pair must win over its first letter: "chc" becomes 12 for "ch" and 11
    // for "c", not three weights.
    Table t("2\r\n12 ch\r\n11 c the rest of the line is ignored\r\n");
    ASSERT_EQ(t.fault, 0);
    ASSERT_NE(t.t, nullptr);
    EXPECT_EQ(key("chc", t.t), (std::vector<int32_t>{12, 11}));
    EXPECT_EQ(key("ch", t.t), (std::vector<int32_t>{12}));
    EXPECT_EQ(key("c", t.t), (std::vector<int32_t>{11}));
    EXPECT_EQ(key("cch", t.t), (std::vector<int32_t>{11, 12}));
    // With N = 2 an unlisted character weighs 2 + 2 = 4, so all unlisted characters tie with one
    // another and may fall between or below listed ones.
    EXPECT_EQ(key("xc", t.t), (std::vector<int32_t>{4, 11})) << "unlisted: N + 2";
    // Code 6 gets a value far above the 1..255 of ordinary weights, so it can't be mistaken for
    // one.
    EXPECT_EQ(key("\x06\x06\x06", t.t), (std::vector<int32_t>{0x8000, 0x8000, 0x8000}));
    EXPECT_EQ(key("ab", nullptr), (std::vector<int32_t>{'a', 'b'}));
    int32_t out[8];
    EXPECT_EQ(cat_collate_key(out, "chc", t.t, 0), 2);
    // Unlisted weights stay within 1..255 (a weight of 256 would end the key).
    std::string many = "300\r\n";
    // The codes run from 32 to 231 and then start again, so entries 0 and 200 both name code 32;
    // repeated entries are no fault. N + 2 would be 302 here, hence the limit of 255 for the
    // unlisted code 1.
    for (int i = 0; i < 300; i++) many += "5 <" + std::to_string(32 + i % 200) + ">\r\n";
    Table big(many);
    ASSERT_EQ(big.fault, 0);
    EXPECT_EQ(key("\x01", big.t), std::vector<int32_t>{255});
    // A first line without a number is accepted rather than reported: N becomes -1 and the usual N
    // + 2 gives 1.
    Table none("no number\r\n");
    ASSERT_EQ(none.fault, 0);
    EXPECT_EQ(key("ab", none.t), (std::vector<int32_t>{1, 1})) << "N -1: every character weighs 1";
}

TEST_F(Collation, FaultsNameTheirLine)
{
    struct Case {
        const char* what;
        const char* text;
        int line;
    } cases[] = {
        {"weight 0", "2\r\n5 a\r\n0 b\r\n", 3},
        {"weight 256", "1\r\n256 b\r\n", 2},
        {"no blank after the weight", "1\r\n5\r\n", 2},
        {"code 31", "# a comment\r\n1\r\n5 <31>\r\n", 3},
        {"no closing bracket", "1\r\n5 <65\r\n", 2},
        {"code not a number", "1\r\n5 <6x>\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table t(c.text);
        EXPECT_EQ(t.fault, c.line);
        EXPECT_EQ(t.t, nullptr);
    }
    Table early("3\r\n5 a\r\n");
    EXPECT_GT(early.fault, 0) << "the file ends before its entries";
    // Loading reports the line in message 4014 and keeps no table.
    con_locate_file("sort.con", con_path_buf, 1);
    // The file must stand where con_locate_file puts sort.con, since cat_collation_load takes no
    // path of its own.
    write_bytes(con_path_buf, "1\r\n0 a\r\n");
    CollationTable* t = nullptr;
    EXPECT_EQ(play_messages(1, [&] { cat_collation_load(&t); }), 1);
    EXPECT_EQ(t, nullptr);
    // A faulty order file costs only the sorting order: after the message the error state is clear
    // and the program runs on.
    EXPECT_EQ(con_error, 0);
    EXPECT_EQ(sys_go_on, 1);
    remove(con_path_buf);
    EXPECT_EQ(play_messages(0, [&] { cat_collation_load(&t); }), 0) << "a missing file is silent";
    EXPECT_EQ(t, nullptr);
}

TEST_F(Collation, PatternsKeepTheirWildcards)
{
    // A and a share weight 10, so a pattern in either case finds both. The pattern is rewritten in
    // place, one weight byte for each character, while a wildcard keeps its own code.
    Table t("3\r\n10 A\r\n10 a\r\n11 B\r\n");
    char p[16] = "A*";
    EXPECT_EQ(cat_collate_pattern(1, p, t.t), 1);
    EXPECT_STREQ(p, "\x0a*");
    char q[16] = "aB";
    EXPECT_EQ(cat_collate_pattern(1, q, t.t), 0) << "no wildcard";
    EXPECT_STREQ(q, "\x0a\x0b");
    char r[16] = "B[";
    EXPECT_EQ(cat_collate_pattern(1, r, t.t), 0) << "a '[' without ']' is no wildcard";
    char s[16] = "Ab";
    // Without a table the result is 1 although "Ab" holds no wildcard, so a caller can't read 1 as
    // proof that there is one.
    EXPECT_EQ(cat_collate_pattern(1, s, nullptr), 1);
    EXPECT_STREQ(s, "Ab") << "no table: unchanged";
    bool wild;
    // Tokens keep wildcards apart from weights by using separate values, which the rewritten byte
    // string can't do.
    std::vector<int32_t> tok = cat_collate_tokens("a?[!AB]*", t.t, &wild);
    EXPECT_TRUE(wild);
    EXPECT_EQ(tok, (std::vector<int32_t>{10, CAT_WILD_ONE, CAT_WILD_OPEN, CAT_WILD_NOT, 10, 11, CAT_WILD_CLOSE,
                                         CAT_WILD_STAR}));
    // The text to match is already in weights. N is 3, so 5 is an unlisted character: 10 meets a,
    // the first 5 meets '?', the second 5 passes [!AB] and '*' takes the 11. In the next line the
    // 11 itself stands at [!AB] and is refused.
    EXPECT_TRUE(cat_collate_match("\x0a\x05\x05\x0b", tok));
    EXPECT_FALSE(cat_collate_match("\x0a\x05\x0b", tok));
    // Weights equal to the codes of wildcards are plain characters.
    Table w("3\r\n42 x\r\n63 y\r\n1 z\r\n");
    std::vector<int32_t> lit = cat_collate_tokens("xy", w.t, &wild);
    EXPECT_FALSE(wild);
    EXPECT_TRUE(cat_collate_match("*?", lit));
    EXPECT_FALSE(cat_collate_match("a?", lit));
    EXPECT_FALSE(cat_collate_match("ab", lit));
}

TEST_F(Collation, TheShippedOrderSortsWords)
{
    CollationTable* t = nullptr;
    ASSERT_EQ(cat_collation_read(build_file("catalog_cfg/sort.con").c_str(), &t), 0);
    const char* words[] = {"Zebra", "\x87\xA0p", "Cap", "d\x96m", "Dub", "10 kus\x96", "9", " lead", "abc", "Abc",
                           "\x8F\x62\x63"};
    // Each item carries its word both as its name and as the attribute sorted by, so names() shows
    // the resulting order directly.
    std::vector<BI> items;
    for (const char* w : words) items.push_back(item(0, w, {text_value("Name", w)}));
    Buf b(items);
    SortRequest r{};
    strcpy(r.name, "Name");
    r.type = 1;
    cat_sort_levels(b.b.count, b.b.items, r, t);
    // Blank, digits, letters; small and national letters weigh as their
    // capitals, equal keys keep their order.
    EXPECT_EQ(b.names(), (Names{" lead", "10 kus\x96", "9", "abc", "Abc", "\x8F\x62\x63", "\x87\xA0p", "Cap", "Dub",
                                "d\x96m", "Zebra"}));
    EXPECT_EQ(key("\x87\xA0", t), key("CA", t));
    EXPECT_EQ(key("\x9B", t), key("s", t));
    cat_collation_free(&t);
}

using Sorting = CatTest;

// Sorts a fresh buffer by one attribute and returns the names, with one dot in front for each
// level. Types are 1 for text, 2 for integer and 3 for real; numeric makes texts compare by the
// number they hold. A sort only moves whole items, so the used size must stay the same.
Names sorted_by(std::vector<BI> items, const char* name, int type, int desc, int numeric,
                const CollationTable* t = nullptr)
{
    Buf b(items);
    SortRequest r{};
    snprintf(r.name, sizeof r.name, "%s", name);
    r.type = type;
    r.descending = desc;
    r.numeric = numeric;
    r.chosen = 1;
    int32_t used = b.b.used;
    cat_sort_levels(b.b.count, b.b.items, r, t);
    EXPECT_EQ(b.b.used, used);
    return b.names();
}

TEST_F(Sorting, NumbersTextsAndMissingValues)
{
    std::vector<BI> texts;
    for (const char* v : {"10", "9", "100", "-3"}) texts.push_back(item(0, v, {text_value("No", v)}));
    EXPECT_EQ(sorted_by(texts, "No", 1, 0, 1), (Names{"-3", "9", "10", "100"}));
    // As texts, "10" and "100" come before "9" because the first character decides.
    EXPECT_EQ(sorted_by(texts, "No", 1, 0, 0), (Names{"-3", "10", "100", "9"}));
    EXPECT_EQ(sorted_by(texts, "No", 1, 1, 1), (Names{"100", "10", "9", "-3"}));
    std::vector<BI> ints = {item(0, "a", {int_value("Q", 5)}), item(0, "b"), item(0, "c", {int_value("Q", 1)}),
                            item(0, "d", {int_value("Q", 3)})};
    // An item without the value sorts as if it were the largest: last when ascending, first when
    // descending.
    EXPECT_EQ(sorted_by(ints, "Q", 2, 0, 0), (Names{"c", "d", "a", "b"}));
    EXPECT_EQ(sorted_by(ints, "Q", 2, 1, 0), (Names{"b", "a", "d", "c"}));
    // A real by a text request compares by its "%g" text; a text by a real
    // request by its number.
    std::vector<BI> mixed = {item(0, "r", {real_value("M", 12.5)}), item(0, "t", {text_value("M", "2")}),
                             item(0, "i", {int_value("M", 100)})};
    // As texts the order is "100", "12.5", "2"; as numbers, in the next check, it is 2, 12.5, 100.
    EXPECT_EQ(sorted_by(mixed, "M", 1, 0, 0), (Names{"i", "r", "t"}));
    EXPECT_EQ(sorted_by(mixed, "M", 3, 0, 0), (Names{"t", "r", "i"}));
}

TEST_F(Sorting, SubtreesMoveWholeAndChildrenSortAmongThemselves)
{
    auto m = [](const char* v) { return std::vector<BV>{text_value("Material", v)}; };
    // At level 0, y (a) precedes z (b) and x (c). Inside x, x1 (a) passes x2 (b) and takes its own
    // children along, which are then sorted as y before z. Descending turns each group of siblings
    // round, but a parent still stands ahead of its children.
    std::vector<BI> t = {item(0, "x", m("c")), item(1, "x2", m("b")), item(1, "x1", m("a")), item(2, "x1b", m("z")),
                         item(2, "x1a", m("y")), item(0, "y", m("a")), item(0, "z", m("b")), item(1, "z1", m("q"))};
    EXPECT_EQ(sorted_by(t, "Material", 1, 0, 0),
              (Names{"y", "z", ".z1", "x", ".x1", "..x1a", "..x1b", ".x2"}));
    EXPECT_EQ(sorted_by(t, "Material", 1, 1, 0),
              (Names{"x", ".x2", ".x1", "..x1b", "..x1a", "z", ".z1", "y"}));
}

TEST_F(Sorting, TiesKeepOrReverseTheirOrderByType)
{
    // Equal texts keep their order when ascending and are reversed when descending; equal integers
    // do the opposite. In both types descending is thus the exact reverse of ascending, ties
    // included, and a plain stable sort would break one of them.
    std::vector<BI> texts = {item(0, "1", {text_value("T", "s")}), item(0, "2", {text_value("T", "s")}),
                             item(0, "3", {text_value("T", "a")})};
    EXPECT_EQ(sorted_by(texts, "T", 1, 0, 0), (Names{"3", "1", "2"}));
    EXPECT_EQ(sorted_by(texts, "T", 1, 1, 0), (Names{"2", "1", "3"}));
    std::vector<BI> ints = {item(0, "1", {int_value("I", 7)}), item(0, "2", {int_value("I", 7)}),
                            item(0, "3", {int_value("I", 1)})};
    EXPECT_EQ(sorted_by(ints, "I", 2, 0, 0), (Names{"3", "2", "1"}));
    EXPECT_EQ(sorted_by(ints, "I", 2, 1, 0), (Names{"1", "2", "3"}));
}

// The order the insertion of each item among its sorted earlier siblings
// gives, item by item, as a plain list.
Names insertion_order(const std::vector<BI>& items, const SortRequest& r)
{
    // A slow but simple model against which the real sort is checked. Items enter one by one, each
    // placed within the stretch of the list that belongs to its parent. HEAD and TAIL stand for
    // the two ends of the list and are negative so that they can't be item indexes.
    const int HEAD = -1, TAIL = -2;
    std::list<int> order;
    std::vector<SortNode> node(items.size());
    std::string bytes = encode_items(items);
    int32_t at = 0;
    for (size_t i = 0; i < items.size(); i++) {
        // Keys are taken from the encoded items, as in a real buffer. The first word of an item is
        // its length, which leads to the next one.
        cat_sort_key_of(bytes.data() + at, r, &node[i], nullptr);
        node[i].level = i == 0 ? 0 : items[i].level;
        at += cat_word(bytes.data() + at);
    }
    auto pos = [&](int n) { return std::find(order.begin(), order.end(), n); };
    // s is the last item before the allowed stretch and rr the first one behind it. They hold item
    // indexes, not positions, so later insertions don't upset them, and an item at the same level
    // as the one before it can reuse them.
    int s = HEAD, rr = TAIL;
    for (int i = 0; i < (int)items.size(); i++) {
        int d = node[(size_t)i].level;
        if (i > 0) {
            int b = node[(size_t)i - 1].level;
            if (d == 0) s = HEAD, rr = TAIL;
            else if (d > b) {
                // One level deeper means a child of the previous item. The stretch between that
                // parent and its present successor is empty, so the child lands directly behind
                // the parent.
                s = i - 1;
                auto it = std::next(pos(i - 1));
                rr = it == order.end() ? TAIL : *it;
            } else if (d < b) {
                auto it = pos(i - 1);
                s = HEAD;
                // Going back up, the nearest earlier item of a lower level is the parent, and the
                // next later item of a lower level ends the parent's subtree.
                for (auto k = it; k != order.begin();) {
                    --k;
                    if (node[(size_t)*k].level < d) {
                        s = *k;
                        break;
                    }
                }
                rr = TAIL;
                for (auto k = std::next(it); k != order.end(); ++k)
                    if (node[(size_t)*k].level < d) {
                        rr = *k;
                        break;
                    }
            }
        }
        auto from = s == HEAD ? order.begin() : std::next(pos(s));
        auto to = rr == TAIL ? order.end() : pos(rr);
        auto place = to;
        for (auto k = from; k != to; ++k) {
            const SortNode& x = node[(size_t)*k];
            // Deeper items belong to a sibling's subtree and take no part. Placing the new item
            // before a sibling therefore never splits another sibling's subtree.
            if (x.level != d) continue;
            const SortNode& n = node[(size_t)i];
            // A result of 0 puts the new item in front when ascending, 1 when descending. A new
            // item with a key meeting one without gives 0: ascending it goes in front, descending
            // the search goes on, which leaves items without a key first.
            int g = n.has_key && !x.has_key ? 0 : !n.has_key && x.has_key ? 1 : cat_sort_compare(x, n, r.numeric);
            if (g == r.descending) {
                place = k;
                break;
            }
        }
        order.insert(place, i);
    }
    Names out;
    for (int i : order) out.push_back(std::string((size_t)items[(size_t)i].level, '.') + items[(size_t)i].name);
    return out;
}

TEST_F(Sorting, TheMergeSortGivesTheOrderOfTheInsertion)
{
    // The fixed seed gives the same catalogues in each run, so the round named in a failure can be
    // repeated.
    std::mt19937 rng(67);
    for (int round = 0; round < 300; round++) {
        int type = 1 + (int)(rng() % 3);
        std::vector<BI> items;
        int n = 1 + (int)(rng() % 40);
        int level = 0;
        for (int i = 0; i < n; i++) {
            // A level may rise by one at most but fall to any depth: after level 1 come 0, 1 or 2.
            // The first item must be at level 0.
            level = i == 0 ? 0 : (int)(rng() % (unsigned)(level + 2));
            BI b = item(level, "n" + std::to_string(i));
            // One item in five on average gets no value, and the rest draw from few distinct ones,
            // so ties and missing keys, where the two methods could differ, occur often.
            unsigned k = rng() % 5;
            if (k < 4) {
                if (type == 1) b.values.push_back(text_value("K", std::string(1, (char)('a' + k)) + (rng() % 2 ? "x" : "")));
                else if (type == 2) b.values.push_back(int_value("K", (int32_t)k - 1));
                else b.values.push_back(real_value("K", k * 0.5));
            }
            items.push_back(b);
        }
        for (int desc : {0, 1}) {
            SCOPED_TRACE("round " + std::to_string(round) + " type " + std::to_string(type) + " desc " +
                         std::to_string(desc));
            SortRequest r{};
            strcpy(r.name, "K");
            r.type = type;
            r.descending = desc;
            ASSERT_EQ(sorted_by(items, "K", type, desc, 0), insertion_order(items, r));
        }
    }
}

using Filtering = CatTest;

FilterCondition text_condition(const char* name, const char* text)
{
    FilterCondition c{};
    c.type = 1;
    snprintf(c.name, sizeof c.name, "%s", name);
    snprintf(c.text, sizeof c.text, "%s", text);
    c.set = 1;
    return c;
}

// Both ends belong to the range: 10..20 accepts 10 and 20.
FilterCondition int_condition(const char* name, int32_t from, int32_t to)
{
    FilterCondition c{};
    c.type = 2;
    snprintf(c.name, sizeof c.name, "%s", name);
    c.int_from = from;
    c.int_to = to;
    c.set = 1;
    return c;
}

// Each call builds the items anew, so one copy can go into the buffer while another serves as the
// expected state. The item "none" starts out hidden to show that filtering sets the flag afresh
// instead of keeping the old one.
std::vector<BI> parts()
{
    return {item(0, "steel", {text_value("Material", "Steel")}),
            item(0, "ten", {int_value("Quantity", 10)}),
            item(0, "group", {text_value("Material", "Brass")}),
            item(1, "inner", {int_value("Quantity", 15)}),
            item(1, "other", {int_value("Quantity", 30)}),
            item(0, "none", {int_value("Quantity", 21)}, CAT_HIDDEN),
            item(0, "both", {text_value("Material", "Steel"), int_value("Quantity", 20)})};
}

TEST_F(Filtering, AnItemPassesWhenAnyConditionHolds)
{
    // By itself "group" fails both conditions but is shown for the sake of "inner", whose 15 lies
    // in 10..20. With CAT_FILTER_GROUPS the group must pass itself, and "inner" disappears along
    // with it. Inverted, "group" passes on its own, yet "inner" stays hidden because it meets a
    // condition.
    FilterCondition c[2] = {text_condition("Material", "Steel"), int_condition("Quantity", 10, 20)};
    struct Case {
        int options;
        Names shown;
    } cases[] = {
        {0, {"steel", "ten", "group", "inner", "both"}},
        {CAT_FILTER_GROUPS, {"steel", "ten", "both"}},
        {CAT_FILTER_INVERT, {"group", "other", "none"}},
        {CAT_FILTER_INVERT | CAT_FILTER_GROUPS, {"group", "other", "none"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.options);
        Buf b(parts());
        EXPECT_EQ(cat_filter_apply(1, b.b.count, b.b.items, c, 2, k.options, nullptr), 1);
        EXPECT_EQ(b.shown(), k.shown);
        std::vector<BI> want = parts();
        std::vector<BI> got = b.items();
        // The flags are levelled out first, so the comparison covers names, levels and values.
        for (size_t i = 0; i < want.size(); i++) got[i].flags = want[i].flags;
        EXPECT_EQ(got, want) << "only the hidden flag changes";
        // A first argument of 0 ignores the conditions and shows everything, even the item that
        // was hidden before the first filtering.
        cat_filter_apply(0, b.b.count, b.b.items, c, 2, k.options, nullptr);
        EXPECT_EQ(b.shown().size(), want.size()) << "show all";
    }
}

TEST_F(Filtering, PatternsTextsNumbersAndMissingValues)
{
    // Upper and lower case share a weight, so "M*" finds both "Messing" and "me". "ME" has no
    // wildcard and must fit the whole text, which leaves "me" alone.
    Table t("4\r\n20 m\r\n20 M\r\n21 e\r\n21 E\r\n");
    std::vector<BI> items = {item(0, "a", {text_value("Material", "Messing")}), item(0, "b", {text_value("Material", "me")}),
                             item(0, "c", {text_value("Material", "Steel")}), item(0, "d"),
                             item(0, "e", {text_value("Material", "12")})};
    struct Case {
        FilterCondition c;
        Names shown;
    } cases[] = {
        {text_condition("Material", "M*"), {"a", "b"}},
        {text_condition("Material", "ME"), {"b"}},
        {text_condition("Material", "m?ssing"), {"a"}},
        {text_condition("Material", "[!m]*"), {"c", "e"}},
        {text_condition("Material", "*[t-a]*"), {"c"}},   // a descending range: t, '-' and a
        {FilterCondition{}, {}},   // below: a text compared as a number
    };
    cases[4].c = text_condition("Material", "");
    cases[4].c.as_number = 1;
    cases[4].c.int_from = 10;
    cases[4].c.int_to = 12;
    cases[4].shown = {"e"};
    for (Case& k : cases) {
        SCOPED_TRACE(k.c.text);
        Buf b(items);
        cat_filter_apply(1, b.b.count, b.b.items, &k.c, 1, 0, t.t);
        EXPECT_EQ(b.shown(), k.shown);
    }
    // A missing integer counts as 2147483647, a missing real as 1e38.
    std::vector<BI> nums = {item(0, "has", {int_value("Q", 5), real_value("R", 1)}), item(0, "lacks")};
    FilterCondition top = int_condition("Q", 6, 2147483647);
    Buf b(nums);
    cat_filter_apply(1, b.b.count, b.b.items, &top, 1, 0, nullptr);
    EXPECT_EQ(b.shown(), Names{"lacks"});
    FilterCondition r{};
    r.type = 3;
    strcpy(r.name, "R");
    r.real_from = 0;
    r.real_to = 1e38;
    // This runs on the same buffer, where "has" is still hidden from the previous filter; it
    // reappears because each filtering decides anew.
    cat_filter_apply(1, b.b.count, b.b.items, &r, 1, 0, nullptr);
    EXPECT_EQ(b.shown(), (Names{"has", "lacks"}));
}

using Replacing = CatTest;

// Near misses surround the real targets: another case ("steel"), another spelling ("Materiel"), a
// hidden item, and the name "Size" used for an integer and a text in the same item.
std::vector<BI> materials()
{
    return {item(0, "a", {text_value("Material", "Steel"), int_value("Size", 4), text_value("Size", "4")}),
            item(0, "b", {text_value("Material", "steel")}),
            item(1, "c", {text_value("Materiel", "Brass"), text_value("Material", "Steel")}, CAT_HIDDEN),
            item(0, "d", {int_value("Size", 4)})};
}

TEST_F(Replacing, OnlyExactValuesOfTheTypeChange)
{
    Buf b(materials());
    ReplaceRequest r;
    r.type = 1;
    r.chosen = 1;
    r.name = "Material";
    r.old_text = "Steel";
    r.new_text = "S235";
    EXPECT_EQ(cat_replace_all(&b.b, r, 0), 1);
    std::vector<BI> want = materials();
    want[0].values[0].text = "S235";
    EXPECT_EQ(b.items(), want) << "steel and the hidden item keep their values";
    // The buffer is left with 65536 free bytes after a replacement, even though "S235" is a byte
    // shorter than "Steel".
    EXPECT_EQ(b.b.capacity - b.b.used, 65536);
    r.include_hidden = 1;
    // Item a already holds "S235", so the hidden item c is the one changed here.
    EXPECT_EQ(cat_replace_all(&b.b, r, 0), 1);
    want[2].values[1].text = "S235";
    EXPECT_EQ(b.items(), want);

    ReplaceRequest i;
    i.type = 2;
    i.name = "Size";
    i.old_int = 4;
    i.new_int = 5;
    // Two items change, a and d, and the result is still 1: it tells whether anything changed, not
    // how many.
    EXPECT_EQ(cat_replace_all(&b.b, i, 0), 1);
    want[0].values[1].i = 5;
    want[3].values[0].i = 5;
    EXPECT_EQ(b.items(), want) << "the text 4 of the same name stays";
    EXPECT_EQ(cat_replace_all(&b.b, i, 0), 0) << "nothing left to change";
    EXPECT_EQ(b.b.capacity - b.b.used, 65536);
}

TEST_F(Replacing, RenamingReachesHiddenItemsAndDeletingShrinks)
{
    Buf b(materials());
    ReplaceRequest r;
    // Type -1 renames the attribute itself instead of a value: old_text and new_text are names
    // here. The hidden item is reached without include_hidden being set.
    r.type = -1;
    r.old_text = "Materiel";
    r.new_text = "Material";
    EXPECT_EQ(cat_replace_all(&b.b, r, 0), 1);
    std::vector<BI> want = materials();
    want[2].values[0].name = "Material";
    EXPECT_EQ(b.items(), want);

    ReplaceRequest d;
    d.type = 1;
    d.name = "Material";
    d.include_hidden = 1;
    int32_t used = b.b.used;
    // The last argument 1 deletes the values of that name and type whatever they contain. After
    // the renaming item c has two called "Material" and both must go, while item a keeps its two
    // "Size" values.
    EXPECT_EQ(cat_replace_all(&b.b, d, 1), 1);
    want[0].values.erase(want[0].values.begin());
    want[1].values.clear();
    want[2].values.clear();
    EXPECT_EQ(b.items(), want);
    EXPECT_LT(b.b.used, used);
    EXPECT_EQ(encode_item(b.items()[3]), encode_item(materials()[3])) << "an item without it keeps its bytes";
    EXPECT_EQ(b.b.capacity - b.b.used, 65536);
}

}   // namespace
