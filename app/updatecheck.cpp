#include "app/updatecheck.h"

#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

#include "app/menubar.h"
#include "app/application.h"
#include "numbers/numbertext.h"
#include "platform/services.h"

namespace {

forms::updatewindow& self(platform::Window& w) { return static_cast<forms::updatewindow&>(w); }

std::vector<platform::Row> updateRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::StaticText, "StaticText1", 25, 14, 528, 29,
          "The following update is available")
          .size(14)
          .alignCenter(),
      Row(1, Kind::PushButton, "PushButton1", 20, 315, 125, 20, "Close Window")
          .size(12)
          .action([](platform::Window& w) { self(w).PushButton1_Action(); }),
      Row(2, Kind::EditField, "EditFieldversiondes", 20, 55, 548, 244)
          .makeMultiline()
          .makeReadOnly()
          .scrollBars(true, false)
          .colour(kBlack)
          .background(kWhite)
          .size(12),
      Row(3, Kind::PushButton, "PushButton2", 463, 315, 105, 22, "Download")
          .makeDefault()
          .action([](platform::Window& w) { self(w).PushButton2_Action(); }),
  };
}
platform::DesignRegistrar registrar{"updatewindow", &updateRows};

// A body as text: UTF-8, a sequence cut at the cap dropped rather than shown broken.
QString decoded(const QByteArray& body) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  return utf8.decode(body);
}

struct Fetched {
  bool ok = false;
  QString text;
};

Fetched fetch(const platform::HttpClient& client, const QString& url, qsizetype cap) {
  platform::HttpBodyCap limit(cap);
  const platform::HttpReply reply = client.get(url, shell::kUpdateTimeoutSeconds);
  if (reply.status != 200) return {};
  return {true, decoded(reply.body)};
}

}  // namespace

namespace forms {

updatewindow::updatewindow() : platform::Window(QStringLiteral("updatewindow")) {
  AddMenuHandlers();
}

platform::WindowDesign updatewindow::design() const {
  platform::WindowDesign d;
  d.title = QStringLiteral("");
  d.width = 588;
  d.height = 353;
  d.resizable = true;
  d.closeBox = true;
  d.minimise = true;
  d.zoom = true;
  return d;
}

void updatewindow::Layout() {
  platform::Window::Layout();
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
}

void updatewindow::PushButton1_Action() { ::updatewindow()->hide(); }

void updatewindow::PushButton2_Action() {
  platform::openUrl(QUrl(QString::fromLatin1(kInstallerUrl)));
}

void updatewindow::AddMenuHandlers() {
  shell::bindWindowMenuHandler(this, QStringLiteral("FileCloseWindow"),
                               [this] { return _FileCloseWindow_Action(); });
}

bool updatewindow::_FileCloseWindow_Action() { return false; }

}  // namespace forms

forms::updatewindow* updatewindow() {
  static QPointer<forms::updatewindow> slot;
  return platform::instance(slot);
}

namespace shell {

QString updateHost() {
  const QString host = qEnvironmentVariable("QUORVANE_UPDATE_HOST").trimmed();
  return host.isEmpty() ? QString::fromLatin1(kDefaultUpdateHost) : host;
}

QString versionFileUrl() {
  return QStringLiteral("http://") + updateHost() + QStringLiteral("/download/qv1mac.text");
}

QString descriptionFileUrl() {
  return QStringLiteral("http://") + updateHost() + QStringLiteral("/download/qvdescription.text");
}

UpdateCheckResult updateCheck(const platform::HttpClient& client, double threshold) {
  const Fetched version = fetch(client, versionFileUrl(), kVersionFileCap);
  if (!version.ok) return UpdateCheckResult::Failed;
  const double v = numbers::val(version.text.toStdString());
  if (!(v > threshold)) return UpdateCheckResult::NoUpdate;

  // The window stands on screen, with its old text or empty, while the description comes.
  forms::updatewindow* window = ::updatewindow();
  window->show();
  window->raise();
  window->activateWindow();
  const Fetched description = fetch(client, descriptionFileUrl(), kDescriptionFileCap);
  ::updatewindow()->description().setPlainText(description.ok ? description.text : QString());
  return UpdateCheckResult::Update;
}

void launchnoticemethod() {
  const platform::HttpClient client;
  updateCheck(client, kLaunchNoticeThreshold);
}

void launchUpdateCheck(const platform::HttpClient& client) { updateCheck(client, kUpdateThreshold); }

bool App::_InternetCheckforUpdates_Action() {
  const platform::HttpClient client;
  switch (updateCheck(client, kUpdateThreshold)) {
    case UpdateCheckResult::Update:
      break;
    case UpdateCheckResult::NoUpdate:
      platform::messageBox(QStringLiteral("No updates available."));
      break;
    case UpdateCheckResult::Failed:
      platform::messageBox(QStringLiteral("Could not check for updates."));
      break;
  }
  return false;
}

}  // namespace shell
