// The web view. The browser engine is large, so it lives in a module of its
// own that is loaded the first time a web view is created.
#include <QCoreApplication>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>

#include "platform/user_rights.h"
#include "toolkit/toolkit.h"

// Qt's own hook for the context that the browser engine shares textures
// through (exported by Qt Gui, declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QOpenGLContext* qt_gl_global_share_context();

namespace tk {
namespace {

// The browser engine needs a shared OpenGL context. Qt would make one when
// the application starts, which costs every start a graphics driver's load;
// it is made here, the first time a web view is wanted, instead.
void share_opengl_context() {
  if (qt_gl_global_share_context()) return;
  auto* context = new QOpenGLContext(QCoreApplication::instance());
  context->create();
  qt_gl_set_global_share_context(context);
}

using CreateFn = QWidget* (*)(QWidget*, const char*);
using NavigateFn = void (*)(QWidget*, const char*);

struct Engine {
  CreateFn create = nullptr;
  NavigateFn navigate = nullptr;
};

const Engine& engine() {
  static Engine loaded = [] {
    // Chromium's sandbox refuses to run as root; the view then runs without it.
    if (brisklet::runs_with_full_rights()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    share_opengl_context();
    Engine e;
    // Without a suffix, QLibrary adds this system's prefix and suffix.
    const QString beside = QCoreApplication::applicationDirPath();
    const QStringList places = {beside + "/brisklet_webview",
                                beside + "/" BRISKLET_INSTALLED_MODULE_DIR "/brisklet_webview",
                                QStringLiteral(BRISKLET_MODULE_DIR "/brisklet_webview")};
    for (const QString& place : places) {
      QLibrary library(place);
      if (!library.load()) continue;
      e.create = reinterpret_cast<CreateFn>(library.resolve("brisklet_create_web_view"));
      e.navigate = reinterpret_cast<NavigateFn>(library.resolve("brisklet_navigate_web_view"));
      if (e.create && e.navigate) break;
    }
    return e;
  }();
  return loaded;
}

}  // namespace

QWidget* create_web_view(QWidget* parent, const std::string& address) {
  if (engine().create) return engine().create(parent, address.c_str());
  auto* missing = new QLabel("网页无法显示", parent);
  missing->setAlignment(Qt::AlignCenter);
  return missing;
}

void navigate_web_view(QWidget* view, const std::string& address) {
  if (engine().navigate && !qobject_cast<QLabel*>(view)) engine().navigate(view, address.c_str());
}

}  // namespace tk
