#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<KeyCode>;

KeyCode Char(unsigned char code) { return KeyCode(1, static_cast<char>(code)); }

// Feeds the bytes at once and collects every key, including those decided
// only after the Esc wait has passed.
Keys DecodeAll(const std::string& bytes, InputEncoding encoding = InputEncoding::Utf8) {
  KeyDecoder decoder(encoding);
  decoder.feed(bytes, 1000);
  Keys keys;
  for (KeyCode key = decoder.next(1000); !key.empty(); key = decoder.next(1000)) keys.push_back(key);
  for (KeyCode key = decoder.next(2000); !key.empty(); key = decoder.next(2000)) keys.push_back(key);
  EXPECT_FALSE(decoder.hasPendingBytes());
  return keys;
}

struct Case {
  const char* name;
  std::string bytes;
  Keys keys;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Cursor keys, ANSI and application forms.
      {"up", "\x1b[A", {keys::Up}},
      {"up ss3", "\x1bOA", {keys::Up}},
      {"down", "\x1b[B", {keys::Down}},
      {"down ss3", "\x1bOB", {keys::Down}},
      {"right", "\x1b[C", {keys::Right}},
      {"right ss3", "\x1bOC", {keys::Right}},
      {"left", "\x1b[D", {keys::Left}},
      {"left ss3", "\x1bOD", {keys::Left}},
      // Home and End in every family.
      {"home xterm", "\x1b[H", {keys::Home}},
      {"home ss3", "\x1bOH", {keys::Home}},
      {"home vt220", "\x1b[1~", {keys::Home}},
      {"home rxvt", "\x1b[7~", {keys::Home}},
      {"end xterm", "\x1b[F", {keys::End}},
      {"end ss3", "\x1bOF", {keys::End}},
      {"end vt220", "\x1b[4~", {keys::End}},
      {"end rxvt", "\x1b[8~", {keys::End}},
      {"ins", "\x1b[2~", {keys::Ins}},
      {"del", "\x1b[3~", {keys::Del}},
      {"pgup", "\x1b[5~", {keys::PgUp}},
      {"pgdn", "\x1b[6~", {keys::PgDn}},
      {"ctrl-end xterm", "\x1b[1;5F", {keys::CtrlEnd}},
      {"ctrl-end vt220", "\x1b[4;5~", {keys::CtrlEnd}},
      {"ctrl-end rxvt", "\x1b[8^", {keys::CtrlEnd}},
      // Function keys.
      {"f1-f4 xterm", "\x1bOP\x1bOQ\x1bOR\x1bOS", {keys::F(1), keys::F(2), keys::F(3), keys::F(4)}},
      {"f1-f5 vt220",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {keys::F(1), keys::F(2), keys::F(3), keys::F(4), keys::F(5)}},
      {"f1-f5 linux",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {keys::F(1), keys::F(2), keys::F(3), keys::F(4), keys::F(5)}},
      {"f6-f10",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {keys::F(6), keys::F(7), keys::F(8), keys::F(9), keys::F(10)}},
      {"f1 and f2 are the hot keys", "\x1bOP\x1b[12~", {keys::F1, keys::F2}},
      // Control keys.
      {"backspace del byte", "\x7f", {keys::Backspace}},
      {"backspace ctrl-h", "\b", {keys::Backspace}},
      {"enter cr", "\r", {keys::Enter}},
      {"enter lf", "\n", {keys::Enter}},
      {"cr lf is one enter", "\r\n", {keys::Enter}},
      {"two crs", "\r\r", {keys::Enter, keys::Enter}},
      {"two lfs", "\n\n", {keys::Enter, keys::Enter}},
      {"lf cr is two enters", "\n\r", {keys::Enter, keys::Enter}},
      {"tab", "\t", {keys::Tab}},
      {"keypad enter", "\x1bOM", {keys::Enter}},
      {"nul dropped", std::string("a\0b", 3), {Char('a'), Char('b')}},
      // Esc on its own and before other keys.
      {"lone esc", "\x1b", {keys::Esc}},
      {"esc then sequence", "\x1b\x1b[A", {keys::Esc, keys::Up}},
      {"two escs", "\x1b\x1b", {keys::Esc, keys::Esc}},
      {"esc then enter", "\x1b\r", {keys::Esc, keys::Enter}},
      // Esc with a printable character: Alt with it, the PC's scan code of
      // that key whether shifted or not.
      {"alt-x", "\x1bx", {keys::Extended(45)}},
      {"alt-shift-x", "\x1bX", {keys::Extended(45)}},
      {"alt-q and alt-p", "\x1bq\x1bp", {keys::Extended(16), keys::Extended(25)}},
      {"alt-a and alt-l",
       "\x1b"
       "a\x1bL",
       {keys::Extended(30), keys::Extended(38)}},
      {"alt-z and alt-m", "\x1bz\x1bm", {keys::Extended(44), keys::Extended(50)}},
      {"alt-1 and alt-0",
       "\x1b"
       "1\x1b"
       "0",
       {keys::Extended(120), keys::Extended(129)}},
      {"alt-minus and alt-equals", "\x1b-\x1b=", {keys::Extended(130), keys::Extended(131)}},
      {"alt-shift-1 and alt-shift-equals", "\x1b!\x1b+", {keys::Extended(120), keys::Extended(131)}},
      {"alt brackets", "\x1b]\x1b{", {keys::Extended(27), keys::Extended(26)}},
      {"alt punctuation",
       "\x1b;\x1b'\x1b~\x1b|\x1b,\x1b.\x1b?",
       {keys::Extended(39), keys::Extended(40), keys::Extended(41), keys::Extended(43), keys::Extended(51),
        keys::Extended(52), keys::Extended(53)}},
      {"alt-space", "\x1b ", {keys::Extended(57)}},
      {"esc then alt-y", "\x1b\x1by", {keys::Esc, keys::Extended(21)}},
      // Alone after the wait, the two that begin sequences are Alt keys too.
      {"alt-shift-o", "\x1bO", {keys::Extended(24)}},
      {"alt-[", "\x1b[", {keys::Extended(26)}},
      // Keys no screen binds: the PC's extended codes.
      {"f11 f12", "\x1b[23~\x1b[24~", {keys::Extended(133), keys::Extended(134)}},
      {"shift-f1 xterm and konsole", "\x1b[1;2P\x1bO2P", {keys::Extended(84), keys::Extended(84)}},
      {"shift-f4 f5 f10",
       "\x1b[1;2S\x1b[15;2~\x1b[21;2~",
       {keys::Extended(87), keys::Extended(88), keys::Extended(93)}},
      {"shift-f3 f10 rxvt", "\x1b[25~\x1b[34~", {keys::Extended(86), keys::Extended(93)}},
      {"ctrl-f1 f10", "\x1b[1;5P\x1b[21;5~", {keys::Extended(94), keys::Extended(103)}},
      {"ctrl-f1 vt220 and rxvt", "\x1b[11;5~\x1b[11^", {keys::Extended(94), keys::Extended(94)}},
      {"alt-f1 f10", "\x1b[1;3P\x1b[21;3~", {keys::Extended(104), keys::Extended(113)}},
      {"modified f11 f12",
       "\x1b[23;2~\x1b[24;5~\x1b[24;3~\x1b[23$",
       {keys::Extended(135), keys::Extended(138), keys::Extended(140), keys::Extended(135)}},
      {"ctrl cursor",
       "\x1b[1;5D\x1b[1;5C\x1b[1;5A\x1b[1;5B",
       {keys::Extended(115), keys::Extended(116), keys::Extended(141), keys::Extended(145)}},
      {"ctrl cursor rxvt",
       "\x1bOd\x1bOc\x1bOa\x1bOb",
       {keys::Extended(115), keys::Extended(116), keys::Extended(141), keys::Extended(145)}},
      {"ctrl home pgup pgdn",
       "\x1b[1;5H\x1b[5;5~\x1b[6;5~",
       {keys::Extended(119), keys::Extended(132), keys::Extended(118)}},
      {"ctrl home pgup pgdn rxvt",
       "\x1b[7^\x1b[5^\x1b[6^",
       {keys::Extended(119), keys::Extended(132), keys::Extended(118)}},
      {"ctrl-end every form", "\x1b[8;5~\x1b[4;5~\x1bO5F", {keys::CtrlEnd, keys::CtrlEnd, keys::CtrlEnd}},
      {"alt cursor",
       "\x1b[1;3A\x1b[1;3B\x1b[1;3D\x1b[1;3C",
       {keys::Extended(152), keys::Extended(160), keys::Extended(155), keys::Extended(157)}},
      {"alt over ctrl over shift",
       "\x1b[1;7A\x1b[1;6D\x1b[1;4C\x1b[1;8B",
       {keys::Extended(152), keys::Extended(115), keys::Extended(157), keys::Extended(160)}},
      // Unknown sequences vanish whole.
      {"shift-up unknown", "\x1b[1;2Aa", {Char('a')}},
      {"unknown tilde", "\x1b[99~b", {Char('b')}},
      {"private report", "\x1b[?1;2c", {}},
      {"unknown ss3", "\x1bOZc", {Char('c')}},
      {"rxvt shift form", "\x1b[2$d", {Char('d')}},
      {"sequence broken by cr", "\x1b[1\r", {keys::Enter}},
      {"sequence broken by esc", "\x1b[1\x1b[B", {keys::Down}},
      {"unfinished sequence", "\x1b[1;", {}},
      {"unfinished ss3", "\x1bO1", {}},
      {"overlong garbage", "\x1b[" + std::string(40, '1') + "~e", {Char('e')}},
      // Ordinary text, also as a paste.
      {"paste", "Hi!\r\nok", {Char('H'), Char('i'), Char('!'), keys::Enter, Char('o'), Char('k')}},
      {"ctrl letter", "\x01", {Char(1)}},
      // UTF-8 characters that code page 437 has become its bytes.
      {"e acute", "\xc3\xa9", {Char(130)}},
      {"light shade", "\xe2\x96\x91", {Char(176)}},
      {"double corner", "\xe2\x95\x94", {Char(201)}},
      {"no-break space", "\xc2\xa0", {Char(255)}},
      {"euro not in cp437", "\xe2\x82\xac", {}},
      {"control symbol not a key", "\xe2\x99\xaa", {}},
      {"emoji", "\xf0\x9f\x98\x80z", {Char('z')}},
      {"stray continuation", "\x80\xbfy", {Char('y')}},
      {"broken character", "\xc3(", {Char('(')}},
      {"overlong slash", "\xc0\xaf", {}},
      {"surrogate", "\xed\xa0\x80", {}},
      {"unfinished character", "\xe2\x96", {}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesEveryKnownForm) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(DecodeAll(c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoder, Latin1TerminalCharacters) {
  EXPECT_EQ(DecodeAll("\xe9\xa0", InputEncoding::Latin1), (Keys{Char(130), Char(255)}));
  EXPECT_EQ(DecodeAll("\x9b", InputEncoding::Latin1), Keys{});
  EXPECT_EQ(DecodeAll("\xa4", InputEncoding::Latin1), Keys{});  // the currency sign is not in cp437
}

TEST(KeyDecoder, EscWaitsForWhatFollows) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  EXPECT_EQ(decoder.next(0), "");
  EXPECT_EQ(decoder.millisecondsUntilDecision(0), KeyDecoder::kEscapeWaitMs);
  EXPECT_EQ(decoder.next(49), "");
  EXPECT_EQ(decoder.millisecondsUntilDecision(49), 1);
  EXPECT_EQ(decoder.next(50), keys::Esc);
  EXPECT_EQ(decoder.millisecondsUntilDecision(50), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsStaysOneKey) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  EXPECT_EQ(decoder.next(30), "");
  decoder.feed("[", 30);
  EXPECT_EQ(decoder.next(70), "");  // the wait counts from the latest byte
  decoder.feed("1~", 75);
  EXPECT_EQ(decoder.next(75), keys::Home);
}

TEST(KeyDecoder, CharacterWithinTheEscWaitMakesAnAltKey) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  EXPECT_EQ(decoder.next(30), "");
  decoder.feed("x", 49);
  EXPECT_EQ(decoder.next(49), keys::Extended(45));
  decoder.feed("\x1b", 100);
  EXPECT_EQ(decoder.next(150), keys::Esc);
  decoder.feed("x", 151);
  EXPECT_EQ(decoder.next(151), "x");
}

