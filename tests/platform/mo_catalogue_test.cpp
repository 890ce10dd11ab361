// The game's reader of message catalogues: a catalogue as msgfmt writes it
// reads in either byte order, and every kind of damage is refused with an
// error naming the file instead of a read outside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/MoCatalogue.h"

namespace platform {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The header and the entries (originals sorted, as msgfmt writes them): a
// text with plural forms, a text with a context, an untranslated one.
const Entries kGerman = {
    {"", "Project-Id-Version: Zumbrel 1.0.0\nLanguage: de\nContent-Type: text/plain; charset=UTF-8\n"},
    {std::string("%d apple\0%d apples", 18), std::string("%d Apfel\0%d \xC3\x84pfel", 19)},
    {"Exit", ""},
    {"Start Game", "Spiel starten"},
    {"menu\x04Options", "Einstellungen"},
};

// A .mo file: 28-byte header, the two tables right after it, no hash table,
// then the strings, each followed by its NUL.
std::string WriteMo(const Entries& entries, bool bigEndian) {
  // The lambda appends each 32-bit word as four bytes, high byte first when bigEndian is set
  // (shifts 24, 16, 8, 0) and low byte first otherwise, so one writer yields both byte orders.
  std::string out;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
  };
  const uint32_t n = static_cast<uint32_t>(entries.size());
  // These are the seven header words: magic, revision 0, entry count, the originals' table at 28,
  // the translations' table at 28 + 8n, then a hash table size and offset of 0. For the five
  // German entries the translations' table starts at 68.
  for (uint32_t v : {0x950412deu, 0u, n, 28u, 28 + 8 * n, 0u, 0u}) word(v);
  // String data begins after both 8-byte-per-entry tables: 28 + 16 × 5 = 108 for kGerman.
  uint32_t at = 28 + 16 * n;
  std::string strings;
  // All originals' descriptors come first, then all translations', each a length that leaves out
  // the NUL and an offset; at advances by the length plus one for that NUL.
  for (bool translations : {false, true})
    for (const auto& [original, translation] : entries) {
      const std::string& s = translations ? translation : original;
      word(static_cast<uint32_t>(s.size()));
      word(at);
      strings += s;
      strings += '\0';
      at += static_cast<uint32_t>(s.size()) + 1;
    }
  // The strings go straight after the tables, where the first offset in at points.
  return out + strings;
}

// SetWord writes little-endian only, so the damage cases below apply it to the little-endian good
// copy.
void SetWord(std::string& mo, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) mo[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(MoCatalogue, ReadsEitherByteOrder) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    const MoCatalogue cat(WriteMo(kGerman, big), "de.mo");
    EXPECT_STREQ(cat.Find("Start Game"), "Spiel starten");
    EXPECT_STREQ(cat.Find("%d apple"), "%d Apfel");  // the first form of each
    EXPECT_EQ(cat.Find("Exit"), nullptr);            // an empty translation is none
    EXPECT_EQ(cat.Find("Options"), nullptr);         // only with its context
    EXPECT_EQ(cat.Find("Start"), nullptr);
    EXPECT_EQ(cat.Language(), "de");
    // Five entries are written and three counted; the header and the empty translation of "Exit"
    // are the two that are not.
    EXPECT_EQ(cat.Size(), 3u);
  }
}

