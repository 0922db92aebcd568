#include "sketra/app/commands.h"

#include "sketra/app/cad2form.h"

std::string PromptOf(const char* title, const char* question) {
  return std::string(title) + " : " + question;
}

bool BeginCommand(int32_t code) {
  cancel_opt(MainCanvas());
  if (ToolCount >= 2) return false;
  ToolStack[1]->PendingCommand = code;
  return true;
}

void PushCommandTool(ToolObject* tool, bool no_snap) {
  PushTool(tool);
  ShowPrompt();
  if (no_snap) SetTmpSnap(7);
}

TMenuItem* MenuItemAt(const std::vector<const char*>& path) {
  TMenuItem* at = &cad2form->MainMenu1->Root;
  for (const char* caption : path) {
    TMenuItem* next = nullptr;
    for (TMenuItem* i : at->Items)
      if (!next && i->Caption == caption) next = i;
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

TSpeedButton* ButtonWithHint(const char* hint) {
  for (TSpeedButton* b : cad2form->Buttons)
    if (b->Hint == hint) return b;
  return nullptr;
}

void BindCommand(const std::vector<const char*>& path, const char* hint, int32_t code,
                 void (*handler)()) {
  if (path.size() > 0)
    if (TMenuItem* item = MenuItemAt(path)) item->OnClick = handler;
  if (hint)
    if (TSpeedButton* b = ButtonWithHint(hint)) b->OnClick = handler;
  SetCommandHandler(code, handler);
}

void BindCommands(const std::vector<CommandBinding>& table) {
  for (const CommandBinding& b : table) BindCommand(b.path, b.hint, b.code, b.handler);
}
