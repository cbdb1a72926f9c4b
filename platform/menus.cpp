/*
 * Implements the two menu controls a window owns, each a Qt widget that is also a Control raising
 * events. PopupMenu wraps a combo box and turns every change of its current index into "Change",
 * while rows arrive silently. ContextualMenu wraps a QMenu and hands the chosen row's text to its
 * "Action" handler.
 */
#include "platform/menus.h"

#include <QSignalBlocker>

#include <stdexcept>

namespace platform {

// ---------------------------------------------------------------------------------------------
// PopupMenu

PopupMenu::PopupMenu(Window* window, std::string name, QWidget* parent)
    : QComboBox(parent), Control(window, Kind::PopupMenu, std::move(name)) {
  // Fires for changes from code as well as from the user, so setListIndex raises "Change" too. The
  // blockers in addRow and deleteAllRows keep it quiet there.
  connect(this, &QComboBox::currentIndexChanged, this, [this] { raiseEvent(Event::Change); });
}

bool PopupMenu::accepts(Event e) const { return Control::accepts(e) || e == Event::Change; }

void PopupMenu::applyKindDesign(const Row& row) {
  applyFont(this, designFont(row));
  setTabStop(this, row.tabStop.value_or(true));
}

void PopupMenu::addRow(const QString& text) {
  // Qt selects row 0 when the first row arrives; adding a row leaves the selection alone.
  QSignalBlocker block(this);
  int before = currentIndex();
  addItem(text);
  if (currentIndex() != before) setCurrentIndex(before);
}

void PopupMenu::deleteAllRows() {
  int before = currentIndex();
  {
    QSignalBlocker block(this);
    clear();
  }
  // clear() leaves the index at -1. "Change" is raised once, after unblocking, and only if a row
  // was selected before.
  if (before != -1) raiseEvent(Event::Change);
}

void PopupMenu::setListIndex(int index) {
  // -1 is allowed and selects nothing. Setting the index it already has raises no "Change",
  // because Qt signals only on a change.
  if (index < -1 || index >= count())
    throw std::out_of_range("popup menu " + name() + ": no row " + std::to_string(index));
  setCurrentIndex(index);
}

// ---------------------------------------------------------------------------------------------
// ContextualMenu

ContextualMenu::ContextualMenu(Window* window, std::string name, QWidget* parent)
    : QMenu(parent), Control(window, Kind::ContextualMenu, std::move(name)) {}

bool ContextualMenu::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void ContextualMenu::applyKindDesign(const Row& row) { applyFont(this, designFont(row)); }

void ContextualMenu::addRow(const QString& text) { addAction(text); }

void ContextualMenu::addSeparatorRow() { addSeparator(); }

QStringList ContextualMenu::rowTexts() const {
  QStringList out;
  // Empty texts stand in for separators, so positions match actions().
  for (QAction* a : actions()) out << (a->isSeparator() ? QString() : a->text());
  return out;
}

void ContextualMenu::choose(const QString& rowText) {
  // Does nothing unless armed(). The text is passed as given and is not checked against the rows.
  if (!armed()) return;
  if (auto* h = handler<RowActionHandler>(Event::Action)) (*h)(owner(), rowText);
}

}  // namespace platform
