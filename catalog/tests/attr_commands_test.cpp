// The attribute commands of solids without the 3D view: the dialog's rows,
// one attribute changed in a form, the write-back to identical copies, the
// value index with its marking and replacing, the review's test of missing
// values and the items of the export.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/attr_dialog.h"
#include "catalog/attributes/attr_export.h"
#include "catalog/attributes/attr_index.h"
#include "catalog/attributes/attr_list.h"
#include "catalog/attributes/attr_review.h"
#include "catalog/attributes/cat_columns.h"
#include "catalog/cat_buffer.h"
#include "catalog/tests/cat_fixture.h"
#include "catalog/tests/cat_play.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"

namespace {

// Expected texts are looked up by message number, so rewording a message does not break a test
// that compares against it.
std::string m(int n)
{
    return msg_text(n);
}

// The definition starts from attr_def_new(), so everything except the name and the flags keeps the
// default set there. A name longer than the buffer is cut by snprintf, not refused.
AttrDef def(const char* name, int flags)
{
    AttrDef d = attr_def_new();
    snprintf(d.name, sizeof d.name, "%s", name);
    d.flags = flags;
    return d;
}

// The shipped definitions.
std::vector<AttrDef> shipped()
{
    // The order matters as well as the flags: the export writes an item's values in the order of
    // this list, and its test relies on "Name" standing first.
    return {def("Name", 0x101),     def("Quantity", 0x202), def("Drawing", 0x401), def("Material", 1),
            def("Mass", 0x1003),    def("Area", 0x2003),    def("Omit", 0x801)};
}

// A null name makes the solid's name entry, anything else an ordinary attribute. The record built
// here lives on the stack and its text points at the caller's string, so sol_attr_append has to
// keep its own copy: the export test passes the c_str() of a temporary and reads the value back
// later. ASSERT_EQ leaves this helper only, not the test that called it.
void add(SolidRecord* s, int type, const char* name, const char* text, int iv = 0, double rv = 0)
{
    SolidAttribute a = {};
    a.type = (uint8_t)type;
    a.is_name = name == nullptr;
    snprintf(a.name, sizeof a.name, "%s", name ? name : "");
    a.text = const_cast<char*>(text);
    a.ivalue = iv;
    a.rvalue = rv;
    ASSERT_EQ(sol_attr_append(s, &a), 0);
}
void add_text(SolidRecord* s, const char* name, const char* text) { add(s, SOL_ATTR_TEXT, name, text); }

class AttrCommands : public CatTest {
protected:
    std::vector<SolidRecord*> solids;
    // The definitions are stored before each test, after the base fixture is set up. Tests that
    // need other definitions build their own array and hand it to the calls directly.
    void SetUp() override
    {
        CatTest::SetUp();
        std::vector<AttrDef> d = shipped();
        ASSERT_EQ(attr_defs_write(d.data(), (int)d.size()), 0);
    }
    // The solid list and sys_go_on are global, so they are put back here for the next test. The
    // loop takes the head until the list is empty, which needs sol_remove to unlink the record it
    // is given.
    void TearDown() override
    {
        while (sol_list_head) sol_remove(sol_list_head, 1);
        sys_go_on = 1;
    }
    // A solid of the list (the newest).
    SolidRecord* solid()
    {
        // The new record goes in at the head. Walks from sol_list_head therefore meet the solids
        // in the reverse order of their making, and several expected orders below depend on that.
        SolidRecord* s = sol_record_new();
        sol_insert(s, 1);
        return s;
    }
};

// A solid linked to a part drawing (its link group and membership) while
// the object lives.
struct PartLink {
    // The solid's membership, its group and the link record are all members of this object and
    // point at one another. It must therefore outlive each call that looks at the solid's groups,
    // and a copy of it would still point into the first one.
    SolidRecord* s;
    SolidGroup g = {};
    LinkRecord link = {};
    GroupMembership ms = {};
    PartLink(SolidRecord* solid, const char* file) : s(solid)
    {
        snprintf(link.file_name, sizeof link.file_name, "%s", file);
        g.kind = GRP_LINK, g.link = &link;
        ms.group = &g;
        s->groups = &ms;
        // The membership alone is not enough: attr_link_part_name finds no link on a record that
        // lacks this mark.
        s->group_flags |= SOL_GRP_MEMBER;
    }
    // Unhooks the membership before its memory goes. A PartLink is a local of the test body, so
    // this runs before TearDown hands the solid to sol_remove, which would otherwise meet a
    // pointer to a dead object.
    ~PartLink() { s->groups = nullptr; }
};

// The field starts zeroed, so it is of the text type and carries no removal mark. Name and text
// are cut to the form's buffers.
AttributeFormField text_field(const char* name, const char* text)
{
    AttributeFormField f = {};
    snprintf(f.name, sizeof f.name, "%s", name);
    snprintf(f.text, sizeof f.text, "%s", text);
    return f;
}

// Gives the first entry of that name, or the solid's name entry when name is null. Numbers get a
// letter in front, so the text "15" and the integer 15 ("i15") stay apart, which the replacing
// test needs. "(none)" tells a missing entry from an empty text.
std::string text_of(const SolidRecord* s, const char* name)
{
    for (const SolidAttribute* a = s->attributes; a; a = a->next)
        if (name ? !a->is_name && strcmp(a->name, name) == 0 : a->is_name) {
            char t[64];
            if (a->type == SOL_ATTR_INTEGER) snprintf(t, sizeof t, "i%d", a->ivalue);
            else if (a->type == SOL_ATTR_REAL) snprintf(t, sizeof t, "r%g", a->rvalue);
            else return a->text;
            // The return type is std::string, so the local buffer is copied before it goes out of
            // scope.
            return t;
        }
    return "(none)";
}

}   // namespace

