/*
 * Loads the real command tables and stands in for a user at the prompt. A PromptWatch thread polls
 * the prompt lines, keeps each text that newly appears and posts the keys of the next waiting
 * answer when its text turns up. answered() and saw() stop that thread before they look at its
 * results, so either one ends the watching for good.
 */
#include "command/tests/cmd_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "command/cmd_loop.h"
#include "core/con_tables.h"
#include "core/msg_catalog.h"
#include "ui/prompt.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

std::vector<int> cmd_ran;

static std::string lang_path(const char* file)
{
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    return std::string(bin ? bin : ".") + "/lang/" + file;
}

void cmd_load_language_tables()
{
    static bool loaded;
    if (loaded) return;
    // Set before the checks, so a load that fails is not tried again by later tests.
    loaded = true;
    ASSERT_EQ(msg_load_file(lang_path("estr.en").c_str()), 0);
    int32_t bad = 0;
    ASSERT_EQ(con_read_command_file(lang_path("commands.en").c_str(), &cmd_table, &cmd_count, &bad), CON_CMD_OK);
    ASSERT_EQ(cmd_count, CMD_NUMBER_COUNT);
    ASSERT_EQ(con_read_key_file(lang_path("ctrlk.en").c_str(), 0, &cmd_ctrl_keys, &cmd_ctrl_key_count), 0);
    ASSERT_EQ(con_read_key_file(lang_path("fkeys.en").c_str(), 1, &cmd_fkeys, &cmd_fkey_count), 0);
}

int cmd_number(const char* name)
{
    for (int i = 0; i < cmd_count; i++)
        if (!strcmp(cmd_table[i].name, name)) return i;
    return -1;
}

void cmd_record_runs()
{
    cmd_ran.clear();
    cmd_host.run = [](int number) {
        cmd_ran.push_back(number);
        if (number == cmd_number("esc")) cmd_break();
    };
}

// thread_ is declared last in the class, so the members watch() uses exist before it starts.
PromptWatch::PromptWatch() : thread_([this] { watch(); }) {}

PromptWatch::~PromptWatch() { finish(); }

void PromptWatch::finish()
{
    stop_ = true;
    // Both queries and the destructor come here; joinable() lets the later calls pass.
    if (thread_.joinable()) thread_.join();
}

void PromptWatch::answer(const std::string& text, const std::string& keys)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back({text, keys});
}

void PromptWatch::watch()
{
    std::string shown[PROMPT_LINES];
    // The lock ends with the loop body, so answer() can get in during the Sleep.
    for (bool last = false; !last; Sleep(1)) {
        last = stop_;   // one more look after the stop: what stands there now
        std::lock_guard<std::mutex> lock(mutex_);
        for (int i = 0; i < PROMPT_LINES; i++) {
            std::string now(prompt_lines[i]);
            if (now == shown[i]) continue;
            shown[i] = now;
            if (now.empty()) continue;
            seen_.push_back(now);
            // Only the front answer is compared, and only when a line has changed.
            if (!answers_.empty() && now.find(answers_.front().first) != std::string::npos) {
                for (char c : answers_.front().second) ui_post(drawing_area_window, WM_CHAR, (uint8_t)c, 1);
                answers_.erase(answers_.begin());
            }
        }
    }
}

bool PromptWatch::answered()
{
    finish();
    return answers_.empty();
}

bool PromptWatch::saw(const std::string& text)
{
    finish();
    for (const std::string& s : seen_)
        if (s.find(text) != std::string::npos) return true;
    return false;
}
