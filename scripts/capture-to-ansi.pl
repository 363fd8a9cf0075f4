#!/usr/bin/perl
# Turns the text of a tmux pane captured with `capture-pane -p -e` (UTF-8,
# with SGR colour sequences) into a code page 437 ANSI file that ansilove
# can draw: every row is placed with a cursor position sequence and filled
# to 80 cells (so that the picture always shows all 25 rows), and every
# change of colour is written as one complete sequence of classic codes
# (bold for the bright foregrounds, 30-37 and 40-47), which is all that
# ansilove reads.  Usage: capture-to-ansi.pl < pane.txt > pane.ans
use strict;
use warnings;
use Encode qw(decode encode);

# The glyphs that code page 437 shows for the control codes 1-31 and 127;
# Encode's cp437 table keeps those codes as controls.
my @control_glyphs = split //,
  "\x{263A}\x{263B}\x{2665}\x{2666}\x{2663}\x{2660}\x{2022}\x{25D8}\x{25CB}\x{25D9}\x{2642}\x{2640}"
  . "\x{266A}\x{266B}\x{263C}\x{25BA}\x{25C4}\x{2195}\x{203C}\x{00B6}\x{00A7}\x{25AC}\x{21A8}"
  . "\x{2191}\x{2193}\x{2192}\x{2190}\x{221F}\x{2194}\x{25B2}\x{25BC}";
my %glyph_code;
for my $index (0 .. $#control_glyphs) { $glyph_code{$control_glyphs[$index]} = $index + 1; }
$glyph_code{"\x{2302}"} = 127;
# Codes that ansilove acts on rather than draws are written as a blank.
my %not_drawn = map { $_ => 1 } (7, 8, 9, 10, 13, 26, 27);

my ($foreground, $background, $blink, $reverse) = (7, 0, 0, 0);
my $written = '';

sub current_sequence {
  my ($fg, $bg) = $reverse ? ($background, $foreground) : ($foreground, $background);
  my @codes = (0);
  push @codes, 1 if $fg >= 8;
  push @codes, 5 if $blink;
  push @codes, 30 + ($fg % 8), 40 + ($bg % 8);
  return "\e[" . join(';', @codes) . 'm';
}

sub apply_sgr {
  my @parameters = map { $_ eq '' ? 0 : $_ } split /;/, shift, -1;
  @parameters = (0) unless @parameters;
  while (@parameters) {
    my $p = shift @parameters;
    if ($p == 0) { ($foreground, $background, $blink, $reverse) = (7, 0, 0, 0); }
    elsif ($p == 1) { $foreground |= 8; }
    elsif ($p == 22) { $foreground &= 7; }
    elsif ($p == 5) { $blink = 1; }
    elsif ($p == 25) { $blink = 0; }
    elsif ($p == 7) { $reverse = 1; }
    elsif ($p == 27) { $reverse = 0; }
    elsif ($p >= 30 && $p <= 37) { $foreground = ($foreground & 8) | ($p - 30); }
    elsif ($p == 39) { $foreground = 7; }
    elsif ($p >= 40 && $p <= 47) { $background = $p - 40; }
    elsif ($p == 49) { $background = 0; }
    elsif ($p >= 90 && $p <= 97) { $foreground = 8 + $p - 90; }
    elsif ($p >= 100 && $p <= 107) { $background = $p - 100; }
    elsif (($p == 38 || $p == 48) && @parameters) {
      my $kind = shift @parameters;
      my $colour = 7;
      if ($kind == 5 && @parameters) { $colour = shift(@parameters) % 16; }
      elsif ($kind == 2) { splice @parameters, 0, 3; }
      if ($p == 38) { $foreground = $colour; } else { $background = $colour % 8; }
    }
  }
}

binmode STDIN;
binmode STDOUT;
my $row = 0;
print "\e[0m\e[2J";
while (my $line = <STDIN>) {
  $line = decode('UTF-8', $line);
  $line =~ s/\r?\n\z//;
  $row++;
  last if $row > 25;
  my $out = "\e[$row;1H" . current_sequence();
  $written = current_sequence();
  my $cells = 0;
  for my $piece (split /(\e\[[0-9;]*[A-Za-z])/, $line) {
    next if $piece eq '';
    if ($piece =~ /\A\e\[([0-9;]*)m\z/) {
      apply_sgr($1);
      my $sequence = current_sequence();
      if ($sequence ne $written) { $out .= $sequence; $written = $sequence; }
      next;
    }
    next if $piece =~ /\A\e/;
    for my $character (split //, $piece) {
      my $code = $glyph_code{$character};
      $code = ord(encode('cp437', $character, sub { '?' })) unless defined $code;
      $code = 32 if $not_drawn{$code};
      $out .= chr($code);
      $cells++;
    }
  }
  # Cells after the captured text have the terminal's default colours.
  $out .= "\e[0;37;40m" . (' ' x (80 - $cells)) if $cells < 80;
  print $out;
}
for my $blank_row ($row + 1 .. 25) { print "\e[$blank_row;1H\e[0;37;40m", ' ' x 80; }
print "\e[0m";
