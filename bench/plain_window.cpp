// The floor of the start-up benchmark: a plain Qt Widgets program with the main window's menu
// bar, tab panel and controls, written the straightforward way, without the program's platform
// layer. The table it builds from (plain_design.inc) is made at build time by
// bench/plain_design_dump.cpp from the main window as it stands after its start: the same kinds
// of widget at the same places, with the same texts, pick-list rows, fonts where they differ from
// the application's, colours and pictures (each read when first painted).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <vector>

namespace {

enum class Kind {
  Label,
  LineEdit,
  TextArea,
  Button,
  CheckBox,
  Radio,
  Combo,
  Table,
  Picture,
  Box,
  RoundRect,
  Tabs,
  Other
};

struct PlainMenuItem {
  int menu;
  bool separator;
  const char* text;
  const char* shortcut;
};

struct PlainControl {
  Kind kind;
  int page;       // the tab page it lies on, or -1
  int container;  // the control it lies in, or -1
  int x, y, width, height;
  const char* text;
  bool visible;
  int fontPixels;  // 0: the application's size
  bool bold;
  long fore, back;    // RGB, or -1
  const char* items;  // pick-list rows or list headings, one a line
  int columns, rows;
  bool wordWrap;
  const char* picture;  // file name in the resources folder
};

#include "plain_design.inc"

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// A picture read from its file when it is first painted.
class Picture : public QWidget {
 public:
  Picture(const QString& path, QWidget* parent) : QWidget(parent), path_(path) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    if (pixmap_.isNull() && !path_.isEmpty()) pixmap_.load(path_);
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap_);
  }

 private:
  QString path_;
  QPixmap pixmap_;
};

class RoundRect : public QWidget {
 public:
  RoundRect(QColor fill, QColor border, QWidget* parent)
      : QWidget(parent), fill_(fill), border_(border) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border_);
    p.setBrush(fill_);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }

 private:
  QColor fill_, border_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString resources = qEnvironmentVariableIsSet("QUORVANE_RESOURCES")
                                ? qEnvironmentVariable("QUORVANE_RESOURCES")
                                : QApplication::applicationDirPath() + "/../resources";

  QWidget window;
  window.setWindowTitle(QStringLiteral("Quorvane"));
  auto* bar = new QMenuBar(&window);
  std::vector<QMenu*> menus;
  for (const char* title : kMenus) menus.push_back(bar->addMenu(text(title)));
  for (const PlainMenuItem& item : kMenuItems) {
    if (item.separator) {
      menus[item.menu]->addSeparator();
    } else {
      QAction* a = menus[item.menu]->addAction(text(item.text));
      if (*item.shortcut) a->setShortcut(QKeySequence(text(item.shortcut)));
    }
  }
  const int top = bar->sizeHint().height();
  bar->setGeometry(0, 0, kWindowWidth, top);
  auto* content = new QWidget(&window);
  content->setGeometry(0, top, kWindowWidth, kWindowHeight);
  window.setFixedSize(kWindowWidth, kWindowHeight + top);

  QTabWidget* tabs = nullptr;
  std::vector<QWidget*> made;
  for (const PlainControl& c : kControls) {
    QWidget* parent = content;
    if (c.page >= 0)
      parent = tabs->widget(c.page);
    else if (c.container >= 0)
      parent = made[c.container];
    QWidget* w = nullptr;
    switch (c.kind) {
      case Kind::Label: {
        auto* l = new QLabel(text(c.text), parent);
        l->setWordWrap(c.wordWrap);
        if (c.fore >= 0) {
          QPalette p = l->palette();
          p.setColor(QPalette::WindowText, QColor(QRgb(c.fore)));
          l->setPalette(p);
        }
        w = l;
        break;
      }
      case Kind::LineEdit:
        w = new QLineEdit(text(c.text), parent);
        break;
      case Kind::TextArea:
        w = new QPlainTextEdit(text(c.text), parent);
        break;
      case Kind::Button:
        w = new QPushButton(text(c.text), parent);
        break;
      case Kind::CheckBox:
        w = new QCheckBox(text(c.text), parent);
        break;
      case Kind::Radio:
        w = new QRadioButton(text(c.text), parent);
        break;
      case Kind::Combo: {
        auto* box = new QComboBox(parent);
        if (*c.items) box->addItems(text(c.items).split('\n'));
        w = box;
        break;
      }
      case Kind::Table: {
        auto* t = new QTableWidget(c.rows, c.columns, parent);
        if (*c.items)
          t->setHorizontalHeaderLabels(text(c.items).split('\n'));
        else
          t->horizontalHeader()->hide();
        t->verticalHeader()->hide();
        w = t;
        break;
      }
      case Kind::Picture:
        w = new Picture(*c.picture ? resources + '/' + text(c.picture) : QString(), parent);
        break;
      case Kind::Box:
        w = new QGroupBox(text(c.text), parent);
        break;
      case Kind::RoundRect:
        w = new RoundRect(QColor(QRgb(c.back)), QColor(QRgb(c.fore)), parent);
        break;
      case Kind::Tabs: {
        tabs = new QTabWidget(parent);
        for (const char* name : kTabs) tabs->addTab(new QWidget, text(name));
        QFont f = tabs->tabBar()->font();
        f.setPixelSize(kTabFontPixels);
        tabs->tabBar()->setFont(f);
        w = tabs;
        break;
      }
      case Kind::Other:
        w = new QWidget(parent);
        break;
    }
    w->setGeometry(c.x, c.y, c.width, c.height);
    if (!c.visible) w->hide();
    if (c.fontPixels > 0 || c.bold) {
      QFont f = w->font();
      if (c.fontPixels > 0) f.setPixelSize(c.fontPixels);
      f.setBold(c.bold);
      w->setFont(f);
    }
    made.push_back(w);
  }
  window.show();
  return app.exec();
}