TEST(KeyDecoder, BytesAfterAnEscAlreadyDeliveredAreText) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  EXPECT_EQ(decoder.next(60), keys::Esc);
  decoder.feed("[A", 200);
  EXPECT_EQ(decoder.next(200), "[");
  EXPECT_EQ(decoder.next(200), "A");
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAfterTheWait) {
  KeyDecoder decoder;
  decoder.feed("\x1b[2", 0);
  EXPECT_EQ(decoder.next(10), "");
  EXPECT_EQ(decoder.millisecondsUntilDecision(10), 40);
  EXPECT_EQ(decoder.next(50), "");
  EXPECT_FALSE(decoder.hasPendingBytes());
  decoder.feed("x", 60);
  EXPECT_EQ(decoder.next(60), "x");
}

TEST(KeyDecoder, CarriageReturnAndLineFeedInSeparateReads) {
  KeyDecoder decoder;
  decoder.feed("\r", 0);
  EXPECT_EQ(decoder.next(0), keys::Enter);
  decoder.feed("\n", 1);
  EXPECT_EQ(decoder.next(1), "");
  decoder.feed("\n", 2);
  EXPECT_EQ(decoder.next(2), keys::Enter);
}

TEST(KeyDecoder, LongPasteDecodesFully) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text.push_back(static_cast<char>('a' + i % 26));
  KeyDecoder decoder;
  std::string decoded;
  for (std::size_t at = 0; at < text.size(); at += 4096) {
    decoder.feed(std::string_view(text).substr(at, 4096), 0);
    for (KeyCode key = decoder.next(0); !key.empty(); key = decoder.next(0)) decoded += key;
  }
  EXPECT_EQ(decoded, text);
}

