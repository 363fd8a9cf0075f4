#pragma once
// Which editor the Bulletin command starts. The command in PLEDITOR.CFG
// comes first; when its program cannot be found (the DOS default names a
// program no Linux system has) the operator's own choice stands in:
// $VISUAL, then $EDITOR, then sensible-editor, nano and vi, the first whose
// program exists. PLEDITOR.CFG itself is left as it is.

#include <string>

struct EditorChoice {
  std::string command;   // the command line to run, without the file; empty: none exists
  bool standIn = false;  // true when it is not the configured command
};

EditorChoice ChooseEditor(const std::string& configured);

// The row-24 note after a stand-in ran: which command was not found and
// which one was started in its place.
std::string StandInNote(const std::string& configured, const std::string& started);
