#include "platform/celldelegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

#include "platform/pastetext.h"
#include "platform/textfields.h"
#include "platform/textfit.h"

namespace platform {

bool listKey(const QKeyEvent& e) {
  return e.matches(QKeySequence::Paste) || e.matches(QKeySequence::Copy) ||
         e.matches(QKeySequence::Undo);
}

bool runListKey(CellHost& list, const QKeyEvent& e) {
  if (e.matches(QKeySequence::Paste))
    list.paste();
  else if (e.matches(QKeySequence::Copy))
    list.copy();
  else if (e.matches(QKeySequence::Undo))
    list.undo();
  else
    return false;
  return true;
}

namespace {

double luminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A translucent colour as it shows over an opaque one.
QColor over(const QColor& top, const QColor& under) {
  const double a = top.alphaF();
  auto mix = [a](int t, int u) { return static_cast<int>(std::lround(t * a + u * (1.0 - a))); };
  return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()),
                mix(top.blue(), under.blue()));
}

// Paints cells through the list's "CellBackgroundPaint" and edits them with a line editor whose
// keystrokes are the user's edits ("CellTextChange"); Return or Enter ends the edit
// ("CellAction").
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(CellHost& list, QObject* parent) : QStyledItemDelegate(parent), list_(&list) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->setClipRect(r);
    p->translate(r.topLeft());
    bool handled =
        list_->paintCellBackground(*p, index.row(), index.column(), r.width(), r.height());
    p->restore();
    QColor textColour = option.palette.color(QPalette::Text);
    if (!handled) {
      const bool painted = list_->paintsCells();
      if (!painted) p->fillRect(r, option.palette.color(QPalette::Base));
      if (selected) {
        // The row's own colours show through a painted row's highlight. The text takes the
        // palette's text colour that reads best on the highlight as it shows.
        QColor hl = option.palette.color(QPalette::Highlight);
        if (painted) hl.setAlpha(110);
        p->fillRect(r, hl);
        const QColor shown = over(hl, option.palette.color(QPalette::Base));
        const QColor light = option.palette.color(QPalette::HighlightedText);
        if (contrast(light, shown) > contrast(textColour, shown)) textColour = light;
      }
    }
    p->save();
    p->setPen(textColour);
    p->setFont(option.font);
    QRect textRect = r.adjusted(3, 0, -3, 0);
    QString t = index.data(Qt::DisplayRole).toString();
    // A text wider than its cell shows its start; a number shows whole.
    if (holdsNumbers(t)) {
      const ShownText shown = fitNumbers(t, option.font, textRect.width(), Room::Label);
      p->setFont(shown.font);
      t = shown.text;
    } else {
      t = shownStart(t, option.font, textRect.width());
    }
    p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, t);
    p->restore();
    // The current cell of a list with the focus, where typing goes.
    if (option.state & QStyle::State_HasFocus) {
      p->save();
      p->setPen(QPen(option.palette.color(QPalette::Highlight).darker(150), 2));
      p->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
      p->restore();
    }
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setMaxLength(kCellCharacters);
    const int row = index.row(), column = index.column();
    e->setProperty("cellRow", row);
    e->setProperty("cellColumn", column);
    // What Escape gives the cell back.
    e->setProperty("cellBefore", index.data(Qt::EditRole).toString());
    connect(e, &QLineEdit::textEdited, this, [this, row, column](const QString& t) {
      // Lines or tabs that came in by another way than the Paste key (the Edit menu, the
      // mouse's selection paste, a drop) fill cells as a paste does.
      if (fillsCells(t))
        list_->fillCells(row, column, t);
      else
        list_->userEditedCell(row, column, t);
    });
    return e;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    QString t = index.data(Qt::EditRole).toString();
    if (e->text() != t) e->setText(t);  // the user's own keystrokes come back unchanged
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    if (model->data(index, Qt::EditRole).toString() != e->text())
      model->setData(index, e->text(), Qt::EditRole);
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    auto* editor = qobject_cast<QLineEdit*>(obj);
    if (editor && ev->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(ev);
      const int row = obj->property("cellRow").toInt(),
                column = obj->property("cellColumn").toInt();
      if (runListKey(*list_, *k)) return true;
      if (k->matches(QKeySequence::Cut)) {
        copySelection(*editor, /*cut=*/true);
        return true;
      }
      const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          // The cell already holds the typed text. The editor closes now, not a moment later as
          // Qt would have it: the "CellAction" handler, or any write before the events run, may
          // empty the list, and a late close would then look for an editor that has gone.
          emit commitData(editor);
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          list_->userFinishedCell(row, column);
          list_->moveToNextRow(row, column);
          return true;
        case Qt::Key_Escape: {
          const QString before = obj->property("cellBefore").toString();
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          list_->cancelCellEdit(row, column, before);
          return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          if (!plain) break;
          emit commitData(editor);
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          list_->leaveList(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
          return true;
        default:
          break;
      }
    }
    if (editor && ev->type() == QEvent::ContextMenu) {
      // The editor's own menu, its clipboard items through the list and the clipboard service.
      QMenu* menu = editor->createStandardContextMenu();
      menu->setAttribute(Qt::WA_DeleteOnClose);
      routeClipboardItems(*menu, *editor, [list = list_] { list->paste(); });
      menu->popup(static_cast<QContextMenuEvent*>(ev)->globalPos());
      return true;
    }
    return QStyledItemDelegate::eventFilter(obj, ev);
  }

 private:
  CellHost* list_;
};

}  // namespace

QStyledItemDelegate* newCellDelegate(CellHost& list, QObject* parent) {
  return new CellDelegate(list, parent);
}

}  // namespace platform