// With a width of 25 the name is cut or padded to 25 characters, two blanks follow, the colon
// stands at column 27 and the value starts at 29. "Material" has 8 characters, so 19 blanks come
// before its colon.
TEST_F(AttrCommands, RowTextPlacesNameColonAndValue)
{
    // With 0x401 a path is shortened from the left so that the file name stays readable: these 30
    // characters lose the first 7 and become "..." plus the last 23, 26 in all. A value with flags
    // 0 keeps its beginning instead, as the 60 letters cut to 50 show.
    std::string v30 = "c:\\drawings\\parts\\shaft_12.dwb";
    // The offset 7 in the expected row holds for a path of exactly 30 characters, so the length is
    // checked first.
    ASSERT_EQ(v30.size(), 30u);
    struct Case {
        const char* name;
        std::string value;
        int flags;
        std::string expect;
    } cases[] = {
        {"Material", "S235", 0, "Material" + std::string(19, ' ') + ": S235"},
        {"An attribute name longer than 25", "x", 0, "An attribute name longer   : x"},
        {"Drawing", v30, 0x401, "Drawing" + std::string(20, ' ') + ": ..." + v30.substr(7)},
        {"Drawing", "short.dwb", 0x401, "Drawing" + std::string(20, ' ') + ": short.dwb"},
        {"Omit", "*NB", 0x801, "Omit" + std::string(23, ' ') + ": " + m(6551)},
        {"Omit", "m", 0x801, "Omit" + std::string(23, ' ') + ": " + m(6550)},
        {"Note", std::string(60, 'v'), 0, "Note" + std::string(23, ' ') + ": " + std::string(50, 'v')},
    };
    for (const Case& c : cases) {
        std::string row = attr_row_text(c.name, c.value.c_str(), c.flags, 25);
        EXPECT_EQ(row, c.expect) << c.name;
        EXPECT_EQ(row[27], ':');
    }
    // The width is a parameter. At 28 the two blanks start at column 28 and the colon moves to 30.
    EXPECT_EQ(attr_row_text("Linked part", "--", 0, 28).substr(28), "  : --");
}

