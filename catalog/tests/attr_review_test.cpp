// The review of missing attribute values and the listing of a solid, used
// through their dialogs by a user on another thread: the done mark of the
// review and its clearing, and the listing's buttons, which stand disabled
// for every list the solid does not have.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/attr_list.h"
#include "catalog/attributes/attr_review.h"
#include "catalog/tests/cat_fixture.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "ui/tests/dlg_user.h"
#include "ui/win_screen.h"

namespace {

std::string m(int n)
{
    return msg_text(n);
}

class AttrReview : public CatTest {
protected:
    void SetUp() override
    {
        CatTest::SetUp();
        AttrDef d = attr_def_new();
        snprintf(d.name, sizeof d.name, "Material");
        d.flags = 1;
        ASSERT_EQ(attr_defs_write(&d, 1), 0);
        attr_review_check_mode = ATTR_CHECK_ANY;
        attr_review_ask_mode = 0;
    }
    void TearDown() override
    {
        while (sol_list_head) sol_remove(sol_list_head, 1);
        sys_go_on = 1;
        inp_back = inp_break = 0;
    }
    SolidRecord* solid()
    {
        SolidRecord* s = sol_record_new();
        sol_insert(s, 1);
        return s;
    }
    // Presses a button that closes the dialog d, and waits until it is gone
    // (its closing over) so that no later wait finds it.
    static void press_closing(const DialogSeen& d, int caption)
    {
        long closed = win_closes_done;
        press(d, m(caption));
        eventually([&] { return win_closes_done > closed; });
    }
    // Whether a message box of message n shows; it is answered with OK.
    static bool answer_box(int n)
    {
        DialogSeen b = await_box(m(n));
        if (!b) return false;
        press_closing(b, MSG(2853));
        return true;
    }
};

bool marked(const SolidRecord* s)
{
    return (s->solid_flags & SOL_FL_ATTR_MARK) != 0;
}

TEST_F(AttrReview, ASolidMarkedDoneIsSkippedUntilTheSettingsClearTheMarks)
{
    SolidRecord* a = solid();
    SolidRecord* b = solid();
    // Both lack values: each is shown in turn and marked done.
    int asked = 0;
    run_with_user([] { attr_edit_each_cmd(); },
                  [&] {
                      press_closing(await_item(m(6572)), MSG(2853));
                      for (int k = 0; k < 2; k++) {
                          DialogSeen ask = await_item(m(6585));
                          if (!ask) return;
                          asked++;
                          click(ask, button_of(ask, m(6585)));
                          press_closing(ask, MSG(2853));
                      }
                  });
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(marked(a) && marked(b));

    // Marked, neither is reviewed again: the review says so and asks nothing.
    bool said = false;
    run_with_user([] { attr_edit_each_cmd(); },
                  [&] {
                      press_closing(await_item(m(6572)), MSG(2853));
                      said = answer_box(MSG(6590));
                  });
    EXPECT_TRUE(said) << m(6590);
    EXPECT_TRUE(marked(a) && marked(b));

    // The settings' button clears the marks (a second press finds none), and
    // the review shows the first solid again.
    bool none = false, shown = false;
    run_with_user([] { attr_edit_each_cmd(); },
                  [&] {
                      DialogSeen settings = await_item(m(6572));
                      press(settings, m(6572));
                      press(settings, m(6572));
                      none = answer_box(MSG(6577));
                      press_closing(settings, MSG(2853));
                      DialogSeen ask = await_item(m(6585));
                      shown = (bool)ask && !checked(ask, button_of(ask, m(6585)));
                      press(ask, m(2837));
                  });
    EXPECT_TRUE(none) << m(6577);
    EXPECT_TRUE(shown) << "the first solid is reviewed again";
    EXPECT_FALSE(marked(a) || marked(b));
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
}

TEST_F(AttrReview, TheListingDisablesTheButtonOfEveryListTheSolidLacks)
{
    SolidRecord* with_values = solid();
    SolidAttribute v = {};
    v.type = SOL_ATTR_TEXT;
    snprintf(v.name, sizeof v.name, "Material");
    v.text = const_cast<char*>("Steel");
    ASSERT_EQ(sol_attr_append(with_values, &v), 0);

    // A solid in a named group and linked to a part drawing, without values.
    SolidRecord* linked = solid();
    SolidGroup named = {}, part = {};
    LinkRecord link = {};
    GroupMembership in_named = {}, in_part = {};
    snprintf(named.name, sizeof named.name, "Frame");
    named.kind = GRP_NAMED;
    snprintf(link.file_name, sizeof link.file_name, "c:\\parts\\shaft.dwb");
    part.kind = GRP_LINK, part.link = &link;
    in_named.group = &named, in_named.next = &in_part;
    in_part.group = &part;
    linked->groups = &in_named;
    linked->group_flags |= SOL_GRP_MEMBER;

    struct Case {
        SolidRecord* solid;
        std::vector<int> enabled, disabled;
        int opened;                        // the button pressed
        std::vector<std::string> listed;   // what its list shows
    } cases[] = {
        {with_values, {MSG(6602)}, {MSG(6609), MSG(6603), MSG(6604)}, MSG(6602), {}},
        {linked, {MSG(6609), MSG(6603)}, {MSG(6602), MSG(6604)}, MSG(6603), {"Frame"}},
        {linked, {MSG(6609), MSG(6603)}, {MSG(6602), MSG(6604)}, MSG(6609), {"c:\\parts\\shaft.dwb"}},
    };
    for (const Case& c : cases) {
        std::vector<int> wrong;
        std::vector<std::string> listed;
        run_with_user([&] { attr_list_solid(c.solid, "<o>"); },
                      [&] {
                          DialogSeen d = await_item(m(6602));
                          for (int n : c.enabled)
                              if (item_disabled(d, button_of(d, m(n)))) wrong.push_back(n);
                          for (int n : c.disabled)
                              if (!item_disabled(d, button_of(d, m(n)))) wrong.push_back(n);
                          press(d, m(c.opened));
                          DialogSeen list = await_dialogs(2);
                          listed = list_entries(list);
                          press_closing(list, MSG(2853));
                          press(d, m(2853));
                      });
        EXPECT_EQ(wrong, std::vector<int>{}) << "buttons in the wrong state, pressing " << m(c.opened);
        if (c.opened == MSG(6602)) {
            ASSERT_EQ(listed.size(), 1u);
            EXPECT_EQ(listed[0].substr(0, 8), "Material");
            EXPECT_NE(listed[0].find("Steel"), std::string::npos) << listed[0];
        } else {
            EXPECT_EQ(listed, c.listed) << m(c.opened);
        }
    }
    linked->groups = nullptr;
    EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
}

}   // namespace
