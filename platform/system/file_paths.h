#pragma once
// Turning the names the programs use into paths of the host file system.
// Fixed names (PLACARDO.CFG, NAME.STY) live in the current directory and are
// matched without regard to case; operator-typed paths come in the DOS form
// the operator knows ("C:\WC30\BULL\BULL#.BBS") and are matched component by
// component, also without regard to case.

#include <string>

// The entry of the current directory whose name equals `name` ignoring case
// (an exact match wins over other spellings); `name` itself when there is
// none, so that a new file is created as written.
std::string ResolveFixedName(const std::string& name);

// The same looked up in `folder` (an absolute path) instead of the current
// directory: the path of that entry, or of `name` as written, below folder.
std::string ResolveFixedName(const std::string& name, const std::string& folder);

// The host path for an operator-typed path: "\" and "/" both separate
// components, a drive prefix such as "C:" is dropped, a leading separator
// means the root "/", and every component that names an existing entry
// (ignoring case) is replaced by that entry's spelling. Components that do
// not exist are kept as written. An empty text stays empty.
std::string ResolveOperatorPath(const std::string& typed);
// The same with a relative path taken from `folder` (an absolute path)
// instead of the current directory: an absolute host path, or empty.
std::string ResolveOperatorPath(const std::string& typed, const std::string& folder);

// The file a path finally names: symbolic links are followed one after the
// other, also when the last one points at a file that does not exist yet
// (whose path is then returned). A relative link is taken from the folder of
// the link. A link that leads to a device, pipe or socket comes back as it
// is (/dev/stdout into a pipe), and so does any other path. Failure(75) for
// a loop of links.
std::string FinalLinkTarget(const std::string& hostPath);
