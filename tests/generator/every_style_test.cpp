// Every internal style with every title choice, an external style with
// every title choice and an external style followed by an added Block
// display: each case a new display and an added one on top of it. The
// table holds the 64-bit FNV-1a hashes of the MONO, ANSI and TEXT files
// that the generator wrote for these cases while it still read and wrote
// program-wide state (commit b87dfd2); the engine must write the same
// bytes. The files themselves are kept row by row in every_style_rows.txt
// (checked against the hashes), so that a file that differs is shown at
// its first differing row.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "generator/display_request.h"
#include "generator/external_styles.h"
#include "generator/make_display.h"
#include "row_notation.h"
#include "settings/settings_files.h"
#include "support/harness.h"

namespace {

enum CaseKind { kInternal, kExternal, kExternalThenBlock };

struct HashedCase {
  CaseKind kind;
  int style;  // internal style 1..14 (0: the external style alone)
  int title;  // title frame 1..6, 7 for None
  std::uint64_t mono;
  std::uint64_t ansi;
  std::uint64_t text;
};

const HashedCase kCases[] = {
    {kInternal, 1, 1, 0x80d6d15041820a17ULL, 0xceda48eb339e135eULL, 0x9326453fc9d9e63dULL},
    {kInternal, 1, 2, 0x7661457f24519137ULL, 0xd18f19df88ffcf1eULL, 0x9326453fc9d9e63dULL},
    {kInternal, 1, 3, 0x5680603baad6844bULL, 0xff234c651f46d5feULL, 0x9326453fc9d9e63dULL},
    {kInternal, 1, 4, 0xd89a863dca31952fULL, 0xd626e5fe86a637eeULL, 0x9326453fc9d9e63dULL},
    {kInternal, 1, 5, 0x572c4016d32ca1a7ULL, 0xfa28e1cb33d637eeULL, 0x9326453fc9d9e63dULL},
    {kInternal, 1, 6, 0x75a12f5da55017a3ULL, 0xd97db7ba848c615eULL, 0x9326453fc9d9e63dULL},
    {kInternal, 1, 7, 0x0fd6bef35161dd50ULL, 0xc2706af4d8f23f9fULL, 0x9326453fc9d9e63dULL},
    {kInternal, 2, 1, 0x62121536f24507e2ULL, 0x6472dc2c826dda4fULL, 0x633cbaa32f4ce9c9ULL},
    {kInternal, 2, 2, 0x9f6b903ae4e4c9a2ULL, 0x5c34ce4298fc8f2fULL, 0x633cbaa32f4ce9c9ULL},
    {kInternal, 2, 3, 0x2dbb5959f2263394ULL, 0xe2ce2a37616bcebdULL, 0x633cbaa32f4ce9c9ULL},
    {kInternal, 2, 4, 0xfa5612e667726886ULL, 0x77525e2d438352d3ULL, 0x633cbaa32f4ce9c9ULL},
    {kInternal, 2, 5, 0xe9394e8241dd13f2ULL, 0xf74025af65bfa71fULL, 0x633cbaa32f4ce9c9ULL},
    {kInternal, 2, 6, 0x583ed2f7355a1343ULL, 0xfb394abeb95902baULL, 0x633cbaa32f4ce9c9ULL},
    {kInternal, 2, 7, 0xf5cc467bcde7f8d0ULL, 0xbbe7d52d043ca51fULL, 0x633cbaa32f4ce9c9ULL},
    {kInternal, 3, 1, 0xce6eeab29fd9639cULL, 0x35edd911164290a1ULL, 0xd3a87685a00c3115ULL},
    {kInternal, 3, 2, 0x29f0c8fcc0401e5cULL, 0xfe39efa5d65bd281ULL, 0xd3a87685a00c3115ULL},
    {kInternal, 3, 3, 0x38ca75bcd4973046ULL, 0x096235ed6b78b3dfULL, 0xd3a87685a00c3115ULL},
    {kInternal, 3, 4, 0xa0711ba0fe551590ULL, 0x79f63f55637ef285ULL, 0xd3a87685a00c3115ULL},
    {kInternal, 3, 5, 0x68244350dfb9c72cULL, 0x32547c86527f8c91ULL, 0xd3a87685a00c3115ULL},
    {kInternal, 3, 6, 0xf2c7eec11bed34c1ULL, 0x8083e35d883de840ULL, 0xd3a87685a00c3115ULL},
    {kInternal, 3, 7, 0x08771b48c6844e82ULL, 0x7b1552f132b91a91ULL, 0xd3a87685a00c3115ULL},
    {kInternal, 4, 1, 0xf130d06d4d5af9c6ULL, 0x38bc090a98c9b88bULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 4, 2, 0x13d65820fa5f1d86ULL, 0x02540d70e370dcebULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 4, 3, 0x673a0ac3cacc7158ULL, 0xe627dbb6a274d861ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 4, 4, 0xfdb482a1a4e5f70aULL, 0x6670578d59cae18fULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 4, 5, 0xf9a3a196cbc90596ULL, 0xfa93d40d20924a3bULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 4, 6, 0x85e6690d0cdd4713ULL, 0x4c503cf214ee3872ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 4, 7, 0xbac3d043ecace574ULL, 0x05ff81e74079f83bULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 5, 1, 0x6ce6fb37b31f349eULL, 0x93c598a553a0529fULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 5, 2, 0x2b34442dfd832e5eULL, 0x6a69166ed51831ffULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 5, 3, 0x0fcd689c33713d80ULL, 0x86ce00265c13fb7dULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 5, 4, 0x52b051d8cd422952ULL, 0x233a388d892df013ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 5, 5, 0xd452ccbf57b242aeULL, 0x14d7013070e7bbcfULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 5, 6, 0x2629093747ae7ef7ULL, 0x3705ebc8c134263aULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 5, 7, 0x9a71fadc1a87ce2cULL, 0x2042af0a90cf69cfULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 6, 1, 0x1502d45e06d283ecULL, 0x8e807e674fe1b979ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 6, 2, 0xc39593c19edb9aacULL, 0x916331ec27334359ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 6, 3, 0x01a0ac334394f386ULL, 0x8c3a36da2bf54a1fULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 6, 4, 0xe51b1f4a15ec9600ULL, 0x640477a4cef89fddULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 6, 5, 0xde242fe4c06d30bcULL, 0x82de995c96576e29ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 6, 6, 0x37723777850f269dULL, 0x5145e27f97fbdeccULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 6, 7, 0xe38fc4f82d12e0e2ULL, 0x8e4a4736b63f1c29ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 7, 1, 0x14beb0bb1a9340bcULL, 0x1de8740fb11c6aa1ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 7, 2, 0x5183ad22de0c8b7cULL, 0x28cb411b56c8fa81ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 7, 3, 0x17681029a0d781d6ULL, 0xb2ac8d90759f9397ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 7, 4, 0xbe02c661140f2930ULL, 0xf54617b048b5f1d5ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 7, 5, 0x1c9a8080e6fcbb4cULL, 0x2e674c53e1a8dc11ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 7, 6, 0x4fbb3138158caeedULL, 0x1a45c9241c29936cULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 7, 7, 0x8ac0ce2c8d08e192ULL, 0x39d2fa2e01908a11ULL, 0xad7bc6484a9e6ee5ULL},
    {kInternal, 8, 1, 0x41a5819288e6a022ULL, 0x9623bba9f7e2ea7dULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 8, 2, 0xe1c77683a9f544e2ULL, 0x9571b744cad372ddULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 8, 3, 0xceaaf3259cb9c1ccULL, 0x7aee5085ffbc025fULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 8, 4, 0x63b452afb1716066ULL, 0x736da607afc1ca99ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 8, 5, 0xd13f3ecbc3f208f2ULL, 0xc390e23a0018488dULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 8, 6, 0x9d749ba6cf5a4f03ULL, 0x2d86d6e6e3dec1ccULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 8, 7, 0xd87070e68dacdf48ULL, 0x7d3a54435552a68dULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 9, 1, 0xa79b69ace9b5e266ULL, 0x9c238148f78f5397ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 9, 2, 0xc708a8e0a9b74826ULL, 0xe9649c493266e377ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 9, 3, 0x7f66aca586123178ULL, 0xbfe3c205f693863dULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 9, 4, 0x01f13f1e1edb877aULL, 0xa6ab873953ed0ecbULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 9, 5, 0xfac812167c2b9776ULL, 0xb9c8088cef575847ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 9, 6, 0x71baae7b861cb527ULL, 0x54d4860eb25adebaULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 9, 7, 0x23a59f687dc62c24ULL, 0x7827f8b319358647ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 10, 1, 0x8c86e8042e9ff35cULL, 0x1c958812923c9771ULL, 0x460235a2d01d7089ULL},
    {kInternal, 10, 2, 0x8e05c3a2f152671cULL, 0x4508833a937e95d1ULL, 0x460235a2d01d7089ULL},
    {kInternal, 10, 3, 0xcb63d45038decd26ULL, 0x89db7229d876a1ffULL, 0x460235a2d01d7089ULL},
    {kInternal, 10, 4, 0x6559639d4ddf97b0ULL, 0x620c28ad07370455ULL, 0x460235a2d01d7089ULL},
    {kInternal, 10, 5, 0xa290fb01d4e75aacULL, 0xb80a0e96a1c39ae1ULL, 0x460235a2d01d7089ULL},
    {kInternal, 10, 6, 0x9a143270abc96125ULL, 0xf49507e80b95ac84ULL, 0x460235a2d01d7089ULL},
    {kInternal, 10, 7, 0x37d3a5da61f14002ULL, 0xfb7491636ff768e1ULL, 0x460235a2d01d7089ULL},
    {kInternal, 11, 1, 0x1f8be6df1a2bf53aULL, 0x8f1987d7af78dcdbULL, 0x5c0fb34386c7e34cULL},
    {kInternal, 11, 2, 0x11beb4339a07e7faULL, 0x33cce7e11ffc5f3bULL, 0x5c0fb34386c7e34cULL},
    {kInternal, 11, 3, 0x986b3fb05c3fb87cULL, 0x96f059bbc11ae999ULL, 0x5c0fb34386c7e34cULL},
    {kInternal, 11, 4, 0xa3b56b7e7a892b1eULL, 0x4fab52fec7ae51dfULL, 0x5c0fb34386c7e34cULL},
    {kInternal, 11, 5, 0x4cc574950050188aULL, 0x0c4e2ae05a14f64bULL, 0x5c0fb34386c7e34cULL},
    {kInternal, 11, 6, 0x3a27f11e638f505bULL, 0x57eeb37b3946b03aULL, 0x5c0fb34386c7e34cULL},
    {kInternal, 11, 7, 0x039295c32cbbeab8ULL, 0x7a836bb72063644bULL, 0x5c0fb34386c7e34cULL},
    {kInternal, 12, 1, 0xa770640b0f04cc0eULL, 0x6f69ab7d3cfff961ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 12, 2, 0x113a607bf64c5cceULL, 0x79d77f449e55bec1ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 12, 3, 0x5f395ab41874d7c8ULL, 0x270102309721aba7ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 12, 4, 0x137554d5e42bda02ULL, 0x40d733452ffd5315ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 12, 5, 0xd594ac485787739eULL, 0x4157391a3c386311ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 12, 6, 0xac081e7b39647b77ULL, 0xaeba1f735c654644ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 12, 7, 0xc9ad181c8817f8b4ULL, 0x3bd52d0b6c363111ULL, 0xfa58044ec5fb7a41ULL},
    {kInternal, 13, 1, 0x47e52813c1195d98ULL, 0x1c54e229891f866dULL, 0xa5c6ce6eecc08f11ULL},
    {kInternal, 13, 2, 0x58362f6c31cf6658ULL, 0x5f424ea91464634dULL, 0xa5c6ce6eecc08f11ULL},
    {kInternal, 13, 3, 0x667c683c1b4bbb1aULL, 0x233ec5cf60b764ebULL, 0xa5c6ce6eecc08f11ULL},
    {kInternal, 13, 4, 0x5f78f3b028af25dcULL, 0x29be5ecaaa13f491ULL, 0xa5c6ce6eecc08f11ULL},
    {kInternal, 13, 5, 0x6d2533d383f6e2a8ULL, 0xbc274949edbcce9dULL, 0xa5c6ce6eecc08f11ULL},
    {kInternal, 13, 6, 0xb22ef335d13aa709ULL, 0xbfd43bd7c12cba8cULL, 0xa5c6ce6eecc08f11ULL},
    {kInternal, 13, 7, 0x686ab9eb7f79e6f6ULL, 0x76cef5eff3839c9dULL, 0xa5c6ce6eecc08f11ULL},
    {kInternal, 14, 1, 0x9ec1d0895d39342eULL, 0x2bf25a1f0e2ec8bfULL, 0x01dd6defe2d96295ULL},
    {kInternal, 14, 2, 0x7a68650da2728aeeULL, 0x82fff0eb145d651fULL, 0x01dd6defe2d96295ULL},
    {kInternal, 14, 3, 0xd29ecc049868a3a0ULL, 0x775cbb372b0af215ULL, 0x01dd6defe2d96295ULL},
    {kInternal, 14, 4, 0xbb1b6867d8c5ede2ULL, 0xb755ff17d3401063ULL, 0x01dd6defe2d96295ULL},
    {kInternal, 14, 5, 0xa9bf29661bf778feULL, 0x136bf69ba83b732fULL, 0x01dd6defe2d96295ULL},
    {kInternal, 14, 6, 0xca5bb0075a57d9b7ULL, 0x768a89aca38713caULL, 0x01dd6defe2d96295ULL},
    {kInternal, 14, 7, 0xc840807196a379acULL, 0x2627d95d6e4f612fULL, 0x01dd6defe2d96295ULL},
    {kExternal, 0, 1, 0xcbf29ce484222325ULL, 0xbe51daecf8c947b1ULL, 0xcbf29ce484222325ULL},
    {kExternal, 0, 2, 0xcbf29ce484222325ULL, 0x541b6d4d27754091ULL, 0xcbf29ce484222325ULL},
    {kExternal, 0, 3, 0xcbf29ce484222325ULL, 0x6fff0c1925d9125bULL, 0xcbf29ce484222325ULL},
    {kExternal, 0, 4, 0xcbf29ce484222325ULL, 0xa4d0cc90c4bcc105ULL, 0xcbf29ce484222325ULL},
    {kExternal, 0, 5, 0xcbf29ce484222325ULL, 0xa1e0fc31268d0c01ULL, 0xcbf29ce484222325ULL},
    {kExternal, 0, 6, 0xcbf29ce484222325ULL, 0x3ccba5e2df5b800cULL, 0xcbf29ce484222325ULL},
    {kExternal, 0, 7, 0xcbf29ce484222325ULL, 0x9d8c9c51b1ce8a01ULL, 0xcbf29ce484222325ULL},
    {kExternalThenBlock, 1, 3, 0xbc7fc4b62d3fd0a9ULL, 0x84ebf8d5d9d21f17ULL, 0x8cb4831028365f7dULL},
};

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  }
  return hash;
}

