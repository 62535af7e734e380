// The browser engine behind the toolkit's web view, loaded on first use.
#include <QUrl>
#include <QWebEngineView>

extern "C" {

QWidget* brisklet_create_web_view(QWidget* parent, const char* address) {
  auto* view = new QWebEngineView(parent);
  view->setUrl(QUrl(QString::fromUtf8(address)));
  return view;
}

void brisklet_navigate_web_view(QWidget* view, const char* address) {
  if (auto* web = qobject_cast<QWebEngineView*>(view)) web->setUrl(QUrl(QString::fromUtf8(address)));
}
}
