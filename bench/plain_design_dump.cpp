// Run by the build: writes the main window as it stands after its start (menu bar, tab panel and
// every control with its kind, parent, geometry, texts, font, colours, pick-list rows and
// picture) as a C++ table for bench/plain_window.cpp, the plain Qt program that the start-up
// benchmark measures the program against. The window is built offscreen, without the
// application's open (no preferences, no update check): of the application it takes only the
// tables it hands the platform layer, the menus and the pictures.
//
//   plain_design_dump <resources folder> <output file>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTextStream>

#include <cstdio>
#include <map>

#include "app/tables.h"
#include "mainwindow/mainwindow.h"
#include "platform/controls.h"
#include "platform/menubar.h"

namespace {

// Turns a string into a C++ string literal: quotes and backslashes get a backslash, and newline
// and carriage return become \n and \r. Every other character is copied as it is, so non-ASCII
// text stays readable because the output is written as UTF-8 and plain_window reads it with
// fromUtf8.
QString quoted(const QString& s) {
  QString out = QStringLiteral("\"");
  for (QChar c : s) {
    if (c == '"' || c == '\\')
      out += '\\' + QString(c);
    else if (c == '\n')
      out += QStringLiteral("\\n");
    else if (c == '\r')
      out += QStringLiteral("\\r");
    else
      out += c;
  }
  return out + '"';
}

// Drops the alpha byte and writes the RGB as a decimal number; for example, pure red (255, 0, 0)
// gives 16711680. Where no colour is recorded, the row holds -1 instead.
QString colour(const QColor& c) { return QString::number(c.rgb() & 0xffffff); }

// A picture's pixels, by which a canvas's picture is matched to its file.
QByteArray pixelsOf(const QImage& image) {
  // Both sides go through one pixel format, so a picture read from its file and the same picture
  // held by a canvas compare byte for byte, whatever format each was stored in.
  const QImage img = image.convertToFormat(QImage::Format_ARGB32);
  return QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2; a failure to open the output file exits with 1.
  if (argc != 3) {
    std::fprintf(stderr, "usage: plain_design_dump <resources folder> <output file>\n");
    return 2;
  }
  // Both variables must be set before QApplication is constructed, since the platform plugin is
  // chosen at construction.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QUORVANE_RESOURCES", argv[1]);
  QApplication app(argc, argv);
  shell::giveMenuTable();
  shell::givePictureTable();
  forms::mainwindow* w = ::mainwindow();
  // isVisibleTo is used further down, so hiding the window does not mark every control as hidden.
  w->hide();

  // The pictures by their pixels, to name each canvas's file.
  std::map<QByteArray, QString> pictures;
  for (const QFileInfo& f : QDir(QString::fromLocal8Bit(argv[1])).entryInfoList({"*.png"}))
    pictures[pixelsOf(QImage(f.filePath()))] = f.fileName();

  QString out;
  QTextStream o(&out);
  o << "// Made by bench/plain_design_dump.cpp at build time; not edited by hand.\n";
  o << "constexpr int kWindowWidth = " << forms::mainwindow::kWidth
    << ", kWindowHeight = " << forms::mainwindow::kHeight << ";\n";

  o << "constexpr PlainMenuItem kMenuItems[] = {\n";
  QMenuBar* bar = MenuBar1();
  // Top-level actions without a submenu are skipped without advancing menuIndex, so each item's
  // index matches its title's position in kMenus.
  int menuIndex = 0;
  QStringList menuTitles;
  for (QAction* top : bar->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    menuTitles << quoted(menu->title());
    for (QAction* a : menu->actions())
      o << "    {" << menuIndex << ", " << (a->isSeparator() ? "true" : "false") << ", "
        << quoted(a->text()) << ", " << quoted(a->shortcut().toString()) << "},\n";
    ++menuIndex;
  }
  o << "};\nconstexpr const char* kMenus[] = {" << menuTitles.join(", ") << "};\n";

  const QFont appFont = QApplication::font();
  // Maps each control's widget to its row in kControls. index.at below requires every container to
  // come before the controls inside it; otherwise it throws.
  std::map<const QWidget*, int> index;
  platform::TabPanel& tabs = w->tabPanel("TabPanel1");
  QStringList tabNames;
  for (int i = 0; i < tabs.count(); ++i) tabNames << quoted(tabs.tabText(i));
  o << "constexpr const char* kTabs[] = {" << tabNames.join(", ") << "};\n";
  o << "constexpr int kTabFontPixels = " << tabs.tabBar()->font().pixelSize() << ";\n";

  o << "constexpr PlainControl kControls[] = {\n";
  int n = 0;
  for (platform::Control* c : w->controls()) {
    QWidget* widget = c->widget();
    index[widget] = n++;
    const char* kind = "";
    QString text, items, picture;
    int page = -1, container = -1, columns = 0, rows = 0;
    QColor fore, back;
    bool multiline = false;
    QWidget* parent = widget->parentWidget();
    // A control placed directly on the content keeps page and container at -1. A control on a tab
    // page records the page number; any other parent is recorded by its row.
    if (parent != w->content()) {
      for (int i = 0; i < tabs.count(); ++i)
        if (tabs.page(i) == parent) page = i;
      if (page < 0) container = index.at(parent);
    }
    // This is the default palette for the widget's class, so a label's colour is recorded only
    // where it differs from that default.
    const QPalette plain = QApplication::palette(widget);
    switch (c->kind()) {
      case platform::Kind::StaticText: {
        auto* s = static_cast<platform::StaticText*>(c);
        kind = "Label";
        text = s->text();
        multiline = s->wordWrap();
        if (s->palette().color(QPalette::WindowText) != plain.color(QPalette::WindowText))
          fore = s->palette().color(QPalette::WindowText);
        break;
      }
      case platform::Kind::EditField:
        // Single-line and multi-line fields share one kind, so the cast tells them apart.
        if (auto* m = dynamic_cast<platform::MultilineEditField*>(c)) {
          kind = "TextArea";
          text = m->toPlainText();
        } else {
          kind = "LineEdit";
          text = static_cast<platform::EditField*>(c)->text();
        }
        break;
      case platform::Kind::PushButton:
      case platform::Kind::BevelButton:
        kind = "Button";
        text = static_cast<platform::PushButton*>(c)->text();
        break;
      case platform::Kind::CheckBox:
        kind = "CheckBox";
        text = static_cast<platform::CheckBox*>(c)->text();
        break;
      case platform::Kind::RadioButton:
        kind = "Radio";
        text = static_cast<platform::RadioButton*>(c)->text();
        break;
      case platform::Kind::PopupMenu: {
        kind = "Combo";
        auto* p = static_cast<platform::PopupMenu*>(c);
        QStringList texts;
        for (int i = 0; i < p->count(); ++i) texts << p->itemText(i);
        // The rows are joined with newlines, and plain_window splits on '\n'. An empty list gives
        // "", which plain_window treats as no rows.
        items = texts.join('\n');
        break;
      }
      case platform::Kind::ListBox: {
        kind = "Table";
        auto* l = static_cast<platform::ListBox*>(c);
        columns = l->columnCount();
        rows = l->rowCount();
        QStringList headings;
        for (int i = 0; i < columns; ++i) headings << l->heading(i);
        // Headings are written only when shown; an empty items string makes plain_window hide the
        // header.
        if (l->hasHeading()) items = headings.join('\n');
        break;
      }
      case platform::Kind::Canvas: {
        kind = "Picture";
        auto it = pictures.find(pixelsOf(static_cast<platform::Canvas*>(c)->backdrop().toImage()));
        // A canvas whose pixels match no .png file keeps an empty name, and plain_window then
        // paints nothing there.
        if (it != pictures.end()) picture = it->second;
        break;
      }
      case platform::Kind::GroupBox:
        kind = "Box";
        text = static_cast<platform::GroupBox*>(c)->title();
        break;
      case platform::Kind::RoundRectangle: {
        kind = "RoundRect";
        auto* r = static_cast<platform::RoundRectangle*>(c);
        back = QColor(r->fill().r, r->fill().g, r->fill().b);
        fore = QColor(r->borderColour().r, r->borderColour().g, r->borderColour().b);
        break;
      }
      case platform::Kind::TabPanel:
        kind = "Tabs";
        break;
      default:
        kind = "Other";
        break;
    }
    const QFont f = widget->font();
    // pixelSize() is -1 for a font sized in points, so such a font counts as its own only through
    // boldness. In that case -1 is written, and plain_window ignores it because it checks for a
    // value above 0.
    const bool ownFont = f.pixelSize() > 0 || f.bold() != appFont.bold();
    const QRect g = widget->geometry();
    // The fields are written in the member order of PlainControl in plain_window.cpp, and both
    // must change together.
    o << "    {Kind::" << kind << ", " << page << ", " << container << ", " << g.x() << ", "
      << g.y() << ", " << g.width() << ", " << g.height() << ", " << quoted(text) << ", "
      << (widget->isVisibleTo(widget->parentWidget()) ? "true" : "false") << ", "
      << (ownFont ? f.pixelSize() : 0) << ", " << (ownFont && f.bold() ? "true" : "false") << ", "
      << (fore.isValid() ? colour(fore) : "-1") << ", " << (back.isValid() ? colour(back) : "-1")
      << ", " << quoted(items) << ", " << columns << ", " << rows << ", "
      << (multiline ? "true" : "false") << ", " << quoted(picture) << "},\n";
  }
  o << "};\n";
  // Pushes the stream's buffered text into out before out is encoded.
  o.flush();

  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  file.write(out.toUtf8());
  delete w;
  return 0;
}
