// Menus of a window's own: pop-up menus and contextual menus.
#pragma once

#include <QComboBox>
#include <QMenu>
#include <QStringList>
#include <QWidget>

#include <string>

#include "platform/control.h"

namespace platform {

// Rows are added without any event and leave the selection alone (a popup without rows has
// index -1). Selecting a row, by the user or from code, raises "Change" when the index changes.
class PopupMenu : public QComboBox, public Control {
  Q_OBJECT
 public:
  PopupMenu(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void addRow(const QString& text);
  void addRow(const char* utf8) { addRow(QString::fromUtf8(utf8)); }
  void deleteAllRows();
  int rowCount() const { return count(); }
  QString rowText(int row) const { return itemText(row); }
  int listIndex() const { return currentIndex(); }
  void setListIndex(int index);  // -1 selects nothing
  // The selected row's text, empty when none.
  QString text() const { return currentText(); }

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;
};

// Rows and separators; "Action" receives the chosen row's text.
class ContextualMenu : public QMenu, public Control {
  Q_OBJECT
 public:
  ContextualMenu(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  void addRow(const QString& text);
  void addRow(const char* utf8) { addRow(QString::fromUtf8(utf8)); }
  void addSeparatorRow();
  QStringList rowTexts() const;  // separators as empty texts
  // Runs "Action" as if the user had chosen the row with this text.
  void choose(const QString& rowText);

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;
};

}  // namespace platform
