// The text of a paste into a list's cells, apart from any list: its lines and tab-separated
// values, the one trailing line break a paste drops, how much of a long clipboard is held, and
// what the user is told of what did not go in. Counts are 64-bit: a clipboard may hold more
// line breaks than an int counts.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <type_traits>

namespace platform {

// The most characters a cell holds, as many as a line edit: a longer pasted value keeps its
// start.
inline constexpr int kCellCharacters = 32767;

// Whether a text fills cells: it has lines or tabs.
template <class View>
bool fillsCells(View t) {
  return t.contains(u'\n') || t.contains(u'\r') || t.contains(u'\t');
}
inline bool fillsCells(const QString& t) { return fillsCells(QStringView(t)); }

// A paste's text without one line break at its end: a copied column ends in one. Every route
// of a paste into the cells drops it here, once: "5\n6\n\n" still empties a third cell.
template <class View>
View withoutTrailingBreak(View t) {
  if (t.size() >= 2 && t[t.size() - 2] == u'\r' && t.back() == u'\n') return t.chopped(2);
  if (!t.isEmpty() && (t.back() == u'\n' || t.back() == u'\r')) return t.chopped(1);
  return t;
}

// The first `most` characters (UTF-16 code units, as a QString counts them) of a UTF-8 text,
// decoded without decoding the rest; `cut` tells whether any were left. A character takes at
// most three bytes per code unit, so the first 3 * most + 3 bytes hold them; a sequence the
// limit breaks decodes past them.
QString utf8Start(QByteArrayView t, qsizetype most, bool* cut);

// The number of lines of a text: "\r\n", "\n" and "\r" each end one, and what follows the last
// A text given as consecutive parts (the editor's text before the paste, the paste, the rest),
// cut into lines and tab-separated values as one text would be, without joining the parts.
// The parts are characters (QStringView) or UTF-8 bytes (QByteArrayView); a line break or a
// tab is one unit either way.
template <class View>
class LineCutter {
 public:
  using Parts = std::array<View, 3>;
  // One value: the pieces it spans (at most one per part) and its whole length.
  struct Value {
    std::array<View, 3> pieces;
    int count = 0;
    qsizetype size = 0;
    void add(View piece) {
      if (piece.isEmpty()) return;
      pieces[static_cast<std::size_t>(count++)] = piece;
      size += piece.size();
    }
    // Its first `most` characters, copied once; `cut` tells whether there were more.
    QString text(qsizetype most, bool* cut) const {
      if constexpr (std::is_same_v<View, QByteArrayView>) {
        if (count <= 1) return utf8Start(count == 0 ? View() : pieces[0], most, cut);
        // A value across parts: its bytes joined, no more of them than its characters need.
        QByteArray joined;
        for (int i = 0; i < count && joined.size() < 3 * most + 3; ++i)
          joined.append(pieces[static_cast<std::size_t>(i)].first(
              std::min(pieces[static_cast<std::size_t>(i)].size(), 3 * most + 3 - joined.size())));
        QString out = utf8Start(joined, most, cut);
        *cut = *cut || joined.size() < size;
        return out;
      } else {
        *cut = size > most;
        if (count == 0) return QString();
        if (count == 1) return pieces[0].left(most).toString();
        QString out;
        out.reserve(std::min(size, most));
        for (int i = 0; i < count && out.size() < most; ++i)
          out.append(pieces[static_cast<std::size_t>(i)].left(most - out.size()));
        return out;
      }
    }
  };

  static char16_t unit(QChar c) { return c.unicode(); }
  static char16_t unit(char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); }

  // Calls value(value, field) for every value of every line in order (field, a qint64, counts
  // the values of its line from 0) and endLine() after each line's values; "\r\n", "\n" and "\r"
  // end a line, a tab ends a value. An empty text is one line with one empty value.
  template <class V, class L>
  static void cut(const Parts& parts, V&& value, L&& endLine) {
    Value v;
    qint64 field = 0;
    bool afterCr = false;  // a '\n' right after a '\r' ends no further line
    auto finishValue = [&] {
      value(v, field++);
      v = Value();
    };
    for (const View part : parts) {
      const qsizetype size = part.size();
      // The next of each separator from `from` on, found by the string search (many
      // characters a step); `size` when there is none.
      auto next = [&part, size](char16_t separator, qsizetype from) {
        qsizetype at;
        if constexpr (std::is_same_v<View, QByteArrayView>)
          at = part.indexOf(static_cast<char>(separator), from);
        else
          at = part.indexOf(QChar(separator), from);
        return at < 0 ? size : at;
      };
      qsizetype start = 0;
      qsizetype nl = next(u'\n', 0), cr = next(u'\r', 0), tab = next(u'\t', 0);
      for (;;) {
        const qsizetype at = std::min({nl, cr, tab});
        if (at >= size) break;
        const char16_t c = unit(part[at]);
        if (at > start) afterCr = false;
        if (c == u'\n' && afterCr) {
          afterCr = false;
        } else {
          v.add(part.sliced(start, at - start));
          finishValue();
          if (c != u'\t') {
            endLine();
            field = 0;
          }
          afterCr = c == u'\r';
        }
        start = at + 1;
        if (c == u'\n') nl = next(u'\n', start);
        if (c == u'\r') cr = next(u'\r', start);
        if (c == u'\t') tab = next(u'\t', start);
      }
      if (size > start) afterCr = false;
      v.add(part.sliced(start));
    }
    finishValue();
    endLine();
  }
};

