#pragma once
// The interactive prompt: line editing and history through readline.
namespace oi {

class Interpreter;

// Reads statements at the prompt "oi> " until the end of input (Ctrl-D) and runs each at once.
// The history is kept in ~/.oi_history between sessions.
void runConsole(Interpreter& interpreter);

}  // namespace oi
