// The dialogs of sorting, the filter, the value replacement and the list
// output answered by played records, as a macro answers them, on a small
// catalogue decoded afterwards.
#include "catalog/attributes/attr_defs.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_filter.h"
#include "catalog/cat_lines.h"
#include "catalog/cat_replace.h"
#include "catalog/cat_sort.h"
#include "catalog/tests/cat_builder.h"
#include "catalog/tests/cat_fixture.h"
#include "catalog/tests/cat_play.h"
#include "core/msg_catalog.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/dlg_user.h"

namespace {

class Dialogs : public CatTest {
protected:
    std::vector<AttrDef> defs;
    CatalogueBuffer b;
    void SetUp() override
    {
        CatTest::SetUp();
        for (auto [name, type] : {std::pair{"Material", 1}, {"Quantity", 2}, {"Mass", 3}}) {
            AttrDef d = attr_def_new();
            snprintf(d.name, sizeof d.name, "%s", name);
            d.flags = type;
            d.show_flags = 3;
            defs.push_back(d);
        }
        std::string bytes = encode_items(fixture());
        cat_buffer_new(&b);
        memcpy(b.items, bytes.data(), bytes.size());
        b.used = (int32_t)bytes.size();
        b.count = (int32_t)fixture().size();
        dlg_macro_source_clear();
    }
    void TearDown() override
    {
        dlg_macro_source_clear();
        cat_buffer_free(&b);
    }
    static std::vector<BI> fixture()
    {
        return {item(0, "a", {text_value("Material", "Brass"), int_value("Quantity", 30)}),
                item(0, "b", {text_value("Material", "Steel"), int_value("Quantity", 2)}),
                item(0, "c", {text_value("Material", "steel"), int_value("Quantity", 15)}, CAT_HIDDEN),
                item(0, "d", {text_value("Materiel", "Alu")})};
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const BI& x : decode_items(b.items, b.used)) out.push_back(x.name + ((x.flags & CAT_HIDDEN) ? "-" : ""));
        return out;
    }
    // Runs fn with what was added played; playback must end unused up.
    void play(const std::function<void()>& fn)
    {
        int32_t end = 4;   // a recorded cancel behind: an unexpected dialog closes at once
        dlg_macro_source_add(20, &end, 4);
        dlg_macro_source_play();
        fn();
        EXPECT_EQ(dlg_mac_seek_kind(10), 4) << "every answer taken";
        dlg_macro_source_clear();
        sys_go_on = 1;
        inp_back = inp_break = 0;
    }
};

TEST_F(Dialogs, SortChoosesTheAttributeAndTheDirection)
{
    SortRequest r{};
    // The attribute button, the pick, ascending off, sort.
    Answer().add(1);
    Answer("Quantity").add(1);
    Answer().add(2, 0);
    Answer().add(4);
    int result = -1;
    play([&] { result = cat_sort_dialog(b.count, b.items, defs.data(), (int)defs.size(), &r, nullptr); });
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(r.name, "Quantity");
    EXPECT_EQ(r.type, 2);
    EXPECT_EQ(r.descending, 1);
    EXPECT_EQ(r.chosen, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "a", "c-", "b"})) << "the one without first, then 30, 15, 2";
    // Back leaves the catalogue as it is.
    Answer().add(5);
    play([&] { result = cat_sort_dialog(b.count, b.items, defs.data(), (int)defs.size(), &r, nullptr); });
    EXPECT_EQ(result, 0);
}

// The attribute's name stands beside the button that chooses it, not over
// it, in the dialogs that choose an attribute.
TEST_F(Dialogs, TheChosenAttributeStandsBesideItsButton)
{
    dlg_macro_source_clear();
    SortRequest r{};
    ReplaceRequest rr{};
    std::string sort_faults = "not seen", replace_faults = "not seen";
    run_with_user([&] { cat_sort_dialog(b.count, b.items, defs.data(), (int)defs.size(), &r, nullptr); },
                  [&] {
                      DialogSeen d = await_dialogs(1);
                      settle(d);
                      sort_faults = dlg_layout_faults(d.window, d.form);
                      press(d, msg(2837));
                  });
    run_with_user([&] { cat_replace_value_dialog(&b, defs.data(), (int)defs.size(), &rr); },
                  [&] {
                      DialogSeen d = await_dialogs(1);
                      settle(d);
                      replace_faults = dlg_layout_faults(d.window, d.form);
                      press(d, msg(2837));
                  });
    EXPECT_EQ(sort_faults, "");
    EXPECT_EQ(replace_faults, "");
    for (const std::string& f : take_user_faults()) ADD_FAILURE() << "user: " << f;
    sys_go_on = 1;
    inp_back = inp_break = 0;
}

