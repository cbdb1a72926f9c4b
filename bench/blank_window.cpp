// The yardstick of the start-up benchmark: a QApplication with one empty QWidget shown.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("blank"));
  window.show();
  return app.exec();
}
