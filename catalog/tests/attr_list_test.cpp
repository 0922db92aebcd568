// The attribute lists of solids: forms made and written back, copies, the
// "*N" test and the part file name of a linked solid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog/attributes/attr_list.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"

namespace {

// Name entries are asked for by is_name, and the tests pass "" as their name. The text may be null
// for numbers.
void add(SolidRecord* s, int type, const char* name, const char* text, int iv = 0, double rv = 0, int is_name = 0)
{
    SolidAttribute a = {};
    a.type = (uint8_t)type;
    a.is_name = (uint8_t)is_name;
    snprintf(a.name, sizeof a.name, "%s", name);
    a.text = const_cast<char*>(text);
    a.ivalue = iv;
    a.rvalue = rv;
    ASSERT_EQ(sol_attr_append(s, &a), 0);
}

// Writes the list as one string, so order, types and values are compared at once. "#" stands
// before a name entry, "i" before an integer and "r" before a real, which std::to_string prints
// with six decimals: 1.5 becomes "r1.500000".
std::string dump(const SolidRecord* s)
{
    std::string out;
    for (const SolidAttribute* a = s->attributes; a; a = a->next) {
        out += a->is_name ? "#" : "";
        out += a->name;
        out += "=";
        if (a->type == SOL_ATTR_TEXT) out += a->text ? a->text : "(null)";
        else if (a->type == SOL_ATTR_INTEGER) out += "i" + std::to_string(a->ivalue);
        else out += "r" + std::to_string(a->rvalue);
        out += ";";
    }
    return out;
}

// Two records that are never put into the solid list, unlike those of the fixtures. The destructor
// gives them back even when an ASSERT ends the test early.
struct Solids {
    SolidRecord* a = sol_record_new();
    SolidRecord* b = sol_record_new();
    ~Solids()
    {
        sol_remove(a, 3);
        sol_remove(b, 3);
    }
};

// Fills the text and both numbers whatever the type is, so a test can show which of them the
// write-back reads. A flags value of 1 marks the field as removed.
AttributeFormField field(const char* name, int type, const char* text, int iv = 0, double rv = 0, int flags = 0)
{
    AttributeFormField f = {};
    snprintf(f.name, sizeof f.name, "%s", name);
    snprintf(f.text, sizeof f.text, "%s", text);
    f.type = (uint8_t)type;
    f.int_value = iv;
    f.real_value = rv;
    f.flags = (uint8_t)flags;
    return f;
}

}   // namespace

// The first name entry becomes the form's name and leaves the list of fields. Four fields remain
// of five entries, and the second name stands among them at its old place.
TEST(AttrList, FormOfListTakesFirstNameAndKeepsSecondAsField)
{
    Solids s;
    add(s.a, SOL_ATTR_TEXT, "", "Shaft", 0, 0, 1);
    add(s.a, SOL_ATTR_INTEGER, "Qty", nullptr, 3);
    add(s.a, SOL_ATTR_TEXT, "", "Second", 0, 0, 1);
    add(s.a, SOL_ATTR_REAL, "Mass", nullptr, 0, 2.5);
    std::string long_text(300, 'x');
    add(s.a, SOL_ATTR_TEXT, "Note", long_text.c_str());
    AttributeForm f;
    attr_list_to_form(&f, s.a);
    EXPECT_STREQ(f.name, "Shaft");
    ASSERT_EQ(f.fields.size(), 4u);
    EXPECT_EQ(f.fields[0].type, 1);
    EXPECT_EQ(f.fields[0].int_value, 3);
    EXPECT_STREQ(f.fields[1].text, "Second");
    EXPECT_EQ(f.fields[2].real_value, 2.5);
    // The text buffer of a field holds 180 bytes, so 179 characters and the closing NUL fit.
    EXPECT_EQ(strlen(f.fields[3].text), 179u) << "a damaged long text is cut to the form's size";

    AttributeForm empty;
    attr_list_to_form(&empty, s.b);
    EXPECT_STREQ(empty.name, "");
    EXPECT_TRUE(empty.fields.empty());
}

TEST(AttrList, FormWrittenBackTypedDropsRemovedUntypedMakesTexts)
{
    Solids s;
    AttributeForm f = {};
    snprintf(f.name, sizeof f.name, "Bolt");
    f.fields = {field("Qty", 1, "", 4), field("Mass", 2, "", 0, 1.5), field("Gone", 0, "x", 0, 0, 1),
                field("Mat", 0, "S235")};
    drw_modified = 0;
    // The result counts the entries written, the name included: Bolt, Qty, Mass and Mat make 4,
    // while "Gone" carries the removal mark.
    EXPECT_EQ(attr_form_to_list(&f, s.a, 1), 4);
    EXPECT_EQ(dump(s.a), "#=Bolt;Qty=i4;Mass=r1.500000;Mat=S235;");
    EXPECT_TRUE(s.a->solid_flags & SOL_FL_ATTRIBUTES);
    EXPECT_EQ(drw_modified, 1);

    // Untyped (a part program's values): every field a text of its text
    // buffer, the removal marks not looked at.
    f.flags = 1;
    // "Qty" comes out empty because its text buffer is empty, although its integer is 4. The name
    // is written too, in spite of the mark just set on it.
    EXPECT_EQ(attr_form_to_list(&f, s.b, 0), 5);
    EXPECT_EQ(dump(s.b), "#=Bolt;Qty=;Mass=;Gone=x;Mat=S235;");

    // The name marked removed goes with typed.
    attr_free_list(s.b);
    EXPECT_FALSE(s.b->solid_flags & SOL_FL_ATTRIBUTES);
    EXPECT_EQ(attr_form_to_list(&f, s.b, 1), 3);
    EXPECT_EQ(dump(s.b), "Qty=i4;Mass=r1.500000;Mat=S235;");

    // An empty form gives an empty list and leaves the bit as the caller's
    // free left it.
    AttributeForm none = {};
    attr_free_list(s.b);
    drw_modified = 0;
    EXPECT_EQ(attr_form_to_list(&none, s.b, 1), 0);
    EXPECT_EQ(s.b->attributes, nullptr);
    EXPECT_FALSE(s.b->solid_flags & SOL_FL_ATTRIBUTES);
    // Nothing was written, so the drawing does not count as changed.
    EXPECT_EQ(drw_modified, 0);
}