// A text with an empty line, a line longer than every text column and a
// last line without a line end; an odd count, so that the Comp. Paper
// phase of the added display starts on the other piece.
const std::string kBulletin = "Welcome to the Night Owl!\r\n\r\nNew files arrived this week.\r\n" +
                              std::string(40, 'a') + std::string(50, 'b') + "\r\nlast line without an end";

// Three frames with colours of their own and a text colour.
std::string ThreeFrameStyle() {
  return "3\r\n\x1b[1;37;44m\xC9" + std::string(77, '\xCD') + "\xBB\r\n\xBA\r\n\xBA\r\n\xC8" +
         std::string(77, '\xCD') + "\xBC\r\n\x1b[1;33;44m\r\n\xDA" + std::string(75, '\xC4') +
         "\xBF\r\n\xB3\r\n\xB3\r\n\xC0" + std::string(75, '\xC4') + "\xD9\r\n\x1b[0;31;40m\xDB" +
         std::string(73, '\xDF') + "\xDB\r\n\xDB\r\n\xDB\r\n\xDB" + std::string(73, '\xDC') + "\xDB\r\n";
}

const char* const kVariants[] = {"MONO", "ANSI", "TEXT"};

std::uint64_t HashOf(const HashedCase& c, int variant) {
  return variant == 0 ? c.mono : variant == 1 ? c.ansi : c.text;
}

