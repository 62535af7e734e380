// Makes what the demo server offers for the start-time downloads: a natives
// archive, an archive of background pictures, a small sound-file index with
// its objects, and (given the server's address) the update server's answers
// that point at the two archives.
// Usage: make_refresh_data OUTPUT_FOLDER [SERVER_BASE]
#include <minizip/zip.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace {

bool write(const QString& file, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(file).path());
  QFile f(file);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool write_zip(const QString& file, const QList<QPair<QString, QByteArray>>& entries) {
  QDir().mkpath(QFileInfo(file).path());
  zipFile zip = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const auto& [name, data] : entries) {
    zip_fileinfo info{};
    info.tmz_date = {0, 0, 12, 1, 0, 2024};
    ok = ok && zipOpenNewFileInZip64(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                     6, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())) == ZIP_OK;
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// A 720 × 450 block landscape under a sky of the given colours.
QByteArray background(QColor top, QColor bottom, QColor ground, quint32 seed) {
  QImage img(720, 450, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient sky(0, 0, 0, 450);
  sky.setColorAt(0, top);
  sky.setColorAt(1, bottom);
  p.fillRect(img.rect(), sky);
  QRandomGenerator rng(seed);
  for (int i = 0; i < 6; ++i)  // square clouds
    p.fillRect(rng.bounded(680), 30 + rng.bounded(120), 40 + rng.bounded(80), 16, QColor(255, 255, 255, 150));
  int height = 0;
  for (int x = 0; x < 720; x += 24) {
    height = std::clamp(height + int(rng.bounded(3)) - 1, -2, 4);
    const int y = 330 - height * 24;
    p.fillRect(x, y, 24, 8, ground.lighter(130));
    p.fillRect(x, y + 8, 24, 450 - y, ground);
    p.fillRect(x, y, 1, 450 - y, ground.darker(130));
  }
  QByteArray jpg;
  QBuffer buffer(&jpg);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "JPG", 88);
  return jpg;
}

// A small sound index: one object under two names, as the real one has.
bool write_sound_files(const QString& out) {
  const QList<QPair<QString, QByteArray>> sounds = {
      {"sounds/random/click.ogg", "demo click"}, {"sound/random/click.ogg", "demo click"},
      {"sounds/mob/cat/meow1.ogg", "demo meow"}, {"music/calm1.ogg", QByteArray(300000, 'm')},
      {"lang/zh_CN.lang", "demo.text=演示\n"},
  };
  QByteArray index = "{\n  \"virtual\": true,\n  \"objects\": {";
  bool ok = true;
  for (const auto& [name, data] : sounds) {
    const QByteArray hash = QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex();
    ok = ok && write(out + "/assets/" + hash.left(2) + "/" + hash, data);
    index += (index.endsWith('{') ? "\n" : ",\n") + QByteArray("    \"") + name.toUtf8() + "\": {\"hash\": \"" + hash +
             "\", \"size\": " + QByteArray::number(data.size()) + "}";
  }
  return ok && write(out + "/vendor/Minecraft.Download/indexes/legacy.json", index + "\n  }\n}\n");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc < 2) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QByteArray native = "not a real library: the demo game needs none\n";
  bool ok =
      write_zip(out + "/update/archives/natives.zip",
                {{".minecraft/natives/liblwjgl.so", native}, {".minecraft/natives/libopenal.so", native}}) &&
      write_zip(out + "/update/archives/bgskin.zip",
                {{"bgskin/1.jpg", background(QColor(40, 110, 200), QColor(170, 215, 250), QColor(96, 140, 60), 3)},
                 {"bgskin/2.jpg", background(QColor(60, 40, 110), QColor(240, 150, 90), QColor(90, 80, 70), 5)},
                 {"bgskin/3.jpg", background(QColor(8, 14, 40), QColor(40, 60, 110), QColor(50, 70, 60), 9)}}) &&
      write_sound_files(out);
  if (ok && argc > 2) {
    const QByteArray base = argv[2];
    ok = write(out + "/update/briskletnew/natives", base + "/update/archives/natives.zip\r\n") &&
         write(out + "/update/briskletnew/bgskin", base + "/update/archives/bgskin.zip\r\n");
  }
  return ok ? 0 : 1;
}
