#include "platform/textfit.h"
#include "platform/kept.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The pixels a text needs: its advance, and for a line edit the cursor's pixel after it.
int needs(const QString& text, const QFont& font, Room counted) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const int advance = qRound(line.naturalTextWidth());
  return counted == Room::Label ? advance : advance + 1;
}

// The starts of a text worth laying out in place of the whole, each four times as long as the
// one before, the first about twice as wide as `pixels` where a character is about half an em
// wide; none when the text is not twice as long as the start. Each cut leaves a surrogate pair
// whole.
template <class F>
void forEachStart(const QString& text, long long pixels, int em, F f) {
  const long long first = 4 * (std::min(pixels, 1LL << 40) / em + 4);
  for (long long length = first; 2 * length < text.size(); length *= 4) {
    qsizetype cut = static_cast<qsizetype>(length);
    if (text.at(cut - 1).isHighSurrogate()) --cut;
    if (f(text.first(cut))) return;
  }
}

// What a text needs, laid out whole; or, once its start alone needs `enough` pixels or more, that
// start's need less an em (the most the shaping where it was cut can take back), which the whole
// needs at least. A line of 32,767 digits takes milliseconds to lay out, while its first few
// dozen digits already tell that it runs past its box.
long long needsUpTo(const QString& text, const QFont& font, Room counted, long long enough) {
  const int em = std::max(QFontInfo(font).pixelSize(), 1);
  long long need = -1;
  forEachStart(text, enough, em, [&](const QString& start) {
    const long long atLeast = needs(start, font, counted) - em;
    if (atLeast >= enough) need = atLeast;
    return need >= 0;
  });
  return need >= 0 ? need : needs(text, font, counted);
}

