#include "platform/textfields.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextOption>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/clipboardmenu.h"
#include "platform/fieldcolours.h"
#include "platform/services.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// EditField

EditField::EditField(Window* window, std::string name, QWidget* parent)
    : QLineEdit(parent), Control(window, Kind::EditField, std::move(name)) {
  // The line edit's own limit (32767 characters) stays: a longer paste keeps its start.
  connect(this, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
}

bool EditField::accepts(Event e) const { return Control::accepts(e) || e == Event::TextChange; }

void EditField::applyKindDesign(const Row& row) {
  setReadOnly(row.readOnly);
  applyFont(this, designFont(row));
  setAlignment(horizontal(row.align, Align::Left) | Qt::AlignVCenter);
  applyFieldColours(*this, row);
  setText(QString::fromStdString(row.text));
  if (!row.focusRing) setStyle(noFocusFrameStyle());
  if (row.editClass) setEditClass(row.editClass);
  // A row's own tab stop comes before its class's.
  setTabStop(this, row.tabStop.value_or(row.editClass ? row.editClass->tabStop : true));
}

void EditField::onTextChanged() {
  if (!armed()) return;
  if (editClass_ && editClass_->hook) editClass_->hook(*this);
  raiseEvent(Event::TextChange);
}

facts::Rgb EditField::textColour() const { return toRgb(palette().color(QPalette::Text)); }
void EditField::setTextColour(facts::Rgb c) { setPaletteColour(this, QPalette::Text, c, false); }
facts::Rgb EditField::backColour() const { return toRgb(palette().color(QPalette::Base)); }
void EditField::setBackColour(facts::Rgb c) { setPaletteColour(this, QPalette::Base, c, false); }

void EditField::setText(const QString& t) {
  if (t == text()) return;
  // The user's own edits mark the field modified; a write from code clears the mark.
  const bool typing = hasFocus() && isModified();
  const int cursor = cursorPosition();
  undoPaste_.reset();
  redoPaste_.reset();
  QLineEdit::setText(t);
  // Qt leaves the cursor at the end, which scrolls a long text to its tail.
  setCursorPosition(typing ? std::min(cursor, static_cast<int>(t.size())) : 0);
}

namespace {

// Qt's line edit keeps its text this far from the sides of its contents.
constexpr int kLineEditMargin = 2;

QRect lineEditContents(const QLineEdit& field, const QStyleOptionFrame& panel) {
  return field.style()
      ->subElementRect(QStyle::SE_LineEditContents, &panel, &field)
      .marginsRemoved(field.textMargins());
}

// A paste of more characters than this, inserted and replaced together, is made in one write
// (see pasteInOneStep); a smaller one goes the line edit's own way.
constexpr qsizetype kLargestRecordedPaste = 1000;

}  // namespace

int EditField::textRoom() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  return lineEditContents(*this, panel).width() - 2 * kLineEditMargin;
}

ShownText EditField::shownText() const {
  const QString t = text();
  // As the program wrote it (not edited since) or as the user left it (the focus elsewhere),
  // with the cursor or the selection where a write leaves them: the user's click or arrow key
  // makes it an ordinary field again, and so does typing while the focus is in it.
  const bool plain = echoMode() == Normal && inputMask().isEmpty();
  const bool untouched = !isModified() || !hasFocus();
  const bool asLeft =
      hasSelectedText() ? selectionLength() == t.size() : !hasFocus() || cursorPosition() == 0;
  if (!plain || !untouched || !asLeft || t.isEmpty()) return {t, font(), false};
  return fit_(t, font(), textRoom());
}