// Garbage in any chunking never crashes, only yields well-formed KeyCodes
// and leaves nothing pending once the wait has passed.
TEST(KeyDecoder, RandomBytesYieldWellFormedKeys) {
  std::mt19937 random(20261222);
  const std::string alphabet = std::string("\x1b[O;~1245678ABCDHPF^$\r\n\x7f\xc3\xa9\xe2\x96\x91\xff", 31);
  for (int round = 0; round < 300; ++round) {
    KeyDecoder decoder(round % 3 == 0 ? InputEncoding::Latin1 : InputEncoding::Utf8);
    std::int64_t now = 0;
    for (int chunk = 0; chunk < 40; ++chunk) {
      std::string bytes;
      int length = static_cast<int>(random() % 8);
      for (int i = 0; i < length; ++i) {
        bytes.push_back(random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random()));
      }
      decoder.feed(bytes, now);
      now += static_cast<std::int64_t>(random() % 70);
      for (KeyCode key = decoder.next(now); !key.empty(); key = decoder.next(now)) {
        bool ordinary = key.size() == 1 && key[0] != '\0';
        bool extended = key.size() == 2 && key[0] == '\0';
        ASSERT_TRUE(ordinary || extended) << "round " << round;
      }
    }
    while (!decoder.next(now + 1000).empty()) {
    }
    EXPECT_FALSE(decoder.hasPendingBytes());
  }
}

}  // namespace