// The label of the name row must not equal the name of a definition. Here the message text and the
// same text with one "_" are both taken, so the label ends with two. The result 1 says that a name
// row of its own is needed; the shipped list gives 0 because its 0x101 definition already stands
// for the name and supplies the label.
TEST_F(AttrCommands, NameLabelGrowsPastDefinitionNames)
{
    std::string label;
    std::vector<AttrDef> d = {def(m(6515).c_str(), 1), def((m(6515) + "_").c_str(), 1), def("Material", 1)};
    EXPECT_EQ(attr_name_label(d.data(), 3, &label), 1);
    EXPECT_EQ(label, m(6515) + "__");
    std::vector<AttrDef> s = shipped();
    EXPECT_EQ(attr_name_label(s.data(), (int)s.size(), &label), 0);
    EXPECT_EQ(label, "Name");

    // Rows: the name row first when needed, definitions, then the others.
    AttributeForm f = {};
    snprintf(f.name, sizeof f.name, "Hub");
    f.fields = {text_field("Material", "C45"), text_field("Colour", "red")};
    std::vector<std::string> names, rows;
    // Five rows come from one name row, three definitions and "Colour", which the form holds but
    // no definition names. The names vector runs parallel to the rows, so a row number picks the
    // attribute to edit.
    attr_dialog_rows(&rows, d.data(), 3, f, m(6515) + "__", &names, 1);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(names, (std::vector<std::string>{m(6515) + "__", m(6515), m(6515) + "_", "Material", "Colour"}));
    EXPECT_EQ(rows[0].substr(29), "Hub");
    // A definition without a field in the form still gets its row, with "--" as the value.
    EXPECT_EQ(rows[1].substr(29), "--");
    EXPECT_EQ(rows[3].substr(29), "C45");
    EXPECT_EQ(rows[4].substr(29), "red");
    f.fields[0].flags = 1;
    f.flags = 1;
    // The second call gets the names already filled and leaves them alone, while the rows are
    // built anew: row 0 would still read "Hub" if they were appended.
    attr_dialog_rows(&rows, d.data(), 3, f, m(6515) + "__", &names, 1);
    EXPECT_EQ(rows[0].substr(29), "--") << "a removed name";
    EXPECT_EQ(rows[3].substr(29), "--") << "a removed value";
    EXPECT_EQ(names.size(), 5u) << "names are made once";
}

// The type of the field decides which member receives the computed number. It is therefore set
// before each call, and the check reads the member that belongs to it.
TEST_F(AttrCommands, ComputedValueStoredByTheFieldsType)
{
    AttributeFormField f = {};
    f.type = SOL_ATTR_INTEGER;
    attr_store_computed(&f, 2.5);
    EXPECT_EQ(f.int_value, 2);
    attr_store_computed(&f, -2.5);
    EXPECT_EQ(f.int_value, -2) << "toward zero";
    f.type = SOL_ATTR_TEXT;
    attr_store_computed(&f, 2.5);
    EXPECT_STREQ(f.text, "2.5");
    f.type = SOL_ATTR_REAL;
    attr_store_computed(&f, 2.5);
    EXPECT_EQ(f.real_value, 2.5);
}

// The number after the names is the row, and the one after that is 0 to change and 1 to remove.
// play_messages answers one message box and gives 1 when that box was really shown, so a missing
// question fails the test as well.
TEST_F(AttrCommands, ChangingARowBySetQuantityLinkAndRemoval)
{
    std::vector<AttrDef> d = {def("Qty", 0x1202), def("Drawing", 0x401), def("Material", 1)};
    std::string label = "Name";
    std::vector<std::string> names = {"Name", "Qty", "Drawing", "Material"};
    SolidRecord* s = solid();
    AttributeForm f = {};
    int computed = 0;
    // 0x200 is tested before 0x1000: the value is 1 and no mass is offered
    // (only the message box of 6522 is shown).
    EXPECT_EQ(play_messages(1, [&] { attr_edit_row(s, &f, names, 1, 0, label, d.data(), 3, &computed); }), 1);
    // The form had no field for the row, so the change made one, with the integer type taken from
    // the definition's flags 0x1202.
    ASSERT_EQ(f.fields.size(), 1u);
    EXPECT_EQ(f.fields[0].type, SOL_ATTR_INTEGER);
    EXPECT_EQ(f.fields[0].int_value, 1);
    EXPECT_EQ(computed, 0);

    // A solid linked to a part drawing takes its file name untyped.
    PartLink pl(s, "c:\\parts\\shaft.dwb");
    // The link is made after the first edit, so that row 2 is the first one to meet a linked
    // solid.
    EXPECT_EQ(play_messages(1, [&] { attr_edit_row(s, &f, names, 2, 0, label, d.data(), 3, &computed); }), 1);
    ASSERT_EQ(f.fields.size(), 2u);
    EXPECT_STREQ(f.fields[1].text, "c:\\parts\\shaft.dwb");

    // Removing marks the first field of the name only; the name row marks
    // the form's name; a row without a value beeps and changes nothing.
    f.fields.push_back(text_field("Qty", "second"));
    // Removal asks nothing, so it runs without a played answer. The field stays in the form with
    // its mark set, and the vector keeps its length.
    attr_edit_row(s, &f, names, 1, 1, label, d.data(), 3, &computed);
    EXPECT_EQ(f.fields[0].flags, 1);
    EXPECT_EQ(f.fields[2].flags, 0);
    attr_edit_row(s, &f, names, 0, 1, label, d.data(), 3, &computed);
    EXPECT_EQ(f.flags, 1);
    // "Material" is a row of the dialog but has no field yet, so there is nothing to mark and the
    // count stays at 3.
    attr_edit_row(s, &f, names, 3, 1, label, d.data(), 3, &computed);
    EXPECT_EQ(f.fields.size(), 3u);
    // Changing a removed attribute clears its mark.
    play_messages(1, [&] { attr_edit_row(s, &f, names, 1, 0, label, d.data(), 3, &computed); });
    // The edit found field 0 again by its name and used it, mark and all.
    EXPECT_EQ(f.fields[0].flags, 0);
}