// The target first gets entries of its own, to show that they are replaced and not added to.
TEST(AttrList, CopyReplacesTargetListWholeWithOwnTexts)
{
    Solids s;
    add(s.a, SOL_ATTR_TEXT, "", "Hub", 0, 0, 1);
    add(s.a, SOL_ATTR_TEXT, "Mat", "C45");
    add(s.b, SOL_ATTR_TEXT, "Old", "gone");
    add(s.b, SOL_ATTR_INTEGER, "Qty", nullptr, 9);
    attr_copy_list(s.b, s.a);
    EXPECT_EQ(dump(s.b), "#=Hub;Mat=C45;");
    EXPECT_NE(s.b->attributes->text, s.a->attributes->text) << "own heap copy";
    EXPECT_TRUE(s.b->solid_flags & SOL_FL_ATTRIBUTES);
    // A source without attributes empties the target.
    attr_free_list(s.a);
    attr_copy_list(s.b, s.a);
    EXPECT_EQ(s.b->attributes, nullptr);
    EXPECT_FALSE(s.b->solid_flags & SOL_FL_ATTRIBUTES);
}

// attr_has_star_n looks through the whole list, the name entry too, and wants exactly "*N" in
// either case. The integer in front checks that the search goes on past the first entry.
TEST(AttrList, StarNOnlyExactly)
{
    struct Case {
        const char* text;
        int is_name;
        int expect;
    } cases[] = {{"*N", 0, 1}, {"*n", 0, 1}, {"*N", 1, 1}, {"*NB", 0, 0}, {"*nb", 0, 0}, {"m", 0, 0}, {"N", 0, 0}};
    for (const Case& c : cases) {
        Solids s;
        add(s.a, SOL_ATTR_INTEGER, "Qty", nullptr, 1);
        add(s.a, SOL_ATTR_TEXT, c.is_name ? "" : "Flag", c.text, 0, 0, c.is_name);
        EXPECT_EQ(attr_has_star_n(s.a), c.expect) << c.text;
    }
    // attr_is_star_n judges one text and is wider: "*NB" passes here, though attr_has_star_n does
    // not take it.
    EXPECT_TRUE(attr_is_star_n("*NB"));
    EXPECT_FALSE(attr_is_star_n("m"));
}

TEST(AttrList, HooksReachTheSolidStore)
{
    // Puts the attribute functions into the global sol_host, through which sol_attr_copy and
    // sol_attr_has_star_n reach them.
    attr_hooks_install();
    Solids s;
    add(s.a, SOL_ATTR_TEXT, "Flag", "*N");
    sol_attr_copy(s.b, s.a);
    EXPECT_EQ(dump(s.b), "Flag=*N;");
    EXPECT_EQ(sol_attr_has_star_n(s.b), 1);
    // With the host emptied the same question gives 0, though "*N" is still in the list. It also
    // leaves no hooks behind for later tests.
    sol_host = SolHost{};
    EXPECT_EQ(sol_attr_has_star_n(s.b), 0);
}

// The memberships run g1, g2, named. Both link groups have a file, and the later one wins; the
// named group at the end is passed over.
TEST(AttrList, LinkedRootGivesLastLinkGroupsPartFile)
{
    Solids s;
    SolidGroup g1 = {}, g2 = {}, named = {};
    LinkRecord l1 = {}, l2 = {};
    snprintf(l1.file_name, sizeof l1.file_name, "c:\\parts\\first.dwb");
    snprintf(l2.file_name, sizeof l2.file_name, "c:\\parts\\shaft.dwb");
    g1.kind = GRP_LINK, g1.link = &l1;
    g2.kind = GRP_LINK, g2.link = &l2;
    named.kind = GRP_NAMED;
    GroupMembership m3 = {0, &named, 0, 0, nullptr, nullptr, nullptr};
    GroupMembership m2 = {0, &g2, 0, 0, nullptr, &m3, nullptr};
    GroupMembership m1 = {0, &g1, 0, 0, nullptr, &m2, nullptr};
    s.b->groups = &m1;
    // The solid itself has no groups, so the file name can come from its root alone.
    s.a->root = s.b;
    char name[180] = "untouched";
    EXPECT_EQ(attr_link_part_name(s.a, name, sizeof name), 0) << "no link mark on the root";
    EXPECT_STREQ(name, "untouched");
    s.b->group_flags |= SOL_GRP_MEMBER;
    EXPECT_EQ(attr_link_part_name(s.a, name, sizeof name), 1);
    EXPECT_STREQ(name, "c:\\parts\\shaft.dwb");
    // The memberships are locals declared after s and die before it, so they are unhooked before
    // the destructor of s removes the record.
    s.b->groups = nullptr;
}