const QRegularExpression& numberPattern() {
  static const Kept<QRegularExpression> number(
      QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
  return *number;
}

// No box shows more significant digits of a number than this; a number is read up to the
// digit after them, the one that rounds them.
constexpr qsizetype kMostDigitsShown = 1000;

// A number's value as decimal digits: its sign, its significant digits (no zeros before the
// first, at most one past kMostDigitsShown) and the power of ten of the first digit. Read from
// the text itself, so that a number past a double's range ("1e400", a pasted line of 400
// digits) keeps its value.
struct Decimal {
  bool negative = false;
  QString digits;  // empty for zero
  long long exponent = 0;
};

Decimal readDecimal(QStringView number) {
  Decimal d;
  qsizetype i = 0;
  if (i < number.size() && (number[i] == QChar('-') || number[i] == QChar('+')))
    d.negative = number[i++] == QChar('-');
  // The size is told by where the point and the exponent stand, not by reading every digit.
  const qsizetype e = number.indexOf(QChar('e'), i, Qt::CaseInsensitive);
  const qsizetype end = e >= 0 ? e : number.size();  // of the digits: the exponent or the end
  const qsizetype pointAt = number.first(end).indexOf(QChar('.'), i);
  const long long seen = end - i - (pointAt >= 0 ? 1 : 0);    // digits in all
  const long long point = pointAt >= 0 ? pointAt - i : seen;  // digits before the point
  long long firstAt = -1;  // of the first nonzero digit among all digits
  for (long long at = 0; i < end && d.digits.size() <= kMostDigitsShown; ++i) {
    if (i == pointAt) continue;
    if (firstAt < 0 && number[i] != QChar('0')) firstAt = at;
    if (firstAt >= 0) d.digits += number[i];
    ++at;
  }
  i = end;
  long long written = 0;  // the exponent the text writes, held far past any use
  if (i < number.size()) {
    ++i;
    bool minus = false;
    if (i < number.size() && (number[i] == QChar('-') || number[i] == QChar('+')))
      minus = number[i++] == QChar('-');
    for (; i < number.size(); ++i)
      written = std::min(written * 10 + number[i].digitValue(), 1'000'000'000'000LL);
    if (minus) written = -written;
  }
  while (d.digits.endsWith(QChar('0'))) d.digits.chop(1);
  if (!d.digits.isEmpty()) d.exponent = written + point - firstAt - 1;
  return d;
}

// The value with at most `significant` digits, rounded half away from zero, written as a
// spreadsheet writes a number in a cell too narrow (and printf's %g): in exponent form when its
// exponent is below -4 or not below `significant`, else with a point; no trailing zeros.
QString writeRounded(Decimal d, qsizetype significant) {
  if (d.digits.size() > significant) {
    const bool up = d.digits[significant] >= QChar('5');
    d.digits.truncate(significant);
    if (up) {
      qsizetype i = significant - 1;
      while (i >= 0 && d.digits[i] == QChar('9')) d.digits[i--] = QChar('0');
      if (i >= 0) {
        d.digits[i] = QChar(d.digits[i].unicode() + 1);
      } else {
        d.digits.prepend(QChar('1'));
        d.digits.chop(1);
        ++d.exponent;
      }
    }
    while (d.digits.endsWith(QChar('0'))) d.digits.chop(1);
  }
  QString out = d.negative ? QStringLiteral("-") : QString();
  if (d.digits.isEmpty()) return out + QChar('0');
  const long long x = d.exponent;
  const auto n = static_cast<long long>(d.digits.size());
  if (x < -4 || x >= significant) {
    out += d.digits[0];
    if (n > 1) out += QChar('.') + d.digits.mid(1);
    out += QStringLiteral("e%1%2")
               .arg(x < 0 ? QChar('-') : QChar('+'))
               .arg(x < 0 ? -x : x, 2, 10, QChar('0'));
  } else if (x < 0) {
    out += QStringLiteral("0.") + QString(-x - 1, QChar('0')) + d.digits;
  } else if (n > x + 1) {
    out += d.digits.left(x + 1) + QChar('.') + d.digits.mid(x + 1);
  } else {
    out += d.digits + QString(x + 1 - n, QChar('0'));
  }
  return out;
}

// The text with each number that is longer than its value rounded to `significant` digits
// written so; the others as they stand.
struct Numbers {
  struct Found {
    qsizetype start, length;
    Decimal value;
  };
  QString text;
  std::vector<Found> found;
  qsizetype mostDigits = 0;

  explicit Numbers(const QString& t) : text(t) {
    for (auto it = numberPattern().globalMatch(t); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      Found f{m.capturedStart(), m.capturedLength(), readDecimal(m.capturedView())};
      mostDigits = std::max(mostDigits, f.value.digits.size());
      found.push_back(std::move(f));
    }
  }
  QString rounded(qsizetype significant) const {
    QString out;
    qsizetype at = 0;
    for (const Found& f : found) {
      out += QStringView(text).mid(at, f.start - at);
      const QString shorter = writeRounded(f.value, significant);
      out += shorter.size() < f.length ? QStringView(shorter)
                                       : QStringView(text).mid(f.start, f.length);
      at = f.start + f.length;
    }
    out += QStringView(text).mid(at);
    return out;
  }
};

// The text with its numbers rounded to as many significant digits as fit in `room` (every
// number too long is rounded to the same count, so both ends of an interval show their size).
// When not even one digit fits, the middle of the shortest text goes ("…").
QString roundToFit(const QString& text, const QFont& font, int room, Room counted) {
  const Numbers numbers(text);
  // A text's width told from its characters' advances, which costs no layout.
  const QFontMetricsF fm(font);
  QHash<QChar, qreal> advances;
  auto advance = [&](QChar c) {
    auto it = advances.find(c);
    if (it == advances.end()) it = advances.insert(c, fm.horizontalAdvance(c));
    return *it;
  };
  auto width = [&](const QString& t) {
    qreal sum = 0;
    for (QChar c : t) sum += advance(c);
    return sum;
  };
  // No text with more digits than the narrowest digit's width allows fits.
  qreal narrowest = advance(QChar('0'));
  for (char c = '1'; c <= '9'; ++c) narrowest = std::min(narrowest, advance(QChar(c)));
  const auto most =
      std::clamp<qsizetype>(static_cast<qsizetype>(room / std::max(narrowest, 1.0)) + 1, 1,
                            std::clamp<qsizetype>(numbers.mostDigits, 1, kMostDigitsShown));
  // The texts worth trying, each with more digits and wider than the one before (rounded to a
  // count where it takes the point form, a text can be narrower than with fewer digits in
  // exponent form: "123456789016" against "1.2345679e+11").
  std::vector<std::pair<QString, qreal>> texts;
  for (qsizetype digits = 1; digits <= most; ++digits) {
    QString t = numbers.rounded(digits);
    const qreal w = width(t);
    while (!texts.empty() && texts.back().second >= w) texts.pop_back();
    texts.emplace_back(std::move(t), w);
  }
  // The widest that fits as laid out (kerning, rounding, the cursor), tried from the widest
  // whose advances come within 2 pixels of the room.
  const int slack = needs(QString(), font, counted);
  auto it = std::upper_bound(texts.begin(), texts.end(), room - slack + 2.0,
                             [](qreal r, const auto& t) { return r < t.second; });
  for (; it != texts.begin(); --it)
    if (needs(std::prev(it)->first, font, counted) <= room) return std::prev(it)->first;
  return QFontMetrics(font).elidedText(texts.front().first, Qt::ElideMiddle,
                                       std::max(0, room - slack));
}

}  // namespace

QString shownStart(const QString& text, const QFont& font, int room) {
  // Cut from a start that runs an em past the room, the text shows as it would whole: what
  // follows that start cannot show.
  const int em = std::max(QFontInfo(font).pixelSize(), 1);
  const QFontMetrics fm(font);
  const QString* from = &text;
  QString start;
  forEachStart(text, std::max(room, 0), em, [&](const QString& s) {
    if (needs(s, font, Room::Label) - em <= room) return false;
    start = s;
    from = &start;
    return true;
  });
  return fm.elidedText(*from, Qt::ElideRight, room);
}

