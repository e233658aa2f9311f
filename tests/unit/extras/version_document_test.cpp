/*
 * Checks the reader of the version server's document. Each test writes its text as UTF-8, and
 * Utf16Le turns it into the UTF-16LE bytes that ParseVersionDocument takes. The tests cover the
 * newest entry, the cases that fail the whole document, and how numbers are read. They also check
 * the text keys that order past versions and how Entry(n) finds them. The last tests check the
 * version text helpers, the note lines and the search for web addresses in notes.
 */
#include "core/extras/version_document.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/results/unicode_text.h"

namespace kronlet {
namespace {

// The UTF-16LE bytes of a UTF-8 text, as the version server sends them.
std::string Utf16Le(std::string_view utf8) {
  std::string bytes;
  // Each 16-bit unit is written low byte first, which is what makes the bytes little-endian.
  const auto unit = [&bytes](unsigned v) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
  };
  for (std::size_t i = 0; i < utf8.size();) {
    // The loop has no increment of its own, so it relies on NextCodePoint moving i past the code
    // point it reads.
    const char32_t cp = NextCodePoint(utf8, i);
    // A code point above the 16-bit range becomes a surrogate pair. For example, 0x1F600 minus
    // 0x10000 is 0xF600. Shifted right by 10 that gives 0x3D, so the high unit is 0xD83D, and its
    // low 10 bits give 0x200, so the low unit is 0xDE00.
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      // Below 0x10000 a code point fits one unit, so v >> 8 is at most 0xFF and both bytes hold it
      // exactly.
      unit(cp);
    }
  }
  return bytes;
}

std::optional<VersionDocument> Parse(std::string_view utf8) { return ParseVersionDocument(Utf16Le(utf8)); }

constexpr std::string_view kNewest =
    "<MostRecent Major='2' Minor='10' Revision='0'>\r\n"
    "  <Date>2026/12/01</Date> <Size>1.2MB</Size>\r\n"
    "  <Data>グラフの色を選べます</Data>\r\n"
    "  <Data>詳しくは https://www.zorvex.example/kronlet/ をご覧ください</Data>\r\n"
    "</MostRecent>\r\n";

TEST(VersionDocument, ReadsTheNewestVersionWithItsNotes) {
  // Three extra bytes are encoded ahead of the document, and the newest entry must still come out
  // whole, with both Data notes in document order.
  const auto document = Parse(std::string("\xEF\xBB\xBF") + std::string(kNewest));
  ASSERT_TRUE(document);
  EXPECT_EQ(document->newest,
            (VersionEntry{{2, 10, 0},
                          "2026/12/01",
                          "1.2MB",
                          {"グラフの色を選べます", "詳しくは https://www.zorvex.example/kronlet/ をご覧ください"}}));
  // The document has only a MostRecent element, so there are no past versions to key.
  EXPECT_TRUE(document->historyKeys.empty());
  // A trailing odd byte is no character.
  EXPECT_EQ(ParseVersionDocument(Utf16Le(kNewest) + "x")->newest, document->newest);
}

TEST(VersionDocument, AnIncompleteNewestPartFailsTheWholeDocument) {
  const struct {
    const char* what;
    std::string_view text;
  } cases[] = {
      {"empty", ""},
      {"no newest part", "<Recent Major='1' Minor='0' Revision='0'><Date>d</Date><Size>s</Size></Recent>"},
      {"start tag not closed", "<MostRecent Major='2' Minor='0' Revision='0'"},
      {"no end tag", "<MostRecent Major='2' Minor='0' Revision='0'><Date>d</Date><Size>s</Size>"},
      {"no revision", "<MostRecent Major='2' Minor='0'><Date>d</Date><Size>s</Size></MostRecent>"},
      {"attribute value not closed",
       "<MostRecent Major='2' Minor='0' Revision='0><Date>d</Date><Size>s</Size></MostRecent>"},
      {"no date", "<MostRecent Major='2' Minor='0' Revision='0'><Size>s</Size></MostRecent>"},
      {"size closed after the end",
       "<MostRecent Major='2' Minor='0' Revision='0'><Date>d</Date><Size>s</MostRecent></Size>"},
      {"note not closed",
       "<MostRecent Major='2' Minor='0' Revision='0'><Date>d</Date><Size>s</Size><Data>x</MostRecent>"},
  };
  // Any one missing or unclosed piece of MostRecent makes the parse return nothing; the what text
  // names the failing case.
  for (const auto& c : cases) EXPECT_FALSE(Parse(c.text)) << c.what;
}

TEST(VersionDocument, ReadsNumbersAsTheCLibraryDoes) {
  const auto document = Parse(
      "<MostRecent Major=' 3x' Minor='abc' Revision='99999999999'>"
      "<Date></Date><Size></Size></MostRecent>");
  ASSERT_TRUE(document);
  // A leading space is skipped and reading stops at the first letter, so ' 3x' gives 3. Text with
  // no digits gives 0, and a value too large for int stops at 2147483647.
  EXPECT_EQ(document->newest.version, (VersionNumber{3, 0, 2147483647}));
  EXPECT_TRUE(document->newest.notes.empty());
}

