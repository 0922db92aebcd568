// What the command-loop tests share: the language's real command and key
// tables, a dispatcher that records the numbers it is asked to run, and a
// watcher of the prompt lines for the messages a command shows while it
// waits for a key.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Loads "estr.en", "commands.en", "ctrlk.en" and "fkeys.en" of the build once.
void cmd_load_language_tables();
// Position of a command name in the table (-1 when missing).
int cmd_number(const char* name);

// cmd_host.run records every number; "esc" (and the other break numbers of
// the table) end the input as the real table does.
extern std::vector<int> cmd_ran;
void cmd_record_runs();

// Every text that stands on a prompt line while the watcher runs, and the
// answers it types once a text it waits for stands there (a message that
// waits for a key is answered only after it was shown).
class PromptWatch {
public:
    PromptWatch();
    ~PromptWatch();
    // When a prompt line changes to hold text, keys are typed (one character
    // each) into the newest window; answers are given in the order they were
    // asked.  Clear the prompt area before a text that may already stand there.
    void answer(const std::string& text, const std::string& keys);
    // Ends the watching: true when every answer was given.
    bool answered();
    // Ends the watching: whether text stood on a prompt line.
    bool saw(const std::string& text);

private:
    void watch();
    void finish();
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> answers_;
    std::vector<std::string> seen_;
    std::thread thread_;
};