// A plain scan, not a regular expression: this runs at the first paint of every static text,
// and compiling a pattern there costs the start-up the regular expression library's pages.
bool holdsNumbers(const QString& text) {
  bool digit = false;
  for (qsizetype i = 0; i < text.size();) {
    const QChar c = text.at(i);
    if (!c.isLetter()) {
      digit = digit || c.isDigit();
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < text.size() && text.at(end).isLetter()) ++end;
    // Two letters or more make a word, unless they name a function: "sin(".
    if (end - i >= 2 && (end == text.size() || text.at(end) != u'(')) return false;
    i = end;
  }
  return digit;
}

ShownText fitNumbers(const QString& text, const QFont& font, int room, Room counted) {
  const int size = QFontInfo(font).pixelSize();
  // The width shrinks about as the size: the first size tried is the one that should fit, a
  // couple of pixels above what the width tells.
  constexpr int kAbove = 2;
  const long long scaled = static_cast<long long>(size) * std::max(room, 0);
  // A text needing more than this has no size left to try, and is rounded without being laid
  // out whole.
  const long long noSizeFits = scaled / (kSmallestNumberPixels - kAbove) + 1;
  const long long need =
      needsUpTo(text, font, counted, std::max(static_cast<long long>(room) + 1, noSizeFits));
  if (need <= room) return {text, font, false};
  QFont smaller = font;
  const int guess = static_cast<int>(scaled / std::max(need, 1LL)) + kAbove;
  for (int px = std::min(size - 1, guess); px >= kSmallestNumberPixels; --px) {
    smaller.setPixelSize(px);
    if (needs(text, smaller, counted) <= room) return {text, smaller, true};
  }
  smaller.setPixelSize(std::min(size, kSmallestNumberPixels));
  return {roundToFit(text, smaller, room, counted), smaller, true};
}

const ShownText& NumberFit::operator()(const QString& text, const QFont& font, int room) {
  if (room != room_ || text != text_ || font != font_) {
    text_ = text;
    font_ = font;
    room_ = room;
    shown_ =
        holdsNumbers(text) ? fitNumbers(text, font, room, counted_) : ShownText{text, font, false};
  }
  return shown_;
}

QString withLongLinesCut(const QString& text) {
  QString out;
  qsizetype lineStart = 0;
  qsizetype i = 0;
  bool cut = false;
  out.reserve(text.size() + text.size() / kLongestLaidOutText + 1);
  while (i < text.size()) {
    const qsizetype end = text.indexOf(QChar('\n'), i);
    const qsizetype lineEnd = end < 0 ? text.size() : end;
    lineStart = i;
    while (lineEnd - lineStart > kLongestLaidOutText) {
      qsizetype at = lineStart + kLongestLaidOutText;
      for (qsizetype j = at; j > lineStart + kLongestLaidOutText / 2; --j)
        if (text[j - 1].isSpace()) {
          at = j;
          break;
        }
      out += QStringView(text).mid(lineStart, at - lineStart);
      out += QChar('\n');
      cut = true;
      lineStart = at;
    }
    out += QStringView(text).mid(lineStart, lineEnd - lineStart);
    if (end < 0) break;
    out += QChar('\n');
    i = end + 1;
  }
  return cut ? out : text;
}

// Whether a text breaks into lines at its blanks within a box, in a font: as a label draws it.
namespace {

bool fitsAsWords(const QString& text, const QFont& font, QSize box) {
  const QRect drawn =
      QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), box), Qt::TextWordWrap, text);
  return drawn.width() <= box.width() && drawn.height() <= box.height();
}

}  // namespace

// How a text of several lines holding numbers (a verdict) that does not fit its box as words is
// drawn: in a smaller size down to kSmallestNumberPixels, and past that with its numbers rounded
// to fewer digits, in exponent form where a spreadsheet would use it, as fitNumbers draws one
// line; its words stay whole. Not fitted (it scrolls) when even that does not fit.
ShownText fitWrapped(const QString& text, const QFont& font, QSize box) {
  const ShownText asItIs{text, font, false};
  if (text.size() > kLongestLaidOutText || fitsAsWords(text, font, box) ||
      std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
    return asItIs;
  QFont smaller = font;
  const int size = QFontInfo(font).pixelSize();
  for (int px = size - 1; px >= kSmallestNumberPixels; --px) {
    smaller.setPixelSize(px);
    if (fitsAsWords(text, smaller, box)) return {text, smaller, true};
  }
  smaller.setPixelSize(std::min(size, kSmallestNumberPixels));
  // Rounded to fit the room of the box's lines as one line, the widest room whose rounding
  // breaks into the box found by halving; a room too small leaves no digit of each number.
  const auto rounded = [&](int room) -> std::optional<QString> {
    QString t = fitNumbers(text, smaller, room, Room::Label).text;
    if (t.contains(QChar(0x2026)) || !fitsAsWords(t, smaller, box)) return std::nullopt;
    return t;
  };
  int fits = 0,
      fails = std::max(1, box.height() / QFontMetrics(smaller).lineSpacing()) * box.width() + 1;
  std::optional<QString> best;
  while (fails - fits > 1) {
    const int room = fits + (fails - fits) / 2;
    if (auto t = rounded(room)) {
      best = std::move(t);
      fits = room;
    } else {
      fails = room;
    }
  }
  return best ? ShownText{*best, smaller, true} : asItIs;
}

}  // namespace platform
