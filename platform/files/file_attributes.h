#pragma once
// What a file carries besides its bytes, owner and mode: access control
// lists and extended attributes. A file replaced by a new one must carry
// them on, or a board account that reads the displays through an ACL loses
// access at the next generation.

// Gives `to` every extended attribute of `from` that a new file must keep:
// the access ACL (system.posix_acl_access) and the user., security. and
// (for root) trusted. attributes, each set to the old file's value. False
// when one of them cannot be set on `to` (not allowed, not supported
// there): the caller must then keep the old file and write over it. A file
// system without extended attributes has none to keep.
bool CopyExtendedAttributes(int from, int to);