// Drawn as the line edit draws a text that fits, in the smaller font or rounded.
void EditField::paintEvent(QPaintEvent* e) {
  const ShownText shown = shownText();
  if (!shown.fitted) {
    QLineEdit::paintEvent(e);
    return;
  }
  QPainter p(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
  const QRect r = lineEditContents(*this, panel);
  p.setClipRect(r);

  QTextLayout layout(shown.text, shown.font);
  QTextOption option;
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  option.setTextDirection(layoutDirection());
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();

  const QFontMetrics fm(shown.font);
  const int height = std::max(fm.boundingRect(shown.text).height(), fm.height());
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  int top = r.y() + (r.height() - height + 1) / 2;
  if (align & Qt::AlignTop) top = r.y() + 1;
  if (align & Qt::AlignBottom) top = r.y() + r.height() - height - 1;
  const int width = r.width() - 2 * kLineEditMargin;
  const int used = qRound(line.naturalTextWidth()) + 1;
  int scroll = 0;
  if (align & Qt::AlignRight)
    scroll = used - width + 1;
  else if (align & Qt::AlignHCenter)
    scroll = (used - width) / 2;
  const QPoint at(r.x() + kLineEditMargin - scroll, top);

  const QPalette pal = palette();
  QList<QTextLayout::FormatRange> selections;
  if (hasSelectedText()) {  // all of it, or the field would be drawn as it is
    QTextLayout::FormatRange all;
    all.start = 0;
    all.length = static_cast<int>(shown.text.size());
    all.format.setBackground(pal.brush(QPalette::Highlight));
    all.format.setForeground(pal.brush(QPalette::HighlightedText));
    selections << all;
  }
  p.setPen(pal.text().color());
  layout.draw(&p, at, selections, r);
  if (hasFocus() && !isReadOnly())
    layout.drawCursor(&p, at, cursorPosition() == 0 ? 0 : static_cast<int>(shown.text.size()),
                      style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

void EditField::replaceAsUser(const QString& t, int cursor) {
  {
    // One write, with the signals of a user's edit after it.
    QSignalBlocker block(this);
    QLineEdit::setText(t);
    setCursorPosition(cursor);
  }
  setModified(true);
  emit textEdited(t);
  emit textChanged(t);
}

bool EditField::pasteInOneStep(const QString& pasted) {
  if (isReadOnly() || !inputMask().isEmpty()) return false;
  const QString now = text();
  const int from = hasSelectedText() ? selectionStart() : cursorPosition();
  const int replaced = hasSelectedText() ? selectionLength() : 0;
  // Kept from its start, as the line edit keeps it.
  const QString inserted =
      pasted.left(std::max<qsizetype>(0, maxLength() - (now.size() - replaced)));
  if (inserted.size() + replaced <= kLargestRecordedPaste) return false;
  QString next = now;
  next.replace(from, replaced, inserted);
  int cursor = static_cast<int>(from + inserted.size());
  if (const QValidator* v = validator(); v && v->validate(next, cursor) == QValidator::Invalid) {
    emit inputRejected();
    return true;
  }
  undoPaste_ = PasteStep{now, next, cursorPosition(), cursor};
  redoPaste_.reset();
  replaceAsUser(next, cursor);
  return true;
}

namespace {

// Ends the line edit's current undo step, so that a paste is a step of its own and not joined
// to the typing around it: a move of the cursor ends a step.
void endUndoStep(QLineEdit& line) {
  if (line.hasSelectedText()) return;  // replacing a selection starts a step of its own
  const int at = line.cursorPosition();
  const int aside = at > 0 ? at - 1 : at + 1;
  if (aside > line.text().size()) return;  // an empty field: no step to end
  line.setCursorPosition(aside);
  line.setCursorPosition(at);
}

}  // namespace

void EditField::pasteClipboard() {
  const QString pasted = clipboardText();
  if (isReadOnly() || pasteInOneStep(pasted)) return;
  if (pasted.isEmpty() && !hasSelectedText()) return;
  endUndoStep(*this);
  insert(pasted);
  endUndoStep(*this);
}

void EditField::undoEdit() { pasteStep(true); }
void EditField::redoEdit() { pasteStep(false); }

void EditField::pasteStep(bool back) {
  std::optional<PasteStep>& from = back ? undoPaste_ : redoPaste_;
  std::optional<PasteStep>& to = back ? redoPaste_ : undoPaste_;
  // The line edit's own steps first: those typed after the paste.
  const bool own = back ? isUndoAvailable() : isRedoAvailable();
  if (own || !from || text() != (back ? from->after : from->before)) {
    back ? undo() : redo();
    return;
  }
  to = std::move(from);
  from.reset();
  replaceAsUser(back ? to->before : to->after, back ? to->cursorBefore : to->cursorAfter);
}

void EditField::keyPressEvent(QKeyEvent* e) {
  if (!isReadOnly()) {
    if (e->matches(QKeySequence::Paste)) {
      pasteClipboard();
      e->accept();
      return;
    }
    if (e->matches(QKeySequence::Undo)) {
      undoEdit();
      e->accept();
      return;
    }
    if (e->matches(QKeySequence::Redo)) {
      redoEdit();
      e->accept();
      return;
    }
  }
  if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut)) {
    copySelection(*this, e->matches(QKeySequence::Cut));
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void EditField::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Left for another control, not for a menu or another window: the text is read from its
  // start, sign and point in view. Coming back to the window, the user finds the cursor where
  // it was.
  if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
    setCursorPosition(0);
}

void EditField::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Paste, Undo and Redo go the field's own way, a large paste included.
  routeClipboardItems(*menu, *this, [this] { pasteClipboard(); });
  for (QAction* a : menu->actions()) {
    std::function<void()> act;
    if (isStandardItem(*a, "edit-undo", "&Undo")) {
      act = [this] { undoEdit(); };
      a->setEnabled(!isReadOnly() && (isUndoAvailable() || undoPaste_));
    } else if (isStandardItem(*a, "edit-redo", "&Redo")) {
      act = [this] { redoEdit(); };
      a->setEnabled(!isReadOnly() && (isRedoAvailable() || redoPaste_));
    }
    if (!act) continue;
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(a, &QAction::triggered, this, act);
  }
  menu->popup(e->globalPos());
}

void EditField::setMask(const std::string& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  const int cursor = cursorPosition();
  if (!mask.empty() && mask.find_first_not_of('#') == std::string::npos) {
    // Every keystroke is checked whole: a non-digit, or a digit past the last position, is
    // refused and the field stays as it was.
    const QString digits = QStringLiteral("[0-9]{0,%1}").arg(mask.size());
    setInputMask(QString());
    setValidator(new QRegularExpressionValidator(QRegularExpression(digits), this));
    QString kept;
    for (QChar ch : text())
      if (ch >= QChar('0') && ch <= QChar('9') && kept.size() < static_cast<qsizetype>(mask.size()))
        kept += ch;
    if (kept != text()) {
      QLineEdit::setText(kept);
      setCursorPosition(static_cast<int>(kept.size()));
    }
    return;
  }
  QString qt;
  // '#' admits one digit and may stay empty: Qt's '0'.
  for (char ch : mask) qt += (ch == '#') ? QChar('0') : QChar(ch);
  setValidator(nullptr);
  setInputMask(qt);
  setCursorPosition(cursor);
}

}  // namespace platform
