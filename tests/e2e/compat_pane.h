#pragma once
// What the terminal compatibility tests share: a tmux pane of its own for
// one run of placardo or borduro, and a reading of the pane's cells with
// their video attributes from `capture-pane -e`.

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace compat {

namespace fs = std::filesystem;

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string Output(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, count);
    pclose(pipe);
  }
  return output;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// The program in the build folder named by BBS_BINARY_DIR; empty when unset.
inline std::string Program(const std::string& name) {
  const char* binaries = std::getenv("BBS_BINARY_DIR");
  return binaries ? (fs::path(binaries) / name).string() : std::string();
}

// A fresh, empty folder under the temporary directory, removed at the end.
class Folder {
 public:
  explicit Folder(const std::string& tag) {
    static int folders = 0;
    path_ = fs::temp_directory_path() /
            ("bbs-compat-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++folders));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// One cell of the pane as tmux holds it. Colours are terminal colour
// numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan,
// 7 white, 8-15 their bright forms), -1 for the terminal's default.
struct PaneCell {
  std::string glyph;         // UTF-8, or the letter of a line-drawing cell
  bool lineDrawing = false;  // drawn from the terminal's line-drawing set
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool blink = false;

  // How the cell looks apart from its character.
  std::string look() const {
    return std::to_string(foreground) + "/" + std::to_string(background) + (bold ? " bold" : "") +
           (reverse ? " reverse" : "") + (underline ? " underline" : "") + (blink ? " blink" : "");
  }
};

using PaneRows = std::vector<std::vector<PaneCell>>;

// What a person sees of the pane, one line per row of 80 cells: the
// foreground of a blank cell cannot be seen (in reverse video its
// background cannot), so terminals may leave it as it was; the default
// colours are grey on black, as tmux shows them.
inline std::string Appearance(const PaneRows& rows) {
  std::string seen;
  for (auto row : rows) {
    if (row.size() < 80) row.resize(80, PaneCell{" "});
    for (PaneCell cell : row) {
      if (cell.foreground < 0) cell.foreground = 7;
      if (cell.background < 0) cell.background = 0;
      const bool blank = cell.glyph == " " && !cell.lineDrawing;
      seen += cell.glyph + (cell.lineDrawing ? "#" : "");
      if (blank) {
        seen += "[" + std::to_string(cell.reverse ? cell.foreground : cell.background) +
                (cell.underline ? " underline" : "") + "]";
      } else {
        seen += "[" + cell.look() + "]";
      }
    }
    seen += "\n";
  }
  return seen;
}

namespace detail {

inline void ApplyGraphicRendition(const std::string& parameters, PaneCell& pen) {
  std::vector<int> codes;
  std::string number;
  for (char c : parameters + ";") {
    if (c == ';') {
      codes.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
      number.clear();
    } else {
      number += c;
    }
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      const bool lineDrawing = pen.lineDrawing;
      pen = PaneCell{};
      pen.lineDrawing = lineDrawing;
    } else if (code == 1) {
      pen.bold = true;
    } else if (code == 22) {
      pen.bold = false;
    } else if (code == 4) {
      pen.underline = true;
    } else if (code == 24) {
      pen.underline = false;
    } else if (code == 5) {
      pen.blink = true;
    } else if (code == 25) {
      pen.blink = false;
    } else if (code == 7) {
      pen.reverse = true;
    } else if (code == 27) {
      pen.reverse = false;
    } else if (code >= 30 && code <= 37) {
      pen.foreground = code - 30;
    } else if (code == 39) {
      pen.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      pen.background = code - 40;
    } else if (code == 49) {
      pen.background = -1;
    } else if (code >= 90 && code <= 97) {
      pen.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      pen.background = code - 100 + 8;
    } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (code == 38 ? pen.foreground : pen.background) = codes[i + 2];
      i += 2;
    }
  }
}

}  // namespace detail

// The cells of `capture-pane -p -e` output, row by row. tmux marks cells of
// the line-drawing set with shift-out and shift-in around their letters and
// carries the attributes on from row to row.
inline PaneRows ParseCapture(const std::string& captured) {
  PaneRows rows(1);
  PaneCell pen;
  for (std::size_t i = 0; i < captured.size();) {
    const unsigned char byte = static_cast<unsigned char>(captured[i]);
    if (byte == '\n') {
      rows.emplace_back();
      ++i;
    } else if (byte == 0x0e || byte == 0x0f) {
      pen.lineDrawing = byte == 0x0e;
      ++i;
    } else if (byte == 0x1b && i + 1 < captured.size() && captured[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < captured.size() &&
             (std::isdigit(static_cast<unsigned char>(captured[end])) || captured[end] == ';'))
        ++end;
      if (end < captured.size() && captured[end] == 'm')
        detail::ApplyGraphicRendition(captured.substr(i + 2, end - i - 2), pen);
      i = end + 1;
    } else {
      std::size_t length = 1;
      if (byte >= 0xf0)
        length = 4;
      else if (byte >= 0xe0)
        length = 3;
      else if (byte >= 0xc0)
        length = 2;
      PaneCell cell = pen;
      cell.glyph = captured.substr(i, length);
      rows.back().push_back(cell);
      i += length;
    }
  }
  if (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// The cell where `text` starts on a row of the pane (0-based row), or null.
inline const PaneCell* CellOfText(const PaneRows& rows, std::size_t row, const std::string& text) {
  if (row >= rows.size()) return nullptr;
  std::string line;
  std::vector<std::size_t> cellAt;  // byte offset in line -> cell index
  for (std::size_t cell = 0; cell < rows[row].size(); ++cell) {
    for (std::size_t b = 0; b < rows[row][cell].glyph.size(); ++b) cellAt.push_back(cell);
    line += rows[row][cell].glyph;
  }
  const std::size_t at = line.find(text);
  return at == std::string::npos ? nullptr : &rows[row][cellAt[at]];
}

// The first row (0-based) showing `text`, or -1.
inline int RowOfText(const PaneRows& rows, const std::string& text) {
  for (std::size_t row = 0; row < rows.size(); ++row)
    if (CellOfText(rows, row, text)) return static_cast<int>(row);
  return -1;
}

// One program in an 80 x 25 pane of a tmux server of its own. The command
// runs under `environment` (assignments such as "TERM=vt100 LC_ALL=C"); when
// it ends the pane shows "EXITED:<status>" and stays open.
class Pane {
 public:
  Pane(const fs::path& folder, const std::string& environment, const std::string& command) {
    static int panes = 0;
    server_ = "bbs-compat-" + std::to_string(getpid()) + "-" + std::to_string(++panes);
    const std::string script = "env " + environment + " " + command + "; echo \"EXITED:$?\"; exec sleep 120";
    tmux("new-session -d -x 80 -y 25 -s main -c " + Quoted(folder.string()) + " " + Quoted(script));
  }
  ~Pane() { tmux("kill-server"); }
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  // tmux itself runs in a UTF-8 locale whatever the program is given, so
  // that the capture is the same for every test.
  std::string tmux(const std::string& arguments) const {
    return Output("LC_ALL=C.UTF-8 tmux -L " + server_ + " -f /dev/null " + arguments + " 2>&1");
  }

  std::string screen() const { return tmux("capture-pane -p -t main"); }
  std::string coloured() const { return tmux("capture-pane -p -e -N -t main"); }
  PaneRows cells() const { return ParseCapture(coloured()); }

  // Waits until the pane shows `text`; false after a generous limit, so a
  // broken program fails the test instead of hanging it.
  bool waitFor(const std::string& text) const {
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool waitUntilGone(const std::string& text) const {
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (screen().find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Waits until two captures in a row agree: the program has finished
  // drawing what the last key asked for.
  std::string settled() const {
    std::string last = coloured();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::string now = coloured();
      if (now == last) return now;
      last = now;
    }
    return last;
  }

  void keys(const std::string& names) const { tmux("send-keys -t main " + names); }
  void text(const std::string& literal) const { tmux("send-keys -t main -l " + Quoted(literal)); }

 private:
  std::string server_;
};

}  // namespace compat