// Three solids share one group of copies and the third is excluded from it. The write-back is
// started once from a member and once from the excluded solid, to show how far it reaches each
// time.
TEST_F(AttrCommands, WriteBackReachesEveryCopyNotExcluded)
{
    SolidRecord* a = solid();
    SolidRecord* b = solid();
    SolidRecord* c = solid();
    add_text(c, "Material", "own");
    SolidGroup* g = grp_new();
    g->kind = GRP_COPIES;
    grp_link_in(g, 1);
    for (SolidRecord* s : {a, b, c}) ASSERT_EQ(grp_add_solid(s, g, -1, 1, 1), 1);
    grp_member_of(c, g)->state |= GRP_MEMBER_EXCLUDED;
    // Without this mark the record does not count as linked, and the check for SOL_GRP_CHANGED at
    // the end rests on it.
    c->group_flags |= SOL_GRP_MEMBER;
    a->solid_flags |= SOL_FL_ATTR_MARK;
    AttributeForm f = {};
    snprintf(f.name, sizeof f.name, "Bolt");
    f.fields = {text_field("Material", "8.8")};
    // Cleared just before the call, so that the 1 read afterwards can come from the write-back
    // alone and not from the preparation.
    drw_modified = 0;
    attr_write_back(a, f);
    EXPECT_EQ(text_of(a, "Material"), "8.8");
    EXPECT_EQ(text_of(b, nullptr), "Bolt");
    EXPECT_EQ(text_of(c, "Material"), "own") << "excluded";
    EXPECT_FALSE(a->solid_flags & SOL_FL_ATTR_MARK) << "the done mark goes";
    EXPECT_EQ(drw_modified, 1);
    // The excluded one edited itself changes alone.
    attr_write_back(c, f);
    EXPECT_EQ(text_of(c, "Material"), "8.8");
    EXPECT_TRUE(c->group_flags & SOL_GRP_CHANGED) << "a linked part is written back";
    // TearDown removes the solids but not the groups, so the group made here is given back by the
    // test itself.
    grp_free_all();
}

// "Count" is defined as an integer, so entries of other types are turned into integers before they
// are joined: "12" gives 12, "abc" gives 0 and 7.9 gives 7.
TEST_F(AttrCommands, IndexJoinsValuesInTheNamesType)
{
    std::vector<AttrDef> d = {def("Name", 0x101), def("Count", 2), def("Material", 1), def("Omit", 0x801)};
    SolidRecord* s1 = solid();
    SolidRecord* s2 = solid();
    SolidRecord* s3 = solid();
    SolidRecord* s4 = solid();
    add_text(s1, "Material", "Steel");
    add_text(s2, "Material", "Steel");
    add_text(s1, "Count", "12");
    add_text(s2, "Count", "abc");
    add(s3, SOL_ATTR_INTEGER, "Count", nullptr, 12);
    add(s4, SOL_ATTR_REAL, "Count", nullptr, 0, 7.9);
    add_text(s3, "Omit", "*N");
    add_text(s4, "Omit", "m");
    add_text(s4, "Extra", "e");
    std::vector<AttrNameNode> n = attr_value_index(d.data(), 4);
    ASSERT_EQ(n.size(), 4u) << "the name node has no values and goes";
    EXPECT_EQ(n[0].name, "Count");
    // The walk meets s4 (7), s3 (12), s2 (0) and s1 (12 again). The second 12 joins the row
    // already there, so three values remain of four entries.
    EXPECT_EQ(n[0].integers, (std::vector<int32_t>{7, 12, 0})) << "newest solid first";
    EXPECT_EQ(n[1].texts, std::vector<std::string>{"Steel"}) << "one row for one text on two solids";
    EXPECT_EQ(n[2].texts, (std::vector<std::string>{m(6550), m(6551) + " (*N)"}));
    // A name that no definition has still gets a node, behind those of the definitions.
    EXPECT_EQ(n[3].name, "Extra");

    // Marking by 12 finds the text "12" and the integer 12; by 0 the text
    // without a number only.
    AttrValue twelve;
    twelve.integer = 12;
    EXPECT_EQ(attr_mark_by_value("Count", 0, SOL_ATTR_INTEGER, twelve, 0, 0), 2);
    EXPECT_TRUE(s1->edit_flags & SOL_ED_ATTR_MARK);
    EXPECT_TRUE(s3->edit_flags & SOL_ED_ATTR_MARK);
    // The marks of the first search are wiped, so the second check cannot pass on an old one.
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->edit_flags = 0;
    AttrValue zero;
    // Zero finds s2 alone: "abc" reads as 0, while the other three entries read as 12, 12 and 7.
    EXPECT_EQ(attr_mark_by_value("Count", 0, SOL_ATTR_INTEGER, zero, 0, 0), 1);
    EXPECT_TRUE(s2->edit_flags & SOL_ED_ATTR_MARK);

    // Replacing gives each entry the new value in its own type.
    AttrValue fifteen;
    // Both members are filled because the entries differ in type: the text entry of s1 takes "15"
    // and the integer entry of s3 takes 15.
    fifteen.integer = 15;
    fifteen.text = "15";
    EXPECT_EQ(attr_replace_in_list(s1, "Count", 0, SOL_ATTR_INTEGER, 2, twelve, fifteen), 1);
    EXPECT_EQ(attr_replace_in_list(s3, "Count", 0, SOL_ATTR_INTEGER, 2, twelve, fifteen), 1);
    EXPECT_EQ(text_of(s1, "Count"), "15");
    EXPECT_EQ(text_of(s3, "Count"), "i15");
    EXPECT_EQ(attr_replace_in_list(s2, "Count", 0, SOL_ATTR_INTEGER, 2, twelve, fifteen), 0);
}

