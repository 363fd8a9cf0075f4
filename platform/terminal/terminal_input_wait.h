#pragma once
// Waiting for keys on a terminal's input descriptor: reads the bytes the
// terminal sends, decodes them with a KeyDecoder and sleeps in poll() in
// between (no busy loop: an idle wait costs no CPU time). A lone Esc is
// delivered once nothing has followed it for the decoder's Esc wait.

#include "platform/keys/key_decoder.h"

class TerminalInputWait {
 public:
  enum class Outcome {
    Key,         // a key was decoded
    TimedOut,    // the time ran out first
    Woken,       // the wake descriptor became readable (left undrained)
    InputEnded,  // the terminal closed or hung up; no more keys will come
  };
  struct Result {
    Outcome outcome = Outcome::TimedOut;
    KeyCode key;
  };

  TerminalInputWait(int inputFd, InputEncoding encoding);

  // Waits at most timeoutMs milliseconds (negative: without limit) for the
  // next key. wakeFd, when 0 or more, is watched as well, so that a signal
  // written to a self-pipe ends the wait. Bytes already waiting are read
  // before anything is decided, so a key sequence that arrived while the
  // program was busy is never split into an Esc and letters.
  Result wait(int timeoutMs, int wakeFd = -1);

  // True once the terminal has said that it speaks the progressive keyboard
  // protocol (KeyDecoder::keyboardProtocolAnswered), also after a reset.
  bool keyboardProtocolAnswered() const { return protocolAnswered_ || decoder_.keyboardProtocolAnswered(); }

  // Forgets undecoded bytes (for instance before a child process takes the
  // terminal).
  void reset();

 private:
  void readAvailable();
  void readOnce();

  int fd_;
  InputEncoding encoding_;
  KeyDecoder decoder_;
  bool ended_ = false;
  bool protocolAnswered_ = false;  // by a decoder reset since
};
