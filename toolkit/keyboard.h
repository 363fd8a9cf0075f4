#pragma once
// Reading keys and the function-key hot keys. Keys arrive from the
// installed backend; waits present the screen first and then sleep in the
// operating system until a key comes. A bound hot key pressed during any
// wait runs its handler on top of the current screen, and the wait then goes
// on as before; the hot key never reaches the reader.

#include <functional>

#include "platform/keys/keycode.h"

// The next waiting key, or "" at once.
KeyCode PollKey();
// True when a key is waiting; it stays in the buffer.
bool KeyWaiting();
// Waits for a key and returns it.
KeyCode WaitKey();
// Reads keys until Esc; every other key is thrown away.
void WaitForEsc();
// Waits the given seconds; keys typed meanwhile stay in the buffer.
void WaitSeconds(int seconds);
// Drops every key typed ahead: the toolkit's buffer and whatever the backend
// holds right now (with the headless backend: the rest of the key script).
void FlushKeys();

// Menu reduction: a two-character KeyCode becomes its second character.
KeyCode ReduceKey(const KeyCode& key);

// Switches the handling of every function key F1-F10 off (bindings removed).
void FunctionKeysOff();
// Binds a function key to a handler and switches it on (an empty handler
// removes the binding). While the handler runs, a press of its own key is
// ignored. The cursor, its shape and visibility, the print colour and every
// cell are put back as they were when the handler returns.
void BindHotKey(const KeyCode& key, std::function<void()> handler);
