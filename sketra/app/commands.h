// commands: what every command handler of the main window shares: the
// common steps of starting a command, the prompts, and binding a handler to
// its menu item, its tool button and the right-click repetition.
#pragma once
#include <cstdint>
#include <vector>
#include <string>

#include "sketra/app/tools.h"
#include "sketra/forms/forms.h"

// "title : question"
std::string PromptOf(const char* title, const char* question);

// Steps 1 to 3: ends the running command and keeps the code in the idle
// tool; false when a tool still stands above the idle one.
bool BeginCommand(int32_t code);
// Steps 4 to 6: the tool goes on the stack, its prompt is shown, and with
// no_snap the snap mode is 7 while it runs.
void PushCommandTool(ToolObject* tool, bool no_snap);

// The item under the menu bar reached by the captions, or null.
TMenuItem* MenuItemAt(const std::vector<const char*>& path);
// The tool button with that hint, or null.
TSpeedButton* ButtonWithHint(const char* hint);
// Binds the handler to the menu item (path, when given), the button (hint,
// when not null) and, for codes -1 .. -42, to the right-click repetition.
void BindCommand(const std::vector<const char*>& path, const char* hint, int32_t code,
                 void (*handler)());
// One row of a command table: menu path, button hint (or null), code (0:
// not repeated by a right click) and handler; BindCommands binds each row.
struct CommandBinding {
  std::vector<const char*> path;
  const char* hint;
  int32_t code;
  void (*handler)();
};
void BindCommands(const std::vector<CommandBinding>& table);