std::vector<std::string> SplitRows(const std::string& bytes) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    rows.push_back(bytes.substr(start, end - start));
  }
  rows.push_back(bytes.substr(start));
  return rows;
}

// The kept files: every distinct row once, in the notation of
// row_notation.h ("row: 218, 196x77, 191"), then each file as the numbers
// of its rows, CR LF between them ("file 12 ANSI: 0-5,9,3"; "a-b" a run).
class KeptRows {
 public:
  // The file of the source tree, when the tests are told where it is.
  static std::string Path() {
    const char* source = std::getenv("BBS_SOURCE_DIR");
    return source == nullptr ? std::string() : std::string(source) + "/tests/generator/every_style_rows.txt";
  }

  void read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("row: ", 0) == 0) rows.push_back(Row(line.substr(5), {}));
      if (line.rfind("file ", 0) != 0) continue;
      const std::size_t colon = line.find(':');
      std::istringstream numbers(line.substr(colon + 1));
      std::string bytes;
      bool first = true;
      for (std::string run; std::getline(numbers, run, ',');) {
        const std::size_t dash = run.find('-');
        const std::size_t from = std::stoul(run.substr(0, dash));
        const std::size_t to = dash == std::string::npos ? from : std::stoul(run.substr(dash + 1));
        for (std::size_t i = from; i <= to && i < rows.size(); ++i) {
          bytes += (first ? "" : "\r\n") + rows[i];
          first = false;
        }
      }
      files_[line.substr(5, colon - 5)] = bytes;
    }
  }

  // The file of case `index`, variant 0..2, or nothing.
  const std::string* file(std::size_t index, int variant) const {
    const auto found = files_.find(Key(index, variant));
    return found == files_.end() ? nullptr : &found->second;
  }

  void keep(std::size_t index, int variant, const std::string& bytes) { files_[Key(index, variant)] = bytes; }

  // Writes the kept files in the form read above.
  void write(const std::string& path) const {
    std::map<std::string, std::size_t> numbers;
    std::vector<std::string> rows;
    std::string fileLines;
    for (std::size_t index = 0; index < std::size(kCases); ++index) {
      for (int variant = 0; variant < 3; ++variant) {
        std::vector<std::size_t> used;
        for (const std::string& row : SplitRows(*file(index, variant))) {
          const auto [at, added] = numbers.emplace(row, rows.size());
          if (added) rows.push_back(row);
          used.push_back(at->second);
        }
        fileLines += "file " + Key(index, variant) + ":";
        for (std::size_t i = 0; i < used.size();) {
          std::size_t j = i;
          while (j + 1 < used.size() && used[j + 1] == used[j] + 1) ++j;
          fileLines +=
              (i == 0 ? "" : ",") + std::to_string(used[i]) + (j > i ? "-" + std::to_string(used[j]) : "");
          i = j + 1;
        }
        fileLines += "\n";
      }
    }
    std::ofstream out(path, std::ios::binary);
    out << "# The display files of every_style_test.cpp, kept row by row: every\n"
           "# distinct row once, then each file as the numbers of its rows.\n"
           "# Written by the test itself with BBS_WRITE_EVERY_STYLE_ROWS=PATH.\n";
    for (const std::string& row : rows) out << "row: " << Notation(row) << "\n";
    out << fileLines;
  }

 private:
  static std::string Key(std::size_t index, int variant) {
    return std::to_string(index) + " " + kVariants[variant];
  }

  // Runs of four or more as "CODExCOUNT", printable text in quotes, any
  // other byte as its code.
  static std::string Notation(const std::string& row) {
    if (row.empty()) return "empty";
    std::string notation;
    const auto add = [&notation](const std::string& token) {
      notation += (notation.empty() ? "" : ", ") + token;
    };
    std::string text;
    const auto flush = [&] {
      if (!text.empty()) add("\"" + text + "\"");
      text.clear();
    };
    for (std::size_t at = 0; at < row.size();) {
      const unsigned char c = static_cast<unsigned char>(row[at]);
      std::size_t run = 1;
      while (at + run < row.size() && row[at + run] == row[at]) ++run;
      if (run >= 4) {
        flush();
        add(std::to_string(c) + "x" + std::to_string(run));
        at += run;
        continue;
      }
      if (c >= 32 && c < 127 && c != '"') {
        text += static_cast<char>(c);
      } else {
        flush();
        add(std::to_string(c));
      }
      ++at;
    }
    flush();
    return notation;
  }

  std::map<std::string, std::string> files_;
};