TEST_F(Dialogs, FilterConditionsAreAddedCheckedAndApplied)
{
    FilterCondition conds[CAT_FILTER_MAX] = {};
    int n = 0, options = 0;
    // Add: OK before an attribute is refused; a text condition.
    Answer().add(2);
    Answer().add(6);
    play_message_ack();
    Answer("Material").add(1);
    Answer("Steel").add(3);
    // Add: a range given the wrong way round, then right.
    Answer().add(2);
    Answer("Quantity").add(1);
    Answer().field(4, "20").field(5, "10").add(6);
    play_message_ack();
    Answer().field(4, "10").field(5, "20").add(6);
    // Filter.
    Answer().add(10);
    int result = -1;
    play([&] {
        result = cat_filter_dialog(b.count, b.items, defs.data(), (int)defs.size(), conds, &n, &options, nullptr);
    });
    EXPECT_EQ(result, 1);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(conds[0].text, "Steel");
    EXPECT_EQ(conds[1].int_from, 10);
    EXPECT_EQ(conds[1].int_to, 20);
    EXPECT_EQ(names(), (std::vector<std::string>{"a-", "b", "c", "d-"}));
    char row[64];
    cat_filter_row(conds[1], row);
    EXPECT_EQ(std::string(row), "integer       Quantity             10 - 20" + std::string(13, ' '));

    // Delete the first (picked, then the button), hide what holds, filter.
    Answer().add(1, 0);
    Answer().add(4);
    Answer().add(7, 1);
    Answer().add(10);
    play([&] {
        result = cat_filter_dialog(b.count, b.items, defs.data(), (int)defs.size(), conds, &n, &options, nullptr);
    });
    EXPECT_EQ(n, 1);
    EXPECT_EQ(options, CAT_FILTER_INVERT);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c-", "d"}));
    // Show all; the button that closes for picking.
    Answer().add(8);
    play([&] {
        result = cat_filter_dialog(b.count, b.items, defs.data(), (int)defs.size(), conds, &n, &options, nullptr);
    });
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c", "d"}));
    Answer().add(9);
    play([&] {
        result = cat_filter_dialog(b.count, b.items, defs.data(), (int)defs.size(), conds, &n, &options, nullptr);
    });
    EXPECT_EQ(result, 2);
}

TEST_F(Dialogs, ReplaceDeleteAndRename)
{
    ReplaceRequest rep, del, ren;
    // Replace Steel by S235: an empty new value is refused first.
    Answer().add(1);
    Answer("Material").add(1);
    Answer("Steel").add(3);
    Answer().field(3, "Steel").field(4, "").add(5);
    play_message_ack();
    Answer().field(3, "Steel").field(4, "S235").add(5);
    int result = -1;
    play([&] { result = cat_replace_value_dialog(&b, defs.data(), (int)defs.size(), &rep); });
    EXPECT_EQ(result, 1);
    std::vector<BI> got = decode_items(b.items, b.used);
    EXPECT_EQ(got[1].values[0].text, "S235");
    EXPECT_EQ(got[2].values[0].text, "steel");
    EXPECT_EQ(b.capacity - b.used, 65536);
    // Rename Materiel to Material.
    Answer("Materiel").add(1);
    Answer().add(2);
    Answer("Material").add(1);
    Answer().field(1, "Materiel").add(3);
    play([&] { result = cat_rename_values_dialog(&b, defs.data(), (int)defs.size(), &ren); });
    EXPECT_EQ(result, 1);
    got = decode_items(b.items, b.used);
    EXPECT_EQ(got[3].values[0].name, "Material");
    // Delete the quantities, hidden items included.
    Answer().add(1);
    Answer("Quantity").add(1);
    Answer().add(2, 1);
    Answer().add(3);
    play([&] { result = cat_delete_values_dialog(&b, defs.data(), (int)defs.size(), &del); });
    EXPECT_EQ(result, 1);
    for (const BI& x : decode_items(b.items, b.used)) {
        SCOPED_TRACE(x.name);
        EXPECT_EQ(x.values.size(), 1u);
    }
}

TEST_F(Dialogs, TheListGoesToATextFileAfterTheQuestion)
{
    cat_view_width = 70;
    cat_view_rows = -1;
    cat_view_opt1 = 0;
    cat_view_opt2 = 1;
    cat_view_opt3 = 1;
    std::string path = config_file("printed.txt");
    write_bytes(path, "old");
    // OK with no name is refused; the file exists: no, then yes.
    Answer().add(2);
    play_message_ack();
    Answer(path.c_str()).add(1);
    Answer().field(1, path.c_str()).add(2);
    play_yes_no(0);
    Answer().field(1, path.c_str()).add(2);
    play_yes_no(1);
    int result = -1;
    play([&] { result = cat_print_list(b.count, b.items, defs.data(), (int)defs.size()); });
    EXPECT_EQ(result, 1);
    std::string dots(23, '.');
    // Every listed attribute has its field in every row, empty or not.
    EXPECT_EQ(read_bytes(path), "a" + dots + "..Brass; 30; ; \r\nb" + dots + "..Steel; 2; ; \r\nd" + dots +
                                    "..; ; ; \r\n\r\n\r\n");
}

}   // namespace
