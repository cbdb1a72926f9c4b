#include "platform/textfit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <optional>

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

const QRegularExpression& numberPattern() {
  static const QRegularExpression number(
      QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
  return number;
}

// The text with its longest number cut ("…") so that it needs at most `room`: the number keeps
// its first digits and its exponent; without an exponent, its whole part and the first of its
// decimals, or its first and last digits. When even the shortest cut is too wide, the middle of
// the whole text goes.
QString cutToFit(const QString& text, const QFont& font, int room, Room counted) {
  qsizetype start = -1, length = 0;
  for (auto it = numberPattern().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.capturedLength() > length) {
      start = m.capturedStart();
      length = m.capturedLength();
    }
  }
  const QChar ellipsis(0x2026);
  // The longest of cut(lo) … cut(hi) that fits (the longer the cut text, the wider), if any.
  auto longest = [&](qsizetype lo, qsizetype hi,
                     const std::function<QString(qsizetype)>& cut) -> std::optional<QString> {
    if (lo > hi || needs(cut(lo), font, counted) > room) return std::nullopt;
    while (lo < hi) {
      const qsizetype mid = (lo + hi + 1) / 2;
      if (needs(cut(mid), font, counted) <= room)
        lo = mid;
      else
        hi = mid - 1;
    }
    return cut(lo);
  };
  if (start >= 0) {
    const QStringView number = QStringView(text).mid(start, length);
    const qsizetype first = (number[0] == QChar('-') || number[0] == QChar('+')) ? 2 : 1;
    qsizetype mantissa = 0;
    while (mantissa < length && number[mantissa].toLower() != QChar('e')) ++mantissa;
    const qsizetype point = number.indexOf(QChar('.'));
    std::optional<QString> shown;
    // `keep` characters of the number stay, besides its exponent or after its cut.
    if (mantissa < length)
      shown = longest(first, mantissa - 1, [&](qsizetype keep) {
        return text.left(start + keep) + ellipsis + text.mid(start + mantissa);
      });
    else if (point >= 0)
      shown = longest(point + 1, length - 1, [&](qsizetype keep) {
        return text.left(start + keep) + ellipsis + text.mid(start + length);
      });
    if (!shown)
      shown = longest(first, length - 1, [&](qsizetype keep) {
        return text.left(start + (keep + 1) / 2) + ellipsis + text.mid(start + length - keep / 2);
      });
    if (shown) return *shown;
  }
  const int slack = needs(QString(), font, counted);
  return QFontMetrics(font).elidedText(text, Qt::ElideMiddle, std::max(0, room - slack));
}

}  // namespace

bool holdsNumbers(const QString& text) {
  static const QRegularExpression digit(QStringLiteral("\\d"));
  // Two letters or more make a word, unless they name a function: "sin(".
  static const QRegularExpression word(QStringLiteral("\\p{L}{2,}(?![\\p{L}(])"));
  return text.contains(digit) && !text.contains(word);
}

ShownText fitNumbers(const QString& text, const QFont& font, int room, Room counted) {
  const int need = needs(text, font, counted);
  if (need <= room) return {text, font, false};
  const int size = QFontInfo(font).pixelSize();
  QFont smaller = font;
  // The width shrinks about as the size: the first size tried is the one that should fit.
  const int guess =
      static_cast<int>(static_cast<long long>(size) * std::max(room, 0) / std::max(need, 1)) + 2;
  for (int px = std::min(size - 1, guess); px >= kSmallestNumberPixels; --px) {
    smaller.setPixelSize(px);
    if (needs(text, smaller, counted) <= room) return {text, smaller, true};
  }
  smaller.setPixelSize(std::min(size, kSmallestNumberPixels));
  return {cutToFit(text, smaller, room, counted), smaller, true};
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

namespace {

// The longest line shown whole.
constexpr qsizetype kLongestShownLine = 2000;

}  // namespace

QString withLongLinesCut(const QString& text) {
  QString out;
  qsizetype lineStart = 0;
  qsizetype i = 0;
  bool cut = false;
  out.reserve(text.size() + text.size() / kLongestShownLine + 1);
  while (i < text.size()) {
    const qsizetype end = text.indexOf(QChar('\n'), i);
    const qsizetype lineEnd = end < 0 ? text.size() : end;
    lineStart = i;
    while (lineEnd - lineStart > kLongestShownLine) {
      qsizetype at = lineStart + kLongestShownLine;
      for (qsizetype j = at; j > lineStart + kLongestShownLine / 2; --j)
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

}  // namespace platform