// The number of lines of a text, as the cutter cuts it: "\r\n", "\n" and "\r" each end one,
// and what follows the last break is one more (an empty text is one line).
template <class View>
qint64 lineCount(View t) {
  qint64 n = 0;
  LineCutter<View>::cut(
      {t, View(), View()}, [](const typename LineCutter<View>::Value&, qint64) {}, [&n] { ++n; });
  return n;
}

// What of a paste did not go in as it was, counted as the paste is cut.
struct LeftOut {
  qint64 lines = 0;           // lines pasted
  qint64 linesLeft = 0;       // of them below the last row
  qint64 valuesLeft = 0;      // values past the last entry column
  qint64 cut = 0;             // values longer than a cell holds
  bool rowsCanBeMade = true;  // the list may have rows enough for every line
  bool any() const { return linesLeft > 0 || valuesLeft > 0 || cut > 0; }
  // The row the line being cut goes to, for a paste from row `first` on.
  qint64 row(qint64 first) const { return first + lines; }
  // A line has ended; `rows` the list's rows.
  void endLine(qint64 first, qint64 rows) {
    if (row(first) >= rows) ++linesLeft;
    ++lines;
  }
  // Lines counted past the held text: all of them below the last row.
  void addLinesPast(qint64 past) {
    lines += past;
    linesLeft += past;
  }
  // Whether a list of at most `rowLimit` rows (0: no limit) can ever hold every line.
  void noteRowLimit(qint64 first, int rowLimit) {
    rowsCanBeMade = rowLimit <= 0 || first + lines <= rowLimit;
  }
};

// What the user is told of a paste that did not all go in; `rowLimit` the list's (0: none).
QString leftOutMessage(const LeftOut& n, int rowLimit);

// What the user is told of a paste too large to hold.
QString tooLargeMessage();

// A text held up to a number of lines; of the rest only the lines are counted.
struct HeldText {
  QByteArray text;
  qint64 linesPast = 0;  // lines past the held text (a trailing line break adds none)
};

// Takes a UTF-8 text in pieces as they come (the clipboard's parts) and holds it up to the end
// of its first `mostLines` lines, their line breaks and tabs included; of the rest it counts the
// lines and holds nothing. Of a value longer than a cell takes it holds the bytes the cell's
// characters come from and one more, which tells that the value was cut, so a line without end
// is never held whole. Line breaks are counted as the cutter cuts them, a "\r\n" split between
// two pieces included.
class HeldLines {
 public:
  explicit HeldLines(qint64 mostLines) : most_(std::max<qint64>(mostLines, 0)) {}
  void append(QByteArrayView utf8);
  // A piece in Latin-1, converted to UTF-8.
  void appendLatin1(QByteArrayView latin1);
  // The text held and the lines past it. A text ending in a zero byte ends there.
  HeldText take();

 private:
  // The bytes of a value that are held: utf8Start reads no more of a value for a cell.
  static constexpr qsizetype kValueBytes = 3 * qsizetype{kCellCharacters} + 4;
  qsizetype hold(QByteArrayView bytes, qsizetype from);
  void count(QByteArrayView bytes);
  QByteArray text_;
  qint64 most_;
  qsizetype valueBytes_ = 0;  // of the value being held, as many as came
  qint64 breaks_ = 0;         // line breaks held
  qint64 pastBreaks_ = 0;     // line breaks past them
  bool past_ = false;         // the held lines are complete
  bool pastAny_ = false;      // anything came past them
  bool pastEndsInBreak_ = false;
  bool afterCr_ = false;  // the last byte taken was a '\r'
};

// Whether a paste brings nothing, and how many lines it brings (a trailing line break adds
// none), held or past the held text.
inline bool nothingPasted(const QString& t) { return t.isEmpty(); }
inline bool nothingPasted(const HeldText& t) { return t.text.isEmpty() && t.linesPast == 0; }
inline qint64 pastedLines(const QString& t) {
  return lineCount(withoutTrailingBreak(QStringView(t)));
}
inline qint64 pastedLines(const HeldText& t) {
  return (t.text.isEmpty() ? 0 : lineCount(withoutTrailingBreak(QByteArrayView(t.text)))) +
         t.linesPast;
}

// The text whole, held as HeldLines holds it.
HeldText heldText(QByteArrayView utf8, qint64 mostLines);

}  // namespace platform
