#include "app/updatecheck.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

#include "app/preferences.h"
#include "numbers/numbertext.h"
#include "platform/kept.h"
#include "platform/services.h"
#include "platform/window.h"

namespace {

forms::updatewindow& self(platform::Window& w) { return static_cast<forms::updatewindow&>(w); }

std::vector<platform::Row> updateRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::StaticText, "StaticText1", 25, 14, 528, 29, "The following update is available")
          .fontPixels(14)
          .alignCenter(),
      Row(1, Kind::PushButton, "PushButton1", 20, 315, 125, 20, "Close Window")
          .fontPixels(12)
          .action([](platform::Window& w) { self(w).PushButton1_Action(); }),
      Row(2, Kind::EditField, "EditFieldversiondes", 20, 55, 548, 244)
          .makeMultiline()
          .makeReadOnly()
          .scrollBars(true, false)
          .textColour(facts::kBlack)
          .background(facts::kWhite)
          .fontPixels(12),
      Row(3, Kind::PushButton, "PushButton2", 463, 315, 105, 22, "Download")
          .makeDefault()
          .action([](platform::Window& w) { self(w).PushButton2_Action(); }),
  };
}

// A body as text: UTF-8, a sequence cut at the cap dropped rather than shown broken.
QString decoded(const QByteArray& body) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  return utf8.decode(body);
}

struct Fetched {
  bool ok = false;
  QString text;
};

// Counted while a check is under way; a child of the check's client, so that the client's end
// ends the count too.
int checksUnderWay = 0;

class CheckRun : public QObject {
 public:
  explicit CheckRun(platform::HttpClient& client) : QObject(&client) { ++checksUnderWay; }
  ~CheckRun() override { --checksUnderWay; }
};

void fetch(platform::HttpClient& client, const QString& url, qsizetype cap,
           std::function<void(const Fetched&)> then) {
  client.get({url, shell::kUpdateTimeoutSeconds, cap},
             [then = std::move(then)](const platform::HttpReply& reply) {
               if (reply.status != 200) return then(Fetched{});
               then(Fetched{true, decoded(reply.body)});
             });
}

// The clients of the launch checks and of the menu command live here until their check ends.
QObject& checkOwner() {
  static platform::Kept<QPointer<QObject>> owner;
  if (!*owner) *owner = new QObject(QCoreApplication::instance());
  return **owner;
}

// The menu command's client while its check is under way.
QPointer<platform::HttpClient>& menuClient() {
  static platform::Kept<QPointer<platform::HttpClient>> client;
  return *client;
}

}  // namespace

namespace forms {

updatewindow::updatewindow()
    : Form("updatewindow", platform::gatheredDesign<updateRows>,
           {.title = QStringLiteral(""),
            .width = 588,
            .height = 353,
            .resizable = true,
            .zoom = true},
           platform::CloseWindow::StaysOpen) {}

void updatewindow::Layout() {
  platform::Window::Layout();
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
}

void updatewindow::PushButton1_Action() { ::updatewindow()->hide(); }

void updatewindow::PushButton2_Action() {
  platform::openUrl(QUrl(QString::fromLatin1(kInstallerUrl)));
}

}  // namespace forms

forms::updatewindow* updatewindow() { return forms::updatewindow::instance(); }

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

void updateCheck(platform::HttpClient& client, double threshold,
                 std::function<void(UpdateCheckResult)> done) {
  auto* run = new CheckRun(client);
  auto finish = [run, done = std::move(done)](UpdateCheckResult result) {
    run->deleteLater();
    if (done) done(result);
  };
  fetch(client, versionFileUrl(), kVersionFileCap,
        [&client, threshold, finish](const Fetched& version) {
          if (!version.ok) return finish(UpdateCheckResult::Failed);
          const double v = numbers::val(version.text.toStdString());
          if (!(v > threshold)) return finish(UpdateCheckResult::NoUpdate);

          // The window stands on screen, with its old text or empty, while the description
          // comes.
          ::updatewindow()->showInFront();
          fetch(client, descriptionFileUrl(), kDescriptionFileCap,
                [finish](const Fetched& description) {
                  ::updatewindow()->description().setText(description.ok ? description.text
                                                                         : QString());
                  finish(UpdateCheckResult::Update);
                });
        });
}

void launchnoticemethod(std::function<void()> then) {
  auto* client = new platform::HttpClient(&checkOwner());
  updateCheck(*client, kLaunchNoticeThreshold, [client, then = std::move(then)](UpdateCheckResult) {
    client->deleteLater();
    if (then) then();
  });
}

void launchUpdateCheck(platform::HttpClient& client, std::function<void()> then) {
  updateCheck(client, kUpdateThreshold, [then = std::move(then)](UpdateCheckResult) {
    if (then) then();
  });
}

void startLaunchChecks(QWidget& mainWindow) {
  // The launch check's client is made now, whether or not the check runs.
  QPointer<platform::HttpClient> client = new platform::HttpClient(&checkOwner());
  // The network waits until the window is on screen: its first picture is never delayed.
  platform::afterFirstPaint(mainWindow, client, [client] {
    launchnoticemethod([client] {
      if (!client) return;
      if (!::preferenceswindow()->checkBox("updatecheck").value()) return client->deleteLater();
      launchUpdateCheck(*client, [client] {
        if (client) client->deleteLater();
      });
    });
  });
}

bool updateChecksUnderWay() { return checksUnderWay > 0 || !checkOwner().children().isEmpty(); }

void endUpdateChecks() {
  const auto clients = checkOwner().children();
  for (QObject* client : clients) delete client;
}

void checkForUpdatesOnCommand() {
  // Returns at once; the answer comes when the server's does. A second choice while the first
  // check is under way changes nothing.
  if (menuClient()) return;
  menuClient() = new platform::HttpClient(&checkOwner());
  updateCheck(*menuClient(), kUpdateThreshold, [client = menuClient()](UpdateCheckResult result) {
    if (client) client->deleteLater();
    menuClient() = nullptr;
    switch (result) {
      case UpdateCheckResult::Update:
        break;
      case UpdateCheckResult::NoUpdate:
        platform::messageBox(QStringLiteral("No updates available."));
        break;
      case UpdateCheckResult::Failed:
        platform::messageBox(QStringLiteral("Could not check for updates."));
        break;
    }
  });
}

}  // namespace shell
