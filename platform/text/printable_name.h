#pragma once
// Names (paths, command-line arguments, terminal types) as they go into a
// message on standard error, which a terminal shows and cron mails on: a
// name holding ESC sequences or line ends must not move the cursor, retitle
// the window or start a line of its own there. The screens show such bytes
// as code page 437 glyphs instead and do not use this.

#include <string>
#include <string_view>

// `name` with every byte a terminal would act on written as visible text:
// a line feed as "\n", a carriage return as "\r", a tab as "\t"; any other
// byte below 32, DEL (127), the C1 control characters U+0080 to U+009F
// (which terminals take for ESC sequences) and every byte that is not part
// of valid UTF-8 as "\x" and two lower-case hex digits ("\x1b" for ESC).
// Valid UTF-8 characters stay as they are.
//
// A backslash stays a single backslash (paths typed the DOS way are full of
// them: "OUT\BULL.ANS"), except where it could be read as the start of one
// of these escapes: before another backslash, before "n", "r", "t" or "x",
// or before a byte that is itself written as an escape. There it is
// doubled, so that every shown name stands for exactly one name: "\\" reads
// as one backslash, and a backslash before anything else as itself.
std::string PrintableName(std::string_view name);