TEST(VersionDocument, PastVersionsComeNewestFirstByTheirKeys) {
  // The two entries for 2.8.0 share one key, and one of them has a Data note while the other has
  // none. This lets the test see which entry Entry() keeps.
  const auto document = Parse(std::string(kNewest) +
                              "<Recent Major='2' Minor='8' Revision='0'><Date>a</Date><Size>1</Size>"
                              "<Data>old</Data></Recent>\r\n"
                              "<Recent Major='2' Minor='10' Revision='3'><Date>b</Date><Size></Size></Recent>\r\n"
                              "<Recent Major='2' Minor='8' Revision='0'><Date>c</Date><Size>2</Size></Recent>\r\n"
                              "<Recent Major='2' Minor='1000' Revision='0'><Date>d</Date><Size>3</Size></Recent>\r\n"
                              "<Recent Major='2' Minor='999' Revision='0'><Date>e</Date><Size>4</Size></Recent>");
  ASSERT_TRUE(document);
  // Keys compare as text: a part above 999 does not sort as a number.
  EXPECT_EQ(document->historyKeys,
            (std::vector<std::string>{"002999000", "0021000000", "002010003", "002008000", "002008000"}));
  // Entry(0) is the newest version, and Entry(n) for n of 1 or more reads historyKeys[n - 1].
  ASSERT_NE(document->Entry(3), nullptr);
  EXPECT_EQ(document->Entry(3)->version, (VersionNumber{2, 10, 3}));
  // A later entry with the same key replaces the earlier one.
  EXPECT_EQ(document->Entry(4)->date, "c");
  // Entry(5) also resolves to key 002008000. It gets the later entry, which has no Data, so the
  // first entry's note is lost.
  EXPECT_TRUE(document->Entry(5)->notes.empty());
  EXPECT_EQ(document->Entry(0), &document->newest);
  // Past the five listed keys there is no entry.
  EXPECT_EQ(document->Entry(6), nullptr);
}

TEST(VersionDocument, AMalformedPastEntryEndsThePastVersions) {
  const auto document = Parse(std::string(kNewest) +
                              "<Recent Major='2' Minor='9' Revision='1'><Date>a</Date><Size>1</Size></Recent>"
                              "<Recent Major='2' Minor='9' Revision='0'><Size>1</Size></Recent>"
                              "<Recent Major='2' Minor='8' Revision='0'><Date>a</Date><Size>1</Size></Recent>");
  ASSERT_TRUE(document);
  // The second Recent has no Date, so reading stops there, and the valid third entry is never
  // read.
  EXPECT_EQ(document->historyKeys, (std::vector<std::string>{"002009001"}));
  // A past entry without its end tag: the document still counts.
  EXPECT_TRUE(Parse(std::string(kNewest) + "<Recent Major='2' Minor='9' Revision='1'><Date>a</Date>"));
}

TEST(VersionNumbers, CompareByTheirThreeNumbers) {
  // Versions compare by major, then minor, then revision, so 10 beats 9 as a number.
  EXPECT_GT((VersionNumber{2, 10, 0}), ParseVersionText("2.9.15"));
  EXPECT_EQ((VersionNumber{2, 9, 15}), ParseVersionText("2.9.15"));
  EXPECT_LT((VersionNumber{2, 0, 9}), ParseVersionText("2.1"));
  EXPECT_EQ(ParseVersionText("3"), (VersionNumber{3, 0, 0}));
  // Parts are split at dots: a part with no digits reads as 0, parts beyond the third are ignored,
  // and missing parts stay 0.
  EXPECT_EQ(ParseVersionText("1.x.2.7"), (VersionNumber{1, 0, 2}));
  EXPECT_EQ(ParseVersionText(""), (VersionNumber{}));
}

TEST(VersionNotes, HeaderLinesThenTheNotes) {
  EXPECT_EQ(
      VersionNoteLines({{2, 10, 3}, "2026/12/01", "", {"a", ""}}),
      (std::vector<std::string>{"【バージョン】2.10.3", "【更  新  日】2026/12/01", "【サ  イ  ズ】不明", "a", ""}));
  EXPECT_EQ(VersionNoteLines({{1, 0, 0}, "", "1.2MB", {}})[2], "【サ  イ  ズ】1.2MB");
  // Age 0 has its own word; any other age is the count followed by a suffix.
  EXPECT_EQ(VersionAgeText(0), "最新");
  EXPECT_EQ(VersionAgeText(12), "12個前");
}

TEST(WebAddresses, FoundInNoteLines) {
  const struct {
    std::string_view text;
    std::vector<std::string_view> addresses;
  } cases[] = {
      {"詳しくは https://a.example/x?y=1#z をご覧ください", {"https://a.example/x?y=1#z"}},
      {"詳細はhttp://a.example/を参照", {"http://a.example/"}},
      {"(see HTTPS://a.example/b_(c)).", {"HTTPS://a.example/b_(c)"}},
      {"<a href=\"http://a.example/\">x</a>", {"http://a.example/"}},
      {"two: http://a.example, https://b.example/!", {"http://a.example", "https://b.example/"}},
      {"file:///etc/passwd ftp://a.example javascript:alert(1)", {}},
      {"http:// nothing https://", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> found;
    for (const WebAddressSpan& span : FindWebAddresses(c.text))
      found.push_back(c.text.substr(span.begin, span.end - span.begin));
    EXPECT_EQ(found, c.addresses) << c.text;
  }
}

}  // namespace
}  // namespace kronlet
