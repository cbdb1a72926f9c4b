// The text of a paste, apart from any list: the cutter's lines and values, the one line count,
// how much of a clipboard is held and how the lines past it are counted (beyond an int's
// range too), and the messages of what did not go in.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/pastetext.h"

using platform::HeldLines;
using platform::HeldText;
using platform::LeftOut;

namespace {

using Lines = std::vector<std::vector<QString>>;

// The lines and values the cutter makes of the parts, as characters or as UTF-8 bytes.
template <class View>
Lines cutLines(const std::array<View, 3>& parts) {
  using Cutter = platform::LineCutter<View>;
  Lines out{{}};
  Cutter::cut(
      parts,
      [&out](const typename Cutter::Value& v, qint64) {
        bool cut = false;
        out.back().push_back(v.text(platform::kCellCharacters, &cut));
      },
      [&out] { out.emplace_back(); });
  out.pop_back();
  return out;
}

}  // namespace

// Lines end at "\r\n", "\n" or "\r", values at a tab, across the parts' seams as within a part;
// bytes and characters cut alike, and lineCount counts the lines the cutter makes.
TEST(PasteText, TheCutterAndTheLineCountAgree) {
  struct Case {
    const char* what;
    std::array<QString, 3> parts;
    Lines lines;
  };
  const Case cases[] = {
      {"empty: one empty line", {"", "", ""}, {{""}}},
      {"one value", {"a", "", ""}, {{"a"}}},
      {"a trailing break makes an empty line", {"a\n", "", ""}, {{"a"}, {""}}},
      {"every kind of break", {"a\r\nb\rc\nd", "", ""}, {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"tabs across the seams", {"ab", "c\td\ne", "f"}, {{"abc", "d"}, {"ef"}}},
      {"CR LF split by a seam", {"x\r", "\ny", ""}, {{"x"}, {"y"}}},
      {"empty values", {"\t\n", "", "\t"}, {{"", ""}, {"", ""}}},
      {"non-ASCII", {"é\t", "ü", ""}, {{"é", "ü"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::array<QStringView, 3> chars{c.parts[0], c.parts[1], c.parts[2]};
    EXPECT_EQ(cutLines(chars), c.lines);
    const std::array<QByteArray, 3> utf8{c.parts[0].toUtf8(), c.parts[1].toUtf8(),
                                         c.parts[2].toUtf8()};
    EXPECT_EQ(cutLines(std::array<QByteArrayView, 3>{utf8[0], utf8[1], utf8[2]}), c.lines);
    const QString whole = c.parts[0] + c.parts[1] + c.parts[2];
    EXPECT_EQ(platform::lineCount(QStringView(whole)), qint64(c.lines.size()));
    EXPECT_EQ(platform::lineCount(QByteArrayView(whole.toUtf8())), qint64(c.lines.size()));
  }
}

// A paste loses exactly one trailing break, "\r\n" counting as one.
TEST(PasteText, OneTrailingBreakGoes) {
  const std::pair<const char*, const char*> cases[] = {
      {"x", "x"},     {"x\n", "x"},           {"x\n\n", "x\n"}, {"5\n6\n\n", "5\n6\n"},
      {"x\r\n", "x"}, {"x\r\n\r\n", "x\r\n"}, {"x\r", "x"},     {"\n", ""},
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(platform::withoutTrailingBreak(QByteArrayView(in)), QByteArrayView(out));
    EXPECT_EQ(platform::withoutTrailingBreak(QStringView(QString(in))), QString(out));
  }
}

// The first characters of a UTF-8 text, counted as a QString counts them, and whether more
// were left.
TEST(PasteText, Utf8StartKeepsWholeCharacters) {
  struct Case {
    QByteArray text;
    int most;
    QString start;
    bool cut;
  };
  const Case cases[] = {
      {"12345", 5, "12345", false}, {"123456", 5, "12345", true}, {"ééééé", 3, "ééé", true},
      {"éé", 3, "éé", false},       {"a😀b", 3, "a😀", true},  // the emoji is two UTF-16 units
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    bool cut = !c.cut;
    EXPECT_EQ(platform::utf8Start(c.text, c.most, &cut), c.start);
    EXPECT_EQ(cut, c.cut);
  }
}

// HeldLines holds a text up to the end of its first lines and counts the lines past them, the
// same whether the text comes whole, in two pieces split anywhere, or a byte at a time; the
// lines held and past add up to the lines of the whole text.
TEST(PasteText, HeldLinesHoldTheFirstLinesAndCountTheRest) {
  struct Case {
    QByteArray text;
    qint64 most;
    QByteArray held;
    qint64 past;
  };
  const Case cases[] = {
      {"1\n2\n3\n", 2, "1\n2\n", 1},  {"1\n2\n3", 2, "1\n2\n", 1},
      {"1\n2\n", 2, "1\n2\n", 0},     {"1\n2", 5, "1\n2", 0},
      {"x\n\n", 1, "x\n", 1},         {"1\r\n2\r\n3", 1, "1\r\n", 2},
      {"a\nb\r\nc\r\n", 1, "a\n", 2}, {"a\rb\r\rc", 1, "a\r", 3},
      {"a\nb\n", 0, "", 2},           {"", 3, "", 0},
      {"5\0", 3, QByteArray("5"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " holding " + std::to_string(c.most));
    const qint64 lines =
        c.text.isEmpty()
            ? 0
            : platform::pastedLines(HeldText{c.text.chopped(c.text.endsWith('\0') ? 1 : 0), 0});
    std::vector<std::vector<QByteArray>> ways{{c.text}};
    for (qsizetype at = 0; at <= c.text.size(); ++at)
      ways.push_back({c.text.first(at), c.text.sliced(at)});
    std::vector<QByteArray> bytes;
    for (char b : c.text) bytes.emplace_back(1, b);
    ways.push_back(bytes);
    for (const auto& pieces : ways) {
      HeldLines held(c.most);
      for (const QByteArray& p : pieces) held.append(p);
      const HeldText got = held.take();
      EXPECT_EQ(got.text, c.held) << pieces.size() << " pieces";
      EXPECT_EQ(got.linesPast, c.past) << pieces.size() << " pieces";
      EXPECT_EQ(platform::pastedLines(got), lines) << pieces.size() << " pieces";
    }
  }
}

// Of a value longer than a cell takes, only what the cell reads is held, and one byte more: the
// cells cut from what is held are those cut from the whole text, values marked cut included,
// however the text comes in pieces.
TEST(PasteText, HeldLinesHoldOfALongValueWhatItsCellTakes) {
  using Cutter = platform::LineCutter<QByteArrayView>;
  const QByteArray text = "a\t" + QByteArray(200'000, 'x') + "\tb\r\n" +
                          QString(100'000, QChar(0xe9)).toUtf8() + "\n" +
                          QByteArray(platform::kCellCharacters, 'y') + "\nc";
  auto cells = [](QByteArrayView t) {
    std::vector<std::pair<QString, bool>> out;
    Cutter::cut(
        {t, QByteArrayView(), QByteArrayView()},
        [&out](const Cutter::Value& v, qint64) {
          bool cut = false;
          QString cell = v.text(platform::kCellCharacters, &cut);
          out.emplace_back(std::move(cell), cut);
        },
        [] {});
    return out;
  };
  const auto whole = cells(text);
  for (const qsizetype piece : {text.size(), qsizetype{1000}, qsizetype{98'303}, qsizetype{7}}) {
    SCOPED_TRACE(piece);
    HeldLines held(10);
    for (qsizetype at = 0; at < text.size(); at += piece)
      held.append(QByteArrayView(text).sliced(at, std::min(piece, text.size() - at)));
    const HeldText got = held.take();
    EXPECT_LT(got.text.size(), 3 * (3 * platform::kCellCharacters + 4) + 16);
    EXPECT_EQ(cells(got.text), whole);
  }
}

// Latin-1 pieces become UTF-8.
TEST(PasteText, Latin1BecomesUtf8) {
  HeldLines held(10);
  held.appendLatin1("6\xe9\n");
  held.append("7");
  EXPECT_EQ(held.take().text, QString("6é\n7").toUtf8());
}

// More line breaks than an int counts: counted, not held, with memory for one piece.
TEST(PasteText, LinesPastAnIntsRangeAreCountedNotHeld) {
  const QByteArray piece(qsizetype{1} << 26, '\n');
  constexpr int kPieces = 33;  // 2,214,592,512 breaks
  HeldLines held(3);
  for (int i = 0; i < kPieces; ++i) held.append(piece);
  const HeldText text = held.take();
  const qint64 breaks = qint64{kPieces} * piece.size();
  ASSERT_GT(breaks, qint64{INT_MAX});
  EXPECT_EQ(text.text, "\n\n\n");
  EXPECT_EQ(text.linesPast, breaks - 3);
  EXPECT_EQ(platform::pastedLines(text), breaks);
}

// The counts of what did not go in run past an int's range, and the message gives them whole.
TEST(PasteText, LeftOutCountsPastAnIntsRange) {
  LeftOut n;
  n.lines = INT_MAX - 1;
  const qint64 first = 5, rows = 10;
  for (int i = 0; i < 3; ++i) n.endLine(first, rows);
  EXPECT_EQ(n.lines, qint64{INT_MAX} + 2);
  EXPECT_EQ(n.linesLeft, 3);
  EXPECT_GT(n.row(first), rows);

  LeftOut big;
  for (int i = 0; i < 5; ++i) big.endLine(first, rows);
  big.addLinesPast(2'148'007'936);
  big.noteRowLimit(first, 10000);
  EXPECT_FALSE(big.rowsCanBeMade);
  EXPECT_EQ(platform::leftOutMessage(big, 10000),
            "The last 2148007936 of the 2148007941 pasted lines did not fit: the list has no "
            "more rows and cannot have more than 10000.");
}
