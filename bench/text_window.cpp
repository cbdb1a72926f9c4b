// A second yardstick of the start-up benchmark: a window of the main window's size showing one
// line of text, so that the cost of any text at all (the font database, shaping, glyphs) and of
// a window that size is told apart from the program's own.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Quorvane"));
  window.setWindowTitle(QStringLiteral("text"));
  window.resize(1024, 669);
  window.show();
  return app.exec();
}