namespace {

// The keys of the progressive keyboard protocol's form ("CSI u"), as kitty,
// foot, WezTerm and Ghostty send them with flag 1 ("disambiguate escape
// codes") pushed: https://sw.kovidgoyal.net/kitty/keyboard-protocol/
TEST(KeyDecoder, ProgressiveKeyboardProtocolKeys) {
  const Case cases[] = {
      {"Esc", "\x1b[27u", {keys::Esc}},
      {"Esc with a lock key on", "\x1b[27;129u", {keys::Esc}},
      {"Ctrl-A", "\x1b[97;5u", {Char(1)}},
      {"Ctrl-Shift-A", "\x1b[97;6u", {Char(1)}},
      {"Ctrl-[", "\x1b[91;5u", {Char(27)}},
      {"Alt-x", "\x1b[120;3u", {AltKeyFor('x')}},
      {"Alt-Ctrl-x is Alt-x", "\x1b[120;7u", {AltKeyFor('x')}},
      {"Shift-a with alternates", "\x1b[97:65;2u", {Char('A')}},
      {"a press event", "\x1b[97;1:1u", {Char('a')}},
      {"a release is no key", "\x1b[97;1:3u", {}},
      {"Enter, Tab, Shift-Tab, Backspace", "\x1b[13;2u\x1b[9u\x1b[9;2u\x1b[127;5u",
       {keys::Enter, keys::Tab, keys::Extended(15), keys::Backspace}},
      {"e acute", "\x1b[233u", {Char(130)}},
      {"keypad 7, Enter and Up", "\x1b[57406u\x1b[57414u\x1b[57419u", {Char('7'), keys::Enter, keys::Up}},
      {"Super has no PC key", "\x1b[97;9u", {}},
      {"F1, F2, F4 and F3", "\x1b[P\x1b[Q\x1b[S\x1b[13~", {keys::F(1), keys::F(2), keys::F(4), keys::F(3)}},
      {"Ctrl-F1", "\x1b[1;5P", {keys::Extended(94)}},
      {"no number", "\x1b[;5u", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeAll(c.bytes), c.keys) << c.name;
  }
}

TEST(KeyDecoder, EscOfTheProtocolNeedsNoWait) {
  // Delivered at the very time it arrived: it is a whole sequence, not the
  // start of one.
  KeyDecoder decoder;
  decoder.feed("\x1b[27u", 0);
  EXPECT_EQ(decoder.next(0), keys::Esc);
  EXPECT_EQ(decoder.millisecondsUntilDecision(0), -1);
}

TEST(KeyDecoder, TheProtocolAnswerIsNoKeyAndIsNoted) {
  // kitty's answer to ESC [ ? u, then its Primary Device Attributes, then a key.
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.keyboardProtocolAnswered());
  decoder.feed("\x1b[?0u\x1b[?62;22cz", 0);
  EXPECT_EQ(decoder.next(0), "z");
  EXPECT_TRUE(decoder.keyboardProtocolAnswered());
  // A terminal without the protocol answers the second query only.
  KeyDecoder other;
  other.feed("\x1b[?1;2cz", 0);
  EXPECT_EQ(other.next(0), "z");
  EXPECT_FALSE(other.keyboardProtocolAnswered());
}

}  // namespace