// What counts is the first entry whose value matches, not the first of the name. "C45" is passed
// over, the second entry changes, and the third keeps its value although it matches too.
TEST_F(AttrCommands, ReplacingOnASolidWithTheNameTwiceChangesTheFirstMatch)
{
    SolidRecord* s = solid();
    add_text(s, "Material", "C45");
    add_text(s, "Material", "S235");
    add_text(s, "Material", "S235");
    AttrValue old_v, new_v;
    old_v.text = "S235";
    new_v.text = "S355";
    EXPECT_EQ(attr_replace_in_list(s, "Material", 0, SOL_ATTR_TEXT, 1, old_v, new_v), 1);
    std::vector<std::string> texts;
    for (SolidAttribute* a = s->attributes; a; a = a->next) texts.push_back(a->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"C45", "S355", "S235"}));
}

// names and kinds run parallel. Kind 1 is always wanted, kind 2 unless the flag attribute says *N,
// kind 3 only with *N, and kind 0 not at all. The column "<i>" has kind 1, yet a solid without it
// passes.
TEST_F(AttrCommands, ReviewAsksForColumnsByKindAndFlag)
{
    ColumnSet cols;
    cols.names = {"<i>", "Name", "Material", "Drawing", "Standard", "<o>"};
    cols.kinds = {1, 1, 2, 3, 0, 0};
    const std::string flag = "Omit", label = "Name";
    SolidRecord* plain = solid();
    EXPECT_EQ(attr_needs_values(plain, ATTR_CHECK_ANY, cols, flag, label), 1) << "no attributes at all";
    add(plain, SOL_ATTR_TEXT, nullptr, "Hub");
    // One entry of any sort satisfies ATTR_CHECK_ANY, here the name alone.
    EXPECT_EQ(attr_needs_values(plain, ATTR_CHECK_ANY, cols, flag, label), 0);
    EXPECT_EQ(attr_needs_values(plain, ATTR_CHECK_NAME, cols, flag, label), 0);
    // Name satisfied by the name entry; Material (kind 2) required while
    // the flag does not say *N.
    EXPECT_EQ(attr_needs_values(plain, ATTR_CHECK_COLUMNS, cols, flag, label), 1);
    add_text(plain, "Omit", "m");
    EXPECT_EQ(attr_needs_values(plain, ATTR_CHECK_COLUMNS, cols, flag, label), 1);
    SolidRecord* starred = solid();
    add(starred, SOL_ATTR_TEXT, nullptr, "Washer");
    add_text(starred, "Omit", "*N");
    EXPECT_EQ(attr_needs_values(starred, ATTR_CHECK_COLUMNS, cols, flag, label), 1) << "kind 3 wants Drawing";
    add_text(starred, "Drawing", "w.dwb");
    EXPECT_EQ(attr_needs_values(starred, ATTR_CHECK_COLUMNS, cols, flag, label), 0) << "Material not wanted with *N";
    add_text(plain, "Material", "C45");
    // Name and Material are there, and the missing Drawing does not count because "m" is not *N.
    EXPECT_EQ(attr_needs_values(plain, ATTR_CHECK_COLUMNS, cols, flag, label), 0);
    SolidRecord* nameless = solid();
    add_text(nameless, "Material", "C45");
    EXPECT_EQ(attr_needs_values(nameless, ATTR_CHECK_NAME, cols, flag, label), 1);
    // Material is present, but Name is of kind 1 and this solid has no name entry.
    EXPECT_EQ(attr_needs_values(nameless, ATTR_CHECK_COLUMNS, cols, flag, label), 1);
}

