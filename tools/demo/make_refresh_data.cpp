// Makes what the demo server offers for the start-time downloads: a natives
// archive, a small sound-file index with its objects, and (given the server's
// address) the update server's answers that point at the natives archive and
// at the background pictures (drawn by tools/server/draw_backgrounds.py).
// Usage: make_refresh_data OUTPUT_FOLDER [SERVER_BASE]
#include <minizip/zip.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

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
  if (argc < 2) return 2;
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QByteArray native = "not a real library: the demo game needs none\n";
  bool ok =
      write_zip(out + "/update/archives/natives.zip",
                {{".minecraft/natives/liblwjgl.so", native}, {".minecraft/natives/libopenal.so", native}}) &&
      write_sound_files(out);
  if (ok && argc > 2) {
    const QByteArray base = argv[2];
    ok = write(out + "/update/briskletnew/natives", base + "/update/archives/natives.zip\r\n") &&
         write(out + "/update/briskletnew/bgskin", base + "/update/archives/bgskin.zip\r\n");
  }
  return ok ? 0 : 1;
}