// One run of the program from its start: the default settings with a BBS
// name of its own, carried from one generation to the next as the
// Generate command carries them.
class ProgramRun {
 public:
  ProgramRun() {
    settings_ = DefaultSettings();
    settings_.bbsName = "Night Owl BBS";
    settings_.banner = "Hot Off The Keyboard!";
    settings_.footer = "Call again soon";
  }
  void generate(const DisplayStyle& style, WriteMode mode, int title) {
    DisplayRequest request;
    request.bulletinFile = "NEWS.TXT";
    request.style = style;
    request.mode = mode;
    request.title = mode == WriteMode::New ? static_cast<TitleChoice>(title) : TitleChoice::Kept;
    request.banner = settings_.banner;
    request.footer = settings_.footer;
    request.paths = {"OUT.ANS", "OUT.MON", "OUT.TXT"};
    const DisplayJob job =
        MakeDisplayJob(request, settings_, state_, std::filesystem::current_path().string());
    settings_.bbsName = job.look.bbsName;
    settings_.bulletinColour.sequence = job.look.bulletinColour;
    state_ = MakeDisplay(job).state;
  }

 private:
  Settings settings_;
  RunState state_;
};

TEST(EveryStyle, TheKeptRowsAreTheFilesOfTheHashes) {
  const std::string path = KeptRows::Path();
  if (path.empty()) GTEST_SKIP() << "BBS_SOURCE_DIR names the source folder";
  KeptRows kept;
  kept.read(path);
  for (std::size_t index = 0; index < std::size(kCases); ++index) {
    for (int variant = 0; variant < 3; ++variant) {
      const std::string* file = kept.file(index, variant);
      ASSERT_NE(file, nullptr) << "case " << index << " " << kVariants[variant];
      EXPECT_EQ(Fnv1a(*file), HashOf(kCases[index], variant))
          << "case " << index << " " << kVariants[variant];
    }
  }
}