// Ten solids give seven items: the three bolts fall together, "Pin" with *NB is left out, and the
// two without a name stay separate.
TEST_F(AttrCommands, ExportItemsByNameWithQuantitiesAndMarks)
{
    std::vector<AttrDef> d = shipped();
    SolidRecord* bolts[3];
    for (int i = 0; i < 3; i++) {
        bolts[i] = solid();
        add(bolts[i], SOL_ATTR_TEXT, nullptr, "Bolt");
        add_text(bolts[i], "Material", i == 2 ? "newest" : "older");
    }
    SolidRecord* u1 = solid();
    add_text(u1, "Material", "x");
    SolidRecord* u2 = solid();
    add_text(u2, "Material", "y");
    SolidRecord* m8 = solid();
    add(m8, SOL_ATTR_TEXT, nullptr, "M8 x 20");
    SolidRecord* star = solid();
    add(star, SOL_ATTR_TEXT, nullptr, "Washer");
    add_text(star, "Omit", "*N");
    SolidRecord* gone = solid();
    add(gone, SOL_ATTR_TEXT, nullptr, "Pin");
    add_text(gone, "Omit", "*NB");
    SolidRecord* linked = solid();
    add(linked, SOL_ATTR_TEXT, nullptr, "Shaft");
    // The long name and the long value check that neither is cut on the way into the item.
    std::string long_name(150, 'L');
    SolidRecord* longer = solid();
    add(longer, SOL_ATTR_TEXT, nullptr, long_name.c_str());
    add_text(longer, "Material", std::string(170, 'v').c_str());
    PartLink pl(linked, "c:\\parts\\shaft.v2.dwb");

    std::string body;
    int n = attr_export_items(d.data(), (int)d.size(), &body);
    ASSERT_EQ(n, 7);
    std::vector<std::string> names;
    std::string quantity, material, long_value, name_value;
    // Items lie one behind the other without a table, so the next one is found by adding the
    // length of the current one.
    for (int32_t at = 0, k = 0; k < n; k++) {
        const char* it = body.data() + at;
        names.push_back(cat_item_name(it));
        char t[400];
        // No solid has a quantity of its own; the export adds the value from the number of solids
        // it joined.
        if (const char* v = cat_find_value(it, "Quantity")) {
            cat_value_text(v, t, sizeof t);
            if (names.back() == "_Bolt") quantity = t;
        }
        if (const char* v = cat_find_value(it, "Material")) {
            cat_value_text(v, t, sizeof t);
            if (names.back() == "_Bolt") material = t;
            if (names.back() == "_" + long_name) long_value = t;
        }
        if (names.back() == "*Washer") {
            // The name definition's value first: values stand in the order
            // of the definitions.
            const char* v = cat_item_values(it);
            EXPECT_STREQ(cat_value_name(v), "Name");
        }
        at += cat_item_len(it);
    }
    // The order is that of the solid list, newest first. Ordinary names get "_" in front and "_"
    // for blanks, a solid with *N gets "*", and a linked solid takes its part file's path less the
    // last extension, so ".v2" stays.
    EXPECT_EQ(names, (std::vector<std::string>{"_" + long_name, "c:\\parts\\shaft.v2", "*Washer", "_M8_x_20",
                                               "_NONAME_1", "_NONAME_2", "_Bolt"}));
    EXPECT_EQ(quantity, "3") << "three solids of one name";
    // The bolt made last is met first and supplies the values of the joined item.
    EXPECT_EQ(material, "newest");
    EXPECT_EQ(long_value, std::string(170, 'v')) << "written whole";
}
