/*
 * Reads pasted text for list cells and tells the user what did not fit. utf8Start decodes only the
 * start of a long UTF-8 value, and leftOutMessage turns a LeftOut count into one notice. HeldLines
 * takes clipboard pieces in order through append, which holds bytes while fewer than the line
 * limit have ended and afterwards only counts breaks. afterCr_ carries a final '\r' into the next
 * piece, so a "\r\n" split between pieces is one break. take hands out the held bytes and the
 * lines past them, then resets the object.
 */
#include "platform/pastetext.h"

#include <QLocale>
#include <QStringList>

namespace platform {

QString utf8Start(QByteArrayView t, qsizetype most, bool* cut) {
  if (t.size() <= most) {
    *cut = false;
    return QString::fromUtf8(t);
  }
  // A UTF-16 code unit takes at most three UTF-8 bytes. For most = 2, at most the first 9 bytes
  // are decoded.
  const QByteArrayView start = t.first(std::min(t.size(), 3 * most + 3));
  QString out = QString::fromUtf8(start);
  *cut = out.size() > most || start.size() < t.size();
  out.truncate(most);
  return out;
}

QString leftOutMessage(const LeftOut& n, int rowLimit) {
  QStringList says;
  // Every line left out means none went in. This case wins over the row-limit wording.
  if (n.linesLeft > 0 && n.linesLeft == n.lines)
    says << QStringLiteral(
                "None of the %1 pasted lines fit: the list has no rows. Create rows "
                "first, then paste again.")
                .arg(n.lines);
  else if (n.linesLeft > 0 && !n.rowsCanBeMade)
    says << (n.linesLeft == 1 ? QStringLiteral("The last of the %1 pasted lines").arg(n.lines)
                              : QStringLiteral("The last %1 of the %2 pasted lines")
                                    .arg(n.linesLeft)
                                    .arg(n.lines)) +
                QStringLiteral(
                    " did not fit: the list has no more rows and cannot have more than %1.")
                    .arg(rowLimit);
  else if (n.linesLeft == 1)
    says << QStringLiteral(
                "The last of the %1 pasted lines did not fit: the list has no more "
                "rows. Create more rows first, then paste that line again.")
                .arg(n.lines);
  else if (n.linesLeft > 1)
    says << QStringLiteral(
                "The last %1 of the %2 pasted lines did not fit: the list has no "
                "more rows. Create more rows first, then paste those lines again.")
                .arg(n.linesLeft)
                .arg(n.lines);
  // The value and length notices follow the line notice and are joined by spaces at the end.
  if (n.valuesLeft == 1)
    says << QStringLiteral("1 value after a tab had no column left to go to and was not pasted.");
  else if (n.valuesLeft > 1)
    says << QStringLiteral(
                "%1 values after a tab had no column left to go to and were not "
                "pasted.")
                .arg(n.valuesLeft);
  // The English locale groups digits, so 32767 reads "32,767".
  const QString most = QLocale(QLocale::English).toString(kCellCharacters);
  if (n.cut == 1)
    says << QStringLiteral(
                "1 pasted value was longer than the %1 characters a cell holds: its first %1 "
                "characters were pasted.")
                .arg(most);
  else if (n.cut > 1)
    says << QStringLiteral(
                "%1 pasted values were longer than the %2 characters a cell holds: their first "
                "%2 characters were pasted.")
                .arg(n.cut)
                .arg(most);
  return says.join(QChar(' '));
}

QString tooLargeMessage() {
  return QStringLiteral(
      "The pasted text is too large to hold: nothing was pasted. Copy less of it at a time, "
      "then paste again.");
}

void HeldLines::append(QByteArrayView utf8) {
  qsizetype from = 0;
  // The '\n' of a "\r\n" whose '\r' ended the piece before: no break of its own.
  if (afterCr_ && !utf8.isEmpty() && utf8.front() == '\n') {
    // Either the '\r' ended the held text or no count was made yet, so the held "\r\n" gets its
    // '\n'. Once bytes were counted, count already took the '\r' as a whole break.
    if (!pastAny_) text_.append('\n');  // its '\r' is held
    from = 1;
  }
  // An empty piece leaves afterCr_ as it was.
  if (!utf8.isEmpty()) afterCr_ = utf8.back() == '\r';
  // hold may reach the limit partway through, and the rest of the same piece is then counted.
  if (!past_) from = hold(utf8, from);
  if (past_) count(utf8.sliced(from));
}

void HeldLines::appendLatin1(QByteArrayView latin1) {
  append(QString::fromLatin1(latin1).toUtf8());
}

// Holds the bytes from `from` on up to the end of the last line held, each value no further
// than a cell reads it; where that end comes, the held lines are complete. Returns where the
// bytes past them start.
qsizetype HeldLines::hold(QByteArrayView bytes, qsizetype from) {
  const qsizetype size = bytes.size();
  auto next = [&bytes, size](char c, qsizetype at) {
    const qsizetype found = bytes.indexOf(c, at);
    return found < 0 ? size : found;
  };
  // Bytes are held a run at a time, from `run` on: a value too long ends one.
  qsizetype at = from, run = from;
  // Each separator is searched again only once it has been passed, so no byte is scanned twice.
  qsizetype nl = next('\n', from), cr = next('\r', from), tab = next('\t', from);
  while (breaks_ < most_) {
    const qsizetype end = std::min({nl, cr, tab});
    // valueBytes_ carries a value's length across pieces. Past kValueBytes (98305) bytes, the rest
    // of the value is skipped by moving run to its end.
    if (end - at > kValueBytes - valueBytes_) {
      text_.append(bytes.sliced(run, at + kValueBytes - valueBytes_ - run));
      run = end;
      valueBytes_ = kValueBytes;
    } else {
      valueBytes_ += end - at;
    }
    // When no separator is left, the value may go on in the next piece.
    if (end >= size) {
      text_.append(bytes.sliced(run));
      return size;
    }
    at = end + 1;
    valueBytes_ = 0;
    // A tab ends a value but not a line.
    if (bytes[end] != '\t') {
      if (bytes[end] == '\r' && at < size && bytes[at] == '\n') ++at;
      ++breaks_;
    }
    if (nl < at) nl = next('\n', at);
    if (cr < at) cr = next('\r', at);
    if (tab < at) tab = next('\t', at);
  }
  // The held text includes the break that reached the limit. With most_ = 2 and "a\nb\nc",
  // "a\nb\n" is held, 4 is returned, and "c" is counted. With most_ = 0, nothing is held.
  text_.append(bytes.sliced(run, at - run));
  past_ = true;
  return at;
}

void HeldLines::count(QByteArrayView bytes) {
  if (bytes.isEmpty()) return;
  pastAny_ = true;
  pastBreaks_ += std::count(bytes.begin(), bytes.end(), '\n');
  // A '\r' is a break of its own unless a '\n' follows it.
  for (qsizetype at = bytes.indexOf('\r'); at >= 0; at = bytes.indexOf('\r', at + 1))
    if (at + 1 >= bytes.size() || bytes[at + 1] != '\n') ++pastBreaks_;
  pastEndsInBreak_ = bytes.back() == '\n' || bytes.back() == '\r';
}

HeldText HeldLines::take() {
  HeldText out;
  // The past bytes "c\nd" give one break plus one line, which is 2. "c\n" gives 1.
  if (pastAny_)
    out.linesPast = pastBreaks_ + (pastEndsInBreak_ ? 0 : 1);
  else if (text_.endsWith('\0'))
    text_.chop(1);
  out.text = std::move(text_);
  *this = HeldLines(most_);
  return out;
}

HeldText heldText(QByteArrayView utf8, qint64 mostLines) {
  HeldLines held(mostLines);
  held.append(utf8);
  return held.take();
}

}  // namespace platform
