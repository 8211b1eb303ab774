// The command line. With no argument the program runs its dialogue, exactly
// as it always has. Three arguments are options, each only as a whole
// argument; any other argument is ignored, so that a file dropped onto the
// executable still starts the dialogue.
//
//   deviation-rank             the dialogue, its texts in Shift-JIS
//   deviation-rank --utf-8     the same dialogue, every text in UTF-8
//   deviation-rank --help      the usage text, exit code 0 ("/?" on Windows too)
//   deviation-rank --version   the name and version, exit code 0
//
// --help wins over --version, and either over the dialogue. The usage and
// version texts are ASCII, so that they read the same on any terminal, in
// either encoding, and their line ends are the system's own.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/texts.h"

enum class Action { kDialogue, kHelp, kVersion };

struct Options {
  Action action = Action::kDialogue;
  TextEncoding encoding = TextEncoding::kShiftJis;
};

// The options among the arguments (argv without the program's name).
// system_help_option is the system's own spelling of --help, or empty.
Options ReadOptions(std::span<const std::string_view> arguments,
                    std::string_view system_help_option);

// The usage and version texts, each line ended by line_end.
std::string HelpText(std::string_view line_end);
std::string VersionText(std::string_view line_end);