TEST(MoCatalogue, LanguageComesFromItsOwnHeaderLine) {
  const struct {
    const char* Header;
    const char* Language;
  } cases[] = {
      {"Language: pt_BR\n", "pt_BR"},
      {"Project-Id-Version: x\nLanguage:  cs \r\nPlural-Forms: nplurals=3;\n", "cs"},
      {"X-Language: fr\nLanguage-Team: German\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Each catalogue holds only the header entry, so Language depends on nothing but the header
    // text.
    const MoCatalogue cat(WriteMo({{"", c.Header}}, false), "x.mo");
    EXPECT_EQ(cat.Language(), c.Language) << c.Header;
  }
}

TEST(MoCatalogue, DamageIsRefusedWithTheFileAndTheFault) {
  const std::string good = WriteMo(kGerman, false);
  // strings is the offset of the first string byte, 108 here, which is the header's empty
  // original.
  const size_t n = kGerman.size(), strings = 28 + 16 * n;
  const struct {
    const char* What;
    std::function<void(std::string&)> Damage;
    const char* Fault;
  } cases[] = {
      {"empty", [](std::string& mo) { mo.clear(); }, "too short for the header"},
      {"header cut short", [](std::string& mo) { mo.resize(20); }, "too short for the header"},
      {"cut in half", [](std::string& mo) { mo.resize(mo.size() / 2); }, "reaches past the end"},
      {"last NUL cut off", [](std::string& mo) { mo.pop_back(); }, "translation 4, 13 bytes at byte"},
      {"no magic number", [](std::string& mo) { mo[0] = 'x'; }, "no magic number"},
      {"revision 1", [](std::string& mo) { SetWord(mo, 4, 0x10000); }, "format revision 1.0"},
      {"originals' table past the end", [](std::string& mo) { SetWord(mo, 12, mo.size()); }, "table of originals"},
      {"translations' table past the end", [](std::string& mo) { SetWord(mo, 16, mo.size() - 8); },
       "table of translations"},
      {"count that overflows 32 bits", [](std::string& mo) { SetWord(mo, 8, 0xFFFFFFFF); }, "4294967295 entries"},
      {"hash table past the end",
       [](std::string& mo) {
         // A nonzero hash size with an offset at the file's end makes the hash table reach past
         // it.
         SetWord(mo, 20, 7);
         SetWord(mo, 24, mo.size());
       },
       "hash table"},
      {"string offset past the end", [&](std::string& mo) { SetWord(mo, 28 + 8 * 3 + 4, 0xFFFFFFF0); },
       "original 3, 10 bytes at byte 4294967280, reaches past the end"},
      {"string length past the end", [&](std::string& mo) { SetWord(mo, 28 + 8 * n + 8, 0xFFFFFFFF); },
       "translation 1, 4294967295 bytes"},
      {"unterminated string", [&](std::string& mo) { mo[strings] = 'x'; }, "original 0 does not end in a NUL byte"},
      {"translation not UTF-8", [&](std::string& mo) { mo[mo.size() - 3] = '\xC3'; }, "translation 4 is not UTF-8"},
      {"no header entry", [&](std::string& mo) { mo = WriteMo(Entries(kGerman.begin() + 1, kGerman.end()), false); },
       "no header entry"},
      {"no entries at all", [&](std::string& mo) { mo = WriteMo({}, true); }, "no header entry"},
  };
  // Each case damages a fresh copy of the good catalogue, so no case sees another's damage.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    std::string mo = good;
    c.Damage(mo);
    try {
      // The path only labels the error message; the bytes come from mo.
      MoCatalogue cat(mo, "locale/de/zumbrel.mo");
      ADD_FAILURE() << "accepted";
    } catch (const GameError& e) {
      // Both the file's name and the fault for this case must appear in the message. For example,
      // in "string offset past the end", 28 + 8 × 3 + 4 is the offset word of original 3, "Start
      // Game", 10 bytes, now 0xFFFFFFF0 = 4294967280.
      const std::string what = e.what();
      EXPECT_NE(what.find("\"locale/de/zumbrel.mo\" is damaged"), std::string::npos) << what;
      EXPECT_NE(what.find(c.Fault), std::string::npos) << what;
    }
  }
}

TEST(MoCatalogue, LoadReadsTheFileAndRefusesOneTooLargeUnread) {
  // The process id keeps concurrent runs from sharing the file.
  const std::string path = ::testing::TempDir() + "zumbrel-mo-test-" + std::to_string(::getpid()) + ".mo";
  WriteWholeFile(path, WriteMo(kGerman, true));
  // A big-endian catalogue here also exercises the byte-order path through Load.
  EXPECT_STREQ(MoCatalogue::Load(path).Find("Start Game"), "Spiel starten");
  // A sparse file: the limit must be seen before anything is read.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxCatalogueBytes + 1)), 0);
  // The expected message gives kMaxCatalogueBytes + 1 as 16777217, so the limit itself is 16777216
  // bytes. The inner catch checks the text, then rethrows so EXPECT_THROW still sees a GameError.
  EXPECT_THROW(
      {
        try {
          MoCatalogue::Load(path);
        } catch (const GameError& e) {
          EXPECT_NE(std::string(e.what()).find("16777217 bytes, more than a catalogue can be"), std::string::npos)
              << e.what();
          throw;
        }
      },
      GameError);
  std::remove(path.c_str());
  // Once the file is removed, Load fails with a GameError too, not a crash.
  EXPECT_THROW(MoCatalogue::Load(path), GameError);  // gone: the "Cannot open file" error
}

}  // namespace
}  // namespace platform