TEST(EveryStyle, WritesTheBytesItWroteBeforeTheEngineStoodAlone) {
  KeptRows kept;
  if (!KeptRows::Path().empty()) kept.read(KeptRows::Path());
  const char* writeTo = std::getenv("BBS_WRITE_EVERY_STYLE_ROWS");
  TempDir dir{TempPlace::Memory};
  dir.write("NEWS.TXT", kBulletin);
  dir.write("FRAMES.STY", ThreeFrameStyle());
  for (std::size_t index = 0; index < std::size(kCases); ++index) {
    const HashedCase& c = kCases[index];
    SCOPED_TRACE("case " + std::to_string(index) + ": kind " + std::to_string(c.kind) + ", style " +
                 std::to_string(c.style) + ", title " + std::to_string(c.title));
    for (const char* name : {"OUT.ANS", "OUT.MON", "OUT.TXT"}) std::filesystem::remove(name);
    ProgramRun run;
    const DisplayStyle first = c.kind == kInternal ? DisplayStyle(InternalStyle{c.style})
                                                   : DisplayStyle(ReadStyleFile("FRAMES.STY"));
    run.generate(first, WriteMode::New, c.title);
    const DisplayStyle second = c.kind == kExternal ? first : DisplayStyle(InternalStyle{c.style});
    run.generate(second, WriteMode::Added, c.title);
    // An external style writes no MONO or TEXT file: those hash as empty.
    const auto bytes = [&dir](const char* name) { return dir.exists(name) ? dir.read(name) : std::string(); };
    const char* const names[] = {"OUT.MON", "OUT.ANS", "OUT.TXT"};
    for (int variant = 0; variant < 3; ++variant) {
      const std::string written = bytes(names[variant]);
      if (writeTo != nullptr) kept.keep(index, variant, written);
      if (Fnv1a(written) == HashOf(c, variant)) continue;
      const std::string* expected = kept.file(index, variant);
      ADD_FAILURE() << kVariants[variant] << " differs: "
                    << (expected != nullptr && Fnv1a(*expected) == HashOf(c, variant)
                            ? FirstDifference(*expected, written)
                            : "hash " + std::to_string(Fnv1a(written)) + ", no kept rows to show");
    }
  }
  if (writeTo != nullptr) kept.write(writeTo);
}

}  // namespace
